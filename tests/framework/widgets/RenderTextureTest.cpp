/*
 * Follows the shared render target and its byte buffer from the unbuilt state through sizing, a
 * refused size, rebuilding and reading back. The size comes first: until it is set, a refresh
 * leaves both target and buffer null. Target and buffer must agree in size, because the pixels
 * read from one are copied whole into the other.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "framework/widgets/ZUBRenderTexture.h"
#include "tests/framework/widgets/WidgetFixture.h"

using namespace engine;

using RenderTextureTest = widgets_testing::WidgetTest;

TEST_F(RenderTextureTest, NothingIsBuiltBeforeAUsableSizeAndAnEmptySizeKeepsTheOldTarget) {
    auto* shared = ZUBRenderTexture::sharedZUBRenderTexture();
    shared->refreshRenderTexture();
    EXPECT_EQ(shared->getRenderTexture(), nullptr);
    EXPECT_EQ(shared->getDataPixels(), nullptr);

    shared->setRenderTextureSize(320, 480);
    RenderTexture* first = shared->getRenderTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pixelWidth(), 320);
    EXPECT_EQ(first->pixelHeight(), 480);
    // Four bytes a pixel: 320 × 480 × 4 = 614400.
    EXPECT_EQ(shared->dataSize(), 320u * 480 * 4);
    EXPECT_NE(shared->getDataPixels(), nullptr);

    shared->setRenderTextureSize(0, 480);
    EXPECT_EQ(shared->getRenderTexture(), first);
    EXPECT_EQ(shared->dataSize(), 320u * 480 * 4);
}

TEST_F(RenderTextureTest, ARebuildLeavesOneClearedTargetAndTheBufferTakesItsReadBack) {
    auto* shared = ZUBRenderTexture::sharedZUBRenderTexture();
    shared->setRenderTextureSize(64, 32);
    // Counted with one target already built, so two rebuilds must come back to this same number.
    const int live = RenderTexture::liveRenderTextures();
    // A game keeps the target in its scene between rounds; a rebuild takes it out.
    layer->addChild(shared->getRenderTexture());
    shared->getRenderTexture()->clear(1, 0, 0, 1);
    shared->refreshRenderTexture();
    shared->refreshRenderTexture();
    // Releases what the pool still holds; a replaced target waiting there would be counted as
    // live.
    AutoreleasePool::current().drain();
    EXPECT_EQ(RenderTexture::liveRenderTextures(), live);
    EXPECT_EQ(layer->childCount(), 0u);

    // The new target starts transparent; a collision test reads it straight into the buffer.
    RenderTexture* target = shared->getRenderTexture();
    std::vector<std::uint8_t> pixels = target->readPixels();
    ASSERT_EQ(pixels.size(), shared->dataSize());
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));

    ColorLayer* band = ColorLayer::create(Color4B(0, 255, 0, 255), 64, 8);
    target->renderNode(band);
    pixels = target->readPixels();
    std::copy(pixels.begin(), pixels.end(), shared->getDataPixels());
    // Bottom row first: the band lies in the first 8 rows of the buffer.
    const std::uint8_t* data = shared->getDataPixels();
    EXPECT_EQ(data[1], 255);
    // Row 10 starts at byte 10 × 64 × 4 = 2560, and the added 1 picks the green byte. That row
    // lies above the band's 8 rows, so it stays 0.
    EXPECT_EQ(data[(10 * 64) * 4 + 1], 0);
}
