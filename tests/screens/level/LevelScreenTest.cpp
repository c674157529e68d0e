// The frame of a level screen driven as a player does: a small level screen on the real engine, stepped frame by
// frame, with stand-in menu and level screens in the routing table.
#include "screens/level/LevelScreen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// The smallest level screen: it shows its menu at once and counts what the frame asks of it.
class SmallLevel : public LevelScreen {
public:
    SmallLevel() : LevelScreen(LevelStyle{}) {}
    static SmallLevel* create() { return make<SmallLevel>(); }
    std::string screenName() const override { return "SmallLevel"; }

    // The stored mark is read before showMenu(), so that whatever the frame decides from
    // completed_ while showing the menu already fits a solved level.
    void buildLevel() override {
        completed_ = isLevelCompleted();
        showMenu();
    }
    void enableTools() override { ++toolsOn; }
    void disableTools() override { ++toolsOff; }
    // The order of the conditions matters: payPendingPrice() runs just for OK on the tool's own
    // popup, so Cancel or another popup's answer takes no coins here. `paid` counts the payments
    // that succeeded, not the OK presses.
    void answerPopup(int popupId, int button) override {
        if (popupId == kToolPopup && button == ZUBPopUp::kButtonOK && payPendingPrice()) ++paid;
    }
    // The price has to be stored before the popup can be answered, because answerPopup() takes the
    // amount from pendingPrice_. Touches go off first, so the level cannot be played under the
    // popup.
    void askForTool(int price) {
        disableTouches();
        pendingPrice_ = price;
        ZUBPopUp::showPopup(kToolPopup, this, Color3B::white(), "Tool", "Use it?", ZUBPopUp::kButtonsBoth,
                            ZUBPopUp::kAlignCentre);
    }
    // A popup that has been answered may still be among the children while it leaves the screen.
    // Asking for holdsSession() skips it, so a test can look for the following popup, or for none,
    // without stepping a frame. With several that hold a session, the last child wins.
    ZUBPopUp* popup() const {
        ZUBPopUp* shown = nullptr;
        for (Node* child : children())
            if (auto* p = dynamic_cast<ZUBPopUp*>(child); p && p->holdsSession()) shown = p;
        return shown;
    }

    static constexpr int kToolPopup = 12;
    int toolsOn = 0, toolsOff = 0, paid = 0;
};

// A stand-in for another screen, known by its name.
class Stand : public Layer {
public:
    explicit Stand(std::string name) : name_(std::move(name)) {}
    std::string screenName() const override { return name_; }
    static Scene* scene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(make<Stand>(name));
        return scene;
    }

private:
    std::string name_;
};

