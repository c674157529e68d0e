/*
 * Launches the application, restarts it and sends it to the background and back, on a real GL
 * context with temporary folders for its files. The fixture puts a loading scene factory into the
 * shared Hooks; a test then starts a launch or runs a scene of its own, advances frames with
 * step() and reads the result from the Director or the captured log. The Director and the Hooks
 * are shared by the whole process, so the fixture installs the factory anew for each test and ends
 * the Director after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "framework/app/GameApplication.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// A screen that hears about the background and the foreground.
class ListeningScreen : public Layer, public ZUBApplicationProtocol {
public:
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }
    int backgrounds = 0, foregrounds = 0;
};

class LoadingScene : public Scene {
public:
    std::string screenName() const override { return "Loading"; }
};

class Startup : public ::testing::Test {
protected:
    Startup() {
        // Set for each test, because NothingToOpenStartsNoTransition clears the same shared hook.
        framework::Hooks::shared().loadingScene = [] { return make<LoadingScene>(); };
    }
    // This body runs before the members are destroyed, so the scenes go while the folders and the
    // GL context still exist.
    ~Startup() override { Director::shared().end(); }
    // Forty frames, as the tests use, make 40/60 or about 0.67 seconds of engine time, by which
    // the fade is expected to be over.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::shared().mainLoop(1.0f / 60, false);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

}  // namespace

TEST_F(Startup, ALaunchFadesToTheLoadingScreenAndALostContextDoesNotLaunchAgain) {
    testing_support::LogCapture log;
    runtime::setApplicationFactory([]() -> Application* { return new GameApplication(); });
    runtime::surfaceReady(640, 960);
    EXPECT_EQ(ZUBFilesList::SharedZUBFilesList()->getFilesList(), std::vector<std::string>{"settings.xml"});
    // The fade is still the next scene here, since no frame has run since the launch put it there.
    EXPECT_NE(dynamic_cast<FadeTransition*>(Director::shared().nextScene()), nullptr);
    step(40);
    EXPECT_EQ(runtime::screenName(), "Loading");
    Scene* running = Director::shared().runningScene();

    // A second surface stands for the one that follows a lost context. The scene pointer kept
    // above shows that the same scene goes on running, not just one with the same name.
    runtime::surfaceReady(640, 960);
    step();
    EXPECT_EQ(log.count("GameApplication created"), 1);
    EXPECT_EQ(Director::shared().runningScene(), running);
    runtime::shutdown();
}

TEST_F(Startup, StartingAgainReplacesTheRunningSceneWithAFade) {
    Director::shared().runWithScene(Scene::create());
    step();
    ZUBAppStarter::startApp();
    auto* fade = dynamic_cast<FadeTransition*>(Director::shared().nextScene());
    ASSERT_NE(fade, nullptr);
    step(40);
    EXPECT_EQ(runtime::screenName(), "Loading");
}

TEST_F(Startup, NothingToOpenStartsNoTransition) {
    framework::Hooks::shared().loadingScene = nullptr;
    testing_support::LogCapture log;
    Director::shared().runWithScene(Scene::create());
    step();
    Scene* running = Director::shared().runningScene();
    ZUBAppStarter::startApp();
    // As many frames as a successful launch gets, so a transition started by mistake would have
    // replaced the scene by now.
    step(40);
    EXPECT_EQ(Director::shared().runningScene(), running);
    EXPECT_EQ(log.count("no loading screen"), 1);
}

TEST_F(Startup, TheBackgroundTellsTheScreenPausesAndSavesAndTheForegroundResumes) {
    GameApplication application;
    Scene* scene = Scene::create();
    auto* screen = make<ListeningScreen>();
    scene->addChild(screen);
    Director::shared().runWithScene(scene);
    step();
    // Gives the save something to write into the new, empty folders before the data file is looked
    // for.
    ZUBUserData::sharedZUBUserData()->setIntegerForKey("ZUBCNS", 120);

    application.applicationDidEnterBackground();
    EXPECT_EQ(screen->backgrounds, 1);
    EXPECT_TRUE(Director::shared().isPaused());
    EXPECT_TRUE(std::filesystem::exists(ZUBUserData::sharedZUBUserData()->dataFilePath()));

    application.applicationWillEnterForeground();
    EXPECT_EQ(screen->foregrounds, 1);
    EXPECT_FALSE(Director::shared().isPaused());
}

TEST_F(Startup, TheBackgroundWithAPlainOrEmptySceneOnlyPausesAndSaves) {
    GameApplication application;
    // The first pass has a scene without children, the second a plain Layer that does not
    // implement ZUBApplicationProtocol; neither has anyone to tell.
    for (bool withChild : {false, true}) {
        Scene* scene = Scene::create();
        if (withChild) scene->addChild(Layer::create());
        Director::shared().replaceScene(scene);
        step();
        application.applicationDidEnterBackground();
        EXPECT_TRUE(Director::shared().isPaused());
        application.applicationWillEnterForeground();
        EXPECT_FALSE(Director::shared().isPaused());
    }
}

TEST_F(Startup, ServicesStartOnceInOrder) {
    std::vector<std::string> calls;
    auto& hooks = framework::Hooks::shared();
    hooks.startAds = [&](Size, bool testing) { calls.push_back(testing ? "ads testing" : "ads"); };
    hooks.startServices = [&] { calls.push_back("shop"); };
    // The value YES reaches the ads hook as testing = true, which records "ads testing" instead of
    // "ads".
    ZUBSettings::sharedZUBSettings()->setTable({{"ANDROID_ADS_TESTING", "YES"}});
    ZUBLoadOnce* first = ZUBLoadOnce::sharedZUBLoadOnce();
    EXPECT_EQ(ZUBLoadOnce::sharedZUBLoadOnce(), first);
    first->loadOnce();
    EXPECT_EQ(calls, (std::vector<std::string>{"ads testing", "shop"}));
}
