#include "framework/settings/LineFormat.h"

#include "engine/io/FileUtils.h"
#include "framework/utils/ValueScrambler.h"

namespace framework::lineformat {
namespace {

constexpr std::string_view kKeyOpen = "<key>";
constexpr std::string_view kKeyClose = "</key>";
constexpr std::string_view kStringOpen = "<string>";
constexpr std::string_view kStringClose = "</string>";
constexpr std::string_view kMarker = "ENCODED_XML";
constexpr std::string_view kEncodedPrefix = "ENCODED_";

bool isMarkerOn(const StringTable& table) {
    auto marker = table.find(kMarker);
    if (marker == table.end()) return false;
    const std::string& value = marker->second;
    return !(value.empty() || value == "0" || value == "false");
}

}  // namespace

std::optional<std::pair<std::string, std::string>> parsePiece(std::string_view piece) {
    std::size_t keyOpen = piece.find(kKeyOpen);
    std::size_t keyClose = piece.find(kKeyClose);
    std::size_t stringOpen = piece.find(kStringOpen);
    if (keyOpen == piece.npos || keyClose == piece.npos || stringOpen == piece.npos) return std::nullopt;
    std::size_t keyStart = keyOpen + kKeyOpen.size();
    // A closing tag before its opening one holds no key.
    if (keyClose < keyStart) return std::nullopt;
    std::size_t valueStart = stringOpen + kStringOpen.size();
    std::size_t valueEnd = piece.find(kStringClose, valueStart);
    if (valueEnd == piece.npos) valueEnd = piece.size();
    return std::pair{std::string(piece.substr(keyStart, keyClose - keyStart)),
                     std::string(piece.substr(valueStart, valueEnd - valueStart))};
}

StringTable parse(std::string_view text, std::size_t pieceBytes) {
    StringTable table;
    std::size_t at = 0;
    while (at < text.size()) {
        // A piece ends after its line break or after pieceBytes bytes, whichever comes first; the rest of a long
        // line is read as further pieces.
        std::size_t lineEnd = text.find('\n', at);
        std::size_t end = lineEnd == text.npos ? text.size() : lineEnd + 1;
        if (pieceBytes > 0 && end - at > pieceBytes) end = at + pieceBytes;
        if (auto entry = parsePiece(text.substr(at, end - at)))
            table.insert_or_assign(std::move(entry->first), std::move(entry->second));
        at = end;
    }
    return table;
}

std::optional<StringTable> read(const std::string& path, std::size_t pieceBytes) {
    auto& files = engine::FileUtils::shared();
    if (!files.isFileExist(path)) return std::nullopt;
    auto bytes = files.getFileData(path);
    if (!bytes) return std::nullopt;
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), pieceBytes);
}

StringTable decodeTable(StringTable table) {
    if (!isMarkerOn(table)) return table;
    StringTable decoded;
    for (auto& [key, value] : table) {
        if (key == kMarker) continue;
        std::string plainKey = decodeValue(key);
        if (plainKey.starts_with(kEncodedPrefix)) plainKey.erase(0, kEncodedPrefix.size());
        decoded.insert_or_assign(std::move(plainKey), decodeValue(value));
    }
    decoded.insert_or_assign(std::string(kMarker), "YES");
    return decoded;
}

}  // namespace framework::lineformat
