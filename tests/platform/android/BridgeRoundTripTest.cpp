// The ads dispatcher, the ad networks and the social network's bridge against the host's stand-ins in a real VM
// under -Xcheck:jni: keys and loads go out, the stand-ins answer from their own thread, and the answers come back
// on the render thread to the dispatcher, the shop and the social facade.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/JavaCall.h"
#include "platform/android/QVNAdProviders.h"
#include "platform/android/QVNAdReports.h"
#include "platform/android/QVNAdsDispatcher.h"
#include "platform/android/QVNFacebookAndroid.h"
#include "tests/platform/android/JavaHost.h"

namespace {

// JNI names a class with slashes instead of dots, and the spelling must match the Java class
// letter for letter, or the lookup finds nothing.
constexpr const char* kLife = "com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper";

// Each test starts with an activity already handed to the library and an empty host log, so it can
// go straight to the bridges.
class BridgeRoundTripTest : public testing_support::JavaHost {
protected:
    // The base set-up has to run first, because env() is used right after it. The activity is
    // passed to the native while the call object that made it is still in scope.
    void SetUp() override {
        JavaHost::SetUp();
        platform::JavaCall call(env());
        jobject activity =
            call.construct("com/quorvanel/gameinterface/QVNActivity", "(Ljava/lang/String;)V", call.string("trip"));
        callStaticVoid(kLife, "nativeOnActivityCreated", "(Ljava/lang/Object;Ljava/lang/Object;)V", activity, nullptr);
        // Throws away what the set-up itself logged, so the searches in a test see only that
        // test's calls.
        takeHostLog();
    }
    // Replaces the whole settings table, adding the platform prefix to every key: "ADS_ENABLED" is
    // stored as "ANDROID_ADS_ENABLED". Nothing from an earlier call stays behind.
    static void settings(std::vector<std::pair<std::string, std::string>> entries) {
        framework::StringTable table;
        for (auto& [key, value] : entries) table["ANDROID_" + key] = value;
        ZUBSettings::sharedZUBSettings()->valueForKey("APP_TYPE");
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
    }
    // Runs one frame of a sixtieth of a second. It returns false so that "step() || condition" in
    // a drainUntil predicate runs a frame on every pass and leaves the result to the condition.
    static bool step() {
        engine::Director::shared().mainLoop(1.f / 60, false);
        return false;
    }
};

TEST_F(BridgeRoundTripTest, AdsLoadThroughTheHostAndARewardedVideoPaysTheShop) {
    setProperty("windleharbor.fake.ads", "ok");
    // This amount has to come out again at the far end, as the 25 in "AdColonyFinished 25".
    setProperty("windleharbor.fake.reward", "25");
    // AdMob is given a banner priority and AdColony a video priority, which is what the checks on
    // the current banner and the current reward rest on. The zone ends in an emoji of four UTF-8
    // bytes, which JNI's modified UTF-8 would write differently, so it shows whether text crosses
    // intact.
    settings({{"ADS_ENABLED", "YES"},
              {"ADMOB_APP_ID", "admob-app"},
              {"ADMOB_PRIORITY_BANNER", "1"},
              {"ADCOLONY_APP_ID", "colony-app"},
              {"ADCOLONY_ZONE_ID_REWARD", "zone \xF0\x9F\x8E\x88"},
              {"ADCOLONY_PRIORITY_VIDEO", "1"},
              {"BANNER_PANDING_TIME", "5"},
              {"BANNER_REQUEST_INTERVAL", "1"},
              {"VIDEO_PANDING_TIME", "5"},
              {"VIDEO_REQUEST_INTERVAL", "1"}});
    // The handlers go in before the first load, since a report that finds no handler is only
    // logged and its answer would be lost to the dispatcher.
    platform::installAdReports();
    std::vector<std::string> paid;
    // Stands in for the shop: each payout becomes one string of product and coins, so a single
    // comparison covers name, amount and count.
    framework::Hooks::shared().provideContent = [&](const engine::Value& content) {
        const auto& fields = content.dictionary();
        paid.push_back(fields.at("product_id").asString() + " " + fields.at("earned_coins").asString());
    };

    QVNAdsDispatcher* ads = QVNAdsDispatcher::getInstance();
    ads->initAds(engine::Director::shared().visibleSize(), true);
    ASSERT_NE(QVNAdMobAdsAndroid::getInstance(), nullptr);
    // The banner and the reward answer separately, so the wait ends only on a pass where both are
    // ready.
    EXPECT_TRUE(drainUntil([&] { return step() || (ads->isBannerSuccessful() && ads->isRewardReady()); }));
    EXPECT_EQ(ads->currentBanner(), QVNAdMobAdsAndroid::getInstance());
    EXPECT_EQ(ads->currentReward(), QVNAdColonyAndroid::getInstance());
    EXPECT_GT(ads->getHeightBanner(), 0);

    EXPECT_TRUE(ads->showAdsForReward(true));
    EXPECT_TRUE(drainUntil([&] { return step() || !paid.empty(); }));
    EXPECT_EQ(paid, std::vector<std::string>{"AdColonyFinished 25"});

    // Taken only after the payout, when load, show and display have all been asked for.
    std::string log = takeHostLog();
    for (const char* line :
         {"host: QVNBannerWrapper.handInitAdMob(\"admob-app\", \"\", \"\")",
          "host: QVNVideoWrapper.handInitKeysAdColony(\"colony-app\", \"zone \xF0\x9F\x8E\x88\", \"\")",
          "host: QVNBannerWrapper.handStartLoad(true, \"AdMob\")",
          "host: QVNVideoWrapper.handStartLoad(true, \"AdColony\")", "host: QVNBannerWrapper.handSetVisibility(true)",
          "host: QVNVideoWrapper.handDisplayVideo(true)"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // Each network took its keys once.
    EXPECT_EQ(log.find("handInitAdMob", log.find("handInitAdMob") + 1), std::string::npos);
}

TEST_F(BridgeRoundTripTest, ALoginAndTwoPostsReturnToTheFacadeAndTheFirstPostsTextsAreKept) {
    setProperty("windleharbor.fake.facebook", "ok");
    // Without these handlers the answers to login and post would not reach the two responses set
    // below.
    QVNFacebookAndroid::installReports();
    std::vector<std::string> heard;
    QVNFacebookAndroid* facebook = QVNFacebookAndroid::getInstance();
    facebook->setResponses(
        [&](bool open, int code, const std::string& message) {
            heard.push_back("login " + std::to_string(open) + " " + std::to_string(code) + " " + message);
        },
        [&](bool ok, const std::string& message) { heard.push_back("post " + std::to_string(ok) + " " + message); });

    EXPECT_FALSE(facebook->isSessionOpen());
    facebook->login();
    EXPECT_TRUE(drainUntil([&] { return heard.size() >= 1; }));
    // The session opens with the answer, not with the request, so it is checked only after the
    // login has been heard.
    EXPECT_TRUE(facebook->isSessionOpen());

    facebook->postFeed("Harbor \xF0\x9F\x8E\x88", "caption", "description", "https://example.org/", "");
    EXPECT_TRUE(drainUntil([&] { return heard.size() >= 2; }));
    // These texts never leave the library. The host keeps those of the first post, so the answer
    // to this one names "Harbor" again.
    facebook->postFeed("Other", "c", "d", "https://example.org/b", "");
    EXPECT_TRUE(drainUntil([&] { return heard.size() >= 3; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"login 1 0 logged in", "post 1 posted Harbor \xF0\x9F\x8E\x88",
                                               "post 1 posted Harbor \xF0\x9F\x8E\x88"}));
    EXPECT_TRUE(facebook->postSucceeded());

    std::string log = takeHostLog();
    // One setRecipeApp for two posts: a search begun after the first hit must find nothing.
    EXPECT_EQ(log.find("setRecipeApp", log.find("setRecipeApp") + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("Other"), std::string::npos) << log;

    // A failed login closes the session again.
    setProperty("windleharbor.fake.facebook", "fail");
    facebook->login();
    // The fourth report is the failed login, after one login and two posts. Only then may the
    // session be expected to be closed.
    EXPECT_TRUE(drainUntil([&] { return heard.size() >= 4; }));
    EXPECT_FALSE(facebook->isSessionOpen());
}

}  // namespace
