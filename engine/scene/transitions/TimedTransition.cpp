/*
 * Adds up frame times into a progress capped at 1 and shows it before finishing.
 */
#include "engine/scene/transitions/TimedTransition.h"

#include <algorithm>

namespace engine {

void TimedTransition::start() {
    elapsed_ = 0;
    progress_ = 0;
    show(0);
    scheduleUpdate();
}

void TimedTransition::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // A duration of 0 completes on the first update instead of dividing by it.
    progress_ = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    show(progress_);
    if (progress_ >= 1) {
        unscheduleUpdate();
        finish();
    }
}

}  // namespace engine
