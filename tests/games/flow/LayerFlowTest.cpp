// The flow screen driven as a player does, on the real engine with a stepped clock: the intro, a level filled by
// dragging, what its completion leaves in user data, the band's popups and the ways out.
#include "games/puzzle/flow/LayerFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MenuStandIn.h"

using namespace engine;
using testing_support::MenuStandIn;

namespace {

// Tests call open() for the table and path, show() for the screen, then step the clock by hand, so
// an animation moves on only when a test runs frames. Touches go straight to the screen's
// handlers.
class FlowScreen : public ::testing::Test {
protected:
    FlowScreen() {
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "btn_facebook_post", "btnhome", "btntip", "btnrestart"})
            folders.picture(std::string(name) + "@hd.png", 88, 88);
        for (const char* name : {"77-box", "77-line", "77-glow", "77-circle", "77-pointer"})
            folders.picture(std::string(name) + "@hd.png", 128, 128);
        folders.picture("next_level@hd.png", 280, 128);
        folders.picture("facebook_button2@hd.png", 360, 88);
        folders.picture("star@hd.png", 32, 32);
        for (const char* name : {"popup@hd.png", "buttonOK@hd.png", "buttonX@hd.png", "coin@hd.png", "coins_bk@hd.png"})
            folders.picture(name, 60, 60);
        folders.picture("pixel.png", 1, 1);
        auto& hooks = framework::Hooks::shared();
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return MenuStandIn::scene(); };
        hooks.screens[{ZUBFilesListManager::kLevel, "FLOW"}] = [] { return LayerFlow::scene(); };
        // The comma operator counts the call and then answers true, so a test can tell how often a
        // video was asked for.
        hooks.showRewardedVideo = [this](bool) { return ++videos, true; };
    }
    // A destructor's body runs before the members go, so the director ends while the GL context
    // and the picture folders still exist.
    ~FlowScreen() override { Director::shared().end(); }

    // Pack `pack` of four pages of 25 levels, opened at a page and index as the menu does.
    static void open(int pack, int page, int index, int coins = 300, const std::string& perPage = "25") {
        ZUBSettings* s = ZUBSettings::sharedZUBSettings();
        const std::string item = "ITEM" + std::to_string(pack);
        s->setTable({{"APP_TYPE", "FLOW"},
                     {item + "_PAGES_COUNT", "4"},
                     {item + "_PAGES_LEVELS_COUNT", perPage},
                     {"COINS_INIT", std::to_string(coins)},
                     {"FLOW_TIP_PRICE", "100"},
                     // A board needs no step pictures: the level opens without the loading screen.
                     {"ITEMS_STEPS_TEXT_ONLY", "YES"},
                     {"ANDROID_ADS_REWARDS_ON_FAILURE_RATE", "1"}});
        s->addkeyitem(item);
        // The level number comes from page and index: with 25 a page, page 4 and index 25 give (4
        // - 1) * 25 + 25 = 100.
        ZUBDataManager::SharedZUBDataManager()->saveSelection(page, index);
        // The second key carries the page, not the pack: open(8, 4, 25) leaves the path ITEM8,
        // ITEM4_25.
        s->addkeyitem("ITEM" + std::to_string(page) + "_" + std::to_string(index));
    }
    // The scene is put together by hand so that the test gets the layer itself. The pointer is for
    // use while this scene runs; after a change of scene, tests fetch the new screen from the
    // director.
    LayerFlow* show() {
        Scene* scene = Scene::create();
        LayerFlow* screen = LayerFlow::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        step();
        return screen;
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    // The product is cut to whole frames and one is added, so at least the asked time passes:
    // seconds(2) runs 121 frames.
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }
    static std::string running() {
        Scene* scene = Director::shared().runningScene();
        return scene ? scene->screenName() : "";
    }
    static std::vector<std::string> path() { return ZUBSettings::sharedZUBSettings()->getCurrentItemTree(); }
    // The default of false makes a key that was never written read as not marked.
    static bool mark(const std::string& key) { return ZUBUserData::sharedZUBUserData()->getBoolForKey(key, false); }

    // One finger, down at a point, through more points, and up.
    static void drag(LayerFlow* screen, const std::vector<Vec2>& points) {
        Ref<Touch> touch = make<Touch>();
        touch->begin(0, points.front());
        screen->touchesBegan({touch.get()});
        for (std::size_t k = 1; k < points.size(); ++k) {
            touch->moveTo(points[k]);
            screen->touchesMoved({touch.get()});
        }
        screen->touchesEnded({touch.get()});
    }
    // A position is relative to the node's parent, yet the drags use it as a touch point with no
    // conversion.
    static Vec2 at(Node* node) { return node->position(); }

    // Every colour of the screen's level dragged from its first dot along its solution.
    static void solve(LayerFlow* screen) {
        const flow::FlowBoard& board = screen->board();
        const int cells = board.cellCount();
        for (int colour = 1; colour <= flow::kMaxColour; ++colour) {
            int start = -1;
            // The first of the colour's two dots in cell order starts the line; a colour with no
            // dot on this board is skipped.
            for (int i = 0; i < cells && start < 0; ++i)
                if (board.at(i) == colour) start = i;
            if (start < 0) continue;
            auto colourOf = [&](int i) { return board.solution[board.rowOf(i)][board.columnOf(i)]; };
            std::vector<int> chain{start};
            std::vector<Vec2> points{at(screen->cells()[start])};
            for (bool more = true; more;) {
                more = false;
                // Each pass adds the lowest-numbered unvisited neighbour of the same solution
                // colour. The walk never backs up, so it relies on solutions where that neighbour
                // is the line's next cell.
                for (int m = 0; m < cells; ++m) {
                    if (colourOf(m) != colour || !board.adjacent(m, chain.back())) continue;
                    if (std::find(chain.begin(), chain.end(), m) != chain.end()) continue;
                    chain.push_back(m);
                    points.push_back(at(screen->cells()[m]));
                    // Reaching the colour's other dot ends the walk. A pass that finds no
                    // neighbour leaves `more` false too, so the loop cannot hang.
                    more = board.at(m) != colour;
                    break;
                }
            }
            drag(screen, points);
        }
    }

    // Members are built before the constructor's body, which already needs `folders` to write the
    // pictures.
    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    int videos = 0;
};

}  // namespace

