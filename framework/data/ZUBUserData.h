#pragma once
// The persisted key/value store of the run: coins, audio switches, level progress, download status, dates,
// selections, scores. Values are text; typed getters and setters convert. It is read once, when first used, and
// written only by flush(), which replaces the file atomically: killed at any moment, or on a full disk, the old
// or the new file is whole.
//
// One file holds every configuration: the root configuration's entries under their own keys, a sub-app's under
// its configuration's prefix (see storedKey), so what a sub-app flushes is there at the next start and one
// configuration's progress never shows in another's. A few run-wide keys (the coin balance, the audio switches,
// the daily reward) are shared by all.
#include <string>
#include <string_view>
#include <vector>

#include "framework/settings/LineFormat.h"

class ZUBUserData {
public:
    static ZUBUserData* sharedZUBUserData();
    virtual ~ZUBUserData() = default;

    std::string getStringForKey(std::string_view key, std::string_view def = {}) const;
    // False, with a log line, for what the file can't hold (a key or value longer than the scrambled form takes,
    // or one holding the two characters backslash and n, which come back as a line break, or a key beginning with
    // "ENCODED_", which the reader strips); the store keeps its old value then.
    bool setStringForKey(std::string_view key, std::string_view text);
    bool getBoolForKey(std::string_view key, bool def = false) const;
    void setBoolForKey(std::string_view key, bool value);
    int getIntegerForKey(std::string_view key, int def = 0) const;
    void setIntegerForKey(std::string_view key, int value);
    void removeObjectForKey(std::string_view key);
    // Removes the file, empties the table and keeps only the marker; does not flush.
    void deleteUserData();
    // False, with a log line, when the file could not be replaced; the changes stay for the next flush.
    bool flush();
    void loadData() {}

    // The file: the writable path, the root configuration's name and ".plist".
    virtual std::string dataFilePath() const;
    // The key under which an entry of the active configuration is kept.
    static std::string storedKey(std::string_view key);
    static bool isRunWideKey(std::string_view key);

    // For tests and tools.
    const framework::StringTable& table() const { return table_; }

protected:
    ZUBUserData() = default;
    void init();

private:
    framework::StringTable table_;
    bool loaded_ = false;
};

// The same store in the single file "config.plist", for the developer menu.
class ZUBDevUserData : public ZUBUserData {
public:
    static ZUBDevUserData* sharedZUBDevUserData();
    std::string dataFilePath() const override;
};

// Each menu item's selected page and index, under the item's key path.
class ZUBDataManager {
public:
    static ZUBDataManager* SharedZUBDataManager();
    void saveSelection(int page, int index);
    void saveSelection(int index);
    // The stored index (or its default), then the stored page (or its default).
    std::vector<int> getSelectionArray(int indexDefault, int pageDefault) const;
    std::vector<int> getParentSelectionArray(int indexDefault, int pageDefault) const;
    int getSelection(int def = 1) const;
};
