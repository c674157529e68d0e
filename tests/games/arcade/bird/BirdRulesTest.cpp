#include "games/arcade/bird/BirdRules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(BirdRules, QuickTapsLiftMoreUpToTheFifth) {
    const LiftSettings lift{};
    SpeedModel speed{};
    const float h = 1000;
    const float expected[] = {40, 60, 80, 100, 120, 120};
    for (int burst = 1; burst <= 6; ++burst) EXPECT_FLOAT_EQ(lift.lift(burst, h, speed), expected[burst - 1]);
    // A faster game lifts more with the speed weight: B lowered from 2.5 to 2.0.
    const LiftSettings weighted{.flySize = 0.04f, .tapExtra = 0.02f, .speedExtra = 1};
    speed.base = 2.0f;
    EXPECT_FLOAT_EQ(weighted.lift(1, h, speed), h * (0.04f + 0.02f * 0.5f));
}

TEST(BirdRules, TheSpeedUpStopsAtItsLimitAndTheGiftStepsBack) {
    SpeedModel speed{};
    EXPECT_FALSE(speed.speedUpOngoing(0));
    EXPECT_FLOAT_EQ(speed.base, 2.5f);
    int steps = 0;
    while (speed.speedUpOngoing(1)) ++steps;
    EXPECT_FLOAT_EQ(speed.base, 1.5f);
    // The current speed follows each step, the last one included.
    EXPECT_LE(speed.current, speed.base);
    EXPECT_GT(steps, 10);
    // A factor of 1 or 0 switches it off.
    SpeedModel off{};
    off.onGoing = 1;
    EXPECT_FALSE(off.speedUpOngoing(3));

    SpeedModel gift{};
    gift.speedUpGift();
    EXPECT_FLOAT_EQ(gift.current, 1.875f);
    EXPECT_FALSE(gift.slowDown());
    EXPECT_FLOAT_EQ(gift.current, 2.5f);
    // Never below the gift's limit; back up in steps of a quarter.
    for (int i = 0; i < 6; ++i) gift.speedUpGift();
    EXPECT_FLOAT_EQ(gift.current, 1.0f);
    EXPECT_TRUE(gift.slowDown());
    gift.reset();
    EXPECT_FLOAT_EQ(gift.current, 2.5f);
}

std::set<int> draws(const std::vector<int>& tags, int last, bool shielded, int excluded) {
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(drawGift(tags, last, shielded, excluded, [i] { return i / 100.0; }));
    return seen;
}

TEST(BirdRules, GiftsNeverRepeatAndAlwaysEnd) {
    const std::vector<int> six = {1, 2, 3, 4, 5, 6, 7};
    struct Case {
        std::vector<int> tags;
        int last;
        bool shielded;
        int excluded;
        std::set<int> expected;
    } cases[] = {
        // The seventh is never drawn, nor the last one.
        {six, 2, false, -1, {0, 1, 3, 4, 5}},
        // While shielded, no shield; a carrier's passenger is never the carrier.
        {six, 0, true, 2, {1, 4, 5}},
        // One gift comes again rather than never; a shield alone while shielded does not come.
        {{1}, 0, false, -1, {0}},
        {{4}, 0, true, -1, {-1}},
        {{}, -1, false, -1, {-1}},
        {{3}, 0, false, 0, {-1}},
    };
    for (const Case& c : cases) EXPECT_EQ(draws(c.tags, c.last, c.shielded, c.excluded), c.expected);
}

}  // namespace
