#include "framework/settings/ZUBSettings.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/SettingsLookup.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

namespace {

// The current instance, and the suspended ones below it (the launcher's first). Guarded by lock().
ZUBSettings* current = nullptr;
std::vector<std::unique_ptr<ZUBSettings>>& stack() {
    static std::vector<std::unique_ptr<ZUBSettings>> instances;
    return instances;
}
// Popped instances are kept, so a host thread that fetched one just before the pop still reads a whole table; only
// the newest few keep their tables, the older ones are emptied (their readers get defaults, never freed memory).
constexpr std::size_t kRetiredTables = 8;
std::vector<std::unique_ptr<ZUBSettings>>& retired() {
    static std::vector<std::unique_ptr<ZUBSettings>> instances;
    return instances;
}

float leadingNumber(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace

ZUBSettings::ZUBSettings() = default;

std::recursive_mutex& ZUBSettings::lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

ZUBSettings* ZUBSettings::sharedZUBSettings() {
    std::lock_guard guard(lock());
    if (!current) {
        stack();
        current = new ZUBSettings();
        current->loadSettings();
    }
    return current;
}

ZUBSettings* ZUBSettings::pushSharedZUBSettings() {
    std::lock_guard guard(lock());
    if (current) stack().emplace_back(current);
    current = nullptr;
    return sharedZUBSettings();
}

void ZUBSettings::popSharedZUBSettings() {
    std::lock_guard guard(lock());
    if (stack().empty()) return;
    if (current) {
        retired().emplace_back(current);
        if (retired().size() > kRetiredTables) retired()[retired().size() - 1 - kRetiredTables]->settings_.clear();
    }
    current = stack().back().release();
    stack().pop_back();
}

bool ZUBSettings::isAppRoot() {
    std::lock_guard guard(lock());
    return stack().empty();
}

ZUBSettings* ZUBSettings::rootAppSettings() {
    std::lock_guard guard(lock());
    return stack().empty() ? sharedZUBSettings() : stack().front().get();
}

// Lookups

std::string ZUBSettings::rawValueForKey(std::string_view key, std::string_view def) const {
    std::lock_guard guard(lock());
    return framework::SettingsLookup(settings_).rawValueForKey(key, def);
}

std::string ZUBSettings::valueVariablesReplace(std::string text) const {
    std::lock_guard guard(lock());
    return framework::SettingsLookup(settings_).replaceVariables(std::move(text));
}

std::string ZUBSettings::valueForKey(std::string_view key, std::string_view def) const {
    std::lock_guard guard(lock());
    return framework::SettingsLookup(settings_).valueForKey(key, def);
}

bool ZUBSettings::isValueExists(std::string_view key) const {
    return !valueForKey(key).empty();
}

int ZUBSettings::integerForKey(std::string_view key, int def) const {
    std::string value = valueForKey(key);
    return value.empty() ? def : framework::leadingInteger(value);
}

float ZUBSettings::floatForKey(std::string_view key, float def) const {
    std::string value = valueForKey(key);
    return value.empty() ? def : leadingNumber(value);
}

bool ZUBSettings::boolForKey(std::string_view key, bool def) const {
    return ZUBUtils::valueToBool(valueForKey(key), def);
}

engine::Color3B ZUBSettings::colorForKey(std::string_view key, engine::Color3B def) const {
    std::string value = valueForKey(key);
    return value.empty() ? def : ZUBUtils::stringToColor(value);
}

engine::Vec2 ZUBSettings::pointForKey(std::string_view key, engine::Vec2 def) const {
    std::string value = valueForKey(key);
    return value.empty() ? def : ZUBUtils::stringToPoint(value);
}

// Menu-item and parent families: the key is built under the lock, so the path can't change in between.

std::string ZUBSettings::menuValueForKey(std::string_view key, std::string_view def) const {
    std::lock_guard guard(lock());
    return valueForKey(currentItemKey(key), def);
}
bool ZUBSettings::isMenuValueExists(std::string_view key) const {
    return !menuValueForKey(key).empty();
}
int ZUBSettings::menuIntegerForKey(std::string_view key, int def) const {
    std::lock_guard guard(lock());
    return integerForKey(currentItemKey(key), def);
}
float ZUBSettings::menuFloatForKey(std::string_view key, float def) const {
    std::lock_guard guard(lock());
    return floatForKey(currentItemKey(key), def);
}
bool ZUBSettings::menuBoolForKey(std::string_view key, bool def) const {
    std::lock_guard guard(lock());
    return boolForKey(currentItemKey(key), def);
}
engine::Color3B ZUBSettings::menuColorForKey(std::string_view key, engine::Color3B def) const {
    std::lock_guard guard(lock());
    return colorForKey(currentItemKey(key), def);
}
std::string ZUBSettings::parentMenuValueForKey(std::string_view key, std::string_view def) const {
    std::lock_guard guard(lock());
    return valueForKey(parentItemKey(key), def);
}
int ZUBSettings::parentMenuIntegerForKey(std::string_view key, int def) const {
    std::lock_guard guard(lock());
    return integerForKey(parentItemKey(key), def);
}
float ZUBSettings::parentMenuFloatForKey(std::string_view key, float def) const {
    std::lock_guard guard(lock());
    return floatForKey(parentItemKey(key), def);
}
bool ZUBSettings::parentMenuBoolForKey(std::string_view key, bool def) const {
    std::lock_guard guard(lock());
    return boolForKey(parentItemKey(key), def);
}
engine::Color3B ZUBSettings::parentMenuColorForKey(std::string_view key, engine::Color3B def) const {
    std::lock_guard guard(lock());
    return colorForKey(parentItemKey(key), def);
}

// The root family holds the lock across fetching the instance and reading it, so a pop can't come in between.
std::string ZUBSettings::rootValueForKey(std::string_view key, std::string_view def) {
    std::lock_guard guard(lock());
    return rootAppSettings()->valueForKey(key, def);
}
int ZUBSettings::rootIntegerForKey(std::string_view key, int def) {
    std::lock_guard guard(lock());
    return rootAppSettings()->integerForKey(key, def);
}
float ZUBSettings::rootFloatForKey(std::string_view key, float def) {
    std::lock_guard guard(lock());
    return rootAppSettings()->floatForKey(key, def);
}
bool ZUBSettings::rootBoolForKey(std::string_view key, bool def) {
    std::lock_guard guard(lock());
    return rootAppSettings()->boolForKey(key, def);
}
engine::Color3B ZUBSettings::rootColorForKey(std::string_view key, engine::Color3B def) {
    std::lock_guard guard(lock());
    return rootAppSettings()->colorForKey(key, def);
}

// Key builders

std::string ZUBSettings::platformKey(std::string_view key) {
    std::string result;
    result.reserve(8 + key.size());
    return result.append("ANDROID_").append(key);
}

std::string ZUBSettings::appTypeKey(std::string_view key) const {
    return valueForKey("APP_TYPE_CAPITAL", "QVN").append("_").append(key);
}

std::string ZUBSettings::platformAppTypeKey(std::string_view key) const {
    return platformKey(appTypeKey(key));
}

// The menu-item path

void ZUBSettings::addkeyitem(std::string_view key) {
    std::lock_guard guard(lock());
    itemPath_.emplace_back(key);
}

void ZUBSettings::removeLastkeyitem() {
    std::lock_guard guard(lock());
    if (!itemPath_.empty()) itemPath_.pop_back();
}

bool ZUBSettings::isRoot() const {
    std::lock_guard guard(lock());
    return itemPath_.size() <= rootDepth_;
}

namespace {
std::string joined(const std::vector<std::string>& keys, std::size_t count, char separator) {
    std::string result;
    for (std::size_t i = 0; i < count && i < keys.size(); ++i) result.append(keys[i]) += separator;
    return result;
}
}  // namespace

std::string ZUBSettings::currentItem() const {
    std::lock_guard guard(lock());
    return joined(itemPath_, itemPath_.size(), '_');
}
std::string ZUBSettings::currentItemKey(std::string_view key) const {
    return currentItem().append(key);
}
std::string ZUBSettings::parentItem() const {
    std::lock_guard guard(lock());
    return joined(itemPath_, itemPath_.empty() ? 0 : itemPath_.size() - 1, '_');
}
std::string ZUBSettings::parentItemKey(std::string_view key) const {
    return parentItem().append(key);
}
std::string ZUBSettings::currentItemPath() const {
    std::lock_guard guard(lock());
    return joined(itemPath_, itemPath_.size(), '/');
}
std::string ZUBSettings::currentItemFolder() const {
    std::lock_guard guard(lock());
    return joined(itemPath_, itemPath_.empty() ? 0 : itemPath_.size() - 1, '/');
}
std::string ZUBSettings::currentItemPathXML() const {
    std::string path = currentItemPath();
    if (path.empty()) return path;
    path.pop_back();
    return path.append(".xml");
}

std::string ZUBSettings::keySelection(int page, int index) {
    return page < 0 ? framework::fillPattern("ITEM%d", index) : framework::fillPattern("ITEM%d_%d", page, index);
}

std::vector<std::string> ZUBSettings::getAllFilesList() const {
    std::lock_guard guard(lock());
    std::vector<std::string> files;
    for (const auto& [key, raw] : settings_) {
        if (key.find("FILENAME") == key.npos) continue;
        // The value as a lookup gives it (decoded, variables replaced): a pattern or an empty name is no file.
        std::string value = valueForKey(key);
        if (value.empty() || value.find('%') != value.npos) continue;
        files.push_back(std::move(value));
    }
    return files;
}

// Loading

void ZUBSettings::setTable(framework::StringTable table) {
    std::lock_guard guard(lock());
    settings_ = std::move(table);
}

void ZUBSettings::decodeSettings() {
    std::lock_guard guard(lock());
    settings_ = framework::lineformat::decodeTable(std::move(settings_));
}

void ZUBSettings::loadSettingsFile(const std::string& path) {
    // Read outside the lock: only the swap needs it, and the host's queries should not wait on the disk.
    framework::StringTable table =
        framework::lineformat::decodeTable(framework::lineformat::read(path).value_or(framework::StringTable{}));
    std::lock_guard guard(lock());
    settings_ = std::move(table);
    itemPath_.clear();
    rootDepth_ = 0;
    if (integerForKey("ITEMS_COUNT") == 1) {
        itemPath_.emplace_back("ITEM1");
        rootDepth_ = 1;
    }
}

void ZUBSettings::loadSettings() {
    // Held throughout, disk included: a query from the host must not see the table half way through a reload.
    std::lock_guard guard(lock());
    settings_.clear();
    auto* userData = ZUBUserData::sharedZUBUserData();
    bool loaded = false;
    if (auto local = ZUBUtils::getFilePathLocal("settings.xml")) {
        loadSettingsFile(*local);
        loaded = true;
    } else {
        // First starts and failed refreshes: yesterday's settings, else the copy that ships with the app.
        bool installed = userData->getBoolForKey("ZUBOFFLINESUP");
        if (installed && !ZUBUtils::getFilePathLocal("settings1.xml"))
            ZUBUtils::copyFilePathLocal("OFFLINE/settings.xml", "settings1.xml");
        if (auto previous = ZUBUtils::getFilePathLocal("settings1.xml")) {
            loadSettingsFile(*previous);
            loaded = true;
        }
        if (!installed) {
            ZUBUtils::copyFilePathLocal("OFFLINE/settings.xml", "settings.xml");
            userData->setStringForKey("ZUBOFFLINESUP", "YES");
            userData->flush();
        }
        if (auto local = ZUBUtils::getFilePathLocal("settings.xml")) {
            loadSettingsFile(*local);
            loaded = true;
        }
    }
    (void)loaded;  // with nothing found the table stays empty

    // Daily refresh: the first start of a day moves today's settings aside, so they are fetched again and the
    // old copy is the fall-back when that fails.
    std::string dateKey =
        framework::fillPattern("ZUBSETTINGSDT_%s_%s", {ZUBUtils::getConfigUserName(), ZUBUtils::getConfigAppName()});
    std::string today = ZUBUtils::getCurrentDateString();
    if (userData->getStringForKey(dateKey) != today) {
        if (ZUBUtils::getFilePathLocal("settings.xml")) {
            ZUBUtils::deleteFilePathLocal("settings1.xml");
            ZUBUtils::renameFilePathLocal("settings.xml", "settings1.xml");
        }
        userData->setStringForKey(dateKey, today);
        userData->flush();
    }
}
