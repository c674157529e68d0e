#pragma once
// The line format shared by the settings and user-data files: one entry a line, "<key>K</key>" and
// "<string>V</string>" on the same line, everything else ignored. Lines are read in pieces of at most 499 bytes
// and each piece is parsed on its own. No entity is decoded and no white space trimmed.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

// Keys in byte order, as the stores keep and write them.
using StringTable = std::map<std::string, std::string, std::less<>>;

namespace lineformat {

// The settings format's limit. The user-data store reads whole lines instead (limit 0), so that an entry it
// accepted comes back whole however long its encoded line is.
inline constexpr std::size_t kPieceBytes = 499;

// The entries of a whole file's text. A later entry with the same key replaces an earlier one.
StringTable parse(std::string_view text, std::size_t pieceBytes = kPieceBytes);
// The file's entries; nothing when it can't be opened (a missing file), an empty table for an empty one.
std::optional<StringTable> read(const std::string& path, std::size_t pieceBytes = kPieceBytes);
// The entry of one piece, when it holds "<key>", "</key>" and "<string>".
std::optional<std::pair<std::string, std::string>> parsePiece(std::string_view piece);

// The whole-file decoding: with "ENCODED_XML" set to anything but "", "0" and "false", every other key and value
// is decoded, a decoded key loses a leading "ENCODED_", and the marker becomes "YES". Otherwise unchanged.
StringTable decodeTable(StringTable table);

}  // namespace lineformat
}  // namespace framework
