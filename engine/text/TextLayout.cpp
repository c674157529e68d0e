/*
 * Turns a string of code points into lines of positioned glyphs. layOutText cuts the text at each
 * '\n' into paragraphs; for each one, analyse settles direction, font and script per code point,
 * and layOutParagraph then picks the line breaks. Text is shaped twice: once in long runs to
 * measure advances, then line by line in layOutLine, which also puts the runs in visual order.
 * analyse has to come first, because shaping reads the arrays it fills. Fonts are shared and hold
 * their current size as state, so sizes are set before anything is measured or shaped.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/text/FontLibrary.h"

namespace engine {
namespace {

bool isSpace(char32_t c) {
    return c == ' ' || c == 0x3000 || c == 0xa0;
}

bool isCjk(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

// Punctuation that must not begin a line, so a break before it is not taken.
bool closesLine(char32_t c) {
    static constexpr char32_t kClosing[] = {'.',    ',',    '!',    '?',    ':',    ';',    ')',
                                            ']',    '}',    0x3001, 0x3002, 0xff0c, 0xff0e, 0xff01,
                                            0xff1f, 0xff09, 0x300d, 0x300f, 0x3011};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Marks and joiners belong to the character before them and take its font.
bool attachesToPrevious(char32_t c) {
    // The zero-width non-joiner (0x200c) and joiner (0x200d) are format characters, not marks, so
    // the category test alone would miss them.
    hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200c || c == 0x200d ||
           (c >= 0xfe00 && c <= 0xfe0f);
}

// Sizes are in pixels. `cluster` counts from the start of the paragraph, not of the shaped run, so
// it indexes the paragraph's arrays directly.
struct Shaped {
    unsigned glyph;
    std::size_t cluster;
    float advance, xOffset, yOffset;
};

// One paragraph (a line of the text between explicit breaks) with what each code point needs for shaping.
struct Paragraph {
    // Borrowed from the string given to layOutText, so a Paragraph must not outlive that string.
    const char32_t* text;
    std::size_t length;
    std::size_t offset;  // of text in the whole text
    // An odd level means right-to-left, an even one left-to-right.
    std::vector<FriBidiLevel> levels;
    std::vector<Font*> fonts;
    std::vector<hb_script_t> scripts;
    FriBidiParType base = FRIBIDI_PAR_ON;

    // One call to HarfBuzz takes a single font, script and direction, so a change in any of these
    // ends a run.
    bool sameRun(std::size_t a, std::size_t b) const {
        return levels[a] == levels[b] && fonts[a] == fonts[b] && scripts[a] == scripts[b];
    }

    // Expects a non-empty range that lies in one run, since font and script are read from its
    // first code point. HarfBuzz gets the whole paragraph with the range marked in it, so letters
    // join correctly across the range's edges and clusters stay relative to the paragraph: start 5
    // and count 3 give clusters within 5 to 7. Right-to-left glyphs come back already in visual
    // order.
    std::vector<Shaped> shape(std::size_t start, std::size_t count, bool rightToLeft) const {
        Font* font = fonts[start];
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text), static_cast<int>(length),
                            static_cast<unsigned>(start), static_cast<int>(count));
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, scripts[start]);
        hb_buffer_set_language(buffer, hb_language_get_default());
        hb_shape(font->shaper, buffer, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
        hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &n);
        std::vector<Shaped> out;
        out.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            // Positions are in 64ths of a pixel: an advance of 640 becomes 10.
            out.push_back({info[i].codepoint, info[i].cluster, position[i].x_advance / 64.f,
                           position[i].x_offset / 64.f, position[i].y_offset / 64.f});
        }
        hb_buffer_destroy(buffer);
        return out;
    }
};

void analyse(Paragraph& p, Font& primary, float size) {
    std::vector<FriBidiCharType> types(p.length);
    std::vector<FriBidiBracketType> brackets(p.length);
    auto* text = reinterpret_cast<const FriBidiChar*>(p.text);
    fribidi_get_bidi_types(text, static_cast<FriBidiStrIndex>(p.length), types.data());
    fribidi_get_bracket_types(text, static_cast<FriBidiStrIndex>(p.length), types.data(), brackets.data());
    p.levels.assign(p.length, 0);
    // A result of 0 means failure; the whole paragraph is then treated as left-to-right. On
    // success p.base, passed in as neutral, holds the direction found from the text.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(p.length),
                                            &p.base, p.levels.data()) == 0) {
        std::fill(p.levels.begin(), p.levels.end(), 0);
    }

    bool bold = primary.face->style_flags & FT_STYLE_FLAG_BOLD;
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    p.fonts.resize(p.length);
    p.scripts.resize(p.length);
    for (std::size_t i = 0; i < p.length; ++i) {
        char32_t c = p.text[i];
        hb_script_t script = hb_unicode_script(unicode, c);
        bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
        // Spaces, digits and punctuation continue the script before them, so "a, b" stays one run
        // instead of splitting at the comma.
        p.scripts[i] = neutral ? (i > 0 ? p.scripts[i - 1] : HB_SCRIPT_COMMON) : script;
        if (i > 0 && attachesToPrevious(c)) {
            // A mark in another font than its base would land in a separate run and could not be
            // positioned on it.
            p.fonts[i] = p.fonts[i - 1];
        } else if (primary.has(c)) {
            p.fonts[i] = &primary;
        } else {
            Font* fallback = FontLibrary::shared().fallbackFor(c, bold, p.scripts[i]);
            // When no font has the character, the primary one stays and shows its missing-glyph
            // shape.
            p.fonts[i] = fallback ? fallback : &primary;
        }
        p.fonts[i]->setSize(size);
    }
    // Neutral characters at the start take the script of the first real letter.
    std::size_t first = 0;
    while (first < p.length && p.scripts[first] == HB_SCRIPT_COMMON) ++first;
    if (first < p.length) std::fill(p.scripts.begin(), p.scripts.begin() + first, p.scripts[first]);
}

// The line's code points [start, end) as runs in visual order, and the glyphs of each run.
LaidLine layOutLine(const Paragraph& p, std::size_t start, std::size_t end) {
    // A copy, because the change to trailing spaces below holds for this line only.
    std::vector<FriBidiLevel> levels(p.levels.begin() + start, p.levels.begin() + end);
    // Spaces that end a line sit at the paragraph's own level.
    FriBidiLevel baseLevel = FRIBIDI_IS_RTL(p.base) ? 1 : 0;
    for (std::size_t i = levels.size(); i > 0 && isSpace(p.text[start + i - 1]); --i) levels[i - 1] = baseLevel;

    struct Run {
        std::size_t start, count;
        FriBidiLevel level;
    };
    std::vector<Run> runs;
    for (std::size_t i = start; i < end; ++i) {
        std::size_t k = i - start;
        // Compares the line's adjusted levels, not p.levels, so trailing spaces can form a run of
        // their own.
        if (!runs.empty() && runs.back().level == levels[k] && p.fonts[i] == p.fonts[i - 1] &&
            p.scripts[i] == p.scripts[i - 1]) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1, levels[k]});
        }
    }
    // From the highest level down to the lowest odd one, reverse every stretch of runs at that level or above.
    int highest = 0, lowestOdd = INT_MAX;
    for (const Run& run : runs) {
        highest = std::max<int>(highest, run.level);
        if (run.level % 2) lowestOdd = std::min<int>(lowestOdd, run.level);
    }
    // Levels 1, 2, 1 (a number within Hebrew) show the steps: level 2 reverses the middle run
    // alone, level 1 reverses all three, giving third, second, first. Only whole runs move, as the
    // glyphs within each are already in visual order. Without an odd level lowestOdd stays INT_MAX
    // and nothing is reversed.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }

    LaidLine line;
    float pen = 0;
    for (const Run& run : runs) {
        for (const Shaped& glyph : p.shape(run.start, run.count, run.level % 2)) {
            line.glyphs.push_back(
                {p.fonts[run.start], glyph.glyph, p.offset + glyph.cluster, pen + glyph.xOffset, glyph.yOffset});
            pen += glyph.advance;
        }
    }
    line.width = pen;
    return line;
}

void layOutParagraph(Paragraph& p, float maxWidth, TextLayout& layout) {
    if (p.length == 0) {
        // A blank line still counts as a line, so it adds to the height.
        layout.lines.emplace_back();
        return;
    }
    // Each code point's share of the advance, in logical order, for choosing where lines break.
    std::vector<float> advance(p.length, 0);
    std::vector<bool> startsCluster(p.length, false);
    for (std::size_t i = 0; i < p.length;) {
        std::size_t j = i + 1;
        while (j < p.length && p.sameRun(i, j)) ++j;
        for (const Shaped& glyph : p.shape(i, j - i, p.levels[i] % 2)) {
            // Several glyphs of one cluster add up, and a ligature's whole advance goes to its
            // first code point: "ffi" as one glyph of 18 pixels gives 18, 0, 0.
            advance[glyph.cluster] += glyph.advance;
            startsCluster[glyph.cluster] = true;
        }
        i = j;
    }

    std::size_t start = 0;
    while (start < p.length) {
        std::size_t end = p.length;
        bool wrapped = false;
        if (maxWidth > 0) {
            float width = 0;
            std::size_t lastBreak = 0;
            for (std::size_t i = start; i < p.length; ++i) {
                char32_t c = p.text[i];
                // A break before c is possible after a space or on either side of a CJK character,
                // unless c is itself a space or closing punctuation.
                if (i > start && !closesLine(c) && !isSpace(c) &&
                    (isSpace(p.text[i - 1]) || isCjk(c) || isCjk(p.text[i - 1])))
                    lastBreak = i;
                // Spaces do not overflow a line, they hang past its end. The 0.01 absorbs rounding
                // in the sum, and i > start gives each line at least one code point, so the outer
                // loop always advances. With 20-pixel characters and a width of 100, "aaa bbb"
                // overflows at index 5 and breaks at 4, before the first b.
                if (i > start && !isSpace(c) && width + advance[i] > maxWidth + 0.01f) {
                    end = lastBreak > start ? lastBreak : i;
                    // An over-long word breaks between clusters, never inside one.
                    while (end > start + 1 && !startsCluster[end]) --end;
                    wrapped = true;
                    break;
                }
                width += advance[i];
            }
        }
        // Spaces at a wrapped end are left out of the line's width, so they don't shift centred or
        // right-aligned text. The next line starts at `end`, past them.
        std::size_t drawnEnd = end;
        if (wrapped) {
            while (drawnEnd > start && isSpace(p.text[drawnEnd - 1])) --drawnEnd;
        }
        layout.lines.push_back(layOutLine(p, start, drawnEnd));
        start = end;
    }
}

}  // namespace

TextLayout layOutText(const std::u32string& text, Font& primary, float size, float maxWidth) {
    TextLayout layout;
    primary.setSize(size);
    // Whole pixels, so that n lines are exactly n times as tall as one.
    layout.lineHeight = std::ceil(primary.lineHeight());
    layout.ascent = std::round(primary.ascent());
    if (text.empty()) return layout;
    std::size_t start = 0;
    // With <=, a text that ends in '\n' gets a last empty line: "a\n" gives two lines, "a" one.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        Paragraph p{text.data() + start, end - start, start};
        analyse(p, primary, size);
        layOutParagraph(p, maxWidth, layout);
        start = end + 1;
    }
    for (const LaidLine& line : layout.lines) layout.width = std::max(layout.width, line.width);
    return layout;
}

}  // namespace engine
