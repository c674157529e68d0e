/*
 * Builds bare screens around the chrome and checks where the buttons stand, how the switches and
 * the login pair swap, and when the daily and share rewards pay. Every test sets the settings
 * table first and shows a screen afterwards, since a screen builds its buttons from the table and
 * its style while it is being created. The fixture supplies pictures of known size, a fixed clock
 * and frames run by hand, so positions can be worked out in points and delays counted in frames.
 * Popups are found among the screen's children and answered by calling their button handlers
 * directly, while the social network is a set of hooks that record what they are asked.
 */
#include "screens/chrome/ScreenChrome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

// The smallest screen that carries the chrome: it counts how often its touches are switched.
class FramedScreen : public ScreenChrome {
public:
    // The style and the Facebook flag go in before init(), because init() builds the buttons from
    // them. autorelease() leaves ownership with the engine, so a test must not delete the returned
    // screen; the scene it is added to keeps it alive.
    static FramedScreen* create(const ChromeStyle& style, bool facebook = false) {
        auto* screen = new FramedScreen();
        screen->chrome = style;
        screen->facebookActive_ = facebook;
        screen->init();
        screen->autorelease();
        return screen;
    }
    // Goes straight to Layer::init() and then builds only the counter and the buttons, so the
    // chrome is all there is on the screen.
    bool init() override {
        if (!Layer::init()) return false;
        loadCoinsMenu();
        initButtons();
        return true;
    }
    void btnBackCallBack(MenuItem*) override { ++backs; }
    void enableTouches() override { touchesOn = true; }
    void disableTouches() override { touchesOn = false; }
    // Turns the touches on before passing the answer on, so touchesOn stays false for as long as a
    // popup waits for its answer.
    void CallBackZUBPopup(int popupId, int button) override {
        enableTouches();
        answerChromePopup(popupId, button);
    }
    // Looks at direct children only and gives the first popup in child order, or null if none is
    // shown. Tests use the null to prove that nothing popped up.
    ZUBPopUp* popup() const {
        for (Node* child : children())
            if (auto* shown = dynamic_cast<ZUBPopUp*>(child)) return shown;
        return nullptr;
    }
    int backs = 0;
    // Starts true, so a false can only come from the chrome or from the test itself.
    bool touchesOn = true;
};

// Fixture with a fixed morning, placeholder art and a real graphics context; each test gets new
// folders and ends the director after itself.
class Chrome : public ::testing::Test {
protected:
    Chrome() {
        Clock::setLocal(2026, 3, 3, 10, 0);
        // The top buttons are all 80 by 80, which makes the first button's centre 40 points from
        // the left edge and every expected position below a plain sum.
        for (const char* name : {"button7", "btn_shop", "btn_music_on", "btn_music_off", "btn_sound_on",
                                 "btn_sound_off", "btn_facebook_post", "btn_facebook_login", "btn_facebook_logout"})
            folders.picture(std::string(name) + "@hd.png", 80, 80);
        for (const char* name :
             {"popup@hd.png", "buttonOK@hd.png", "buttonX@hd.png", "coin@hd.png", "coin_big@hd.png", "coins_bk@hd.png"})
            folders.picture(name, 60, 60);
        folders.picture("pixel.png", 1, 1);
    }
    // Runs before the members are destroyed, so the director lets go of its scenes while the
    // graphics context and the folders still exist.
    ~Chrome() override { Director::shared().end(); }

