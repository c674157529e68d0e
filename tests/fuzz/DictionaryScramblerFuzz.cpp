// Restoring any text stays within it; scrambling and restoring gives the text back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/utils/QVNDecoderAndEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QVNDecoderAndEncoder scrambler;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (scrambler.encodeValue(text).size() > text.size()) __builtin_trap();
    if (scrambler.encodeValue(scrambler.decodeValue(text)) != text) __builtin_trap();
    return 0;
}
