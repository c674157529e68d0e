#pragma once
// The doors game's input bookkeeping, apart from any picture: the speed of a finger from its samples, the ten
// finger slots that multi-finger rooms keep, and the shake test of the accelerometer.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace doors {

// The speed of one finger across its movement samples, in points per millisecond.
class TouchSpeed {
public:
    void start(engine::Vec2 point, std::int64_t nowMs);
    // One sample: the speed since the last one joins the running average.
    void sample(engine::Vec2 point, std::int64_t nowMs);

    float average() const { return average_; }
    // The average cut to an integer; -1 until the finger has moved.
    int integerSpeed() const { return integer_; }
    void setIntegerSpeed(int speed) { integer_ = speed; }
    float totalDistance() const { return distance_; }
    int samples() const { return count_; }
    engine::Vec2 last() const { return last_; }
    engine::Vec2 secondToLast() const { return secondToLast_; }
    void shiftSamples(engine::Vec2 current) { secondToLast_ = last_, last_ = current; }

private:
    std::int64_t lastMs_ = 0;
    engine::Vec2 last_, secondToLast_;
    float average_ = -1, distance_ = 0;
    int integer_ = -1, count_ = 1;
};

// One finger as a multi-finger room sees it.
struct TouchSlot {
    bool active = false, left = false, right = false;
    engine::Vec2 previous, current;
    int grabbed = -1;
    void clear() { *this = TouchSlot{}; }
};

class TouchSlots {
public:
    static constexpr int kCount = 10;
    // The slot of a finger id; none outside 0 to 9.
    TouchSlot* slot(int id);
    // The lowest active slot, which stands in for a lifted finger whose own slot is not active.
    TouchSlot* firstActive();
    bool any(bool TouchSlot::*flag) const;
    bool holds(int grabbed) const;
    void clearAll();
    std::array<TouchSlot, kCount>& all() { return slots_; }

private:
    std::array<TouchSlot, kCount> slots_{};
};

// True when at least two of the three axes changed by more than the threshold.
bool isAccelerationShaking(const engine::Acceleration& previous, const engine::Acceleration& current, double threshold);

// The shake test compares each sample with the one before it, across every room of the run.
class ShakeTest {
public:
    bool operator()(const engine::Acceleration& sample);
    static ShakeTest& shared();

private:
    engine::Acceleration previous_{};
};

}  // namespace doors
