#pragma once
// XML property lists: level files, world files and the engine's own key/value store. Reading is strict: a list
// that is broken anywhere gives nothing at all (and one log line), never half a tree.
//
// Kinds: dict → Dictionary, array → Array, string → String, integer → Integer, real → Real, true/false → Boolean;
// date and data are kept as their text (data without its whitespace).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class PropertyList {
public:
    // Lists above this size are refused before parsing.
    static constexpr std::size_t kMaxBytes = 32u << 20;
    // Dictionaries and arrays nested deeper than this make the list broken, so a hostile file cannot exhaust the
    // stack.
    static constexpr int kMaxDepth = 256;

    // `what` names the list in the log line (usually its path).
    static std::optional<Value> parse(std::span<const std::uint8_t> bytes, std::string_view what);
    static std::optional<Value> parse(std::string_view text, std::string_view what);
    // Reads through FileUtils, so relative names are looked up in the resource folders.
    static std::optional<Value> load(std::string_view path);

    // A whole list with its XML header. Null values are left out of dictionaries and written as empty strings
    // in arrays.
    static std::string serialize(const Value& value);
};

}  // namespace engine
