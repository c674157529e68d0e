// The game-services facade over our own SDK: a sign-in's outcome reaches the screen's callback on the render
// thread, once per frame with the latest status; operations outside their state do nothing; and neither an
// ended callback nor an ended facade is ever called.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/JavaCall.h"
#include "platform/android/QVNGameCenter.h"
#include "platform/android/QVNGameCenterCallback.h"
#include "platform/android/QVNJNIHelper.h"
#include "platform/android/QVNStateMangerGameCenter.h"
#include "tests/platform/android/JavaHost.h"
#include "tests/platform/android/TemporaryWritable.h"
#include "tests/support/LogCapture.h"

namespace {

struct Recorder : QVNGameCenterCallback {
    explicit Recorder(std::vector<int>& heard) : heard(heard) {}
    void callbackGameCenterStatus(int status) override { heard.push_back(status); }
    std::vector<int>& heard;
};

class GameCenterTest : public testing_support::JavaHost {
protected:
    void SetUp() override {
        JavaHost::SetUp();
        ::setenv("WINDLEHARBOR_FAKE_GAMES", "ok", 1);
        platform::JavaCall call(env());
        jobject activity =
            call.construct("com/quorvanel/gameinterface/QVNActivity", "(Ljava/lang/String;)V", call.string("games"));
        callStaticVoid("com/quorvanel/gameinterface/QVNActivityLifeCyrcleHelper", "nativeOnActivityCreated",
                       "(Ljava/lang/Object;Ljava/lang/Object;)V", activity, nullptr);
    }
    void TearDown() override {
        QVNGameCenter::destroy();
        JavaHost::TearDown();
    }

    // Lets the SDK's thread finish what it was asked, then runs one frame of the director's timers.
    static void settleAndTick() {
        if (auto* services = QVNStateMangerGameCenter::GetInstance()->GetGameServices()) services->waitUntilIdle();
        engine::Director::shared().scheduler().update(1.0f / 60);
    }

