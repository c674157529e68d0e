/*
 * Checks how a level's flat dictionary becomes guide steps, how touch-range text is parsed, and
 * which sounds a tap picks. The dictionaries are built in memory, so the checks need no scene,
 * window or audio engine. Numbered keys such as STEP1_AUDIO2_TOUCH_RANGE go in and nested steps
 * with sounds come out. A sound keeps its range as plain text, and soundsForTap weighs that text
 * against a point of the step.
 */
#include "screens/guide/GuideLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

using engine::Value;
using engine::ValueDictionary;

namespace {

Value level(ValueDictionary entries) {
    return Value(std::move(entries));
}

// Leading digits are enough, so "3 steps" gives 3, while a missing value, zero, a negative number
// or a word gives 1. 99999999999 does not fit a 32-bit int and must end at kMaxSteps instead of
// wrapping.
TEST(GuideLevel, StepCountsBelowOneShowOneStepAndAbsurdOnesAreCut) {
    const struct {
        Value count;
        int steps;
    } cases[] = {
        {Value(), 1},          {Value("0"), 1},     {Value("-4"), 1}, {Value("3"), 3},
        {Value("3 steps"), 3}, {Value("seven"), 1}, {Value(5), 5},    {Value("99999999999"), GuideLevel::kMaxSteps}};
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        const Value dictionary = level({{"STEPS_COUNT", c.count}});
        EXPECT_EQ(GuideLevel::stepsCount(dictionary), c.steps) << c.count.asString();
        // No step has a key of its own here, so the steps must exist on the strength of the count
        // alone.
        EXPECT_EQ(GuideLevel::read(dictionary).steps.size(), static_cast<std::size_t>(c.steps));
        // The equality works both ways: a cut must be logged, and a count within the limit must
        // not be.
        EXPECT_EQ(log.count("cut to") > 0, c.steps == GuideLevel::kMaxSteps);
    }
}

TEST(GuideLevel, ReadsEachStepsSoundsUpToTheFirstGapAndTheFocus) {
    const GuideLevel read = GuideLevel::read(level({
        {"STEPS_COUNT", "2"},
        {"STEP1_AUDIO1", "a.mp3"},
        {"STEP1_AUDIO1_AUTOPLAY", "YES"},
        {"STEP1_AUDIO2", "b.mp3"},
        {"STEP1_AUDIO2_TOUCH_RANGE", "0,0,1,1"},
        {"STEP1_AUDIO4", "after_a_gap.mp3"},
        {"STEP1_URL_LINK", "https://example.org/"},
        {"STEP2_VIDEO_LINK", "clip"},
        {"STEP2_AUDIO1", "c.mp3"},
        {"STEP2_AUDIO1_AUTOPLAY", true},
        {"STEP_FOCUS", "2"},
    }));
    ASSERT_EQ(read.steps.size(), 2u);
    const GuideStep& first = read.steps[0];
    // AUDIO1 and AUDIO2 are read, AUDIO3 is absent, so AUDIO4 is not reached and two sounds
    // remain.
    ASSERT_EQ(first.sounds.size(), 2u);
    EXPECT_EQ(first.sounds[0].file, "a.mp3");
    EXPECT_TRUE(first.sounds[0].autoplay);
    EXPECT_FALSE(first.sounds[1].autoplay);
    EXPECT_EQ(first.sounds[1].touchRange, "0,0,1,1");
    EXPECT_EQ(first.urlLink, "https://example.org/");
    EXPECT_EQ(read.steps[1].videoLink, "clip");
    EXPECT_TRUE(read.steps[1].sounds[0].autoplay);
    // The focus counts from 1, so 2 means steps[1].
    EXPECT_EQ(read.focus, 2);
    EXPECT_FALSE(read.forceFocus);
}

TEST(GuideLevel, TheFocusIsAtLeastOneAndIsForcedByAnyValueButFalseAndNo) {
    const struct {
        Value focus, force;
        int shown;
        bool forced;
    } cases[] = {{Value("0"), Value(), 1, false},     {Value("-2"), Value("false"), 1, false},
                 {Value("4"), Value("NO"), 4, false}, {Value("4"), Value("YES"), 4, true},
                 {Value(), Value("1"), 1, true},      {Value(), Value("no"), 1, true},
                 {Value(), Value(true), 1, true},     {Value(), Value(false), 1, false}};
    for (const auto& c : cases) {
        // No STEPS_COUNT is given, yet a focus of 4 stays 4: read raises a low focus to 1 but does
        // not lower a high one to the steps there are. The force text is compared with its case,
        // so NO leaves the focus free while no forces it.
        const GuideLevel read = GuideLevel::read(level({{"STEP_FOCUS", c.focus}, {"STEP_FORCE_FOCUS", c.force}}));
        EXPECT_EQ(read.focus, c.shown) << c.focus.asString() << " " << c.force.asString();
        EXPECT_EQ(read.forceFocus, c.forced) << c.focus.asString() << " " << c.force.asString();
    }
}

TEST(GuideTouchRange, OnlyFourNumbersMakeARange) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"0.1,0.2,0.5,0.9", true},  {" 0 , 0 , 1 , 1 ", true}, {"0,0,1", false},
                 {"0,0,1,1,1", false},       {"0,,1,1", false},         {"a,b,c,d", false},
                 {"0.1;0.2;0.5;0.9", false}, {"0,0,1,1x", false},       {"nan,0,1,1", false}};
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(GuideTouchRange::parse(c.text).has_value(), c.ok) << c.text;
        // A rejected text leaves exactly one log line, an accepted one none.
        EXPECT_EQ(log.count("touch range"), c.ok ? 0 : 1) << c.text;
    }
    // The numbers are two corners, not an origin and a size: x runs from 0.1 to 0.5 and y from 0.2
    // to 0.9, edges included. So x = 0.6 is outside, and so is y = 0.1.
    const GuideTouchRange range = *GuideTouchRange::parse("0.1,0.2,0.5,0.9");
    EXPECT_TRUE(range.contains({0.1f, 0.2f}));
    EXPECT_TRUE(range.contains({0.5f, 0.9f}));
    EXPECT_FALSE(range.contains({0.6f, 0.5f}));
    EXPECT_FALSE(range.contains({0.3f, 0.1f}));
}

TEST(GuideLevel, ATapPlaysTheSoundsWhoseAreaHoldsItUntilASoundWithoutOne) {
    GuideStep step;
    step.sounds = {{.file = "left.mp3", .touchRange = "0,0,0.5,1"},
                   {.file = "broken.mp3", .touchRange = "0,0,1"},
                   {.file = "everywhere.mp3", .touchRange = "0,0,1,1"},
                   {.file = "no_area.mp3"},
                   {.file = "never.mp3", .touchRange = "0,0,1,1"}};
    // The scan goes in list order. At x = 0.25 left.mp3 matches, the three-number range is passed
    // over, everywhere.mp3 matches, and no_area.mp3 ends the scan without being added.
    EXPECT_EQ(GuideLevel::soundsForTap(step, {0.25f, 0.5f}), (std::vector<std::string>{"left.mp3", "everywhere.mp3"}));
    EXPECT_EQ(GuideLevel::soundsForTap(step, {0.75f, 0.5f}), (std::vector<std::string>{"everywhere.mp3"}));
    // With the first three gone, no_area.mp3 stands in front and hides never.mp3, though that area
    // covers the tap.
    step.sounds.erase(step.sounds.begin(), step.sounds.begin() + 3);
    EXPECT_TRUE(GuideLevel::soundsForTap(step, {0.5f, 0.5f}).empty());
}

}  // namespace
