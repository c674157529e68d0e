/*
 * Serves wall and monotonic time either from the machine's clocks or from two stored values that
 * move only on request. One mutex guards the mode flag, the stored values and the offset, so a
 * reader never sees a half-made switch.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;
bool gManual = false;
double gManualWall = 0;
double gManualMonotonic = 0;
double gWallOffset = 0;  // added to the real wall clock after setLocal() in real mode

double realWall() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double realMonotonic() {
    using namespace std::chrono;
    // Fixed on the first call, so real monotonic time counts from there.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}
}  // namespace

double Clock::wallTime() {
    std::lock_guard lock(gMutex);
    return gManual ? gManualWall : realWall() + gWallOffset;
}

std::tm Clock::localTime() {
    // wallTime() takes the mutex itself, so holding it here would deadlock. The cast drops the
    // fraction.
    std::time_t seconds = static_cast<std::time_t>(wallTime());
    std::tm result{};
    localtime_r(&seconds, &result);
    return result;
}

double Clock::monotonic() {
    std::lock_guard lock(gMutex);
    return gManual ? gManualMonotonic : realMonotonic();
}

void Clock::setManual(double wallSeconds) {
    std::lock_guard lock(gMutex);
    // Carries on from the real reading so that the switch makes no jump; a repeated call keeps the
    // value reached so far.
    if (!gManual) gManualMonotonic = realMonotonic();
    gManual = true;
    gManualWall = wallSeconds;
}

void Clock::setLocal(int year, int month1to12, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month1to12 - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    double target = static_cast<double>(std::mktime(&local));
    std::lock_guard lock(gMutex);
    // Real mode stores only the difference: a target ten minutes ahead stores 600 and the clock
    // runs on from there.
    if (gManual)
        gManualWall = target;
    else
        gWallOffset = target - realWall();
}

void Clock::advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(gMutex);
    if (!gManual) return;
    gManualWall += seconds;
    gManualMonotonic += seconds;
}

bool Clock::isManual() {
    std::lock_guard lock(gMutex);
    return gManual;
}

void Clock::setReal() {
    std::lock_guard lock(gMutex);
    gManual = false;
    gWallOffset = 0;
}

}  // namespace engine
