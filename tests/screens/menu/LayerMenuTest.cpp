/*
 * Plays the menu screen with stepped frames and simulated touches, and checks sub-menus,
 * unlocking, coins, the daily reward, level pages and broken content. A test builds a table of
 * settings, opens the menu, waits until it takes touches, then taps items or answers popups and
 * reads the results from the layer, the settings and the user data. Those stores, the hooks and
 * the Director are singletons, so state set early in a test shapes everything after it. A tap that
 * opens another menu replaces the layer, so the tests fetch the new one after the change has
 * settled.
 */
#include "screens/menu/LayerMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using framework::fillPattern;

namespace {

// The user-data file read again, as the next start of the app reads it.
class Restarted : public ZUBUserData {
public:
    // A second object reads the file by itself, so a value that exists only in the singleton's
    // memory would be missing here.
    Restarted() { init(); }
};

// A screen of its own for the levels that the menu opens.
class LevelScreen : public Layer {
public:
    // The tests read this name through the running scene, which is a plain Scene holding this
    // layer.
    std::string screenName() const override { return "LevelScreen"; }
};

class Menu : public ::testing::Test {
protected:
    Menu() {
        // A fixed local time, so that whatever depends on the day, such as the daily reward, comes
        // out the same on every run.
        Clock::setLocal(2026, 3, 3, 10, 0);
        folders.picture("pixel.png", 1, 1);
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "btn_facebook_login", "btn_facebook_logout"})
            folders.picture(std::string(name) + "@hd.png", 80, 80);
        for (const char* name : {"popup", "buttonOK", "buttonX", "coin", "coin_big", "coins_bk", "lock"})
            folders.picture(std::string(name) + "@hd.png", 60, 60);
        folders.picture("icon@hd.png", 200, 200);
        folders.picture("tag@hd.png", 160, 50);
        folders.picture("box@hd.png", 100, 100);
        folders.picture("tick@hd.png", 40, 40);
        auto& hooks = framework::Hooks::shared();
        // Sub-menus open through this hook too, so each level of the menu is a new scene with a
        // new layer. No loading scene is set here; the tests that need one add it themselves.
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return LayerMenu::scene(); };
        hooks.screens[{ZUBFilesListManager::kLevel, "*"}] = [] {
            Scene* scene = Scene::create();
            scene->addChild(make<LevelScreen>());
            return scene;
        };
        hooks.closeApp = [this] { ++closes; };
        hooks.openShop = [this](Node*) { ++shops; };
    }
    ~Menu() override {
        // Two of the hooks hold a pointer to this fixture. They are cleared before the Director
        // ends, so nothing can call them while the scenes go or after the fixture is gone.
        framework::Hooks::shared() = {};
        Director::shared().end();
    }

    static ZUBSettings& settings() { return *ZUBSettings::sharedZUBSettings(); }
    static ZUBUserData& data() { return *ZUBUserData::sharedZUBUserData(); }
    // The settings, with a short intro so that the first menu arrives quickly.
    static void use(framework::StringTable table) {
        // emplace leaves a key that is already there, so a value given by the test wins over these
        // defaults.
        table.emplace("TITLE", "Harbour");
        table.emplace("TITLE_ANIMATION_DURATION", "0.2");
        table.emplace("TITLE_ANIMATION_ELEMENTS_COUNT", "2");
        table.emplace("TITLE_ANIMATION_ELEMENTS_DELAY_DURATION", "0.1");
        table.emplace("ITEMS_ICON_FILENAME", "icon");
        table.emplace("ITEMS_LOCK_BOX_FILENAME", "lock");
        settings().setTable(std::move(table));
    }
    // Returns the result of shown(), which can be null or a menu not yet ready, so tests with
    // doubts assert on it.
    LayerMenu* open(framework::StringTable table) {
        use(std::move(table));
        Director::shared().runWithScene(LayerMenu::scene());
        return shown();
    }
    static LayerMenu* menu() {
        Scene* running = Director::shared().runningScene();
        // A scene without children, or one whose first child is something else, also gives null.
        if (!running || running->children().empty()) return nullptr;
        return dynamic_cast<LayerMenu*>(running->children().front());
    }
    static std::string screen() {
        Scene* running = Director::shared().runningScene();
        return running ? running->screenName() : std::string();
    }
    static void step(int frames = 1) {
        // Sixty frames make one second, so step(90) stands for a second and a half of animation.
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    // Steps until the running menu takes touches (the title has arrived and the items faded in).
    static LayerMenu* shown() {
        // Gives up after 600 frames, ten stepped seconds, and then returns whatever menu is
        // running, even one that takes no touches.
        for (int i = 0; i < 600; ++i) {
            step();
            if (LayerMenu* layer = menu(); layer && layer->isTouchEnabled()) return layer;
        }
        return menu();
    }
    static void tap(Vec2 point) {
        // One finger, with the same id for press and release and no movement between them. The
        // frame after each phase lets the menu act on it before the next one.
        InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Began, {{0, point}});
        step();
        InputDispatcher::shared().dispatchTouches(InputDispatcher::Phase::Ended, {{0, point}});
        step();
    }
    // A node's position is in its parent's coordinates, so the parent does the conversion; the
    // node must have one.
    static Vec2 worldOf(const Node* node) { return node->parent()->convertToWorldSpace(node->position()); }
    // Taps the item of this path where the player sees it.
    static void tapItem(LayerMenu* layer, const std::vector<int>& path) {
        // Items and pages count from one, boxes within a page from zero: {2} is the second item,
        // {1, 3} the fourth box of the first page.
        ZUBSmartViewItem* item = layer->itemView()->getSelectedItem(path);
        // A failed ASSERT leaves only this helper; the test itself goes on after the call.
        ASSERT_NE(item, nullptr);
        tap(worldOf(item));
    }
    // Null means that no popup is a direct child of the layer, which some tests expect and others
    // rule out.
    static ZUBPopUp* popup(LayerMenu* layer) {
        for (Node* child : layer->children())
            if (auto* shown = dynamic_cast<ZUBPopUp*>(child)) return shown;
        return nullptr;
    }
    // Steps through a scene change and the next menu's arrival.
    static void settle() {
        // The forty frames carry the change past the old menu. Without them shown() could return
        // at once with the menu that is about to go.
        step(40);
        shown();
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    int closes = 0, shops = 0;
};

