#pragma once
// The rules of the rocket-interception game without pictures: the city's health with its delayed repair, the
// volleys and how they grow with the score, and the random draws they use.
#include <cstdint>

#include "engine/core/Geometry.h"

// The city: damage points against its capacity take whole percents; after a quiet spell it repairs in steps.
class CityHealth {
public:
    static constexpr int kDefaultCapacity = 500;
    // At or below these percents a hit, or a repair step, lights a fire; a repair above the second puts all out.
    static constexpr float kHitFire = 50, kRepairFire = 60;

    // A capacity that is not above 0 counts as the default one.
    CityHealth(int capacity, int repairStep, float repairDelay);

    struct Hit {
        bool counted = false;  // false when the city is already destroyed
        bool fire = false;
        bool destroyed = false;
    };
    Hit hit(int damage);
    // The quiet time grows until it reaches the repair delay; true from then on (repair may start).
    bool countTime(float dt);
    // The health of the next repair step, and whether the city was whole already (repair stops).
    int nextRepairValue() const { return static_cast<int>(health_ + static_cast<float>(repairStep_)); }
    bool whole() const { return health_ >= 100; }
    // A repair step that is not above 0 mends nothing: no repair runs at all.
    bool repairs() const { return repairStep_ > 0; }
    // Sets the health (at most 100) after a repair; true when fires burn on, false when they are put out.
    bool repairTo(float value);

    float health() const { return health_; }
    bool destroyed() const { return destroyed_; }
    int capacity() const { return capacity_; }
    float quietTime() const { return quiet_; }

private:
    int capacity_;
    int repairStep_;
    float repairDelay_;
    float health_ = 100;
    float quiet_ = 0;
    bool destroyed_ = false;
};

// How volleys grow: every threshold reached adds one rocket to a volley, up to the largest size.
class VolleyLadder {
public:
    // Thresholds above this are not moved on: the size stops growing there.
    static constexpr int kLastDoubling = 219;

    VolleyLadder(int firstThreshold, int largest) : threshold_(firstThreshold), largest_(largest) {}
    // A point was scored; the new score.
    void scored(std::int64_t score);
    int size() const { return size_; }
    int threshold() const { return threshold_; }

    // The rockets of one volley: v - 2, v - 1 or v, at least 1.
    static int draw(int size);
    // One volley in `odds` grants an extra interceptor; never when the odds are not above 0.
    static bool extraInterceptor(int odds);

private:
    int threshold_;
    int largest_;
    int size_ = 1;
};

// A point of the rectangle, each side a draw of a thousandth.
engine::Vec2 getRandomPointInRect(engine::Rect rect);
// lo + a draw in [0, hi - lo); lo when the span is not positive.
int getRandomNumberPositive(int lo, int hi);
// A draw of a thousandth in [0, 1).
float randomThousandth();
