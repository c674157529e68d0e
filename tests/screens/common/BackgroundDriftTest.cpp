/*
 * Runs the drifting background pictures from a settings table and checks when they exist, which
 * picture each one shows and that they keep crossing. The style names the key prefix and says
 * whether numbered pictures count, so the menu and the shop can use the same code with different
 * keys. A test sets the table, creates the drift, which may be null, and then plays frames by
 * hand.
 */
#include "screens/common/BackgroundDrift.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class Drift : public ::testing::Test {
protected:
    Drift() {
        folders.picture("gull@hd.png", 40, 20);
        folders.picture("cloud@hd.png", 60, 30);
    }
    ~Drift() override { Director::shared().end(); }
    static void use(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }
    // Passes on the null of a drift that is switched off, so a test must check the result.
    // animate() comes last, once the drift is part of the running scene.
    static BackgroundDrift* running(const DriftStyle& style) {
        BackgroundDrift* drift = BackgroundDrift::create(style);
        if (!drift) return nullptr;
        Scene* scene = Scene::create();
        scene->addChild(drift);
        Director::shared().runWithScene(scene);
        drift->animate();
        return drift;
    }
    // Turns seconds into whole frames and drops the remainder: step(1) plays 60 frames, and
    // anything shorter than a sixtieth plays none.
    static void step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Director::shared().mainLoop(1.f / 60);
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    const DriftStyle menu{.prefix = "APP_BACKGROUND_ANIMATION_", .fromRoot = false, .variants = true};
};

TEST_F(Drift, IsOffWithoutItsSwitchOrPicture) {
    // Each of the two tables lacks one half of what is needed: first the switch, then the picture.
    use({{"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "cloud"}});
    EXPECT_EQ(BackgroundDrift::create(menu), nullptr);
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"}});
    EXPECT_EQ(BackgroundDrift::create(menu), nullptr);
}

TEST_F(Drift, NumberedPicturesTakeTurnsAndEveryOneCrossesAndComesBack) {
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
         {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "cloud"},
         {"APP_BACKGROUND_ANIMATION_SPRITE1_FILENAME", "gull"},
         {"APP_BACKGROUND_ANIMATION_SPRITE2_FILENAME", "cloud"},
         {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "5"}});
    BackgroundDrift* drift = running(menu);
    ASSERT_NE(drift, nullptr);
    std::vector<std::string> names;
    for (Sprite* sprite : drift->sprites()) names.push_back(sprite->pictureName());
    // Five pictures share two numbered names in turn, starting with the first. The unnumbered name
    // is passed over as soon as numbered ones are given; otherwise the row would hold only clouds.
    EXPECT_EQ(names, (std::vector<std::string>{"gull", "cloud", "gull", "cloud", "gull"}));

    // A run lasts 5 to 10 s after a delay that grows by at most 2 s a picture; it fades its picture out, and its end
    // starts the next, which shows the picture again at once.
    std::vector<int> restarts(drift->sprites().size(), 0);
    std::vector<int> last;
    for (const Sprite* sprite : drift->sprites()) last.push_back(sprite->opacity());
    for (int t = 0; t < 60 * 20; ++t) {
        step(1.f / 60);
        for (std::size_t i = 0; i < drift->sprites().size(); ++i) {
            const int opacity = drift->sprites()[i]->opacity();
            // Within a run the fade can only lower the opacity, so a rise between two frames marks
            // the start of another run.
            if (opacity > last[i]) ++restarts[i];
            last[i] = opacity;
        }
    }
    for (std::size_t i = 0; i < restarts.size(); ++i) EXPECT_GE(restarts[i], 1) << i;
    for (const Sprite* sprite : drift->sprites()) EXPECT_LE(sprite->opacity(), 150);
}

TEST_F(Drift, AMissingPictureStaysStillAndSaysSo) {
    testing_support::LogCapture log;
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
         {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "nothing_here"},
         {"APP_BACKGROUND_ANIMATION_ELEMENTS_COUNT", "1000000"}});
    BackgroundDrift* drift = running(menu);
    ASSERT_NE(drift, nullptr);
    // The table asks for a million pictures; the count is capped, so a mistyped setting can't
    // flood the scene.
    EXPECT_LE(drift->sprites().size(), 100u);
    EXPECT_GE(log.count("nothing_here"), 1);
    step(1);
    // Without a picture the sprite gets no actions, even though animate() was called.
    EXPECT_EQ(drift->sprites().front()->runningActionCount(), 0);
}

TEST_F(Drift, TheShopReadsItsOwnKeysAndKeepsItsOneColour) {
    use({{"SHOP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
         {"SHOP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "gull"},
         {"SHOP_BACKGROUND_ANIMATION_SPRITE1_FILENAME", "cloud"}});
    BackgroundDrift* drift = running({.prefix = "SHOP_BACKGROUND_ANIMATION_", .fromRoot = true, .variants = false});
    ASSERT_NE(drift, nullptr);
    // No count is set here, so this is the default of four. The numbered cloud is ignored because
    // the style turns variants off.
    ASSERT_EQ(drift->sprites().size(), 4u);
    for (const Sprite* sprite : drift->sprites()) {
        EXPECT_EQ(sprite->pictureName(), "gull");
        EXPECT_EQ(sprite->color(), (Color3B{100, 100, 100}));
    }
}

}  // namespace