framework::StringTable lockedItems() {
    // Three locked items of ten levels each, of which only the first is open. With 150 coins and a
    // price of 100, one unlock can be paid for and 50 coins remain. The single sub-item of ITEM1
    // gives a menu to enter.
    return {{"ITEMS_COUNT", "3"},
            {"ITEMS_LOCKED", "YES"},
            {"ITEM1_IS_UNLOCKED", "YES"},
            {"ITEM1_PAGES_COUNT", "1"},
            {"ITEM1_PAGES_LEVELS_COUNT", "10"},
            {"ITEM2_PAGES_COUNT", "1"},
            {"ITEM2_PAGES_LEVELS_COUNT", "10"},
            {"ITEM3_PAGES_COUNT", "1"},
            {"ITEM3_PAGES_LEVELS_COUNT", "10"},
            {"ITEMS_SCORE_BOX_FILENAME", "tag"},
            {"ITEMS_PRICE", "100"},
            {"COINS_INIT", "150"},
            {"ITEM1_ITEMS_COUNT", "1"}};
}

TEST_F(Menu, ATapOnAnOpenItemEntersItsSubMenuAndBackReturns) {
    LayerMenu* root = open(lockedItems());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->backButton()->isVisible());
    EXPECT_EQ(root->titleLabel()->string(), "Harbour");
    tapItem(root, {1});
    settle();
    LayerMenu* sub = menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub, root);
    EXPECT_EQ(settings().currentItem(), "ITEM1_");
    // The count comes from ITEM1_ITEMS_COUNT, so the new layer reads its keys under the prefix of
    // the current item.
    EXPECT_EQ(sub->itemView()->itemsCount(), 1);
    // The later menu shows its title at once.
    EXPECT_EQ(sub->titleLabel()->opacity(), 255);
    EXPECT_TRUE(sub->backButton()->isVisible());

    // The back key below the root is the back button; at the root it closes the app.
    EXPECT_TRUE(InputDispatcher::shared().dispatchBack());
    settle();
    EXPECT_TRUE(settings().isRoot());
    ASSERT_NE(menu(), nullptr);
    // The first back only went up one level. The second, at the root, is the one that closes the
    // app.
    EXPECT_EQ(closes, 0);
    InputDispatcher::shared().dispatchBack();
    EXPECT_EQ(closes, 1);
}

