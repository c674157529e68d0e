#include "screens/common/BackgroundDrift.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class Drift : public ::testing::Test {
protected:
    Drift() {
        for (const char* name : {"leaf@hd.png", "shell@hd.png", "fish1@hd.png", "fish2@hd.png", "fish3@hd.png"})
            folders.picture(name, 40, 40);
    }
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        Scene* scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        Director::shared().runWithScene(scene);
        Director::shared().mainLoop(1.f / 60);
    }
    void TearDown() override { Director::shared().end(); }
    std::unique_ptr<BackgroundDrift> make(framework::StringTable table, bool families) {
        table.try_emplace("APP_BACKGROUND_ANIMATION_ACTIVE", "YES");
        ZUBSettings::sharedZUBSettings()->setTable(std::move(table));
        return BackgroundDrift::create(screen, *ZUBSettings::sharedZUBSettings(), "APP_", families);
    }
    static std::vector<std::string> names(const BackgroundDrift& drift) {
        std::vector<std::string> list;
        for (const Sprite* sprite : drift.sprites()) list.push_back(sprite->pictureName());
        return list;
    }
    static void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) Director::shared().mainLoop(1.f / 60, false);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    Layer* screen = nullptr;
};

TEST_F(Drift, OffWithoutTheSwitchOrAPicture) {
    EXPECT_EQ(
        make({{"APP_BACKGROUND_ANIMATION_ACTIVE", "NO"}, {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"}}, false),
        nullptr);
    ZUBSettings::sharedZUBSettings()->setTable({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"}});
    EXPECT_EQ(BackgroundDrift::create(screen, *ZUBSettings::sharedZUBSettings(), "APP_", true), nullptr);
    EXPECT_EQ(make({}, true), nullptr);
}

TEST_F(Drift, EveryPictureCrossesTheScreenAndFades) {
    auto drift = make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"},
                       {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "3"},
                       {"APP_BACKGROUND_ANIMATION_ROTATION", "YES"}},
                      false);
    ASSERT_NE(drift, nullptr);
    ASSERT_EQ(drift->sprites().size(), 3u);
    // Waiting five widths off the left edge.
    for (const Sprite* sprite : drift->sprites()) EXPECT_FLOAT_EQ(sprite->position().x, -5 * 40);
    drift->start();
    std::vector<bool> seen(3, false), turned(3, false);
    for (int i = 0; i < 60; ++i) {
        seconds(0.25f);
        for (std::size_t k = 0; k < 3; ++k) {
            const Sprite* sprite = drift->sprites()[k];
            if (sprite->position().x > 0 && sprite->position().x < 640 && sprite->opacity() > 0) seen[k] = true;
            if (sprite->rotation() != 0) turned[k] = true;
            // The largest opacity is 50 + 100.
            EXPECT_LE(sprite->opacity(), 150);
        }
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
    EXPECT_EQ(turned, std::vector<bool>(3, true));
}

TEST_F(Drift, TheMenuTakesItsNamesInTurnAndFillsPatterns) {
    auto families = make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"},
                          {"APP_BACKGROUND_ANIMATION_SPRITE1_FILENAME", "shell"},
                          {"APP_BACKGROUND_ANIMATION_SPRITE2_FILENAME", "leaf"},
                          {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "5"}},
                         true);
    ASSERT_NE(families, nullptr);
    EXPECT_EQ(names(*families), (std::vector<std::string>{"shell", "leaf", "shell", "leaf", "shell"}));

    auto pattern = make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "fish%d"},
                         {"APP_BACKGROUND_ANIMATION_SPRITES_COUNT", "3"},
                         {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "2"}},
                        true);
    ASSERT_NE(pattern, nullptr);
    // Fewer sprites than pictures: each run shows a random one of the three.
    pattern->start();
    for (int run = 0; run < 5; ++run) {
        for (const std::string& name : names(*pattern))
            EXPECT_TRUE(name == "fish1" || name == "fish2" || name == "fish3") << name;
        seconds(11);
    }
    // The shop's form keeps one picture and its colour.
    auto shop = make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"},
                      {"APP_BACKGROUND_ANIMATION_SPRITE1_FILENAME", "shell"},
                      {"APP_BACKGROUND_ANIMATION_SPRITE_COLOR", "RANDOM"}},
                     false);
    shop->start();
    EXPECT_EQ(names(*shop), std::vector<std::string>(4, "leaf"));
    const Color3B read = ZUBSettings::sharedZUBSettings()->colorForKey("APP_BACKGROUND_ANIMATION_SPRITE_COLOR");
    for (const Sprite* sprite : shop->sprites()) EXPECT_EQ(sprite->color(), read);
}

TEST_F(Drift, AnAbsurdCountShowsAFewOrNone) {
    testing_support::LogCapture log;
    auto many = make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"},
                      {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "100000000"}},
                     false);
    EXPECT_EQ(many->sprites().size(), static_cast<std::size_t>(BackgroundDrift::kMaxElements));
    auto none =
        make({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "leaf"}, {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "-3"}},
             false);
    none->start();
    EXPECT_TRUE(none->sprites().empty());
    EXPECT_EQ(log.count("background drift"), 2);
}

}  // namespace
