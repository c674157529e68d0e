#include "screens/pause/LayerPauseGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/render/GL.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBRenderTexture.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WindowShot.h"

using namespace engine;

namespace {

using Pixel = std::array<int, 3>;

// Four opaque quarters of different colours over the whole design space: a picture that is shifted, flipped,
// cut or scaled shows the wrong colour somewhere near an edge.
Scene* quarteredScene() {
    const Size size = Director::shared().winSize();
    const Color4B colours[4] = {{220, 40, 40, 255}, {40, 200, 60, 255}, {50, 70, 230, 255}, {240, 220, 30, 255}};
    Scene* scene = Scene::create();
    for (int i = 0; i < 4; ++i) {
        ColorLayer* quarter = ColorLayer::create(colours[i], size.width / 2, size.height / 2);
        quarter->setPosition((i % 2) * size.width / 2, (i / 2) * size.height / 2);
        scene->addChild(quarter);
    }
    return scene;
}

// The window's pixels of the frame just drawn (no swap happens in the test's buffer).
Pixel windowPixel(int x, int y) {
    std::uint8_t rgba[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

std::vector<Pixel> samples(int width, int height) {
    // Inside each quarter, near the window's edges and near the middle, away from the seams.
    const float places[] = {0.01f, 0.2f, 0.45f, 0.55f, 0.8f, 0.99f};
    std::vector<Pixel> pixels;
    for (float fy : places)
        for (float fx : places)
            pixels.push_back(windowPixel(static_cast<int>(fx * width), static_cast<int>(fy * height)));
    return pixels;
}

void frame() {
    Director::shared().mainLoop(1.0f / 60, true);
}

struct Window;
void saveShot(const Window& window);

struct Window {
    int width, height;
    ResolutionPolicy policy;
    const char* name;
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

// With WINDLEHARBOR_PAUSE_SHOTS set to a folder, the paused window is kept there for a look.
void saveShot(const Window& window) {
    testing_support::saveWindowShot("WINDLEHARBOR_PAUSE_SHOTS", std::string("pause_") + window.name + ".png",
                                    window.width, window.height);
}

class PausePicture : public ::testing::TestWithParam<Window> {};

TEST_P(PausePicture, ShowsTheWholeFrozenGameAtHalfStrength) {
    const Window window = GetParam();
    testing_support::GLContext gl(window.width, window.height);
    ASSERT_TRUE(gl.ok());
    testing_support::AppFolders folders;
    Director& director = Director::shared();
    director.setFrameSize(window.width, window.height);
    director.setDesignResolution(640, 960, window.policy);

    director.runWithScene(quarteredScene());
    frame();
    const std::vector<Pixel> game = samples(window.width, window.height);
    // Every quarter shows (and the borders, where the policy leaves some), so a match below means something.
    ASSERT_GE(std::set<Pixel>(game.begin(), game.end()).size(), 4u);

    // Drawing the next frame before the overlay is made leaves the window's buffer as it stands; the overlay
    // must not depend on it.
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    director.pushScene(LayerPauseGame::scene());
    frame();
    ASSERT_NE(dynamic_cast<LayerPauseGame*>(director.runningScene()->children().front()), nullptr);
    const std::vector<Pixel> paused = samples(window.width, window.height);
    saveShot(window);

    for (std::size_t i = 0; i < game.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(paused[i][c], game[i][c] * 127 / 255, 3) << window.name << " sample " << i << " channel " << c;
    director.end();
}

INSTANTIATE_TEST_SUITE_P(Windows, PausePicture,
                         ::testing::Values(Window{640, 960, ResolutionPolicy::ShowAll, "ShowAll640x960"},
                                           Window{320, 480, ResolutionPolicy::ShowAll, "ShowAll320x480"},
                                           Window{960, 640, ResolutionPolicy::ShowAll, "ShowAll960x640"},
                                           Window{640, 960, ResolutionPolicy::NoBorder, "NoBorder640x960"},
                                           Window{320, 480, ResolutionPolicy::NoBorder, "NoBorder320x480"},
                                           Window{960, 640, ResolutionPolicy::NoBorder, "NoBorder960x640"},
                                           Window{640, 960, ResolutionPolicy::FixedWidth, "FixedWidth640x960"},
                                           Window{320, 480, ResolutionPolicy::FixedWidth, "FixedWidth320x480"},
                                           Window{960, 640, ResolutionPolicy::FixedWidth, "FixedWidth960x640"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A round under way, the shared target made, and the overlay as the app's pause screen.
class Pause : public ::testing::Test {
protected:
    Pause() {
        folders.picture(ZUBUtils::fileImgExt("button_resume_game"), 80, 80);
        framework::Hooks::shared().pauseScene = [] { return LayerPauseGame::scene(); };
        ZUBRenderTexture::sharedZUBRenderTexture()->setRenderTextureSize(32, 32);
        game = quarteredScene();
        Director::shared().runWithScene(game);
        frame();
        ZUBUtils::setIsGamePlayOn(true);
    }
    ~Pause() override { Director::shared().end(); }

    void goToBackground() {
        ZUBUtils::handleGamePause();
        frame();
    }
    LayerPauseGame* overlay() const {
        Scene* running = Director::shared().runningScene();
        return running && !running->children().empty() ? dynamic_cast<LayerPauseGame*>(running->children().front())
                                                       : nullptr;
    }

    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    Scene* game = nullptr;
};

TEST_F(Pause, ClearsThePlayFlagSoASecondTripPushesNothing) {
    goToBackground();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(ZUBUtils::isGamePlayOn());
    goToBackground();
    EXPECT_EQ(Director::shared().sceneCount(), 2u);
}

class PauseResume : public Pause, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseResume, RebuildsTheSharedTargetSetsTheFlagAndPops) {
    const bool byBackKey = GetParam();
    goToBackground();
    ASSERT_NE(overlay(), nullptr);
    RenderTexture* before = ZUBRenderTexture::sharedZUBRenderTexture()->getRenderTexture();

    auto& input = InputDispatcher::shared();
    const Size window = Director::shared().winSize();
    const Vec2 centre{window.width / 2, window.height / 2};
    if (byBackKey) {
        EXPECT_TRUE(input.dispatchBack());
    } else {
        input.dispatchTouches(InputDispatcher::Phase::Began, {{0, centre}});
        input.dispatchTouches(InputDispatcher::Phase::Ended, {{0, centre}});
    }
    // A second press in the same frame resumes no further.
    overlay()->keyBackClicked();
    frame();

    EXPECT_NE(ZUBRenderTexture::sharedZUBRenderTexture()->getRenderTexture(), before);
    EXPECT_TRUE(ZUBUtils::isGamePlayOn());
    EXPECT_EQ(Director::shared().runningScene(), game);
    EXPECT_EQ(Director::shared().sceneCount(), 1u);

    // The next trip to the background in the same round pauses again.
    goToBackground();
    EXPECT_NE(overlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Resume, PauseResume, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BackKey" : "Button"; });

TEST(PauseMissing, NoButtonPictureAndNoSceneGiveAShorterScreenAndLogLines) {
    testing_support::GLContext gl;
    testing_support::AppFolders folders;
    testing_support::LogCapture log;
    Director::shared().runWithScene(LayerPauseGame::scene());
    frame();
    auto* layer = dynamic_cast<LayerPauseGame*>(Director::shared().runningScene()->children().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->picture(), nullptr);
    EXPECT_EQ(log.count("no running scene"), 1);
    EXPECT_EQ(log.count("pause: the picture button_resume_game"), 1);
    Director::shared().end();
}

}  // namespace
