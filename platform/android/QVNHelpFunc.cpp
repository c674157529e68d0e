/*
 * Turns the engine's generator, its clocks and plain numbers into the random values, times and
 * texts that callers ask for.
 */
#include "platform/android/QVNHelpFunc.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace {
// Scales a 31-bit draw to a fraction from 0 up to, but not including, 1.
constexpr double kTwoToMinus31 = 1.0 / 2147483648.0;
}

std::uint32_t QVNHelpFunc::draw31() {
    return engine::Random::shared().next() >> 1;
}

float QVNHelpFunc::randomRange(float a, float b) {
    return static_cast<float>(a + (b - a) * (draw31() * kTwoToMinus31));
}

float QVNHelpFunc::randomRangeWithMinuse(float a, float b) {
    // The fraction is stretched to run from -1 to 1: with 10 and 14, a draw of 0 gives 6 and a
    // draw of 2^30 gives 10.
    return static_cast<float>(a + (b - a) * (2 * (draw31() * kTwoToMinus31) - 1));
}

engine::Vec2 QVNHelpFunc::getRandomPosition(engine::Size visible, engine::Size object) {
    // An object 101 wide in an area 800 wide has a half of 50, so x runs from 50 to 750.
    float halfWidth = std::trunc(object.width / 2), halfHeight = std::trunc(object.height / 2);
    return {randomRange(halfWidth, std::floor(visible.width - halfWidth)),
            randomRange(halfHeight, std::floor(visible.height - halfHeight))};
}

char* QVNHelpFunc::copyString(const char* text) {
    // Null in gives null out; otherwise the terminator is copied too, hence the length plus one.
    if (!text) return nullptr;
    std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

int QVNHelpFunc::getCurrentDay() {
    return engine::Clock::localTime().tm_mday;
}

double QVNHelpFunc::getCurrentTimeInSeconds() {
    // Whole microseconds, as the system's time of day gives them.
    return std::floor(engine::Clock::wallTime() * 1e6) / 1e6;
}

float QVNHelpFunc::getDifferentTimeInSecond(long start) {
    return static_cast<float>(static_cast<double>(std::clock() - start) / 1000000.0);
}

std::string QVNHelpFunc::helpFormateNumber(unsigned n) {
    return fmt::format("{:03d}", n);
}

std::string QVNHelpFunc::formatIntegerNumber(unsigned n) {
    std::string text = std::to_string(n);
    // Works from the right so that the places still to come stay valid: "1234567" takes commas at
    // 4, then 1. "123" starts at 0 and takes none.
    for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<std::size_t>(at), ",");
    return text;
}
