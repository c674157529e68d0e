#include "engine/actions/EaseActions.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Powers of an overshoot below 0 have no real value; there the curve goes on as a line.
float power(float t, float rate) {
    return t <= 0 ? t : std::pow(t, rate);
}
}  // namespace

EaseAction::EaseAction(FiniteAction* inner) : IntervalAction(inner ? inner->duration() : 0), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::update(float progress) {
    if (!inner_ || !target_) return;
    // Only the true ends are pinned: an outer ease may hand over values beyond them, such as an overshoot.
    inner_->update(progress == 0 || progress == 1 ? progress : ease(progress));
}

void EaseAction::stop() {
    if (target_ && inner_) inner_->stop();
    IntervalAction::stop();
}

float EaseIn::ease(float t) const {
    return power(t, rate_);
}
FiniteAction* EaseIn::clone() const {
    return make<EaseIn>(inner_ ? inner_->clone() : nullptr, rate_);
}
FiniteAction* EaseIn::reverse() const {
    return make<EaseIn>(inner_ ? inner_->reverse() : nullptr, 1 / rate_);
}

float EaseOut::ease(float t) const {
    return power(t, 1 / rate_);
}
FiniteAction* EaseOut::clone() const {
    return make<EaseOut>(inner_ ? inner_->clone() : nullptr, rate_);
}
FiniteAction* EaseOut::reverse() const {
    return make<EaseOut>(inner_ ? inner_->reverse() : nullptr, 1 / rate_);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * power(t, rate_);
    return 1 - 0.5f * power(2 - t, rate_);
}
FiniteAction* EaseInOut::clone() const {
    return make<EaseInOut>(inner_ ? inner_->clone() : nullptr, rate_);
}
FiniteAction* EaseInOut::reverse() const {
    return make<EaseInOut>(inner_ ? inner_->reverse() : nullptr, rate_);
}

// A sine swing under an exponential decay, shifted by a quarter period so that it leaves 0 rising.
float ElasticOut::ease(float t) const {
    const float period = period_ > 0 ? period_ : kDefaultPeriod;
    const float shift = period / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - shift) * 2 * std::numbers::pi_v<float> / period) + 1;
}
FiniteAction* ElasticOut::clone() const {
    return make<ElasticOut>(inner_ ? inner_->clone() : nullptr, period_);
}

}  // namespace engine