TEST_F(Menu, ATapReportedWhileAnotherScreenComesOverTheMenuLeavesItWhereItIs) {
    // The view reports a tap a moment after the finger lifts; by then the counter may have opened the shop.
    LayerMenu* root = open(lockedItems());
    ASSERT_NE(root, nullptr);
    Scene* cover = Scene::create();
    Director::shared().pushScene(FadeTransition::create(0.5f, cover));
    // One frame is enough to begin the fade, so the menu is being covered but has not yet gone.
    step();
    // Calls the menu as the view would with a late tap. If it were accepted, the settings would
    // stand at ITEM1_ while the menu underneath still showed the root.
    EXPECT_FALSE(root->ZUBSmartViewCallBack({1}));
    EXPECT_TRUE(settings().isRoot());
    // The fade takes 0.5 seconds, or 30 frames, so 60 are enough to finish it.
    step(60);
    ASSERT_EQ(Director::shared().runningScene(), cover);

    // Back on the menu, it answers as before.
    Director::shared().popScene();
    step();
    ASSERT_EQ(menu(), root);
    EXPECT_TRUE(root->ZUBSmartViewCallBack({1}));
    settle();
    EXPECT_EQ(settings().currentItem(), "ITEM1_");
    EXPECT_NE(menu(), root);
}

TEST_F(Menu, ItemsThatAreLevelsStillOpenAsItems) {
    framework::StringTable table = lockedItems();
    table["ITEMS_ARE_LEVELS"] = "YES";
    table["ITEMS_LOCKED"] = "NO";
    LayerMenu* root = open(table);
    // Shown locked until opened, and entered at a tap since the menu itself locks nothing.
    EXPECT_NE(root->lockOf(root->itemView()->getSelectedItem({2})), nullptr);
    tapItem(root, {1});
    settle();
    EXPECT_EQ(settings().currentItem(), "ITEM1_");
}

TEST_F(Menu, LeavingAMenuFreesIt) {
    // Coin objects are compared with the number alive before the menu opened, while menus are
    // counted outright.
    const int before = ZUBCoins::liveInstances();
    LayerMenu* root = open(lockedItems());
    EXPECT_EQ(LayerMenu::liveInstances(), 1);
    // A popup and its answer leave no owner behind either.
    tapItem(root, {2});
    ASSERT_NE(popup(root), nullptr);
    popup(root)->callBackButtonCancel(nullptr);
    step(30);
    tapItem(root, {1});
    settle();
    // The sub-menu is the one instance left. A root menu kept alive by its popup or by a callback
    // would make it two.
    EXPECT_EQ(LayerMenu::liveInstances(), 1);
    InputDispatcher::shared().dispatchBack();
    settle();
    EXPECT_EQ(LayerMenu::liveInstances(), 1);
    EXPECT_EQ(ZUBCoins::liveInstances(), before + 1);
    Director::shared().end();
    step(2);
    EXPECT_EQ(LayerMenu::liveInstances(), 0);
}

TEST_F(Menu, TheIntroLeavesNoCopiesOfTheTitleBehind) {
    auto titles = [] {
        const auto& children = menu()->children();
        // Only direct children of the layer are looked at, and only labels whose text is the
        // title.
        return std::count_if(children.begin(), children.end(), [](Node* child) {
            auto* label = dynamic_cast<Label*>(child);
            return label && label->string() == "Harbour";
        });
    };
    framework::StringTable table = lockedItems();
    // Set before open(), whose default of 2 then does not replace it. More copies in the intro
    // make a leftover easier to see.
    table.insert_or_assign("TITLE_ANIMATION_ELEMENTS_COUNT", "5");
    open(table);
    settle();
    EXPECT_EQ(titles(), 1);
    // Taken once the intro is over, as the number to compare with. Any copy left behind by the
    // intro, even one not attached to the menu, would make it larger than the count for the second
    // menu.
    const std::int64_t afterIntro = Node::liveNodes();
    // The same menu again, shown without the intro, holds as many nodes.
    Director::shared().replaceScene(LayerMenu::scene());
    settle();
    EXPECT_EQ(titles(), 1);
    EXPECT_EQ(Node::liveNodes(), afterIntro);
}

