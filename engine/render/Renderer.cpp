/*
 * Collects quads and triangles from the draw calls into one vertex and index list and sends it to
 * GL as a single indexed draw when something forces it out. The draw calls pass through useState,
 * which keeps the batch to one texture and blend, and flush does the drawing. A stack of targets
 * decides where it lands: beginFrame puts the window at the bottom, and pushTarget and popTarget
 * work above it. Whatever changes GL state that queued vertices depend on must flush first, or
 * they would be drawn under the new state. GL objects are made lazily by ensureObjects.
 */
#include "engine/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Only the projection is applied here, so vertices must arrive already transformed by their node.
// That lets quads of different nodes share one draw call.
const char* kVertexShader = R"(
attribute vec3 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texture and vertex colour are both premultiplied, so their product is too, which is what a blend
// source factor of GL_ONE expects.
const char* kFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Fixed attribute slots, tied to the shader names before linking and used again by flush for the
// vertex layout.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 511 characters and the terminator.
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        logError("shader did not compile: {}", message);
    }
    return shader;
}
}  // namespace

Renderer& Renderer::shared() {
    static Renderer* renderer = new Renderer();  // never freed, like every engine service
    return *renderer;
}

void Renderer::invalidate() {
    // The old context's objects are gone with it: forget them without deleting.
    objectsMade_ = false;
    // Zero ids make sure nothing of the old context is used again; ensureObjects builds a new set
    // on the next draw. Queued vertices go as well, since they refer to texture ids of that
    // context.
    program_ = vertexBuffer_ = indexBuffer_ = white_ = 0;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = 0;
}

void Renderer::ensureObjects() {
    if (objectsMade_) return;
    objectsMade_ = true;
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Attribute locations take effect at link time, so these calls must stay before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kColor, "a_color");
    glBindAttribLocation(program_, kTexCoord, "a_texCoord");
    glLinkProgram(program_);
    // GL keeps an attached shader until its program lets go of it, so these only mark both for
    // deletion.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    projectionUniform_ = glGetUniformLocation(program_, "u_projection");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);

    // One opaque white texel lets untextured shapes use the same shader: the sample is 1 in every
    // channel and the vertex colour comes through unchanged.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    vertices_.reserve(kMaxBatchQuads * 4);
    indices_.reserve(kMaxBatchQuads * 6);
}

GLuint Renderer::whiteTexture() {
    ensureObjects();
    return white_;
}

void Renderer::beginFrame(int x, int y, int width, int height, const glm::mat4& projection) {
    ensureObjects();
    // Each frame starts with a fresh stack whose bottom entry is the window, marked by framebuffer
    // 0. popTarget relies on that mark.
    targets_.clear();
    targets_.push_back({0, x, y, width, height, projection});
    applyTarget(targets_.back());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The colour mask outlives a frame in GL, so one left by setColorMask is undone here.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::endFrame() {
    flush();
}

void Renderer::applyTarget(const Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.x, target.y, target.width, target.height);
    // glUniform calls act on the program in use, so it has to be bound before the projection is
    // set. The sampler reads unit 0, the unit flush binds the batch texture to.
    glUseProgram(program_);
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, glm::value_ptr(target.projection));
    glUniform1i(samplerUniform_, 0);
}

const glm::mat4& Renderer::projection() const {
    // Callers get a reference, so an empty stack needs an identity matrix that lives on.
    static const glm::mat4 identity(1);
    return targets_.empty() ? identity : targets_.back().projection;
}

