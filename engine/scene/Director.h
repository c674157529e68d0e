#pragma once
// Runs the scene stack, the frame loop and the mapping from the window to design points.
#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Layer.h"

namespace engine {

class Scheduler;
class ActionManager;
class Renderer;

// How design points fill the window.
enum class ResolutionPolicy {
    ExactFit = 0,     // both axes stretched to the window
    NoBorder = 1,     // the larger scale: fills the window, cutting the overflow
    ShowAll = 2,      // the smaller scale: all of the design shows, with borders
    FixedHeight = 3,  // the height fits; the design width follows the window
    FixedWidth = 4,   // the width fits; the design height follows the window
};

// A scene that hands over from one scene to another while it draws; the director treats it specially so that
// nothing arrives during it and the outgoing scene is exited at the right moment.
class TransitionScene;

class Director {
public:
    static Director& shared();

    // The window in pixels and the design resolution in points.
    void setFrameSize(int width, int height);
    Size frameSize() const { return frameSize_; }
    void setDesignResolution(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy resolutionPolicy() const { return policy_; }
    // The design size in points: what screens lay out in.
    Size winSize() const { return designSize_; }
    Size winSizeInPixels() const { return frameSize_; }
    // The part of the design space that shows (smaller than winSize with NoBorder).
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // From window pixels, origin top left, to design points, origin bottom left; and back.
    Vec2 convertToGL(Vec2 windowPoint) const;
    Vec2 convertToWindow(Vec2 designPoint) const;
    // The viewport within the window, in pixels from the bottom left.
    Rect viewport() const { return viewport_; }
    const glm::mat4& projection() const { return projection_; }
    // A projection of design space onto a target of the given size in points (render textures).
    static glm::mat4 projectionFor(Size size);

    // Scenes. A change takes effect at the next frame.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Pops through a transition that `make` builds towards the scene below.
    void popScene(const std::function<Scene*(Scene* below)>& make);
    void popToRootScene();
    Scene* runningScene() const { return running_; }
    Scene* nextScene() const { return next_; }
    std::size_t sceneCount() const { return stack_.size(); }
    bool isSendCleanupToScene() const { return sendCleanup_; }

    // One frame: input queued by the host, timers, actions, the scene change, drawing.
    void mainLoop(float dt, bool draw = true);
    void drawScene();
    // Pausing stops timers and actions; frames still draw. Time does not jump on resume.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Ends the director: the scenes are cleaned up and frames do nothing.
    void end();
    bool hasEnded() const { return ended_; }
    // A stopped director runs no frames at all (the app is in the background); starting again does not count the
    // time it stood still.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    float deltaTime() const { return dt_; }
    std::uint64_t frames() const { return frames_; }

    // After a lost context: GL objects and every texture are made again.
    void restoreContext();
    // The next frame advances nothing (after a stall that must not count as play time).
    void skipNextDelta();
    void setDisplayStats(bool) {}

    Scheduler& scheduler();
    ActionManager& actionManager();
    Renderer& renderer();

    // The last drawn frame's draw calls.
    int lastDrawCalls() const { return lastDrawCalls_; }
    // What timers and actions took in the last frame.
    double lastUpdateMs() const { return lastUpdateMs_; }

private:
    Director();
    void setNextScene();
    void updateProjection();

    Size frameSize_{640, 960}, designSize_{640, 960}, requestedDesign_{0, 0};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_{0, 0, 640, 960};
    glm::mat4 projection_{1};

    std::vector<Ref<Scene>> stack_;
    Scene* running_ = nullptr;
    Ref<Scene> next_;
    std::vector<Ref<Scene>> retiring_;  // popped, waiting for the switch
    bool skipDelta_ = false;
    bool sendCleanup_ = false;
    bool paused_ = false, ended_ = false, animating_ = true;
    double animationInterval_ = 1.0 / 60;
    float dt_ = 0;
    std::uint64_t frames_ = 0;
    int lastDrawCalls_ = 0;
    double lastUpdateMs_ = 0;
};

}  // namespace engine
