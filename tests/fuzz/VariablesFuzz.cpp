// A table from the input, one "KEY=VALUE" a line; every key and the first line's value resolve in bounded size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/settings/SettingsLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    framework::StringTable table;
    std::string firstValue;
    // The bound is inclusive, so an empty input still makes one pass. On the last line find gives
    // npos, min turns that into the text's end, and at becomes size + 1, which ends the loop.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        std::size_t equals = line.find('=');
        if (equals != line.npos) {
            // Has to come before the insert, while the table is still empty. With "A=1" then "A=2"
            // the table holds 2 but firstValue stays 1, so a value that was overwritten is
            // resolved too.
            if (table.empty()) firstValue = line.substr(equals + 1);
            table.insert_or_assign(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
        }
        at = end + 1;
    }
    framework::SettingsLookup lookup(table);
    using framework::SettingsLookup;
    for (const auto& [key, value] : table) {
        std::string resolved = lookup.valueForKey(key, "default");
        if (resolved.size() > SettingsLookup::kMaxResolvedLength + value.size()) __builtin_trap();
    }
    if (lookup.replaceVariables(firstValue).size() > SettingsLookup::kMaxResolvedLength + firstValue.size())
        __builtin_trap();
    return 0;
}
