#include "framework/utils/ValueScrambler.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/core/Log.h"

namespace framework {
namespace {

// One letter per hexadecimal digit value; the decoder inverts it. Fillers are drawn from the same letters, so a
// stored value looks like one uniform run of capitals.
constexpr std::string_view kLetters = "KXBQMZRDTVHNPGWJ";
// A scrambled value is at least this long, plus up to kRandomRange filler letters, so short values do not stand
// out by their length.
constexpr int kMinimumLength = 24;
constexpr int kRandomRange = 40;

constexpr std::array<int, 256> invertLetters() {
    std::array<int, 256> digits{};
    digits.fill(-1);
    for (std::size_t i = 0; i < kLetters.size(); ++i) digits[static_cast<unsigned char>(kLetters[i])] = int(i);
    return digits;
}
constexpr std::array<int, 256> kDigitOfLetter = invertLetters();

double randomFraction() {
    return double(lrand48() % 1000) / 1000.0;
}

int digitAt(std::string_view text, std::size_t i) {
    return i < text.size() ? kDigitOfLetter[static_cast<unsigned char>(text[i])] : -1;
}

// The byte of the letter pair at `i`, or -1 when the pair is cut off or holds a letter outside the table.
int byteAt(std::string_view text, std::size_t i) {
    int high = digitAt(text, i), low = digitAt(text, i + 1);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::string convertToHex(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t count = std::min(text.size(), kMaxScrambledText);
    std::string hex;
    hex.reserve(2 + 2 * count);
    auto put = [&](unsigned char byte) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    };
    put(static_cast<unsigned char>(count));
    for (std::size_t i = 0; i < count; ++i) put(static_cast<unsigned char>(text[i]));
    return hex;
}

std::string encodeValue(std::string_view text) {
    if (text.size() > kMaxScrambledText) {
        engine::logWarning("scrambled value cut to {} of its {} bytes", kMaxScrambledText, text.size());
    }
    std::string scrambled = convertToHex(text);
    for (char& digit : scrambled) digit = kLetters[digit <= '9' ? digit - '0' : digit - 'A' + 10];
    auto target = static_cast<std::size_t>(kMinimumLength + randomFraction() * kRandomRange);
    while (scrambled.size() < target)
        scrambled += kLetters[std::min<std::size_t>(kLetters.size() - 1, std::size_t(randomFraction() * 16))];
    return scrambled;
}

std::string decodeValue(std::string_view scrambled) {
    int count = byteAt(scrambled, 0);
    if (count <= 0) return {};
    std::string text;
    text.reserve(std::size_t(count));
    for (std::size_t i = 2; text.size() < std::size_t(count); i += 2) {
        int byte = byteAt(scrambled, i);
        if (byte < 0) break;
        text += static_cast<char>(byte);
    }
    // A line break is stored as the two characters backslash and n.
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace framework
