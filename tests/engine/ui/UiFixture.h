#pragma once
// A window of real GL with one scene and one layer running, and ways to look at what it shows.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "tests/support/GLContext.h"

namespace ui_testing {

inline constexpr int kWidth = 320, kHeight = 480;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.ok());
        engine::Director::shared().setFrameSize(kWidth, kHeight);
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        engine::Director::shared().runWithScene(scene_);
        step();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop(1.f / 60);
    }

    // The last frame, bottom row first; one pixel is one point here.
    std::vector<std::uint8_t> frame() { return engine::Renderer::shared().readPixels(0, 0, kWidth, kHeight); }
    static std::array<std::uint8_t, 4> at(const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    static bool lit(const std::vector<std::uint8_t>& pixels, int x, int y) {
        auto p = at(pixels, x, y);
        return p[0] > 40 || p[1] > 40 || p[2] > 40;
    }
    // The smallest rectangle holding every lit pixel; empty when nothing is lit.
    static engine::Rect ink(const std::vector<std::uint8_t>& pixels) {
        int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (lit(pixels, x, y))
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        if (x1 < 0) return {};
        return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
                static_cast<float>(y1 - y0 + 1)};
    }

    static void touch(engine::InputDispatcher::Phase phase, engine::Vec2 point, int id = 0) {
        engine::InputDispatcher::shared().dispatchTouches(phase, {{id, point}});
    }
    void tap(engine::Vec2 point) {
        touch(engine::InputDispatcher::Phase::Began, point);
        step();
        touch(engine::InputDispatcher::Phase::Ended, point);
        step();
    }

    // A picture of one colour, opaque.
    static engine::Image solid(int width, int height, engine::Color3B color) {
        engine::Image image{width, height, {}};
        for (int i = 0; i < width * height; ++i)
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, 255});
        return image;
    }
    // Writes a picture to the test's own folder and gives its path.
    std::string save(const engine::Image& image, const std::string& name) {
        std::filesystem::create_directories(folder_);
        std::string path = (folder_ / name).string();
        EXPECT_TRUE(image.savePng(path));
        return path;
    }

    testing_support::GLContext gl_{kWidth, kHeight};
    engine::Scene* scene_ = nullptr;
    engine::Layer* layer_ = nullptr;
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("ui_tests_" + std::to_string(::getpid()));

    // As the host's shut-down does: scenes and cached pictures go while the context and the engine's services
    // are still there.
    void TearDown() override {
        engine::Director::shared().end();
        engine::TextureCache::shared().removeAllTextures();
        engine::AutoreleasePool::current().drain();
        std::filesystem::remove_all(folder_);
    }
};

// Counts the touches a layer below the menus hears.
class TouchCounter : public engine::Layer {
public:
    static TouchCounter* create() { return engine::make<TouchCounter>(); }
    void touchesBegan(const std::vector<engine::Touch*>& touches) override {
        began += static_cast<int>(touches.size());
    }
    int began = 0;
};

}  // namespace ui_testing
