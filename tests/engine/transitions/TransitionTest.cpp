#include <functional>
#include <string>
#include <vector>

#include "Pixels.h"
#include "engine/scene/transitions/CrossFadeTransition.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "engine/scene/transitions/FlipTransition.h"
#include "engine/scene/transitions/PageTurnTransition.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "engine/scene/transitions/TurnOffTilesTransition.h"

using namespace engine;
using pixels::isBlue;
using pixels::isRed;
using pixels::Rgba;
using pixels::step;

namespace {
// A full-window layer that writes down its life and the touches it hears.
struct Witness : ColorLayer {
    Witness(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    void onEnter() override {
        ColorLayer::onEnter();
        log_->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        ColorLayer::onEnterTransitionDidFinish();
        log_->push_back(name_ + " entered");
    }
    void onExitTransitionDidStart() override {
        ColorLayer::onExitTransitionDidStart();
        log_->push_back(name_ + " leaving");
    }
    void onExit() override {
        ColorLayer::onExit();
        log_->push_back(name_ + " exit");
    }
    void touchesBegan(const std::vector<Touch*>&) override { log_->push_back(name_ + " touched"); }
    std::string name_;
    std::vector<std::string>* log_;
};

Scene* witnessed(const std::string& name, Color4B colour, std::vector<std::string>* log) {
    Scene* scene = Scene::create();
    auto* layer = make<Witness>(name, log);
    layer->setColor4(colour);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    return scene;
}

bool isDark(Rgba p) {
    return p.r + p.g + p.b < 30;
}
// Neither scene has any green: green is the paper of a turned page.
bool isPaper(Rgba p) {
    return p.g > 120;
}

void touch() {
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Began, {{0, {32, 48}}});
    InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Ended, {{0, {32, 48}}});
}
}  // namespace

struct Transitions : pixels::Window {
    std::vector<std::string> log;  // what witnesses saw; outlives the scenes
    Ref<Scene> red, blue;
    void SetUp() override {
        pixels::Window::SetUp();
        red = pixels::red();
        blue = pixels::blue();
        Director::shared().runWithScene(red);
        step(0.0625f);
    }
    // A one-second transition from red to blue that has run up to `at` seconds.
    void replaceAndRun(Scene* transition, float at) {
        ASSERT_TRUE(transition);
        Director::shared().replaceScene(transition);
        Director::shared().mainLoop(0);
        step(at);
    }
};

TEST_F(Transitions, FadeGoesThroughBlackAndFinishesTheIncomingSceneOnceAtTheEnd) {
    Ref<Scene> from = witnessed("red", {255, 0, 0, 255}, &log), to = witnessed("blue", {0, 0, 255, 255}, &log);
    Director::shared().replaceScene(from);
    step(0.0625f);
    log.clear();

    replaceAndRun(FadeTransition::create(1, to), 0.25f);
    Rgba quarter = pixels::window(32, 48);
    EXPECT_GT(quarter.r, 90);
    EXPECT_LT(quarter.r, 165);
    step(0.25f);
    EXPECT_TRUE(isDark(pixels::window(32, 48)));
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"red leaving", "blue enter"}));
    step(0.5f);
    EXPECT_TRUE(isBlue(pixels::window(32, 48)));
    step(0.0625f);
    step(0.0625f);
    EXPECT_EQ(Director::shared().runningScene(), to.get());
    // No touch arrived during the transition; the incoming scene is finished once, after the outgoing one left.
    EXPECT_EQ(log, (std::vector<std::string>{"red leaving", "blue enter", "red exit", "blue entered"}));
    touch();
    EXPECT_EQ(log.back(), "blue touched");
}

TEST_F(Transitions, FadeTakesItsColour) {
    replaceAndRun(FadeTransition::create(1, blue, {255, 255, 255}), 0.5f);
    Rgba middle = pixels::window(32, 48);
    EXPECT_GT(middle.r + middle.g + middle.b, 3 * 245);
}

TEST_F(Transitions, CrossFadeMixesTheScenes) {
    replaceAndRun(CrossFadeTransition::create(1, blue), 0.5f);
    for (Rgba p : {pixels::window(2, 2), pixels::window(32, 48), pixels::window(61, 93)}) {
        EXPECT_NEAR(p.r, 128, 8);
        EXPECT_NEAR(p.b, 128, 8);
    }
    step(0.5f);
    EXPECT_TRUE(isBlue(pixels::window(32, 48)));
}

