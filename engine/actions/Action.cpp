#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Steps of a frame length rarely add up to a duration exactly; this keeps a one-second move from taking a 61st.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool IntervalAction::isDone() const {
    return elapsed_ + kTimeTolerance >= duration_;
}

void IntervalAction::step(float dt) {
    elapsed_ += std::max(0.f, dt);
    update(isDone() ? 1.f : static_cast<float>(elapsed_ / duration_));
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void InstantAction::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
