#pragma once
// The engine's small key/value store: one property-list file, read when it is first used and written only by
// flush(). A file that exists but cannot be read is moved aside (its name with ".unreadable" and a number) and the
// store starts empty, so a damaged file is never overwritten. Any thread may call it.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class KeyValueStore {
public:
    // The file of the shared store inside the writable folder.
    static constexpr std::string_view kDefaultFileName = "engine_store.plist";

    // Over kDefaultFileName in the writable folder.
    static KeyValueStore& shared();

    // A relative path lies in the writable folder as it is when the store is first used.
    explicit KeyValueStore(std::string path);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or one whose value does not read as the kind asked for, gives the fallback.
    std::string getString(std::string_view key, const std::string& fallback = {});
    int getInt(std::string_view key, int fallback = 0);
    float getFloat(std::string_view key, float fallback = 0);
    double getDouble(std::string_view key, double fallback = 0);
    bool getBool(std::string_view key, bool fallback = false);
    bool contains(std::string_view key);

    void setString(std::string_view key, std::string value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setBool(std::string_view key, bool value);
    void remove(std::string_view key);

    // Writes the file atomically when something changed. False (with a log line) when it could not be written,
    // or when an unreadable file could not be moved aside.
    bool flush();
    std::string path();

private:
    // Reads the file on first use. Called with the mutex held.
    void load();
    const Value* find(std::string_view key);
    void set(std::string_view key, Value value);

    std::mutex mutex_;
    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    // An unreadable file that could not be moved aside; flushing would destroy it.
    bool blocked_ = false;
    Value entries_;
};

}  // namespace engine
