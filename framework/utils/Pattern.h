#pragma once
// Fills the numbered families of keys and file names ("ITEM%d_ICON_FILENAME", "frame_%02d") without printf:
// a pattern may come from a server, so it can never read arguments that were not given. Each %d (or %i, with an
// optional zero-padded width such as %02d) takes the next number, each %s the next text, "%%" is one "%".
// Anything else, and a conversion without an argument left, stays as it is written.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace framework {

using PatternArgument = std::variant<std::int64_t, std::string_view>;

std::string fillPattern(std::string_view pattern, std::initializer_list<PatternArgument> arguments);

// Shorthands for the common cases, so that call sites read like the families they build.
inline std::string fillPattern(std::string_view pattern, int a) {
    return fillPattern(pattern, std::initializer_list<PatternArgument>{std::int64_t{a}});
}
inline std::string fillPattern(std::string_view pattern, int a, int b) {
    return fillPattern(pattern, {std::int64_t{a}, std::int64_t{b}});
}
inline std::string fillPattern(std::string_view pattern, int a, int b, int c) {
    return fillPattern(pattern, {std::int64_t{a}, std::int64_t{b}, std::int64_t{c}});
}

// True when the text holds a conversion that fillPattern would fill.
bool isPattern(std::string_view text);

}  // namespace framework
