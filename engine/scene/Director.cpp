#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Defaults.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {
// The projection looks at design space from the distance at which a 60 degree view shows its whole height.
constexpr float kFieldOfView = 60.0f;
float eyeDistance(float height) {
    return height / 2 / std::tan(glm::radians(kFieldOfView / 2));
}
// A frame never advances the game by more than this: a stall (a blocking download, a debugger) is not a jump.
constexpr float kLongestFrame = 0.25f;
}  // namespace

Director& Director::shared() {
    // Never freed: nodes may still reach it while the process ends.
    static Director* director = new Director();
    return *director;
}

Director::Director() {
    updateProjection();
}

Scheduler& Director::scheduler() {
    return defaults::scheduler();
}
ActionManager& Director::actionManager() {
    return defaults::actionManager();
}
Renderer& Director::renderer() {
    return Renderer::shared();
}

glm::mat4 Director::projectionFor(Size size) {
    const float w = std::max(size.width, 1.0f), h = std::max(size.height, 1.0f);
    const float z = eyeDistance(h);
    glm::mat4 perspective = glm::perspective(glm::radians(kFieldOfView), w / h, 1.0f, z * 4 + 2000);
    glm::mat4 view = glm::lookAt(glm::vec3(w / 2, h / 2, z), glm::vec3(w / 2, h / 2, 0), glm::vec3(0, 1, 0));
    return perspective * view;
}

void Director::setFrameSize(int width, int height) {
    frameSize_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
    updateProjection();
}

void Director::setDesignResolution(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0 && height > 0)) {
        logWarning("design resolution {}x{} ignored", width, height);
        return;
    }
    requestedDesign_ = {width, height};
    policy_ = policy;
    updateProjection();
}

void Director::updateProjection() {
    const Size frame = frameSize_;
    Size design = requestedDesign_.width > 0 ? requestedDesign_ : frame;
    float sx = frame.width / design.width, sy = frame.height / design.height;
    switch (requestedDesign_.width > 0 ? policy_ : ResolutionPolicy::ExactFit) {
        case ResolutionPolicy::ExactFit: break;
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            design.width = std::ceil(frame.width / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            design.height = std::ceil(frame.height / sy);
            break;
    }
    scaleX_ = sx, scaleY_ = sy;
    designSize_ = design;
    const float vw = design.width * sx, vh = design.height * sy;
    viewport_ = {(frame.width - vw) / 2, (frame.height - vh) / 2, vw, vh};
    projection_ = projectionFor(design);
    defaults::setViewDistance(eyeDistance(design.height));
}

Size Director::visibleSize() const {
    if (requestedDesign_.width > 0 && policy_ == ResolutionPolicy::NoBorder)
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    return designSize_;
}

Vec2 Director::visibleOrigin() const {
    if (requestedDesign_.width > 0 && policy_ == ResolutionPolicy::NoBorder) {
        Size visible = visibleSize();
        return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
    }
    return {};
}

Vec2 Director::convertToGL(Vec2 windowPoint) const {
    return {(windowPoint.x - viewport_.origin.x) / scaleX_,
            (frameSize_.height - windowPoint.y - viewport_.origin.y) / scaleY_};
}

Vec2 Director::convertToWindow(Vec2 designPoint) const {
    return {designPoint.x * scaleX_ + viewport_.origin.x,
            frameSize_.height - (designPoint.y * scaleY_ + viewport_.origin.y)};
}

// Scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logWarning("no scene to run");
        return;
    }
    // A director that was ended starts again with the new scene.
    ended_ = false;
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logWarning("no scene to replace with");
        return;
    }
    sendCleanup_ = true;
    if (stack_.empty()) {
        stack_.push_back(scene);
    } else {
        // The replaced scene may be held by the stack alone, and may be the caller (a transition that finishes):
        // keep it until the switch.
        if (stack_.back() != scene) retiring_.push_back(stack_.back());
        stack_.back() = scene;
    }
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logWarning("no scene to push");
        return;
    }
    // A scene pushed over a transition that is still running (a pause screen when the app leaves mid-change) covers
    // the transition's incoming scene: the change is cut short, and popping returns to where it was going.
    if (auto* transition = dynamic_cast<TransitionScene*>(running_);
        transition && !stack_.empty() && stack_.back() == running_)
        transition->finish();
    sendCleanup_ = false;
    stack_.push_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    if (stack_.size() == 1) {
        end();
        return;
    }
    // The popped scene may only be held by the stack: keep it until the switch.
    Ref<Scene> leaving = stack_.back();
    stack_.pop_back();
    sendCleanup_ = true;
    next_ = stack_.back();
    retiring_.push_back(leaving);
}

