#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/LogCapture.h"

namespace {

struct Day {
    int year, month, day;  // month 1 to 12, as a calendar shows it
};

class FacebookTest : public ::testing::Test {
protected:
    FacebookTest() { engine::Clock::setManual(0); }
    static void today(Day d) { engine::Clock::setLocal(d.year, d.month, d.day, 12, 0); }

    testing_support::AppFolders folders;
};

// A screen that shares: it hears the results while it is the delegate.
class SharingScreen : public ZUBFacebookProtocol {
public:
    void CallBackZUBFacebookLogin(bool open, int code, const char* message) override {
        heard.push_back(std::string("login ") + (open ? "open " : "closed ") + std::to_string(code) + " " + message);
    }
    void CallBackZUBFacebookPostFeed(bool ok, const char* message) override {
        heard.push_back(std::string("post ") + (ok ? "ok " : "failed ") + message);
    }
    std::vector<std::string> heard;
};

TEST_F(FacebookTest, APostEarnsItsRewardOncePerDayOfTheMonth) {
    struct Case {
        const char* amount;
        const char* everyDay;
        std::optional<Day> lastRewarded;
        Day now;
        int earns;
    };
    const Case cases[] = {
        // The first post of an install earns, whatever the every-day switch says.
        {"100", "NO", std::nullopt, {2024, 5, 5}, 100},
        {"100", "YES", std::nullopt, {2024, 5, 5}, 100},
        // Without the switch no later post earns.
        {"100", "NO", Day{2024, 5, 5}, {2024, 5, 6}, 0},
        // With it, only the day of the month counts: the 5th after the 5th of last month earns nothing.
        {"100", "YES", Day{2024, 5, 5}, {2024, 6, 5}, 0},
        {"100", "YES", Day{2024, 5, 5}, {2024, 6, 6}, 100},
        {"100", "YES", Day{2023, 12, 31}, {2024, 1, 1}, 100},
        {"0", "YES", std::nullopt, {2024, 5, 5}, 0},
    };
    auto* facebook = ZUBFacebook::sharedZUBFacebook();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " every day " << c.everyDay << " on " << c.now.month << "/"
                                        << c.now.day);
        ZUBSettings::sharedZUBSettings()->setTable(
            {{"FACEBOOK_POST_REWARD_COINS_AMOUNT", c.amount}, {"FACEBOOK_POST_REWARDS_ALLOW_EVERYDAY", c.everyDay}});
        ZUBUserData::sharedZUBUserData()->removeObjectForKey("ZUBFBPFDT");
        if (c.lastRewarded) {
            today(*c.lastRewarded);
            facebook->setAvailableRewardsAmountTaken();
        }
        today(c.now);
        EXPECT_EQ(facebook->getAvailableRewardsAmount(), c.earns);
    }
}

TEST_F(FacebookTest, TakingTheRewardSavesTheDayAtOnce) {
    today({2024, 1, 31});
    ZUBFacebook::sharedZUBFacebook()->setAvailableRewardsAmountTaken();
    EXPECT_EQ(ZUBUserData::sharedZUBUserData()->getStringForKey("ZUBFBPFDT"), "2024-00-31");
    EXPECT_TRUE(std::filesystem::exists(ZUBUserData::sharedZUBUserData()->dataFilePath()));
}

TEST_F(FacebookTest, ResultsReachTheDelegateWhileItLivesAndAreDroppedAfter) {
    auto* facebook = ZUBFacebook::sharedZUBFacebook();
    facebook->loginResponse(true, 0, "nobody listens");  // no delegate: dropped

    auto screen = std::make_unique<SharingScreen>();
    facebook->setDelegate(screen.get());
    facebook->loginResponse(true, 0, "welcome");
    facebook->postFeedResponse(false, nullptr);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"login open 0 welcome", "post failed "}));

    // A screen that goes leaves no dangling receiver behind; one that was replaced leaves the new one in place.
    screen.reset();
    EXPECT_EQ(facebook->delegate(), nullptr);
    facebook->loginResponse(false, 2, "late");
    facebook->postFeedResponse(true, "late");

    auto first = std::make_unique<SharingScreen>(), second = std::make_unique<SharingScreen>();
    facebook->setDelegate(first.get());
    facebook->setDelegate(second.get());
    first.reset();
    facebook->postFeedResponse(true, "posted");
    EXPECT_EQ(second->heard, std::vector<std::string>{"post ok posted"});
}

TEST_F(FacebookTest, CallsGoToTheBridgeAndAreLoggedWithoutOne) {
    auto* facebook = ZUBFacebook::sharedZUBFacebook();
    {
        testing_support::LogCapture log;
        facebook->login();
        facebook->postFeed("n", "c", "d", "l", "p");
        facebook->closeAndClearTokenInformation();
        EXPECT_FALSE(facebook->isSessionOpen());
        EXPECT_EQ(log.count("facebook: no social network"), 2);
    }
    std::vector<std::string> calls;
    auto& hooks = framework::Hooks::shared();
    hooks.socialLogin = [&] { calls.push_back("login"); };
    hooks.socialCloseAndClearToken = [&] { calls.push_back("close"); };
    hooks.socialSessionOpen = [] { return true; };
    hooks.socialPostFeed = [&](const std::string& name, const std::string& caption, const std::string& description,
                               const std::string& link, const std::string& picture) {
        calls.push_back(name + "|" + caption + "|" + description + "|" + link + "|" + picture);
    };
    facebook->login();
    facebook->postFeed("Harbour", "caption", "description", "https://example.org/", "icon.png");
    facebook->closeAndClearTokenInformation();
    EXPECT_TRUE(facebook->isSessionOpen());
    EXPECT_EQ(calls, (std::vector<std::string>{"login", "Harbour|caption|description|https://example.org/|icon.png",
                                               "close"}));
}

}  // namespace
