// What the host's threads touch while the render thread works: the settings queries during reloads and swaps,
// the results handed over through the render thread's queue, the game-services flags set from the SDK's thread,
// and the app's end told in the middle of frames. Run under the thread sanitizer; no VM is needed for these
// natives, which take no Java arguments.
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/MainQueue.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/HostReports.h"
#include "platform/android/QVNGameCenter.h"
#include "platform/android/QVNGameCenterAndroid.h"
#include "platform/android/QVNGameCenterCallback.h"
#include "platform/android/QVNStateMangerGameCenter.h"
#include "tests/platform/android/TemporaryWritable.h"

extern "C" {
// Calls the host's natives from plain threads, with null for the environment and class, while the
// test's own thread plays the render thread. Settings queries answer directly on the calling
// thread. Ad reports and the app's end wait in the main-thread queue until it is drained, and
// game-services changes reach their callback through the scheduler's update. Each test keeps the
// two sides running together, then checks a settled state. The objects involved are shared by the
// process, so tests that make the game-services object also destroy it.
jboolean Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsRewardActive(JNIEnv*, jclass);
jboolean Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsTestModeForAds(JNIEnv*, jclass);
jboolean Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsAppFreeAds(JNIEnv*, jclass);
jboolean Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsBannerActive(JNIEnv*, jclass);
jboolean Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsFullAdsActive(JNIEnv*, jclass);
void Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeOnDestroy(JNIEnv*, jclass, jboolean);
void Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(JNIEnv*, jclass, jint);
void Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackHeight(JNIEnv*, jclass, jfloat);
}

namespace {

constexpr int kHostThreads = 4;

// With this table the app is not ad-free and full-screen ads are active, as the end of the first
// test reads back.
framework::StringTable adsOn() {
    return {
        {"ANDROID_ADS_ENABLED", "YES"}, {"ANDROID_ADS_FULLSCREEN_ENABLED", "YES"}, {"ANDROID_REWARDS_ENABLED", "1"}};
}

TEST(WireThreadsTest, QueriesReadWholeTablesWhileTheRenderThreadReloadsAndSwaps) {
    testing_support::TemporaryWritable folder;
    // A settings file in the writable folder, so every pushed instance loads something.
    std::ofstream(folder.file("settings.xml"))
        << "<dict>\n<key>ANDROID_ADS_ENABLED</key><string>YES</string>\n</dict>\n";
    ZUBSettings::sharedZUBSettings()->setTable(adsOn());

    std::atomic<bool> done{false};
    std::atomic<int> answered{0};
    std::vector<std::thread> host;
    for (int i = 0; i < kHostThreads; ++i)
        host.emplace_back([&] {
            while (!done.load()) {
                // The answers are thrown away, since either table may be in force at that moment:
                // what counts is that the reads and swaps do not collide.
                Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsAppFreeAds(nullptr, nullptr);
                Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsBannerActive(nullptr, nullptr);
                Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsFullAdsActive(nullptr, nullptr);
                Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsRewardActive(nullptr, nullptr);
                Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsTestModeForAds(nullptr, nullptr);
                answered.fetch_add(1);
            }
        });

    // The reloads go on until the host's threads have asked many times over, so the two really meet.
    for (int round = 0; round < 300 || answered.load() < 200; ++round) {
        // Even rounds set the full table and odd rounds an empty one. The loop needs both 300
        // rounds and 200 answered passes, so slow host threads make it run longer.
        ZUBSettings::sharedZUBSettings()->setTable(round % 2 ? framework::StringTable{} : adsOn());
        if (round % 10 == 0) {
            // The push is undone at once, so the next round's setTable() works on the earlier
            // instance, while the queries may meet the pushed one.
            ZUBSettings::pushSharedZUBSettings();
            ZUBSettings::popSharedZUBSettings();
        }
        if (round % 25 == 0) ZUBSettings::sharedZUBSettings()->loadSettingsFile(folder.file("settings.xml"));
    }
    done.store(true);
    for (auto& thread : host) thread.join();

    // The last round may have left either table in force, so a known one is set before the answers
    // are checked.
    ZUBSettings::sharedZUBSettings()->setTable(adsOn());
    EXPECT_FALSE(Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsAppFreeAds(nullptr, nullptr));
    EXPECT_TRUE(Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeIsFullAdsActive(nullptr, nullptr));
}

TEST(WireThreadsTest, PayoutsFromManyThreadsAreEachCreditedOnce) {
    std::vector<int> paid;
    int heights = 0;
    // Both handlers run inside the drains on this thread, so the vector and the counter need no
    // lock.
    platform::hostReports().adColonyRewardPaid = [&](int amount) { paid.push_back(amount); };
    platform::hostReports().flurryBannerHeight = [&](float) { ++heights; };

    constexpr int kEach = 200;
    std::atomic<int> finished{0};
    std::vector<std::thread> host;
    for (int t = 0; t < kHostThreads; ++t)
        host.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // Every amount is different: thread 0 sends 1 to 200 and thread 3 sends 3 * 200 +
                // 1 = 601 to 800, so a lost or doubled payout can be told apart.
                Java_com_quorvanel_ads_QVNAdColonyJava_nativeSendAmountReward(nullptr, nullptr, t * kEach + i + 1);
                Java_com_quorvanel_ads_QVNFlurryAdsJava_nativeCallbackHeight(nullptr, nullptr, 100);
            }
            // Counted after the thread's last report, so once all four have counted, every report
            // is at least in the queue.
            finished.fetch_add(1);
        });
    // The render thread drains as it would every frame, while the payouts come in.
    while (finished.load() < kHostThreads) engine::drainMainThreadQueue();
    for (auto& thread : host) thread.join();
    // Reports queued after the loop's last drain are picked up here.
    engine::drainMainThreadQueue();

    ASSERT_EQ(paid.size(), static_cast<std::size_t>(kHostThreads * kEach));
    std::set<int> distinct(paid.begin(), paid.end());
    // 800 payouts, all different, with 1 as the least and 800 as the greatest, can only be each
    // number exactly once.
    EXPECT_EQ(distinct.size(), paid.size());
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), kHostThreads * kEach);
    EXPECT_EQ(heights, kHostThreads * kEach);
}

