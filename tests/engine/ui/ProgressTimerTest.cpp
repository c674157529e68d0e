/*
 * Shows a white square through a progress timer and checks which part of it is lit, as a sweep, as
 * a bar and under an action. Each test gets its timer from addTimer, sets percentage and
 * direction, steps and then compares quarters(), a four-character picture of the frame. Where
 * quarters are too coarse, the ink's edges or area are measured too.
 */
#include "engine/actions/Actions.h"
#include "engine/scene/ProgressTimer.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace ui_testing;

namespace {
constexpr int kSide = 100;
const Vec2 kCentre(kWidth / 2.f, kHeight / 2.f);

class ProgressTimerTest : public UiTest {
protected:
    ProgressTimer* addTimer(ProgressTimer::Type type) {
        ProgressTimer* timer =
            ProgressTimer::create(Sprite::createWithTexture(Texture::fromImage(solid(kSide, kSide, {255, 255, 255}))));
        timer->setType(type);
        timer->setPosition(kCentre);
        layer_->addChild(timer);
        return timer;
    }
    // Which of the four quarters show, probed well inside each: upper right, lower right, lower left, upper left.
    std::string quarters() {
        auto pixels = frame();
        std::string shown;
        // With a side of 100 the probes sit 25 from the centre, halfway to the edge, so an edge
        // that is a pixel off does not change the answer.
        const int cx = kWidth / 2, cy = kHeight / 2, d = kSide / 4;
        for (auto [dx, dy] : {std::pair{d, d}, {d, -d}, {-d, -d}, {-d, d}})
            shown += lit(pixels, cx + dx, cy + dy) ? '#' : '.';
        return shown;
    }
};
}  // namespace

TEST_F(ProgressTimerTest, ASweepTurnsClockwiseFromTwelve) {
    ProgressTimer* timer = addTimer(ProgressTimer::Type::Radial);
    struct Case {
        float percentage;
        bool reverse;
        const char* quarters;
    };
    // The last case sweeps the other way from twelve, so a quarter lights the upper left, which is
    // the fourth character.
    const Case cases[] = {{0, false, "...."},  {25, false, "#..."},  {50, false, "##.."},
                          {75, false, "###."}, {100, false, "####"}, {25, true, "...#"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percentage);
        timer->setPercentage(c.percentage);
        timer->setReverseDirection(c.reverse);
        step();
        EXPECT_EQ(quarters(), c.quarters);
    }
    // At a quarter the ink fills the upper right quarter exactly.
    timer->setReverseDirection(false);
    timer->setPercentage(25);
    step();
    Rect ink = UiTest::ink(frame());
    EXPECT_NEAR(ink.minX(), kCentre.x, 1);
    EXPECT_NEAR(ink.minY(), kCentre.y, 1);
    // A quarter of the sweep is a square of 50 by 50 with its lower left corner on the centre.
    EXPECT_NEAR(ink.size.width, kSide / 2, 1);
    EXPECT_NEAR(ink.size.height, kSide / 2, 1);
}

TEST_F(ProgressTimerTest, ABarGrowsFromItsMidpointAlongItsRate) {
    ProgressTimer* timer = addTimer(ProgressTimer::Type::Bar);
    // Set once and kept through all cases, so only the midpoint and the rate change the picture.
    timer->setPercentage(50);
    struct Case {
        // The midpoint is the place the bar grows from, as a part of the box. The rate says which
        // axis grows: with {1, 0} the width follows the percentage and the height stays full.
        Vec2 midpoint, rate;
        const char* quarters;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, "..##"},  // from the left
        {{1, 0}, {1, 0}, "##.."},  // from the right
        {{0, 0}, {0, 1}, ".##."},  // from the bottom
        {{0, 1}, {0, 1}, "#..#"},  // from the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quarters);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        step();
        EXPECT_EQ(quarters(), c.quarters);
        Rect ink = UiTest::ink(frame());
        // Half of 100 by 100 is 5000 pixels; the tolerance of 200 is two rows or columns.
        EXPECT_NEAR(ink.size.width * ink.size.height, kSide * kSide / 2, 2 * kSide);
    }
}

TEST_F(ProgressTimerTest, AProgressActionDrivesItsPercentage) {
    ProgressTimer* timer = addTimer(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->runAction(progressTo(1, 100));
    step(30);
    // The action takes one second, so 30 steps are about half of it; the tolerance covers a frame
    // or two of difference.
    EXPECT_NEAR(timer->percentage(), 50, 4);
    // Runs past the end of the action on purpose: the percentage must stop at exactly 100.
    step(40);
    EXPECT_EQ(timer->percentage(), 100);
    EXPECT_EQ(quarters(), "####");
}
