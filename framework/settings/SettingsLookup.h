#pragma once
// How a settings key is resolved in a table: the platform form ("ANDROID_" + key) over the plain key over its
// encoded form ("ENCODED_" + key), and "@@NAME@@" variables replaced by their own resolved values, up to three a
// value. Variables nest, so circular or very deep chains are cut off: see kMaxVariableDepth.
#include <string>
#include <string_view>

#include "framework/settings/LineFormat.h"

namespace framework {

class SettingsLookup {
public:
    // Replacements per value, as the settings files expect them.
    static constexpr int kReplacementsPerValue = 3;
    // A variable nested deeper than this resolves to the empty text. With three replacements a level the work
    // stays below 3^8 lookups however the variables refer to each other.
    static constexpr int kMaxVariableDepth = 8;
    // A replacement that would make a value longer than this is not made; the value keeps its marks from there on.
    static constexpr std::size_t kMaxResolvedLength = 64 * 1024;

    explicit SettingsLookup(const StringTable& table) : table_(table) {}

    // The value of the key with its platform override, or def.
    std::string valueForKey(std::string_view key, std::string_view def) const { return lookup(key, def, 0); }
    // The key alone: itself, or its encoded form.
    std::string rawValueForKey(std::string_view key, std::string_view def) const { return resolve(key, def, 0); }
    std::string replaceVariables(std::string text) const { return replaceVariables(std::move(text), 0); }

private:
    std::string lookup(std::string_view key, std::string_view def, int depth) const;
    std::string resolve(std::string_view key, std::string_view def, int depth) const;
    std::string replaceVariables(std::string text, int depth) const;

    const StringTable& table_;
};

}  // namespace framework
