/*
 * Checks what the actions do to a node over time: the values on the way, the exact value at the
 * end and the order of steps inside composites. Most tests put a node on stage, run an action,
 * advance it with tick and compare the node's properties. Values on the way are compared with a
 * tolerance, while end values are often compared exactly, because an action must finish on its
 * target and not on a rounded sum. Tables of cases hold one rule against many actions or angles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Frames.h"
#include "engine/actions/Actions.h"
#include "engine/actions/HasPercentage.h"

using namespace engine;
using frames::tick;

namespace {
// Steps that never add up to a round number on the way.
constexpr std::initializer_list<float> kUnevenSteps = {0.013f, 0.29f, 0.071f, 0.333f, 0.17f, 0.049f, 0.5f};

// A node with a bare percentage. It starts at 10 rather than 0 so that an action which ignores the
// current value would show.
struct Gauge : Node, HasPercentage {
    float value = 10;
    float percentage() const override { return value; }
    void setPercentage(float p) override { value = p; }
};
}  // namespace

TEST(Actions, MovesRunningTogetherAddUp) {
    Ref<Node> node = frames::runningNode();
    node->setPosition(10, 10);
    node->runAction(moveBy(1, {100, 0}));
    node->runAction(moveBy(0.5f, {0, 50}));
    node->runAction(moveTo(1, {10, 210}));
    // Each move adds its own share instead of writing a position worked out at its start. The move
    // to (10, 210) is a change of (0, 200), so half way y is 10 + 50 + 100 = 160, and x keeps the
    // 50 from the first move.
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 60);
    EXPECT_FLOAT_EQ(node->position().y, 160);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 110);
    EXPECT_FLOAT_EQ(node->position().y, 260);  // the move to 210 plus the 50 that the other added
}

TEST(Actions, ToActionsLandExactlyAfterUnevenSteps) {
    // The checks below use exact equality, so an action that computes its last value as start +
    // (end - start) * 1 can miss by a rounding error and fail.
    const float odd = 0.1f + 0.7f;  // not what a start plus a scaled difference gives back
    struct Case {
        const char* name;
        std::function<FiniteAction*()> action;
        std::function<void(Node&)> check;
    };
    const Case cases[] = {
        {"move",
         [&] {
             return moveTo(1, {odd, -odd});
         },
         [&](Node& n) { EXPECT_EQ(n.position(), Vec2(odd, -odd)); }},
        {"Bezier",
         [&] {
             return bezierTo(1, {0, 300}, {300, 300}, {odd, 3 * odd});
         },
         [&](Node& n) { EXPECT_EQ(n.position(), Vec2(odd, 3 * odd)); }},
        {"eased move",
         [&] {
             return elasticOut(easeInOut(moveTo(1, {odd, odd}), 3));
         },
         [&](Node& n) { EXPECT_EQ(n.position(), Vec2(odd, odd)); }},
        {"scale", [&] { return scaleTo(1, odd, 3 * odd); },
         [&](Node& n) {
             EXPECT_EQ(n.scaleX(), odd);
             EXPECT_EQ(n.scaleY(), 3 * odd);
         }},
        {"rotate", [&] { return rotateTo(1, 170 + odd); }, [&](Node& n) { EXPECT_EQ(n.rotation(), 170 + odd); }},
        {"fade", [] { return fadeTo(1, 77); }, [](Node& n) { EXPECT_EQ(n.opacity(), 77); }},
        {"tint",
         [] {
             return tintTo(1, {1, 128, 254});
         },
         [](Node& n) {
             EXPECT_EQ(n.color(), (Color3B{1, 128, 254}));
         }},
        {"orbit", [&] { return orbit(1, 1, odd, 0, 30 + odd, 10, -odd); },
         [&](Node& n) {
             EXPECT_EQ(n.orbitView().radius, 1 + odd);
             EXPECT_EQ(n.orbitView().zenith, 30 + odd);
             EXPECT_EQ(n.orbitView().azimuth, 10 - odd);
         }},
        {"in sequence",
         [&] {
             return sequence(moveBy(0.3f, {5, 5}), moveTo(0.4f, {odd, odd}), delay(0.1f));
         },
         [&](Node& n) { EXPECT_EQ(n.position(), Vec2(odd, odd)); }},
        {"spawn's shorter part", [&] { return together(scaleTo(0.3f, odd), delay(1)); },
         [&](Node& n) { EXPECT_EQ(n.scale(), odd); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> node = frames::runningNode();
        // The start values differ from a new node's and from the targets, so no case passes
        // without its action having done the work.
        node->setPosition(3, 4), node->setScale(1.7f), node->setRotation(11), node->setOpacity(201);
        node->runAction(c.action());
        // The steps add up to 1.426 s and stand at 0.926 s before the last one, so a one-second
        // action is finished by a step that overshoots its end.
        tick(kUnevenSteps);
        EXPECT_EQ(node->runningActionCount(), 0);
        c.check(*node);
    }
}

TEST(Actions, RotateToTakesTheShorterWayAndAHalfTurnKeepsItsSign) {
    struct Case {
        float from, to, atQuarter;
    };
    // The turn is the difference brought within half a turn: 350 to 10 is +20, so a quarter of the
    // way is 355. An exact half turn goes the way its sign says: 90 to -90 passes 45, and -90 to
    // 90 passes -45. For 0 to 540 the difference comes down to 180, hence 45.
    const Case cases[] = {
        {350, 10, 355}, {10, 350, 5},   {0, 180, 45}, {0, -180, -45},
        {90, -90, 45},  {-90, 90, -45}, {0, 540, 45}, {720, 30, 727.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Ref<Node> node = frames::runningNode();
        node->setRotation(c.from);
        node->runAction(rotateTo(1, c.to));
        tick(0.25f);
        EXPECT_FLOAT_EQ(node->rotation(), c.atQuarter);
        tick(0.75f);
        // The rotation ends on the angle as it was given, not on an equivalent one: 540 stays 540,
        // and the turn from 720 by way of 727.5 ends at 30, not 750.
        EXPECT_EQ(node->rotation(), c.to);
    }
}

TEST(Actions, ASequenceRunsItsDueInstantsInOneStepInOrder) {
    Ref<Node> node = frames::runningNode();
    std::vector<int> order;
    // The second callback records 2 only if hide has already taken effect, and the toggle after it
    // makes the node visible again. A changed order shows up in the list or in the final
    // visibility.
    node->runAction(sequence(delay(0.5f), call([&] { order.push_back(1); }), place({7, 8}), hide(),
                             call([&](Node* n) { order.push_back(n->isVisible() ? -2 : 2); }), toggleVisibility()));
    tick(0.4f);
    EXPECT_TRUE(order.empty());
    tick(0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->position(), Vec2(7, 8));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST(Actions, RepeatsCountTheirRunsAndAZeroLengthRepeatRunsOnceAFrame) {
    Ref<Node> node = frames::runningNode();
    int forever = 0, counted = 0, timed = 0;
    node->runAction(repeatForever(call([&] { ++forever; })));
    node->runAction(repeat(call([&] { ++counted; }), 3));
    node->runAction(repeat(sequence(moveBy(0.5f, {10, 0}), call([&] { ++timed; })), 3));
    // A run without length still takes one frame, so two frames give two runs. The timed run needs
    // both frames to fill its 0.5 s.
    tick({0.25f, 0.25f});
    EXPECT_EQ(forever, 2);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(timed, 1);
    EXPECT_FLOAT_EQ(node->position().x, 10);
    tick({0.25f, 0.25f, 0.25f, 0.25f, 0.25f});
    EXPECT_EQ(forever, 7);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(timed, 3);
    EXPECT_FLOAT_EQ(node->position().x, 30);
    EXPECT_EQ(node->runningActionCount(), 1);

    // A long frame carries its time over from one run to the next.
    node->stopAllActions();
    int runs = 0;
    node->runAction(repeatForever(sequence(delay(0.3f), call([&] { ++runs; }))));
    tick(1.0f);
    EXPECT_EQ(runs, 3);
    // Three runs used 0.9 s of the long frame. The 0.1 s left over plus these 0.2 s completes the
    // fourth.
    tick(0.2f);
    EXPECT_EQ(runs, 4);
}

TEST(Actions, ARepeatOfATinyRunKeepsAFrameShortAndEndsWhereItShould) {
    // A run of a nanosecond in a frame of 0.1 s: a hundred million runs are due at once.
    Ref<Node> node = frames::runningNode();
    int forever = 0, counted = 0;
    node->runAction(repeatForever(sequence(delay(1e-9f), call([&] { ++forever; }))));
    // All the runs together last 100000000 * 1e-9 = 0.1 s, so the repeat must be over within the
    // three frames of 0.05 s.
    node->runAction(repeat(sequence(moveBy(1e-9f, {1, 0}), call([&] { ++counted; })), 100000000u));
    tick(0.05f);
    EXPECT_GT(forever, 0);
    EXPECT_LE(forever, 100);
    EXPECT_LE(counted, 100);
    tick({0.05f, 0.05f});
    // The bound is 100 runs a frame. Time still passes in full when runs are left out, which is
    // why the counted repeat ends on time with at most 200 callbacks made.
    EXPECT_LE(forever, 300);
    EXPECT_EQ(node->runningActionCount(), 1);  // the counted repeat is over
    EXPECT_GT(counted, 0);
    EXPECT_LE(counted, 200);
}

TEST(Actions, EasesShapeProgressAtSamplePoints) {
    struct Case {
        const char* name;
        std::function<FiniteAction*(FiniteAction*)> wrap;
        std::vector<float> quarters;  // the value at 0.25, 0.5, 0.75 of the way
    };
    const Case cases[] = {
        {"in", [](FiniteAction* a) { return easeIn(a, 2); }, {0.0625f, 0.25f, 0.5625f}},
        {"out", [](FiniteAction* a) { return easeOut(a, 2); }, {0.5f, 0.70710678f, 0.8660254f}},
        {"in-out", [](FiniteAction* a) { return easeInOut(a, 2); }, {0.125f, 0.5f, 0.875f}},
        // 2^-10t sin((t - p/4) 2π/p) + 1 with p = 0.3: it swings about its end and settles.
        {"elastic", [](FiniteAction* a) { return elasticOut(a); }, {0.9116117f, 1.015625f, 1.0055243f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> node = frames::runningNode();
        std::vector<float> seen;
        node->runAction(c.wrap(tween(2, 0, 1, [&](Node*, float v) { seen.push_back(v); })));
        // The tween lasts 2 s, so each step of 0.5 s is a quarter of the way.
        tick({0.5f, 0.5f, 0.5f, 0.5f});
        ASSERT_EQ(seen.size(), 4u);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], c.quarters[i], 1e-5f) << "at " << (i + 1) * 0.25f;
        // The end must be exactly 1 for the elastic ease as well, although its formula gives about
        // 1.0005 there.
        EXPECT_EQ(seen[3], 1);
    }
}

TEST(Actions, BlinkTogglesAndGivesBackTheNodesVisibility) {
    Ref<Node> node = frames::runningNode();
    node->runAction(blink(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        tick(0.125f);
        seen.push_back(node->isVisible());
    }
    // Each blink takes 0.5 s, hidden for its first half and shown for its second. A sample on a
    // boundary belongs to the next phase: 0.25 s is shown, 0.5 s hidden. At 1 s the node gets its
    // own visibility back.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, true}));

    node->setVisible(false);
    node->runAction(blink(1, 2));
    // At 0.3 s the blink is in its shown half, so the hidden node is visible for now. Stopping it
    // midway must still restore the hidden state.
    tick(0.3f);
    EXPECT_TRUE(node->isVisible());
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

TEST(Actions, ProgressActionsDriveAPercentageNode) {
    Ref<Gauge> gauge = make<Gauge>();
    gauge->onEnter();
    gauge->runAction(sequence(progressTo(1, 60), progressFromTo(1, 100, 0)));
    tick(0.5f);
    EXPECT_FLOAT_EQ(gauge->value, 35);  // from the 10 it had
    tick(0.25f);
    EXPECT_FLOAT_EQ(gauge->value, 47.5f);
    // This frame crosses from one action to the next: 0.25 s finishes the climb to 60, and the
    // other 0.25 s takes the second from 100 to 75.
    tick(0.5f);
    EXPECT_FLOAT_EQ(gauge->value, 75);
    tick(kUnevenSteps);
    EXPECT_EQ(gauge->value, 0);
}
