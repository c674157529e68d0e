#pragma once
// The rules of the soccer biting game without pictures: its settings, the countdown with its time bonus, and the
// places outside the field where victims come from and run to.
#include <string>

#include "engine/core/Geometry.h"

class ZUBSettings;

struct SoccerSettings {
    int players;
    float biterSpeedPercent, victimSpeedPercent;
    int startTime;
    int bitesForReward;
    float timeReward;
    float speedIncrease;
    int continuePrice, continueLimit, continueTime;
    static SoccerSettings read(const ZUBSettings& settings);
};

// a + (b - a) x a draw in [0, 1), from the engine's seeded generator.
float randomRange(float a, float b);

// The countdown and the bites. Every `bitesForReward` bites (none when that is not above 0) earn `timeReward`
// seconds; while the bonus is on its way to the timer, the countdown stands still.
class SoccerClock {
public:
    enum class Tick { Adding, Steady, Hurry, Over };
    // Five seconds or less left: the timer blinks.
    static constexpr float kHurry = 5;

    SoccerClock(float start, int bitesForReward, float reward)
        : time_(start), bitesForReward_(bitesForReward), reward_(reward) {}

    // One more bite; true when it earns the time bonus (the countdown then waits for addReward).
    bool bite();
    void addReward();
    Tick tick(float dt);
    void continueWith(float seconds) { time_ = seconds; }

    float timeLeft() const { return time_; }
    int shownSeconds() const { return static_cast<int>(time_); }
    int bites() const { return bites_; }
    bool adding() const { return adding_; }
    float reward() const { return reward_; }

private:
    float time_;
    int bitesForReward_;
    float reward_;
    int bites_ = 0;
    bool adding_ = false;
};

// The four corner regions outside the field, from the bottom left round by the top to the bottom right; the
// opposite corner of region r is (r + 2) mod 4.
enum class Corner { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };

// A point just outside the field in one of the two strips of the region (below or above it, or beside it), for
// a player of `size`, on a field of `field`; `along` in [0, 1) picks the place along the strip.
engine::Vec2 outsidePosition(Corner corner, bool besideStrip, float along, engine::Size field, engine::Size size);
// The same with fair draws of the strip and the place.
engine::Vec2 randomOutsidePosition(int region, engine::Size field, engine::Size size);
