// The game-services test screen, played with touches: its items follow the sign-in's outcome, and its sub-menus
// open and close again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "platform/android/LayerTestGameCenter.h"
#include "platform/android/QVNGameCenter.h"
#include "tests/support/GLContext.h"

namespace {

// Plays the screen as a running scene on a real GL context, with frames advanced by hand, so
// touches and sign-in outcomes are checked after a known number of frames. Items are found by
// their text and pressed through the input dispatcher. Sign-in results are made by calling the
// game-services object directly, from the test's own thread. The director, the texture cache and
// that object are shared by the whole process, so every test ends by taking them down.
constexpr int kWidth = 640, kHeight = 960;

class LayerTestGameCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        engine::FileUtils::shared().setResourceFolders({std::string(WINDLEHARBOR_COMMON_ASSETS_DIR) + "/"});
        // As the engine's start-up does: pictures are looked up in the resource folders.
        engine::TextureCache::shared().setResolver(
            [](const std::string& name) { return engine::FileUtils::shared().fullPathForFilename(name); });
        engine::Director::shared().setFrameSize(kWidth, kHeight);
        engine::Scene* scene = LayerTestGameCenter::scene();
        // The cast is unchecked and relies on scene() putting the layer first among the scene's
        // children.
        screen_ = static_cast<LayerTestGameCenter*>(scene->children().front());
        engine::Director::shared().runWithScene(scene);
        step();
    }
    void TearDown() override {
        engine::Director::shared().end();
        engine::TextureCache::shared().removeAllTextures();
        // Draining before destroy() lets a screen released here go while the game-services object
        // it registered with still exists.
        engine::AutoreleasePool::current().drain();
        QVNGameCenter::destroy();
    }

    // Nothing else advances the director, so a change that needs a frame stays unseen until a test
    // calls this.
    static void step() { engine::Director::shared().mainLoop(1.f / 60); }
    static bool shows(const std::string& text) { return engine::runtime::find(text).has_value(); }
    // A finger on the label of that text, in the scene's points (origin bottom left).
    static void tap(const std::string& text) {
        std::optional<engine::Vec2> at = engine::runtime::find(text);
        // A failed ASSERT leaves only this helper: the calling test is marked failed but runs on.
        ASSERT_TRUE(at) << text;
        // find() counts y from the top and touches count it from the bottom: the close button,
        // found near y 920, is touched near 960 - 920 = 40.
        engine::Vec2 point{at->x, kHeight - at->y};
        engine::InputDispatcher::shared().dispatchTouches(engine::InputDispatcher::Phase::Began, {{0, point}});
        step();
        engine::InputDispatcher::shared().dispatchTouches(engine::InputDispatcher::Phase::Ended, {{0, point}});
        step();
    }

    testing_support::GLContext gl_{kWidth, kHeight};
    LayerTestGameCenter* screen_ = nullptr;
};

TEST_F(LayerTestGameCenterTest, TheSignInItemFollowsTheOutcome) {
    // The item first reads SIG_IN, while the outcomes below set SIGN_OUT or SIGN_IN, so both
    // spellings must be looked for as they stand.
    for (const char* item :
         {"SIG_IN", "SHOW_ACHIEVEMENT", "SHOW_LEADERBOARD", "UNLOCK_ACHIVEMENT", "SUBMIT_SCORE", "RESET_ACHIVEMENTS"})
        EXPECT_TRUE(shows(item)) << item;
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    // The screen has registered itself by now, which is why the calls below reach it without
    // setCallback().
    EXPECT_EQ(games->callback(), screen_);

    // What the SDK's thread does during a sign-in, heard by the screen at the next frame.
    games->onAuthActionStarted();
    step();
    EXPECT_FALSE(screen_->signInItem()->isEnabled());
    games->onAuthActionFinished(QVNGameCenter::TYPE_SIGN_IN, true);
    step();
    EXPECT_TRUE(screen_->signInItem()->isEnabled());
    EXPECT_EQ(screen_->signInItem()->tag(), LayerTestGameCenter::kSignOut);
    EXPECT_TRUE(shows("SIGN_OUT"));

    // Start and finish fall within one frame here, so the screen must end up right even if it
    // never sees the state between them.
    games->onAuthActionStarted();
    games->onAuthActionFinished(QVNGameCenter::TYPE_SIGN_OUT, true);
    step();
    EXPECT_EQ(screen_->signInItem()->tag(), LayerTestGameCenter::kSignIn);
    EXPECT_TRUE(shows("SIGN_IN"));

    games->onAuthActionStarted();
    step();
    // A failed sign-in must not leave the item disabled by the start: it is enabled again and
    // still offers to sign in.
    games->onAuthActionFinished(QVNGameCenter::TYPE_SIGN_IN, false);
    step();
    EXPECT_TRUE(screen_->signInItem()->isEnabled());
    EXPECT_TRUE(shows("SIGN_IN"));
}

