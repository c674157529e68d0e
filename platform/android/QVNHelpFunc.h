#pragma once
// Small helpers kept beside the bridge: random ranges and positions, string helpers, the day and the time, and
// number formatting.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"

class QVNHelpFunc {
public:
    // A draw in [0, 2^31), from the engine's one seeded generator so that a scripted run repeats.
    static std::uint32_t draw31();

    // From a up to b.
    static float randomRange(float a, float b);
    // From a - (b - a) up to b.
    static float randomRangeWithMinuse(float a, float b);
    // A point inside the visible area that keeps an object of this size (its halves truncated) inside it.
    static engine::Vec2 getRandomPosition(engine::Size visible, engine::Size object);

    // A copy in a new buffer, which the caller frees with delete[].
    static char* copyString(const char* text);
    static bool isStringEqual(const std::string& a, const std::string& b) { return a == b; }

    // The day of the month of the local time.
    static int getCurrentDay();
    // Seconds since the epoch, with microseconds.
    static double getCurrentTimeInSeconds();
    // (process clock - start) / 1000000.
    static float getDifferentTimeInSecond(long start);

    // At least three digits: 7 is "007", 1234 stays "1234".
    static std::string helpFormateNumber(unsigned n);
    // Thousands apart by commas: 1,234,567.
    static std::string formatIntegerNumber(unsigned n);
};
