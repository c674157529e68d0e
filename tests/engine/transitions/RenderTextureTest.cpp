/*
 * Draws into a RenderTexture and checks the result twice: by reading its pixels back and by
 * showing it in the small test window. Much depends on which way up the rows run: readPixels and
 * the window count from the bottom, toImage from the top. Further tests cover colour masks,
 * snapshots of a scene and the loss of the GL context.
 */
#include "engine/render/RenderTexture.h"

#include "Pixels.h"

using namespace engine;
using pixels::Rgba;

namespace {
// A 2x2 picture, top row first: red, green / blue, half-transparent white (premultiplied).
Sprite* quarters() {
    const std::uint8_t picture[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 128};
    Texture* texture = Texture::fromPixels(picture, 2, 2);
    // Without smoothing the four texels keep hard edges when enlarged, so a sample inside a
    // quarter has its pure colour.
    texture->setSmooth(false);
    Sprite* sprite = Sprite::createWithTexture(texture);
    // Two texels times 8 make 16 points, just the size of the target, with each quarter 8 by 8.
    sprite->setScale(8);
    return sprite;
}

// An opaque white square of 16 points.
Sprite* square() {
    const std::uint8_t white[] = {255, 255, 255, 255};
    Sprite* sprite = Sprite::createWithTexture(Texture::fromPixels(white, 1, 1));
    sprite->setScale(16);
    return sprite;
}

void expectPixel(Rgba p, int r, int g, int b, int a) {
    EXPECT_NEAR(p.r, r, 2);
    EXPECT_NEAR(p.g, g, 2);
    EXPECT_NEAR(p.b, b, 2);
    EXPECT_NEAR(p.a, a, 2);
}
}  // namespace

using RenderTextures = pixels::Window;

TEST_F(RenderTextures, ANodeDrawnInsideReadsBackAndShowsUpright) {
    Ref<RenderTexture> target = RenderTexture::create(16, 16);
    Sprite* sprite = quarters();
    sprite->setPosition(8, 8);
    target->beginWithClear(0, 0, 0, 0);
    target->renderNode(sprite);
    target->end();

    // Read-back keeps GL's order, bottom row first; the picture keeps ours.
    auto rows = target->readPixels();
    ASSERT_EQ(rows.size(), 16u * 16 * 4);
    // Row 13 from the bottom lies in the upper half, so this is the red quarter; in the image
    // below the same quarter is found at row 2.
    expectPixel(pixels::at(rows, 16, 2, 13), 255, 0, 0, 255);
    expectPixel(pixels::at(rows, 16, 13, 13), 0, 255, 0, 255);
    expectPixel(pixels::at(rows, 16, 2, 2), 0, 0, 255, 255);
    expectPixel(pixels::at(rows, 16, 13, 2), 128, 128, 128, 128);
    Image image = target->toImage();
    expectPixel(pixels::at(image.pixels, 16, 2, 2), 255, 0, 0, 255);
    expectPixel(pixels::at(image.pixels, 16, 13, 13), 128, 128, 128, 128);

    // Its sprite shows the content the right way up on screen.
    Scene* scene = Scene::create();
    target->setPosition(32, 48);
    scene->addChild(target);
    Director::shared().runWithScene(scene);
    pixels::step(0.0625f);
    // The 16-point sprite centred on (32, 48) covers 24 to 40 across and 40 to 56 up, so (26, 53)
    // is in its top left quarter and (20, 48), tested last, is outside.
    expectPixel(pixels::window(26, 53), 255, 0, 0, 255);
    expectPixel(pixels::window(37, 53), 0, 255, 0, 255);
    expectPixel(pixels::window(26, 42), 0, 0, 255, 255);
    // Half-transparent white over the black window.
    expectPixel(pixels::window(37, 42), 128, 128, 128, 255);
    expectPixel(pixels::window(20, 48), 0, 0, 0, 255);
}

