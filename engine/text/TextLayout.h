#pragma once
// Text broken into lines of shaped glyphs in visual order: right-to-left runs reversed, Arabic joined, missing
// characters taken from fall-back fonts, lines wrapped to a width.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct Font;

struct PlacedGlyph {
    Font* font = nullptr;
    unsigned glyph = 0;
    std::size_t cluster = 0;  // index of its first code point in the whole text
    float x = 0, y = 0;       // from the line's left end and its baseline, y up
};

struct LaidLine {
    std::vector<PlacedGlyph> glyphs;  // left to right
    float width = 0;
};

struct TextLayout {
    std::vector<LaidLine> lines;
    float lineHeight = 0, ascent = 0;
    float width = 0;  // of the widest line

    float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// `text` in code points; `maxWidth` 0 means no wrapping. An empty text has no lines.
TextLayout layOutText(const std::u32string& text, Font& primary, float size, float maxWidth);

}  // namespace engine