// Every test here starts from the same small art, routes and hooks. The usual order is use() for
// the settings, open() for the path, then show(), because the level reads both while it is being
// built.
class LevelFrame : public ::testing::Test {
protected:
    LevelFrame() {
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "btn_facebook_post"})
            folders.picture(std::string(name) + "@hd.png", 80, 80);
        // The sizes differ on purpose of the checks below: a width of 360 tells the theme's
        // picture from the plain next-level one at 300.
        folders.picture("btn_next_level@hd.png", 300, 110);
        folders.picture("btn_theme_end@hd.png", 360, 120);
        folders.picture("btn_big_facebook_post@hd.png", 400, 130);
        folders.picture("btn_link@hd.png", 110, 110);
        for (const char* name : {"popup@hd.png", "buttonOK@hd.png", "buttonX@hd.png", "coin@hd.png", "coins_bk@hd.png"})
            folders.picture(name, 60, 60);
        folders.picture("pixel.png", 1, 1);

        auto& hooks = framework::Hooks::shared();
        hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return Stand::scene("Menu"); };
        // QUIZ is the APP_TYPE that use() stores. The route builds a fresh SmallLevel at each
        // call, so opening the next level yields a new layer under the same screen name.
        hooks.screens[{ZUBFilesListManager::kLevel, "QUIZ"}] = [] {
            Scene* scene = Scene::create();
            scene->addChild(SmallLevel::create());
            return scene;
        };
        hooks.loadingScene = [] { return Stand::scene("Loading"); };
        // The comma expression counts the call and then reports true, as if a video had been
        // shown.
        hooks.showRewardedVideo = [this](bool) { return ++videos, true; };
        hooks.openShop = [this](Node*) { ++shops; };
        hooks.bannerHeight = [] { return 50.f; };
    }
    // The destructor's body runs before the members are destroyed, so the director lets go of its
    // scenes while the GL context and the folders still exist.
    ~LevelFrame() override { Director::shared().end(); }

    // Settings of a quiz whose item ITEM1 lists `pages` pages of `levels` levels, a rewarded video at every draw,
    // and text questions, so that a level needs no pictures and opens without the loading screen.
    static void use(framework::StringTable extra, int pages = 3, int levels = 10) {
        framework::StringTable table{{"APP_TYPE", "QUIZ"},
                                     {"ITEM1_PAGES_COUNT", std::to_string(pages)},
                                     {"ITEM1_PAGES_LEVELS_COUNT", std::to_string(levels)},
                                     {"ANDROID_ADS_REWARDS_ON_FAILURE_RATE", "1"},
                                     {"ITEMS_STEPS_TEXT_ONLY", "YES"},
                                     {"COINS_INIT", "100"}};
        // The test's own entries are laid over the defaults, so a test can turn a default around,
        // as {"ITEMS_STEPS_TEXT_ONLY", "NO"} does.
        for (auto& [key, value] : extra) table[key] = value;
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
    }
    // The menu ITEM1 (below `above`) opens a level, as the menu does.
    static void open(int page, int index, const std::vector<std::string>& above = {}) {
        ZUBSettings* s = ZUBSettings::sharedZUBSettings();
        for (const std::string& key : above) s->addkeyitem(key);
        s->addkeyitem("ITEM1");
        // Saved while ITEM1 is the last key, so the values land under ITEM1_SELECTION_PAGE and
        // ITEM1_SELECTION_IDX. After the level's key is added, the end of the path is no longer
        // the menu.
        ZUBDataManager::SharedZUBDataManager()->saveSelection(page, index);
        s->addkeyitem(LevelProgress::selectionKey({.index = index, .page = page}));
    }
    SmallLevel* show() {
        Scene* scene = Scene::create();
        SmallLevel* screen = SmallLevel::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        // One frame puts the new scene on stage without using up the delay after which the menu
        // turns touches on, so tests can still look at the state before it.
        step();
        return screen;
    }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }
    // The cast cuts off a part of a frame, and the extra frame makes up for it: 0.5 seconds become
    // 31 frames, a little more than asked and not less.
    static void seconds(float s) { step(static_cast<int>(s * 60) + 1); }
    static std::string running() {
        Scene* scene = Director::shared().runningScene();
        return scene ? scene->screenName() : "";
    }
    static std::vector<std::string> path() { return ZUBSettings::sharedZUBSettings()->getCurrentItemTree(); }
    // The default of -1 keeps a missing key apart from a stored 0, which is a real page number for
    // a menu without pages.
    static int stored(const std::string& key) { return ZUBUserData::sharedZUBUserData()->getIntegerForKey(key, -1); }

    // Members are built in the order they are declared, so the GL context exists before the
    // folders and before the constructor's body.
    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    int videos = 0, shops = 0;
};

// `pages` and `levels` go into the settings, `page` and `index` name the level that is opened, and
// the rest is what has to be found after the next-level button is pressed.
struct OnCase {
    const char* name;
    int pages, levels, page, index;
    std::vector<std::string> nextPath;
    int storedPage, storedIndex;
};

void PrintTo(const OnCase& c, std::ostream* out) {
    *out << c.name;
}

// LevelFrame already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class NextLevelButton : public LevelFrame, public ::testing::WithParamInterface<OnCase> {};

