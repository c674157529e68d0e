/*
 * Turns the menu's settings and the marks in user data into lock answers and a plan for each item.
 * The switches are read first; the lock tests then weigh them against marks whose keys start from
 * the settings' current item path, so an answer holds for the menu that path names at the time of
 * the call. planItems walks the items in order and carries the level counts of one score box
 * forward to judge the next. It is more than a calculation: it can write an open mark to user data
 * while planning.
 */
#include "screens/menu/MenuProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"

using framework::fillPattern;

namespace {

ZUBUserData& data() {
    return *ZUBUserData::sharedZUBUserData();
}

}  // namespace

// Only the upper cut is logged. A negative count turns into 0 silently, so loops from 1 to the
// count do not run.
int boundedCount(int count, int max, const char* what) {
    if (count > max) {
        engine::logWarning("menu: {} of {} cut to {}", what, count, max);
        return max;
    }
    return std::max(count, 0);
}

MenuProgress MenuProgress::read(const ZUBSettings& settings) {
    MenuProgress progress;
    progress.itemsLocked = settings.menuBoolForKey("ITEMS_LOCKED", false);
    progress.itemsAreLevels = settings.menuBoolForKey("ITEMS_ARE_LEVELS", false);
    progress.firstLevelUnlocked = settings.menuBoolForKey("ITEMS_LEVELS_FIRST_ITEM_UNLOCKED", false);
    // The parent menu's switch counts as well, so one setting there opens the levels of the menus
    // directly under it.
    progress.levelsUnlocked = settings.menuBoolForKey("ITEMS_LEVELS_UNLOCKED", false) ||
                              settings.parentMenuBoolForKey("ITEMS_LEVELS_UNLOCKED", false);
    return progress;
}

std::string MenuProgress::openKey(const ZUBSettings& settings, int page, int n) {
    return "ZUBLVO_" + settings.currentItem() + ZUBSettings::keySelection(page, n);
}

std::string MenuProgress::completedKey(const ZUBSettings& settings, int page, int n) {
    return "ZUBLVC_" + settings.currentItem() + ZUBSettings::keySelection(page, n);
}

// Puts item n into the path, which gives the key that completedKey builds once the path has moved
// into that item. Path "ITEM1_", item 3, page 2, level 5 gives "ZUBLVC_ITEM1_ITEM3_ITEM2_5".
std::string MenuProgress::subItemCompletedKey(const ZUBSettings& settings, int n, int page, int level) {
    return "ZUBLVC_" + settings.currentItem() + fillPattern("ITEM%d_", n) + ZUBSettings::keySelection(page, level);
}

// Settings are asked before the stored mark, so a switch opens an item without writing anything.
// The per-item key counts only where items are not levels; where they are, levelsUnlocked opens
// them all.
bool MenuProgress::isItemLockOpen(const ZUBSettings& settings, int page, int n) const {
    if (!itemsAreLevels) {
        if (settings.menuBoolForKey(fillPattern("ITEM%d_IS_UNLOCKED", n), false)) return true;
    } else if (levelsUnlocked) {
        return true;
    }
    if (!itemsLocked && !itemsAreLevels) return true;
    // Covers item 1 of an items menu and box 1 of page 1; box 1 of page 2 still needs its own
    // mark.
    if (firstLevelUnlocked && n == 1 && (page == kNoPage || page == 1)) return true;
    return data().getBoolForKey(openKey(settings, page, n), false);
}

bool MenuProgress::isSubItemCompleted(const ZUBSettings& settings, int n, int page, int level) const {
    // In a menu with neither switch every level counts as done, so an item of 10 levels reports 10
    // completed.
    if (!itemsLocked && !itemsAreLevels) return true;
    return data().getBoolForKey(subItemCompletedKey(settings, n, page, level), false);
}

bool MenuProgress::isItemComplete(const ZUBSettings& settings, int page, int n) {
    return data().getBoolForKey(completedKey(settings, page, n), false);
}

