#pragma once
// The leading decimal integer of a text, as both stores read numbers: white space, a sign and digits, 0 when
// there are none, clamped to int instead of overflowing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace framework {

inline int leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    // Past 2^31 more digits change nothing once clamped.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= (1LL << 31); ++i)
        value = value * 10 + (text[i] - '0');
    return int(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

// A setting's number made whole for a count, a size or an opacity: toward zero, clamped to int, 0 for not a
// number, where a plain cast of a huge value is undefined.
inline int wholeNumber(double value) {
    if (std::isnan(value)) return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

}  // namespace framework
