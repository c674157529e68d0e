// A completed level as a player sees it, drawn with the common art in a tall, a small and a wide window: the
// next-level button above the banner, the large share button and the link below the top bar, all inside the
// window and clear of each other. With WINDLEHARBOR_LEVEL_SHOTS naming a folder, the pictures are left there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "screens/level/LevelScreen.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/WindowShot.h"

using namespace engine;

namespace {

// A level with a sand-coloured plane behind it, as a level screen lays its own background.
class PlainLevel : public LevelScreen {
public:
    PlainLevel() : LevelScreen(LevelStyle{}) {}
    std::string screenName() const override { return "PlainLevel"; }
    // The scales are in window units, so a picture one unit wide and high grows to 800 by 1200 in
    // the 640x960 window. Centred, it reaches 80 past the left and right edges and 120 past the
    // top and bottom, leaving no bare strip. The order of -1 puts it behind children added at 0 or
    // above.
    void loadBackground() override {
        Sprite* plane = Sprite::create("pixel.png");
        plane->setColor({233, 196, 106});
        plane->setPosition(window_.width / 2, window_.height / 2);
        plane->setScaleX(1.25f * window_.width);
        plane->setScaleY(1.25f * window_.height);
        addChild(plane, -1);
    }
    void buildLevel() override { showMenu(); }
};

// One size drives the GL context, the frame and the design resolution. The name ends both the
// test's name and the picture's file name, so it has to be unique among the cases.
struct Window {
    int width, height;
    const char* name;
};

void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

class LevelShot : public ::testing::TestWithParam<Window> {
protected:
    // The director is shared by the whole process. TearDown also runs after a failed ASSERT has
    // left the test body early, so the scene of one window does not stay in the director for the
    // next.
    void TearDown() override { Director::shared().end(); }
};

void save(const Window& window) {
    EXPECT_TRUE(testing_support::saveWindowShot(
        "WINDLEHARBOR_LEVEL_SHOTS", std::string("level_") + window.name + ".png", window.width, window.height));
}

// A box that touches the edge still counts as inside. Both arguments have to be in the same units,
// with the window's origin at 0,0.
bool inside(const Rect& box, Size window) {
    return box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= window.width && box.maxY() <= window.height;
}

TEST_P(LevelShot, TheCompletedFrameFitsTheWindow) {
    const Window window = GetParam();
    testing_support::GLContext gl(window.width, window.height);
    ASSERT_TRUE(gl.ok());
    testing_support::AppFolders folders;
    // The null check has to come before the path is built, because a std::filesystem::path may not
    // be made from a null pointer.
    const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path common = std::filesystem::path(source) / "build" / "common";
    // One picture stands for the whole folder here: if the common art has not been built, the test
    // stops with the folder's path instead of failing later on missing buttons.
    ASSERT_TRUE(std::filesystem::exists(common / "btn_next_level@hd.png")) << common;
    FileUtils::shared().setResourceFolders({common.string()});
    Director& director = Director::shared();
    director.setFrameSize(window.width, window.height);
    // Frame and design resolution are equal, so one design unit is one pixel and the bounding
    // boxes below compare directly with the window's size.
    director.setDesignResolution(window.width, window.height, ResolutionPolicy::ShowAll);
    // A sixteenth of the height gives 60 in the 640x960 window, 30 in 320x480 and 40 in 960x640.
    // The window is captured by value because the shared hooks can outlive this test's locals.
    framework::Hooks::shared().bannerHeight = [window] { return window.height / 16.f; };

    // Level 3 of 8 has a next level on its own page. The link's key is made of the two path keys
    // added below, ITEM1 and ITEM1_3, so another level here needs another link key.
    ZUBSettings::sharedZUBSettings()->setTable({{"ITEM1_PAGES_COUNT", "2"},
                                                {"ITEM1_PAGES_LEVELS_COUNT", "8"},
                                                {"FACEBOOK_IS_ACTIVE", "YES"},
                                                {"FACEBOOK_POST_REWARD_COINS_AMOUNT", "40"},
                                                {"QFACEBOOK_POST_REWARD_COINS_AMOUNT", "40"},
                                                {"FACEBOOK_BUTTON_POST_IMAGE_FILENAME", "btn_share"},
                                                {"FACEBOOK_BUTTON_BIG_POST_BACKGROUND_COLOR", "168,218,220"},
                                                {"QUIZ_BUTTON_NEXT_LEVEL_BACKGROUND_COLOR", "250,243,227"},
                                                {"QUIZ_BUTTON_NEXT_LEVEL_BACKGROUND_OPACITY", "150"},
                                                {"QUIZ_BUTTON_NEXT_LEVEL_IMAGE_COLOR", "244,162,97"},
                                                {"QUIZ_BUTTON_LINK_IMAGE_FILENAME", "btn_link"},
                                                {"ITEM1_ITEM1_3_ANDROID_LINK", "https://example.org/harbour"},
                                                {"COINS_BUTTON_BACKGROUND_COLOR", "31,42,68"},
                                                {"COINS_BUTTON_BACKGROUND_OPACITY", "235"},
                                                {"COINS_INIT", "250"}});
    ZUBSettings* s = ZUBSettings::sharedZUBSettings();
    s->addkeyitem("ITEM1");
    // The selection is saved between the two keys, while the menu ITEM1 is still the end of the
    // path, since it belongs to the menu and not to the level.
    ZUBDataManager::SharedZUBDataManager()->saveSelection(1, 3);
    s->addkeyitem("ITEM1_3");

    Scene* scene = Scene::create();
    PlainLevel* screen = make<PlainLevel>();
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    director.runWithScene(scene);
    // 70 frames are about 1.17 seconds, which lets the screen's entry play out before the level is
    // completed.
    for (int i = 0; i < 70; ++i) director.mainLoop(1.f / 60);
    screen->setIsLevelComplete();
    screen->showLevelCompleteButtons();
    for (int i = 0; i < 60; ++i) director.mainLoop(1.f / 60);
    // The picture is taken before the checks, so a layout that fails them can still be looked at.
    save(window);

    const Size size(static_cast<float>(window.width), static_cast<float>(window.height));
    ASSERT_NE(screen->nextLevelButton(), nullptr);
    ASSERT_NE(screen->largeShareButton(), nullptr);
    ASSERT_NE(screen->linkButton(), nullptr);
    const Rect next = screen->nextLevelButton()->boundingBox();
    const Rect share = screen->largeShareButton()->boundingBox();
    const Rect link = screen->linkButton()->boundingBox();
    for (const Rect& box : {next, share, link, screen->backButton()->boundingBox()})
        EXPECT_TRUE(inside(box, size)) << box.origin.x << "," << box.origin.y << " " << box.size.width << "x"
                                       << box.size.height;
    EXPECT_FALSE(share.intersects(link));
    EXPECT_FALSE(share.intersects(next));
    // The same sixteenth as the banner hook: in the 640x960 window the button's lower edge may not
    // fall below 60.
    EXPECT_GE(next.minY(), size.height / 16);
    // The y axis points up, so the share button's top edge has to lie at or below the back
    // button's bottom edge.
    EXPECT_LE(share.maxY(), screen->backButton()->boundingBox().minY());
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelShot,
                         ::testing::Values(Window{640, 960, "640x960"}, Window{320, 480, "320x480"},
                                           Window{960, 640, "960x640"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
