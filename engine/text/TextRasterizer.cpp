/*
 * Draws text into a premultiplied picture in two stages. plan cleans the string, lays it out and
 * fixes the picture's size; render and measure both go through it, so their sizes agree. render
 * then copies glyph coverage from a shared cache into one mask for the fill and one for the
 * outline, and colours the two together at the end. The cache and its stroker serve all calls and
 * have no locking, so everything must stay on one thread.
 */
#include "engine/text/TextRasterizer.h"

#include <ft2build.h>
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Coverage of one glyph, fill or outline, with its offset from the pen on the baseline (y down).
struct GlyphBitmap {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};

// Labels change their text every frame (timers, scores), so rendered glyphs are kept. The cache is dropped whole
// when it grows too large: the few glyphs on screen come back at once.
class GlyphCache {
public:
    static GlyphCache& shared() {
        static GlyphCache cache;
        return cache;
    }
    ~GlyphCache() {
        if (stroker_) FT_Stroker_Done(stroker_);
    }

    // The font must already be set to the wanted size, since both the key and the drawing use its
    // current state. The reference holds only until the next call, which may empty the cache.
    // Glyphs without a picture, such as spaces, are stored as empty bitmaps and not tried again.
    const GlyphBitmap& get(Font& font, unsigned glyph, float stroke) {
        // Sizes are keyed in 64ths of a pixel, so 24.5 becomes 1568. Fill (stroke 0) and outline
        // of one glyph are separate entries.
        Key key{font.face, static_cast<long>(font.size * 64), glyph, static_cast<long>(stroke * 64)};
        if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
        if (glyphs_.size() >= kLimit) glyphs_.clear();
        return glyphs_[key] = draw(font, glyph, stroke);
    }

private:
    static constexpr std::size_t kLimit = 4096;
    using Key = std::tuple<FT_Face, long, unsigned, long>;

    GlyphBitmap draw(Font& font, unsigned glyph, float stroke) {
        GlyphBitmap out;
        // Unhinted outlines keep their shape at any pixel size; embedded bitmaps are refused
        // because the stroker needs an outline.
        if (FT_Load_Glyph(font.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
        FT_Glyph image = nullptr;
        // Takes a copy out of the face's glyph slot, which this function owns and has to free with
        // FT_Done_Glyph.
        if (FT_Get_Glyph(font.face->glyph, &image) != 0) return out;
        if (stroke > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (!stroker_) FT_Stroker_New(FontLibrary::shared().freetype(), &stroker_);
            // The radius is in 64ths of a pixel: a stroke of 2 becomes 128 and grows the glyph by
            // 2 pixels on each side, the room that plan() reserves.
            FT_Stroker_Set(stroker_, static_cast<FT_Fixed>(stroke * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border encloses the glyph itself as well, so the fill always lies on top of it.
            FT_Glyph_StrokeBorder(&image, stroker_, 0, 1);
        }
        // The last argument frees the outline once `image` points to the bitmap. On failure
        // `image` is still the old glyph, so the single FT_Done_Glyph below fits both cases.
        if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(image);
            const FT_Bitmap& source = bitmap->bitmap;
            if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
                // FreeType counts `top` upwards from the baseline to the first row, which is why
                // render() subtracts it from the pen's y.
                out.left = bitmap->left;
                out.top = bitmap->top;
                out.width = static_cast<int>(source.width);
                out.height = static_cast<int>(source.rows);
                out.coverage.resize(std::size_t(out.width) * out.height);
                // Source rows may be padded to `pitch` bytes, while coverage is packed at exactly
                // `width` per row, as blit() expects.
                for (int y = 0; y < out.height; ++y) {
                    std::copy_n(source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch, out.width,
                                out.coverage.data() + std::size_t(y) * out.width);
                }
            }
        }
        FT_Done_Glyph(image);
        return out;
    }

    FT_Stroker stroker_ = nullptr;
    std::map<Key, GlyphBitmap> glyphs_;
};

// Tabs read as spaces, "\r\n" as one break; other control characters draw nothing.
std::u32string cleanText(std::string_view utf8) {
    std::u32string text = decodeUtf8(utf8);
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\t') c = ' ';
        // Layout splits at '\n' only. In "a\r\nb" the '\r' is skipped and the '\n' kept; in "a\rb"
        // the '\r' itself becomes the break.
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            c = '\n';
        }
        if ((c < 0x20 && c != '\n') || c == 0x7f) continue;
        out.push_back(c);
    }
    return out;
}

