#include "framework/settings/SettingsLookup.h"

#include "framework/utils/ValueScrambler.h"

namespace framework {
namespace {
constexpr std::string_view kEncodedPrefix = "ENCODED_";
constexpr std::string_view kPlatformPrefix = "ANDROID_";
constexpr std::string_view kVariableMark = "@@";

// A prefixed key, built on the stack when it is short (nearly always): lookups run every frame, so they should not
// allocate for the forms that usually don't exist.
class Joined {
public:
    Joined(std::string_view prefix, std::string_view key) {
        if (prefix.size() + key.size() <= sizeof(buffer_)) {
            prefix.copy(buffer_, prefix.size());
            key.copy(buffer_ + prefix.size(), key.size());
            view_ = {buffer_, prefix.size() + key.size()};
        } else {
            long_.reserve(prefix.size() + key.size());
            long_.append(prefix).append(key);
            view_ = long_;
        }
    }
    Joined(const Joined&) = delete;
    operator std::string_view() const { return view_; }

private:
    char buffer_[240];
    std::string long_;
    std::string_view view_;
};
}  // namespace

std::string SettingsLookup::resolve(std::string_view key, std::string_view def, int depth) const {
    if (key.starts_with(kEncodedPrefix)) {
        auto found = table_.find(key);
        if (found == table_.end()) return std::string(def);
        return replaceVariables(decodeValue(found->second), depth);
    }
    if (auto found = table_.find(key); found != table_.end()) return replaceVariables(found->second, depth);
    if (auto found = table_.find(std::string_view(Joined(kEncodedPrefix, key))); found != table_.end())
        return replaceVariables(decodeValue(found->second), depth);
    return std::string(def);
}

std::string SettingsLookup::lookup(std::string_view key, std::string_view def, int depth) const {
    std::string value = resolve(key, def, depth);
    Joined platform(kPlatformPrefix, key);
    // Most keys have no platform form; checking first spares resolving it with a copy of the value.
    if (table_.find(std::string_view(platform)) == table_.end() &&
        table_.find(std::string_view(Joined(kEncodedPrefix, platform))) == table_.end())
        return value;
    return resolve(platform, value, depth);
}

std::string SettingsLookup::replaceVariables(std::string text, int depth) const {
    for (int replaced = 0; replaced < kReplacementsPerValue; ++replaced) {
        std::size_t open = text.find(kVariableMark);
        if (open == text.npos) return text;
        std::size_t nameStart = open + kVariableMark.size();
        std::size_t close = text.find(kVariableMark, nameStart);
        if (close == text.npos) return text;
        std::string value =
            depth + 1 < kMaxVariableDepth ? lookup(text.substr(nameStart, close - nameStart), {}, depth + 1) : "";
        // The first marked name is the one just read.
        std::size_t marked = close + kVariableMark.size() - open;
        if (text.size() - marked + value.size() > kMaxResolvedLength) return text;
        text.replace(open, marked, value);
    }
    return text;
}

}  // namespace framework
