// What a frame of many small moving sprites costs, against the same quads drawn with bare GL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GLContext.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 960, kSpriteSide = 8;
// A fixed step, not the measured time, so the motion is the same on a slow machine and a fast one.
constexpr float kFrame = 1.0f / 60;
// Frames run before measuring, so that pools, batches and the driver's buffers have grown to their size.
constexpr int kWarmUpFrames = 30;

// Made on the first call and shared by both benchmarks until the process ends; callers check ok()
// before any GL call.
testing_support::GLContext& context() {
    static testing_support::GLContext gl(kWidth, kHeight);
    return gl;
}

Texture* spriteTexture() {
    // A soft-edged square, so that blending does real work.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            const bool edge = x == 0 || y == 0 || x == kSpriteSide - 1 || y == kSpriteSide - 1;
            const std::uint8_t a = edge ? 128 : 255;
            // The colour is already multiplied by alpha: an edge texel is (128, 64, 0, 128), an
            // inner one (255, 127, 0, 255). The blend function in BareQuads relies on this.
            pixels.insert(pixels.end(), {a, static_cast<std::uint8_t>(a / 2), 0, a});
        }
    }
    return Texture::fromPixels(pixels.data(), kSpriteSide, kSpriteSide, "bench-square");
}

// Where the sprites stand, the same for the engine and for bare GL.
std::vector<Vec2> spread(int count) {
    // The fixed seed gives every run, and both benchmarks, the same places for the same count.
    Random random(7);
    std::vector<Vec2> places;
    places.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) places.emplace_back(random.between(0, kWidth), random.between(0, kHeight));
    return places;
}

