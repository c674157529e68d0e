// The origami level screen driven as a player does: palette taps, square taps and wandering touches, the step
// label, the end window with its rank, the marks it records, and the ways out to the next level and the menu.
#include "games/puzzle/origami/LayerOriKami.h"

#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "games/puzzle/origami/QVNPaperCube.h"
#include "games/puzzle/origami/QVNPuzzleLayer.h"
#include "games/puzzle/origami/QVNWindowEndLevel.h"
#include "tests/games/origami/OrigamiFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MenuStandIn.h"

using namespace origami_test;
using namespace engine;
using testing_support::MenuStandIn;

namespace {

// Tests lay down settings(), the world's levels and open()'s path before show() builds the screen.
// After a change of scene they call screen() again, since the old pointer belongs to the scene
// that was left.
class OrigamiScreen : public OrigamiTest {
protected:
    OrigamiScreen() {
        for (const char* name :
             {"btn_close_app", "reset_normal", "reset_selected", "w_next", "w_reset", "popup", "buttonOK", "buttonX"})
            folders.picture(std::string(name) + "@hd.png", 80, 80);
        folders.picture("color_btn_norm@hd.png", 60, 80);
        folders.picture("color_btn_selected@hd.png", 60, 80);
        folders.picture("white_pixel@hd.png", 2, 2);
        folders.picture("card@hd.png", 480, 300);
        auto& hooks = framework::Hooks::shared();
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return MenuStandIn::scene(); };
        hooks.screens[{ZUBFilesListManager::kLevel, "GAMEORIKAMI"}] = [] { return LayerOriKami::scene(); };
        // No video is shown here, so the ways out have to work without one.
        hooks.showRewardedVideo = [](bool) { return false; };
    }
    // ITEM1 is world 1: pages of three levels.
    static void settings(framework::StringTable extra = {}) {
        framework::StringTable table{{"APP_TYPE", "GAMEORIKAMI"},
                                     {"ITEMS_STEPS_TEXT_ONLY", "YES"},
                                     {"ITEM1_PAGES_COUNT", "2"},
                                     {"ITEM1_PAGES_LEVELS_COUNT", "3"},
                                     {"ORIKAMI_WINDOW_END_LEVEL_FILENAME", "card"},
                                     {"ORIKAMI_WINDOW_END_LEVEL_RESET_BTN_NORMAL_FILENAME", "w_reset"},
                                     {"ORIKAMI_WINDOW_END_LEVEL_RESET_BTN_SELECTED_FILENAME", "w_reset"},
                                     {"ORIKAMI_WINDOW_END_LEVEL_NEXT_BTN_NORMAL_FILENAME", "w_next"},
                                     {"ORIKAMI_WINDOW_END_LEVEL_NEXT_BTN_SELECTED_FILENAME", "w_next"}};
        // Copied in last, so a test's own value replaces a default under the same key.
        for (auto& [key, value] : extra) table[key] = value;
        use(std::move(table));
    }
    static void open(int page, int index) {
        ZUBSettings* s = ZUBSettings::sharedZUBSettings();
        s->addkeyitem("ITEM1");
        ZUBDataManager::SharedZUBDataManager()->saveSelection(page, index);
        // The key names page and index, while the level counts through the pages: open(2, 3) is
        // level (2 - 1) * 3 + 3 = 6.
        s->addkeyitem(ZUBSettings::keySelection(page, index));
    }
    static LayerOriKami* screen() {
        Scene* scene = Director::shared().runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        // Gives null when the front child is something else, such as the menu, so tests check the
        // result before using it.
        return dynamic_cast<LayerOriKami*>(scene->children().front());
    }
    static LayerOriKami* show() {
        Director::shared().runWithScene(LayerOriKami::scene());
        step();
        return screen();
    }
    static std::string running() {
        Scene* scene = Director::shared().runningScene();
        return scene ? scene->screenName() : "";
    }
    static std::vector<std::string> path() { return ZUBSettings::sharedZUBSettings()->getCurrentItemTree(); }
    static bool mark(const std::string& key) { return ZUBUserData::sharedZUBUserData()->getBoolForKey(key, false); }

