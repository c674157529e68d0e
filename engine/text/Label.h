#pragma once
// A text in a TrueType font, anchored at its centre: font family or file, size, an optional box that the text
// wraps and aligns in, an optional outline. Its colour tints the text (tint actions work on it); the outline keeps
// its own colour. The picture is drawn again only when the text or its style change, and comes back after a lost
// context from the copy its texture keeps.
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/TextStyle.h"

namespace engine {

class Label : public Sprite {
public:
    // `dimensions` is the box, a side of 0 being unbounded; without a box the label is as large as its text.
    static Label* create(const std::string& text, const std::string& font, float size, Size dimensions = {},
                         TextAlign align = TextAlign::Centre, TextVerticalAlign verticalAlign = TextVerticalAlign::Top);

    const std::string& string() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontName() const { return style_.font; }
    float fontSize() const { return style_.size; }
    void setFont(const std::string& font, float size);
    void setFontName(const std::string& font) { setFont(font, style_.size); }
    void setFontSize(float size) { setFont(style_.font, size); }
    Size dimensions() const { return style_.box; }
    void setDimensions(Size box);
    TextAlign horizontalAlignment() const { return style_.align; }
    void setHorizontalAlignment(TextAlign align);
    TextVerticalAlign verticalAlignment() const { return style_.verticalAlign; }
    void setVerticalAlignment(TextVerticalAlign align);
    // An outline of `width` points around every glyph, under the fill.
    void enableStroke(Color3B color, float width);
    void disableStroke();
    bool hasStroke() const { return style_.strokeWidth > 0; }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    bool describe(Description& description) const override;

    // How many times labels have drawn their text, for checks that an unchanged label costs nothing.
    static int renderCount();

private:
    void render();

    std::string text_;
    TextStyle style_;
    // The outline alone, drawn under the tinted fill in its own colour.
    Ref<Texture> outline_;
};

}  // namespace engine
