#pragma once
// Where a level stands in its menu: which level of which page it is, whether another follows it, which one that
// is, and the marks that the menu reads for its locks and score boxes. A plain class over settings and user data,
// so that the rules can be checked without a screen.
//
// Marks in user data (set to YES, never flushed here: the screen flushes when its completion is shown):
// - completed: "ZUBLVC_" and the item path of the level without its last "_" (ZUBLVC_ITEM1_ITEM4_ITEM2_3);
// - open: "ZUBLVO_", the parent's item path and the level's selection key (ZUBLVO_ITEM1_ITEM4_ITEM2_4).
#include <optional>
#include <string>

// One level of a menu: its index on its page (from 1) and its page (from 1; below 1 the menu has no pages).
struct LevelPlace {
    int index = 0;
    int page = 0;
    bool hasPage() const { return page >= 1; }
    bool operator==(const LevelPlace&) const = default;
};

// The parent menu's counts that decide what follows a level.
struct MenuPages {
    int pages = 0;         // "PAGES_COUNT"
    int levelsOnPage = 0;  // "PAGE%d_LEVELS_COUNT" of the level's page, by default "PAGES_LEVELS_COUNT"

    // Read from the parent menu for the page; a count below 0 reads as 0, with a log line.
    static MenuPages read(int page);
};

class LevelProgress {
public:
    // The level as the parent menu stored it, that menu's counts, and whether a solved level opens afresh
    // ("<prefix>ANSWER_SOLVED_LEVEL_REMAIN_OPEN").
    static LevelProgress read(const std::string& keyPrefix);

    LevelProgress() = default;
    LevelProgress(std::optional<LevelPlace> selection, MenuPages pages, bool remainOpen);

    // Empty when the level was not opened from a level page.
    const std::optional<LevelPlace>& selection() const { return selection_; }
    // True unless the selection is the last level of the last page (and true without a selection).
    bool hasNext() const { return hasNext_; }
    // The first level of the next page after a page's last level, else the next level on the same page. Without
    // a next level this is the index after the last level of the last page. Needs a selection.
    LevelPlace nextLevel() const;

    // "ITEM%d_%d" with page and index, or "ITEM%d" of the index alone without a page.
    static std::string selectionKey(LevelPlace place);
    // The page that the data manager stores for a level: 0 without a page.
    static int storedPage(LevelPlace place) { return place.hasPage() ? place.page : 0; }
    // The mark keys for the current item path; empty (with a log line) when the path is empty.
    static std::optional<std::string> completedMarkKey();
    static std::optional<std::string> openMarkKey(LevelPlace place);

    // Reads the completion mark (kept as solved-before) and answers whether the level shows as completed: never
    // when solved levels stay open.
    bool isLevelCompleted();
    bool solvedBefore() const { return solvedBefore_; }
    bool remainOpen() const { return remainOpen_; }
    // Marks the next level open (nothing without a selection).
    void unlockNextLevel() const;
    // The level is done: the next one opens, this one is marked completed, and it no longer opens afresh.
    void setIsLevelComplete();

private:
    std::optional<LevelPlace> selection_;
    MenuPages pages_;
    bool hasNext_ = true;
    bool remainOpen_ = false;
    bool solvedBefore_ = false;
};