TEST_F(RenderTextures, ColourMasksAndReadBackBetweenFramesFindOverlappingPixels) {
    // Two sprites, each into its own channel; where both channels are lit they overlap.
    Ref<RenderTexture> target = RenderTexture::create(32, 32);
    auto overlap = [&](float offset) {
        Ref<Sprite> a = square(), b = square();
        a->setPosition(8, 8);
        b->setPosition(8 + offset, 8);
        Renderer& renderer = Renderer::shared();
        target->beginWithClear(0, 0, 0, 0);
        renderer.setColorMask(true, false, false, true);
        target->renderNode(a);
        renderer.setColorMask(false, true, false, true);
        target->renderNode(b);
        // The mask is renderer state and would otherwise keep limiting what is drawn after this.
        renderer.setColorMask(true, true, true, true);
        // Reads while the target is still open, between begin and end.
        auto rows = target->readPixels(0, 0, 32, 32);
        target->end();
        int both = 0;
        for (std::size_t i = 0; i < rows.size(); i += 4) both += rows[i] > 0 && rows[i + 1] > 0;
        return both;
    };
    // At offset 16 the squares cover 0 to 16 and 16 to 32: they touch but share no pixel.
    EXPECT_EQ(overlap(16), 0);
    EXPECT_EQ(overlap(12), 4 * 16);  // a strip 4 points wide and 16 high
    // Drawing between frames leaves the window's framebuffer bound.
    GLint bound = -1;
    // `bound` starts at -1, so a query that writes nothing can't pass for 0, the window's own
    // framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(RenderTextures, ASnapshotOfASceneIsUprightAndAsSharpAsTheWindow) {
    // The design is half the window, so a point is two pixels.
    Director::shared().setDesignResolution(32, 48, ResolutionPolicy::ShowAll);
    Scene* scene = pixels::colourScene({255, 0, 0, 255});
    scene->addChild(ColorLayer::create({0, 0, 255, 255}, 32, 24));  // the lower half
    // The scene is never run by the director; the snapshot has to draw it by itself.
    Ref<RenderTexture> picture = RenderTexture::snapshotOf(scene);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 64);
    EXPECT_EQ(picture->pixelHeight(), 96);
    EXPECT_EQ(picture->contentSize(), Size(32, 48));
    Image image = picture->toImage();
    // Image rows run from the top, so row 5 shows the red upper half and row 90 of 96 the blue
    // lower half.
    EXPECT_TRUE(pixels::isRed(pixels::at(image.pixels, 64, 10, 5)));
    EXPECT_TRUE(pixels::isBlue(pixels::at(image.pixels, 64, 10, 90)));
}

TEST_F(RenderTextures, ComeBackEmptyAndDrawableAfterALostContext) {
    Ref<RenderTexture> target = RenderTexture::create(16, 16);
    Scene* scene = Scene::create();
    target->setPosition(32, 48);
    scene->addChild(target);
    Director::shared().runWithScene(scene);
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    pixels::step(0.0625f);
    expectPixel(pixels::window(32, 48), 255, 0, 0, 255);

    Director::shared().restoreContext();
    // The red drawn earlier is gone, but the texture can still be read at once, and every byte is
    // 0.
    for (std::uint8_t byte : target->readPixels()) ASSERT_EQ(byte, 0);
    Sprite* sprite = quarters();
    sprite->setPosition(8, 8);
    // Drawn without a begin and end around it, which has to work as well; the sprite made after
    // the restore must reach the target.
    target->renderNode(sprite);
    expectPixel(pixels::at(target->readPixels(), 16, 2, 13), 255, 0, 0, 255);
    pixels::step(0.0625f);
    expectPixel(pixels::window(37, 53), 0, 255, 0, 255);
    // Restoring must renew the existing object and not leave a second one alive.
    EXPECT_EQ(RenderTexture::liveRenderTextures(), 1);
}
