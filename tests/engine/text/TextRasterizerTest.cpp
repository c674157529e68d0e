/*
 * Draws short texts with TextRasterizer and judges them by their pixels, without stored reference
 * pictures. inkOf reduces a picture to the rectangle its visible pixels fill, which the layout
 * tests compare with the measured size or the box. differenceAtEnd tells at which end of a line a
 * separately drawn piece appears. Other tests compare two renderings with each other, or count log
 * lines where a font or a size can't be used as asked.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// The smallest rectangle of pixels with any coverage; empty when there is none.
struct Ink {
    // The starting values are inside out, so that the first pixel found replaces all four through
    // min and max. Without ink they stay that way, and widths and midpoints mean nothing: ask
    // any() first.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // right and bottom exclusive
    int pixels = 0;
    bool any() const { return pixels > 0; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    float midX() const { return (left + right) / 2.f; }
    float midY() const { return (top + bottom) / 2.f; }
};

Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Leaves out pixels below about an eighth of full alpha, so faint antialiased edges
            // don't widen the rectangle. The cast makes the whole index a size_t, beyond the range
            // of int.
            if (image.pixels[(std::size_t(y) * image.width + x) * 4 + 3] < 32) continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
            ++ink.pixels;
        }
    }
    return ink;
}

TextStyle style(float size = 32, std::string font = "Thonburi") {
    TextStyle s;
    s.font = std::move(font);
    s.size = size;
    return s;
}

// How unlike `piece` the part of `whole` at its left or right end is: the mean difference of alpha.
double differenceAtEnd(const Image& whole, const Image& piece, bool rightEnd) {
    // The piece must not be wider than the whole, or the offset turns negative and the index
    // leaves the row; the caller asserts this.
    int offset = rightEnd ? whole.width - piece.width : 0;
    double total = 0;
    // Both pictures are lined up at their top rows, and rows that only one of them has are not
    // compared.
    for (int y = 0; y < std::min(whole.height, piece.height); ++y) {
        for (int x = 0; x < piece.width; ++x) {
            int a = whole.pixels[(std::size_t(y) * whole.width + x + offset) * 4 + 3];
            int b = piece.pixels[(std::size_t(y) * piece.width + x) * 4 + 3];
            total += std::abs(a - b);
        }
    }
    // Gives 0 for identical alpha and at most 255.
    return total / (piece.width * piece.height);
}

}  // namespace

TEST(TextRasterizer, LatinInkStaysInsideTheMeasuredText) {
    TextStyle s = style();
    Size size = TextRasterizer::measure("Hello, world", s);
    RenderedText tight = TextRasterizer::render("Hello, world", s);
    // Keeps the comparisons below from passing on an empty measurement.
    ASSERT_GT(size.width, 100);
    // The image width is an int, so equality also demands that measure returns whole numbers.
    EXPECT_EQ(tight.image.width, size.width);
    EXPECT_EQ(tight.image.height, size.height);
    EXPECT_EQ(tight.width, size.width);
    EXPECT_TRUE(inkOf(tight.image).any());

    // In a box three times as large, aligned top left, the ink keeps to the text's own corner.
    s.box = {3 * size.width, 3 * size.height};
    RenderedText boxed = TextRasterizer::render("Hello, world", s);
    ASSERT_EQ(boxed.image.width, static_cast<int>(s.box.width));
    ASSERT_EQ(boxed.image.height, static_cast<int>(s.box.height));
    Ink ink = inkOf(boxed.image);
    ASSERT_TRUE(ink.any());
    EXPECT_GE(ink.left, 0);
    EXPECT_LE(ink.right, size.width + 1);
    EXPECT_LE(ink.bottom, size.height);
    // The ink has to span most of the measured width; text cut short or squeezed would pass the
    // upper limits above.
    EXPECT_GT(ink.width(), size.width * 0.8);
    // White text, premultiplied: no channel exceeds its alpha.
    for (std::size_t i = 0; i < boxed.image.pixels.size(); i += 4) {
        ASSERT_LE(boxed.image.pixels[i], boxed.image.pixels[i + 3]);
    }
}

TEST(TextRasterizer, AlignmentMovesTheInkWithinTheBox) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
    };
    // Each horizontal setting is paired with one vertical setting, so three renderings cover all
    // six.
    const Case cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top},
        {TextAlign::Centre, TextVerticalAlign::Centre},
        {TextAlign::Right, TextVerticalAlign::Bottom},
    };
    const float width = 600, height = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextStyle s = style(24);
        s.box = {width, height};
        s.align = c.align;
        s.verticalAlign = c.vertical;
        Ink ink = inkOf(TextRasterizer::render("Menu", s).image);
        ASSERT_TRUE(ink.any());
        // The limits are tight sideways and looser vertically, because a line is taller than its
        // ink: "Menu" has no descenders and leaves room above and below. Centred in 600, the
        // middle of the ink must lie between 297 and 303.
        switch (c.align) {
            case TextAlign::Left: EXPECT_LE(ink.left, 4); break;
            case TextAlign::Centre: EXPECT_NEAR(ink.midX(), width / 2, 3); break;
            case TextAlign::Right: EXPECT_GE(ink.right, width - 4); break;
        }
        switch (c.vertical) {
            case TextVerticalAlign::Top: EXPECT_LE(ink.top, 12); break;
            case TextVerticalAlign::Centre: EXPECT_NEAR(ink.midY(), height / 2, 8); break;
            case TextVerticalAlign::Bottom: EXPECT_GE(ink.bottom, height - 12); break;
        }
    }
}

TEST(TextRasterizer, LinesBreakAtNewlinesAndWrapInANarrowBox) {
    TextStyle s = style(20);
    float line = TextRasterizer::measure("x", s).height;
    // A line of one glyph is as tall as any other.
    EXPECT_EQ(TextRasterizer::measure("g", s).height, line);
    // A capital with an accent plus letters with descenders: ink reaching far up and down must not
    // make the line taller.
    EXPECT_EQ(TextRasterizer::measure("\xc3\x89gy", s).height, line);
    EXPECT_EQ(TextRasterizer::measure("one\ntwo\nthree", s).height, 3 * line);
    // A carriage return with a newline is one break, not two, and adds no line of its own.
    EXPECT_EQ(TextRasterizer::measure("one\r\ntwo", s).height, 2 * line);

    struct Case {
        const char* name;
        std::string text;
        float width;
    };
    // Three ways to find a break: at spaces, inside a word too long for the box, and between
    // Chinese characters, which have no spaces.
    const Case cases[] = {
        {"words", "the quick brown fox jumps over the lazy dog", 120},
        {"one long word", "Supercalifragilisticexpialidocious", 80},
        {"Chinese", "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c",
         70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float unwrapped = TextRasterizer::measure(c.text, s).width;
        // The text is wider than two boxes side by side, so it can't pass without wrapping. The
        // eight Chinese characters at size 20 take about 160, against 2 * 70.
        ASSERT_GT(unwrapped, 2 * c.width);
        // A height of 0 sets no limit: the result is expected to grow to two lines or more.
        s.box = {c.width, 0};
        RenderedText wrapped = TextRasterizer::render(c.text, s);
        // Clears the box again, so the next case measures its text unwrapped.
        s.box = {};
        EXPECT_EQ(wrapped.image.width, static_cast<int>(c.width));
        EXPECT_GE(wrapped.height, 2 * line);
        Ink ink = inkOf(wrapped.image);
        // Checks that glyphs really stand on more than one line; the height alone could grow with
        // nothing drawn there.
        EXPECT_GT(ink.height(), line * 1.2);
        EXPECT_LE(ink.right, c.width);
    }
}

TEST(TextRasterizer, StrokeOutlinesTheFillInItsOwnColour) {
    TextStyle s = style(40);
    s.color = {255, 255, 255, 255};
    RenderedText plain = TextRasterizer::render("O", s);
    s.strokeWidth = 3;
    s.strokeColor = {255, 0, 0, 255};
    RenderedText stroked = TextRasterizer::render("O", s);
    // A stroke of 3 adds 3 on each side, 6 in width and in height.
    EXPECT_EQ(stroked.image.width, plain.image.width + 6);
    EXPECT_EQ(stroked.image.height, plain.image.height + 6);
    int red = 0, white = 0;
    // Only opaque pixels of a pure colour count. Green tells the two apart, being 0 in the stroke
    // and 255 in the fill; blended pixels between them count as neither.
    for (std::size_t i = 0; i < stroked.image.pixels.size(); i += 4) {
        const std::uint8_t* p = &stroked.image.pixels[i];
        red += p[3] == 255 && p[0] == 255 && p[1] == 0;
        white += p[3] == 255 && p[1] == 255;
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);
    Ink withStroke = inkOf(stroked.image), without = inkOf(plain.image);
    EXPECT_GE(withStroke.width(), without.width() + 5);
    EXPECT_GT(withStroke.pixels, without.pixels * 1.3);
}

TEST(TextRasterizer, RightToLeftTextReadsFromTheRight) {
    struct Case {
        const char* name;
        std::string text, piece;
        bool atRightEnd;
    };
    const Case cases[] = {
        // shin first, so it stands at the right end
        {"Hebrew word", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9", true},
        // numbers keep their own order, at the left end of a right-to-left line
        {"Hebrew then number", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 123", "123", false},
        {"Latin line with Hebrew", "abc \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "abc", false},
        {"Latin line ending in Hebrew", "abc \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xd7\xa9", true},
    };
    TextStyle s = style(36);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image whole = TextRasterizer::render(c.text, s).image;
        Image piece = TextRasterizer::render(c.piece, s).image;
        // With equal widths both ends would be the same place and the comparison would say
        // nothing.
        ASSERT_LT(piece.width, whole.width);
        double there = differenceAtEnd(whole, piece, c.atRightEnd);
        double otherEnd = differenceAtEnd(whole, piece, !c.atRightEnd);
        // Compares the two ends with each other instead of with a fixed limit, since antialiasing
        // may differ a little between the renderings. A difference of 5 at the right end needs
        // more than 15 at the other.
        EXPECT_LT(there * 3, otherEnd) << there << " against " << otherEnd;
    }
}

TEST(TextRasterizer, ArabicLettersJoinAndMarksSitOnThem) {
    TextStyle s = style(36);
    // The letter U+0628, the zero-width U+200C that keeps neighbours from joining, and the vowel
    // mark U+064E, which sits above its letter.
    const std::string beh = "\xd8\xa8", nonJoiner = "\xe2\x80\x8c", fatha = "\xd9\x8e";
    float joined = TextRasterizer::measure(beh + beh + beh, s).width;
    float apart = TextRasterizer::measure(beh + nonJoiner + beh + nonJoiner + beh, s).width;
    float alone = TextRasterizer::measure(beh, s).width;
    // Initial and medial forms are much narrower than the isolated letter.
    EXPECT_LT(joined, 0.8f * apart);
    // Three separated letters are as wide as three single ones, give or take rounding, so the
    // non-joiners take no room.
    EXPECT_NEAR(apart, 3 * alone, 3);
    Ink bare = inkOf(TextRasterizer::render(beh, s).image);
    Ink marked = inkOf(TextRasterizer::render(beh + fatha, s).image);
    // Rows count downwards, so a smaller top means that the mark rises above the bare letter.
    EXPECT_LT(marked.top, bare.top - 3);
}

TEST(TextRasterizer, MissingCharactersComeFromFallBackFonts) {
    TextStyle s = style(32);
    // A private-use character no font has: what a missing glyph looks like.
    Image missing = TextRasterizer::render("\xee\x80\x80", s).image;
    const std::pair<const char*, std::string> cases[] = {
        {"Chinese", "\xe4\xbd\xa0"}, {"Japanese", "\xe3\x81\x82"}, {"Cyrillic", "\xd0\x96"},
        {"Hebrew", "\xd7\x90"},      {"Arabic", "\xd8\xb9"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        Image image = TextRasterizer::render(text, s).image;
        // Needed before the next check, which a blank picture would pass too, as it also differs
        // from the missing glyph.
        ASSERT_TRUE(inkOf(image).any());
        EXPECT_TRUE(image.width != missing.width || image.pixels != missing.pixels);
    }
}

TEST(TextRasterizer, FontFilesResolveOrFallBackWithOneLogLine) {
    TextStyle s = style(32, "Arial");
    Image byDefault = TextRasterizer::render("Quiz", s).image;

    auto broken = (std::filesystem::temp_directory_path() / "windleharbor-broken.ttf").string();
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // any font is loaded from it.
    std::ofstream(broken) << "not a font";
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Covers the three outcomes: no path at all, a path to something that isn't a font, and a path
    // to a real one.
    TextRasterizer::setFontFileResolver([&](const std::string& name) -> std::optional<std::string> {
        if (name == "fonts/Broken.ttf") return broken;
        if (name == "fonts/Other.ttf") return dejavu;
        return std::nullopt;
    });
    for (const char* name : {"fonts/Missing.ttf", "fonts/Broken.ttf"}) {
        SCOPED_TRACE(name);
        testing_support::LogCapture log;
        s.font = name;
        // Equal pixels show that an unusable file gives the same result as asking for Arial.
        EXPECT_EQ(TextRasterizer::render("Quiz", s).image.pixels, byDefault.pixels);
        // A second text in the same font must not log again: the failure is reported once per
        // font, not once per rendering.
        TextRasterizer::render("Quiz again", s);
        EXPECT_EQ(log.count(name), 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    std::filesystem::remove(broken);

    testing_support::LogCapture log;
    s.font = "fonts/Other.ttf";
    Image other = TextRasterizer::render("Quiz", s).image;
    EXPECT_TRUE(inkOf(other).any());
    EXPECT_NE(other.pixels, byDefault.pixels);
    EXPECT_TRUE(log.lines().empty());
    // Bold is a face of its own.
    s.font = "Thonburi-Bold";
    EXPECT_GT(inkOf(TextRasterizer::render("Quiz", s).image).pixels, inkOf(byDefault).pixels * 1.15);
}

TEST(TextRasterizer, BrokenUtf8AndEmptyTextAreSafe) {
    TextStyle s = style(24);
    // Each of the two invalid bytes must draw like one U+FFFD, written here as ef bf bd. The
    // literals are split before "b" because it is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_EQ(TextRasterizer::render("a\xff\xfe"
                                     "b",
                                     s)
                  .image.pixels,
              TextRasterizer::render("a\xef\xbf\xbd\xef\xbf\xbd"
                                     "b",
                                     s)
                  .image.pixels);
    // Nothing is compared; the call only has to return.
    TextRasterizer::render("\xe4\xbd", s);  // cut inside a character

    RenderedText empty = TextRasterizer::render("", s);
    EXPECT_TRUE(empty.image.empty());
    EXPECT_EQ(empty.image.pixels.size(), 0u);
    EXPECT_EQ(empty.width, 0);

    // A lead byte and the continuation bytes behind it give one replacement together, so the three
    // surrogate bytes become a single U+FFFD. A sequence cut short must not swallow the character
    // that follows, so the x remains.
    const std::pair<std::string, std::u32string> cases[] = {
        {"plain \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"plain \u00e9\u20ac\U0001F600"},
        {"\x80x", U"\uFFFDx"},            // stray continuation byte
        {"\xe2\x82x", U"\uFFFDx"},        // sequence cut short
        {"\xc0\xaf", U"\uFFFD"},          // overlong
        {"\xed\xa0\x80", U"\uFFFD"},      // surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
        {"\xf0\x9f\x98", U"\uFFFD"},      // truncated at the end
    };
    for (const auto& [bytes, expected] : cases) EXPECT_EQ(decodeUtf8(bytes), expected);
}

TEST(TextRasterizer, HugeTextAndSizesAreBoundedWithOneLogLine) {
    // One case is too large by its font size, the other by its length: 20000 letters without a
    // place to break, in a style without a box.
    const std::pair<std::string, float> cases[] = {
        {"Big", 1e6f},
        {std::string(20000, 'W'), 40},
    };
    for (const auto& [text, size] : cases) {
        SCOPED_TRACE(size);
        testing_support::LogCapture log;
        RenderedText out = TextRasterizer::render(text, style(size));
        EXPECT_LE(out.image.width, kMaxImageSide);
        EXPECT_LE(out.image.height, kMaxImageSide);
        // Text beyond the limit must still show something; an empty image would satisfy the two
        // size checks.
        EXPECT_TRUE(inkOf(out.image).any());
        EXPECT_EQ(log.lines().size(), 1u);
    }
    testing_support::LogCapture log;
    // NaN compares false with everything, so a simple check against an upper limit would let it
    // through. It must give an empty image and a log line.
    EXPECT_TRUE(TextRasterizer::render("nan", style(std::nanf(""))).image.empty());
    EXPECT_EQ(log.lines().size(), 1u);
}
