/*
 * Keeps keyed values in memory and saves them as one property list file. The first access loads
 * the file, getters and setters then work on the loaded dictionary, and flush() alone writes
 * changes back. Public methods take the mutex, while load(), find() and set() rely on the caller
 * holding it. A file that cannot be read is moved aside rather than overwritten, and if that fails
 * flush() refuses to write.
 */
#include "engine/io/KeyValueStore.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"

namespace engine {

namespace {
// A number that reads as a string falls back rather than passing for zero.
bool readsAsNumber(const Value& value) {
    if (!value.isString()) return value.kind() != Value::Kind::Array && value.kind() != Value::Kind::Dictionary;
    const std::string text = value.asString();
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // True when strtod consumed at least one character: "12px" counts as a number, "abc" and "" do
    // not.
    return end != text.c_str();
}

// Up to this many damaged files are kept side by side before the oldest name is reused.
constexpr int kAsideNames = 100;
}  // namespace

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore instance{std::string(kDefaultFileName)};
    return instance;
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

std::string KeyValueStore::path() {
    std::lock_guard lock(mutex_);
    load();
    return path_;
}

void KeyValueStore::load() {
    if (loaded_) return;
    // Set before the work, so a failed load is not tried again on each access.
    loaded_ = true;
    // Resolved at first use rather than in the constructor, so the writable folder may be set
    // after the store is made.
    if (!path_.empty() && path_.front() != '/') path_ = FileUtils::shared().writablePath() + path_;
    entries_ = ValueDictionary{};
    FileUtils& files = FileUtils::shared();
    // Nothing there is the normal first start: an empty store that may be written. A folder in the
    // file's place goes on to be treated as unreadable.
    if (!files.isFileExist(path_) && !files.isDirectoryExist(path_)) return;
    auto value = files.isFileExist(path_) ? PropertyList::load(path_) : std::nullopt;
    if (value && value->isDictionary()) {
        entries_ = std::move(*value);
        return;
    }
    for (int number = 1; number <= kAsideNames; ++number) {
        std::string aside = path_ + ".unreadable" + (number > 1 ? std::to_string(number) : "");
        // Tries ".unreadable", then ".unreadable2" and so on, passing over names in use. Number
        // 100 is tried even when taken, so a file there is replaced.
        if ((files.isFileExist(aside) || files.isDirectoryExist(aside)) && number < kAsideNames) continue;
        if (files.renameFile(path_, aside)) {
            logWarning("key/value store {} is unreadable; kept aside as {}", path_, aside);
            return;
        }
        break;
    }
    logError("key/value store {} is unreadable and could not be kept aside; it will not be written", path_);
    blocked_ = true;
}

// A stored null counts as absent. The pointer leads into the dictionary, so it must be used before
// the lock is released or an entry changes.
const Value* KeyValueStore::find(std::string_view key) {
    load();
    const Value& value = entries_[key];
    return value.isNull() ? nullptr : &value;
}

void KeyValueStore::set(std::string_view key, Value value) {
    load();
    auto& entries = entries_.mutableDictionary();
    auto found = entries.find(key);
    // Setting an equal value leaves the store unmarked, which spares flush() a write.
    if (found != entries.end() && found->second == value) return;
    entries.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

std::string KeyValueStore::getString(std::string_view key, const std::string& fallback) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asString(fallback) : fallback;
}

int KeyValueStore::getInt(std::string_view key, int fallback) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    if (!value || !readsAsNumber(*value)) return fallback;
    double number = value->asDouble(fallback);
    // Written as a negated range test so that NaN falls back too. 3000000000 is above 2147483647
    // and gives the fallback instead of a wrapped number.
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return fallback;
    return static_cast<int>(value->asInt(fallback));
}

float KeyValueStore::getFloat(std::string_view key, float fallback) {
    double number = getDouble(key, fallback);
    // A finite double beyond float range, such as 1e39, gives the fallback; infinity and NaN pass
    // through as they are. getDouble() does the locking.
    return std::isfinite(number) && std::fabs(number) > 3.4e38 ? fallback : static_cast<float>(number);
}

double KeyValueStore::getDouble(std::string_view key, double fallback) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    if (!value || !readsAsNumber(*value)) return fallback;
    return value->asDouble(fallback);
}

bool KeyValueStore::getBool(std::string_view key, bool fallback) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asBool(fallback) : fallback;
}

bool KeyValueStore::contains(std::string_view key) {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

void KeyValueStore::setString(std::string_view key, std::string value) {
    std::lock_guard lock(mutex_);
    set(key, Value(std::move(value)));
}

void KeyValueStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    set(key, Value(value));
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    set(key, Value(static_cast<double>(value)));
}

void KeyValueStore::setDouble(std::string_view key, double value) {
    std::lock_guard lock(mutex_);
    set(key, Value(value));
}

void KeyValueStore::setBool(std::string_view key, bool value) {
    std::lock_guard lock(mutex_);
    set(key, Value(value));
}

void KeyValueStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    load();
    auto& entries = entries_.mutableDictionary();
    auto found = entries.find(key);
    if (found == entries.end()) return;
    entries.erase(found);
    dirty_ = true;
}

// True means that the file needs no further write, also when nothing had changed.
bool KeyValueStore::flush() {
    std::lock_guard lock(mutex_);
    load();
    if (blocked_) {
        logError("key/value store {} not written: the unreadable file there is kept", path_);
        return false;
    }
    if (!dirty_) return true;
    // On failure the changes stay marked as unsaved, so the next flush() tries again.
    if (!FileUtils::shared().writeFileAtomically(path_, PropertyList::serialize(entries_))) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
