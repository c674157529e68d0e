/*
 * Moves a node along a line or a cubic curve while leaving room for others to move it too. Before
 * each placement, follow() adds whatever moved the node since the last one to drift_, and the path
 * shifts by that much. Two moves on one node therefore add up instead of overwriting each other.
 */
#include "engine/actions/MoveActions.h"

#include "engine/scene/Node.h"

namespace engine {

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->position();
    drift_ = {};
}

// If this action left the node at (10, 0) and it is now at (13, 0), drift_ grows by (3, 0).
void MoveBy::follow() {
    drift_ += target_->position() - previous_;
}

void MoveBy::place(Vec2 position) {
    target_->setPosition(position);
    // Without this record the next follow() would take the action's own step for drift.
    previous_ = position;
}

void MoveBy::update(float progress) {
    if (!target_) return;
    follow();
    place(origin() + delta_ * progress);
}

FiniteAction* MoveBy::clone() const {
    return make<MoveBy>(duration_, delta_);
}

FiniteAction* MoveBy::reverse() const {
    return make<MoveBy>(duration_, -delta_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float progress) {
    if (!target_) return;
    if (progress != 1) return MoveBy::update(progress);
    follow();
    // Set from end_ directly, free of rounding in start plus delta. With an end of (100, 0) and a
    // drift of (3, 0) the node lands on (103, 0).
    place(end_ + drift_);
}

FiniteAction* MoveTo::clone() const {
    return make<MoveTo>(duration_, end_);
}

namespace {
// The curve starts at zero, so the start point's term drops out. At t 0.5 the weights are 0.375,
// 0.375 and 0.125.
Vec2 cubic(Vec2 c1, Vec2 c2, Vec2 end, float t) {
    const float u = 1 - t;
    return c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t);
}
}  // namespace

void BezierBy::update(float progress) {
    if (!target_) return;
    follow();
    place(origin() + cubic(control1_, control2_, delta_, progress));
}

FiniteAction* BezierBy::clone() const {
    return make<BezierBy>(duration_, control1_, control2_, delta_);
}

// Back along the same curve: the end becomes the start, so every point is taken relative to the old end.
FiniteAction* BezierBy::reverse() const {
    return make<BezierBy>(duration_, control2_ - delta_, control1_ - delta_, -delta_);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // The points become offsets from start_, which the base start has just read.
    control1_ = to1_ - start_;
    control2_ = to2_ - start_;
    delta_ = toEnd_ - start_;
}

void BezierTo::update(float progress) {
    if (!target_) return;
    if (progress != 1) return BezierBy::update(progress);
    follow();
    place(toEnd_ + drift_);
}

FiniteAction* BezierTo::clone() const {
    return make<BezierTo>(duration_, to1_, to2_, toEnd_);
}

}  // namespace engine