void MenuProgress::setItemLockOpen(const ZUBSettings& settings, int page, int n) {
    data().setBoolForKey(openKey(settings, page, n), true);
}

ItemsPlan planItems(const ZUBSettings& settings, const MenuProgress& progress, int count, bool scoreBoxes,
                    int shadeOpacity) {
    ItemsPlan plan;
    count = boundedCount(count, kMaxMenuItems, "items");
    const float unlockShare = settings.floatForKey("APP_LEVELS_TO_UNLOCK_PERCENT", 0.8f);
    // The nearest earlier item with a score box; the first such item compares against nothing done of nothing.
    int previousTotal = 0, previousCompleted = 0;
    int lockedUnderShade = 0;
    for (int n = 1; n <= count; ++n) {
        ItemPlan item;
        item.number = n;
        // A video leaves the loop before the lock and score steps, so it is never locked here, and
        // the item after it is compared with the score box before it.
        if (!settings.menuValueForKey(fillPattern("ITEM%d_VIDEO_LINK", n)).empty()) {
            item.video = true;
            plan.items.push_back(item);
            continue;
        }
        bool candidate = false;
        item.scoreBox = scoreBoxes && settings.menuValueForKey(fillPattern("ITEM%d_URL_LINK", n)).empty();
        if (item.scoreBox) {
            const int pages =
                boundedCount(settings.menuIntegerForKey(fillPattern("ITEM%d_PAGES_COUNT", n)), kMaxMenuPages, "pages");
            const int levelsDefault = settings.menuIntegerForKey(fillPattern("ITEM%d_PAGES_LEVELS_COUNT", n));
            for (int p = 1; p <= pages; ++p) {
                const int levels = boundedCount(
                    settings.menuIntegerForKey(fillPattern("ITEM%d_PAGE%d_LEVELS_COUNT", n, p), levelsDefault),
                    kMaxPageLevels, "levels");
                item.total += levels;
                for (int l = 1; l <= levels; ++l)
                    if (progress.isSubItemCompleted(settings, n, p, l)) ++item.completed;
            }
            // Single precision and truncation, so that 80 % of 10 is 8 and 7 done of 10 leaves 1 to go.
            const int needed = static_cast<int>(static_cast<float>(previousTotal) * unlockShare);
            // With 10 levels before it and 7 done this is 8 - 7 = 1, and the item waits; with 9
            // done it is -1, stored as 0.
            item.shortfall = needed - previousCompleted;
            if (item.shortfall < 1) {
                item.shortfall = 0;
                // The first score box needs 0 levels, so it qualifies whenever its lock is still
                // closed.
                candidate = !progress.isItemLockOpen(settings, MenuProgress::kNoPage, n);
            }
            // Carried forward only after the comparison above; any earlier and the item would be
            // measured against its own levels.
            previousTotal = item.total;
            previousCompleted = item.completed;
        }

        item.locked = (progress.itemsLocked || progress.itemsAreLevels) &&
                      !progress.isItemLockOpen(settings, MenuProgress::kNoPage, n);
        if (item.locked) {
            item.lockLabelShown = item.scoreBox;
            // Later candidates stay locked until another plan is made. The opened item keeps
            // locked set, since that was worked out before the mark was written, so the plan still
            // describes a lock that can be animated away.
            if (candidate && !plan.autoUnlocked) {
                MenuProgress::setItemLockOpen(settings, MenuProgress::kNoPage, n);
                item.autoUnlocked = true;
                item.lockLabelShown = false;
                item.scoreLabelShown = item.scoreBox;
                plan.autoUnlocked = n;
            } else if (shadeOpacity > 0 && ++lockedUnderShade > 1) {
                // Under a shade only the first locked item keeps its score box. An item opened
                // just above is not counted, because this branch is skipped for it.
                item.scoreBoxHidden = true;
            }
        } else {
            item.scoreLabelShown = item.scoreBox;
        }
        if (settings.boolForKey(fillPattern("ITEM%d_IS_COMING_SOON", n), false)) item.scoreBoxHidden = true;
        plan.items.push_back(item);
    }
    return plan;
}
