// The split-run game's pixel test, once per tick for a runner of the sample's size against an overlapping
// obstacle and a few that are near but not touching: it must leave most of a 1/30 s tick to the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "games/arcade/splitrun/PixelCollision.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

Sprite* opaque(int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    return Sprite::createWithTexture(Texture::fromPixels(pixels.data(), w, h));
}

void PixelCollision(benchmark::State& state) {
    static testing_support::GLContext gl(640, 960);
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director::shared().setFrameSize(640, 960);
    Ref<Node> layer = Node::create();
    // A boat of 60 x 88 and a log of 300 x 56 across its bow, with more logs higher up.
    Sprite* runner = opaque(60, 88);
    runner->setPosition(320, 240);
    layer->addChild(runner);
    std::vector<Sprite*> obstacles;
    for (int i = 0; i < 10; ++i) {
        Sprite* log = opaque(300, 56);
        log->setPosition(300, 270 + static_cast<float>(i) * 250);
        layer->addChild(log);
        obstacles.push_back(log);
    }
    PixelCollision::sizeFor(runner, runner);
    bool hit = false;
    for (auto _ : state) {
        hit = PixelCollision::check(runner, obstacles);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit) state.SkipWithError("the overlapping obstacle was not found");
    Director::shared().end();
}
BENCHMARK(PixelCollision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