TEST_F(Menu, BuyingAnUnlockPaysAndSurvivesARestart) {
    LayerMenu* layer = open(lockedItems());
    ASSERT_NE(layer->lockOf(layer->itemView()->getSelectedItem({2})), nullptr);
    tapItem(layer, {2});
    ZUBPopUp* ask = popup(layer);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->popupId(), LayerMenu::kPopupUnlock);
    // The question stands in front of the items.
    EXPECT_EQ(layer->children().back(), ask);
    ASSERT_NE(ask->getCoinLabel(), nullptr);
    EXPECT_EQ(ask->getCoinLabel()->string(), "100 x ");
    // The menu takes no touches while the question is open, so a second item cannot be tapped
    // behind it.
    EXPECT_FALSE(layer->isTouchEnabled());
    ask->callBackButtonOK(nullptr);
    step(90);
    // 150 coins less the price of 100.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 50);
    EXPECT_EQ(layer->lockOf(layer->itemView()->getSelectedItem({2})), nullptr);
    // The unlocked item's box changes over from the number still to unlock to its score.
    // scoreBoxOf() counts items from one, as the paths do.
    EXPECT_TRUE(layer->scoreBoxOf(2).score->isVisible());
    EXPECT_EQ(layer->scoreBoxOf(2).score->opacity(), 255);
    EXPECT_EQ(layer->scoreBoxOf(2).toUnlock->opacity(), 0);
    // Nothing flushed since the payment, and the next start finds both the payment and the open item.
    Restarted next;
    // Read from the file by a separate object, so the flag was written as part of the unlock and
    // not left for a later save.
    EXPECT_TRUE(next.getBoolForKey("ZUBLVO_ITEM2", false));
    EXPECT_TRUE(layer->isTouchEnabled());

    // An open item enters at the next tap.
    tapItem(layer, {2});
    settle();
    EXPECT_EQ(settings().currentItem(), "ITEM2_");
}

TEST_F(Menu, ANegativePriceUnlocksForNothingAndPaysNothing) {
    framework::StringTable table = lockedItems();
    table["ITEMS_PRICE"] = "-50";
    LayerMenu* layer = open(table);
    // Charging the price as written would add 50 coins. The popup shows it as 0, and the balance
    // has to stay as it was.
    const int before = ZUBCoins::getCoinsAmount();
    tapItem(layer, {2});
    ZUBPopUp* ask = popup(layer);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->getCoinLabel()->string(), "0 x ");
    ask->callBackButtonOK(nullptr);
    step(90);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), before);
    EXPECT_EQ(layer->lockOf(layer->itemView()->getSelectedItem({2})), nullptr);
}

TEST_F(Menu, TooFewCoinsOfferTheShop) {
    framework::StringTable table = lockedItems();
    // 40 coins against a price of 100, so the tap brings the offer of the shop in place of the
    // unlock question.
    table["COINS_INIT"] = "40";
    LayerMenu* layer = open(table);
    tapItem(layer, {3});
    ZUBPopUp* ask = popup(layer);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->popupId(), LayerMenu::kPopupNotEnoughCoins);
    ask->callBackButtonOK(nullptr);
    step(30);
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
    // Agreeing to the shop only opens it: no coins are taken, the flag stays unset and the lock
    // stays on the item.
    EXPECT_FALSE(data().getBoolForKey("ZUBLVO_ITEM3", false));
    EXPECT_NE(layer->lockOf(layer->itemView()->getSelectedItem({3})), nullptr);
}

TEST_F(Menu, AnItemOpenedByItselfShowsItsUnlockWithoutPaying) {
    framework::StringTable table = lockedItems();
    table["ITEMS_PRICE"] = "100";
    // Marks eight of the ten levels of item 1 as completed before the menu opens. That is enough
    // for item 2, which has 0 left to unlock, while item 3 still lacks 8.
    for (int l = 1; l <= 8; ++l) data().setBoolForKey(fillPattern("ZUBLVC_ITEM1_ITEM1_%d", l), true);
    LayerMenu* layer = open(table);
    // The plan holds the number of the item that opened by itself, and the view starts with that
    // item selected.
    ASSERT_EQ(layer->itemsPlan().autoUnlocked, 2);
    EXPECT_EQ(layer->scoreBoxOf(2).toUnlock->string(), "0 to unlock");
    EXPECT_EQ(layer->scoreBoxOf(2).score->string(), "0/10");
    EXPECT_EQ(layer->scoreBoxOf(1).score->string(), "8/10");
    EXPECT_EQ(layer->scoreBoxOf(3).toUnlock->string(), "8 to unlock");
    EXPECT_EQ(layer->itemView()->getSelectionIdx(), 2);
    // Two seconds for the unlock to play out; the lock is gone only afterwards. The balance stays
    // at 150, since only an unlock through the popup is paid for.
    step(120);
    EXPECT_EQ(layer->lockOf(layer->itemView()->getSelectedItem({2})), nullptr);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 150);
    EXPECT_NE(layer->lockOf(layer->itemView()->getSelectedItem({3})), nullptr);
}

