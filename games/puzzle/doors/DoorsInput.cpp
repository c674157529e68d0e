/*
 * Turns raw finger and accelerometer samples into speeds, slot lookups and a shake answer. A speed
 * run begins with start() and grows with each sample(), while the slots and the shake test keep
 * their state between calls.
 */
#include "games/puzzle/doors/DoorsInput.h"

#include <cmath>

namespace doors {

void TouchSpeed::start(engine::Vec2 point, std::int64_t nowMs) {
    lastMs_ = nowMs;
    last_ = secondToLast_ = point;
    average_ = -1;
    integer_ = -1;
    distance_ = 0;
    count_ = 1;
}

// Measures from last_ but does not move it: the caller must call shiftSamples() after each sample,
// or the next distance starts from the old point.
void TouchSpeed::sample(engine::Vec2 point, std::int64_t nowMs) {
    // Two samples in the same millisecond count as one millisecond apart, so that no speed is infinite.
    const std::int64_t dt = std::max<std::int64_t>(1, nowMs - lastMs_);
    lastMs_ = nowMs;
    const float d = engine::Vec2(point - last_).length();
    const float speed = d / static_cast<float>(dt);
    // The first speed replaces the -1 marker. The count already includes the starting point, so
    // speeds of 2 and then 5 give (2 * 2 + 5) / 3 = 3.
    average_ = average_ < 0 ? speed : (average_ * static_cast<float>(count_) + speed) / static_cast<float>(count_ + 1);
    integer_ = static_cast<int>(average_);
    ++count_;
    distance_ += d;
}

TouchSlot* TouchSlots::slot(int id) {
    if (id < 0 || id >= kCount) return nullptr;
    return &slots_[static_cast<std::size_t>(id)];
}

TouchSlot* TouchSlots::firstActive() {
    for (TouchSlot& s : slots_)
        if (s.active) return &s;
    return nullptr;
}

bool TouchSlots::any(bool TouchSlot::*flag) const {
    for (const TouchSlot& s : slots_)
        if (s.active && s.*flag) return true;
    return false;
}

bool TouchSlots::holds(int grabbed) const {
    for (const TouchSlot& s : slots_)
        if (s.active && s.grabbed == grabbed) return true;
    return false;
}

void TouchSlots::clearAll() {
    for (TouchSlot& s : slots_) s.clear();
}

bool isAccelerationShaking(const engine::Acceleration& previous, const engine::Acceleration& current,
                           double threshold) {
    const bool x = std::fabs(previous.x - current.x) > threshold;
    const bool y = std::fabs(previous.y - current.y) > threshold;
    const bool z = std::fabs(previous.z - current.z) > threshold;
    // Changes of 0.9, 0.8 and 0.1 pass a threshold of 0.7; one large change alone does not.
    return (x && (y || z)) || (y && z);
}

bool ShakeTest::operator()(const engine::Acceleration& sample) {
    const bool shaking = isAccelerationShaking(previous_, sample, 0.7);
    previous_ = sample;
    return shaking;
}

ShakeTest& ShakeTest::shared() {
    static ShakeTest test;
    return test;
}

}  // namespace doors
