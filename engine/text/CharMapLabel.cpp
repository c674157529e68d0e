/*
 * Lays a string out as one row of textured quads cut from a grid of equal cells. A new string,
 * colour or opacity only marks the quads as stale, and the next draw rebuilds them in the label's
 * own coordinates. Draw then transforms a copy, so a label that merely moves keeps its cached
 * quads.
 */
#include "engine/text/CharMapLabel.h"

#include <algorithm>

#include "engine/render/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& file, int cellWidth, int cellHeight,
                                   char firstChar) {
    return create(text, TextureCache::shared().addImage(file), cellWidth, cellHeight, firstChar);
}

CharMapLabel* CharMapLabel::create(const std::string& text, Texture* texture, int cellWidth, int cellHeight,
                                   char firstChar) {
    CharMapLabel* label = make<CharMapLabel>();
    label->texture_ = texture;
    // Negative sizes become 0, for which rebuildQuads makes no quads.
    label->cellWidth_ = std::max(cellWidth, 0);
    label->cellHeight_ = std::max(cellHeight, 0);
    // Unsigned, so that codes from 128 up do not turn negative when rebuildQuads subtracts this
    // from a character.
    label->firstChar_ = static_cast<unsigned char>(firstChar);
    label->setString(text);
    return label;
}

void CharMapLabel::setString(const std::string& text) {
    text_ = text;
    // Each byte takes one cell's width, even one without a cell, to match the gap that
    // rebuildQuads leaves.
    setContentSize({static_cast<float>(cellWidth_) * static_cast<float>(text.size()), static_cast<float>(cellHeight_)});
    quadsDirty_ = true;
}

void CharMapLabel::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    quadsDirty_ = true;
}

void CharMapLabel::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    quadsDirty_ = true;
}

void CharMapLabel::rebuildQuads() const {
    quadsDirty_ = false;
    quads_.clear();
    if (!texture_ || cellWidth_ <= 0 || cellHeight_ <= 0) return;
    // Only whole cells count. A picture smaller than one cell gives 0 cells, and the range check
    // below then skips every character before the division by columns.
    const int columns = texture_->pixelWidth() / cellWidth_, rows = texture_->pixelHeight() / cellHeight_;
    const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
    const float w = static_cast<float>(cellWidth_), h = static_cast<float>(cellHeight_);
    const Color3B color = displayedColor();
    const std::uint8_t opacity = displayedOpacity();
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // With '0' as the first character, '7' is cell 7; in a picture of 5 columns that is column
        // 2, row 1.
        const int cell = static_cast<unsigned char>(text_[i]) - firstChar_;
        if (cell < 0 || cell >= columns * rows) continue;
        // Cells run along rows of the picture, top row first, as texture rows do.
        const float u0 = static_cast<float>(cell % columns) * w / tw, v0 = static_cast<float>(cell / columns) * h / th;
        const float u1 = u0 + w / tw, v1 = v0 + h / th;
        const float x0 = static_cast<float>(i) * w, x1 = x0 + w;
        // v grows down the picture while y grows upwards, so the lower corners take v1 and the
        // upper ones v0.
        quads_.push_back(
            {{makeVertex(x0, 0, 0, color, opacity, u0, v1), makeVertex(x1, 0, 0, color, opacity, u1, v1),
              makeVertex(x0, h, 0, color, opacity, u0, v0), makeVertex(x1, h, 0, color, opacity, u1, v0)}});
    }
}

void CharMapLabel::draw(Renderer& renderer, const glm::mat4& transform) {
    if (quadsDirty_) rebuildQuads();
    if (quads_.empty()) return;
    std::vector<Quad> world = quads_;
    for (Quad& quad : world)
        for (Vertex& v : quad.corners) {
            glm::vec4 p = transform * glm::vec4(v.x, v.y, v.z, 1);
            v.x = p.x, v.y = p.y, v.z = p.z;
        }
    renderer.drawQuads(texture_->id(), world.data(), world.size());
}

bool CharMapLabel::describe(Description& description) const {
    if (text_.empty()) return false;
    description.text = text_;
    return true;
}

}  // namespace engine