    // A finger down on a square, moved by `wander` points, and up.
    static void tap(LayerOriKami* layer, int row, int col, Vec2 wander = {}) {
        QVNPuzzleLayer* grid = layer->grid();
        // The square's position is relative to the grid, while a touch is in world points, so it
        // is converted first.
        const Vec2 at = grid->convertToWorldSpace(grid->getPaper(row, col)->position());
        auto* finger = make<Touch>();
        finger->begin(0, at);
        layer->touchesBegan({finger});
        // With no wander the move phase is left out altogether, as for a finger that stays still.
        if (wander.x != 0 || wander.y != 0) {
            finger->moveTo(at + wander);
            layer->touchesMoved({finger});
        }
        layer->touchesEnded({finger});
    }
    // The colour is the button's index in the palette; at() throws if there is no such button.
    static void pick(LayerOriKami* layer, int colour) { layer->paletteButtons().at(colour)->activate(); }
    // A popup that no longer holds its session is passed over even if it is still a child, so null
    // means that none is open.
    static ZUBPopUp* popup(LayerOriKami* layer) {
        for (Node* child : layer->children())
            if (auto* p = dynamic_cast<ZUBPopUp*>(child); p && p->holdsSession()) return p;
        return nullptr;
    }
    // Empty text stands for no end window, which lets a test compare without checking for the
    // window first.
    static std::string message(LayerOriKami* layer) {
        QVNWindowEndLevel* window = layer->endWindow();
        return window ? window->messageLabel()->string() : "";
    }
};

// One step solves it: the 1 becomes 0.
const LevelText kOneStep{"1", "2", "1", "0,1"};
// The middle square can be changed for ever without solving; two steps solve it.
const LevelText kMiddle{"1", "3", "0", "0,1,0"};

TEST_F(OrigamiScreen, ASolveWithinTheStepsIsPerfectRecordedAndGoesOn) {
    settings();
    world(1, {kOneStep, kOneStep});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isPlayable());
    // The label shows steps taken over steps allowed, the third text of the level: 0 of 1.
    EXPECT_EQ(layer->stepLabel()->label() ? dynamic_cast<Label*>(layer->stepLabel()->label())->string() : "", "0/1");
    EXPECT_EQ(layer->paletteButtons().size(), 3u);
    EXPECT_EQ(layer->selectedColor(), 0);
    // The button of the chosen colour is the disabled one, and colour 0 is chosen from the start.
    EXPECT_FALSE(layer->paletteButtons()[0]->isEnabled());

    // Turns the only 1 into the chosen 0, so both squares match after one step of the one allowed.
    tap(layer, 0, 1);
    EXPECT_EQ(layer->steps(), 1);
    // The end window comes only after the square has folded, so the test waits before reading it.
    seconds(1);
    EXPECT_EQ(message(layer), "Level is finished\nsuccessfully!\nPerfect!");
    ASSERT_NE(layer->endWindow()->nextButton(), nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_TRUE(mark("ZUBLVC_ITEM1_ITEM1_1"));
    EXPECT_TRUE(mark("ZUBLVO_ITEM1_ITEM1_2"));

    layer->endWindow()->nextButton()->activate();
    // The window goes at once; the next level's scene needs the wait below.
    EXPECT_EQ(layer->endWindow(), nullptr);
    seconds(0.7f);
    EXPECT_EQ(path(), (std::vector<std::string>{"ITEM1", "ITEM1_2"}));
    ASSERT_NE(screen(), nullptr);
    EXPECT_NE(screen(), layer);
    EXPECT_EQ(screen()->level(), 2);
}

TEST_F(OrigamiScreen, ASolveFarOverTheLimitRecordsNothingAndOffersOnlyAReset) {
    settings();
    world(1, {kMiddle});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    // The middle goes 1, 2, 0. The level allows 0 steps, so the solving second step is two over.
    pick(layer, 2);
    tap(layer, 0, 1);
    // Lets the first fold end before the same square is tapped again.
    seconds(1);
    pick(layer, 0);
    tap(layer, 0, 1);
    seconds(1);
    EXPECT_EQ(message(layer), "Level is finished\nunsuccessfully!");
    EXPECT_EQ(layer->endWindow()->nextButton(), nullptr);
    EXPECT_FALSE(mark("ZUBLVC_ITEM1_ITEM1_1"));
    EXPECT_FALSE(mark("ZUBLVO_ITEM1_ITEM1_2"));

    layer->endWindow()->resetButton()->activate();
    // The window, the count and the touches are back at once, but the square gets its colour 1
    // again only after a moment.
    EXPECT_EQ(layer->endWindow(), nullptr);
    EXPECT_EQ(layer->steps(), 0);
    EXPECT_TRUE(layer->isTouchEnabled());
    seconds(0.5f);
    EXPECT_EQ(layer->grid()->getPaper(0, 1)->colour(), 1);
}

