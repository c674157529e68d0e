#pragma once
// Text helpers of the framework: splitting, replacing, number formats and the small parsers for rectangles,
// points, colours and booleans that settings values are read with.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace framework::text {

// Only the first kMaxSplitText bytes are split, into at most kMaxSplitParts non-empty parts.
inline constexpr std::size_t kMaxSplitText = 1023;
inline constexpr std::size_t kMaxSplitParts = 19;

std::vector<std::string> split(std::string_view text, std::string_view delimiters);
std::string upperCase(std::string_view text);
std::string replaceFirst(std::string_view text, std::string_view search, std::string_view replacement);
// Replaces the first occurrence until none is left, as if each search began again at the start. When the
// replacement holds the search text that would never end, so the search then goes on after what was put in;
// and at most kMaxReplacements are made.
inline constexpr std::size_t kMaxReplacements = 100000;
std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement);

// One letter of a single-byte right-to-left alphabet as UTF-8: mode 1 Hebrew, mode 2 Arabic.
std::string charString(unsigned char byte, int mode);
// 999, 1,000, 999,999, 1,000K.
std::string amountWithFormat(int amount);

// The leading decimal number of the text, 0 when there is none.
float leadingNumber(std::string_view text);
engine::Rect toRect(std::string_view text);
engine::Vec2 toPoint(std::string_view text);
engine::Color3B toColor(std::string_view text);
bool toBool(std::string_view text, bool def);

}  // namespace framework::text
