/*
 * Drives a node's opacity, colour and visibility from a progress value. Starting an action records
 * the node's present state, update() then sets a value worked out from that record, so a step does
 * not build on the one before it. Because the record is taken at each start, one action can be run
 * again from wherever the node is by then.
 */
#include "engine/actions/AppearanceActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Rounds to the nearest value and clamps, since an ease may overshoot: from 200 to 250 at progress
// 1.2 gives 260, which would wrap round to 4 without the clamp.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float progress) {
    const float value = from + (static_cast<float>(to) - from) * progress;
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float progress) {
    if (target_) target_->setOpacity(progress == 1 ? end_ : mix(start_, end_, progress));
}

FiniteAction* FadeTo::clone() const {
    return make<FadeTo>(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float progress) {
    if (!target_) return;
    if (progress == 1) return target_->setColor(end_);
    target_->setColor(
        {mix(start_.r, end_.r, progress), mix(start_.g, end_.g, progress), mix(start_.b, end_.b, progress)});
}

FiniteAction* TintTo::clone() const {
    return make<TintTo>(duration_, end_);
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    auto add = [](std::uint8_t channel, int delta) {
        return static_cast<std::uint8_t>(std::clamp(channel + delta, 0, 255));
    };
    // Needs start_, so the base start comes first. A repeated tint adds its deltas again from the
    // colour reached.
    end_ = {add(start_.r, dr_), add(start_.g, dg_), add(start_.b, db_)};
}

FiniteAction* TintBy::clone() const {
    return make<TintBy>(duration_, dr_, dg_, db_);
}

FiniteAction* TintBy::reverse() const {
    return make<TintBy>(duration_, -dr_, -dg_, -db_);
}

void Blink::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float progress) {
    if (!target_) return;
    if (progress >= 1) return target_->setVisible(wasVisible_);
    const float slice = 1.f / times_;
    // With times_ 2 a slice is 0.5: progress 0.1 hides the node, 0.3 shows it and 0.6 hides it
    // again.
    target_->setVisible(std::fmod(progress, slice) >= slice / 2);
}

void Blink::stop() {
    // Comes before the base stop(), while target_ is still set, so a blink cut short does not
    // leave the node hidden.
    if (target_) target_->setVisible(wasVisible_);
    IntervalAction::stop();
}

FiniteAction* Blink::clone() const {
    return make<Blink>(duration_, times_);
}

}  // namespace engine