    // Replaces the whole table rather than adding to it: keys from an earlier call in the same
    // test are gone, and use({}) leaves every key unset.
    static void use(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }
    // Makes the new scene the running one and plays one frame. A test may call this several times,
    // but it should finish with one screen before showing the next, as the scene holding the
    // earlier one is replaced.
    FramedScreen* show(const ChromeStyle& style, bool facebook = false) {
        Scene* scene = Scene::create();
        FramedScreen* screen = FramedScreen::create(style, facebook);
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        step();
        return screen;
    }
    // Plays frames of a sixtieth of a second each, so step(30) is half a second of actions and
    // timers, whatever the real time spent.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.f / 60);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

// A default style stands for the root menu, where the back button is hidden. This gives the style
// of a screen below it, so back shows and takes the first slot.
ChromeStyle below(ChromeStyle::Row row = ChromeStyle::Row::Menu) {
    ChromeStyle style;
    style.root = false;
    style.row = row;
    return style;
}

TEST_F(Chrome, TheRowWrapsAfterItsCountAndTheGuideRowDoesNot) {
    use({{"APP_MENU_BUTTONS_PER_ROW", "2"}, {"APP_BACKGROUND_MUSIC_ENABLED", "YES"}});
    FramedScreen* menu = show(below());
    // Back, music and sound take slots; buttons are 80 pixels at @hd, so 80 points, and the gap is a fifth of one.
    ASSERT_EQ(menu->rowList().size(), 3u);
    // The window is 640 by 960 points, so a first button flush with the top left corner has its
    // centre at 40 and 960 - 40 = 920.
    EXPECT_FLOAT_EQ(menu->backButton()->position().x, 40);
    EXPECT_FLOAT_EQ(menu->backButton()->position().y, 920);
    EXPECT_FLOAT_EQ(menu->musicOnButton()->position().x, 40 + 80 + 16);
    // With two to a row, back and music fill the first one at x 40 and 136. Sound starts the next
    // at x 40, one button and one gap lower: 920 - 96 = 824.
    EXPECT_FLOAT_EQ(menu->soundOnButton()->position().x, 40);
    EXPECT_FLOAT_EQ(menu->soundOnButton()->position().y, 920 - 80 - 16);
    // Each off button shares its on button's slot.
    EXPECT_EQ(menu->soundOffButton()->position(), menu->soundOnButton()->position());

    // The same table still asks for two per row, yet the guide keeps all three on one line with a
    // fixed gap of 5, which puts sound at 40 + 170 = 210.
    FramedScreen* guide = show(below(ChromeStyle::Row::Guide));
    EXPECT_FLOAT_EQ(guide->musicOnButton()->position().x, 40 + 80 + 5);
    EXPECT_FLOAT_EQ(guide->soundOnButton()->position().x, 40 + 2 * (80 + 5));
    EXPECT_FLOAT_EQ(guide->soundOnButton()->position().y, 920);
}

TEST_F(Chrome, SwitchesHiddenOffTheRootLeaveTheirSlotAndTheBackKeyNeedsAVisibleBack) {
    use({{"APP_MENU_BUTTON_MUSIC_ONLY_ON_ROOT_MENU", "YES"}, {"APP_BACKGROUND_MUSIC_ENABLED", "YES"}});
    FramedScreen* sub = show(below());
    EXPECT_FALSE(sub->musicOnButton()->isVisible());
    EXPECT_FALSE(sub->musicOffButton()->isVisible());
    // This is the second slot, at 136. Had the hidden music pair kept its place, sound would stand
    // at 40 + 2 * 96 = 232.
    EXPECT_FLOAT_EQ(sub->soundOnButton()->position().x, 40 + 80 + 16);
    sub->keyBackClicked();
    EXPECT_EQ(sub->backs, 1);

    // On the root it is the back button that is hidden, so music moves into the first slot and the
    // back key has no effect.
    FramedScreen* root = show(ChromeStyle{});
    EXPECT_FALSE(root->backButton()->isVisible());
    EXPECT_FLOAT_EQ(root->musicOnButton()->position().x, 40);
    root->keyBackClicked();
    EXPECT_EQ(root->backs, 0);
    // A screen that does not honour the root-only keys shows the music anyway.
    ChromeStyle arcade = below();
    arcade.honourOnlyOnRoot = false;
    EXPECT_TRUE(show(arcade)->musicOnButton()->isVisible());
}

TEST_F(Chrome, AMusicSwitchTurnedOffShowsItsOffButtonAndOneTapTurnsItBackOn) {
    use({{"APP_BACKGROUND_MUSIC_ENABLED", "YES"}});
    // Two separate things decide the pair: the table says whether the app has music at all, the
    // audio manager whether it is switched on. The manager is set before the screen is shown, so
    // the off button must be the visible one from the start.
    SharedZUBAudioManager()->setMusicActive(false);
    FramedScreen* screen = show(ChromeStyle{});
    EXPECT_FALSE(screen->musicOnButton()->isVisible());
    EXPECT_TRUE(screen->musicOffButton()->isVisible());
    screen->musicOffButton()->activate();
    EXPECT_TRUE(SharedZUBAudioManager()->isMusicActive());
    EXPECT_TRUE(screen->musicOnButton()->isVisible());
    EXPECT_FALSE(screen->musicOffButton()->isVisible());
    EXPECT_EQ(screen->musicOnButton()->position(), screen->musicOffButton()->position());

    // Without music in the app there is nothing to switch, and the pair takes no slot.
    use({});
    FramedScreen* quiet = show(ChromeStyle{});
    EXPECT_FALSE(quiet->musicOnButton()->isVisible());
    EXPECT_FALSE(quiet->musicOffButton()->isVisible());
    EXPECT_FLOAT_EQ(quiet->soundOnButton()->position().x, 40);
}

TEST_F(Chrome, TheShopStandsBesideTheCounterByTheScreensRule) {
    use({});
    FramedScreen* portrait = show(ChromeStyle{});
    ZUBCoins* coins = portrait->coins();
    MenuItem* shop = portrait->shopButton();
    // The shop button is scaled to nine tenths of the counter's height. The bounding box is
    // measured because it includes the scale, which the content size does not.
    const float side = 0.9f * coins->contentSize().height;
    EXPECT_NEAR(shop->boundingBox().size.height, side, 0.01f);
    // A portrait menu puts it under the counter at the right edge.
    EXPECT_NEAR(shop->position().x, 640 - side / 2, 0.01f);
    EXPECT_NEAR(shop->position().y, coins->position().y - coins->contentSize().height / 2 - side / 2, 0.01f);

    ChromeStyle level = below(ChromeStyle::Row::Level);
    level.shop = ChromeStyle::Shop::LeftThenScaled;
    FramedScreen* screen = show(level);
    // Placed by its unscaled width of 80, then scaled about its centre.
    EXPECT_NEAR(screen->shopButton()->position().x,
                screen->coins()->position().x - screen->coins()->contentSize().width / 2 - 40, 0.01f);
    EXPECT_FLOAT_EQ(screen->shopButton()->position().y, screen->coins()->position().y);

    use({{"APP_MENU_BUTTON_SHOP_HIDE", "YES"}});
    EXPECT_FALSE(show(ChromeStyle{})->shopButton()->isVisible());
}

TEST_F(Chrome, TheDailyRewardPaysOncePerDayOfTheMonthInWholeTens) {
    // Any draw from 15 to 19 is cut down to 10, so the test holds whatever number comes up.
    // Rounding to the nearest ten would give 20 instead.
    use({{"COINS_REWARD_PER_DAY_MIN", "15"}, {"COINS_REWARD_PER_DAY_MAX", "19"}, {"COINS_INIT", "0"}});
    FramedScreen* screen = show(ChromeStyle{});
    screen->checkForRewards();
    ZUBPopUp* popup = screen->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupId(), ScreenChrome::kPopupDailyReward);
    EXPECT_EQ(screen->dailyRewardAmount(), 10);
    EXPECT_FALSE(screen->touchesOn);
    // The stored month counts from zero, so 3 March is written with 02. A test that writes this
    // key itself must use the same form.
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ZUBRWDT"), "2026-02-03");
    popup->callBackButtonOK(nullptr);
    step(30);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 10);
    EXPECT_TRUE(screen->touchesOn);

    // The day of the month decides: after a reward on 3 March, 3 April pays nothing, while the 4th
    // of a month does pay.
    const struct {
        int month, day, year;
        bool pays;
    } days[] = {{3, 3, 2026, false}, {4, 3, 2026, false}, {3, 4, 2027, true}};
    for (const auto& day : days) {
        // The stored date is put back for every case, because a case that pays stores its own date
        // and would change the outcome of the next.
        ZUBUserData::sharedZUBUserData()->setStringForKey("ZUBRWDT", "2026-02-03");
        Clock::setLocal(day.year, day.month, day.day, 10, 0);
        FramedScreen* later = show(ChromeStyle{});
        later->checkForRewards();
        EXPECT_EQ(later->popup() != nullptr, day.pays) << day.month << "/" << day.day;
    }
}

