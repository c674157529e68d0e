#include "framework/utils/Pattern.h"

#include <fmt/format.h>

#include <optional>

namespace framework {
namespace {

// A width above this is not a file or key family but a hostile pattern: it stays as written.
constexpr int kMaxWidth = 64;

struct Conversion {
    char type = 0;  // 'd' (also for %i), 's' or '%'
    bool zeroPad = false;
    int width = 0;
    std::size_t length = 0;  // characters of the pattern it takes, '%' included
};

// The conversion starting at the '%' at `at`, when it is one that fillPattern fills.
std::optional<Conversion> conversionAt(std::string_view pattern, std::size_t at) {
    Conversion conversion;
    std::size_t i = at + 1;
    if (i < pattern.size() && pattern[i] == '%') return Conversion{.type = '%', .length = 2};
    if (i < pattern.size() && pattern[i] == '0') {
        conversion.zeroPad = true;
        ++i;
    }
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
        conversion.width = conversion.width * 10 + (pattern[i] - '0');
        if (conversion.width > kMaxWidth) return std::nullopt;
        ++i;
    }
    if (i >= pattern.size()) return std::nullopt;
    char type = pattern[i];
    if (type == 'i') type = 'd';
    if (type != 'd' && type != 's') return std::nullopt;
    conversion.type = type;
    conversion.length = i + 1 - at;
    return conversion;
}

std::string pad(std::string text, const Conversion& conversion) {
    if (text.size() >= std::size_t(conversion.width)) return text;
    std::size_t fill = std::size_t(conversion.width) - text.size();
    if (conversion.zeroPad && conversion.type == 'd') {
        std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
        text.insert(sign, fill, '0');
    } else {
        text.insert(0, fill, ' ');
    }
    return text;
}

}  // namespace

std::string fillPattern(std::string_view pattern, std::initializer_list<PatternArgument> arguments) {
    std::string result;
    result.reserve(pattern.size() + 16);
    auto next = arguments.begin();
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            result += pattern[i++];
            continue;
        }
        auto conversion = conversionAt(pattern, i);
        if (!conversion || (conversion->type != '%' && next == arguments.end())) {
            result += pattern[i++];
            continue;
        }
        if (conversion->type == '%') {
            result += '%';
        } else {
            // Either kind of argument prints as it is: a number given for %s or a text for %d is still safe.
            std::string text = std::visit(
                [](const auto& value) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::int64_t>)
                        return fmt::format("{}", value);
                    else
                        return std::string(value);
                },
                *next++);
            result += pad(std::move(text), *conversion);
        }
        i += conversion->length;
    }
    return result;
}

bool isPattern(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        auto conversion = conversionAt(text, i);
        if (!conversion) continue;
        if (conversion->type != '%') return true;
        ++i;  // "%%" is a plain '%'
    }
    return false;
}

}  // namespace framework
