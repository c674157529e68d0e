/*
 * Walks the bytes once: a lead byte sets how many continuation bytes to expect, and each sequence
 * ends as one code point or one replacement character, so malformed input never stops the
 * decoding.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0, lowest = 0;
        if ((byte & 0xe0) == 0xc0)
            length = 2, code = byte & 0x1f, lowest = 0x80;
        else if ((byte & 0xf0) == 0xe0)
            length = 3, code = byte & 0x0f, lowest = 0x800;
        else if ((byte & 0xf8) == 0xf0)
            length = 4, code = byte & 0x07, lowest = 0x10000;
        // A stray continuation byte or an impossible lead byte is one broken sequence of its own.
        std::size_t taken = 1;
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k) {
            // The byte that breaks a sequence is not consumed but read again as a lead byte: E2 82
            // 41 gives U+FFFD, then "A".
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
            taken = k + 1;
        }
        // Refuses overlong forms, surrogates and values past U+10FFFF: C0 80 decodes to 0, below
        // the 0x80 that two bytes must reach.
        if (valid && (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))) valid = false;
        out.push_back(valid ? code : kReplacementCharacter);
        i += valid ? length : taken;
    }
    return out;
}

}  // namespace engine