TEST_F(Menu, TheDailyRewardShowsOnceADayOfTheMonth) {
    framework::StringTable table = lockedItems();
    table["COINS_REWARD_PER_DAY_MIN"] = "100";
    // Equal limits leave one possible amount, so the balance after the reward can be checked
    // exactly: 150 + 100 = 250.
    table["COINS_REWARD_PER_DAY_MAX"] = "100";
    use(table);
    Director::shared().runWithScene(LayerMenu::scene());
    // A fixed number of frames replaces open(), which waits for a menu that takes touches, and
    // this one stops taking them when the reward appears.
    step(200);
    LayerMenu* layer = menu();
    ZUBPopUp* reward = popup(layer);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->popupId(), ScreenChrome::kPopupDailyReward);
    EXPECT_FALSE(layer->isTouchEnabled());
    reward->callBackButtonOK(nullptr);
    step(30);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 250);
    EXPECT_TRUE(layer->isTouchEnabled());
    tapItem(layer, {1});
    settle();
    // The sub-menu is a new layer on the same day. It must not offer the reward again, and the
    // balance stays at 250.
    EXPECT_EQ(popup(menu()), nullptr);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 250);
}

framework::StringTable levelPages(int price) {
    // Two pages of five levels, with the third level of the first page left out of the count. A
    // price of 0 opens every level, and any higher one leaves only the first open. The balance
    // starts at 0, so nothing can be bought.
    return {{"PAGES_COUNT", "2"},
            {"PAGES_LEVELS_COUNT", "5"},
            {"PAGES_LEVELS_ICON_FILENAME", "box"},
            {"PAGE1_LEVEL3_DO_NOT_COUNT", "YES"},
            {"COINS_PRICE_PER_LEVEL", std::to_string(price)},
            {"ITEMS_LEVELS_FIRST_ITEM_UNLOCKED", "YES"},
            {"APP_LEVEL_COMPLETE_ICON_FILENAME", "tick"},
            {"APP_LEVEL_LOCK_SMALL_IMAGE_FILENAME", "lock"},
            {"COINS_INIT", "0"}};
}

TEST_F(Menu, LevelPagesNumberTheirBoxesAndAFreePageOpensEveryOne) {
    // Stored before the menu opens, because the completed marks are placed when the boxes are
    // built. The last number is the level's place, so this is box 1 when counted from zero.
    data().setBoolForKey("ZUBLVC_ITEM1_2", true);
    LayerMenu* layer = open(levelPages(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->itemView()->itemsCount(), 2);
    std::vector<std::string> captions;
    for (int box = 0; box < 5; ++box) {
        ZUBSmartViewItem* level = layer->itemView()->getSelectedItem({1, box});
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->label(), nullptr);
        captions.push_back(level->label()->string());
        EXPECT_EQ(layer->lockOf(level), nullptr);
    }
    // The third level is not counted: the fourth takes its number.
    EXPECT_EQ(captions, (std::vector<std::string>{"1", "2", "3", "3", "4"}));
    // Page one counts four of its five levels, so the numbering goes on with 5.
    EXPECT_EQ(layer->itemView()->getSelectedItem({2, 0})->label()->string(), "5");
    // The completed mark sits on the second box.
    EXPECT_EQ(layer->itemView()->getSelectedItem({1, 1})->childCount(),
              layer->itemView()->getSelectedItem({1, 0})->childCount() + 1);

    // The level's step picture is queued, and with no loading screen to fetch it the menu stays as it was.
    testing_support::LogCapture log;
    tapItem(layer, {1, 3});
    step(60);
    EXPECT_EQ(screen(), "LayerMenu");
    EXPECT_TRUE(settings().isRoot());
    // The tap is not ignored: the menu tries to move on, finds no screen to open, logs it once and
    // goes back to the root.
    EXPECT_EQ(log.count("opens nothing"), 1);

    framework::Hooks::shared().loadingScene = [] {
        Scene* scene = Scene::create();
        scene->addChild(make<LevelScreen>());
        return scene;
    };
    tapItem(layer, {1, 3});
    step(60);
    EXPECT_EQ(screen(), "LevelScreen");
    // The path goes by place, not by caption: box 3 is the fourth place, so the item is ITEM1_4_
    // although its label reads 3. The selection array below lists the level before its page.
    EXPECT_EQ(settings().currentItem(), "ITEM1_4_");
    EXPECT_EQ(ZUBDataManager::SharedZUBDataManager()->getParentSelectionArray(-1, -1), (std::vector<int>{4, 1}));
}

