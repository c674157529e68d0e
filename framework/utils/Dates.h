#pragma once
// Times and dates for the screens, all from the engine's one clock. Dates keep the month counted from 0 and the
// full year, as saved dates have always been written ("2024-00-02" is the second of January 2024).
#include <ctime>
#include <string>
#include <string_view>

#include "framework/utils/ZUBUtils.h"

namespace framework::dates {

ZUBTime currentTime();
// Milliseconds from `from` to `to`.
float timeDelta(ZUBTime from, ZUBTime to);
// The local calendar time with tm_year holding the full year.
std::tm currentDateTime();
std::string currentDateString();
// Year, month and day from the fixed places of a "YYYY-MM-DD" text; a short or odd text reads as 0 there.
std::tm toDate(std::string_view text);

}  // namespace framework::dates
