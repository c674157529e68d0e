// The ads dispatcher against networks that answer as told, with the engine's frames stepped by hand: which
// network is asked first, how failures and silence move through the queue, what a host report promotes, and
// the banner's height.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/QVNAdsDispatcher.h"
#include "tests/platform/android/FakeAdNetworks.h"
#include "tests/platform/android/TemporaryWritable.h"

namespace {

using testing_support::Answer;

class AdsDispatcherTest : public ::testing::Test {
protected:
    void settings(std::vector<std::pair<std::string, std::string>> entries) {
        framework::StringTable table;
        for (auto& [key, value] : entries) table["ANDROID_" + key] = value;
        // The first read loads the app's settings; the test's table goes over them.
        ZUBSettings::sharedZUBSettings()->valueForKey("APP_TYPE");
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
    }
    QVNAdsDispatcher* start(engine::Size visible = {640, 960}) {
        QVNAdsDispatcher* ads = QVNAdsDispatcher::getInstance();
        ads->initAds(visible, false);
        return ads;
    }
    // Whole seconds of frames at 1/60 s.
    static void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            engine::Director::shared().mainLoop(1.f / 60, false);
    }

    testing_support::TemporaryWritable folder_;
    testing_support::FakeAdNetworks nets_;
};

TEST_F(AdsDispatcherTest, WithEveryPriorityZeroNothingIsQueuedAndTheDefaultHeightShows) {
    settings({{"ADS_ENABLED", "YES"}, {"BANNER_HEIGHT_DEFAULT", "44"}});
    QVNAdsDispatcher* ads = start();
    run(2);
    EXPECT_TRUE(ads->bannerQueue().empty());
    EXPECT_TRUE(ads->rewardQueue().empty());
    EXPECT_TRUE(ads->fullScreenQueue().empty());
    EXPECT_EQ(nets_.adMobBanner.loads + nets_.flurryBanner.loads + nets_.adColony.loads, 0);
    EXPECT_FLOAT_EQ(ads->getHeightBanner(), 44);
    EXPECT_FALSE(ads->showAdsForReward(true));
}

TEST_F(AdsDispatcherTest, TheLowestPriorityIsAskedFirstAndTiesKeepTheNetworksOrder) {
    struct Case {
        const char *adMob, *flurry;
        const char* first;
    };
    for (Case c : {Case{"2", "1", "Flurry"}, Case{"1", "2", "AdMob"}, Case{"1", "1", "AdMob"}}) {
        nets_.adMobBanner.loads = nets_.flurryBanner.loads = 0;
        testing_support::FakeAdNetworks& nets = nets_;
        settings({{"ADS_ENABLED", "YES"},
                  {"ADMOB_PRIORITY_BANNER", c.adMob},
                  {"FLARRY_PRIORITY_BANNER", c.flurry},
                  {"BANNER_PANDING_TIME", "10"}});
        QVNAdsDispatcher* ads = start();
        ASSERT_EQ(ads->bannerQueue().size(), 2u);
        EXPECT_EQ(ads->bannerQueue().front()->getNameAdB(), c.first) << c.adMob << " " << c.flurry;
        EXPECT_EQ((c.first == std::string("AdMob") ? nets.adMobBanner : nets.flurryBanner).loads, 1);
    }
}

TEST_F(AdsDispatcherTest, AFailedNetworkGoesToTheBackWhileItHasAttemptsAndTheEmptyQueueIsBuiltAnew) {
    settings({{"ADS_ENABLED", "YES"},
              {"ADMOB_PRIORITY_BANNER", "1"},
              {"ADMOB_COUNT_REPEAT", "2"},
              {"BANNER_REQUEST_INTERVAL", "1"}});
    nets_.adMobBanner.answer = Answer::Failed;
    QVNAdsDispatcher* ads = start();
    // Asked at once and failed: one attempt left, so it is queued again.
    EXPECT_EQ(nets_.adMobBanner.loads, 1);
    EXPECT_EQ(nets_.adMobBanner.removals, 1);
    ASSERT_EQ(ads->bannerQueue().size(), 1u);
    run(1);
    EXPECT_EQ(nets_.adMobBanner.loads, 2);
    EXPECT_TRUE(ads->bannerQueue().empty());
    // The next timer builds the queue again, attempts included, and asks at once.
    run(1);
    EXPECT_EQ(nets_.adMobBanner.loads, 3);
    EXPECT_EQ(ads->bannerQueue().size(), 1u);

    // Now it loads: it becomes current, is shown, and nothing is asked any more.
    nets_.adMobBanner.answer = Answer::Loaded;
    nets_.adMobBanner.setHeight(100);
    run(1);
    EXPECT_EQ(ads->currentBanner(), &nets_.adMobBanner);
    EXPECT_FALSE(nets_.adMobBanner.hidden);
    EXPECT_TRUE(ads->bannerQueue().empty());
    int loads = nets_.adMobBanner.loads;
    run(3);
    EXPECT_EQ(nets_.adMobBanner.loads, loads);
    EXPECT_FLOAT_EQ(ads->getHeightBanner(), 100);
}

