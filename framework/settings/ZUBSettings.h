#pragma once
// The settings of the active app configuration: string values by key from "settings.xml", resolved through the
// platform override ("ANDROID_" + key), the encoded form ("ENCODED_" + key) and "@@NAME@@" variables, with typed
// getters, the menu-item path that turns short keys into item keys, and a stack of instances for sub-apps.
//
// Loads, path changes and the stack belong to the render thread. The host's queries read from Java threads:
// every read, load and swap holds the store's lock, so a query never sees a table being replaced. Another thread
// holds lock() across fetching the current instance and reading it (the root family does so itself).
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "framework/settings/LineFormat.h"

class ZUBSettings {
public:
    // The current instance; the first call creates it and loads the settings.
    static ZUBSettings* sharedZUBSettings();
    // Suspends the current instance and makes a new one for the configuration that is current now.
    static ZUBSettings* pushSharedZUBSettings();
    // Brings back the suspended instance; nothing when none is suspended.
    static void popSharedZUBSettings();
    static bool isAppRoot();
    // The launcher's instance while a sub-app runs, else the current one.
    static ZUBSettings* rootAppSettings();
    // Held by every read, load and swap: the host's threads take it too.
    static std::recursive_mutex& lock();

    // Lookups
    std::string valueForKey(std::string_view key, std::string_view def = {}) const;
    bool isValueExists(std::string_view key) const;
    int integerForKey(std::string_view key, int def = 0) const;
    float floatForKey(std::string_view key, float def = 0) const;
    bool boolForKey(std::string_view key, bool def = false) const;
    engine::Color3B colorForKey(std::string_view key, engine::Color3B def = engine::Color3B::white()) const;
    engine::Vec2 pointForKey(std::string_view key, engine::Vec2 def = {}) const;

    // The same for the current menu item's keys (currentItemKey) and its parent's (parentItemKey).
    std::string menuValueForKey(std::string_view key, std::string_view def = {}) const;
    bool isMenuValueExists(std::string_view key) const;
    int menuIntegerForKey(std::string_view key, int def = 0) const;
    float menuFloatForKey(std::string_view key, float def = 0) const;
    bool menuBoolForKey(std::string_view key, bool def = false) const;
    engine::Color3B menuColorForKey(std::string_view key, engine::Color3B def = engine::Color3B::white()) const;
    std::string parentMenuValueForKey(std::string_view key, std::string_view def = {}) const;
    int parentMenuIntegerForKey(std::string_view key, int def = 0) const;
    float parentMenuFloatForKey(std::string_view key, float def = 0) const;
    bool parentMenuBoolForKey(std::string_view key, bool def = false) const;
    engine::Color3B parentMenuColorForKey(std::string_view key, engine::Color3B def = engine::Color3B::white()) const;

    // The same on rootAppSettings().
    static std::string rootValueForKey(std::string_view key, std::string_view def = {});
    static int rootIntegerForKey(std::string_view key, int def = 0);
    static float rootFloatForKey(std::string_view key, float def = 0);
    static bool rootBoolForKey(std::string_view key, bool def = false);
    static engine::Color3B rootColorForKey(std::string_view key, engine::Color3B def = engine::Color3B::white());

    // Key builders
    static std::string platformKey(std::string_view key);
    std::string appTypeKey(std::string_view key) const;
    std::string platformAppTypeKey(std::string_view key) const;

    // The menu-item path (shown for ITEM1, ITEM3)
    void addkeyitem(std::string_view key);
    void removeLastkeyitem();
    bool isRoot() const;
    const std::vector<std::string>& getCurrentItemTree() const { return itemPath_; }
    std::string currentItem() const;                         // ITEM1_ITEM3_
    std::string currentItemKey(std::string_view key) const;  // ITEM1_ITEM3_K
    std::string parentItem() const;                          // ITEM1_
    std::string parentItemKey(std::string_view key) const;   // ITEM1_K
    std::string currentItemPath() const;                     // ITEM1/ITEM3/
    std::string currentItemFolder() const;                   // ITEM1/
    std::string currentItemPathXML() const;                  // ITEM1/ITEM3.xml
    // "ITEM%d_%d" with page and index; "ITEM%d" with the index alone when page is below 0.
    static std::string keySelection(int page, int index);
    static std::string keySelection(int index) { return keySelection(-1, index); }

    // Every value of a key holding "FILENAME" whose value holds no "%", in key order.
    std::vector<std::string> getAllFilesList() const;

    // Loading
    void loadSettings();
    void loadSettingsFile(const std::string& path);
    void decodeSettings();

    // For tests and tools: the table as it stands.
    const framework::StringTable& table() const { return settings_; }
    void setTable(framework::StringTable table);

private:
    ZUBSettings();
    std::string rawValueForKey(std::string_view key, std::string_view def) const;
    std::string valueVariablesReplace(std::string text) const;

    framework::StringTable settings_;
    std::vector<std::string> itemPath_;
    std::size_t rootDepth_ = 0;
};
