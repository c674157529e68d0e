#pragma once
// The one off-screen target that arcade games share for pixel-exact collision tests, and a buffer of its size to
// read its pixels into. A lost context takes the target with it, so the holder rebuilds both at the last size.
#include <cstdint>
#include <vector>

#include "engine/render/RenderTexture.h"

class ZUBRenderTexture {
public:
    static ZUBRenderTexture* sharedZUBRenderTexture();

    // The format is always RGBA8888; the argument stays for the callers that pass one.
    void setRenderTextureSize(int width, int height, int pixelFormat = 0);
    // Nothing until a size of at least 1 × 1 was set; otherwise a new cleared target and buffer at that size.
    void refreshRenderTexture();

    engine::RenderTexture* getRenderTexture() const { return texture_.get(); }
    // width × height × 4 bytes laid out as RenderTexture::readPixels gives them: bottom row first. Null before a size.
    std::uint8_t* getDataPixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
    std::size_t dataSize() const { return pixels_.size(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0, height_ = 0;
    engine::Ref<engine::RenderTexture> texture_;
    std::vector<std::uint8_t> pixels_;
};