TEST(OrigamiRank, StepsAgainstTheLimit) {
    struct Case {
        int steps, most;
        float percent;
        int over, rank;
    };
    // With 10 steps allowed and 0.3, the leeway is 3 steps: up to 10 ranks 3, 11 and 12 rank 2, 13
    // ranks 1 and 14 ranks 0. With 0 allowed a share of the limit is nothing, yet the last
    // argument still grants one step, so 1 ranks 1 and 2 ranks 0.
    for (const Case& c :
         {Case{9, 10, 0.3f, 1, 3}, Case{10, 10, 0.3f, 1, 3}, Case{11, 10, 0.3f, 1, 2}, Case{12, 10, 0.3f, 1, 2},
          Case{13, 10, 0.3f, 1, 1}, Case{14, 10, 0.3f, 1, 0}, Case{1, 0, 0.3f, 1, 1}, Case{2, 0, 0.3f, 1, 0},
          Case{3, 2, 0.3f, 1, 1}, Case{3, 2, 1.0f, 1, 2}, Case{5, 2, 1.0f, 1, 0}})
        EXPECT_EQ(LayerOriKami::rankFor(c.steps, c.most, c.percent, c.over), c.rank)
            << c.steps << " of " << c.most << " with " << c.percent << " and " << c.over;
}

TEST_F(OrigamiScreen, TheStepLabelWarnsPastTheLevelsStepsAndAgainPastHalfAsManyMore) {
    settings();
    world(1, {{"1", "3", "4", "0,1,0"}});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    const Color3B white = Color3B::white(), exceptional{255, 251, 0}, bad{255, 12, 0};
    // The level allows 4 steps: 1 to 4 stay white, 5 and 6 are within half as many more (4 + 2),
    // and 7 is past that.
    const std::vector<Color3B> expected{white, white, white, white, exceptional, exceptional, bad};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Switching between 2 and 1 makes each tap a real change, and neither matches the 0 on
        // both sides, so the level is never solved and the count can go on.
        pick(layer, i % 2 == 0 ? 2 : 1);
        tap(layer, 0, 1);
        seconds(0.8f);
        EXPECT_EQ(layer->steps(), static_cast<int>(i + 1));
        EXPECT_EQ(layer->stepLabel()->disabledColor(), expected[i]) << "after step " << i + 1;
    }
    EXPECT_EQ(dynamic_cast<Label*>(layer->stepLabel()->label())->string(), "7/4");
}

TEST_F(OrigamiScreen, AWanderingTouchOrASquareOfTheChosenColourTakesNoStep) {
    settings();
    world(1, {kMiddle});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    pick(layer, 2);
    tap(layer, 0, 1, {0, 49});  // under the 50 points of a large screen: still a tap
    EXPECT_EQ(layer->steps(), 1);
    // Lets this fill end, so that the check for fills at the end speaks only of the two refused
    // taps.
    seconds(1);
    pick(layer, 1);
    // Neither axis moves 50 points, but the distance is about 56.6, so the touch is no tap. The
    // square holds 2 and the chosen colour is 1, so only the wandering can refuse it.
    tap(layer, 0, 1, {40, 40});
    EXPECT_EQ(layer->steps(), 1);
    pick(layer, 0);
    // The left square is already 0, the colour just chosen.
    tap(layer, 0, 0);
    EXPECT_EQ(layer->steps(), 1);
    EXPECT_FALSE(layer->grid()->hasFillsInFlight());
}

TEST_F(OrigamiScreen, TheLastLevelOfTheLastPageLeavesForTheMenuTwoKeysUp) {
    settings();
    world(1, {kOneStep, kOneStep, kOneStep, kOneStep, kOneStep, kOneStep});
    // Two pages of three make level 6 the last, and the world holds six levels to match.
    open(2, 3);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->level(), 6);
    EXPECT_FALSE(layer->hasNextLevel());
    tap(layer, 0, 1);
    seconds(1);
    ASSERT_NE(layer->endWindow(), nullptr);
    // The button is there although no level follows; it takes both keys off the path and leads to
    // the menu.
    ASSERT_NE(layer->endWindow()->nextButton(), nullptr);
    layer->endWindow()->nextButton()->activate();
    seconds(0.7f);
    EXPECT_EQ(running(), "Menu");
    EXPECT_TRUE(path().empty());
}

