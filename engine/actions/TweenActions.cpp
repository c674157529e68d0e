/*
 * Feeds a linearly blended number to a setter function or to a node's percentage. The last step
 * passes the end value itself, since start plus difference can be off by rounding.
 */
#include "engine/actions/TweenActions.h"

#include "engine/actions/HasPercentage.h"
#include "engine/scene/Node.h"

namespace engine {

void Tween::update(float progress) {
    if (!target_ || !setter_) return;
    // Held through the call: the setter may stop the action that owns this one.
    Ref<Action> self(this);
    setter_(target_, progress == 1 ? to_ : from_ + (to_ - from_) * progress);
}

FiniteAction* Tween::clone() const {
    return make<Tween>(duration_, from_, to_, setter_);
}

FiniteAction* Tween::reverse() const {
    return make<Tween>(duration_, to_, from_, setter_);
}

void ProgressFromTo::update(float progress) {
    // The cast also gives null for a null target, so this one test covers both cases.
    auto* driven = dynamic_cast<HasPercentage*>(target_);
    if (driven) driven->setPercentage(progress == 1 ? to_ : from_ + (to_ - from_) * progress);
}

FiniteAction* ProgressFromTo::clone() const {
    return make<ProgressFromTo>(duration_, from_, to_);
}

FiniteAction* ProgressFromTo::reverse() const {
    return make<ProgressFromTo>(duration_, to_, from_);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Replaces the constructor's 0 before the first step; clone() needs only the end, as each run
    // reads its own start.
    if (auto* driven = dynamic_cast<HasPercentage*>(target)) from_ = driven->percentage();
}

FiniteAction* ProgressTo::clone() const {
    return make<ProgressTo>(duration_, to_);
}

}  // namespace engine
