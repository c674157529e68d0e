#include "framework/utils/Dates.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"

namespace framework::dates {

ZUBTime currentTime() {
    double now = engine::Clock::wallTime();
    double seconds = std::floor(now);
    return {static_cast<std::int64_t>(seconds), static_cast<std::int64_t>((now - seconds) * 1e6)};
}

float timeDelta(ZUBTime from, ZUBTime to) {
    // Whole milliseconds, as saved timings have always been measured.
    std::int64_t milliseconds = (to.seconds - from.seconds) * 1000 + (to.microseconds - from.microseconds) / 1000;
    return static_cast<float>(milliseconds);
}

std::tm currentDateTime() {
    std::tm date = engine::Clock::localTime();
    date.tm_year += 1900;
    return date;
}

std::string currentDateString() {
    std::tm date = currentDateTime();
    return fmt::format("{:04}-{:02}-{:02}", date.tm_year, date.tm_mon, date.tm_mday);
}

namespace {
// The decimal number at the start of text[from, from + length), as far as it goes; 0 when there is none.
int numberAt(std::string_view text, std::size_t from, std::size_t length) {
    if (from >= text.size()) return 0;
    std::string_view field = text.substr(from, length);
    int number = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
    }
    return number;
}
}  // namespace

std::tm toDate(std::string_view text) {
    std::tm date{};
    date.tm_year = numberAt(text, 0, 4);
    date.tm_mon = numberAt(text, 5, 2);
    date.tm_mday = numberAt(text, 8, 2);
    return date;
}

}  // namespace framework::dates
