#pragma once
// Fonts for text: family names through fontconfig, font files through a resolver, faces opened once per file, and
// the fall-back face for characters that the chosen font lacks.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/TextStyle.h"

namespace engine {

// One opened face and its shaping font. Owned by the library; pointers stay valid for the process.
struct Font {
    std::string file;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    float size = 0;  // the pixel size both are set to now

    ~Font();
    bool has(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
    void setSize(float pixels);
    // Vertical metrics at the current size, in pixels.
    float ascent() const;
    float descent() const;
    float lineHeight() const;
};

class FontLibrary {
public:
    using FileResolver = FontFileResolver;

    static FontLibrary& shared();
    ~FontLibrary();

    // Forgets what names resolved to, so that files found later are used.
    void setFileResolver(FileResolver resolver);
    // The font for a style's name; null only when the system has no usable font at all.
    Font* fontNamed(const std::string& name);
    // A font that has `c`, preferring those already used for `script`; null when none has it.
    Font* fallbackFor(char32_t c, bool bold, hb_script_t script);
    FT_Library freetype() const { return freetype_; }

private:
    FontLibrary();
    Font* open(const std::string& file, int index);
    Font* matchFamily(const std::string& family, bool bold, bool exactly);
    Font* defaultFont(bool bold);

    FT_Library freetype_ = nullptr;
    FileResolver resolver_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> faces_;  // by file and face index
    std::unordered_map<std::string, Font*> byName_;
    std::map<std::pair<hb_script_t, bool>, std::vector<Font*>> fallbacksByScript_;
    std::map<std::pair<char32_t, bool>, Font*> fallbackByCharacter_;
};

}  // namespace engine
