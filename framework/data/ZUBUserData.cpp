#include "framework/data/ZUBUserData.h"

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "framework/app/GameApplication.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ValueScrambler.h"
#include "framework/utils/ZUBUtils.h"

namespace {

constexpr std::string_view kMarker = "ENCODED_XML";

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n";
constexpr std::string_view kFooter = "</dict>\n</plist>";

// Kept by the run as a whole, whichever configuration is active: the balance, the audio switches, the daily
// reward, the day of the rewarded share and the game-services choice. The rewards pay into the shared balance, so
// a sub-app must not pay them again on the same day.
constexpr std::string_view kRunWideKeys[] = {"ZUBCNS",  "QVLSOUNDON", "QVLMUSICON",
                                             "ZUBRWDT", "ZUBFBPFDT",  "QVN_GAME_CENTER_USE"};

// Why a text can't be kept, or nothing when it can: the file holds each key and value in the scrambled form,
// whose length is one byte, and the reader turns the two characters backslash and n into a line break.
const char* unstorable(std::string_view text) {
    if (text.size() > framework::kMaxScrambledText) return "too long";
    if (text.find("\\n") != text.npos) return "holds a backslash and n";
    return nullptr;
}

std::string serialize(const framework::StringTable& table) {
    std::string text;
    text.reserve(kHeader.size() + kFooter.size() + table.size() * 120);
    text.append(kHeader);
    for (const auto& [key, value] : table) {
        bool plain = key == kMarker;
        text.append("<key>").append(plain ? key : framework::encodeValue(key)).append("</key><string>");
        text.append(plain ? value : framework::encodeValue(value)).append("</string>\n");
    }
    text.append(kFooter);
    return text;
}

}  // namespace

ZUBUserData* ZUBUserData::sharedZUBUserData() {
    static ZUBUserData* store = [] {
        auto* created = new ZUBUserData();
        created->init();
        return created;
    }();
    return store;
}

std::string ZUBUserData::dataFilePath() const {
    return engine::FileUtils::shared().writablePath() + ZUBAppConfig::getAppName() + ".plist";
}

bool ZUBUserData::isRunWideKey(std::string_view key) {
    for (auto runWide : kRunWideKeys)
        if (key == runWide) return true;
    return false;
}

std::string ZUBUserData::storedKey(std::string_view key) {
    std::string user = ZUBUtils::getConfigUserName(), app = ZUBUtils::getConfigAppName();
    if ((user == ZUBAppConfig::getUserName() && app == ZUBAppConfig::getAppName()) || isRunWideKey(key) ||
        key == kMarker)
        return std::string(key);
    return framework::fillPattern("SUBAPP:%s/%s:%s", {user, app, key});
}

void ZUBUserData::init() {
    loaded_ = true;
    std::string path = dataFilePath();
    std::error_code error;
    bool exists = std::filesystem::exists(path, error);
    auto read = framework::lineformat::read(path, 0);
    std::int64_t size = engine::FileUtils::shared().fileSize(path);
    if (exists && (!read || (read->empty() && size > 0))) {
        // Whatever it holds may still be someone's progress: keep it for a look by hand, and start afresh.
        std::string aside = framework::fillPattern("%s.unreadable-%d", {path, std::int64_t(engine::Clock::wallTime())});
        if (engine::FileUtils::shared().renameFile(path, aside))
            engine::logError("user data {} could not be read; kept aside as {}", path, aside);
        else
            engine::logError("user data {} could not be read nor kept aside", path);
    }
    bool hadEntries = read && !read->empty();
    table_ = hadEntries ? framework::lineformat::decodeTable(std::move(*read)) : framework::StringTable{};
    // A file written by hand may hold what the store can't keep: dropped now, with a line, rather than cut short
    // at the next flush.
    for (auto it = table_.begin(); it != table_.end();) {
        const char* why = it->first == kMarker ? nullptr : unstorable(it->first);
        if (!why && it->first != kMarker) why = unstorable(it->second);
        if (why) {
            engine::logError("user data dropped the entry {}: it {}", std::string_view(it->first).substr(0, 64), why);
            it = table_.erase(it);
        } else {
            ++it;
        }
    }
    if (!getBoolForKey(kMarker)) table_.insert_or_assign(std::string(kMarker), "YES");
    // From the first start on the file exists, holding at least the marker.
    if (!hadEntries) flush();
}

std::string ZUBUserData::getStringForKey(std::string_view key, std::string_view def) const {
    auto found = table_.find(storedKey(key));
    return found == table_.end() ? std::string(def) : found->second;
}