TEST_F(LayerTestGameCenterTest, SubMenusOpenAndGiveBackTheMainMenu) {
    tap("UNLOCK_ACHIVEMENT");
    EXPECT_FALSE(shows("SUBMIT_SCORE"));
    for (const char* item : {"Achiv_1", "Achiv_2", "Achiv_3", "Achiv_4", "Achiv_5"}) EXPECT_TRUE(shows(item)) << item;
    // Choosing an entry is also what closes the sub-menu, so the main items come back without a
    // separate back button.
    tap("Achiv_4");
    EXPECT_FALSE(shows("Achiv_1"));
    EXPECT_TRUE(shows("SUBMIT_SCORE"));

    // The sub-menu is made once and filled anew.
    engine::Menu* subMenu = screen_->subMenu();
    tap("SUBMIT_SCORE");
    // The same pointer shows the menu was reused, and the missing Achiv_1 below shows its old
    // entries were taken out first.
    EXPECT_EQ(screen_->subMenu(), subMenu);
    EXPECT_TRUE(shows("Liderboard_1"));
    EXPECT_TRUE(shows("Liderboard_2"));
    EXPECT_FALSE(shows("Achiv_1"));
    tap("Liderboard_2");
    EXPECT_TRUE(shows("SHOW_LEADERBOARD"));
    EXPECT_FALSE(shows("Liderboard_2"));
}

TEST_F(LayerTestGameCenterTest, ThePictureAndTheCloseButtonShowAndCloseEnds) {
    EXPECT_TRUE(shows("HelloWorld"));
    EXPECT_TRUE(shows("CloseNormal"));
    // The close button sits in the bottom right corner, its own half in from both edges.
    std::optional<engine::Vec2> close = engine::runtime::find("CloseNormal");
    ASSERT_TRUE(close);
    EXPECT_NEAR(close->x, kWidth - 40, 1);
    // With y counted from the top, the bottom corner lies near 960 - 40 = 920.
    EXPECT_NEAR(close->y, kHeight - 40, 1);
    if (const char* shot = std::getenv("WINDLEHARBOR_SHOT")) {
        // For a look at the screen: the frame's rows, top first.
        std::vector<std::uint8_t> rows = engine::Renderer::shared().readPixels(0, 0, kWidth, kHeight);
        engine::Image image{kWidth, kHeight, {}};
        // The pixels arrive bottom row first, so the copy runs from row 959 down to row 0, each
        // row being 640 * 4 = 2560 bytes.
        for (int y = kHeight - 1; y >= 0; --y)
            image.pixels.insert(image.pixels.end(), rows.begin() + y * kWidth * 4, rows.begin() + (y + 1) * kWidth * 4);
        EXPECT_TRUE(image.savePng(shot));
    }
    tap("CloseNormal");
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(LayerTestGameCenterTest, AScreenThatEndsIsNoLongerTold) {
    QVNGameCenter* games = QVNGameCenter::GetInstance();
    games->onAuthActionStarted();
    // The screen is released in what follows, so screen_ must not be used from here on.
    engine::Director::shared().replaceScene(engine::Scene::create());
    step();
    step();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(games->callback(), nullptr);
    // This frame has no check of its own: it runs with the callback gone, and a report still sent
    // to the old screen would touch freed memory.
    step();
}

}  // namespace