struct Plan {
    TextLayout layout;
    // The width after clamping, in pixels; drawing has to use this one and not the style's, or the
    // outline would not match the layout.
    float stroke = 0;
    int width = 0, height = 0;  // of the picture
    bool drawable = false;
};

// Lays the text out and settles the picture's size, bounding absurd sizes with one log line.
Plan plan(std::string_view utf8, const TextStyle& style) {
    Plan out;
    std::u32string text = cleanText(utf8);
    // A negative or non-finite side counts as 0, which means unbounded.
    float boxWidth = std::isfinite(style.box.width) ? std::max(0.f, style.box.width) : 0;
    float boxHeight = std::isfinite(style.box.height) ? std::max(0.f, style.box.height) : 0;
    bool bounded = false;
    if (boxWidth > kMaxImageSide || boxHeight > kMaxImageSide) bounded = true;
    boxWidth = std::min<float>(boxWidth, kMaxImageSide);
    boxHeight = std::min<float>(boxHeight, kMaxImageSide);
    // An empty text still takes up its box, but `drawable` stays false, so render() returns the
    // size with an empty image.
    if (text.empty()) {
        out.width = static_cast<int>(std::ceil(boxWidth));
        out.height = static_cast<int>(std::ceil(boxHeight));
        return out;
    }
    // Written as !(size > 0) so that NaN, which fails every comparison, is caught too.
    if (!(style.size > 0) || !std::isfinite(style.size)) {
        logWarning("text: size {} cannot be drawn", style.size);
        return out;
    }
    float size = style.size;
    if (size > kMaxTextSize) size = kMaxTextSize, bounded = true;
    Font* font = FontLibrary::shared().fontNamed(style.font);
    if (!font) return out;
    // The outline is at most half the text size, taken after the size was limited: size 20 allows
    // 10.
    out.stroke = std::isfinite(style.strokeWidth) ? std::clamp(style.strokeWidth, 0.f, size / 2) : 0;
    // Wrapping leaves room for the outline on both sides.
    float wrapWidth = boxWidth > 0 ? std::max(1.f, boxWidth - 2 * out.stroke) : 0;
    // wrapWidth is at least 1 when there is a box, because 0 would turn wrapping off: a box of 10
    // with a stroke of 6 gives 1, not -2.
    out.layout = layOutText(text, *font, size, wrapWidth);
    // A box side wins even over larger text, and blit() crops what sticks out. Without a box, a
    // text 50.3 wide with a stroke of 2 gives 55.
    float width = boxWidth > 0 ? boxWidth : std::ceil(out.layout.width + 2 * out.stroke);
    float height = boxHeight > 0 ? boxHeight : std::ceil(out.layout.height() + 2 * out.stroke);
    if (width > kMaxImageSide || height > kMaxImageSide) bounded = true;
    out.width = static_cast<int>(std::min<float>(width, kMaxImageSide));
    out.height = static_cast<int>(std::min<float>(height, kMaxImageSide));
    if (bounded) {
        logWarning("text: \"{}\" at size {} is too large, drawn within {}x{}", utf8.substr(0, 40), style.size,
                   out.width, out.height);
    }
    out.drawable = out.width > 0 && out.height > 0;
    return out;
}

// x and y place the glyph's top left corner and may lie outside the canvas; only the overlap is
// copied. A glyph 6 wide at x = -2 on a canvas 10 wide copies its columns 2 to 5 to canvas columns
// 0 to 3. With no overlap the ranges are empty.
void blit(std::vector<std::uint8_t>& canvas, int width, int height, const GlyphBitmap& glyph, int x, int y) {
    int x0 = std::max(0, -x), y0 = std::max(0, -y);
    int x1 = std::min(glyph.width, width - x), y1 = std::min(glyph.height, height - y);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* source = glyph.coverage.data() + std::size_t(row) * glyph.width;
        std::uint8_t* target = canvas.data() + std::size_t(y + row) * width + x;
        // Overlapping glyphs (joined Arabic letters) keep the stronger coverage rather than adding up.
        for (int col = x0; col < x1; ++col) target[col] = std::max(target[col], source[col]);
    }
}

}  // namespace