TEST_F(FlowScreen, TheLevelComesFromThePacksPagesAndTouchesWaitForTheIntro) {
    open(8, 4, 25);
    LayerFlow* screen = show();
    EXPECT_EQ(screen->pack(), 8);
    EXPECT_EQ(screen->level(), 100);
    EXPECT_EQ(screen->board().rows(), 12);
    // The board is square here: 12 rows of 12 cells make 144.
    EXPECT_EQ(screen->cells().size(), 144u);
    // Together the two waits bracket the end of the intro: touches are still off after 1.9 seconds
    // and on by about 2.1.
    seconds(1.9f);
    EXPECT_FALSE(screen->isTouchEnabled());
    seconds(0.2f);
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->isKeypadEnabled()) << "the back key never reaches this screen";
    // Holds both when there is no back button and when there is one that is hidden.
    EXPECT_FALSE(screen->backButton() && screen->backButton()->isVisible());
}

TEST_F(FlowScreen, AFilledBoardOpensTheNextLevelAndPaysNothing) {
    open(1, 1, 3);
    LayerFlow* screen = show();
    // Longer than the intro's two seconds, so that the cells have also finished growing in before
    // the board is filled.
    seconds(3.7f);
    // Read just before the solve, so the later comparison covers only what completion does to the
    // coins.
    const int coins = ZUBCoins::getCoinsAmount();
    solve(screen);
    ASSERT_TRUE(screen->isFinished());
    // Two different marks: the ZUBLVC key is for the level just filled, 3, and the ZUBLVO key for
    // the one after it, 4.
    EXPECT_TRUE(mark("ZUBLVC_ITEM1_ITEM1_3"));
    EXPECT_TRUE(mark("ZUBLVO_ITEM1_ITEM1_4"));
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), coins);
    EXPECT_FALSE(screen->tipEnabled());
    seconds(1.1f);
    EXPECT_TRUE(screen->nextButton()->isVisible());
    EXPECT_TRUE(screen->facebookLayer()->isVisible());

    // The board no longer answers.
    const flow::FlowBoard before = screen->board();
    drag(screen, {at(screen->cells()[0]), at(screen->cells()[1])});
    EXPECT_EQ(screen->board().paths, before.paths);

    drag(screen, {at(screen->nextButton())});
    EXPECT_EQ(videos, 1);
    // The path changes at once, with ITEM1_4 in place of ITEM1_3; the new scene needs the wait
    // below.
    EXPECT_EQ(path(), (std::vector<std::string>{"ITEM1", "ITEM1_4"}));
    seconds(0.7f);
    ASSERT_EQ(running(), "LayerFlow");
    // The cast is unchecked and rests on the assertion above that the running scene is a
    // LayerFlow.
    auto* next = static_cast<LayerFlow*>(Director::shared().runningScene()->children().front());
    EXPECT_EQ(next->level(), 4);
    EXPECT_EQ(next->board().pathLength(1), 0);
}