TEST_F(Chrome, TheDailyRewardIsSavedWithItsDateBeforeThePopupIsAnswered) {
    // The file as the next start reads it, after a kill while the popup shows.
    struct Restarted : ZUBUserData {
        Restarted() { init(); }
    };
    // Equal bounds make the draw certain: 5 coins to start with and a reward of 30 give 35.
    use({{"COINS_REWARD_PER_DAY_MIN", "30"}, {"COINS_REWARD_PER_DAY_MAX", "30"}, {"COINS_INIT", "5"}});
    FramedScreen* screen = show(ChromeStyle{});
    screen->checkForRewards();
    ZUBPopUp* popup = screen->popup();
    ASSERT_NE(popup, nullptr);
    step(30);
    {
        Restarted saved;
        EXPECT_EQ(saved.getIntegerForKey("ZUBCNS"), 35);
        EXPECT_EQ(saved.getStringForKey("ZUBRWDT"), "2026-02-03");
    }
    // The answer pays nothing more.
    popup->callBackButtonOK(nullptr);
    step(30);
    // The label, the amount in memory and the file must agree on 35. If answering the popup paid
    // as well, they would read 65.
    EXPECT_EQ(screen->coins()->label()->string(), "35");
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 35);
    EXPECT_EQ(Restarted().getIntegerForKey("ZUBCNS"), 35);
}

