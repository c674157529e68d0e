#pragma once
// How a piece of text is drawn: font, size, colours, alignment and an optional box.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

// Turns a font file's name from the content into a path that can be opened; nothing when it is unknown.
using FontFileResolver = std::function<std::optional<std::string>(const std::string& name)>;

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Centre, Bottom };

struct TextStyle {
    // A family name ("Thonburi", "Thonburi-Bold": "-Bold" asks for the bold face) or a font file ending in .ttf or
    // .otf. Families we do not have fall back to our sans family.
    std::string font;
    float size = 16;  // points, one point being one pixel
    Color4B color{255, 255, 255, 255};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    // A side of 0 is unbounded. With a width, lines wrap to fit it.
    Size box;
    float strokeWidth = 0;  // outline around each glyph, drawn under the fill
    Color4B strokeColor{0, 0, 0, 255};
};

}  // namespace engine
