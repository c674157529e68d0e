#pragma once
// A picture, or a part of one, anchored at its centre.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A part of a texture: the rectangle in points (origin top left, as pictures are drawn), optionally rotated a
// quarter turn in the sheet, with the offset and original size of a trimmed picture.
class SpriteFrame : public Object {
public:
    static SpriteFrame* create(Texture* texture, Rect rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    static SpriteFrame* create(const std::string& file);  // the whole picture
    bool init() { return true; }
    Texture* texture() const { return texture_; }
    Rect rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    Ref<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class Sprite : public Node {
public:
    // A missing or broken picture gives an empty sprite (no size, draws nothing) and a log line.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, Rect rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, Rect rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* create();
    bool init() override;

    Texture* texture() const { return texture_; }
    void setTexture(Texture* texture);  // the whole texture
    void setTextureRect(Rect rect, bool rotated = false, Size untrimmedSize = {});
    Rect textureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    SpriteFrame* spriteFrame() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    // The file name the sprite shows under in the host's tree, without folder, "@hd" and extension.
    const std::string& pictureName() const { return pictureName_; }
    void setPictureName(std::string name) { pictureName_ = std::move(name); }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    bool describe(Description& description) const override;

    // The quad in the sprite's own space, for batching nodes.
    const Quad& localQuad() const;

    static std::string pictureNameOf(const std::string& path);

protected:
    void updateDisplayedColor(Color3B parentColor) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;

private:
    void rebuildQuad() const;

    Ref<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::string pictureName_;
    mutable Quad quad_{};
    mutable bool quadDirty_ = true;
};

}  // namespace engine