TEST_F(Chrome, ADrawThatRoundsToNothingShowsNothingAndStoresNoDate) {
    // Every draw from 1 to 9 is cut down to 0. As no date is stored either, the day stays open,
    // which is why the second half can be paid without moving the clock.
    use({{"COINS_REWARD_PER_DAY_MIN", "1"}, {"COINS_REWARD_PER_DAY_MAX", "9"}});
    FramedScreen* screen = show(ChromeStyle{});
    screen->checkForRewards();
    EXPECT_EQ(screen->popup(), nullptr);
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ZUBRWDT"), "");

    // A paid reward stops the delayed enabling of touches, so they stay off until the popup is answered.
    use({{"COINS_REWARD_PER_DAY_MIN", "20"}, {"COINS_REWARD_PER_DAY_MAX", "20"}});
    FramedScreen* paid = show(ChromeStyle{});
    paid->enableTouchesAfter(1);
    paid->touchesOn = false;
    paid->checkForRewards();
    // Ninety frames are a second and a half, enough for the delayed enabling to have come through
    // if the reward had not stopped it.
    step(90);
    EXPECT_FALSE(paid->touchesOn);
}

TEST_F(Chrome, BoundsAtTheEndsOfTheRangeDrawBetweenThemWithoutOverflow) {
    const struct {
        const char *least, *most;
    } bounds[] = {{"-2147483648", "2147483647"},
                  {"2147483647", "-1"},
                  {"2147483647", "-2147483648"},
                  {"2147483647", "2147483647"},
                  {"-2147483648", "-2147483648"}};
    for (const auto& bound : bounds) {
        use({{"COINS_REWARD_PER_DAY_MIN", bound.least}, {"COINS_REWARD_PER_DAY_MAX", bound.most}});
        FramedScreen* screen = show(ChromeStyle{});
        screen->checkForRewards();
        // A draw that is negative or rounds to nothing shows no popup, which is a valid outcome;
        // the checks apply to a reward that does show. A draw of 2147483647, for example, is cut
        // down to 2147483640.
        if (!screen->popup()) continue;
        EXPECT_GT(screen->dailyRewardAmount(), 0) << bound.least << " " << bound.most;
        EXPECT_EQ(screen->dailyRewardAmount() % 10, 0) << bound.least << " " << bound.most;
    }
}

// The social network's bridge, played by the test.
struct SocialSpy {
    // The hooks are shared by the whole program and hold this object's address, so the spy must
    // stay alive for as long as anything may call them.
    SocialSpy() {
        auto& hooks = framework::Hooks::shared();
        hooks.socialSessionOpen = [this] { return open; };
        hooks.socialLogin = [this] { ++logins; };
        hooks.socialPostFeed = [this](const std::string& name, const std::string&, const std::string&,
                                      const std::string&,
                                      const std::string& picture) { posts.push_back(name + " " + picture); };
    }
    // The answer to whether a session is open. It starts closed, so a tap on the post button has
    // to go through a login first.
    bool open = false;
    int logins = 0;
    std::vector<std::string> posts;
};

