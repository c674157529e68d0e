#include "framework/utils/Pattern.h"

#include <gtest/gtest.h>

namespace {

using framework::fillPattern;

TEST(PatternTest, FillsNumbersAndTextsInOrder) {
    struct Case {
        std::string pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"ITEM%d_ICON_FILENAME", "ITEM3_ICON_FILENAME"},
        {"frame_%02d.png", "frame_03.png"},
        {"frame_%i_%d", "frame_3_-12"},
        {"%05d|%3d", "00003|-12"},
        {"100%% of %d", "100% of 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(fillPattern(c.pattern, {std::int64_t{3}, std::int64_t{-12}}), c.expected);
    EXPECT_EQ(fillPattern("%03d", -5), "-05");
    EXPECT_EQ(fillPattern("ZUBSETTINGSDT_%s_%s", {"VUD", "QUIZ"}), "ZUBSETTINGSDT_VUD_QUIZ");
}

TEST(PatternTest, AServerPatternNeverReadsMissingArgumentsOrOtherConversions) {
    // Conversions that printf would take from the stack, and ones without an argument left, stay as written.
    EXPECT_EQ(fillPattern("%s%s%s%n%x%p %d", 7), "7%s%s%n%x%p %d");
    EXPECT_EQ(fillPattern("%d_%d_%d", 1, 2), "1_2_%d");
    EXPECT_EQ(fillPattern("trailing %", 1), "trailing %");
    EXPECT_EQ(fillPattern("%999999999d", 1), "%999999999d");
    EXPECT_EQ(fillPattern("no conversions", 1), "no conversions");
}

TEST(PatternTest, RecognisesWhatItWouldFill) {
    EXPECT_TRUE(framework::isPattern("frame_%02d.png"));
    EXPECT_TRUE(framework::isPattern("%s.mp3"));
    EXPECT_FALSE(framework::isPattern("100%% sure"));
    EXPECT_FALSE(framework::isPattern("50% off"));
    EXPECT_FALSE(framework::isPattern("plain"));
}

}  // namespace