TEST(WireThreadsTest, GameServicesFlagsFromTheirThreadReachTheCallbackOnTheRenderThread) {
    struct Count : QVNGameCenterCallback {
        // Called from the scheduler's update on the test's thread, so plain ints are enough.
        void callbackGameCenterStatus(int status) override { last = status, ++told; }
        int last = -1, told = 0;
    } screen;
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->setCallback(&screen);

    std::atomic<bool> done{false};
    std::thread sdk([&] {
        for (int i = 0; i < 500; ++i) {
            games->onAuthActionStarted();
            games->onAuthActionFinished(QVNGameCenter::TYPE_SIGN_IN, true);
        }
        done.store(true);
    });
    while (!done.load()) engine::Director::shared().scheduler().update(1.0f / 60);
    sdk.join();
    // The loop can stop before the last outcome has been passed on, so one more update delivers
    // it.
    engine::Director::shared().scheduler().update(1.0f / 60);
    // Many changes may fall between two updates, so the number of calls is not fixed: only the
    // final status is.
    EXPECT_GE(screen.told, 1);
    EXPECT_EQ(screen.last, QVNGameCenter::STATUS_SUCCESS);
    EXPECT_TRUE(games->isSignedIn());
    // The callback is a local object, so the facade that points to it goes first.
    QVNGameCenter::destroy();
}

TEST(WireThreadsTest, SignInsOnTheServicesThreadWhileFramesRun) {
    testing_support::TemporaryWritable folder;
    struct Count : QVNGameCenterCallback {
        void callbackGameCenterStatus(int status) override { last = status; }
        int last = -1;
    } screen;
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->setCallback(&screen);
    // The SDK only keeps these, so stand-ins do without a VM.
    int vm = 0, activity = 0;
    QVNGameCenterAndroid::initGameCenter(reinterpret_cast<JavaVM*>(&vm), reinterpret_cast<jobject>(&activity));
    ASSERT_NE(QVNStateMangerGameCenter::GetInstance()->GetGameServices(), nullptr);

    for (int round = 0; round < 20; ++round) {
        // Each round asks for the opposite of the present state, so sign-ins and sign-outs
        // alternate.
        bool signingIn = !games->isSignedIn();
        if (signingIn) {
            games->signIn();
        } else {
            games->signOut();
        }
        // Frames go on while the services' thread answers, however long the machine makes it take.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both the flag and the status told to the callback are awaited, as one may be seen before
        // the other. The deadline only keeps a lost answer from hanging the test.
        while ((games->isSignedIn() != signingIn || screen.last != 1) && std::chrono::steady_clock::now() < deadline)
            engine::Director::shared().scheduler().update(1.0f / 60);
        ASSERT_EQ(games->isSignedIn(), signingIn) << round;
        games->submitScoreToLeaderboard("CgkIq8vT0pkWEAIQBg", static_cast<std::uint64_t>(round));
        // Without this reset the next round could take the previous round's status for its own.
        screen.last = -1;
    }
    // The facade ends with an answer possibly still on its way.
    games->signIn();
    QVNGameCenter::destroy();
    engine::Director::shared().scheduler().update(1.0f / 60);
    // No update ran between the sign-in and destroy(), so the -1 set in the last round must still
    // stand: a late answer must not reach the screen.
    EXPECT_EQ(screen.last, -1);
}

TEST(WireThreadsTest, TheEndToldDuringFramesTakesEffectBetweenThem) {
    std::atomic<bool> told{false};
    std::thread ui([&] {
        // Called while frames are running, this only hands the end over: the director ends when
        // the queue is drained on the render thread.
        Java_com_quorvanel_gameinterface_QVNInterfaceGame_nativeOnDestroy(nullptr, nullptr, JNI_TRUE);
        told.store(true);
    });
    int frames = 0;
    // At least three frames run even if the end is told at once, and frames go on for as long as
    // it is not.
    while (!told.load() || frames < 3) {
        engine::drainMainThreadQueue();
        engine::Director::shared().scheduler().update(1.0f / 60);
        ++frames;
    }
    ui.join();
    // The end may have been queued after the last frame's drain, so one more is needed before the
    // check.
    engine::drainMainThreadQueue();
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

}  // namespace
