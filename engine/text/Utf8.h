#pragma once
// UTF-8 to code points. Bytes that are not valid UTF-8 become U+FFFD, one for each broken sequence.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xfffd;

std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