// Cells still growing in when the level is filled wobble about the board's full scale, not where they stopped.
TEST_F(FlowScreen, ABoardFilledWhileItGrowsInWobblesAtItsFullSize) {
    open(1, 1, 2);
    LayerFlow* screen = show();
    // Just past the intro: touches are on, but the cells are still growing.
    seconds(2.1f);
    solve(screen);
    ASSERT_TRUE(screen->isFinished());
    seconds(2);
    float least = 1e9f, most = 0;
    for (Sprite* cell : screen->cells()) {
        least = std::min(least, cell->scaleX());
        most = std::max(most, cell->scaleX());
    }
    // Two cells may stand at opposite ends of the wobble, 0.9 and 1.1 of full size, a ratio of
    // about 0.82; 0.01 is slack. A cell left at a part-grown size would pull the ratio lower.
    EXPECT_GE(least / most, 0.9f / 1.1f - 0.01f);
}

TEST_F(FlowScreen, AfterThePacksLastLevelTheButtonLeadsTwoKeysUp) {
    // Page 4, index 25 is level 100, the last of 4 * 25, so there is no next level to put on the
    // path.
    open(2, 4, 25);
    LayerFlow* screen = show();
    seconds(3.7f);
    solve(screen);
    ASSERT_TRUE(screen->isFinished());
    seconds(1.1f);
    drag(screen, {at(screen->nextButton())});
    // Both the level's key and the pack's are gone, whereas leaving by the home popup keeps the
    // pack's.
    EXPECT_TRUE(path().empty());
    seconds(0.7f);
    EXPECT_EQ(running(), "Menu");
}

TEST_F(FlowScreen, TheBandsPopupsRestartLeaveAndSellTips) {
    open(1, 1, 1, 150);
    LayerFlow* screen = show();
    seconds(2.1f);
    drag(screen, {at(screen->tipButton())});
    EXPECT_FALSE(screen->isTouchEnabled());
    // The popup's answer is handed in directly, without tapping its button. The price of 100
    // leaves 50 of the 150 coins.
    screen->CallBackZUBPopup(LayerFlow::kPopupTip, ZUBPopUp::kButtonOK);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    // Three cells are the two dots and at least one between them, so the tip drew a line; the zero
    // below shows that no colour is left in hand.
    EXPECT_GE(screen->board().pathLength(1), 3);
    EXPECT_EQ(screen->board().currentColour, 0);
    // Too few coins for another: the shop's offer instead.
    screen->CallBackZUBPopup(LayerFlow::kPopupTip, ZUBPopUp::kButtonOK);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_EQ(screen->board().pathLength(2), 0);

    screen->CallBackZUBPopup(LayerFlow::kPopupRestart, ZUBPopUp::kButtonOK);
    seconds(0.7f);
    ASSERT_EQ(running(), "LayerFlow");
    auto* again = static_cast<LayerFlow*>(Director::shared().runningScene()->children().front());
    // A restart builds a new screen instead of clearing the old one, so the test goes on with
    // `again`.
    EXPECT_NE(again, screen);
    EXPECT_EQ(again->level(), 1);
    EXPECT_EQ(again->board().pathLength(1), 0);

    again->CallBackZUBPopup(LayerFlow::kPopupHome, ZUBPopUp::kButtonOK);
    EXPECT_EQ(path(), std::vector<std::string>{"ITEM1"});
    seconds(0.7f);
    EXPECT_EQ(running(), "Menu");
}

