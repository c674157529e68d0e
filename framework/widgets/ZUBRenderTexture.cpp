/*
 * Holds one shared off-screen target and its pixel buffer, and replaces both together whenever a
 * size is set or a refresh is asked for.
 */
#include "framework/widgets/ZUBRenderTexture.h"

ZUBRenderTexture* ZUBRenderTexture::sharedZUBRenderTexture() {
    static ZUBRenderTexture* shared = new ZUBRenderTexture();
    return shared;
}

void ZUBRenderTexture::setRenderTextureSize(int width, int height, int /*pixelFormat*/) {
    width_ = width;
    height_ = height;
    refreshRenderTexture();
}

void ZUBRenderTexture::refreshRenderTexture() {
    if (width_ < 1 || height_ < 1) return;
    if (texture_) texture_->removeFromParent(true);
    texture_ = engine::RenderTexture::create(width_, height_);
    if (texture_) {
        texture_->beginWithClear(0, 0, 0, 0);
        texture_->end();
    }
    // Widened before multiplying, so the product is not computed in int; 100 × 50 needs 20000
    // bytes.
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}
