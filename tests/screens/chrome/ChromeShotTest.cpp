// The top of a screen as a player sees it, drawn with the common art in a tall, a small, a wide and a tablet
// window: the row of top buttons, the shop button and the coin counter each stay inside the window and clear of one
// another, on the level, guide and menu screens' rules, and the daily reward's popup shows over them. With
// WINDLEHARBOR_CHROME_SHOTS naming a folder, the pictures are left there to be looked at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "screens/chrome/ScreenChrome.h"
#include "tests/framework/CommonArtShot.h"

using namespace engine;
using testing_support::describe;
using testing_support::Window;

namespace {

// A screen of paper with nothing on it but the chrome.
class PlainScreen : public ScreenChrome {
public:
    static PlainScreen* create(const ChromeStyle& style) {
        auto* screen = new PlainScreen();
        screen->chrome = style;
        screen->facebookActive_ = true;
        screen->init();
        screen->autorelease();
        return screen;
    }
    bool init() override {
        if (!Layer::init()) return false;
        const Size window = Director::shared().winSize();
        Sprite* paper = Sprite::create("pixel.png");
        paper->setColor({250, 243, 227});
        paper->setPosition(window.width / 2, window.height / 2);
        paper->setScaleX(window.width);
        paper->setScaleY(window.height);
        addChild(paper, -1);
        loadCoinsMenu();
        initButtons();
        fadeInChrome(0.5f);
        return true;
    }
    void btnBackCallBack(MenuItem*) override {}
    void enableTouches() override {}
    void disableTouches() override {}
    void CallBackZUBPopup(int popupId, int button) override { answerChromePopup(popupId, button); }
};

class ChromeShot : public testing_support::CommonArtShot {
protected:
    ChromeShot() : CommonArtShot("WINDLEHARBOR_CHROME_SHOTS", "btn_back@hd.png") {}

    void SetUp() override {
        CommonArtShot::SetUp();
        if (HasFatalFailure()) return;
        Clock::setLocal(2026, 3, 3, 10, 0);
        // The samples' counter: an ink backing that the white figure stands out on.
        ZUBSettings::sharedZUBSettings()->setTable({{"APP_BACKGROUND_MUSIC_ENABLED", "YES"},
                                                    {"FACEBOOK_IS_ACTIVE", "YES"},
                                                    {"COINS_INIT", "1250"},
                                                    {"COINS_REWARD_PER_DAY_MIN", "40"},
                                                    {"COINS_REWARD_PER_DAY_MAX", "40"},
                                                    {"COINS_REWARDS_POPUP_COLOR", "42,157,143"},
                                                    {"COINS_BUTTON_BACKGROUND_COLOR", "31,42,68"},
                                                    {"COINS_BUTTON_BACKGROUND_OPACITY", "235"}});
        SharedZUBAudioManager()->setMusicActive(true);
    }

    PlainScreen* show(const ChromeStyle& style) {
        Scene* scene = Scene::create();
        PlainScreen* screen = PlainScreen::create(style);
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        seconds(1);
        return screen;
    }
};

// Every visible top button, the shop button and the counter, by name.
std::vector<std::pair<std::string, Rect>> topItems(const PlainScreen* screen) {
    std::vector<std::pair<std::string, Rect>> items;
    const std::pair<const char*, const MenuItem*> buttons[] = {
        {"back", screen->backButton()},          {"music on", screen->musicOnButton()},
        {"music off", screen->musicOffButton()}, {"sound on", screen->soundOnButton()},
        {"sound off", screen->soundOffButton()}, {"login", screen->loginButton()},
        {"logout", screen->logoutButton()},      {"post", screen->postButton()},
        {"shop", screen->shopButton()}};
    for (const auto& [name, button] : buttons)
        if (button && button->isVisible()) items.emplace_back(name, ZUBUtils::nodeWorldSpaceRect(button));
    // The counter is its backing, stretched under the coins and the figure.
    items.emplace_back("counter", ZUBUtils::nodeWorldSpaceRect(screen->coins()->button()));
    return items;
}

// Overlapping by more than a rounding error; edges that meet are fine.
bool overlap(const Rect& a, const Rect& b) {
    return std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX()) > 0.5f &&
           std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY()) > 0.5f;
}

ChromeStyle styleOf(const std::string& screen) {
    ChromeStyle style;
    style.root = false;
    if (screen == "level") {
        style.row = ChromeStyle::Row::Level;
        style.shop = ChromeStyle::Shop::LeftThenScaled;
        style.social = ChromeStyle::Social::Share;
    } else if (screen == "guide") {
        style.row = ChromeStyle::Row::Guide;
        style.shop = ChromeStyle::Shop::LeftThenScaled;
    } else {
        style.social = ChromeStyle::Social::LoginLogout;
    }
    return style;
}

TEST_P(ChromeShot, TheTopButtonsShopAndCounterFitTheWindowApart) {
    const Rect screenRect(0, 0, static_cast<float>(window.width), static_cast<float>(window.height));
    const float thumb = window.width > 360 && window.height > 360 ? 72.f : 36.f;
    for (const std::string name : {"level", "guide", "menu"}) {
        SCOPED_TRACE(name);
        PlainScreen* screen = show(styleOf(name));
        shot("chrome_" + name);
        const auto items = topItems(screen);
        ASSERT_GE(items.size(), 5u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& [what, box] = items[i];
            EXPECT_GE(box.minX(), -0.5f) << what << " " << describe(box);
            EXPECT_LE(box.maxX(), screenRect.maxX() + 0.5f) << what << " " << describe(box);
            EXPECT_LE(box.maxY(), screenRect.maxY() + 0.5f) << what << " " << describe(box);
            EXPECT_GE(std::min(box.size.width, box.size.height), thumb - 0.5f) << what << " " << describe(box);
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const auto& [other, otherBox] = items[j];
                EXPECT_FALSE(overlap(box, otherBox))
                    << what << " " << describe(box) << " meets " << other << " " << describe(otherBox);
            }
        }
    }
}

TEST_P(ChromeShot, TheDailyRewardShowsOverTheChrome) {
    PlainScreen* screen = show(styleOf("level"));
    screen->checkForRewards();
    seconds(1.2f);
    ASSERT_EQ(screen->dailyRewardAmount(), 40);
    shot("daily_reward");
}

INSTANTIATE_TEST_SUITE_P(Windows, ChromeShot,
                         ::testing::Values(Window{640, 960, "640x960"}, Window{320, 480, "320x480"},
                                           Window{960, 640, "960x640"}, Window{768, 1024, "768x1024"}),
                         testing_support::windowName);

}  // namespace