TEST_F(OrigamiScreen, LeavingWhileSquaresFoldLetsALaterLevelBeCompleted) {
    settings();
    world(1, {{"3", "3", "2", "0,0,0\n1,1,0\n1,1,0"}});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    pick(layer, 2);
    // The fill spreads over the five joined 0 squares, from the top row down the right side, so
    // some are still folding after 0.7 seconds.
    tap(layer, 0, 0);
    seconds(0.7f);
    ASSERT_TRUE(layer->grid()->hasFillsInFlight());
    layer->keyBackClicked();
    ASSERT_NE(popup(layer), nullptr);
    popup(layer)->callBackButtonOK(nullptr);
    seconds(0.7f);
    EXPECT_EQ(running(), "Menu");
    EXPECT_EQ(path(), std::vector<std::string>{"ITEM1"});

    // Only the level's key is added: the pack's is still on the path, and open() would add it a
    // second time.
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1_1");
    layer = show();
    ASSERT_NE(layer, nullptr);
    pick(layer, 1);
    // The five 0 squares join the four 1 squares, solving the level in one step of two. Folds cut
    // short on the screen that was left must not hold up this one's end.
    tap(layer, 0, 0);
    seconds(2);
    EXPECT_EQ(message(layer), "Level is finished\nsuccessfully!\nPerfect!");
}

TEST_F(OrigamiScreen, TheTipOffersAResetOnlyAfterAStepAndTheRestartAsks) {
    settings({{"ORIKAMI_BUTTON_TIP_ENABLED", "YES"}});
    world(1, {kMiddle});
    open(1, 1);
    LayerOriKami* layer = show();
    ASSERT_NE(layer, nullptr);
    // With no step taken there is nothing to reset, so no popup opens.
    layer->getTip();
    EXPECT_EQ(popup(layer), nullptr);
    pick(layer, 2);
    tap(layer, 0, 1);
    // Asked with no wait after the tap, so the fill with colour 2 is still under way when the
    // reset comes.
    layer->getTip();
    ASSERT_NE(popup(layer), nullptr);
    EXPECT_FALSE(layer->isTouchEnabled());
    popup(layer)->callBackButtonOK(nullptr);
    EXPECT_EQ(layer->steps(), 0);
    EXPECT_EQ(popup(layer), nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The fill that was on its way was called off with the reset.
    seconds(1);
    EXPECT_EQ(layer->grid()->getPaper(0, 1)->colour(), 1);
}

// `file` false means that no world is written at all, which is not the same as a world without
// levels.
struct Broken {
    const char* name;
    std::vector<LevelText> levels;
    bool file = true;
};

// Adds a parameter to the screen fixture, so the test body can use both its helpers and
// GetParam().
class OrigamiBrokenLevel : public OrigamiScreen, public ::testing::WithParamInterface<Broken> {};

TEST_P(OrigamiBrokenLevel, ReturnsToTheMenuWithTheReason) {
    settings();
    if (GetParam().file) world(1, GetParam().levels);
    // The second level is opened because the worlds that exist have a sound first one: the trouble
    // is a missing or a bad second.
    open(1, 2);
    testing_support::LogCapture log;
    LayerOriKami* layer = show();
    // A layer is built even for a broken level; it is not playable and goes back to the menu
    // without a touch.
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isPlayable());
    seconds(0.7f);
    EXPECT_EQ(running(), "Menu");
    EXPECT_EQ(path(), std::vector<std::string>{"ITEM1"});
    EXPECT_GE(log.count("origami: "), 2);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores, hence no spaces.
INSTANTIATE_TEST_SUITE_P(Worlds, OrigamiBrokenLevel,
                         ::testing::Values(Broken{"MissingWorld", {}, false}, Broken{"NoSecondLevel", {kOneStep}},
                                           Broken{"ColourPastThePalette", {kOneStep, {"1", "2", "1", "0,7"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