TEST_F(Transitions, SlidesBringTheIncomingSceneInFromTheirSide) {
    struct Case {
        SlideFrom side;
        int inX, inY, outX, outY;  // a pixel of the incoming and one of the outgoing scene at half time
    };
    for (const Case& c : {Case{SlideFrom::Left, 4, 48, 60, 48}, Case{SlideFrom::Right, 60, 48, 4, 48},
                          Case{SlideFrom::Top, 32, 92, 32, 4}, Case{SlideFrom::Bottom, 32, 4, 32, 92}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        Ref<Scene> from = pixels::red(), to = pixels::blue();
        Director::shared().replaceScene(from);
        step(0.0625f);
        replaceAndRun(SlideTransition::create(1, to, c.side), 0.5f);
        EXPECT_TRUE(isBlue(pixels::window(c.inX, c.inY)));
        EXPECT_TRUE(isRed(pixels::window(c.outX, c.outY)));
        step(0.5f);
        step(0.0625f);
        EXPECT_EQ(pixels::window(c.outX, c.outY).b, 255);
        EXPECT_EQ(Director::shared().runningScene(), to.get());
        EXPECT_EQ(to->position(), Vec2(0, 0));
    }
}

TEST_F(Transitions, FlipsTurnInPerspectiveOutgoingFirstThenIncoming) {
    struct Case {
        FlipAxis axis;
        FlipOrientation orientation;
        int nearX, nearY, farX, farY;  // early on the near edge grows past the window, the far one shrinks
    };
    for (const Case& c : {Case{FlipAxis::Horizontal, FlipOrientation::RightOver, 62, 48, 1, 92},
                          Case{FlipAxis::Horizontal, FlipOrientation::LeftOver, 1, 48, 62, 92},
                          Case{FlipAxis::Vertical, FlipOrientation::UpOver, 62, 94, 2, 1},
                          Case{FlipAxis::Vertical, FlipOrientation::DownOver, 62, 1, 2, 94}}) {
        SCOPED_TRACE(static_cast<int>(c.axis) * 2 + static_cast<int>(c.orientation));
        Ref<Scene> from = pixels::red(), to = pixels::blue();
        Director::shared().replaceScene(from);
        step(0.0625f);
        replaceAndRun(FlipTransition::create(1, to, c.axis, c.orientation), 0.25f);
        EXPECT_TRUE(isRed(pixels::window(32, 48)));
        EXPECT_TRUE(isRed(pixels::window(c.nearX, c.nearY)));
        EXPECT_TRUE(isDark(pixels::window(c.farX, c.farY)));
        step(0.5f);
        EXPECT_TRUE(isBlue(pixels::window(32, 48)));
        EXPECT_EQ(count(isRed), 0);
        step(0.25f);
        step(0.0625f);
        EXPECT_EQ(count(isBlue), kWidth * kHeight);
        EXPECT_FALSE(to->orbitView().active());
    }
}

TEST_F(Transitions, APopThroughAFlipShowsTheSceneBelowAndEntersItAgain) {
    Ref<Scene> below = witnessed("red", {255, 0, 0, 255}, &log), top = witnessed("blue", {0, 0, 255, 255}, &log);
    Director::shared().replaceScene(below);
    step(0.0625f);
    Director::shared().pushScene(top);
    step(0.0625f);
    log.clear();

    Director::shared().popScene(
        [](Scene* under) { return FlipTransition::create(1, under, FlipAxis::Vertical, FlipOrientation::LeftOver); });
    Director::shared().mainLoop(0);
    step(0.25f);
    EXPECT_TRUE(isBlue(pixels::window(32, 48)));
    step(0.5f);
    EXPECT_TRUE(isRed(pixels::window(32, 48)));
    step(0.25f);
    step(0.0625f);
    EXPECT_EQ(Director::shared().runningScene(), below.get());
    EXPECT_EQ(Director::shared().sceneCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"blue leaving", "red enter", "blue exit", "red entered"}));
}

