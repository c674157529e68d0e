// Payouts reported from the networks' threads within one frame reach the shop once each, with their own amounts.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "platform/android/QVNAdReports.h"
#include "tests/platform/android/FakeAdNetworks.h"

extern "C" {
// Calls the ad natives from three threads, as the networks would, and records what the content
// hook is given. Joining the threads first proves that the reports only wait in a queue. One
// director frame then delivers them on the test's thread, and a second frame shows that none is
// delivered twice.
void Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(JNIEnv*, jclass, jint);
void Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackAmount(JNIEnv*, jclass, jint);
}

namespace {

TEST(AdPayoutsTest, TwoPayoutsInOneFrameAreCreditedOnceEachWithTheirOwnAmounts) {
    testing_support::FakeAdNetworks nets;
    platform::installAdReports();
    std::vector<std::string> credited;
    // The hook runs inside mainLoop() on this thread, so the vector needs no lock.
    framework::Hooks::shared().provideContent = [&](const engine::Value& content) {
        const auto& fields = content.dictionary();
        auto coins = fields.find("earned_coins");
        credited.push_back(fields.at("product_id").asString() + ":" +
                           (coins == fields.end() ? std::string("-") : coins->second.asString()));
    };

    std::thread first([] { Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(nullptr, nullptr, 25); });
    std::thread second([] { Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(nullptr, nullptr, 40); });
    // The 7 is not expected in the content: this payout arrives as its product id alone, recorded
    // as "FlurryAdRewardFinished:-".
    std::thread third([] { Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackAmount(nullptr, nullptr, 7); });
    first.join();
    second.join();
    third.join();
    EXPECT_TRUE(credited.empty()) << "credited off the render thread";

    engine::Director::shared().mainLoop(1.f / 60, false);
    // The threads may queue their payouts in any order, so the list is sorted before it is
    // compared.
    std::sort(credited.begin(), credited.end());
    EXPECT_EQ(credited,
              (std::vector<std::string>{"AdColonyFinished:25", "AdColonyFinished:40", "FlurryAdRewardFinished:-"}));
    engine::Director::shared().mainLoop(1.f / 60, false);
    EXPECT_EQ(credited.size(), 3u);
}

}  // namespace