void Director::popScene(const std::function<Scene*(Scene* below)>& make) {
    if (stack_.size() < 2 || !make) {
        popScene();
        return;
    }
    Ref<Scene> leaving = stack_.back();
    stack_.pop_back();
    sendCleanup_ = true;
    Ref<Scene> below = stack_.back();
    Scene* transition = make(below);
    if (!transition) {
        next_ = below;
        retiring_.push_back(leaving);
        return;
    }
    stack_.back() = transition;
    next_ = transition;
}

void Director::popToRootScene() {
    while (stack_.size() > 1) {
        retiring_.push_back(stack_.back());
        stack_.pop_back();
    }
    if (stack_.empty()) return;
    sendCleanup_ = true;
    next_ = stack_.back();
}

void Director::setNextScene() {
    Ref<Scene> next = std::move(next_);
    Ref<Scene> previous = running_;
    auto* leavingTransition = dynamic_cast<TransitionScene*>(running_);
    const bool previousIsTransition = leavingTransition != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition that finishes hands over its incoming scene, which it entered already; any other scene that
    // follows a transition is entered here.
    const bool handedOver = leavingTransition && leavingTransition->incoming() == next.get();
    if (running_ && !nextIsTransition) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        // A transition that leaves is done for good, even under a pushed scene.
        if (sendCleanup_ || leavingTransition) running_->cleanup();
        // Cut short, the transition has just entered its incoming scene, which the next one covers or replaces.
        Scene* incoming = leavingTransition ? leavingTransition->incoming() : nullptr;
        if (!handedOver && incoming && incoming->isRunning()) {
            incoming->onExitTransitionDidStart();
            incoming->onExit();
            if (sendCleanup_) incoming->cleanup();
        }
    }
    // Scenes popped under a transition that did not run them were exited when they were covered.
    for (auto& scene : retiring_) {
        if (scene.get() == running_) continue;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    retiring_.clear();
    running_ = next.get();
    if (running_ && !handedOver) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    if (!previousIsTransition && !nextIsTransition) InputDispatcher::shared().cancelAll();
}

// The loop

void Director::mainLoop(float dt, bool draw) {
    if (ended_ || !animating_) return;
    if (skipDelta_) {
        dt = 0;
        skipDelta_ = false;
    }
    dt_ = std::clamp(dt, 0.0f, kLongestFrame);
    drainMainThreadQueue();
    if (!paused_) {
        auto start = std::chrono::steady_clock::now();
        scheduler().update(dt_);
        actionManager().update(dt_);
        lastUpdateMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (next_) setNextScene();
    if (draw) drawScene();
    ++frames_;
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    Renderer& render = renderer();
    render.resetDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(frameSize_.width), static_cast<GLsizei>(frameSize_.height));
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    render.beginFrame(static_cast<int>(std::lround(viewport_.origin.x)),
                      static_cast<int>(std::lround(viewport_.origin.y)),
                      static_cast<int>(std::lround(viewport_.size.width)),
                      static_cast<int>(std::lround(viewport_.size.height)), projection_);
    if (running_) running_->visit(render, glm::mat4(1), false);
    render.endFrame();
    lastDrawCalls_ = render.drawCalls();
}

void Director::pause() {
    if (paused_) return;
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    skipDelta_ = true;
}

void Director::skipNextDelta() {
    skipDelta_ = true;
}

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    skipDelta_ = true;
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    if (running_) {
        Ref<Scene> scene = running_;
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
    stack_.clear();
    retiring_.clear();
    AutoreleasePool::current().drain();
}

void Director::restoreContext() {
    renderer().invalidate();
    Texture::reloadAll();
    RenderTexture::restoreAll();
    skipDelta_ = true;
}

}  // namespace engine
