#pragma once
// What the tests of this folder look at: the window's pixels, plain coloured scenes and a stepped director.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "tests/support/GLContext.h"

namespace pixels {

struct Rgba {
    int r, g, b, a;
};

inline Rgba at(const std::vector<std::uint8_t>& rows, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rows[i], rows[i + 1], rows[i + 2], rows[i + 3]};
}

// One window pixel, from the bottom left.
inline Rgba window(int x, int y) {
    auto pixel = engine::Renderer::shared().readPixels(x, y, 1, 1);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

inline bool isRed(Rgba p) {
    return p.r > 200 && p.g < 40 && p.b < 40;
}
inline bool isBlue(Rgba p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}

// A scene filled with one colour.
inline engine::Scene* colourScene(engine::Color4B colour) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(colour));
    return scene;
}
inline engine::Scene* red() {
    return colourScene({255, 0, 0, 255});
}
inline engine::Scene* blue() {
    return colourScene({0, 0, 255, 255});
}

// Steps the director in exact binary fractions of a second, drawing only the last frame.
inline void step(float seconds, float dt = 0.0625f) {
    for (float done = 0; done + dt < seconds; done += dt) engine::Director::shared().mainLoop(dt, false);
    engine::Director::shared().mainLoop(dt);
}

// A small window: every test draws real pixels, and few of them keep the software rasteriser quick.
struct Window : ::testing::Test {
    static constexpr int kWidth = 64, kHeight = 96;
    testing_support::GLContext gl{kWidth, kHeight};
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        engine::Director::shared().setFrameSize(kWidth, kHeight);
    }
    // The scenes go while the context and the input dispatcher are still there.
    void TearDown() override { engine::Director::shared().end(); }
    // The whole window, bottom row first.
    std::vector<std::uint8_t> all() { return engine::Renderer::shared().readPixels(0, 0, kWidth, kHeight); }
    int count(bool (*is)(Rgba)) {
        auto rows = all();
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += is(at(rows, kWidth, x, y));
        return n;
    }
};

}  // namespace pixels