TEST_F(Chrome, APostWithoutASessionLogsInFirstAndPostsRightAfterASuccessfulLogin) {
    use({{"FACEBOOK_POST_FEED_NAME", "Harbour"}, {"FACEBOOK_POST_FEED_IMAGE", "share.png"}});
    SocialSpy social;
    ChromeStyle level = below(ChromeStyle::Row::Level);
    level.social = ChromeStyle::Social::Share;
    FramedScreen* screen = show(level, true);
    ASSERT_NE(screen->postButton(), nullptr);
    EXPECT_EQ(screen->rowList().back(), screen->postButton());

    screen->postButton()->activate();
    EXPECT_EQ(social.logins, 1);
    // The failed login posts nothing but does not drop the waiting post either: the success below
    // sends it without a second tap.
    ZUBFacebook::sharedZUBFacebook()->loginResponse(false, 0, "");
    EXPECT_TRUE(social.posts.empty());
    social.open = true;
    ZUBFacebook::sharedZUBFacebook()->loginResponse(true, 0, "");
    ASSERT_EQ(social.posts.size(), 1u);
    EXPECT_EQ(social.posts[0].substr(0, 8), "Harbour ");
    // The table holds a bare file name, and the slash shows that the hook receives it with a
    // folder in front.
    EXPECT_NE(social.posts[0].find("/share.png"), std::string::npos);
    // A later login without a pending post posts nothing more.
    ZUBFacebook::sharedZUBFacebook()->loginResponse(true, 0, "");
    EXPECT_EQ(social.posts.size(), 1u);
}

TEST_F(Chrome, APostPaysTheShareRewardOnceAndAPostWithoutRewardSaysThanks) {
    use({{"FACEBOOK_POST_REWARD_COINS_AMOUNT", "40"}, {"COINS_INIT", "0"}});
    SocialSpy social;
    social.open = true;
    ChromeStyle level = below(ChromeStyle::Row::Level);
    level.social = ChromeStyle::Social::Share;
    FramedScreen* screen = show(level, true);
    // Responses go to the delegate. The post button isn't tapped in this test, so the screen is
    // made the delegate by hand.
    ZUBFacebook::sharedZUBFacebook()->setDelegate(screen);
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(false, "");
    EXPECT_EQ(screen->popup(), nullptr);

    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    ASSERT_NE(screen->popup(), nullptr);
    EXPECT_EQ(screen->popup()->popupId(), ScreenChrome::kPopupShareReward);
    EXPECT_EQ(screen->shareRewardAmount(), 40);
    EXPECT_FALSE(screen->postButton()->isEnabled());
    // Cancelling pays too: the 40 coins are a reward already earned, not an offer that can be
    // turned down.
    screen->popup()->callBackButtonCancel(nullptr);
    step(40);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
    // The button has left the screen downwards.
    EXPECT_LT(screen->postButton()->position().y, 0);
    EXPECT_EQ(screen->postButton()->opacity(), 0);

    // The same day, no reward: the plain thanks and no coins.
    FramedScreen* again = show(level, true);
    ZUBFacebook::sharedZUBFacebook()->setDelegate(again);
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    ASSERT_NE(again->popup(), nullptr);
    EXPECT_EQ(again->shareRewardAmount(), 0);
    EXPECT_EQ(again->popup()->getCoinLabel(), nullptr);
    again->popup()->callBackButtonOK(nullptr);
    step(40);
    EXPECT_EQ(ZUBCoins::getCoinsAmount(), 40);
}

TEST_F(Chrome, TheMenusLoginPairFollowsTheSession) {
    use({{"FACEBOOK_APP_ID", "1"}});
    SocialSpy social;
    ChromeStyle menu;
    menu.social = ChromeStyle::Social::LoginLogout;
    FramedScreen* screen = show(menu, true);
    EXPECT_TRUE(screen->loginButton()->isVisible());
    EXPECT_FALSE(screen->logoutButton()->isVisible());
    screen->loginButton()->activate();
    EXPECT_EQ(social.logins, 1);
    // The spy's session stays closed throughout, so it is the response itself that swaps the pair,
    // on the screen already showing. Logging out below swaps it back on the tap, with no response
    // to wait for.
    ZUBFacebook::sharedZUBFacebook()->loginResponse(true, 0, "");
    EXPECT_FALSE(screen->loginButton()->isVisible());
    EXPECT_TRUE(screen->logoutButton()->isVisible());
    EXPECT_EQ(screen->logoutButton()->opacity(), 255);
    screen->logoutButton()->activate();
    EXPECT_TRUE(screen->loginButton()->isVisible());
    EXPECT_FALSE(screen->logoutButton()->isVisible());
    // The menu posts nothing, so a post result changes nothing.
    ZUBFacebook::sharedZUBFacebook()->postFeedResponse(true, "");
    EXPECT_EQ(screen->popup(), nullptr);
}

}  // namespace