TEST_P(NextLevelButton, OpensTheNextLevelAndAsksForAVideo) {
    const OnCase& c = GetParam();
    use({}, c.pages, c.levels);
    open(c.page, c.index);
    SmallLevel* screen = show();
    seconds(1.1f);
    screen->setIsLevelComplete();
    screen->showNextLevelButton();
    ASSERT_NE(screen->nextLevelButton(), nullptr);
    seconds(0.6f);

    // The path, the selection, the mark and the video are checked straight after the press with no
    // frame between, so all of them have to happen inside the button's callback and not at the end
    // of the transition.
    screen->nextLevelButton()->activate();
    // The next level's key replaces the old one instead of being added to it: from ITEM1, ITEM1_10
    // with ten levels a page, the path becomes ITEM1, ITEM2_1, and page 2 with index 1 is stored.
    EXPECT_EQ(path(), c.nextPath);
    EXPECT_EQ(stored("ITEM1_SELECTION_PAGE"), c.storedPage);
    EXPECT_EQ(stored("ITEM1_SELECTION_IDX"), c.storedIndex);
    EXPECT_TRUE(ZUBUserData::sharedZUBUserData()->getBoolForKey("ZUBLVO_ITEM1_" + c.nextPath.back()));
    EXPECT_EQ(videos, 1);
    // Touches stay off on the level being left, so a second tap during the transition cannot move
    // the path on again.
    EXPECT_FALSE(screen->isTouchEnabled());
    seconds(0.6f);
    EXPECT_EQ(running(), "SmallLevel");
    // Both levels answer to the name SmallLevel, so the name alone would not show a change. The
    // first child of the running scene has to be another layer.
    EXPECT_NE(Director::shared().runningScene()->children().front(), screen);
}

