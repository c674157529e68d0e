#pragma once
// The scrambled form of settings and user-data values: the text's length and bytes as hexadecimal digits, each
// digit written as a letter of a fixed table, then filler letters up to a random length. Decoding ignores the
// filler, never reads past the end, and turns the two characters backslash and n into a line break.
#include <string>
#include <string_view>

namespace framework {

// The longest text the form holds: its length is one byte.
inline constexpr std::size_t kMaxScrambledText = 255;

std::string convertToHex(std::string_view text);
// Texts longer than kMaxScrambledText can't be held: the caller refuses them (see ZUBUserData).
std::string encodeValue(std::string_view text);
std::string decodeValue(std::string_view scrambled);

}  // namespace framework
