#pragma once
// The one clock of the engine. Frame time, timers and the calendar all read it, so tests and scripts that
// set it get the same run every time.
#include <ctime>

namespace engine {

class Clock {
public:
    // Seconds since the epoch, with fractions.
    static double wallTime();
    // Local calendar time of wallTime().
    static std::tm localTime();
    // Seconds since start, never going back; frame deltas are measured on it.
    static double monotonic();

    // From now on time moves only through advance(); the wall clock starts at `wallSeconds`.
    static void setManual(double wallSeconds);
    // Sets the local time (as the calendar shows it) without leaving the current mode.
    static void setLocal(int year, int month1to12, int day, int hour, int minute, int second = 0);
    static void advance(double seconds);
    static bool isManual();
    // Back to the machine's clocks.
    static void setReal();
};

}  // namespace engine