TEST_F(AdsDispatcherTest, APendingNetworkIsDroppedAtTheCheckThatFindsItWaitedThePendingTime) {
    settings({{"ADS_ENABLED", "YES"},
              {"FLARRY_PRIORITY_BANNER", "1"},
              {"ADMOB_PRIORITY_BANNER", "2"},
              {"BANNER_REQUEST_INTERVAL", "1"},
              {"BANNER_PANDING_TIME", "3"}});
    QVNAdsDispatcher* ads = start();
    // Checks at 0, 1, 2 and 3 seconds have waited 0, 1, 2 and 3: the fourth drops Flurry for AdMob.
    run(2.5f);
    EXPECT_EQ(ads->bannerQueue().front(), &nets_.flurryBanner);
    EXPECT_EQ(nets_.flurryBanner.removals, 0);
    run(1);
    EXPECT_EQ(ads->bannerQueue().front(), &nets_.adMobBanner);
    EXPECT_EQ(nets_.flurryBanner.removals, 1);
}

TEST_F(AdsDispatcherTest, AReportOfALoadedVideoPromotesTheQueuesFront) {
    settings({{"ADS_ENABLED", "YES"},
              {"ADCOLONY_PRIORITY_VIDEO", "1"},
              {"FLARRY_PRIORITY_VIDEO", "2"},
              {"VIDEO_REQUEST_INTERVAL", "5"},
              {"VIDEO_PANDING_TIME", "10"}});
    QVNAdsDispatcher* ads = start();
    ASSERT_EQ(ads->rewardQueue().front(), &nets_.adColony);
    // Flurry reports, but the front is the one that was asked.
    ads->updateRewardStatus(true);
    EXPECT_EQ(ads->currentReward(), &nets_.adColony);
    EXPECT_TRUE(ads->rewardQueue().empty());
    EXPECT_TRUE(ads->showAdsForReward(true));
    EXPECT_EQ(nets_.adColony.shown, 1);
    // A later failed report clears the ready flag and keeps the network.
    ads->updateRewardStatus(false);
    EXPECT_FALSE(ads->showAdsForReward(true));
    EXPECT_EQ(nets_.adColony.shown, 1);
    EXPECT_EQ(ads->currentReward(), &nets_.adColony);
}

TEST_F(AdsDispatcherTest, ALoadedReportWithAnEmptyQueueLeavesTheVideoNotReady) {
    settings({{"ADS_ENABLED", "YES"}});
    QVNAdsDispatcher* ads = start();
    ads->updateRewardStatus(true);
    EXPECT_FALSE(ads->isRewardReady());
    EXPECT_EQ(ads->currentReward(), nullptr);
    // The full-screen ad promotes the same way, and not at all while full-screen ads are off.
    settings({{"ADS_ENABLED", "YES"}, {"FLARRY_PRIORITY_FULLSCREEN", "1"}});
    ads->initAds({640, 960}, false);
    ads->removeFullScreen();
    ads->updateFullAdStatus(true);
    EXPECT_EQ(ads->currentFullScreen(), nullptr);
    EXPECT_FALSE(ads->showFullScreenAd());
}

TEST_F(AdsDispatcherTest, WithoutAdsOnlyRewardedVideosAreQueuedAndNoBannerHasHeight) {
    settings({{"ADCOLONY_PRIORITY_VIDEO", "1"},
              {"VIDEO_PANDING_TIME", "10"},
              {"ADMOB_PRIORITY_BANNER", "1"},
              {"FLARRY_PRIORITY_FULLSCREEN", "1"},
              {"BANNER_HEIGHT_DEFAULT", "50"}});
    QVNAdsDispatcher* ads = start();
    EXPECT_TRUE(ads->isRemovedAds());
    EXPECT_EQ(ads->rewardQueue().size(), 1u);
    EXPECT_TRUE(ads->bannerQueue().empty());
    EXPECT_TRUE(ads->fullScreenQueue().empty());
    EXPECT_EQ(nets_.adMobBanner.loads, 0);
    EXPECT_FLOAT_EQ(ads->getHeightBanner(), 0);
}

TEST_F(AdsDispatcherTest, TheBannerHeightIsInDesignPointsAlongTheShorterSide) {
    engine::Director::shared().setFrameSize(960, 640);
    settings({{"ADS_ENABLED", "YES"}, {"ADMOB_PRIORITY_BANNER", "1"}, {"BANNER_HEIGHT_DEFAULT", "32"}});
    nets_.adMobBanner.answer = Answer::Loaded;
    QVNAdsDispatcher* ads = start({480, 320});
    EXPECT_FLOAT_EQ(ads->scale(), 2.0f);
    // Loaded but of no height yet: the default.
    EXPECT_FLOAT_EQ(ads->getHeightBanner(), 32);
    nets_.adMobBanner.setHeight(100);
    EXPECT_FLOAT_EQ(ads->getHeightBanner(), 50);
}

}  // namespace
