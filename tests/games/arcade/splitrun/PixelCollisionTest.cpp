#include "games/arcade/splitrun/PixelCollision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "framework/widgets/ZUBRenderTexture.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

// A picture of w x h pixels, opaque where `opaque(x, y)` says (x from the left, y from the top).
template <class Opaque>
Sprite* picture(int w, int h, Opaque opaque, const std::string& name) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = opaque(x, y) ? 255 : 0;
            pixels.insert(pixels.end(), {a, a, a, a});
        }
    return Sprite::createWithTexture(Texture::fromPixels(pixels.data(), w, h, name));
}

Sprite* block(int w, int h, const std::string& name) {
    return picture(
        w, h, [](int, int) { return true; }, name);
}

class Collision : public ::testing::Test {
protected:
    Collision() { Director::shared().setFrameSize(640, 960); }
    ~Collision() override { Director::shared().end(); }

    // A 20 x 20 runner whose box spans 90 to 110 both ways, the target sized for it.
    Sprite* runner(int side = 20) {
        Sprite* sprite = block(side, side, "runner" + std::to_string(side));
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        return sprite;
    }
    // A strip of `count` pixels in one row whose first pixel covers the runner's pixel (x, y), counted from
    // its box's bottom-left corner.
    Sprite* strip(int count, int x, int y, int rows = 1) {
        Sprite* sprite = block(count, rows, "strip" + std::to_string(count) + "x" + std::to_string(rows));
        sprite->setPosition(90 + static_cast<float>(x) + count / 2.0f, 90 + static_cast<float>(y) + rows / 2.0f);
        scene->addChild(sprite);
        return sprite;
    }

    testing_support::GLContext gl;
    Ref<Node> scene = Node::create();
};

TEST_F(Collision, FiveOverlappingPixelsHitAndFourDoNot) {
    Sprite* r = runner();
    PixelCollision::sizeFor(r, r);
    EXPECT_FALSE(PixelCollision::check(r, {strip(4, 8, 5)}));
    EXPECT_TRUE(PixelCollision::check(r, {strip(5, 8, 5)}));
    // Two obstacles of four pixels each add up.
    EXPECT_TRUE(PixelCollision::check(r, {strip(4, 8, 5), strip(4, 8, 7)}));
    // Boxes far apart: nothing is drawn or read.
    Sprite* away = strip(30, 200, 200);
    EXPECT_FALSE(PixelCollision::check(r, {away}));
}

TEST_F(Collision, TransparentPixelsAndTheLowerLeftBorderNeverHit) {
    // A runner opaque only on its right half: its box overlaps the obstacle, its pixels do not.
    Sprite* halfRunner = picture(
        20, 20, [](int x, int) { return x >= 10; }, "half");
    halfRunner->setPosition(100, 100);
    scene->addChild(halfRunner);
    PixelCollision::sizeFor(halfRunner, halfRunner);
    EXPECT_FALSE(PixelCollision::check(halfRunner, {strip(8, 1, 4, 4)}));
    EXPECT_TRUE(PixelCollision::check(halfRunner, {strip(8, 11, 4, 4)}));

    Sprite* r = runner();
    // The two columns at the left and the two rows at the bottom are not read.
    EXPECT_FALSE(PixelCollision::check(r, {strip(2, 0, 3, 8)}));
    EXPECT_FALSE(PixelCollision::check(r, {strip(12, 4, 0, 2)}));
    EXPECT_TRUE(PixelCollision::check(r, {strip(2, 2, 3, 8)}));
}

TEST_F(Collision, RunnersOfAnySizeStayInsideTheTargetAndItsBuffer) {
    // The target is sized for 20 x 20; runners under six pixels count nothing, larger ones read only the target.
    Sprite* r = runner();
    PixelCollision::sizeFor(r, r);
    Sprite* tiny = block(4, 4, "tiny");
    tiny->setPosition(100, 100);
    scene->addChild(tiny);
    EXPECT_FALSE(PixelCollision::check(tiny, {block(40, 40, "cover")}));
    Sprite* large = block(300, 300, "large");
    large->setPosition(100, 100);
    scene->addChild(large);
    Sprite* inside = strip(10, 0, 0, 10);
    inside->setPosition(-40, -40);
    EXPECT_TRUE(PixelCollision::check(large, {inside}));
    EXPECT_EQ(ZUBRenderTexture::sharedZUBRenderTexture()->dataSize(), 20u * 20u * 4u);
    // Before any size there is no target: no hit and no read.
    EXPECT_FALSE(PixelCollision::check(nullptr, {inside}));
}

}  // namespace
