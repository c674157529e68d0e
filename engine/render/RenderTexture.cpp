/*
 * Lets nodes be drawn into a texture that is then shown by a child sprite, read back as pixels or
 * turned into an Image. Scene drawing goes through begin() and end(), which push and pop a target
 * on the Renderer; direct GL work such as clearing and reading goes through bind() and unbind(),
 * which do not switch framebuffers while drawing is on. Live textures are listed in a registry so
 * that restoreAll() can rebuild their framebuffers after the GL context is lost.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Holds plain pointers without owning them: initWith() adds a texture and the destructor takes it
// out.
std::vector<RenderTexture*>& registry() {
    static std::vector<RenderTexture*> all;
    return all;
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height, float pixelsPerPoint) {
    RenderTexture* texture = make<RenderTexture>();
    if (!texture->initWith(width, height, pixelsPerPoint)) return nullptr;
    return texture;
}

// Rounds the size up to whole points and takes the larger scale, at least 1. A 480.5 x 320 window
// with scales 2 and 1.5 gives 481 x 320 points and 962 x 640 pixels.
RenderTexture* RenderTexture::createForWindow() {
    Director& director = Director::shared();
    const Size size = director.winSize();
    return create(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)),
                  std::max(1.0f, std::max(director.scaleX(), director.scaleY())));
}

RenderTexture* RenderTexture::snapshotOf(Node* node) {
    RenderTexture* texture = createForWindow();
    if (texture) texture->capture(node);
    return texture;
}

bool RenderTexture::initWith(int width, int height, float pixelsPerPoint) {
    // Written as a negated comparison so that NaN is refused too.
    if (width <= 0 || height <= 0 || !(pixelsPerPoint > 0)) {
        logWarning("render texture of {}x{} refused", width, height);
        return false;
    }
    pixelWidth_ = static_cast<int>(std::lround(width * pixelsPerPoint));
    pixelHeight_ = static_cast<int>(std::lround(height * pixelsPerPoint));
    texture_ = Texture::blank(pixelWidth_, pixelHeight_);
    if (!texture_) return false;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    makeFramebuffer();
    registry().push_back(this);
    clear(0, 0, 0, 0);

    sprite_ = Sprite::createWithTexture(texture_);
    // GL keeps the first row at the bottom, so what was drawn upright shows upright only when flipped.
    sprite_->setFlippedY(true);
    // Undoes the pixel density: 100 points at 2 pixels each make 200 pixels, shown at scale 0.5.
    sprite_->setScale(1 / pixelsPerPoint);
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_);
    return true;
}

RenderTexture::~RenderTexture() {
    // Pops the target while its framebuffer still exists.
    if (drawing_) end();
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Puts the previous binding back, so a texture can be made while something else is being drawn.
void RenderTexture::makeFramebuffer() {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logError("render texture of {}x{} pixels is not drawable", pixelWidth_, pixelHeight_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Calls are not counted: a second begin() does nothing, and a single end() closes the drawing. The
// target size is in pixels, the projection in points.
void RenderTexture::begin() {
    if (drawing_) return;
    drawing_ = true;
    Renderer::shared().pushTarget(framebuffer_, pixelWidth_, pixelHeight_, Director::projectionFor(contentSize()));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    Renderer::shared().popTarget();
}

// Flushes first, so that queued drawing lands in the target it was meant for. The saved state has
// room for one level, so pairs of bind() and unbind() must not be nested.
void RenderTexture::bind() {
    Renderer::shared().flush();
    if (drawing_) return;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, pixelWidth_, pixelHeight_);
}

void RenderTexture::unbind() {
    if (drawing_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    bind();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    unbind();
}

// Draws over what the texture already holds, whereas capture() clears it first. Both end only a
// drawing they began themselves, so they can be used between begin() and end().
void RenderTexture::renderNode(Node* node) {
    if (!node) return;
    const bool wasDrawing = drawing_;
    begin();
    node->visit(Renderer::shared(), glm::mat4(1), true);
    if (!wasDrawing) end();
}

void RenderTexture::capture(Node* node) {
    const bool wasDrawing = drawing_;
    beginWithClear(0, 0, 0, 0);
    if (node) node->visit(Renderer::shared(), glm::mat4(1), true);
    if (!wasDrawing) end();
}

std::vector<std::uint8_t> RenderTexture::readPixels(int x, int y, int width, int height) {
    // Only what lies inside the texture can be read.
    x = std::clamp(x, 0, pixelWidth_);
    y = std::clamp(y, 0, pixelHeight_);
    // In a texture 100 pixels wide, x = 90 with width 50 reads 10 columns; x = 100 leaves none and
    // gives an empty result.
    width = std::min(width, pixelWidth_ - x);
    height = std::min(height, pixelHeight_ - y);
    if (width <= 0 || height <= 0) return {};
    bind();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Rows are packed without padding, as the buffer size assumes; an alignment of 8 would pad
    // rows of odd width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    unbind();
    return pixels;
}

// GL returns the bottom row first and Image wants the top row first, so the rows are copied in
// reverse: with a height of 4, row 0 goes to row 3.
Image RenderTexture::toImage() {
    Image image;
    std::vector<std::uint8_t> rows = readPixels();
    if (rows.empty()) return image;
    image.width = pixelWidth_;
    image.height = pixelHeight_;
    image.pixels.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(pixelWidth_) * 4;
    for (int row = 0; row < pixelHeight_; ++row)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(row * stride), stride,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>((pixelHeight_ - 1 - row) * stride));
    return image;
}

void RenderTexture::restoreAll() {
    for (RenderTexture* texture : registry()) {
        // The old context took the framebuffer with it; the texture has been made again already.
        texture->framebuffer_ = 0;
        // Must be reset before clear(): with the flag still set, bind() would return early and the
        // clear would hit whichever framebuffer is bound.
        texture->drawing_ = false;
        texture->makeFramebuffer();
        texture->clear(0, 0, 0, 0);
    }
}

int RenderTexture::liveRenderTextures() {
    return static_cast<int>(registry().size());
}

}  // namespace engine
