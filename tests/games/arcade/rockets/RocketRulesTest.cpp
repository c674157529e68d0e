/*
 * Checks the arithmetic of the rocket game without a scene, and the tests share no objects. A path
 * is built from three points and a ceiling, then asked for heights or for a row of points. A city
 * goes through hits, quiet time and repairs in a fixed order, since later checks rely on the
 * health left by earlier calls. The volley ladder is fed rising scores, while random draws are
 * checked by bounds and counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/arcade/rockets/ParabolaPath.h"
#include "games/arcade/rockets/RocketRules.h"

using engine::Vec2;

TEST(Parabola, PassesThroughItsThreePointsAndStopsAtTheTarget) {
    const ParabolaPath path(Vec2(-20, 500), Vec2(200, 900), Vec2(560, 480), 960);
    EXPECT_NEAR(path.getYOfX(-20), 500, 0.05);
    EXPECT_NEAR(path.getYOfX(200), 900, 0.05);
    EXPECT_NEAR(path.getYOfX(560), 480, 0.05);
    // The span of 580 in 20 steps gives 29 units a step, so the last point may fall short of 560
    // by about one step but may not pass it.
    const auto points = path.getPath(20, -20, 560);
    ASSERT_GE(points.size(), 19u);
    EXPECT_LE(points.size(), 20u);
    EXPECT_LE(points.back().x, 560);
    EXPECT_GT(points.back().x, 560 - 29.1f);
    // The ceiling holds an apex above the screen.
    const ParabolaPath high(Vec2(0, 500), Vec2(100, 2000), Vec2(300, 400), 960);
    EXPECT_EQ(high.getYOfX(100), 960);
}

TEST(Parabola, PointsThatShareAnXGiveFiniteHeightsAndShortPathsNeverHang) {
    struct Case {
        Vec2 p0, p1, p2;
    };
    for (const Case& c : {Case{{10, 100}, {10, 400}, {300, 200}}, Case{{10, 100}, {200, 400}, {200, 50}},
                          Case{{10, 100}, {200, 400}, {10, 50}}, Case{{5, 5}, {5, 5}, {5, 5}}}) {
        const ParabolaPath path(c.p0, c.p1, c.p2, 960);
        for (float x : {0.0f, 10.0f, 150.0f, 300.0f}) EXPECT_TRUE(std::isfinite(path.getYOfX(x)));
        for (const Vec2& p : path.getPath(20, c.p0.x, c.p2.x)) EXPECT_TRUE(std::isfinite(p.y));
    }
    const ParabolaPath path(Vec2(0, 0), Vec2(50, 100), Vec2(100, 0), 960);
    // An empty or backward span, like a step count of zero or less, must give no points.
    EXPECT_TRUE(path.getPath(20, 40, 40).empty());
    EXPECT_TRUE(path.getPath(20, 80, 40).empty());
    EXPECT_TRUE(path.getPath(0, 0, 100).empty());
    EXPECT_TRUE(path.getPath(-3, 0, 100).empty());
}

TEST(CityHealth, DamageTakesWholePercentsAndLightsFiresAtHalf) {
    CityHealth light(500, 3, 5);
    // 1 of 500 is 0.2 percent, which takes nothing off, while 25 of 500 is exactly 5.
    light.hit(1);
    EXPECT_EQ(light.health(), 100);
    CityHealth city(500, 3, 5);
    EXPECT_FALSE(city.hit(25).fire);
    EXPECT_EQ(city.health(), 95);
    for (int i = 0; i < 8; ++i) city.hit(25);
    EXPECT_EQ(city.health(), 55);
    EXPECT_TRUE(city.hit(25).fire);
    for (int i = 0; i < 9; ++i) city.hit(25);
    const CityHealth::Hit last = city.hit(25);
    EXPECT_TRUE(last.destroyed);
    EXPECT_TRUE(city.destroyed());
    // A fallen town takes no more hits until it is repaired.
    EXPECT_FALSE(city.hit(25).counted);
    EXPECT_FALSE(city.repairTo(100));
    EXPECT_FALSE(city.destroyed());
}

TEST(CityHealth, RepairWaitsForAQuietSpellThatAHitStartsAgain) {
    CityHealth city(500, 3, 5);
    city.hit(250);
    int ticks = 0;
    while (!city.countTime(0.5f)) ++ticks;
    // Ten ticks of 0.5 make 5.0, which is not yet enough, so the eleventh ends the wait. The
    // repair then adds 3 to the 50 left by the hit.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(city.nextRepairValue(), 53);
    EXPECT_TRUE(city.repairTo(53));
    city.hit(25);
    EXPECT_FALSE(city.countTime(0.5f));
    EXPECT_EQ(city.quietTime(), 0.5f);
    // Above 60 % the fires go out; a repair never passes 100.
    EXPECT_FALSE(city.repairTo(61));
    city.repairTo(130);
    EXPECT_EQ(city.health(), 100);
    EXPECT_TRUE(city.whole());
}

TEST(CityHealth, AZeroOrNegativeCapacityCountsAsTheDefault) {
    for (int capacity : {0, -40}) {
        CityHealth city(capacity, 3, 5);
        EXPECT_EQ(city.capacity(), CityHealth::kDefaultCapacity);
        city.hit(25);
        EXPECT_EQ(city.health(), 95);
    }
}

TEST(VolleyLadder, GrowsAtTenAndThirtyAndStopsAtTheLargestSize) {
    VolleyLadder ladder(10, 3);
    for (int score = 1; score <= 400; ++score) {
        ladder.scored(score);
        const int expected = score < 10 ? 1 : score < 30 ? 2 : 3;
        ASSERT_EQ(ladder.size(), expected) << score;
    }
    // The threshold ends below the last score of 400, so it does not stay ahead of the score once
    // the size has stopped growing.
    EXPECT_EQ(ladder.threshold(), 270);
    VolleyLadder small(1, 1);
    for (int score = 1; score < 50; ++score) small.scored(score);
    EXPECT_EQ(small.size(), 1);
}

TEST(VolleyLadder, DrawsAtLeastOneRocketAndOddsThatAreNotPositiveGiveNoExtra) {
    for (int size : {-2, 0, 1, 2, 3, 7}) {
        for (int i = 0; i < 200; ++i) {
            const int n = VolleyLadder::draw(size);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, std::max(size, 1));
        }
    }
    for (int odds : {0, -6}) EXPECT_FALSE(VolleyLadder::extraInterceptor(odds));
    int extras = 0;
    for (int i = 0; i < 6000; ++i) extras += VolleyLadder::extraInterceptor(6) ? 1 : 0;
    // One in six of 6000 draws is 1000 with a standard deviation near 29, so a margin of 150 makes
    // a chance failure very unlikely.
    EXPECT_NEAR(extras, 1000, 150);
    EXPECT_EQ(getRandomNumberPositive(4, 4), 4);
}
