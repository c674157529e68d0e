#pragma once
// A text drawn from a picture of fixed-size glyph cells, read left to right and top to bottom, the first cell
// showing `firstChar` and each next cell the next character code (digits from '0', say). Anchored at its bottom
// left; one quad per character, and a character without a cell leaves a gap.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class CharMapLabel : public Node {
public:
    // A missing picture gives a label that draws nothing, and one log line from the texture cache.
    static CharMapLabel* create(const std::string& text, const std::string& file, int cellWidth, int cellHeight,
                                char firstChar);
    static CharMapLabel* create(const std::string& text, Texture* texture, int cellWidth, int cellHeight,
                                char firstChar);
    bool init() override { return true; }

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    Texture* texture() const { return texture_; }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    bool describe(Description& description) const override;

protected:
    void updateDisplayedColor(Color3B parentColor) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;

private:
    void rebuildQuads() const;

    Ref<Texture> texture_;
    std::string text_;
    int cellWidth_ = 0, cellHeight_ = 0;
    unsigned char firstChar_ = 0;
    mutable std::vector<Quad> quads_;
    mutable bool quadsDirty_ = true;
};

}  // namespace engine
