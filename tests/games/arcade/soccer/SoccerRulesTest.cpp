/*
 * Checks the soccer clock and the start positions outside the field as plain values, without a
 * scene. The clock is driven by bites and ticks, and its answers tell the caller when a reward is
 * due and which state the countdown is in. Positions are computed from a corner, a side and a
 * fraction along it.
 */
#include <gtest/gtest.h>

#include "games/arcade/soccer/SoccerRules.h"

using engine::Size;
using engine::Vec2;

TEST(SoccerClock, EveryTenthBiteEarnsTimeAndTheCountdownWaitsForIt) {
    SoccerClock clock(10, 10, 10);
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(clock.bite());
    EXPECT_TRUE(clock.bite());
    EXPECT_TRUE(clock.adding());
    EXPECT_EQ(clock.tick(0.9f), SoccerClock::Tick::Adding);
    clock.addReward();
    // The tick still takes its 0.9 while the reward is pending: 10 - 0.9 + 10 = 19.1.
    EXPECT_NEAR(clock.timeLeft(), 19.1f, 1e-4);
    for (int i = 11; i < 20; ++i) EXPECT_FALSE(clock.bite());
    EXPECT_TRUE(clock.bite());
}

TEST(SoccerClock, HurriesFromFiveSecondsAndEndsAtZero) {
    SoccerClock clock(6.5f, 10, 10);
    EXPECT_EQ(clock.tick(0.9f), SoccerClock::Tick::Steady);
    // 6.5 falls to 5.6, still steady, then to 4.7, which is shown as 4.
    EXPECT_EQ(clock.tick(0.9f), SoccerClock::Tick::Hurry);
    EXPECT_EQ(clock.shownSeconds(), 4);
    // Five ticks lead from 4.7 to 0.2, so the next one passes zero.
    for (int i = 0; i < 5; ++i) clock.tick(0.9f);
    EXPECT_EQ(clock.tick(0.9f), SoccerClock::Tick::Over);
    clock.continueWith(20);
    EXPECT_EQ(clock.tick(0.9f), SoccerClock::Tick::Steady);
}

TEST(SoccerClock, ACountOfBitesThatIsNotPositiveEarnsNothing) {
    for (int every : {0, -3}) {
        SoccerClock clock(10, every, 10);
        for (int i = 0; i < 30; ++i) EXPECT_FALSE(clock.bite());
        EXPECT_EQ(clock.bites(), 30);
    }
}

TEST(SoccerField, OutsidePositionsLieBeyondTheEdgesOfTheirCorner) {
    const Size field(640, 960), player(40, 60);
    struct Case {
        Corner corner;
        bool beside;
        float along;
        Vec2 expected;
    };
    for (const Case& c :
         {Case{Corner::BottomLeft, false, 0.5f, {160, -30}}, Case{Corner::BottomLeft, true, 1, {-20, 480}},
          Case{Corner::TopLeft, false, 0, {0, 990}}, Case{Corner::TopLeft, true, 0.5f, {-20, 720}},
          Case{Corner::TopRight, false, 0.5f, {480, 990}}, Case{Corner::TopRight, true, 0, {660, 480}},
          Case{Corner::BottomRight, false, 1, {640, -30}}, Case{Corner::BottomRight, true, 0.5f, {660, 240}}}) {
        // Each corner owns half of each edge, and the player lies half its size outside: top right
        // at 0.5 gives x = 320 + 160 = 480 and y = 960 + 30 = 990.
        const Vec2 p = outsidePosition(c.corner, c.beside, c.along, field, player);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << static_cast<int>(c.corner) << c.beside;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << static_cast<int>(c.corner) << c.beside;
    }
    for (int i = 0; i < 100; ++i) {
        const Vec2 p = randomOutsidePosition(i, field, player);
        EXPECT_FALSE(p.x > 0 && p.x < 640 && p.y > 0 && p.y < 960);
    }
}
