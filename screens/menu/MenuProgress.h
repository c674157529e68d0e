#pragma once
// Which items and levels of a menu are open and completed, and what each item's score box says. A level is named by
// the item path ("ITEM1_ITEM3_") and its selection ("ITEM%d_%d" with a page, "ITEM%d" without): "ZUBLVO_" before
// the two marks it open, "ZUBLVC_" completed. The menu reads these marks for its locks and score boxes and writes the
// open mark itself; the templates and games write the completed mark.
#include <optional>
#include <string>
#include <vector>

class ZUBSettings;

// Counts come from a server: a family longer than these is cut short with a log line, so that a wrong count gives a
// shorter menu rather than a screen that never finishes building.
inline constexpr int kMaxMenuItems = 200;
inline constexpr int kMaxMenuPages = 50;
inline constexpr int kMaxPageLevels = 100;
// A count read from the settings, held to 0 .. max; `what` names it in the log line.
int boundedCount(int count, int max, const char* what);

class MenuProgress {
public:
    // No page: the items menu.
    static constexpr int kNoPage = -1;

    // The menu-wide switches; the menu fills them as it reads its settings.
    bool itemsLocked = false;
    bool itemsAreLevels = false;
    bool levelsUnlocked = false;
    bool firstLevelUnlocked = false;

    // The current menu's switches from its settings ("ITEMS_LOCKED", "ITEMS_ARE_LEVELS", ...).
    static MenuProgress read(const ZUBSettings& settings);

    static std::string openKey(const ZUBSettings& settings, int page, int n);
    static std::string completedKey(const ZUBSettings& settings, int page, int n);
    // Level `level` of page `page` inside item n of this menu.
    static std::string subItemCompletedKey(const ZUBSettings& settings, int n, int page, int level);

    bool isItemLockOpen(const ZUBSettings& settings, int page, int n) const;
    bool isSubItemCompleted(const ZUBSettings& settings, int n, int page, int level) const;
    static bool isItemComplete(const ZUBSettings& settings, int page, int n);
    // Marks the item or level open in user data; the caller decides when it is flushed.
    static void setItemLockOpen(const ZUBSettings& settings, int page, int n);
};

// What one item of the items menu shows: its lock, its score box and whether it was just opened for the player.
struct ItemPlan {
    int number = 0;
    bool video = false;
    bool scoreBox = false;
    int total = 0, completed = 0;
    // Levels of the item before it still to complete before this one opens by itself (0 when enough are done).
    int shortfall = 0;
    bool locked = false;
    bool autoUnlocked = false;
    bool scoreBoxHidden = false;
    bool lockLabelShown = false, scoreLabelShown = false;
};

struct ItemsPlan {
    std::vector<ItemPlan> items;
    // The item opened automatically in this build, if any (at most one per build).
    std::optional<int> autoUnlocked;
};

// The plan of items 1 .. count. An item whose predecessor with a score box has enough completed levels
// ("APP_LEVELS_TO_UNLOCK_PERCENT") is opened at once, in user data, the first such locked item only.
ItemsPlan planItems(const ZUBSettings& settings, const MenuProgress& progress, int count, bool scoreBoxes,
                    int shadeOpacity);
