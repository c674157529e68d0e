#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/app/Hooks.h"
#include "framework/services/ZUBAds.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"

namespace {

// The dispatcher's side, as the ads facade sees it: whether a video was ready, and what was asked of it.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        auto& hooks = framework::Hooks::shared();
        hooks.showRewardedVideo = [this](bool) {
            ++videosAsked;
            return videoReady;
        };
        hooks.adsRemoved = [this] { return removed; };
    }
    static void settings(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }

    // A seed whose first draw is `figure` thousandths.
    static long seedDrawing(long figure) {
        for (long seed = 0;; ++seed) {
            srand48(seed);
            if (lrand48() % 1000 == figure) return seed;
        }
    }
    // How many draws a call took: the random sequence is read on from where it stands.
    static int drawsTaken(long seed, long afterCall) {
        srand48(seed);
        for (int n = 0; n < 4; ++n)
            if (lrand48() == afterCall) return n;
        return -1;
    }

    testing_support::AppFolders folders;
    int videosAsked = 0;
    bool videoReady = true;
    bool removed = false;
};

TEST_F(AdsTest, ARewardIsAskedForWhenTheRateReachesTheDraw) {
    struct Case {
        const char* rate;
        long figure;  // thousandths
        bool asked;
        int draws;
    };
    // A rate of 0 draws nothing, so it leaves the sequence to the next draw.
    const Case cases[] = {
        {"1", 999, true, 1},    {"1", 0, true, 1},       {"0.5", 0, true, 1}, {"0.5", 500, true, 1},
        {"0.5", 501, false, 1}, {"0.25", 900, false, 1}, {"0", 0, false, 0},  {"", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " against " << c.figure);
        settings({{"ANDROID_ADS_REWARDS_ON_FAILURE_RATE", c.rate}});
        videosAsked = 0;
        const long seed = seedDrawing(c.figure);
        srand48(seed);
        EXPECT_EQ(ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay(), c.asked);
        EXPECT_EQ(videosAsked, c.asked ? 1 : 0);
        EXPECT_EQ(drawsTaken(seed, lrand48()), c.draws);
    }
}

TEST_F(AdsTest, TheInterstitialTriesARewardThenTheFullScreenWhichNeverShows) {
    settings({{"ANDROID_ADS_ENABLED", "YES"},
              {"ANDROID_ADS_REWARDS_ON_FAILURE_RATE", "1"},
              {"ANDROID_ADS_FULLSCREEN_ON_FAILURE_RATE", "1"}});
    auto* ads = ZUBAds::sharedZUBAds();
    srand48(7);
    EXPECT_TRUE(ads->displayInterstitialAdsOnGamePlay());
    EXPECT_EQ(drawsTaken(7, lrand48()), 1);

    // No video ready: the reward draw brings nothing, so the full-screen one is drawn too, and answers false.
    videoReady = false;
    srand48(7);
    EXPECT_FALSE(ads->displayInterstitialAdsOnGamePlay());
    EXPECT_EQ(drawsTaken(7, lrand48()), 2);
    EXPECT_EQ(videosAsked, 2);

    // Free of ads: no draw at all.
    removed = true;
    srand48(7);
    EXPECT_FALSE(ads->displayInterstitialAdsOnGamePlay());
    EXPECT_EQ(drawsTaken(7, lrand48()), 0);
    EXPECT_EQ(videosAsked, 2);
}

TEST_F(AdsTest, TheBannerComesFromTheDispatcherAndTheSwitchesFromThePlatformsSettings) {
    auto* ads = ZUBAds::sharedZUBAds();
    EXPECT_EQ(ads->bannerheight(), 0);  // no dispatcher yet
    framework::Hooks::shared().bannerHeight = [] { return 50.0f; };
    EXPECT_EQ(ads->bannerheight(), 50);

    settings(
        {{"ADS_ENABLED", "NO"}, {"ANDROID_ADS_ENABLED", "YES"}, {"ANDROID_FLURRY_REWARD_COINS_AMOUNT", "25 coins"}});
    EXPECT_TRUE(ads->isAdsActive());
    EXPECT_EQ(ads->getFlurryRewardedCoinAmount(), 25);
    // Read in the platform form only: the plain keys alone switch nothing on.
    settings({{"ADS_ENABLED", "YES"}, {"FLURRY_REWARD_COINS_AMOUNT", "25"}});
    EXPECT_FALSE(ads->isAdsActive());
    EXPECT_EQ(ads->getFlurryRewardedCoinAmount(), 0);
    EXPECT_FALSE(ads->showFullScreen());
}

}  // namespace