INSTANTIATE_TEST_SUITE_P(Cases, NextLevelButton,
                         ::testing::Values(OnCase{"LastOfAPage", 3, 10, 1, 10, {"ITEM1", "ITEM2_1"}, 2, 1},
                                           OnCase{"Pageless", 0, 10, 0, 4, {"ITEM1", "ITEM5"}, 0, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFrame, AfterTheLastLevelTheThemedButtonLeadsTwoKeysUpWithoutAVideo) {
    use({{"QUIZ_BUTTON_NEXT_THENE_IMAGE_FILENAME", "btn_theme_end"}, {"QUIZ_BUTTON_NEXT_THEME_TEXT", "All done"}});
    // Level 10 of page 3 is the last one, and the path is ITEM2, ITEM1, ITEM3_10. Going two keys
    // up drops the level and its menu and leaves ITEM2.
    open(3, 10, {"ITEM2"});
    SmallLevel* screen = show();
    EXPECT_FALSE(screen->progress().hasNext());
    screen->setIsLevelComplete();
    screen->showNextLevelButton();
    MenuItemSprite* next = screen->nextLevelButton();
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->contentSize().width, 360);  // the theme's picture
    bool captioned = false;
    for (Node* child : next->children())
        if (auto* label = dynamic_cast<Label*>(child)) captioned = label->string() == "All done";
    EXPECT_TRUE(captioned);

    seconds(1.1f);
    next->activate();
    EXPECT_EQ(path(), std::vector<std::string>{"ITEM2"});
    seconds(0.6f);
    EXPECT_EQ(running(), "Menu");
    // use() asks for a video at every draw, so a count of 0 shows that this way out does not draw
    // at all.
    EXPECT_EQ(videos, 0);
}

// Neither way out can build a screen here: first the next level, then the menu. The path and the
// selection have to read as before the press, or the stored place would no longer match the level
// on screen.
TEST_F(LevelFrame, WithoutANextScreenTheLevelStaysAsItWas) {
    use({{"ITEMS_STEPS_TEXT_ONLY", "NO"}});
    framework::Hooks::shared().loadingScene = nullptr;  // the step pictures are missing and nothing loads them
    open(1, 3);
    SmallLevel* screen = show();
    seconds(1.1f);
    screen->setIsLevelComplete();
    screen->showNextLevelButton();
    // The capture starts after the setup, so the count below covers the press alone.
    testing_support::LogCapture log;
    screen->nextLevelButton()->activate();
    EXPECT_EQ(path(), (std::vector<std::string>{"ITEM1", "ITEM1_3"}));
    // The next level would have stored 4, so 3 shows that the selection was left or put back.
    EXPECT_EQ(stored("ITEM1_SELECTION_IDX"), 3);
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_EQ(log.count("staying on this one"), 1);

    // With the routes gone the back button has no menu to open either, and the path must keep its
    // level key.
    framework::Hooks::shared().screens.clear();
    screen->btnBackCallBack(nullptr);
    EXPECT_EQ(path(), (std::vector<std::string>{"ITEM1", "ITEM1_3"}));
    EXPECT_TRUE(screen->isTouchEnabled());
    // Long enough for a transition to finish, had one been started by mistake.
    seconds(0.6f);
    EXPECT_EQ(running(), "SmallLevel");
}

TEST_F(LevelFrame, ASolvedLevelOpensCompletedUnlessKeptOpen) {
    use({});
    open(1, 2);
    // The key is the mark's prefix, the menu's key and the level's key. It has to be written
    // before show(), since buildLevel() reads it.
    ZUBUserData::sharedZUBUserData()->setBoolForKey("ZUBLVC_ITEM1_ITEM1_2", true);
    SmallLevel* solved = show();
    EXPECT_TRUE(solved->isCompleted());
    ASSERT_NE(solved->nextLevelButton(), nullptr);
    // Its touches come on without its tools.
    seconds(1.1f);
    EXPECT_TRUE(solved->isTouchEnabled());
    EXPECT_EQ(solved->toolsOn, 0);

    // The path and the mark are still those of the level above, so show() opens the same solved
    // level again and the setting alone makes the difference.
    use({{"QUIZ_ANSWER_SOLVED_LEVEL_REMAIN_OPEN", "YES"}});
    SmallLevel* open = show();
    EXPECT_FALSE(open->isCompleted());
    EXPECT_TRUE(open->progress().solvedBefore());
    EXPECT_EQ(open->nextLevelButton(), nullptr);
    seconds(1.1f);
    EXPECT_EQ(open->toolsOn, 1);
}

TEST_F(LevelFrame, TouchesStayOffWhileAPopupIsShown) {
    use({});
    open(1, 1);
    SmallLevel* screen = show();
    // After the single frame of show() the delayed switch has not fired yet, which lets the popup
    // open before it.
    EXPECT_FALSE(screen->isTouchEnabled());
    // The menu's delayed switch fires while the popup waits.
    screen->showNotEnoughCoinsDialog();
    ASSERT_NE(screen->popup(), nullptr);
    EXPECT_EQ(screen->popup()->popupId(), LevelScreen::kPopupNotEnoughCoins);
    // The other tests find touches on after 1.1 seconds, so within 1.5 the switch has come due
    // under the open popup and must have had no effect.
    seconds(1.5f);
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_FALSE(screen->coins()->isEnabled());
    EXPECT_EQ(screen->toolsOn, 0);

    // Closing it brings touches back and opens no shop.
    screen->popup()->callBackButtonCancel(nullptr);
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_TRUE(screen->isKeypadEnabled());
    EXPECT_TRUE(screen->coins()->isEnabled());
    // Exactly one: the tools held back by the popup come on when it closes, and not a second time
    // for the missed switch.
    EXPECT_EQ(screen->toolsOn, 1);
    EXPECT_EQ(shops, 0);
    seconds(0.5f);

    // OK opens the shop.
    screen->showNotEnoughCoinsDialog();
    screen->popup()->callBackButtonOK(nullptr);
    EXPECT_EQ(shops, 1);
}

TEST_F(LevelFrame, AToolPopupPaysWhenTheBalanceAllowsAndOtherwiseOffersTheShop) {
    use({});
    open(1, 1);
    SmallLevel* screen = show();
    seconds(1.1f);
    // The balance is 100, so a price of 150 cannot be paid. OK on the tool's popup leads to the
    // shop offer, and touches stay off because one popup follows the other.
    screen->askForTool(150);
    screen->popup()->callBackButtonOK(nullptr);
    EXPECT_EQ(screen->paid, 0);
    ASSERT_NE(screen->popup(), nullptr);
    EXPECT_EQ(screen->popup()->popupId(), LevelScreen::kPopupNotEnoughCoins);
    EXPECT_FALSE(screen->isTouchEnabled());
    screen->popup()->callBackButtonCancel(nullptr);
    seconds(0.5f);

    screen->askForTool(60);
    screen->popup()->callBackButtonOK(nullptr);
    EXPECT_EQ(screen->paid, 1);
    // 100 coins less the price of 60. The refused 150 before it has taken nothing.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
    EXPECT_EQ(screen->popup(), nullptr);
}

TEST_F(LevelFrame, TheShareRewardPopupPaysAndSendsTheShareButtonsAway) {
    use({{"FACEBOOK_IS_ACTIVE", "YES"}, {"FACEBOOK_POST_REWARD_COINS_AMOUNT", "40"}});
    auto& hooks = framework::Hooks::shared();
    hooks.socialSessionOpen = [] { return true; };
    // The post hook does nothing, so no answer comes by itself. The test hands in the successful
    // response through postFeedResponse() when it is ready.
    hooks.socialPostFeed = [](const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&) {};
    open(1, 1);
    SmallLevel* screen = show();
    seconds(1.1f);
    screen->setIsLevelComplete();
    screen->showLevelCompleteButtons();
    seconds(1.0f);
    ASSERT_NE(screen->largeShareButton(), nullptr);
    // Measured once the button has arrived, to show later that it slides away at its full size
    // instead of shrinking.
    const float scale = screen->largeShareButton()->scale();

    screen->largeShareButton()->activate();
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    ASSERT_NE(screen->popup(), nullptr);
    EXPECT_EQ(screen->popup()->popupId(), ScreenChrome::kPopupShareReward);
    EXPECT_FALSE(screen->largeShareButton()->isEnabled());
    seconds(0.6f);
    // The button's right edge has passed the window's left edge, give or take a unit.
    EXPECT_LT(screen->largeShareButton()->boundingBox().maxX(), 1);
    EXPECT_FLOAT_EQ(screen->largeShareButton()->scale(), scale);
    EXPECT_EQ(screen->largeShareLabel()->opacity(), 0);

    screen->popup()->callBackButtonOK(nullptr);
    // The starting 100 and the reward of 40, read after OK has been pressed.
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 140);
    EXPECT_TRUE(screen->isTouchEnabled());
}

