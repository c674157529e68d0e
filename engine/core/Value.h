#pragma once
// The value tree that property lists and JSON-like data are read into: null, string, integer, real, boolean,
// array and dictionary. Reading a missing key or the wrong kind gives an empty value, never an exception.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueArray = std::vector<Value>;
using ValueDictionary = std::map<std::string, Value, std::less<>>;

class Value {
public:
    enum class Kind { Null, String, Integer, Real, Boolean, Array, Dictionary };

    Value() = default;
    Value(std::string text) : data_(std::move(text)) {}
    Value(const char* text) : data_(std::string(text)) {}
    Value(std::int64_t number) : data_(number) {}
    Value(int number) : data_(std::int64_t{number}) {}
    Value(double number) : data_(number) {}
    Value(bool flag) : data_(flag) {}
    Value(ValueArray array) : data_(std::move(array)) {}
    Value(ValueDictionary dictionary) : data_(std::move(dictionary)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }

    // Conversions: a string reads as its leading number, a number prints as text; other kinds give the fallback.
    std::string asString(const std::string& fallback = {}) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    bool asBool(bool fallback = false) const;

    // Empty when this is not an array or dictionary.
    const ValueArray& array() const;
    const ValueDictionary& dictionary() const;
    ValueArray& mutableArray();            // turns a null value into an empty array
    ValueDictionary& mutableDictionary();  // turns a null value into an empty dictionary

    // Lookups that never fail: a missing key, index or wrong kind gives a null value.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](std::size_t index) const;
    std::size_t size() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, std::string, std::int64_t, double, bool, ValueArray, ValueDictionary> data_;
};

}  // namespace engine
