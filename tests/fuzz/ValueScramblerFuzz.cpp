// Decoding any text stays within it; any text that the form holds comes back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/utils/ValueScrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (framework::decodeValue(text).size() > text.size() / 2) __builtin_trap();

    std::string_view held = text.substr(0, framework::kMaxScrambledText);
    std::string expected(held);
    for (std::size_t at = 0; (at = expected.find("\\n", at)) != expected.npos; ++at) expected.replace(at, 2, "\n");
    if (framework::decodeValue(framework::encodeValue(held)) != expected) __builtin_trap();
    return 0;
}