void Renderer::useState(GLuint texture, BlendFunc blend) {
    // Texture 0 stands for no texture and becomes the white one before the comparison, so plain
    // shapes in a row stay in one batch.
    if (texture == 0) texture = whiteTexture();
    // The flush must come before the two assignments, because it draws the queued vertices with
    // the old texture and blend.
    if ((texture != batchTexture_ || !(blend == batchBlend_)) && !vertices_.empty()) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void Renderer::drawQuad(GLuint texture, const Quad& quad, BlendFunc blend) {
    drawQuads(texture, &quad, 1, blend);
}

namespace {
// A quad whose corners are all clear adds nothing where the blend keeps the destination under a clear source, as
// every blend but the opaque one does: a node faded out, still visible, fills no pixel.
bool addsNothing(const Quad& quad, BlendFunc blend) {
    // With a source of zero the result is destination times its factor. GL_ONE keeps it, and one
    // minus source alpha is 1 at alpha 0; under GL_ZERO the same quad would erase, so it has to be
    // drawn.
    if (blend.destination != GL_ONE_MINUS_SRC_ALPHA && blend.destination != GL_ONE) return false;
    for (const Vertex& v : quad.corners)
        if (v.r != 0 || v.g != 0 || v.b != 0 || v.a != 0) return false;
    return true;
}
}  // namespace

void Renderer::drawQuads(GLuint texture, const Quad* quads, std::size_t count, BlendFunc blend) {
    ensureObjects();
    // State is set at the first quad that is really drawn, so a run of clear quads does not break
    // up the current batch.
    bool stateSet = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (addsNothing(quads[i], blend)) continue;
        if (!stateSet) {
            useState(texture, blend);
            stateSet = true;
        }
        // The limit is 1500 * 4 = 6000 vertices. At 5996 a quad still fits; at 6000 the batch goes
        // out first. The highest index is therefore 5999, well within 16 bits.
        if (vertices_.size() + 4 > kMaxBatchQuads * 4) flush();
        auto base = static_cast<std::uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), quads[i].corners, quads[i].corners + 4);
        // Two triangles share the diagonal from bottom right to top left. With base 4 the indices
        // are 4, 5, 6 and 6, 5, 7, both wound the same way.
        const std::uint16_t order[6] = {base,
                                        static_cast<std::uint16_t>(base + 1),
                                        static_cast<std::uint16_t>(base + 2),
                                        static_cast<std::uint16_t>(base + 2),
                                        static_cast<std::uint16_t>(base + 1),
                                        static_cast<std::uint16_t>(base + 3)};
        indices_.insert(indices_.end(), order, order + 6);
    }
}

void Renderer::drawTriangles(GLuint texture, const Vertex* vertices, std::size_t count, BlendFunc blend) {
    ensureObjects();
    useState(texture, blend);
    // One or two vertices left over at the end are ignored: a count of 7 gives two triangles.
    for (std::size_t i = 0; i + 3 <= count; i += 3) {
        if (vertices_.size() + 3 > kMaxBatchQuads * 4) flush();
        auto base = static_cast<std::uint16_t>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices + i, vertices + i + 3);
        const std::uint16_t order[3] = {base, static_cast<std::uint16_t>(base + 1),
                                        static_cast<std::uint16_t>(base + 2)};
        indices_.insert(indices_.end(), order, order + 3);
    }
}

void Renderer::flush() {
    if (vertices_.empty()) return;
    ensureObjects();
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glEnable(GL_BLEND);
    glBlendFunc(batchBlend_.source, batchBlend_.destination);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    // With a buffer bound to GL_ARRAY_BUFFER the last argument is a byte offset into it, not an
    // address.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    // GL_TRUE maps the colour bytes 0 to 255 onto 0.0 to 1.0 for the shader.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    // Software rasterisers start work on a flush; handing them a full batch at a time keeps all cores busy. A
    // flush after every small draw would make them pass over the whole target once per draw instead.
    unflushedVertices_ += vertices_.size();
    // The count runs across batches: draws of 2500, 2500 and 1000 vertices cause one glFlush,
    // after the third.
    if (unflushedVertices_ >= kMaxBatchQuads * 4) {
        glFlush();
        ++glFlushes_;
        unflushedVertices_ = 0;
    }
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void Renderer::setColorMask(bool red, bool green, bool blue, bool alpha) {
    // What is queued was meant for the old mask, so it is drawn before the mask changes.
    flush();
    glColorMask(red, green, blue, alpha);
}

void Renderer::pushTarget(GLuint framebuffer, int width, int height, const glm::mat4& projection) {
    // Queued vertices belong to the target below and must be drawn before the framebuffer changes.
    // ensureObjects follows because applyTarget needs the program, even when no frame has begun
    // yet.
    flush();
    ensureObjects();
    targets_.push_back({framebuffer, 0, 0, width, height, projection});
    applyTarget(targets_.back());
}

void Renderer::popTarget() {
    flush();
    if (targets_.empty()) return;
    // A window entry at the bottom stays where it is, so projection() keeps answering with the
    // window's projection after the last pop.
    if (targets_.size() == 1) {
        // A target pushed between frames (a collision test in a timer) leaves nothing below it: the window's
        // framebuffer is bound again, and the next frame sets up the rest.
        if (targets_.back().framebuffer != 0) {
            targets_.clear();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        return;
    }
    targets_.pop_back();
    applyTarget(targets_.back());
}

std::vector<std::uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    // Queued draws have to reach the framebuffer first, or the pixels would lack them.
    flush();
    if (width <= 0 || height <= 0) return {};
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
