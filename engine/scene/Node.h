#pragma once
// The scene graph's node. Space: origin bottom left, y up, rotation in degrees clockwise; a child is placed from
// its parent's bottom-left corner. Children are ordered by z, then by arrival; negative z draws behind the parent.
#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class Action;
class Renderer;
class Scheduler;
class ActionManager;

// The orbit camera's view of a node: a point on a sphere about the node's centre looking at it, in true
// perspective. Radius is relative to the distance at which the node shows at its own size.
struct OrbitView {
    float radius = 1;
    float zenith = 0;   // degrees from the view axis
    float azimuth = 0;  // degrees about the view axis
    bool active() const { return zenith != 0 || azimuth != 0 || radius != 1; }
};

class Node : public Object {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Hierarchy. Adding a child that has a parent is refused with a log line.
    virtual void addChild(Node* child, int z = 0, int tag = -1);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Re-ordering counts as arriving again, so the same z brings the child to the front of its z.
    void reorderChild(Node* child, int z);
    Node* childByTag(int tag) const;
    const std::vector<Node*>& children() const;  // in drawing order
    std::size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }

    // Geometry.
    Vec2 position() const { return position_; }
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 anchor);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float scale) { setScaleX(scale), setScaleY(scale); }
    void setScaleX(float scale);
    void setScaleY(float scale);
    float rotation() const { return rotation_; }
    void setRotation(float degrees);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setSkew(float x, float y);
    float vertexZ() const { return vertexZ_; }
    void setVertexZ(float z);
    // Layers, scenes and menus are placed by their bottom-left corner but scale and turn about their centre.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoresAnchorForPosition(bool ignore);
    OrbitView orbitView() const { return orbit_; }
    void setOrbitView(OrbitView view);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    int zOrder() const { return z_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Screens keep a pointer or a small number of their own here.
    void* userPointer() const { return userPointer_; }
    void setUserPointer(void* pointer) { userPointer_ = pointer; }

    // Colour and opacity. They reach children only with cascading on (sprite menu items turn it on).
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);
    std::uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity);
    Color3B displayedColor() const { return displayedColor_; }
    std::uint8_t displayedOpacity() const { return displayedOpacity_; }
    void setCascadeColor(bool on);
    void setCascadeOpacity(bool on);
    bool cascadesColor() const { return cascadeColor_; }
    bool cascadesOpacity() const { return cascadeOpacity_; }

    // Transforms. A bounding box is in the parent's space, with scale and rotation.
    const glm::mat4& nodeToParentTransform() const;
    glm::mat4 nodeToWorldTransform() const;
    glm::mat4 worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The node's own rectangle (0, 0, content size) taken to the parent's space.
    virtual Rect boundingBox() const;

    // Actions run while the node is in the running scene and wait otherwise, unless resumed by hand.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* actionByTag(int tag) const;
    int runningActionCount() const;

    // Timers: the callback is handed the time since it last ran. A zero interval runs once a frame.
    // Scheduling a key that is already there changes its interval.
    using TimerCallback = std::function<void(float)>;
    void schedule(const std::string& key, TimerCallback callback, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(const std::string& key, TimerCallback callback, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // update(dt) every frame, before the timers of the same priority.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    void unscheduleAll();
    virtual void update(float) {}
    static constexpr unsigned kRepeatForever = ~0u;

    // Pauses or resumes this node's timers and actions (not its children's).
    void pauseTimersAndActions();
    void resumeTimersAndActions();

    // Life cycle, called down the tree by the director.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of the node and its children; removal with cleanup calls it.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Drawing. visit() orders, transforms and draws the node and its children; draw() draws the node alone with the
    // given model-to-world transform.
    virtual void visit(Renderer& renderer, const glm::mat4& parentTransform, bool parentDirty);
    virtual void draw(Renderer& renderer, const glm::mat4& transform);

    // For the host's tree: sprites and labels describe themselves; the rest return false.
    struct Description {
        std::string picture, text;
    };
    virtual bool describe(Description&) const { return false; }

    // The scheduler and action manager this node uses; by default the director's. Nested schedulers are made
    // by giving a subtree its own and ticking that from a timer.
    Scheduler& scheduler() const;
    ActionManager& actionManager() const;
    void setScheduler(Scheduler* scheduler);
    void setActionManager(ActionManager* manager);

    static std::int64_t liveNodes();

    // Use create(); public so that make<T>() and subclasses can build nodes.
    Node();

protected:
    virtual void updateDisplayedColor(Color3B parentColor);
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);
    // Called when position, scale, size or similar change.
    void markTransformDirty() { transformDirty_ = inverseDirty_ = true; }
    void sortChildren();

    std::vector<Node*> children_;
    Node* parent_ = nullptr;

private:
    Vec2 position_, anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0, vertexZ_ = 0;
    bool ignoreAnchor_ = false;
    OrbitView orbit_;
    bool visible_ = true, running_ = false;
    int z_ = 0, tag_ = -1;
    std::uint64_t arrival_ = 0;
    bool childrenSorted_ = true;
    std::string name_;
    void* userPointer_ = nullptr;

    Color3B color_, displayedColor_;
    std::uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;

    mutable glm::mat4 transform_{1}, inverse_{1};
    mutable bool transformDirty_ = true, inverseDirty_ = true;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
};

}  // namespace engine
