#include "games/arcade/splitrun/SplitRunCourse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<ObstacleType> typesOf(const std::vector<std::string>& orientations) {
    std::vector<ObstacleType> types;
    for (const std::string& orientation : orientations) types.push_back({.image = "log", .orientation = orientation});
    return types;
}

// Every draw a given number of types allows, over draws spread across [0, 1).
std::set<int> draws(const std::vector<ObstacleType>& types, int n, int previous) {
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(SplitRunCourse::drawType(types, n, previous, [i] { return i / 100.0; }));
    return seen;
}

TEST(SplitRunCourse, TheNextTypeDiffersInTypeAndOrientationAndAlwaysExists) {
    struct Case {
        std::vector<std::string> orientations;
        int n, previous;
        std::set<int> expected;
    } cases[] = {
        // One type, or a level limit of one: always the first.
        {{"LEFT"}, 1, 0, {0}},
        {{"LEFT", "RIGHT", "CENTER"}, 1, 0, {0}},
        // The previous type and its orientation are left out.
        {{"LEFT", "RIGHT", "LEFT", "CENTER"}, 4, 0, {1, 3}},
        {{"LEFT", "RIGHT", "LEFT", "CENTER"}, 4, -1, {0, 1, 2, 3}},
        // Only the first n count.
        {{"LEFT", "RIGHT", "CENTER"}, 2, 1, {0}},
        // Every type faces one way: any other type rather than no draw at all.
        {{"LEFT", "LEFT", "LEFT"}, 3, 1, {0, 2}},
        // A limit above the number of types is the number of types.
        {{"LEFT", "RIGHT"}, 9, 0, {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(draws(typesOf(c.orientations), c.n, c.previous), c.expected);
}

TEST(SplitRunCourse, LevelsChangeTheFallAndTheGapWithinTheirBounds) {
    CourseSettings course{};
    course.moveDuration = 5;
    course.moveDurationMin = 1;
    course.levelSpeedUp = 0.5f;
    course.gap = 0.3f;
    course.gapMin = 0.2f;
    course.gapSpeedUp = 0.9f;
    SplitRunCourse::Timings t = SplitRunCourse::firstLevel(course);
    for (int i = 0; i < 5; ++i) SplitRunCourse::nextLevel(course, t);
    EXPECT_EQ(t.level, 6);
    EXPECT_FLOAT_EQ(t.duration, 1);
    EXPECT_FLOAT_EQ(t.gap, 0.2f);
    EXPECT_FLOAT_EQ(t.ratio(), 0.2f);

    // The default factor above 1 only slows the fall.
    course.levelSpeedUp = 1.1f;
    t = SplitRunCourse::firstLevel(course);
    SplitRunCourse::nextLevel(course, t);
    SplitRunCourse::nextLevel(course, t);
    EXPECT_FLOAT_EQ(t.duration, 5 * 1.1f * 1.1f);

    // Obstacles per level: 10 and 0.5 more each level, counted against a float.
    course.obstaclesPerLevel = 10;
    course.obstaclesIncrease = 0.5f;
    int made = 0;
    while (SplitRunCourse::moreObstacles(course, 4, made)) ++made;
    EXPECT_EQ(made, 12);
    course.obstaclesPerLevel = 0;
    course.obstaclesIncrease = 0;
    EXPECT_FALSE(SplitRunCourse::moreObstacles(course, 1, 0));
}

TEST(SplitRunCourse, FingersOnTheTwoHalvesSteerThePair) {
    Steering steering;
    steering.touch(0, 100, Steering::Began, 640);
    EXPECT_TRUE(steering.update());
    EXPECT_TRUE(steering.left());
    EXPECT_FALSE(steering.right());
    EXPECT_FALSE(steering.update());

    // A second finger on the right splits the pair; a move across keeps one slot per finger.
    steering.touch(3, 500, Steering::Began, 640);
    EXPECT_TRUE(steering.update());
    EXPECT_TRUE(steering.left() && steering.right());
    steering.touch(3, 200, Steering::Moved, 640);
    steering.update();
    EXPECT_FALSE(steering.right());

    // The middle line marks a slot active, neither side; ids outside 0 to 9 are ignored.
    steering.touch(5, 320, Steering::Began, 640);
    EXPECT_TRUE(steering.slot(5).active);
    EXPECT_FALSE(steering.slot(5).left || steering.slot(5).right);
    steering.touch(12, 600, Steering::Began, 640);
    steering.update();
    EXPECT_FALSE(steering.right());

    // An ended touch without a slot of its own clears the first active one.
    steering.touch(12, 600, Steering::Ended, 640);
    EXPECT_FALSE(steering.slot(0).active);
    EXPECT_TRUE(steering.slot(3).active);
    steering.touch(3, 200, Steering::Ended, 640);
    steering.touch(5, 320, Steering::Ended, 640);
    EXPECT_TRUE(steering.update());
    EXPECT_FALSE(steering.left() || steering.right());
    steering.touch(7, 0, Steering::Ended, 640);
    EXPECT_FALSE(steering.update());
}

TEST(SplitRunCourse, RunnerPointsKeepThePairSideBySide) {
    const RunnerPoints p = RunnerPoints::of(640, 200, 60, 40);
    EXPECT_FLOAT_EQ(p.centre1.x, 300);
    EXPECT_FLOAT_EQ(p.centre2.x, 360);
    EXPECT_FLOAT_EQ(p.left1.x, 30);
    EXPECT_FLOAT_EQ(p.left2.x, 90);
    EXPECT_FLOAT_EQ(p.right1.x, 570);
    EXPECT_FLOAT_EQ(p.right2.x, 630);
    EXPECT_FLOAT_EQ(p.right2.y, 200);
}

}  // namespace
