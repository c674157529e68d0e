/*
 * Implements the scene tree: ownership of children, their order, transforms, inherited colour and
 * opacity, timers and actions, life cycle and drawing. A parent retains each child, while the
 * child's pointer back is plain and is cleared when they part. Setters mark the transform or the
 * child order stale, and the work is done at the next read or visit. Whether the node is running
 * decides if a new child is entered at once and if new timers and actions start paused; onEnter()
 * and onExit() switch that state down the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Defaults.h"

namespace engine {

namespace {
std::atomic<std::int64_t> gLiveNodes{0};
// Shared by all parents and raised on each add or reorder, so no two arrivals are equal and ties
// in z have a definite order.
std::uint64_t gArrival = 0;
}  // namespace

Node::Node() {
    ++gLiveNodes;
}

Node::~Node() {
    // A registration ends when its owner does.
    if (scheduler_ || defaults::hasScheduler()) scheduler().unscheduleAll(this);
    if (actionManager_ || defaults::hasActionManager()) actionManager().removeAllActions(this);
    // A child with another owner outlives this node, so its parent pointer is cleared before the
    // reference is dropped. No exit callbacks run here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    // Released only now, since the calls above go through these objects.
    if (scheduler_) scheduler_->release();
    if (actionManager_) actionManager_->release();
    --gLiveNodes;
}

Node* Node::create() {
    return make<Node>();
}

std::int64_t Node::liveNodes() {
    return gLiveNodes.load();
}

// Hierarchy

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    if (child->parent_) {
        logWarning("a node that already has a parent can't be added again");
        return;
    }
    if (child == this) return;
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    // -1 means no tag was given, so a tag set earlier with setTag() survives the add.
    if (tag != -1) child->tag_ = tag;
    child->arrival_ = ++gArrival;
    children_.push_back(child);
    childrenSorted_ = false;
    // Bring the child under this parent's colour and opacity now; later changes reach it through
    // the parent's own updates.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // In a running scene the child missed the parent's onEnter(), so it gets both entry callbacks
    // here. Otherwise they come when the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    // Keep the child alive through its exit callbacks, which may do anything.
    Ref<Node> keep(child);
    // Taken out of the list before the callbacks, so a nested removal of the same child finds
    // nothing and returns. The parent pointer stays set until the callbacks are done, so they can
    // still use parent().
    children_.erase(found);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = childByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> leaving;
    // Empty the list first: children that callbacks add go into the new list and stay, and
    // removing one of the leaving nodes again does nothing.
    leaving.swap(children_);
    for (Node* child : leaving) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Only marks the order stale; the sort waits for children(), onEnter() or visit(). The new arrival
// number puts the child after its equals in z.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = ++gArrival;
    childrenSorted_ = false;
}

// Searches direct children only, in the list's present order. With duplicate tags, the match can
// therefore change once the list is sorted. Returns null when no child has the tag.
Node* Node::childByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// The reference is to the live list, so adding or removing children while looping over it
// invalidates the loop; copy it first.
const std::vector<Node*>& Node::children() const {
    const_cast<Node*>(this)->sortChildren();
    return children_;
}

void Node::sortChildren() {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // Children with (z, arrival) of (0, 5), (-1, 9) and (0, 7) end up as (-1, 9), (0, 5), (0,
        // 7).
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// Geometry

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkew(float x, float y) {
    skewX_ = x, skewY_ = y;
    markTransformDirty();
}

void Node::setVertexZ(float z) {
    vertexZ_ = z;
    markTransformDirty();
}

void Node::setIgnoresAnchorForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setOrbitView(OrbitView view) {
    orbit_ = view;
    markTransformDirty();
}

// Rebuilds the cached matrix only after a setter has marked it stale. Each step multiplies on the
// right, so points meet the steps in reverse: anchor shift, scale, skew, rotation, orbit view,
// then the move to the pivot. Reordering the steps changes the result.
const glm::mat4& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // The anchor as a point in the node. For a 100x50 node with anchor (0.5, 0.5) it is (50, 25);
    // if the node ignores its anchor and sits at (0, 0), the pivot is (50, 25) too, and the corner
    // lands on (0, 0) at scale 1.
    Vec2 anchorPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // Where the anchor sits in the parent. A node that ignores its anchor for position is placed by its corner
    // but still turns and scales about the anchor.
    Vec2 pivot = ignoreAnchor_ ? position_ + anchorPoints : position_;
    glm::mat4 m = glm::translate(glm::mat4(1), glm::vec3(pivot.x, pivot.y, vertexZ_));
    if (orbit_.active()) {
        // Look at the node from a point on a sphere about its pivot. The default view distance is the one at which
        // the projection shows z = 0 at its own size, so a radius of 1 with no angles is the plain view.
        const float distance = defaults::viewDistance();
        const float zenith = glm::radians(orbit_.zenith), azimuth = glm::radians(orbit_.azimuth);
        // With both angles 0 the eye is at (0, 0, distance * radius). At radius 1 the view then
        // shifts by -distance, which the translation below cancels exactly.
        glm::vec3 eye(std::sin(zenith) * std::cos(azimuth), std::sin(zenith) * std::sin(azimuth), std::cos(zenith));
        eye *= distance * orbit_.radius;
        glm::vec3 up(0, 1, 0);
        // Near the poles y cannot be up; the replacement is the one that y turns into on the way there, so that
        // a turn over the top (a vertical flip) does not jump half a turn just before it is edge on.
        if (std::abs(glm::dot(glm::normalize(eye), up)) > 0.999f)
            up = glm::vec3(0, 0, (eye.y > 0) == (eye.z >= 0) ? -1 : 1);
        glm::mat4 view = glm::lookAt(eye, glm::vec3(0), up);
        // The view puts the node at the eye's distance in front of it; shifting it back by the projection's own
        // distance keeps only the turn (and any change of radius) visible.
        m = m * glm::translate(glm::mat4(1), glm::vec3(0, 0, distance)) * view;
    }
    // Negated because glm turns counter-clockwise with y up, while the node's degrees run
    // clockwise.
    if (rotation_ != 0) m = glm::rotate(m, glm::radians(-rotation_), glm::vec3(0, 0, 1));
    if (skewX_ != 0 || skewY_ != 0) {
        glm::mat4 skew(1);
        // glm indexes by column, then row, so this adds tan(skewX) * y to x: a skew of 45 degrees
        // takes (0, 10) to (10, 10).
        skew[1][0] = std::tan(glm::radians(skewX_));
        skew[0][1] = std::tan(glm::radians(skewY_));
        m = m * skew;
    }
    if (scaleX_ != 1 || scaleY_ != 1) m = glm::scale(m, glm::vec3(scaleX_, scaleY_, 1));
    // Puts the anchor at the origin, so that the scale, skew and turn above work about it.
    m = glm::translate(m, glm::vec3(-anchorPoints.x, -anchorPoints.y, 0));
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

glm::mat4 Node::nodeToWorldTransform() const {
    glm::mat4 m = nodeToParentTransform();
    // Each ancestor goes on the left, since its transform applies after those of the nodes below
    // it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

glm::mat4 Node::worldToNodeTransform() const {
    return glm::inverse(nodeToWorldTransform());
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    // These transforms never project, not even the orbit view, so w stays 1 and no division is
    // needed.
    glm::vec4 p = worldToNodeTransform() * glm::vec4(worldPoint.x, worldPoint.y, 0, 1);
    return {p.x, p.y};
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    glm::vec4 p = nodeToWorldTransform() * glm::vec4(nodePoint.x, nodePoint.y, 0, 1);
    return {p.x, p.y};
}

Rect Node::boundingBox() const {
    const glm::mat4& m = nodeToParentTransform();
    const float w = contentSize_.width, h = contentSize_.height;
    // A turned rectangle has its extremes at any of its corners, so all four are compared. A
    // 100x50 node centred at (200, 100) with scale 2 gives x 100 to 300 and y 50 to 150, thus
    // {100, 50, 200, 100}.
    const glm::vec4 corners[4] = {m * glm::vec4(0, 0, 0, 1), m * glm::vec4(w, 0, 0, 1), m * glm::vec4(0, h, 0, 1),
                                  m * glm::vec4(w, h, 0, 1)};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Colour

void Node::setColor(Color3B color) {
    color_ = color;
    // A parent that doesn't cascade counts as white, which leaves the node's own colour unchanged.
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    std::uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setCascadeColor(bool on) {
    cascadeColor_ = on;
    // Setting the same colour again recomputes the subtree, so children take on the parent's
    // colour, or lose it, at once.
    setColor(color_);
}

void Node::setCascadeOpacity(bool on) {
    cascadeOpacity_ = on;
    setOpacity(opacity_);
}

void Node::updateDisplayedColor(Color3B parentColor) {
    // Multiplies as integers and rounds down: 200 under a parent's 128 gives 25600 / 255 = 100.
    // The node's own colour is kept apart, so repeated updates lose nothing.
    displayedColor_ = {static_cast<std::uint8_t>(color_.r * parentColor.r / 255),
                       static_cast<std::uint8_t>(color_.g * parentColor.g / 255),
                       static_cast<std::uint8_t>(color_.b * parentColor.b / 255)};
    Color3B passed = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(passed);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
    // With cascading off children are handed 255, so fading this node leaves them opaque.
    std::uint8_t passed = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(passed);
}

// Actions and timers

Scheduler& Node::scheduler() const {
    // Looks at this node alone, not at its parent: children use the default unless they are given
    // a scheduler themselves.
    return scheduler_ ? *scheduler_ : defaults::scheduler();
}
ActionManager& Node::actionManager() const {
    return actionManager_ ? *actionManager_ : defaults::actionManager();
}

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == scheduler_) return;
    // Must run before the switch, while scheduler() still returns the old one. Timers are dropped,
    // not moved, so schedule them again afterwards.
    this->scheduler().unscheduleAll(this);
    if (scheduler) scheduler->retain();
    if (scheduler_) scheduler_->release();
    scheduler_ = scheduler;
}

void Node::setActionManager(ActionManager* manager) {
    if (manager == actionManager_) return;
    // As with the scheduler, running actions end with the old manager and don't carry over.
    actionManager().removeAllActions(this);
    if (manager) manager->retain();
    if (actionManager_) actionManager_->release();
    actionManager_ = manager;
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that isn't running the action is added paused, and onEnter() resumes it.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager().removeAllActions(this);
}
void Node::stopAction(Action* action) {
    actionManager().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager().removeActionByTag(tag, this);
}
Action* Node::actionByTag(int tag) const {
    return actionManager().actionByTag(tag, this);
}
int Node::runningActionCount() const {
    return actionManager().runningActionCount(this);
}

void Node::schedule(const std::string& key, TimerCallback callback, float interval, unsigned repeat, float delay) {
    scheduler().schedule(this, key, std::move(callback), interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const std::string& key, TimerCallback callback, float delay) {
    schedule(key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    scheduler().unschedule(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare pointer to the node; the destructor's unscheduleAll() keeps it from
    // being called after the node is gone.
    scheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::unscheduleAll() {
    scheduler().unscheduleAll(this);
}

void Node::pauseTimersAndActions() {
    scheduler().pause(this);
    actionManager().pause(this);
}

void Node::resumeTimersAndActions() {
    scheduler().resume(this);
    actionManager().resume(this);
}

// Life cycle. Callbacks may change the children, so each pass walks a counted copy.

namespace {
template <class F>
void forEachChild(const std::vector<Node*>& children, F f) {
    // The references keep a child alive when a callback removes it. Children added during the pass
    // aren't in the copy.
    std::vector<Ref<Node>> copy(children.begin(), children.end());
    for (auto& child : copy) f(child.get());
}
}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild(). The check
    // below then spares a child that was removed and added back from entering twice.
    running_ = true;
    sortChildren();
    forEachChild(children_, [](Node* child) {
        if (!child->running_) child->onEnter();
    });
    resumeTimersAndActions();
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(children_, [this](Node* child) {
        // Skips a child that an earlier callback has taken away from this node.
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [this](Node* child) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pauseTimersAndActions();
    // Cleared before the children exit, so a child added by their callbacks isn't entered into a
    // scene that is being left.
    running_ = false;
    forEachChild(children_, [](Node* child) {
        if (child->running_) child->onExit();
    });
}

// Drops actions and timers for good, where onExit() only pauses them. To move a node with its
// timers intact, remove it with cleanup false; they resume when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    forEachChild(children_, [](Node* child) { child->cleanup(); });
}

// Drawing

void Node::visit(Renderer& renderer, const glm::mat4& parentTransform, bool parentDirty) {
    // Returning here hides the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    bool dirty = parentDirty || transformDirty_;
    glm::mat4 transform = parentTransform * nodeToParentTransform();
    (void)dirty;
    // The split below relies on this order: with children at z -1, 0 and 2, the first is drawn,
    // then the node itself, then the other two.
    sortChildren();
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, transform, dirty);
    draw(renderer, transform);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, dirty);
}

void Node::draw(Renderer&, const glm::mat4&) {}

}  // namespace engine
