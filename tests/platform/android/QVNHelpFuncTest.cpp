// The bridge's help functions: number formats, random ranges and positions, the day.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "platform/android/QVNHelpFunc.h"

namespace {

// Checks the helpers against small tables, repeated random draws and a hand-set clock. The grouped
// table runs up to 4294967295, the largest 32-bit unsigned value. In the padded table three digits
// are a minimum, so 1234 is not cut.
TEST(QVNHelpFuncTest, NumberFormats) {
    const std::pair<unsigned, const char*> grouped[] = {{0, "0"},
                                                        {999, "999"},
                                                        {1000, "1,000"},
                                                        {1234567, "1,234,567"},
                                                        {1000000, "1,000,000"},
                                                        {4294967295u, "4,294,967,295"}};
    for (auto [n, text] : grouped) EXPECT_EQ(QVNHelpFunc::formatIntegerNumber(n), text) << n;
    const std::pair<unsigned, const char*> padded[] = {{7, "007"}, {42, "042"}, {100, "100"}, {1234, "1234"}};
    for (auto [n, text] : padded) EXPECT_EQ(QVNHelpFunc::helpFormateNumber(n), text) << n;
}

TEST(QVNHelpFuncTest, RandomRangesStayInside) {
    EXPECT_EQ(QVNHelpFunc::randomRange(2, 2), 2);
    for (int i = 0; i < 1000; ++i) {
        float value = QVNHelpFunc::randomRange(-3, 5);
        EXPECT_GE(value, -3);
        // The upper end is excluded, yet equal ends are allowed and give that one value, as the
        // call with 2 and 2 shows.
        EXPECT_LT(value, 5);
        float wide = QVNHelpFunc::randomRangeWithMinuse(1, 3);
        EXPECT_GE(wide, -1);
        EXPECT_LT(wide, 3);
        // A 101-point object keeps its truncated half, 50, inside a 640 x 960 area.
        engine::Vec2 at = QVNHelpFunc::getRandomPosition({640, 960}, {101, 31});
        EXPECT_GE(at.x, 50);
        EXPECT_LE(at.x, 590);
        // Likewise for the height: 31 / 2 truncates to 15, so y runs from 15 to 960 - 15 = 945.
        EXPECT_GE(at.y, 15);
        EXPECT_LE(at.y, 945);
    }
}

TEST(QVNHelpFuncTest, StringsAndTime) {
    // The copy belongs to the caller and is an array, hence the char[] form that frees it with
    // delete[].
    std::unique_ptr<char[]> copy(QVNHelpFunc::copyString("harbor"));
    EXPECT_STREQ(copy.get(), "harbor");
    EXPECT_EQ(QVNHelpFunc::copyString(nullptr), nullptr);
    EXPECT_TRUE(QVNHelpFunc::isStringEqual("a", "a"));
    EXPECT_FALSE(QVNHelpFunc::isStringEqual("a", "b"));

    engine::Clock::setManual(0);
    engine::Clock::setLocal(2026, 1, 31, 23, 59, 30);
    EXPECT_EQ(QVNHelpFunc::getCurrentDay(), 31);
    // Sixty seconds after 23:59:30 on 31 January it is 00:00:30 on 1 February, so the day falls
    // from 31 to 1.
    engine::Clock::advance(60);
    EXPECT_EQ(QVNHelpFunc::getCurrentDay(), 1);
    EXPECT_DOUBLE_EQ(QVNHelpFunc::getCurrentTimeInSeconds(), engine::Clock::wallTime());
}

}  // namespace
