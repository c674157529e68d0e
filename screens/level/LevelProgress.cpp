/*
 * Works out where a level stands in its parent menu, what follows it, and which marks record that
 * it is open or completed. read takes the stored selection and the menu's counts once, and the
 * constructor settles from them whether a next level exists. The mark keys, however, are built
 * from the settings' current item path at each call, so completion must be recorded while the
 * solved level is still the current item.
 */
#include "screens/level/LevelProgress.h"

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

int notNegative(int count, const char* what) {
    if (count >= 0) return count;
    engine::logWarning("level: the parent menu's {} is {}; it counts as 0", what, count);
    return 0;
}

}  // namespace

MenuPages MenuPages::read(int page) {
    const ZUBSettings& s = settings();
    MenuPages pages;
    pages.pages = notNegative(s.parentMenuIntegerForKey("PAGES_COUNT", 0), "page count");
    const int perPage = s.parentMenuIntegerForKey("PAGES_LEVELS_COUNT", 0);
    pages.levelsOnPage = notNegative(
        s.parentMenuIntegerForKey(framework::fillPattern("PAGE%d_LEVELS_COUNT", page), perPage), "level count");
    return pages;
}

LevelProgress LevelProgress::read(const std::string& keyPrefix) {
    const bool remainOpen = settings().boolForKey(keyPrefix + "ANSWER_SOLVED_LEVEL_REMAIN_OPEN", false);
    const std::vector<int> stored = ZUBDataManager::SharedZUBDataManager()->getParentSelectionArray(0, 0);
    // Index and page are both needed; with fewer numbers there is no selection and the counts
    // aren't read.
    if (stored.size() < 2) return LevelProgress(std::nullopt, {}, remainOpen);
    const LevelPlace place{.index = stored[0], .page = stored[1]};
    return LevelProgress(place, MenuPages::read(place.page), remainOpen);
}

LevelProgress::LevelProgress(std::optional<LevelPlace> selection, MenuPages pages, bool remainOpen)
    : selection_(selection), pages_(pages), remainOpen_(remainOpen) {
    if (!selection_) return;
    // With 3 pages and 10 levels on the page, level 10 of page 2 still has a next one because 2 <
    // 3, while level 10 of page 3 has none.
    hasNext_ = selection_->index < pages_.levelsOnPage || selection_->page < pages_.pages;
    if (!hasNext_ && pages_.levelsOnPage == 0)
        engine::logInfo("level: the parent menu lists no levels for page {}, so level {} is its last", selection_->page,
                        selection_->index);
}

LevelPlace LevelProgress::nextLevel() const {
    const LevelPlace at = selection_.value_or(LevelPlace{});
    // In a menu of 3 pages, level 10 of 10 on page 2 leads to level 1 of page 3.
    if (at.index >= pages_.levelsOnPage && at.page < pages_.pages) return {.index = 1, .page = at.page + 1};
    // Adding 1 to the largest int would overflow, which is undefined, so the place is returned
    // unchanged.
    if (at.index == std::numeric_limits<int>::max()) {
        engine::logWarning("level: the stored level index {} has no successor", at.index);
        return at;
    }
    return {.index = at.index + 1, .page = at.page};
}

std::string LevelProgress::selectionKey(LevelPlace place) {
    return place.hasPage() ? ZUBSettings::keySelection(place.page, place.index)
                           : ZUBSettings::keySelection(place.index);
}

std::optional<std::string> LevelProgress::completedMarkKey() {
    std::string item = settings().currentItem();
    if (item.empty()) {
        engine::logWarning("level: the item path is empty, so the level has no completion mark");
        return std::nullopt;
    }
    // Drops the closing "_". The empty path was turned away above, as pop_back needs at least one
    // character.
    item.pop_back();
    return "ZUBLVC_" + item;
}

std::optional<std::string> LevelProgress::openMarkKey(LevelPlace place) {
    if (settings().getCurrentItemTree().empty()) {
        engine::logWarning("level: the item path is empty, so no level can be marked open");
        return std::nullopt;
    }
    // Built on the parent's path and not the current item's, because the mark belongs to another
    // level of the same menu.
    return "ZUBLVO_" + settings().parentItem() + selectionKey(place);
}

bool LevelProgress::isLevelCompleted() {
    const auto key = completedMarkKey();
    // Without a key the mark counts as not set, and user data aren't asked.
    solvedBefore_ = key && ZUBUserData::sharedZUBUserData()->getBoolForKey(*key, false);
    return solvedBefore_ && !remainOpen_;
}

void LevelProgress::unlockNextLevel() const {
    if (!selection_) return;
    if (const auto key = openMarkKey(nextLevel())) ZUBUserData::sharedZUBUserData()->setBoolForKey(*key, true);
}

void LevelProgress::setIsLevelComplete() {
    // Changes this object alone, so that isLevelCompleted can answer true from now on. The setting
    // is untouched, and the next read takes its value again.
    remainOpen_ = false;
    unlockNextLevel();
    if (const auto key = completedMarkKey()) ZUBUserData::sharedZUBUserData()->setBoolForKey(*key, true);
}
