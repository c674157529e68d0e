/*
 * Finds fonts by file name, by family name or by a character they must contain. fontNamed sends
 * .ttf and .otf names through the file resolver and other names to fontconfig, and turns to the
 * default families when that fails; fallbackFor searches for a font that has a given character.
 * Both reach files through open, which loads each file and face index once. The fonts belong to
 * faces_, while the lookup tables hold plain pointers to them, so a font must stay in faces_ as
 * long as anyone may use it.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <hb-ft.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Our sans family, in order of preference, for names that the system does not have.
constexpr const char* kDefaultFamilies[] = {"Noto Sans", "DejaVu Sans", "sans-serif"};

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isFontFile(const std::string& name) {
    std::string l = lower(name);
    return endsWith(l, ".ttf") || endsWith(l, ".otf");
}

// Families of a matched pattern: a font may carry its name in several languages.
bool patternHasFamily(FcPattern* pattern, const std::string& family) {
    FcChar8* value = nullptr;
    // The call stops returning FcResultMatch once i passes the last name, which ends the loop.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (lower(reinterpret_cast<const char*>(value)) == lower(family)) return true;
    }
    return false;
}

}  // namespace

// The shaper holds its own reference to the face, so the face is freed only when both references
// are dropped.
Font::~Font() {
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
}

void Font::setSize(float pixels) {
    if (pixels == size) return;
    size = pixels;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 24 pixels become
    // 1536.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixels * 64), 72, 72);
    // The shaper keeps its own copy of the scale and would go on measuring at the old size without
    // this.
    hb_ft_font_changed(shaper);
}

float Font::ascent() const {
    // Scales from design units: an ascender of 1900 in an em of 2000 gives 19 at size 20.
    return static_cast<float>(face->ascender) * size / face->units_per_EM;
}

float Font::descent() const {
    // FreeType's descender is normally negative, below the baseline; the sign is turned so that
    // callers get a positive depth.
    return -static_cast<float>(face->descender) * size / face->units_per_EM;
}

float Font::lineHeight() const {
    // A font may state a height smaller than its ascent and descent together; taking the larger
    // keeps lines from overlapping.
    return std::max(static_cast<float>(face->height) * size / face->units_per_EM, ascent() + descent());
}

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&freetype_) != 0) {
        // A null handle makes open return null instead of calling into FreeType.
        freetype_ = nullptr;
        logError("text: FreeType did not start");
    }
    FcInit();
    // Until setFileResolver is called, a font file's name is used as a path as it stands. The
    // error code keeps the check from throwing.
    resolver_ = [](const std::string& name) -> std::optional<std::string> {
        std::error_code error;
        if (std::filesystem::is_regular_file(name, error)) return name;
        return std::nullopt;
    };
}

FontLibrary::~FontLibrary() {
    // Destroying a Font calls FT_Done_Face, which needs FreeType still running, so the fonts go
    // before the library does.
    byName_.clear();
    faces_.clear();
    if (freetype_) FT_Done_FreeType(freetype_);
    // fontconfig keeps its configuration until told to let go.
    FcFini();
}

void FontLibrary::setFileResolver(FileResolver resolver) {
    resolver_ = std::move(resolver);
    // The same name may now lead to another file. Fonts already opened stay in faces_, so pointers
    // handed out earlier remain valid.
    byName_.clear();
}

Font* FontLibrary::open(const std::string& file, int index) {
    // The index is part of the key because one file can be a collection of several faces.
    auto key = std::make_pair(file, index);
    if (auto found = faces_.find(key); found != faces_.end()) return found->second.get();
    if (!freetype_) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype_, file.c_str(), index, &face) != 0) return nullptr;
    // setSize needs outlines that scale to any size, and without a character map no character
    // could be turned into a glyph.
    if (!FT_IS_SCALABLE(face) || !face->charmap) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto font = std::make_unique<Font>();
    font->file = file;
    font->face = face;
    // The face and the size field must start out equal, because setSize returns early when the
    // field already has the wanted value.
    FT_Set_Char_Size(face, 0, 16 * 64, 72, 72);
    font->size = 16;
    font->shaper = hb_ft_font_create_referenced(face);
    // Glyphs are drawn unhinted too, so that what is measured is what is drawn.
    hb_ft_font_set_load_flags(font->shaper, FT_LOAD_NO_HINTING);
    hb_ft_font_changed(font->shaper);
    Font* raw = font.get();
    faces_.emplace(key, std::move(font));
    return raw;
}

// fontconfig offers its nearest font even for a family it does not have. With `exactly` set, such
// a substitute is refused and the result is null, so that the caller can choose its own default.
Font* FontLibrary::matchFamily(const std::string& family, bool bold, bool exactly) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    Font* font = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (match && (!exactly || patternHasFamily(match, family)) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file string belongs to the match, so the font is opened before the match is
        // destroyed.
        font = open(reinterpret_cast<const char*>(file), index);
    }
    if (match) FcPatternDestroy(match);
    return font;
}

Font* FontLibrary::defaultFont(bool bold) {
    for (const char* family : kDefaultFamilies) {
        // All but the last family must really be installed. The last is a generic alias that a
        // real font's name need not equal, so any match is accepted for it.
        if (Font* font = matchFamily(family, bold, family != kDefaultFamilies[std::size(kDefaultFamilies) - 1]))
            return font;
    }
    return nullptr;
}

Font* FontLibrary::fontNamed(const std::string& name) {
    // A null result is cached as well, so a name that fails is searched for and logged once until
    // the resolver changes.
    if (auto found = byName_.find(name); found != byName_.end()) return found->second;
    Font* font = nullptr;
    if (isFontFile(name)) {
        std::optional<std::string> path = resolver_ ? resolver_(name) : std::nullopt;
        if (path) font = open(*path, 0);
        if (!font) {
            logWarning("text: font file {} is {}, using the default font", name, path ? "not readable" : "missing");
            font = defaultFont(false);
        }
    } else {
        std::string family = name;
        bool bold = false;
        // The suffix becomes a weight: "Noto Sans Bold" is looked up as family "Noto Sans" in
        // bold.
        for (const char* suffix : {"-Bold", " Bold", "-bold", " bold"}) {
            if (endsWith(family, suffix)) {
                family.resize(family.size() - std::char_traits<char>::length(suffix));
                bold = true;
                break;
            }
        }
        // A name that is only a suffix, such as "-Bold", leaves no family and goes straight to the
        // bold default.
        if (!family.empty()) font = matchFamily(family, bold, true);
        if (!font) font = defaultFont(bold);
    }
    if (!font) logError("text: no usable font for {}", name);
    byName_[name] = font;
    return font;
}

Font* FontLibrary::fallbackFor(char32_t c, bool bold, hb_script_t script) {
    auto characterKey = std::make_pair(c, bold);
    if (auto found = fallbackByCharacter_.find(characterKey); found != fallbackByCharacter_.end()) return found->second;
    // Fonts already chosen for this script usually have its other letters too, and asking fontconfig is slow.
    auto& used = fallbacksByScript_[{script, bold}];
    for (Font* font : used) {
        if (font->has(c)) return fallbackByCharacter_[characterKey] = font;
    }
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The fonts come sorted by closeness to the pattern, so the first one that passes the checks
    // below is the best choice.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    Font* chosen = nullptr;
    for (int i = 0; sorted && i < sorted->nfont && !chosen; ++i) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        // The listed character set is consulted first, which avoids opening files that cannot
        // help; the opened face is then asked again, as it has the last word.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c) ||
            FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        Font* font = open(reinterpret_cast<const char*>(file), index);
        if (font && font->has(c)) chosen = font;
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    if (chosen && std::find(used.begin(), used.end(), chosen) == used.end()) used.push_back(chosen);
    // Null is remembered too, so a character that no font has costs only one search for each
    // weight.
    return fallbackByCharacter_[characterKey] = chosen;
}

}  // namespace engine