TEST_F(LevelFrame, TheBackKeyFollowsTheBackButton) {
    use({});
    // Opened straight at the root, the level has no back button, and the key does nothing.
    SmallLevel* root = show();
    seconds(1.1f);
    ASSERT_TRUE(root->isKeypadEnabled());
    EXPECT_FALSE(root->backButton()->isVisible());
    root->keyBackClicked();
    seconds(0.6f);
    EXPECT_EQ(running(), "SmallLevel");

    open(1, 1);
    SmallLevel* below = show();
    seconds(1.1f);
    EXPECT_TRUE(below->backButton()->isVisible());
    below->keyBackClicked();
    // Back takes one key off, the level's own, so ITEM1, ITEM1_1 becomes ITEM1. The themed button
    // after the last level takes two.
    EXPECT_EQ(path(), std::vector<std::string>{"ITEM1"});
    EXPECT_FALSE(below->isTouchEnabled());
    seconds(0.6f);
    EXPECT_EQ(running(), "Menu");
}

struct PlaceCase {
    const char* name;
    bool facebook;
    const char* link;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class CompleteButtons : public LevelFrame, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(CompleteButtons, StandWhereTheFrameLaysThemOut) {
    const PlaceCase& c = GetParam();
    use({{"FACEBOOK_IS_ACTIVE", c.facebook ? "YES" : "NO"},
         {"FACEBOOK_POST_REWARD_COINS_AMOUNT", "40"},
         {"QFACEBOOK_POST_REWARD_COINS_AMOUNT", "40"},
         {"ITEM1_ITEM1_1_ANDROID_LINK", c.link},
         {"QUIZ_BUTTON_LINK_IMAGE_FILENAME", "btn_link"},
         {"QUIZ_ANSWER_SOLVED_ANIMATION_DURATION", "0.4"}});
    open(1, 1);
    SmallLevel* screen = show();
    seconds(1.1f);
    // A coin of the reward, still flying, stays over the buttons.
    Sprite* coin = Sprite::create("coin@hd.png");
    // The coin is added before the buttons and at the plain order 0, so it would end up beneath
    // them unless the frame keeps children with this tag on top.
    screen->addChild(coin, 0, LevelScreen::kFlyingCoinTag);
    screen->setIsLevelComplete();
    screen->showLevelCompleteButtons();

    const float w = 640;
    MenuItemSprite* next = screen->nextLevelButton();
    ASSERT_NE(next, nullptr);
    // The bounding box includes the button's scale, so the expected places below hold for whatever
    // size the frame gives it.
    const float h = next->boundingBox().size.height;
    // With its centre half a height below 0, the button's top edge just touches the bottom of the
    // window. This is the start of its slide, read before a frame has passed.
    EXPECT_FLOAT_EQ(next->position().y, -h / 2);  // below the bottom edge
    EXPECT_EQ(screen->children().back(), coin);
    // Longer than the 0.4 seconds set as the animation's duration, so the buttons have come to
    // rest.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(next->position().x, w / 2);
    // The banner is 50 high and the button's centre stands 0.55 of its height above it, leaving a
    // gap of 0.05. A button 110 high would have its centre at 110.5 and its lower edge at 55.5.
    EXPECT_FLOAT_EQ(next->position().y, 50 + 0.55f * h);
    EXPECT_FLOAT_EQ(screen->nextLevelStrip()->position().y, next->position().y);
    EXPECT_TRUE(screen->coins()->isEnabled());
    EXPECT_TRUE(screen->backButton()->isEnabled());

    MenuItemSprite* back = screen->backButton();
    // Positions are centres, so half the height is taken off to reach the back button's lower
    // edge, from which the share and link buttons are laid out.
    const float underBack = back->position().y - back->boundingBox().size.height / 2;
    MenuItemSprite* share = screen->largeShareButton();
    MenuItemSprite* link = screen->linkButton();
    EXPECT_EQ(share != nullptr, c.facebook);
    EXPECT_EQ(link != nullptr, *c.link != 0);
    if (share) {
        const Size box = share->boundingBox().size;
        // A centre 0.65 of the height down leaves a gap of 0.15 under the back button: 19.5 for a
        // button 130 high.
        EXPECT_FLOAT_EQ(share->position().y, underBack - 0.65f * box.height);
        // Beside a link the share button moves to the left, 0.05 of its width from the edge. At a
        // width of 400 its centre is at 220 and it spans 20 to 420. Alone it is centred.
        EXPECT_FLOAT_EQ(share->position().x, link ? 0.55f * box.width : w / 2);
        EXPECT_EQ(screen->largeShareLabel()->string(), "Share with friends get 40 FREE Coins");
    }
    if (link) {
        EXPECT_EQ(link->opacity(), 255);
        const Size box = link->boundingBox().size;
        if (share) {
            // The right margin is taken from the share button's width, not the link's, so both
            // sides match. With widths of 400 and 110 the link's centre is at 640 - 55 - 20 = 565,
            // and it spans 510 to 620.
            EXPECT_FLOAT_EQ(link->position().x, w - box.width / 2 - 0.05f * share->boundingBox().size.width);
            EXPECT_FLOAT_EQ(link->position().y, share->position().y);
            EXPECT_LT(share->boundingBox().maxX(), link->boundingBox().minX());
        } else {
            EXPECT_FLOAT_EQ(link->position().x, w / 2);
            // Alone, the link takes the share button's place, but the drop is reckoned from its
            // own height.
            EXPECT_FLOAT_EQ(link->position().y, underBack - 0.65f * box.height);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompleteButtons,
                         ::testing::Values(PlaceCase{"ShareAndLink", true, "https://example.org/harbour"},
                                           PlaceCase{"ShareAlone", true, ""},
                                           PlaceCase{"LinkAlone", false, "https://example.org/harbour"},
                                           PlaceCase{"NextAlone", false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