// The library may call this several times while it settles the number of iterations, so each call
// builds its own scene and takes it down again. Setup, warm-up and teardown stay outside the timed
// loop.
void MovingSprites(benchmark::State& state) {
    if (!context().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    Director& director = Director::shared();
    director.setFrameSize(kWidth, kHeight);
    Ref<Scene> scene = Scene::create();
    Ref<Texture> texture = spriteTexture();
    const std::vector<Vec2> places = spread(static_cast<int>(state.range(0)));
    for (std::size_t i = 0; i < places.size(); ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(places[i]);
        // Neighbours move in different directions: sprite 0 by (-24, -16), 1 by (24, 16), 2 by
        // (-24, 16), 3 by (24, -16). The second move undoes the first, so sprites stay near their
        // places however long the run is.
        const Vec2 sway(i % 2 ? 24.f : -24.f, i % 3 ? 16.f : -16.f);
        sprite->runAction(repeatForever(sequence(moveBy(0.5f, sway), moveBy(0.5f, -sway))));
        scene->addChild(sprite);
    }
    director.runWithScene(scene);
    for (int i = 0; i < kWarmUpFrames; ++i) director.mainLoop(kFrame);
    // Waits for the warm-up's drawing, which would otherwise be charged to the first measured
    // frame.
    glFinish();

    const std::uint64_t allocationsBefore = bench::allocations();
    double updateMs = 0, loopMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        director.mainLoop(kFrame);
        // Taken before glFinish, so loop_ms leaves out the final wait for GL, while the
        // benchmark's own time includes it.
        loopMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glFinish();
        updateMs += director.lastUpdateMs();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - allocationsBefore) / frames;
    // Timers and actions; and the whole frame before waiting for GL (update, drawing, handing batches over).
    state.counters["update_ms"] = updateMs / frames;
    state.counters["loop_ms"] = loopMs / frames;
    // The last frame's figure, not an average; it has to be read before the teardown below runs
    // another frame.
    state.counters["draw_calls"] = director.lastDrawCalls();

    // Leaving the scene stops every sprite's actions: worth watching, since it grows with the count.
    const auto start = std::chrono::steady_clock::now();
    director.replaceScene(Scene::create());
    // While this reference is held, the old scene and its sprites can't be freed, and the teardown
    // time would miss that work.
    scene.reset();
    director.mainLoop(kFrame);
    // Compare this between the two sprite counts: objects left behind by each sprite would make it
    // grow with the count.
    state.counters["live_objects_after"] = static_cast<double>(Object::liveObjects());
    state.counters["teardown_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
BENCHMARK(MovingSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The baseline: the same quads, already in window space, drawn in batches of the renderer's size with a flush
// after each, and nothing else.
const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The layout that the attribute pointers below describe: position at byte 0, colour at 8, texture
// coordinates at 12, 20 bytes in all.
struct BareVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Computes all corners once, before timing, so a measured frame holds only uploads, draw calls and
// the wait for GL. That makes it a floor to hold MovingSprites against, which also pays for
// actions and scene traversal.
void BareQuads(benchmark::State& state) {
    if (!context().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint program = glCreateProgram();
    GLuint vertexShader = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Locations bound by name take effect at the next link, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    Ref<Texture> texture = spriteTexture();
    std::vector<BareVertex> vertices;
    for (Vec2 place : spread(static_cast<int>(state.range(0)))) {
        // Window units become clip space, -1 to 1: a sprite centred at x = 320 spans (320 - 4) /
        // 640 * 2 - 1 = -0.0125 to 0.0125.
        const float x0 = (place.x - kSpriteSide / 2.f) / kWidth * 2 - 1, x1 = x0 + 2.f * kSpriteSide / kWidth;
        const float y0 = (place.y - kSpriteSide / 2.f) / kHeight * 2 - 1, y1 = y0 + 2.f * kSpriteSide / kHeight;
        // Corners go bottom left, bottom right, top left, top right; the index pattern depends on
        // this order. v is 1 at the bottom because the texture's first row is its top.
        vertices.push_back({x0, y0, 255, 255, 255, 255, 0, 1});
        vertices.push_back({x1, y0, 255, 255, 255, 255, 1, 1});
        vertices.push_back({x0, y1, 255, 255, 255, 255, 0, 0});
        vertices.push_back({x1, y1, 255, 255, 255, 255, 1, 0});
    }
    constexpr std::size_t kBatch = Renderer::kMaxBatchQuads;
    std::vector<std::uint16_t> indices;
    for (std::size_t q = 0; q < kBatch; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 6, 5, 7. Sixteen bits reach
        // vertex 65535, so a batch can hold at most 16384 quads.
        const auto b = static_cast<std::uint16_t>(q * 4);
        indices.insert(indices.end(), {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                       static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 1),
                                       static_cast<std::uint16_t>(b + 3)});
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // Uploaded once: each batch puts its vertices at the start of the vertex buffer, so the same
    // indices fit them all.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    // An attribute pointer remembers the array buffer bound at this moment, so buffers[0] must be
    // bound already. Refilling that buffer later leaves the pointers valid.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BareVertex),
                          reinterpret_cast<const void*>(offsetof(BareVertex, r)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BareVertex),
                          reinterpret_cast<const void*>(offsetof(BareVertex, u)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->id());
    glEnable(GL_BLEND);
    // The source factor is GL_ONE because the texels are premultiplied; GL_SRC_ALPHA would darken
    // the soft edges a second time.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);

    const std::size_t quads = vertices.size() / 4;
    auto frame = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (std::size_t first = 0; first < quads; first += kBatch) {
            // The last batch takes what is left: if a batch held 4096, 10,000 quads would go as
            // 4096, 4096 and 1808.
            const std::size_t count = std::min(kBatch, quads - first);
            // Giving the buffer a whole new store lets the driver hand out fresh memory instead of
            // waiting for the previous draw to finish with the old one.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * 4 * sizeof(BareVertex)),
                         vertices.data() + first * 4, GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            glFlush();
        }
        // Brings the drawing itself into the measured time, as the glFinish in MovingSprites does.
        glFinish();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();

    glDeleteBuffers(2, buffers);
    // A shader that is still attached is only marked here and goes with its program, which in turn
    // lasts until it is no longer current.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    glDeleteProgram(program);
    // The renderer keeps its own GL state; make it set everything again.
    Renderer::shared().invalidate();
}
// The same count as the larger MovingSprites run, so that those two times can be compared
// directly.
BENCHMARK(BareQuads)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
