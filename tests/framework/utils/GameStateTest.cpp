#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/app/Hooks.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/support/LogCapture.h"

TEST(GameState, ThePauseScreenComesOnlyDuringARound) {
    engine::Director& director = engine::Director::shared();
    director.runWithScene(engine::Scene::create());
    std::size_t scenes = director.sceneCount();
    int pauses = 0;
    framework::Hooks::shared().pauseScene = [&pauses] {
        ++pauses;
        return engine::Scene::create();
    };

    ZUBUtils::handleGamePause();
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(director.sceneCount(), scenes);

    ZUBUtils::setIsGamePlayOn(true);
    ZUBUtils::handleGamePause();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(director.sceneCount(), scenes + 1);
    EXPECT_TRUE(ZUBUtils::isGamePlayOn());
    director.end();
}

TEST(GameState, TheHostsCallsGoThroughTheHooksAndAMissingOneSaysSo) {
    testing_support::LogCapture log;
    ZUBUtils::closeApp();
    ZUBUtils::showShareDialog("a", "b", "c", "d");
    EXPECT_EQ(log.count("no host call is set"), 2);

    int closes = 0;
    std::string shared;
    framework::Hooks::shared().closeApp = [&closes] { ++closes; };
    framework::Hooks::shared().share = [&shared](const std::string& a, const std::string& b, const std::string& c,
                                                 const std::string& d) { shared = a + b + c + d; };
    ZUBUtils::closeApp();
    ZUBUtils::showShareDialog("a", "b", "c", "d");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(shared, "abcd");
}