TEST_F(Menu, ALaunchersBoxOpensItsSubAppThroughTheLoadingScreen) {
    framework::StringTable table = levelPages(0);
    table["APP_TYPE"] = "MULTIAPP";
    // ITEM1_2 is the second box of the first page, the one tapped as {1, 1}. These keys name the
    // app that the box leads to.
    table["ITEM1_2_APP_CONFIG_USER_NAME"] = "VUD";
    table["ITEM1_2_APP_CONFIG_APP_NAME"] = "GUIDEAPP";
    LayerMenu* layer = open(table);
    // Without a loading screen the launcher stays itself.
    tapItem(layer, {1, 1});
    step(40);
    // The move into the other app has to be undone as a whole. If only the screen stayed, later
    // lookups would use the other app's configuration.
    EXPECT_TRUE(ZUBSettings::isAppRoot());
    EXPECT_TRUE(settings().isRoot());
    EXPECT_EQ(screen(), "LayerMenu");

    framework::Hooks::shared().loadingScene = [] {
        Scene* scene = Scene::create();
        scene->addChild(make<LevelScreen>());
        return scene;
    };
    tapItem(layer, {1, 1});
    step(40);
    EXPECT_EQ(screen(), "LevelScreen");
    EXPECT_FALSE(ZUBSettings::isAppRoot());
    EXPECT_EQ(ZUBUtils::getConfigAppName(), "GUIDEAPP");
    // The other app begins with nothing but its settings file queued; its remaining files are not
    // known before that is read.
    EXPECT_EQ(ZUBFilesListManager::SharedZUBFilesListManager()->getFilesList(),
              (std::vector<std::string>{"settings.xml"}));
}

TEST_F(Menu, PricedLevelsAreLockedButTheFirst) {
    LayerMenu* layer = open(levelPages(50));
    EXPECT_EQ(layer->lockOf(layer->itemView()->getSelectedItem({1, 0})), nullptr);
    EXPECT_NE(layer->lockOf(layer->itemView()->getSelectedItem({1, 1})), nullptr);
    // Only the very first level is free. The first box of the second page is locked like the
    // others.
    EXPECT_NE(layer->lockOf(layer->itemView()->getSelectedItem({2, 0})), nullptr);
    tapItem(layer, {1, 1});
    ZUBPopUp* ask = popup(layer);
    ASSERT_NE(ask, nullptr);
    // The price is 50 and the balance 0, so the locked level leads straight to the popup about
    // missing coins.
    EXPECT_EQ(ask->popupId(), LayerMenu::kPopupNotEnoughCoins);
}

TEST_F(Menu, BrokenContentGivesAShorterMenu) {
    // Each case changes one count: a negative or zero count gives no items, and a huge one is cut
    // to the menu's own limit.
    const struct {
        const char* key;
        const char* value;
        int items;
    } cases[] = {
        {"ITEMS_COUNT", "-3", 0},
        {"ITEMS_COUNT", "1000000", kMaxMenuItems},
        {"PAGES_COUNT", "1000000", kMaxMenuPages},
        {"PAGES_COUNT", "0", 0},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture log;
        // Every case also asks for a million levels on a page, so the cases with pages test that
        // count too.
        framework::StringTable table{{c.key, c.value}, {"PAGES_LEVELS_COUNT", "1000000"}};
        use(table);
        // Pictures that are not there: the items keep their places, and say so.
        settings().setTable([&] {
            framework::StringTable t = settings().table();
            t["ITEMS_ICON_FILENAME"] = "missing";
            t["PAGES_LEVELS_ICON_FILENAME"] = "missing";
            return t;
        }());
        // No scene owns this layer, so the Ref keeps it alive for the rest of the case. It must be
        // created even when there is nothing to show.
        Ref<LayerMenu> layer = LayerMenu::create();
        ASSERT_TRUE(layer) << c.key << " " << c.value;
        // With no items there may be no view at all, which counts as 0.
        const int shown = layer->itemView() ? layer->itemView()->itemsCount() : 0;
        EXPECT_EQ(shown, c.items) << c.key << " " << c.value;
        if (c.items > 0) {
            EXPECT_GE(log.count("missing"), 1) << c.key;
        }
        if (std::string(c.value) == "1000000") {
            EXPECT_GE(log.count("cut to"), 1) << c.key;
        }
        // An empty path names no item and must be refused, also when the menu has no items.
        EXPECT_FALSE(layer->ZUBSmartViewCallBack(std::vector<int>{}));
        step(2);
    }
}

}  // namespace