// The app leaves halfway through a change of scene and a pause screen is pushed: it must enter and hear touches,
// and popping it must land on the scene the change was going to, entered and touchable, not on the dead change.
TEST_F(Transitions, AScenePushedDuringATransitionCutsItShortAndPopsOntoItsIncomingScene) {
    Ref<Scene> from = witnessed("red", {255, 0, 0, 255}, &log), to = witnessed("blue", {0, 0, 255, 255}, &log);
    Director::shared().replaceScene(from);
    step(0.0625f);
    replaceAndRun(FadeTransition::create(1, to), 0.5f);
    log.clear();

    Ref<Scene> pause = witnessed("pause", {0, 255, 0, 255}, &log);
    Director::shared().pushScene(pause);
    step(0.0625f);
    EXPECT_EQ(Director::shared().runningScene(), pause.get());
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"red exit", "blue entered", "blue leaving", "blue exit", "pause enter",
                                             "pause entered", "pause touched"}));
    log.clear();

    Director::shared().popScene();
    step(0.0625f);
    EXPECT_EQ(Director::shared().runningScene(), to.get());
    EXPECT_EQ(Director::shared().sceneCount(), 1u);
    EXPECT_TRUE(isBlue(pixels::window(32, 48)));
    touch();
    EXPECT_EQ(log,
              (std::vector<std::string>{"pause leaving", "pause exit", "blue enter", "blue entered", "blue touched"}));
    // Nothing of the cut change comes back later.
    log.clear();
    step(1);
    EXPECT_TRUE(log.empty());
}

// A scene that replaces a running transition is entered and takes touches; the change's incoming scene leaves.
TEST_F(Transitions, ASceneThatReplacesATransitionIsEntered) {
    Ref<Scene> from = witnessed("red", {255, 0, 0, 255}, &log), to = witnessed("blue", {0, 0, 255, 255}, &log);
    Director::shared().replaceScene(from);
    step(0.0625f);
    replaceAndRun(FadeTransition::create(1, to), 0.5f);
    log.clear();

    Ref<Scene> other = witnessed("green", {0, 255, 0, 255}, &log);
    Director::shared().replaceScene(other);
    step(0.0625f);
    EXPECT_EQ(Director::shared().runningScene(), other.get());
    EXPECT_EQ(Director::shared().sceneCount(), 1u);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"red exit", "blue entered", "blue leaving", "blue exit", "green enter",
                                             "green entered", "green touched"}));
}

TEST_F(Transitions, APageTurnCurlsAPaperSheetAwayOrBack) {
    const int fewest = kWidth * kHeight / 20;
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        Ref<Scene> from = pixels::red(), to = pixels::blue();
        Director::shared().replaceScene(from);
        step(0.0625f);
        replaceAndRun(PageTurnTransition::create(1, to, backwards), 0.25f);
        // Forwards the outgoing sheet has lifted at the bottom right only; backwards the incoming one is still
        // on its way in from the top left, so the outgoing scene shows at both corners.
        EXPECT_TRUE(isRed(pixels::window(4, 92)));
        EXPECT_EQ(isRed(pixels::window(62, 2)), backwards);
        step(0.25f);
        EXPECT_GT(count(isRed), fewest);
        EXPECT_GT(count(isBlue), fewest);
        EXPECT_GT(count(isPaper), fewest);
        step(0.5f);
        step(0.0625f);
        EXPECT_EQ(count(isBlue), kWidth * kHeight);
    }
}

TEST_F(Transitions, TurnOffTilesUncoversTheIncomingSceneTileByTile) {
    auto* transition = TurnOffTilesTransition::create(1, blue);
    ASSERT_TRUE(transition);
    const int tiles = transition->columns() * transition->rows();
    replaceAndRun(transition, 0.5f);
    const int red = count(isRed), blue = count(isBlue);
    EXPECT_EQ(red + blue, kWidth * kHeight);
    // Half of the tiles are gone, give or take the pixels by which tiles differ in size.
    EXPECT_NEAR(red, kWidth * kHeight / 2, kWidth * kHeight / tiles * 2);
    step(0.4375f);
    EXPECT_GT(count(isRed), 0);
    step(0.0625f);
    EXPECT_EQ(count(isBlue), kWidth * kHeight);
}
