/*
 * Checks the progress bar's overlay and colours, and the buttons' images, captions and taps, with
 * pictures of known size so that expected values can be worked out by hand. The fixture's
 * constructor makes the pictures before a test body runs, since the widgets are built from them.
 * The bar tests reach the drawn parts through the node tree: the frame is the bar's first child
 * and the overlay the frame's first child.
 */
#include <gtest/gtest.h>

#include "engine/scene/Menu.h"
#include "framework/widgets/ZUBButton.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"

namespace {

class Widgets : public ::testing::Test {
protected:
    Widgets() {
        folders.picture("progress@hd.png", 400, 40);
        folders.picture("pixel.png", 1, 1);
        folders.picture("btn_play.png", 80, 90);
    }
    // Declared before the folders, so the context is built first and destroyed last.
    testing_support::GLContext gl;
    testing_support::AppFolders folders;
};

// The overlay in the frame's space: its left and right edges and its height.
struct Band {
    float left, right, height;
};

// Needs a bar that is already built: front() on an empty child list is undefined.
Band overlayOf(ZUBProgressBar* bar) {
    engine::Node* frame = bar->children().front();
    engine::Rect box = frame->children().front()->boundingBox();
    return {box.origin.x, box.origin.x + box.size.width, box.size.height};
}

}  // namespace

TEST_F(Widgets, TheOverlayShrinksTowardsTheRightEndOfTheInnerBand) {
    ZUBProgressBar* bar = ZUBProgressBar::create();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->contentSize(), (engine::Size{400, 40}));
    EXPECT_EQ(bar->anchorPoint(), (engine::Vec2{0, 0}));
    // The band is 95 % of 400 wide, ending at 390; 80 % of 40 high.
    struct Case {
        // The left edge is 10 + 380 × fraction: 0.5 gives 10 + 190 = 200. Fractions outside 0 to 1
        // end at the nearer limit, so -0.5 matches 0 and 2 matches 1.
        float fraction, left;
    } cases[] = {{-0.5f, 10}, {0, 10}, {0.5f, 200}, {1, 390}, {2, 390}};
    for (const Case& c : cases) {
        bar->setProgressPercent(c.fraction);
        Band band = overlayOf(bar);
        EXPECT_NEAR(band.left, c.left, 0.01f) << c.fraction;
        EXPECT_NEAR(band.right, 390, 0.01f) << c.fraction;
        EXPECT_NEAR(band.height, 32, 0.01f) << c.fraction;
    }
}

TEST_F(Widgets, TheBarIsTintedGreyWithADarkOverlayUntilColoured) {
    ZUBProgressBar* bar = ZUBProgressBar::create();
    engine::Node* frame = bar->children().front();
    engine::Node* overlay = frame->children().front();
    EXPECT_EQ(frame->color(), (engine::Color3B{180, 180, 180}));
    EXPECT_EQ(overlay->color(), engine::Color3B::black());
    EXPECT_EQ(overlay->opacity(), 150);
    // The node pointers were taken before these calls, so the setters must recolour the existing
    // nodes, not replace them.
    bar->setProgressFrameColor({150, 150, 255});
    bar->setProgressColor({50, 50, 150});
    EXPECT_EQ(frame->color(), (engine::Color3B{150, 150, 255}));
    EXPECT_EQ(overlay->color(), (engine::Color3B{50, 50, 150}));
}

TEST_F(Widgets, ACaptionedButtonShowsOnlyItsTintedImageAtTheScreensScale) {
    const std::string image = (folders.resources() / "btn_play.png").string();
    int taps = 0;
    engine::MenuItemSprite* item = ZUBButton::createWithCaption(
        image, {231, 111, 81}, "Play", "Thonburi", engine::Color3B::white(), 30, [&](engine::MenuItem*) { ++taps; });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->childCount(), 2u);  // the two images, no caption label
    EXPECT_EQ(item->color(), (engine::Color3B{231, 111, 81}));
    EXPECT_FLOAT_EQ(item->scale(), ZUBUtils::getScaleFactor());
    auto* normal = dynamic_cast<engine::Sprite*>(item->normalImage());
    auto* pressed = dynamic_cast<engine::Sprite*>(item->pressedImage());
    ASSERT_TRUE(normal && pressed);
    // Both states draw from one texture object, not two copies of the picture.
    EXPECT_EQ(normal->texture(), pressed->texture());
    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(Widgets, AButtonSubclassKeepsItsImageWhenPressedAndCentresItsCaption) {
    auto* button = engine::make<ZUBButton>();
    ASSERT_NE(button, nullptr);
    button->setNormalImage(engine::Sprite::create((folders.resources() / "btn_play.png").string()));
    button->setPressedImage(engine::Sprite::create((folders.resources() / "btn_play.png").string()));
    button->selected();
    EXPECT_TRUE(button->normalImage()->isVisible());
    engine::Node* label = engine::Node::create();
    label->setContentSize({40, 20});
    button->setLabelCaption(label);
    EXPECT_EQ(button->labelCaption(), label);
    EXPECT_EQ(label->parent(), button);
    // Half of the label's own 40 by 20, not half of the 80 by 90 picture.
    EXPECT_EQ(label->position(), engine::Vec2(20, 10));
}
