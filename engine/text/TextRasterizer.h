#pragma once
// Draws UTF-8 text into a premultiplied picture: shaped, in reading order, wrapped to a box, with an outline.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/render/Image.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct RenderedText {
    // The box's size when the style has one (the text aligned in it), else the text's own size: the widest line
    // and the font's line height for each line, plus the outline on every side. An empty text gives an empty
    // image; its width and height are then the box's (0 without one).
    Image image;
    float width = 0, height = 0;
};

// Everything here runs on the render thread.
class TextRasterizer {
public:
    static RenderedText render(std::string_view text, const TextStyle& style);
    // The size that render() would give, without drawing.
    static Size measure(std::string_view text, const TextStyle& style);
    // How font files named by the content are found (a path that exists is used as it is until then).
    static void setFontFileResolver(FontFileResolver resolver);
};

// Sizes beyond this are drawn at this size: no screen needs larger glyphs, and they would cost a lot of memory.
inline constexpr float kMaxTextSize = 2048;

}  // namespace engine
