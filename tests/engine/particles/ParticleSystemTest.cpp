/*
 * Runs particle systems in a live scene and judges them by particle counts and by how many pixels
 * of the window are lit. Each test adds an emitter to the fixture's scene, advances the director
 * in fixed steps, and then reads the counts or the picture. The window is dark apart from the
 * particles, so lit pixels tell where they are. Tests that try several systems in turn take each
 * one out of the scene before the next, or its particles would be counted too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 640, kHeight = 960;

class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        Director::shared().setFrameSize(kWidth, kHeight);
        scene = Scene::create();
        Director::shared().runWithScene(scene);
        Director::shared().mainLoop(0);
    }

    void run(float seconds) {
        // The small margin keeps rounding in the summed `t` from adding a step: run(kFrame) makes
        // exactly one.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) Director::shared().mainLoop(kFrame);
    }

    // Lit pixels (any channel above a faint glow) in a rectangle of the window, origin bottom left.
    int litPixels(int x, int y, int width, int height) {
        const std::vector<std::uint8_t> pixels = Renderer::shared().readPixels(x, y, width, height);
        int lit = 0;
        // Four bytes per pixel; the fourth, alpha, does not count as light.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i] > 24 || pixels[i + 1] > 24 || pixels[i + 2] > 24) ++lit;
        }
        return lit;
    }

    // A still dot system: particles stay where they are born, so a picture shows where they live.
    static ParticleSystem* stillDots(ParticleSystem::PositionType type) {
        // Room for 50 at 100 a second: a run of 0.2 s gives birth to about 20, so the limit is not
        // reached, and a life of 10 s outlasts the test.
        ParticleSystem* dots = ParticleSystem::create(50);
        dots->setEmissionRate(100);
        dots->setLife(10);
        dots->setStartSize(20);
        dots->setStartColor({1, 1, 1, 1});
        dots->setEndColor({1, 1, 1, 1});
        dots->setPositionType(type);
        return dots;
    }

    testing_support::GLContext gl{kWidth, kHeight};
    Ref<Scene> scene;
};

}  // namespace

TEST_F(Particles, FireLightsPixelsAboveItsEmitterAfterASecond) {
    ParticleFire* fire = ParticleFire::create();
    fire->setPosition(320, 200);
    scene->addChild(fire);
    // Read before any time passes, this shows the window starts dark, so the light found later
    // comes from the fire.
    EXPECT_EQ(litPixels(0, 0, kWidth, kHeight), 0);
    run(1);
    EXPECT_GT(fire->particleCount(), 50);
    // Flames rise: well above the emitter is bright, well below it stays dark.
    EXPECT_GT(litPixels(280, 240, 80, 40), 1000);
    EXPECT_EQ(litPixels(0, 0, kWidth, 150), 0);
    EXPECT_EQ(litPixels(0, 400, kWidth, 560), 0);
}

TEST_F(Particles, FiniteExplosionRemovesItselfOnlyWhenAskedAndDone) {
    Ref<ParticleExplosion> kept = ParticleExplosion::create(100);
    // A plain pointer, unlike `kept`: the scene's hold ends when the system removes itself, so
    // nothing may use `removed` after the long run below.
    ParticleExplosion* removed = ParticleExplosion::create(100);
    kept->setPosition(160, 480);
    removed->setPosition(480, 480);
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept);
    scene->addChild(removed);
    // Taken with both systems in the scene, so the expected drop of one is the removed system
    // being destroyed, not merely detached.
    const std::int64_t nodesBefore = Node::liveNodes();

    run(0.25f);
    EXPECT_FALSE(removed->isActive());  // the burst is over
    EXPECT_GT(removed->particleCount(), 90);
    EXPECT_GT(litPixels(400, 400, 160, 160), 100);
    EXPECT_EQ(scene->childCount(), 2u);

    // The longest life is 1.7 s after the burst.
    run(2);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_EQ(scene->children().front(), kept.get());
    // The burst left in the scene is just as finished; it stays because it was not told to remove
    // itself.
    EXPECT_EQ(kept->particleCount(), 0);
    EXPECT_EQ(Node::liveNodes(), nodesBefore - 1);
    EXPECT_EQ(litPixels(0, 0, kWidth, kHeight), 0);
}

TEST_F(Particles, StopSystemEndsEmissionAndResetStartsItAgain) {
    ParticleFire* fire = ParticleFire::create(100);
    scene->addChild(fire);
    run(0.5f);
    const int emitted = fire->particleCount();
    ASSERT_GT(emitted, 10);

    fire->stopSystem();
    EXPECT_FALSE(fire->isActive());
    int previous = emitted;
    for (int frame = 0; frame < 30; ++frame) {
        run(kFrame);
        // Compared frame by frame: a single birth after the stop could hide behind several deaths
        // if only the end were checked.
        ASSERT_LE(fire->particleCount(), previous) << "frame " << frame;
        previous = fire->particleCount();
    }
    run(2.5f);  // past the longest life
    EXPECT_EQ(fire->particleCount(), 0);
    EXPECT_EQ(fire->parent(), scene.get());  // not asked to remove itself

    fire->resetSystem();
    run(0.5f);
    // The restarted system must stay active without a second call, and must emit again although
    // its count had fallen to zero.
    EXPECT_TRUE(fire->isActive());
    EXPECT_GT(fire->particleCount(), 10);
}

TEST_F(Particles, PositionTypeDecidesWhetherParticlesFollowEmitterOrParent) {
    using Type = ParticleSystem::PositionType;
    struct Case {
        Type type;
        bool moveParent;  // else the emitter moves
        bool follows;
    };
    // Free particles stay where they were born whatever moves, Relative ones follow the parent but
    // not the emitter, and Grouped ones follow both. Either move ends at the same spot: the
    // emitter goes from 100 to 500, or the parent goes 400 to the right with the emitter still at
    // 100 inside it.
    const Case cases[] = {
        {Type::Free, false, false}, {Type::Relative, false, false}, {Type::Grouped, false, true},
        {Type::Free, true, false},  {Type::Relative, true, true},   {Type::Grouped, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << ", parent moves " << c.moveParent);
        Node* holder = Node::create();
        ParticleSystem* dots = stillDots(c.type);
        holder->addChild(dots);
        dots->setPosition(100, 480);
        scene->addChild(holder);
        run(0.2f);
        // Stopped before the move, or dots born afterwards would light the new place for every
        // type.
        dots->stopSystem();
        (c.moveParent ? static_cast<Node*>(holder) : dots)->setPosition(c.moveParent ? Vec2(400, 0) : Vec2(500, 480));
        run(kFrame);

        // Squares of 20 pixels centred on the old place (100, 480) and the new one (500, 480).
        const int atOld = litPixels(90, 470, 20, 20), atNew = litPixels(490, 470, 20, 20);
        EXPECT_EQ(atOld > 0, !c.follows);
        EXPECT_EQ(atNew > 0, c.follows);
        scene->removeChild(holder);
    }
}

TEST_F(Particles, TheSameSeedRepeatsARunExactly) {
    auto record = [&] {
        // Seeded before the system is created, so that whatever it draws at random comes from the
        // same point of the sequence in both runs.
        Random::shared().setSeed(42);
        ParticleMeteor* meteor = ParticleMeteor::create();
        scene->addChild(meteor);
        run(0.5f);
        std::vector<float> where;
        for (int i = 0; i < meteor->particleCount(); ++i) {
            where.push_back(meteor->particlePosition(i).x);
            where.push_back(meteor->particlePosition(i).y);
        }
        // Taken out at the end of the run: a first meteor still alive would draw from the same
        // random sequence during the second.
        scene->removeChild(meteor);
        return where;
    };
    const std::vector<float> first = record();
    // Two values a particle, so more than ten particles; without this, two empty runs would
    // compare equal.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(record(), first);
}

TEST_F(Particles, EveryPresetShowsSomethingAtTheWindowCentre) {
    // All are made up front, so the Refs keep each one alive while it is outside the scene and
    // frames run for the others.
    const std::vector<Ref<ParticleSystem>> presets = {ParticleExplosion::create(), ParticleFire::create(),
                                                      ParticleMeteor::create(), ParticleSmoke::create(),
                                                      ParticleSun::create()};
    for (ParticleSystem* preset : presets) {
        scene->addChild(preset);
        run(0.1f);
        // No position is set, so each preset has to place itself at the centre on its own. The
        // particle total in the message helps tell which preset failed.
        EXPECT_GT(litPixels(kWidth / 2 - 60, kHeight / 2 - 60, 120, 120), 100) << preset->totalParticles();
        scene->removeChild(preset);
    }
}