    std::string store() const {
        std::ifstream in(folder_.file("game_services.txt"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TemporaryWritable folder_;
    std::vector<int> heard_;
};

TEST_F(GameCenterTest, SignInSubmitAndSignOut) {
    testing_support::LogCapture log;
    Recorder screen(heard_);
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->setCallback(&screen);
    EXPECT_TRUE(games->isGameCenterAvailable());
    EXPECT_EQ(games->lastStatus(), QVNGameCenter::STATUS_NONE);
    EXPECT_EQ(log.count("Created"), 1);

    // Before signing in, scores go nowhere.
    games->submitScoreToLeaderboard("CgkI0123456789abLB", 7);
    games->signIn();
    settleAndTick();
    // Started and finished before the frame: one delivery, with the latest status.
    EXPECT_EQ(heard_, (std::vector<int>{QVNGameCenter::STATUS_SUCCESS}));
    EXPECT_TRUE(games->isSignedIn());
    settleAndTick();
    EXPECT_EQ(heard_.size(), 1u);

    games->submitScoreToLeaderboard("CgkI0123456789abLB", 42);
    games->submitScoreToLeaderboard("CgkI0123456789abLB", 30);
    games->unlockAchievement("CgkI0123456789abA1");
    games->showLeaderboard("CgkI0123456789abLB");
    EXPECT_EQ(QVNStateMangerGameCenter::GetInstance()->GetGameServices()->bestScore("CgkI0123456789abLB"), 42u);
    EXPECT_NE(store().find("score CgkI0123456789abLB 42"), std::string::npos);
    // An id that the cache does not hold is unlocked as a standard achievement.
    EXPECT_NE(store().find("achievement CgkI0123456789abA1 standard 0 0 1"), std::string::npos);
    EXPECT_EQ(log.count("High score submitted"), 2);
    EXPECT_EQ(log.count("leaderboard CgkI0123456789abLB shows best score 42"), 1);

    games->signOut();
    settleAndTick();
    EXPECT_EQ(heard_, (std::vector<int>{QVNGameCenter::STATUS_SUCCESS, QVNGameCenter::STATUS_SUCCESS}));
    EXPECT_FALSE(games->isSignedIn());
    EXPECT_EQ(games->lastStatus(), QVNGameCenter::STATUS_SUCCESS);
    games->submitScoreToLeaderboard("CgkI0123456789abLB", 99);
    EXPECT_EQ(QVNStateMangerGameCenter::GetInstance()->GetGameServices()->bestScore("CgkI0123456789abLB"), 42u);
}

TEST_F(GameCenterTest, FailedAndUnansweredSignIns) {
    testing_support::LogCapture log;
    Recorder screen(heard_);
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->setCallback(&screen);

    ::setenv("WINDLEHARBOR_FAKE_GAMES", "fail", 1);
    games->signIn();
    settleAndTick();
    EXPECT_EQ(heard_, (std::vector<int>{QVNGameCenter::STATUS_FAILURE}));
    EXPECT_FALSE(games->isSignedIn());
    EXPECT_TRUE(games->isGameCenterAvailable());

    // A sign-in that never ends leaves the facade busy: a second one is not started.
    ::setenv("WINDLEHARBOR_FAKE_GAMES", "silent", 1);
    games->signIn();
    settleAndTick();
    EXPECT_EQ(heard_.back(), QVNGameCenter::STATUS_RUNNING);
    EXPECT_FALSE(games->isGameCenterAvailable());
    games->signIn();
    settleAndTick();
    EXPECT_EQ(log.count("StartAuthorizationUI"), 2);
    EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(GameCenterTest, NothingEndedIsCalled) {
    // A callback that ends after a result was armed is not told of it.
    auto screen = std::make_unique<Recorder>(heard_);
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->setCallback(screen.get());
    games->signIn();
    if (auto* services = QVNStateMangerGameCenter::GetInstance()->GetGameServices()) services->waitUntilIdle();
    screen.reset();
    EXPECT_EQ(games->callback(), nullptr);
    engine::Director::shared().scheduler().update(1.0f / 60);
    EXPECT_TRUE(heard_.empty());

    // The facade ended with a sign-in on its way: the SDK's thread ends first, and the director's timers no
    // longer tick the facade.
    Recorder other(heard_);
    games->setCallback(&other);
    games->signOut();
    QVNGameCenter::destroy();
    EXPECT_EQ(QVNGameCenter::existingInstance(), nullptr);
    engine::Director::shared().scheduler().update(1.0f / 60);
    EXPECT_TRUE(heard_.empty());

    // The next use starts again.
    QVNGameCenter* again = QVNGameCenter::GetInstance();
    EXPECT_EQ(again->lastStatus(), QVNGameCenter::STATUS_NONE);
    EXPECT_FALSE(again->isSignedIn());
}

TEST_F(GameCenterTest, ACallbackMayEndTheFacadeWhileBeingTold) {
    struct Closer : QVNGameCenterCallback {
        void callbackGameCenterStatus(int) override {
            ++told;
            QVNGameCenter::destroy();
        }
        int told = 0;
    } closer;
    QVNGameCenter::GetInstance()->setCallback(&closer);
    QVNGameCenter::GetInstance()->signIn();
    settleAndTick();
    EXPECT_EQ(closer.told, 1);
    EXPECT_EQ(QVNGameCenter::existingInstance(), nullptr);
    engine::Director::shared().scheduler().update(1.0f / 60);
    EXPECT_EQ(closer.told, 1);
}

TEST_F(GameCenterTest, ClosingTheGameEndsTheGameServicesOnlyWhenTheSettingsEnableThem) {
    QVNGameCenter::GetInstance();
    ZUBSettings::sharedZUBSettings()->setTable({});
    QVNJNIHelper::closeGame();
    EXPECT_NE(QVNGameCenter::existingInstance(), nullptr);
    ZUBSettings::sharedZUBSettings()->setTable({{"GAME_CENTER_ENABLED", "YES"}});
    QVNJNIHelper::closeGame();
    EXPECT_EQ(QVNGameCenter::existingInstance(), nullptr);
    EXPECT_NE(takeHostLog().find("host: QVNInterfaceGame.closeGame()"), std::string::npos);
}

TEST_F(GameCenterTest, ASaveReplacesTheRecordsWholeAndNeverRewritesThemInPlace) {
    QVNGameCenter::GetInstance();
    auto* services = QVNStateMangerGameCenter::GetInstance()->GetGameServices();
    ASSERT_NE(services, nullptr);
    services->waitUntilIdle();
    const std::string path = folder_.file("game_services.txt");
    services->submitScore("CgkI0123456789abLB", 7);
    // A reader of the old file (the next start, after a kill mid-save) must find it whole: the new records go to
    // a file of their own that then takes the name.
    std::ifstream old(path);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    services->submitScore("CgkI0123456789abLB", 42);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "score CgkI0123456789abLB 7\n");
    EXPECT_EQ(store(), "score CgkI0123456789abLB 42\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.starts_with("game_services.txt"); }),
              1);
}

}  // namespace
