/*
 * Exercises the scene graph from outside: drawing order and blending, colour, geometry, window
 * scaling, scene changes, touches, lost contexts and the cost of drawing. The fixture opens a 64
 * by 64 window with an empty scene; a test fills it, steps a frame, and reads single pixels, the
 * director's counts or the notes kept by small recording layers. Scene changes and drawing happen
 * inside a frame, so a test has to call frame() between a change and its check. Touches are fed in
 * through the runtime functions and arrive at once.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GLContext.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

struct Pixel {
    int r, g, b, a;
};

// Window pixels with the origin at the bottom left, the same way up as node positions. The tests
// keep window and design the same size, so a sprite's position can be used directly.
Pixel pixelAt(int x, int y) {
    std::vector<std::uint8_t> p = Renderer::shared().readPixels(x, y, 1, 1);
    return {p[0], p[1], p[2], p[3]};
}

// A texture of one colour, premultiplied.
Texture* solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // The bytes are copied as given, so the caller has to multiply colour by alpha beforehand:
    // half-opaque red is {128, 0, 0, 128}, not {255, 0, 0, 128}.
    for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba.begin(), rgba.end(), pixels.begin() + i);
    return Texture::fromPixels(pixels.data(), w, h, "solid");
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        Director::shared().setFrameSize(gl.width(), gl.height());
        scene = Scene::create();
        Director::shared().runWithScene(scene);
    }
    void frame() { Director::shared().mainLoop(1 / 60.f); }

    testing_support::GLContext gl{64, 64};
    Ref<Scene> scene;
};

}  // namespace

TEST_F(SceneTest, SpritesBlendPremultipliedAndStackByZThenArrival) {
    Sprite* back = Sprite::createWithTexture(solid(64, 64, {0, 0, 255, 255}));
    back->setPosition(32, 32);
    Sprite* half = Sprite::createWithTexture(solid(16, 16, {128, 0, 0, 128}));  // red at half opacity
    half->setPosition(8, 8);
    Sprite* clear = Sprite::createWithTexture(solid(16, 16, {0, 0, 0, 0}));
    clear->setPosition(40, 40);
    scene->addChild(back);
    scene->addChild(half, 1);
    scene->addChild(clear, 1);
    frame();
    // Premultiplied blending adds the source to what is left of the background: red is 128 + 0,
    // and blue is 255 * (255 - 128) / 255 = 127. Multiplying by alpha a second time would give a
    // red near 64.
    Pixel mixed = pixelAt(8, 8);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    Pixel untouched = pixelAt(40, 40);  // a transparent pixel lights no channel
    EXPECT_EQ(untouched.b, 255);
    EXPECT_EQ(untouched.r, 0);

    // A child with negative z draws behind its parent; re-ordering to the same z brings a node to the front.
    Sprite* green = Sprite::createWithTexture(solid(16, 16, {0, 255, 0, 255}));
    green->setPosition(40, 8);
    Sprite* red = Sprite::createWithTexture(solid(16, 16, {255, 0, 0, 255}));
    red->setPosition(40, 8);
    // Same place and same z, so only the order of arrival decides: red comes later and covers
    // green.
    scene->addChild(green, 2);
    scene->addChild(red, 2);
    frame();
    EXPECT_EQ(pixelAt(40, 8).r, 255);
    // The z does not change here, yet the call must still count as a new arrival and put green
    // above red.
    scene->reorderChild(green, 2);
    frame();
    EXPECT_EQ(pixelAt(40, 8).g, 255);
    Sprite* under = Sprite::createWithTexture(solid(8, 8, {255, 255, 0, 255}));
    // A child's position counts from its parent's bottom left corner, which for this 16 pixel
    // square around (40, 8) is (32, 0). The small square thus sits right behind the centre of
    // green. It is yellow, so any red at (40, 8) would give it away.
    under->setPosition(8, 8);
    green->addChild(under, -1);
    frame();
    EXPECT_EQ(pixelAt(40, 8).g, 255);
    EXPECT_EQ(pixelAt(40, 8).r, 0);
}

TEST_F(SceneTest, ColourAndOpacityReachChildrenOnlyWhenCascading) {
    Sprite* parent = Sprite::createWithTexture(solid(64, 64, {255, 255, 255, 255}));
    parent->setPosition(32, 32);
    Sprite* child = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
    // The child covers the corner from 0 to 8 and the parent the whole window, so (4, 4) shows the
    // child and (40, 40) the parent alone.
    child->setPosition(4, 4);
    parent->addChild(child);
    scene->addChild(parent);
    // White turned red loses its green channel, which is why green is what the checks look at; red
    // would be 255 either way.
    parent->setColor({255, 0, 0});
    frame();
    EXPECT_EQ(pixelAt(4, 4).g, 255);  // the child keeps its own colour
    EXPECT_EQ(pixelAt(40, 40).g, 0);
    // The colour is not set again: switching the cascade on has to pass down the colour the parent
    // already has.
    parent->setCascadeColor(true);
    frame();
    EXPECT_EQ(pixelAt(4, 4).g, 0);
}

TEST_F(SceneTest, BoundingBoxAndSpaceConversionFollowAnchorsScaleAndRotation) {
    Node* box = Node::create();
    box->setContentSize({20, 10});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(100, 100);
    box->setScale(2);
    // 20 by 10 doubled is 40 by 20, and with the anchor in the middle it reaches 20 to the left of
    // 100 and 10 below it.
    EXPECT_EQ(box->boundingBox(), Rect(80, 90, 40, 20));
    box->setRotation(90);  // clockwise
    Rect turned = box->boundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-3);
    EXPECT_NEAR(turned.size.height, 40, 1e-3);
    // Before turning, this corner is (-20, -10) from the anchor. A clockwise quarter turn takes
    // (x, y) to (y, -x), here (-10, 20), which gives (90, 120).
    Vec2 corner = box->convertToWorldSpace({0, 0});  // bottom left goes to the top left when turned clockwise
    EXPECT_NEAR(corner.x, 90, 1e-3);
    EXPECT_NEAR(corner.y, 120, 1e-3);
    // The way back must undo the anchor, scale and rotation together, so it returns to the node's
    // own origin.
    Vec2 back = box->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// Only arithmetic is checked and nothing is drawn, so no GL context is made.
TEST(DesignResolution, EveryPolicyMapsTheWindowToDesignPoints) {
    struct Case {
        ResolutionPolicy policy;
        int frameW, frameH;
        Size win;
        Vec2 windowCentreInDesign;
        float scaleX, scaleY;
    };
    // The design is 640 by 960. ExactFit scales each axis alone: 320 / 640 = 0.5 and 960 / 960 =
    // 1. On a 960 square NoBorder takes the larger of 1.5 and 1, ShowAll the smaller. FixedHeight
    // keeps scale 1 and widens the design to 960; FixedWidth scales by 320 / 640 = 0.5 and so
    // needs 960 / 0.5 = 1920 points of height.
    const Case cases[] = {
        {ResolutionPolicy::ExactFit, 320, 960, {640, 960}, {320, 480}, 0.5f, 1},
        {ResolutionPolicy::NoBorder, 960, 960, {640, 960}, {320, 480}, 1.5f, 1.5f},
        {ResolutionPolicy::ShowAll, 960, 960, {640, 960}, {320, 480}, 1, 1},
        {ResolutionPolicy::FixedHeight, 960, 960, {960, 960}, {480, 480}, 1, 1},
        {ResolutionPolicy::FixedWidth, 320, 960, {640, 1920}, {320, 960}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Director& director = Director::shared();
        // The director is shared, so each case sets both the frame size and the policy and takes
        // over nothing from the one before.
        director.setFrameSize(c.frameW, c.frameH);
        director.setDesignResolution(640, 960, c.policy);
        SCOPED_TRACE(static_cast<int>(c.policy));
        EXPECT_EQ(director.winSize(), c.win);
        EXPECT_FLOAT_EQ(director.scaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(director.scaleY(), c.scaleY);
        // The middle of the window is its own mirror image, so this checks scale and offset apart
        // from the flip of the y axis.
        Vec2 centre = director.convertToGL({c.frameW / 2.f, c.frameH / 2.f});
        EXPECT_NEAR(centre.x, c.windowCentreInDesign.x, 0.5);
        EXPECT_NEAR(centre.y, c.windowCentreInDesign.y, 0.5);
        Vec2 there = director.convertToWindow(centre);
        EXPECT_NEAR(there.x, c.frameW / 2.f, 0.5);
    }
    // No border shows the middle of the design: the visible part is smaller than the design.
    Director::shared().setFrameSize(960, 960);
    Director::shared().setDesignResolution(640, 960, ResolutionPolicy::NoBorder);
    // At scale 1.5 the 960 pixel window shows 960 / 1.5 = 640 of the 960 points of height. The 320
    // hidden points are split evenly, so the visible part starts at 160.
    EXPECT_NEAR(Director::shared().visibleSize().height, 640, 0.5);
    EXPECT_NEAR(Director::shared().visibleOrigin().y, 160, 0.5);
}

namespace {
// Notes scene events in the order they happen. Entering is noted after the base class has done its
// work and leaving before it, so both notes are made while the layer is on stage. `log` has no
// default and must be set before the layer can enter.
struct Recorder : Layer {
    std::vector<std::string>* log;
    std::string name;
    void onEnter() override {
        Layer::onEnter();
        log->push_back(name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        log->push_back(name + " finished");
    }
    void onExit() override {
        log->push_back(name + " exit");
        Layer::onExit();
    }
};

Scene* recordedScene(std::vector<std::string>& log, const std::string& name) {
    Scene* scene = Scene::create();
    Recorder* layer = make<Recorder>();
    layer->log = &log;
    layer->name = name;
    // Added only once `log` and `name` are set, since entering a running scene writes to the log.
    scene->addChild(layer);
    return scene;
}
}  // namespace

TEST_F(SceneTest, ACoveredSceneIsExitedAndEnteredAgainWhenUncovered) {
    std::vector<std::string> log;
    Director& director = Director::shared();
    director.replaceScene(recordedScene(log, "a"));
    EXPECT_TRUE(log.empty());  // a change takes effect at the next frame
    frame();
    director.pushScene(recordedScene(log, "b"));
    frame();
    director.popScene();
    frame();
    // The covered scene leaves before the new one enters, and uncovering it gives both of its
    // entry events again. The fixture's own scene has no recorder, so its replacement leaves no
    // line here.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a finished", "a exit", "b enter", "b finished", "b exit",
                                             "a enter", "a finished"}));
    // Push and pop cancel out, and replacing did not deepen the stack.
    EXPECT_EQ(director.sceneCount(), 1u);
}

TEST_F(SceneTest, AnEndedDirectorRunsTheNextSceneItIsGiven) {
    std::vector<std::string> log;
    Director& director = Director::shared();
    director.end();
    // After end() the given scene must start like the first one, with both entry events after a
    // single frame.
    director.runWithScene(recordedScene(log, "a"));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a finished"}));
    int ticks = 0;
    // The repeated action takes no time, so it could run without limit inside one step; it has to
    // run once a frame.
    director.runningScene()->runAction(repeatForever(call([&] { ++ticks; })));
    frame();
    EXPECT_EQ(ticks, 1);
}

namespace {
// Takes touches in sets and keeps their ids. With `switchOff` it turns its own touches off from
// inside the callback, while a delivery is still under way.
struct Fingers : Layer {
    std::vector<int> began, ended;
    bool switchOff = false;
    void touchesBegan(const std::vector<Touch*>& touches) override {
        for (Touch* t : touches) began.push_back(t->id());
        if (switchOff) setTouchEnabled(false);
    }
    void touchesEnded(const std::vector<Touch*>& touches) override {
        for (Touch* t : touches) ended.push_back(t->id());
    }
};
// Gets touches one at a time; returning true claims a touch, and a claimed touch is then kept from
// the other layer.
struct Claimer : Layer {
    Rect area;
    int claimed = 0;
    bool touchBegan(Touch* touch) override {
        if (!area.contains(touch->location())) return false;
        ++claimed;
        return true;
    }
};
}  // namespace

TEST_F(SceneTest, TouchesArriveAsSetsAndSwallowedOnesStayWithTheirClaimer) {
    Fingers* fingers = make<Fingers>();
    fingers->setTouchEnabled(true);
    Claimer* claimer = make<Claimer>();
    claimer->area = Rect(0, 0, 32, 32);
    claimer->setTouchMode(Layer::TouchMode::OneByOne);
    claimer->setTouchEnabled(true);
    scene->addChild(fingers);
    scene->addChild(claimer);
    frame();
    // Window pixels, origin top left: (10, 54) is design (10, 10), inside the claimer's area.
    const int ids[] = {0, 1};
    // The second touch, at (50, 10), is design (50, 54), outside the claimer's area, so it is the
    // one that reaches `fingers`.
    const float xs[] = {10, 50}, ys[] = {54, 10};
    runtime::touches(runtime::TouchPhase::Began, ids, xs, ys);
    EXPECT_EQ(claimer->claimed, 1);
    EXPECT_EQ(fingers->began, std::vector<int>{1});
    runtime::touches(runtime::TouchPhase::Ended, ids, xs, ys);
    // The end of touch 0 stays with the layer that claimed its beginning, although nothing about
    // its place is asked again.
    EXPECT_EQ(fingers->ended, std::vector<int>{1});

    // Switching touches off while they are delivered takes effect at once.
    fingers->switchOff = true;
    const int third[] = {2};
    // The spans start at the second entry and hold one value, so this finger lands at (50, 10)
    // again, clear of the claimer.
    runtime::touches(runtime::TouchPhase::Began, third, std::span(xs + 1, 1), std::span(ys + 1, 1));
    runtime::touches(runtime::TouchPhase::Ended, third, std::span(xs + 1, 1), std::span(ys + 1, 1));
    // Touch 2 began here and switched the layer off, so its end is not delivered and the list
    // still holds only 1.
    EXPECT_EQ(fingers->ended, std::vector<int>{1});
    EXPECT_FALSE(fingers->isTouchEnabled());
}

TEST_F(SceneTest, TexturesOfRawPixelsComeBackAfterALostContext) {
    Sprite* sprite = Sprite::createWithTexture(solid(64, 64, {0, 200, 0, 255}));
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    runtime::surfaceReady(64, 64);  // the launch: the running scene stays
    frame();
    EXPECT_EQ(pixelAt(32, 32).g, 200);
    {
        // A new context replaces the old one, as a phone does after the app comes back.
        testing_support::GLContext fresh(64, 64);
        // Textures of the old context mean nothing in this one, and this picture has no file to be
        // loaded from again, so its pixels must have been kept in memory.
        ASSERT_TRUE(fresh.ok());
        runtime::surfaceReady(64, 64);  // a second surface is a restore
        frame();
        EXPECT_EQ(pixelAt(32, 32).g, 200);
    }
}

TEST_F(SceneTest, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    testing_support::LogCapture log;
    Sprite* sprite = Sprite::create("/nonexistent/folder/ghost.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->contentSize(), Size());
    // The empty sprite is also drawn for a frame, which must neither fail nor log the missing
    // picture a second time.
    scene->addChild(sprite);
    frame();
    EXPECT_EQ(log.count("ghost"), 1);
}

// Software rasterisers pass over the whole target at each glFlush: small draws are left to the frame's end, full
// batches are handed on as they come, and what is faded out to nothing is not drawn at all.
TEST_F(SceneTest, DrawsCostOnlyWhatTheyShow) {
    Renderer& renderer = Renderer::shared();
    for (int i = 0; i < 20; ++i) {
        // Quads share a draw only when they share a texture, so twenty textures give twenty draws.
        // The dots sit at x = 2, 5, ... 59, inside the window.
        Sprite* dot = Sprite::createWithTexture(solid(4, 4, {0, 0, 255, 255}));  // a texture each: a draw each
        dot->setPosition(2 + 3 * i, 2);
        scene->addChild(dot);
    }
    Sprite* cover = Sprite::createWithTexture(solid(64, 64, {255, 0, 0, 255}));
    cover->setPosition(32, 32);
    cover->setOpacity(0);
    scene->addChild(cover, 1);
    frame();
    // Twenty, not twenty-one: the cover at opacity 0 adds no draw, although it is in the scene and
    // spans the whole window.
    EXPECT_EQ(Director::shared().lastDrawCalls(), 20);
    EXPECT_EQ(pixelAt(32, 32).r, 0);
    const int flushes = renderer.glFlushes();
    frame();
    // The counter is read after the first frame, so this compares one whole frame of small draws,
    // which must not cause a flush of their own.
    EXPECT_EQ(renderer.glFlushes(), flushes);

    // Under the opaque blend a clear quad still clears what it covers.
    cover->setBlendFunc(BlendFunc::opaque());
    frame();
    // The opaque blend replaces what lies beneath instead of adding to it, so the clear cover
    // wipes out the blue dot. Skipping each quad of zero opacity without looking at its blend
    // would leave blue here.
    EXPECT_EQ(pixelAt(2, 2).b, 0);
    cover->setOpacity(255);
    cover->setBlendFunc(BlendFunc::premultiplied());
    frame();
    // With opacity and blend restored the cover shows again, so skipping it earlier was not
    // remembered.
    EXPECT_EQ(pixelAt(32, 32).r, 255);

    // Three batches' worth of one texture: each full batch goes to GL as soon as it is drawn.
    Texture* dotTexture = solid(2, 2, {0, 255, 0, 255});
    for (std::size_t i = 0; i < 3 * Renderer::kMaxBatchQuads; ++i) {
        Sprite* dot = Sprite::createWithTexture(dotTexture);
        // The x positions repeat from 1 to 60, so any number of dots stays in the window, on a row
        // that includes the pixel read at the end.
        dot->setPosition(static_cast<float>(i % 60 + 1), 60);
        scene->addChild(dot, 2);
    }
    const int before = renderer.glFlushes();
    frame();
    // Exactly three: one for each full batch. The blue dots and the cover, drawn in the same
    // frame, do not fill a batch and add none.
    EXPECT_EQ(renderer.glFlushes() - before, 3);
    EXPECT_EQ(pixelAt(10, 60).g, 255);
}
