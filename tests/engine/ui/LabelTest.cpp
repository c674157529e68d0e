/*
 * Checks text labels mostly by their ink, the lit part of a frame read back after a step, and
 * compares it with the label's box. Sizes and the render counter are read without drawing a frame.
 * Exact glyph shapes depend on the font, so the pixel checks use tolerances, ratios or pixel
 * counts instead of fixed pictures.
 */
#include "engine/core/Runtime.h"
#include "engine/text/Label.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace ui_testing;

namespace {
const Vec2 kCentre(kWidth / 2.f, kHeight / 2.f);

// One pixel of slack on each side: ink from 99 to 201 still counts as inside a box from 100 to
// 200.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - 1 && inner.maxX() <= outer.maxX() + 1 && inner.minY() >= outer.minY() - 1 &&
           inner.maxY() <= outer.maxY() + 1;
}
}  // namespace

using LabelTest = UiTest;

TEST_F(LabelTest, ItsInkLiesInItsBoxAroundItsCentreAndTheTreeShowsItsText) {
    Label* label = Label::create("Harbour", "Arial", 40);
    label->setPosition(kCentre);
    layer_->addChild(label);
    step();
    Rect ink = UiTest::ink(frame());
    ASSERT_GT(ink.size.width, 60);
    ASSERT_GT(ink.size.height, 15);
    EXPECT_TRUE(inside(ink, label->boundingBox()));
    EXPECT_NEAR(label->boundingBox().midX(), kCentre.x, 0.5);
    EXPECT_NEAR(ink.midX(), kCentre.x, 4);
    // The height gets a wide tolerance because "Harbour" has tall letters but none that reach
    // below the baseline, so its ink does not sit in the middle of the line.
    EXPECT_NEAR(ink.midY(), kCentre.y, label->contentSize().height / 4);
    EXPECT_NE(runtime::tree().find("\"text\":\"Harbour\""), std::string::npos);
}

TEST_F(LabelTest, ItDrawsItsTextAgainOnlyWhenTextOrStyleChange) {
    Label* label = Label::create("Sea", "Arial", 30);
    const Size small = label->contentSize();
    // The counter is shared by all labels, so only the difference from this starting value means
    // anything.
    int renders = Label::renderCount();
    // Setting the same string, a colour or a position must not draw the text again: the colour is
    // a tint on the finished picture.
    label->setString("Sea");
    label->setColor({255, 0, 0});
    label->setPosition(10, 10);
    EXPECT_EQ(Label::renderCount(), renders);

    label->setString("Sea and harbour");
    EXPECT_GT(label->contentSize().width, small.width * 2);
    label->setFontSize(60);
    EXPECT_GT(label->contentSize().height, small.height * 1.5f);
    label->setString("");
    EXPECT_EQ(label->contentSize().width, 0);
    // One render each for the longer text, the larger font and the empty string.
    EXPECT_EQ(Label::renderCount(), renders + 3);
}

TEST_F(LabelTest, AlignmentInItsBoxMovesTheInk) {
    const Size box(300, 200);
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        float inkX, inkY;  // where the ink's centre lies, as a part of the box
    };
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, 0.1f, 0.9f},
        {TextAlign::Centre, TextVerticalAlign::Centre, 0.5f, 0.5f},
        {TextAlign::Right, TextVerticalAlign::Bottom, 0.9f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Label* label = Label::create("ab", "Arial", 30, box, c.align, c.vertical);
        // With a box given, the content size is the box and not the extent of the text.
        EXPECT_EQ(label->contentSize(), box);
        label->setPosition(kCentre);
        layer_->addChild(label);
        step();
        Rect ink = UiTest::ink(frame());
        Rect placed = label->boundingBox();
        EXPECT_TRUE(inside(ink, placed));
        // Both ratios run from the lower left corner, so Top expects 0.9. For Left in a box 300
        // wide, the ink's centre may lie from 0 to 60 pixels in.
        EXPECT_NEAR((ink.midX() - placed.minX()) / box.width, c.inkX, 0.1);
        EXPECT_NEAR((ink.midY() - placed.minY()) / box.height, c.inkY, 0.15);
        // Without this the next case's frame would hold the ink of two labels.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, ItsColourTintsTheFillAndTheOutlineKeepsItsOwn) {
    Label* label = Label::create("OK", "Arial-Bold", 60);
    label->setColor({255, 0, 0});
    label->enableStroke({0, 255, 0}, 4);
    label->setPosition(kCentre);
    layer_->addChild(label);
    step();
    auto pixels = frame();
    int red = 0, green = 0, other = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            auto p = at(pixels, x, y);
            // Blended pixels where fill meets outline, such as (128, 128, 0), fall into none of
            // the three counts. Blue is the telltale, since neither the tint nor the stroke has
            // any.
            if (p[0] > 200 && p[1] < 40)
                ++red;
            else if (p[1] > 200 && p[0] < 40)
                ++green;
            else if (p[2] > 40)
                ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0);  // nothing white or blue: the tint reached the fill only
}

TEST_F(LabelTest, ItsPictureComesBackAfterALostContext) {
    Label* label = Label::create("Back", "Arial", 40);
    label->setPosition(kCentre);
    layer_->addChild(label);
    step();
    const Rect before = UiTest::ink(frame());
    // The context's objects are gone: the texture's name no longer holds its pixels.
    GLuint id = label->texture()->id();
    // The label still holds the old id after this, so the next frame can only match if
    // restoreContext makes the texture and its pixels anew.
    glDeleteTextures(1, &id);
    Director::shared().restoreContext();
    step();
    EXPECT_EQ(UiTest::ink(frame()), before);
}
