/*
 * Animates a node's scale and rotation by linear steps between a start and an end. Starting an
 * action reads the node's current value, and update() works from that stored start, not from the
 * last step. ScaleBy only computes a new end and leaves the stepping to ScaleTo.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    if (progress == 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * progress);
    target_->setScaleY(startY_ + (endY_ - startY_) * progress);
}

FiniteAction* ScaleTo::clone() const {
    return make<ScaleTo>(duration_, endX_, endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Until now the end fields held the bare factors. Recomputing them at each start lets a second
    // run multiply again: scale 2 by 1.5 ends at 3.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

FiniteAction* ScaleBy::clone() const {
    return make<ScaleBy>(duration_, byX_, byY_);
}

FiniteAction* ScaleBy::reverse() const {
    return make<ScaleBy>(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
    // fmod keeps the sign, so a difference of ±180 (or ±540) stays a half turn the same way.
    turn_ = std::fmod(end_ - start_, 360.f);
    if (turn_ > 180) turn_ -= 360;
    // From 350 to 10 the difference is -340, which becomes a turn of +20.
    if (turn_ < -180) turn_ += 360;
}

void RotateTo::update(float progress) {
    if (!target_) return;
    // That turn runs up to 370, then the last step sets 10, the same direction.
    target_->setRotation(progress == 1 ? end_ : start_ + turn_ * progress);
}

FiniteAction* RotateTo::clone() const {
    return make<RotateTo>(duration_, end_);
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float progress) {
    if (target_) target_->setRotation(start_ + turn_ * progress);
}

FiniteAction* RotateBy::clone() const {
    return make<RotateBy>(duration_, turn_);
}

FiniteAction* RotateBy::reverse() const {
    return make<RotateBy>(duration_, -turn_);
}

}  // namespace engine
