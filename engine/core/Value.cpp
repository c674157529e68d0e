/*
 * Reads a Value as the type the caller asks for, converting between the scalar kinds and giving
 * the caller's fallback when that can't be done. Each conversion switches on kind(), which is the
 * variant's index cast to Kind, so the enum and the variant's alternatives must keep the same
 * order. Container reads return references and fall back to shared empty constants, which lets a
 * chain of lookups run through missing levels.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {

namespace {
// Handed out by reference for a missing key or index, so v["a"]["b"] gives null when "a" is
// absent.
const Value kNull;
const ValueArray kEmptyArray;
const ValueDictionary kEmptyDictionary;
}  // namespace

std::string Value::asString(const std::string& fallback) const {
    switch (kind()) {
        case Kind::String: return std::get<std::string>(data_);
        case Kind::Integer: return std::to_string(std::get<std::int64_t>(data_));
        case Kind::Real: return fmt::format("{}", std::get<double>(data_));
        case Kind::Boolean: return std::get<bool>(data_) ? "true" : "false";
        default: return fallback;
    }
}

std::int64_t Value::asInt(std::int64_t fallback) const {
    switch (kind()) {
        case Kind::String: {
            const std::string& text = std::get<std::string>(data_);
            // std::from_chars takes neither leading blanks nor a plus sign, so both are skipped
            // first: " +42px" gives 42 and "3.9" gives 3. Text without a leading number, or a
            // number beyond 64 bits, gives the fallback.
            const char* begin = text.c_str();
            while (*begin == ' ' || *begin == '\t') ++begin;
            if (*begin == '+') ++begin;
            std::int64_t number = 0;
            auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), number);
            return error == std::errc() ? number : fallback;
        }
        case Kind::Integer: return std::get<std::int64_t>(data_);
        case Kind::Real: {
            double number = std::get<double>(data_);
            // Casting a double that doesn't fit is undefined, so the bounds sit just inside the
            // 64-bit range. The negated test also sends NaN to the fallback. What passes is cut
            // toward zero: -2.7 gives -2.
            if (!(number > -9.2e18 && number < 9.2e18)) return fallback;
            return static_cast<std::int64_t>(number);
        }
        case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
        default: return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (kind()) {
        case Kind::String: {
            const std::string& text = std::get<std::string>(data_);
            char* end = nullptr;
            double number = std::strtod(text.c_str(), &end);
            return end == text.c_str() ? fallback : number;
        }
        case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(data_));
        case Kind::Real: return std::get<double>(data_);
        case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
        default: return fallback;
    }
}

bool Value::asBool(bool fallback) const {
    switch (kind()) {
        case Kind::String: {
            const std::string& text = std::get<std::string>(data_);
            if (text.empty()) return fallback;
            // The match is exact and case-sensitive; other nonempty text reads as true.
            return !(text == "0" || text == "false" || text == "NO" || text == "FALSE");
        }
        case Kind::Integer: return std::get<std::int64_t>(data_) != 0;
        case Kind::Real: return std::get<double>(data_) != 0;
        case Kind::Boolean: return std::get<bool>(data_);
        default: return fallback;
    }
}

const ValueArray& Value::array() const {
    return isArray() ? std::get<ValueArray>(data_) : kEmptyArray;
}

const ValueDictionary& Value::dictionary() const {
    return isDictionary() ? std::get<ValueDictionary>(data_) : kEmptyDictionary;
}

ValueArray& Value::mutableArray() {
    // Any other kind is replaced, not only null: a string or dictionary held here is lost.
    if (!isArray()) data_ = ValueArray{};
    return std::get<ValueArray>(data_);
}

ValueDictionary& Value::mutableDictionary() {
    if (!isDictionary()) data_ = ValueDictionary{};
    return std::get<ValueDictionary>(data_);
}

const Value& Value::operator[](std::string_view key) const {
    const ValueDictionary& entries = dictionary();
    auto found = entries.find(key);
    return found == entries.end() ? kNull : found->second;
}

const Value& Value::operator[](std::size_t index) const {
    const ValueArray& items = array();
    return index < items.size() ? items[index] : kNull;
}

std::size_t Value::size() const {
    if (isArray()) return std::get<ValueArray>(data_).size();
    if (isDictionary()) return std::get<ValueDictionary>(data_).size();
    return 0;
}

}  // namespace engine
