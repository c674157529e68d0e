// Any file text: both piece sizes parse without reading past the text, and whole-file decoding copes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/settings/LineFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    namespace lineformat = framework::lineformat;
    for (std::size_t piece : {lineformat::kPieceBytes, std::size_t{0}}) {
        auto table = lineformat::parse(text, piece);
        auto decoded = lineformat::decodeTable(table);
        // Key and value may overlap (a "<string>" inside the key's text starts the value), so each alone stays
        // within its piece.
        if (piece != 0)
            for (const auto& [key, value] : table)
                if (key.size() > lineformat::kPieceBytes || value.size() > lineformat::kPieceBytes) __builtin_trap();
    }
    return 0;
}
