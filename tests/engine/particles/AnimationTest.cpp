/*
 * Plays frame animations on a sprite and checks which frame is shown at chosen moments, by asking
 * the sprite and, in the first test, by reading a pixel back from GL. The fixture puts one white
 * sprite in a running scene and prepares a red, a green and a blue frame. Time moves only when a
 * test steps the director, in steps of a sixtieth of a second, so results do not depend on the
 * machine's speed. The last test builds an animation from picture files instead and looks at its
 * frames without playing it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Director.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSide = 8;

Texture* plain(std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < kSide * kSide; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    return Texture::fromPixels(pixels.data(), kSide, kSide);
}

class Animations : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so without a GL context
        // nothing tries to draw.
        ASSERT_TRUE(gl.ok());
        Director::shared().setFrameSize(640, 960);
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        // A step of zero seconds brings the scene on without using up any animation time.
        Director::shared().mainLoop(0);
        sprite = Sprite::createWithTexture(plain({255, 255, 255, 255}));
        sprite->setPosition(320, 480);
        // Eight pixels scaled by 4 make a 32 pixel square around (320, 480), which is the pixel
        // that centreColour() reads.
        sprite->setScale(4);
        scene->addChild(sprite);
        for (auto colour : {std::array<std::uint8_t, 4>{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}) {
            frames.push_back(SpriteFrame::create(plain(colour), Rect(0, 0, kSide, kSide)));
        }
    }

    // Steps until `seconds` after the animation started.
    void runTo(float seconds) {
        // `clock` carries over between calls, so the argument is a moment, not a length. Stopping
        // within half a step of it absorbs rounding in the sum: runTo(0.05f) from 0 makes three
        // steps, neither two nor four.
        for (; clock + kFrame / 2 < seconds; clock += kFrame) Director::shared().mainLoop(kFrame);
    }

    std::array<std::uint8_t, 3> centreColour() {
        const std::vector<std::uint8_t> pixel = Renderer::shared().readPixels(320, 480, 1, 1);
        return {pixel[0], pixel[1], pixel[2]};
    }

    Animation* animation(unsigned loops, bool restore) {
        Animation* a = Animation::create({frames[0], frames[1], frames[2]}, 0.1f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    // Declared before the scene and the frames because members are destroyed in reverse order: the
    // references are released while the context still exists.
    testing_support::GLContext gl;
    Ref<Scene> scene;
    Ref<Sprite> sprite;
    std::vector<Ref<SpriteFrame>> frames;
    float clock = 0;
};

}  // namespace

TEST_F(Animations, FramesChangeAtTheirDelayLoopAndTheOriginalComesBack) {
    Ref<SpriteFrame> original = sprite->spriteFrame();
    Animate* animate = Animate::create(animation(2, true));
    // Two loops of three frames at 0.1 s each.
    EXPECT_FLOAT_EQ(animate->duration(), 0.6f);
    sprite->runAction(animate);

    const std::array<std::uint8_t, 3> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int slot = 0; slot < 6; ++slot) {
        // Looks at the middle of each slot (0.05, 0.15, ...), where a step more or less cannot
        // land on the neighbouring frame.
        runTo(0.1f * slot + 0.05f);
        SCOPED_TRACE(::testing::Message() << "slot " << slot);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[slot % 3]));
        EXPECT_EQ(centreColour(), colours[slot % 3]);
    }
    runTo(0.65f);
    EXPECT_TRUE(sprite->isFrameDisplayed(original));
    EXPECT_EQ(sprite->runningActionCount(), 0);
    EXPECT_EQ(centreColour(), (std::array<std::uint8_t, 3>{255, 255, 255}));
}

TEST_F(Animations, StoppingEarlyRestoresAndWithoutRestoreTheLastFrameStays) {
    Ref<SpriteFrame> original = sprite->spriteFrame();
    Animate* animate = Animate::create(animation(1, true));
    sprite->runAction(animate);
    runTo(0.15f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    sprite->stopAction(animate);
    // No step is run in between: stopping must put the original frame back by itself.
    EXPECT_TRUE(sprite->isFrameDisplayed(original));

    sprite->runAction(Animate::create(animation(1, false)));
    // The new action starts now. With the old clock at 0.15, runTo(0.5f) would step only 0.35 s.
    clock = 0;
    runTo(0.5f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
}

TEST_F(Animations, ReverseShowsTheFramesBackwards) {
    // Held by a Ref because this one is not run by any node; only its reverse is.
    Ref<Animate> forward = Animate::create(animation(1, false));
    sprite->runAction(forward->reverse());
    runTo(0.05f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
    runTo(0.25f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
}

TEST_F(Animations, FramesFromNumberedPictureFilesSkipMissingOnes) {
    // Pictures written as the games ship them: one file per frame, numbered from 1.
    std::string pattern = ::testing::TempDir() + "/frames-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real folder
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    std::vector<std::string> files;
    for (int n = 1; n <= 3; ++n) {
        Image image{kSide, kSide, std::vector<std::uint8_t>(kSide * kSide * 4, static_cast<std::uint8_t>(n * 60))};
        files.push_back(folder + "/walk" + std::to_string(n) + ".png");
        // The second name stays in the list although its file is not written, which makes the gap
        // to be skipped.
        if (n != 2) {
            ASSERT_TRUE(image.savePng(files.back()));
        }
    }
    Animation* walk = Animation::createWithFiles(files, Rect(0, 0, 4, 4), 0.3f);
    ASSERT_EQ(walk->frames().size(), 2u);
    // With walk2 absent, index 1 is the frame made from walk3. Two frames at 0.3 s give the 0.6 s
    // below, so a skipped picture leaves no pause.
    EXPECT_EQ(walk->frames()[1]->rect(), Rect(0, 0, 4, 4));
    EXPECT_FLOAT_EQ(walk->duration(), 0.6f);
}
