/*
 * Turns a texture, or a rectangle of one, into a textured quad. The setters only record state and
 * mark the quad dirty; localQuad() rebuilds it when it is next asked for, and draw() transforms a
 * copy and hands that to the renderer. Picture changes go through setTextureRect(), which keeps
 * the rectangle, rotation, content size and dirty flag together. SpriteFrame bundles the same
 * values so that a sprite can take them over in one call or give them out again.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rect, bool rotated, Vec2 offset, Size originalSize) {
    SpriteFrame* frame = make<SpriteFrame>();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // A width of zero means the picture was not trimmed, so its rectangle is its full size.
    frame->originalSize_ = originalSize.width > 0 ? originalSize : rect.size;
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture* texture = TextureCache::shared().addImage(file);
    if (!texture) return nullptr;
    return create(texture, Rect({}, texture->size()));
}

std::string Sprite::pictureNameOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "@hd") == 0) name.resize(name.size() - 3);
    return name;
}

Sprite* Sprite::create() {
    return make<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = make<Sprite>();
    // Set before loading, so the sprite keeps its name even when the picture cannot be loaded.
    sprite->pictureName_ = pictureNameOf(file);
    if (Texture* texture = TextureCache::shared().addImage(file)) sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::create(const std::string& file, Rect rect) {
    Sprite* sprite = make<Sprite>();
    sprite->pictureName_ = pictureNameOf(file);
    if (Texture* texture = TextureCache::shared().addImage(file)) {
        sprite->texture_ = texture;
        sprite->setTextureRect(rect);
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = make<Sprite>();
    if (texture) {
        sprite->setTexture(texture);
        sprite->pictureName_ = pictureNameOf(texture->name());
    }
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect, bool rotated) {
    Sprite* sprite = make<Sprite>();
    if (texture) {
        sprite->texture_ = texture;
        sprite->pictureName_ = pictureNameOf(texture->name());
        sprite->setTextureRect(rect, rotated);
    }
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = make<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect({}, texture->size()) : Rect());
}

void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize.width > 0 ? untrimmedSize : rect.size);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame leaves the current picture in place.
    if (!frame) return;
    texture_ = frame->texture();
    // Only an empty name is filled in, so later frames of an animation do not rename the sprite.
    if (pictureName_.empty() && texture_) pictureName_ = pictureNameOf(texture_->name());
    frameOffset_ = frame->offset();
    setTextureRect(frame->rect(), frame->rotated(), frame->originalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle rather than the frame object, because the sprite does not
    // keep the frame it was given.
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_;
}

SpriteFrame* Sprite::spriteFrame() const {
    // Makes a new frame on each call, with the content size standing for the untrimmed size.
    return SpriteFrame::create(texture_, rect_, rotated_, frameOffset_, contentSize());
}

void Sprite::setFlippedX(bool flipped) {
    flipX_ = flipped;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    flipY_ = flipped;
    quadDirty_ = true;
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    // The vertices carry the displayed colour, so a change of tint has to rebuild them too.
    quadDirty_ = true;
}

void Sprite::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    quadDirty_ = true;
}

const Quad& Sprite::localQuad() const {
    // Several changes between two draws cost one rebuild. The reference is to the cached quad,
    // whose values change with a later rebuild.
    if (quadDirty_) rebuildQuad();
    return quad_;
}

void Sprite::rebuildQuad() const {
    quadDirty_ = false;
    const Size size = contentSize();
    // A trimmed frame sits inside its untrimmed size, moved by its offset from the centre.
    const float w = rotated_ ? rect_.size.height : rect_.size.width;
    // w and h are the area covered in the sheet, drawnW and drawnH the upright size. A rotated 30
    // by 50 rectangle covers 50 by 30 in the sheet and is drawn 30 wide and 50 high.
    const float h = rotated_ ? rect_.size.width : rect_.size.height;
    const float drawnW = rotated_ ? h : w, drawnH = rotated_ ? w : h;
    // A 60 by 40 part of a 100 by 100 picture with offset (5, -10) starts at (25, 20) and ends at
    // (85, 60).
    const float x0 = (size.width - drawnW) / 2 + frameOffset_.x, y0 = (size.height - drawnH) / 2 + frameOffset_.y;
    const float x1 = x0 + drawnW, y1 = y0 + drawnH;

    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (texture_) {
        const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
        u0 = rect_.origin.x / tw;
        v0 = rect_.origin.y / th;
        u1 = (rect_.origin.x + w) / tw;
        v1 = (rect_.origin.y + h) / th;
    }
    const Color3B color = displayedColor();
    const std::uint8_t opacity = displayedOpacity();
    // Texture rows run top first, so the top of the quad takes v0.
    float bl[2] = {u0, v1}, br[2] = {u1, v1}, tl[2] = {u0, v0}, tr[2] = {u1, v0};
    // In a rotated frame, going up the drawn picture follows u and going right follows v.
    if (rotated_) {
        // Turned a quarter clockwise in the sheet.
        bl[0] = u0, bl[1] = v0;
        br[0] = u0, br[1] = v1;
        tl[0] = u1, tl[1] = v0;
        tr[0] = u1, tr[1] = v1;
    }
    // Done after the rotation, so the swaps mirror the picture as it is drawn, not as it lies in
    // the sheet.
    if (flipX_) std::swap(bl, br), std::swap(tl, tr);
    if (flipY_) std::swap(bl, tl), std::swap(br, tr);
    quad_.corners[0] = makeVertex(x0, y0, 0, color, opacity, bl[0], bl[1]);
    quad_.corners[1] = makeVertex(x1, y0, 0, color, opacity, br[0], br[1]);
    quad_.corners[2] = makeVertex(x0, y1, 0, color, opacity, tl[0], tl[1]);
    quad_.corners[3] = makeVertex(x1, y1, 0, color, opacity, tr[0], tr[1]);
}

void Sprite::draw(Renderer& renderer, const glm::mat4& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Quad& local = localQuad();
    // Works on a copy, as transforming the cached quad in place would add up from frame to frame.
    Quad world = local;
    for (Vertex& v : world.corners) {
        glm::vec4 p = transform * glm::vec4(v.x, v.y, v.z, 1);
        v.x = p.x, v.y = p.y, v.z = p.z;
    }
    renderer.drawQuad(texture_->id(), world, blend_);
}

bool Sprite::describe(Description& description) const {
    if (!texture_) return false;
    description.picture = pictureName_;
    return true;
}

}  // namespace engine