RenderedText TextRasterizer::render(std::string_view text, const TextStyle& style) {
    Plan p = plan(text, style);
    RenderedText out;
    out.width = static_cast<float>(p.width);
    out.height = static_cast<float>(p.height);
    if (!p.drawable) return out;

    const TextLayout& layout = p.layout;
    int width = p.width, height = p.height;
    std::vector<std::uint8_t> fill(std::size_t(width) * height, 0);
    std::vector<std::uint8_t> stroke(p.stroke > 0 ? fill.size() : 0, 0);

    float textHeight = layout.height();
    float top = p.stroke;
    // Text taller than the picture gets a negative top here, so it is cropped equally above and
    // below.
    if (style.verticalAlign == TextVerticalAlign::Centre) top = (height - textHeight) / 2;
    if (style.verticalAlign == TextVerticalAlign::Bottom) top = height - p.stroke - textHeight;
    float margin = layout.lineHeight + 2 * p.stroke;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidLine& line = layout.lines[i];
        float baseline = top + layout.lineHeight * static_cast<float>(i) + layout.ascent;
        // Lines well outside the picture are skipped before their glyphs are rasterised; the
        // margin keeps those that might still reach into it.
        if (baseline < -margin || baseline > height + margin) continue;
        float left = p.stroke;
        if (style.align == TextAlign::Centre) left = (width - line.width) / 2;
        if (style.align == TextAlign::Right) left = width - p.stroke - line.width;
        for (const PlacedGlyph& glyph : line.glyphs) {
            float x = left + glyph.x;
            if (x < -margin - glyph.font->size || x > width + margin) continue;
            // Pens are rounded to whole pixels so that one cached bitmap serves every position.
            int penX = static_cast<int>(std::lround(x));
            int penY = static_cast<int>(std::lround(baseline - glyph.y));
            // The same limit as in plan(), so that glyphs are drawn at the size they were laid out
            // for.
            glyph.font->setSize(std::min(style.size, kMaxTextSize));
            const GlyphBitmap& body = GlyphCache::shared().get(*glyph.font, glyph.glyph, 0);
            blit(fill, width, height, body, penX + body.left, penY - body.top);
            if (p.stroke > 0) {
                // `body` must not be used after this call, which may empty the cache; it has been
                // blitted already.
                const GlyphBitmap& outline = GlyphCache::shared().get(*glyph.font, glyph.glyph, p.stroke);
                blit(stroke, width, height, outline, penX + outline.left, penY - outline.top);
            }
        }
    }

    // Fill over outline, both premultiplied.
    out.image.width = width;
    out.image.height = height;
    out.image.pixels.resize(fill.size() * 4);
    const Color4B f = style.color, s = style.strokeColor;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        // The outline fills only what the fill leaves open, so fa + sa stays within 255. With both
        // colours opaque, fill coverage 128 over outline 255 gives fa 128 and sa 127, a solid
        // pixel. Colours are multiplied by these alphas, and the 127 rounds to nearest.
        int fa = fill[i] * f.a / 255;
        int sa = stroke.empty() ? 0 : stroke[i] * s.a / 255 * (255 - fa) / 255;
        std::uint8_t* px = out.image.pixels.data() + i * 4;
        px[0] = static_cast<std::uint8_t>((f.r * fa + s.r * sa + 127) / 255);
        px[1] = static_cast<std::uint8_t>((f.g * fa + s.g * sa + 127) / 255);
        px[2] = static_cast<std::uint8_t>((f.b * fa + s.b * sa + 127) / 255);
        px[3] = static_cast<std::uint8_t>(fa + sa);
    }
    return out;
}

// Runs the full layout, so it costs shaping time and logs the same warnings as render(), but
// rasterises nothing.
Size TextRasterizer::measure(std::string_view text, const TextStyle& style) {
    Plan p = plan(text, style);
    return {static_cast<float>(p.width), static_cast<float>(p.height)};
}

void TextRasterizer::setFontFileResolver(FontFileResolver resolver) {
    FontLibrary::shared().setFileResolver(std::move(resolver));
}

}  // namespace engine
