/*
 * Checks how the window size picks artwork, scale and design resolution. The first test covers the
 * HD and tablet limits and the file names that follow from the window, the second runs the
 * portrait and landscape size tables, and the third passes settings straight to
 * chooseDesignResolution. The last one takes the whole path, from the settings store through
 * fixDesignResolutionSize to the engine's Director. The Director is shared by the whole process,
 * so tests that depend on its frame set the size themselves first.
 */
#include "framework/utils/Resolution.h"

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/engine/io/TemporaryFolder.h"
#include "tests/support/LogCapture.h"

using engine::ResolutionPolicy;
using framework::DesignResolution;

TEST(Resolution, HdTabletAndScaleFollowTheWindow) {
    using framework::resolution::isHD, framework::resolution::isTablet;
    // The shorter side decides: 360 is not HD even beside 640, while 361 on both sides is.
    EXPECT_FALSE(isHD({360, 640}));
    EXPECT_TRUE(isHD({361, 361}));
    // One long side is enough, but the limits differ: a width of 1024 counts, a height of 1024
    // does not and 1025 does.
    EXPECT_FALSE(isTablet({1023, 1024}));
    EXPECT_TRUE(isTablet({1024, 10}));
    EXPECT_TRUE(isTablet({10, 1025}));

    // The capture has to start before the window changes, because the last check wants the new
    // scale factor logged once although several calls depend on it.
    testing_support::LogCapture log;
    engine::Director::shared().setFrameSize(320, 480);
    engine::Director::shared().setDesignResolution(320, 480, ResolutionPolicy::ShowAll);
    EXPECT_EQ(ZUBUtils::fileImgExt("btn_retry"), "btn_retry.png");
    EXPECT_FLOAT_EQ(ZUBUtils::getScaleFactor(), 1.0f);
    engine::Director::shared().setFrameSize(2048, 1536);
    engine::Director::shared().setDesignResolution(2048, 1536, ResolutionPolicy::ShowAll);
    EXPECT_EQ(ZUBUtils::fileImgExt("btn_retry"), "btn_retry@hd.png");
    // The platform variant leaves out the @hd suffix even in a window where fileImgExt adds it.
    EXPECT_EQ(ZUBUtils::fileImgExtPlatform("btn_retry"), "btn_retry.png");
    EXPECT_FLOAT_EQ(ZUBUtils::getScaleFactor(), 2.0f);
    EXPECT_EQ(log.count("scale factor 2.00"), 1);
}

TEST(Resolution, TheSizeTablesPickARowByTheWindow) {
    struct Row {
        engine::Size window;
        DesignResolution portrait, landscape;
    };
    // The 640x960 and 500x1136 windows share the 640x1136 portrait design and differ only in
    // policy, so both parts must be compared. The 600x360 window gets the same small designs as
    // 320x480, since its short side does not exceed 360.
    const Row rows[] = {
        {{320, 480}, {{320, 480}, ResolutionPolicy::FixedWidth}, {{480, 320}, ResolutionPolicy::FixedWidth}},
        {{480, 800}, {{640, 960}, ResolutionPolicy::FixedWidth}, {{1136, 640}, ResolutionPolicy::FixedHeight}},
        {{640, 960}, {{640, 1136}, ResolutionPolicy::FixedWidth}, {{1136, 640}, ResolutionPolicy::FixedHeight}},
        {{500, 1136}, {{640, 1136}, ResolutionPolicy::FixedHeight}, {{1136, 640}, ResolutionPolicy::FixedHeight}},
        {{960, 540}, {{640, 1136}, ResolutionPolicy::FixedWidth}, {{960, 640}, ResolutionPolicy::FixedHeight}},
        {{1136, 640}, {{640, 1136}, ResolutionPolicy::FixedWidth}, {{1136, 640}, ResolutionPolicy::FixedWidth}},
        {{600, 360}, {{320, 480}, ResolutionPolicy::FixedHeight}, {{480, 320}, ResolutionPolicy::FixedHeight}},
    };
    for (const Row& row : rows) {
        // All rows fail on the same two lines, so the trace names the window.
        SCOPED_TRACE(testing::Message() << row.window.width << "x" << row.window.height);
        EXPECT_EQ(framework::getResolutionPortrait(row.window), row.portrait);
        EXPECT_EQ(framework::getResolutionLandscape(row.window), row.landscape);
    }
}

TEST(Resolution, TheSettingsChooseTheDesignResolution) {
    using framework::chooseDesignResolution;
    // Nothing below sets a size until the last case, so the expected 640x960 is the struct's own
    // default, as is the automatic policy.
    framework::DesignResolutionSettings settings;
    EXPECT_EQ(chooseDesignResolution(settings, {640, 960}), std::nullopt);  // not active: the default stays

    settings.active = true;
    // Automatic: fixed width when the design is taller than the window's shape allows.
    EXPECT_EQ(chooseDesignResolution(settings, {640, 1136}),
              (DesignResolution{{640, 960}, ResolutionPolicy::FixedHeight}));
    // At 768 wide the 640x960 design would be 1152 high, more than 1024, so the width is fixed. In
    // the 640x1136 window above it needs only 960 of 1136, so the height is fixed.
    EXPECT_EQ(chooseDesignResolution(settings, {768, 1024}),
              (DesignResolution{{640, 960}, ResolutionPolicy::FixedWidth}));
    // An explicit policy replaces the automatic one: the same window now gives ExactFit.
    settings.policy = 0;
    EXPECT_EQ(chooseDesignResolution(settings, {768, 1024}),
              (DesignResolution{{640, 960}, ResolutionPolicy::ExactFit}));
    settings.policy = 7;  // none of the engine's
    EXPECT_EQ(chooseDesignResolution(settings, {768, 1024}),
              (DesignResolution{{640, 960}, ResolutionPolicy::FixedWidth}));
    // The table's size replaces the configured 640x960. This window is wider than high and gets
    // the landscape row; the portrait row would be 640x1136.
    settings.fromTable = true;
    EXPECT_EQ(chooseDesignResolution(settings, {1136, 640}),
              (DesignResolution{{1136, 640}, ResolutionPolicy::FixedWidth}));
    // Assigning a fresh struct also clears fromTable and the policy, so the zero width alone
    // causes the refusal.
    settings = {.active = true, .width = 0};
    EXPECT_EQ(chooseDesignResolution(settings, {640, 960}), std::nullopt);
}

TEST(Resolution, LaunchSetsTheEnginesDesignResolutionFromTheSettings) {
    io_tests::TemporaryFolder folder;  // the settings store keeps its marks there
    engine::FileUtils::shared().setWritablePath(folder.path());
    engine::Director& director = engine::Director::shared();
    director.setFrameSize(768, 1024);
    // The store holds text, so this also checks that "YES" and the numbers are converted; policy
    // "2" has to arrive as ShowAll.
    ZUBSettings::sharedZUBSettings()->setTable({{"FIX_DESIGN_RESOLUTION_SIZE_ACTIVE", "YES"},
                                                {"FIX_DESIGN_RESOLUTION_SIZE_W", "320"},
                                                {"FIX_DESIGN_RESOLUTION_SIZE_H", "480"},
                                                {"FIX_DESIGN_RESOLUTION_POLICIY", "2"}});
    ZUBUtils::fixDesignResolutionSize();
    EXPECT_EQ(director.resolutionPolicy(), ResolutionPolicy::ShowAll);
    // winSize gives the design size, not the 768x1024 frame.
    EXPECT_EQ(director.winSize(), engine::Size(320, 480));
}
