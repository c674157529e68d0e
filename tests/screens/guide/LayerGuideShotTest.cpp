/*
 * Opens a three-step guide at several window sizes and checks, from world-space rectangles, that
 * the first step, the title and the row's buttons lie inside the window and the step stays below
 * the title. Each run draws the step pictures with rsvg-convert, fills the shared settings, runs
 * the scene for a while and only then measures. The director, settings, file lookup and audio
 * engine are shared objects, so they are set up before the scene is made. A picture can be saved
 * on the way, but the checks compare geometry, not pixels.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GL.h"
#include "engine/scene/Director.h"
#include "framework/content/Downloads.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "screens/guide/LayerGuide.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/WindowShot.h"

using namespace engine;

namespace {

// One step of a small how-to: a pot with a sprout, and a watering can above it.
constexpr const char* kStepSheet =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 400" width="600" height="800">
<rect x="6" y="6" width="288" height="388" rx="28" fill="#FAF3E3"/>
<rect x="6" y="250" width="288" height="144" rx="28" fill="#E9C46A"/>
<path d="M95 250 L205 250 L190 345 L110 345 Z" fill="#E76F51"/>
<rect x="85" y="238" width="130" height="24" rx="8" fill="#C95A40"/>
<path d="M150 238 C150 200 150 185 150 170" stroke="#7FB069" stroke-width="8" fill="none" stroke-linecap="round"/>
<path d="M150 195 C120 190 105 170 108 150 C135 152 150 170 150 195 Z" fill="#7FB069"/>
<path d="M150 180 C178 172 192 150 188 130 C162 134 150 154 150 180 Z" fill="#5E9150"/>
<g transform="translate(40 40) rotate(18 90 60)">
<rect x="40" y="30" width="110" height="70" rx="16" fill="#24527A"/>
<path d="M150 50 L220 20 L226 32 L158 72 Z" fill="#24527A"/>
<path d="M55 30 C55 0 135 0 135 30" stroke="#1F2A44" stroke-width="9" fill="none"/>
</g>
<circle cx="248" cy="150" r="7" fill="#A8DADC"/><circle cx="236" cy="178" r="6" fill="#A8DADC"/>
<circle cx="256" cy="196" r="5" fill="#A8DADC"/>
</svg>)svg";

// The name ends up in the picture's file name, the failure messages and the test's own name, where
// googletest wants it unique and made of letters, digits and underscores.
struct Window {
    int width, height;
    const char* name;
};

// With WINDLEHARBOR_GUIDE_SHOTS set to a folder, each window's guide is kept there for a look.
void saveShot(const Window& window) {
    testing_support::saveWindowShot("WINDLEHARBOR_GUIDE_SHOTS", std::string("guide_") + window.name + ".png",
                                    window.width, window.height);
}

class GuideShot : public ::testing::TestWithParam<Window> {};

// The step fills its page without reaching the title, and the title and the top row stay inside the window.
TEST_P(GuideShot, TheStepTheTitleAndTheTopRowFitTheWindow) {
    const Window window = GetParam();
    testing_support::GLContext gl(window.width, window.height);
    ASSERT_TRUE(gl.ok());
    testing_support::AppFolders folders;
    // The null driver lets OpenAL Soft work without sound hardware. It is set before the engine is
    // first used, and the final 0 keeps a driver that the environment already names.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioEngine::shared().useLoopbackDevice(44100);
    framework::content::setContentBaseUrl("http://127.0.0.1:9/Partners/");
    // The shared buttons and coins, as the app ships them, when they are built.
    std::vector<std::string> resources{folders.resources().string()};
    // Without this variable only the test's own folder is searched; with it, that folder still
    // comes first in the list.
    if (const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR"))
        resources.push_back((std::filesystem::path(source) / "build" / "common").string());
    FileUtils::shared().setResourceFolders(resources);
    folders.picture("pixel.png", 1, 1);
    std::filesystem::create_directories(folders.resources() / "ITEM1");
    const std::filesystem::path sheet = folders.resources() / "step.svg";
    // The temporary stream closes at the end of this statement, so the drawing is complete on disk
    // before rsvg-convert reads it.
    std::ofstream(sheet) << kStepSheet;
    // All three steps share one drawing, since only their size and place matter here.
    for (int s = 1; s <= 3; ++s) {
        const std::string command =
            fmt::format("rsvg-convert -o '{}' '{}'",
                        (folders.resources() / "ITEM1" / fmt::format("ITEM2_STEP{}.png", s)).string(), sheet.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    Director& director = Director::shared();
    director.setFrameSize(window.width, window.height);
    ZUBUtils::fixDesignResolutionSize();
    ZUBSettings::sharedZUBSettings()->setTable({{"APP_BACKGROUND_COLOR", "168,218,220"},
                                                {"APP_LEVEL_FIT_FULL_SCREEN_ACTIVE", "YES"},
                                                {"APP_LEVEL_FIT_FULL_SCREEN_KEEP_ASPECT_RATIO", "YES"},
                                                {"APP_LEVEL_FIT_FULL_SCREEN_PERCENT", "0.8"},
                                                {"ITEMS_SPACING_INTERVAL_PERCENTAGE", "0.1"},
                                                {"ITEM1_ITEM2_TITLE", "Watering"},
                                                {"ITEM1_ITEM2_TITLE_COLOR", "31,42,68"},
                                                {"ITEM1_ITEM2_STEPS_COUNT", "3"}});
    // These entries form the path ITEM1 / ITEM2, which selects the ITEM1_ITEM2_ settings above and
    // the pictures ITEM1/ITEM2_STEP1.png to ITEM1/ITEM2_STEP3.png. They have to be there before
    // the scene is made.
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM2");
    director.runWithScene(LayerGuide::scene());
    // 90 frames are 1.5 seconds of scene time. The last argument is true only for the final frame,
    // the one just before the shot is saved.
    for (int i = 0; i < 90; ++i) director.mainLoop(1.0f / 60, i == 89);
    saveShot(window);

    auto* guide = dynamic_cast<LayerGuide*>(director.runningScene()->children().front());
    ASSERT_NE(guide, nullptr);
    const Size size = director.winSize();
    // One point of slack on each side, from -1 to width + 1, keeps rounding at an edge from
    // failing the test.
    const Rect inside{{-1, -1}, {size.width + 2, size.height + 2}};
    const Rect title = ZUBUtils::nodeWorldSpaceRect(guide->titleLabel());
    // Steps sit among the page view's children at their own number, so index 1 is the first step.
    const Rect step = ZUBUtils::nodeWorldSpaceRect(guide->pageView()->children()[1]);
    for (const Rect& box : {title, step}) {
        // Two opposite corners are enough to show that an upright rectangle lies inside.
        EXPECT_TRUE(inside.contains(box.origin)) << window.name;
        EXPECT_TRUE(inside.contains({box.maxX(), box.maxY()})) << window.name;
    }
    // The y axis points up, so the step's top edge must not pass the title's bottom edge. There is
    // no slack here.
    EXPECT_LE(step.maxY(), title.minY()) << window.name;
    for (MenuItemSprite* button : guide->rowList()) {
        const Rect box = ZUBUtils::nodeWorldSpaceRect(button);
        EXPECT_TRUE(inside.contains(box.origin) && inside.contains({box.maxX(), box.maxY()})) << window.name;
    }
    // The director ends before the audio engine, and both end while the GL context and the folders
    // still exist.
    director.end();
    AudioEngine::shared().end();
}

// Two windows share the shape 2:3 at different scales; the third is 3:2 and leaves the title and
// the step much less height.
INSTANTIATE_TEST_SUITE_P(Windows, GuideShot,
                         ::testing::Values(Window{640, 960, "640x960"}, Window{320, 480, "320x480"},
                                           Window{960, 640, "960x640"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