// A price below nothing gives the tip away rather than paying for it.
TEST_F(FlowScreen, ATipPriceBelowNothingCostsNothing) {
    open(1, 1, 1, 150);
    ZUBSettings* s = ZUBSettings::sharedZUBSettings();
    // The table from open() is copied and one entry changed, which keeps the pack's other
    // settings.
    framework::StringTable table = s->table();
    table["FLOW_TIP_PRICE"] = "-100";
    s->setTable(table);
    LayerFlow* screen = show();
    seconds(2.1f);
    drag(screen, {at(screen->tipButton())});
    // The price is held at 0. Taken as it stands, -100 would turn 150 coins into 250.
    EXPECT_EQ(screen->pendingPrice(), 0);
    screen->CallBackZUBPopup(LayerFlow::kPopupTip, ZUBPopUp::kButtonOK);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 150);
    EXPECT_GE(screen->board().pathLength(1), 3) << "the tip is drawn";
}

// A level the table does not hold, or a board without its cell picture: no cells and a line in the log; the band
// still answers once the intro is over, and its home button leads back to the menu.
TEST_F(FlowScreen, ALevelThatCannotBePlayedIsAnEmptyBoardWithAWorkingBand) {
    struct Case {
        const char* what;
        int pack, page, index;
        bool boxPicture;
        const char* perPage = "25";
    };
    // Page 5, index 1 is level 101 of 100. In the wrapping case 65536 * 65536 + 5 is 2^32 + 5,
    // which 32 bits would cut to 5, a level that exists.
    for (const Case& c : {Case{"a pack past the table", 9, 1, 1, true}, Case{"pack 0", 0, 1, 1, true},
                          Case{"a level past the pack", 1, 5, 1, true}, Case{"level 0", 1, 1, 0, true},
                          Case{"a page so far on that 32 bits wrap round to level 5", 1, 65537, 5, true, "65536"},
                          Case{"no cell picture", 1, 1, 1, false}}) {
        SCOPED_TRACE(c.what);
        // The picture stays deleted for the rest of the test, so this case has to come last.
        if (!c.boxPicture) std::filesystem::remove(folders.resources() / "77-box@hd.png");
        while (!path().empty()) ZUBSettings::sharedZUBSettings()->removeLastkeyitem();
        testing_support::LogCapture log;
        // open() adds to the path, and each case ends with the pack's key still on it, hence the
        // emptying above.
        open(c.pack, c.page, c.index, 300, c.perPage);
        LayerFlow* screen = show();
        EXPECT_EQ(screen->cells().size(), 0u);
        EXPECT_EQ(log.count("the board stays empty"), 1);
        seconds(2.1f);
        EXPECT_TRUE(screen->isTouchEnabled());
        // With no cells, a check that every cell is filled would hold by itself; a drag must still
        // not finish the level.
        drag(screen, {{320, 480}, {330, 480}});
        EXPECT_FALSE(screen->isFinished());
        EXPECT_EQ(running(), "LayerFlow");
        drag(screen, {at(screen->homeButton())});
        EXPECT_FALSE(screen->isTouchEnabled()) << "the home popup is up";
        screen->CallBackZUBPopup(LayerFlow::kPopupHome, ZUBPopUp::kButtonOK);
        seconds(0.7f);
        EXPECT_EQ(running(), "Menu");
        EXPECT_EQ(path().size(), 1u);
    }
}
