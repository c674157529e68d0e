/*
 * Turns damage into percents of health, steps the volley size up at score thresholds, and draws
 * volley sizes, extra interceptors and points from the one shared random generator.
 */
#include "games/arcade/rockets/RocketRules.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

CityHealth::CityHealth(int capacity, int repairStep, float repairDelay)
    : capacity_(capacity > 0 ? capacity : kDefaultCapacity), repairStep_(repairStep), repairDelay_(repairDelay) {
    if (capacity <= 0) logWarning("rockets: a city capacity of {} counts as {}", capacity, kDefaultCapacity);
    if (repairStep <= 0) logWarning("rockets: a repair step of {} mends nothing; the town is not repaired", repairStep);
}

CityHealth::Hit CityHealth::hit(int damage) {
    if (destroyed_) return {};
    quiet_ = 0;
    // Whole percents, as the damage is counted in integers.
    const long long taken = static_cast<long long>(damage) * 100 / capacity_;
    // With a capacity of 500, a damage of 7 takes 1 percent and a damage of 4 takes none, though
    // it still restarts the quiet time.
    health_ -= static_cast<float>(std::clamp<long long>(taken, -1000, 1000));
    Hit result{.counted = true, .fire = health_ <= kHitFire, .destroyed = false};
    if (health_ <= 0) {
        destroyed_ = true;
        result.destroyed = true;
    }
    return result;
}

bool CityHealth::countTime(float dt) {
    if (quiet_ < repairDelay_) {
        quiet_ += dt;
        return false;
    }
    return true;
}

bool CityHealth::repairTo(float value) {
    health_ = std::min(value, 100.0f);
    // A repaired city can be hit again.
    destroyed_ = false;
    return health_ <= kRepairFire;
}

void VolleyLadder::scored(std::int64_t score) {
    if (score != threshold_) return;
    // A first threshold of 10 moves on to 30, 90 and 270, and stays there, as 270 is above 219.
    if (threshold_ <= kLastDoubling) threshold_ = static_cast<int>(score + 2LL * threshold_);
    if (size_ < largest_) ++size_;
}

int VolleyLadder::draw(int size) {
    const int v = std::max(size, 1);
    int n = getRandomNumberPositive(v - 2, v + 1);
    // A size of 2 draws 0, 1 or 2, and the 0 is drawn again as 1 or 2.
    if (n < 1) n = static_cast<int>(Random::shared().next() % static_cast<unsigned>(v)) + 1;
    return n;
}

bool VolleyLadder::extraInterceptor(int odds) {
    // Testing the odds first also keeps the modulo from dividing by zero.
    return odds > 0 && Random::shared().next() % static_cast<unsigned>(odds) == 0;
}

float randomThousandth() {
    return static_cast<float>(Random::shared().next() % 1000) / 1000.0f;
}

Vec2 getRandomPointInRect(Rect rect) {
    // A factor is at most 0.999, so the far edges stay just out of reach.
    const float f1 = randomThousandth(), f2 = randomThousandth();
    return {rect.minX() + (rect.maxX() - rect.minX()) * f1, rect.minY() + (rect.maxY() - rect.minY()) * f2};
}

int getRandomNumberPositive(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Random::shared().next() % static_cast<unsigned>(hi - lo));
}
