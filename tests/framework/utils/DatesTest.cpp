#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "framework/utils/ZUBUtils.h"

TEST(Dates, TheDateTextCountsMonthsFromZeroAndReadsBack) {
    engine::Clock::setManual(0);
    engine::Clock::setLocal(2024, 1, 2, 9, 30);
    EXPECT_EQ(ZUBUtils::getCurrentDateString(), "2024-00-02");
    std::tm now = ZUBUtils::getCurrentDateTime();
    EXPECT_EQ(now.tm_year, 2024);
    EXPECT_EQ(now.tm_mon, 0);
    EXPECT_EQ(now.tm_hour, 9);

    engine::Clock::setLocal(2024, 12, 31, 23, 59);
    EXPECT_EQ(ZUBUtils::getCurrentDateString(), "2024-11-31");
    std::tm read = ZUBUtils::stringToDate(ZUBUtils::getCurrentDateString());
    EXPECT_EQ(read.tm_year, 2024);
    EXPECT_EQ(read.tm_mon, 11);
    EXPECT_EQ(read.tm_mday, 31);

    // A short or odd saved date reads as zeros where it has nothing, and never past its end.
    for (const char* odd : {"", "20", "2024-1", "abcd-ef-gh"}) {
        std::tm date = ZUBUtils::stringToDate(odd);
        EXPECT_EQ(date.tm_mday, 0) << odd;
    }
    EXPECT_EQ(ZUBUtils::stringToDate("20").tm_year, 20);
}

TEST(Dates, TimesComeFromTheEnginesClock) {
    engine::Clock::setManual(1000.25);
    ZUBTime start = ZUBUtils::getCurrentTime();
    EXPECT_EQ(start.seconds, 1000);
    EXPECT_EQ(start.microseconds, 250000);
    engine::Clock::advance(1.5);
    EXPECT_FLOAT_EQ(ZUBUtils::getTimeDelta(start, ZUBUtils::getCurrentTime()), 1500);
    EXPECT_FLOAT_EQ(ZUBUtils::getTimeDelta({10, 900000}, {12, 100000}), 1200);
}
