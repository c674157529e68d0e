#pragma once
// Batches textured, coloured triangles. Colours are premultiplied, so a transparent pixel lights no channel.
// The batch is drawn before a colour mask, a target change, a read-back, or when its texture or blend changes.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Geometry.h"
#include "engine/render/GL.h"

namespace engine {

struct Vertex {
    float x, y, z;
    std::uint8_t r, g, b, a;  // premultiplied
    float u, v;
};

// Corners in the order bottom left, bottom right, top left, top right.
struct Quad {
    Vertex corners[4];
};

struct BlendFunc {
    GLenum source = GL_ONE, destination = GL_ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_ONE, GL_ONE}; }
    static constexpr BlendFunc opaque() { return {GL_ONE, GL_ZERO}; }
};

// A colour with opacity as the batch wants it.
inline Vertex makeVertex(float x, float y, float z, Color3B color, std::uint8_t opacity, float u, float v) {
    return {x,
            y,
            z,
            static_cast<std::uint8_t>(color.r * opacity / 255),
            static_cast<std::uint8_t>(color.g * opacity / 255),
            static_cast<std::uint8_t>(color.b * opacity / 255),
            opacity,
            u,
            v};
}

class Renderer {
public:
    static Renderer& shared();

    // GL objects are made on first use and again after invalidate().
    void invalidate();

    // The frame's target is the window: its viewport in pixels and the projection of design points.
    void beginFrame(int viewportX, int viewportY, int viewportWidth, int viewportHeight, const glm::mat4& projection);
    void endFrame();

    void drawQuad(GLuint texture, const Quad& quad, BlendFunc blend = BlendFunc::premultiplied());
    void drawQuads(GLuint texture, const Quad* quads, std::size_t count, BlendFunc blend = BlendFunc::premultiplied());
    // A triangle list, three vertices each.
    void drawTriangles(GLuint texture, const Vertex* vertices, std::size_t count,
                       BlendFunc blend = BlendFunc::premultiplied());
    // Draws what is batched.
    void flush();

    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // Draws into another framebuffer (a render texture) until popTarget().
    void pushTarget(GLuint framebuffer, int width, int height, const glm::mat4& projection);
    void popTarget();
    const glm::mat4& projection() const;
    // Premultiplied RGBA of the current target, bottom row first, as GL gives it.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);

    GLuint whiteTexture();
    int drawCalls() const { return drawCalls_; }
    // How often the batches were handed to GL to start drawing; after a frame that draws little, never.
    int glFlushes() const { return glFlushes_; }
    void resetDrawCalls() { drawCalls_ = 0; }

    // Vertices per draw call before the batch is drawn and flushed to GL: larger batches stall software
    // rasterisers without gaining anything.
    static constexpr std::size_t kMaxBatchQuads = 1500;

private:
    struct Target {
        GLuint framebuffer;
        int x, y, width, height;
        glm::mat4 projection;
    };
    void ensureObjects();
    void applyTarget(const Target& target);
    void useState(GLuint texture, BlendFunc blend);

    GLuint program_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, white_ = 0;
    GLint projectionUniform_ = -1, samplerUniform_ = -1;
    bool objectsMade_ = false;
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    GLuint batchTexture_ = 0;
    BlendFunc batchBlend_;
    std::vector<Target> targets_;
    int drawCalls_ = 0;
    int glFlushes_ = 0;
    std::size_t unflushedVertices_ = 0;  // drawn since the last glFlush
};

}  // namespace engine