bool ZUBUserData::setStringForKey(std::string_view key, std::string_view text) {
    if (key.starts_with("ENCODED_")) {
        // The file's reader strips that prefix: such a key would come back under another name.
        engine::logError("user data refused the key {}: it begins with ENCODED_", key.substr(0, 64));
        return false;
    }
    std::string stored = storedKey(key);
    if (const char* why = unstorable(stored)) {
        engine::logError("user data refused the key {}: it {}", key.substr(0, 64), why);
        return false;
    }
    if (const char* why = unstorable(text)) {
        engine::logError("user data refused the value of {}: it {}", key.substr(0, 64), why);
        return false;
    }
    table_.insert_or_assign(std::move(stored), std::string(text));
    return true;
}

bool ZUBUserData::getBoolForKey(std::string_view key, bool def) const {
    std::string value = getStringForKey(key);
    if (value.empty()) return def;
    return !(value == "0" || value == "false" || value == "FALSE" || value == "NO");
}

void ZUBUserData::setBoolForKey(std::string_view key, bool value) {
    setStringForKey(key, value ? "YES" : "NO");
}

int ZUBUserData::getIntegerForKey(std::string_view key, int def) const {
    std::string value = getStringForKey(key);
    return value.empty() ? def : framework::leadingInteger(value);
}

void ZUBUserData::setIntegerForKey(std::string_view key, int value) {
    setStringForKey(key, framework::fillPattern("%d", value));
}

void ZUBUserData::removeObjectForKey(std::string_view key) {
    auto found = table_.find(storedKey(key));
    if (found != table_.end()) table_.erase(found);
}

void ZUBUserData::deleteUserData() {
    engine::FileUtils::shared().removeFile(dataFilePath());
    table_.clear();
    table_.insert_or_assign(std::string(kMarker), "YES");
}

bool ZUBUserData::flush() {
    std::string path = dataFilePath();
    if (engine::FileUtils::shared().writablePath().empty()) {
        // No writable folder yet: a bare name would land wherever the process was started.
        engine::logError("user data could not be saved: there is no writable folder");
        return false;
    }
    if (!engine::FileUtils::shared().writeFileAtomically(path, serialize(table_))) {
        engine::logError("user data could not be saved to {}; the changes wait for the next save", path);
        return false;
    }
    return true;
}

// The developer menu's store

ZUBDevUserData* ZUBDevUserData::sharedZUBDevUserData() {
    static ZUBDevUserData* store = [] {
        auto* created = new ZUBDevUserData();
        created->init();
        return created;
    }();
    return store;
}

std::string ZUBDevUserData::dataFilePath() const {
    return engine::FileUtils::shared().writablePath() + "config.plist";
}

// Selections

ZUBDataManager* ZUBDataManager::SharedZUBDataManager() {
    static ZUBDataManager manager;
    return &manager;
}

void ZUBDataManager::saveSelection(int page, int index) {
    auto* settings = ZUBSettings::sharedZUBSettings();
    auto* data = ZUBUserData::sharedZUBUserData();
    data->setIntegerForKey(settings->currentItemKey("SELECTION_PAGE"), page);
    data->setIntegerForKey(settings->currentItemKey("SELECTION_IDX"), index);
}

void ZUBDataManager::saveSelection(int index) {
    ZUBUserData::sharedZUBUserData()->setIntegerForKey(
        ZUBSettings::sharedZUBSettings()->currentItemKey("SELECTION_IDX"), index);
}

std::vector<int> ZUBDataManager::getSelectionArray(int indexDefault, int pageDefault) const {
    auto* settings = ZUBSettings::sharedZUBSettings();
    auto* data = ZUBUserData::sharedZUBUserData();
    return {data->getIntegerForKey(settings->currentItemKey("SELECTION_IDX"), indexDefault),
            data->getIntegerForKey(settings->currentItemKey("SELECTION_PAGE"), pageDefault)};
}

std::vector<int> ZUBDataManager::getParentSelectionArray(int indexDefault, int pageDefault) const {
    auto* settings = ZUBSettings::sharedZUBSettings();
    auto* data = ZUBUserData::sharedZUBUserData();
    return {data->getIntegerForKey(settings->parentItemKey("SELECTION_IDX"), indexDefault),
            data->getIntegerForKey(settings->parentItemKey("SELECTION_PAGE"), pageDefault)};
}

int ZUBDataManager::getSelection(int def) const {
    return ZUBUserData::sharedZUBUserData()->getIntegerForKey(
        ZUBSettings::sharedZUBSettings()->currentItemKey("SELECTION_IDX"), def);
}
