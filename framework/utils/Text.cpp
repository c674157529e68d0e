#include "framework/utils/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace framework::text {

std::vector<std::string> split(std::string_view text, std::string_view delimiters) {
    text = text.substr(0, std::min(text.size(), kMaxSplitText));
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size() && parts.size() < kMaxSplitParts) {
        std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string replaceFirst(std::string_view text, std::string_view search, std::string_view replacement) {
    std::string result(text);
    if (search.empty()) return result;
    if (auto at = result.find(search); at != std::string::npos) result.replace(at, search.size(), replacement);
    return result;
}

std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    std::string result(text);
    if (search.empty()) return result;
    bool grows = replacement.find(search) != std::string_view::npos;
    std::size_t from = 0;
    // Whether a rule of this kind always ends is not known in general, so the work has a ceiling.
    std::size_t budget = kMaxReplacements;
    for (std::size_t at; budget > 0 && (at = result.find(search, from)) != std::string::npos; --budget) {
        result.replace(at, search.size(), replacement);
        // Nothing before `at` held the search text, and a new occurrence must reach into the replacement, so
        // starting a little before it finds what a search from the very start would.
        from = grows ? at + replacement.size() : at - std::min(at, search.size() - 1);
    }
    if (budget == 0)
        engine::logWarning("text: stopped replacing \"{}\" after {} replacements", search, kMaxReplacements);
    return result;
}

std::string charString(unsigned char byte, int mode) {
    if (mode == 1 && byte >= 0xE0 && byte <= 0xFA) return {static_cast<char>(0xD7), static_cast<char>(byte - 0x50)};
    if (mode == 2 && byte >= 0xA7 && byte <= 0xBA) return {static_cast<char>(0xD8), static_cast<char>(byte)};
    return std::string(1, static_cast<char>(byte));
}

std::string amountWithFormat(int amount) {
    if (amount < 1000) return fmt::format("{}", amount);
    if (amount <= 999999) return fmt::format("{},{:03}", amount / 1000, amount % 1000);
    return fmt::format("{},{:03}K", amount / 1000000, (amount % 1000000) / 1000);
}

float leadingNumber(std::string_view text) {
    // strtof needs an ended text; settings values are short, and longer ones can't start a longer number.
    std::string copy(text.substr(0, std::min<std::size_t>(text.size(), 64)));
    return std::strtof(copy.c_str(), nullptr);
}

namespace {
// The fields between commas; a missing one is empty and so reads as 0.
std::vector<std::string_view> fields(std::string_view text, std::size_t count) {
    std::vector<std::string_view> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t comma = text.find(',');
        result[i] = text.substr(0, comma);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return result;
}
}  // namespace

engine::Rect toRect(std::string_view text) {
    auto f = fields(text, 4);
    return {leadingNumber(f[0]), leadingNumber(f[1]), leadingNumber(f[2]), leadingNumber(f[3])};
}

engine::Vec2 toPoint(std::string_view text) {
    auto f = fields(text, 2);
    return {leadingNumber(f[0]), leadingNumber(f[1])};
}

engine::Color3B toColor(std::string_view text) {
    // One pass with a running number clamped to a channel after every character, so any text gives a colour.
    int number = 0, field = 0;
    std::uint8_t red = 0, green = 0;
    for (char c : text) {
        if (c == ',') {
            if (field == 0) red = static_cast<std::uint8_t>(number);
            if (field == 1) green = static_cast<std::uint8_t>(number);
            ++field;
            number = 0;
        } else {
            number = std::clamp(number * 10 + (static_cast<unsigned char>(c) - 48), 0, 255);
        }
    }
    return {red, green, static_cast<std::uint8_t>(number)};
}

bool toBool(std::string_view text, bool def) {
    if (text.empty()) return def;
    return !(text == "NO" || text == "0" || text == "false");
}

}  // namespace framework::text
