// What follows a level in its menu, and the marks its completion leaves for the menu, through the real settings
// and user data.
#include "screens/level/LevelProgress.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/LogCapture.h"

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

bool mark(const std::string& key) {
    return ZUBUserData::sharedZUBUserData()->getBoolForKey(key, false);
}

// The menu ITEM1 opens the level at `page` and `index`, as the menu does: it stores the selection for itself and
// adds the level's key to the path.
void openFromMenu(int page, int index) {
    settings().addkeyitem("ITEM1");
    ZUBDataManager::SharedZUBDataManager()->saveSelection(page, index);
    settings().addkeyitem(LevelProgress::selectionKey({.index = index, .page = page}));
}

struct NextCase {
    const char* name;
    framework::StringTable menu;
    int page, index;
    bool hasNext;
    LevelPlace next;
    const char* nextKey;
    int loggedCounts;  // log lines about the menu's counts
};

void PrintTo(const NextCase& c, std::ostream* out) {
    *out << c.name;
}

class NextLevel : public ::testing::TestWithParam<NextCase> {
protected:
    testing_support::AppFolders folders;
};

TEST_P(NextLevel, FollowsTheParentMenusPages) {
    const NextCase& c = GetParam();
    settings().setTable(c.menu);
    openFromMenu(c.page, c.index);
    testing_support::LogCapture log;

    LevelProgress progress = LevelProgress::read("QUIZ_");
    ASSERT_TRUE(progress.selection().has_value());
    EXPECT_EQ(*progress.selection(), (LevelPlace{.index = c.index, .page = c.page}));
    EXPECT_EQ(progress.hasNext(), c.hasNext);
    EXPECT_EQ(progress.nextLevel(), c.next);
    EXPECT_EQ(LevelProgress::selectionKey(progress.nextLevel()), c.nextKey);
    EXPECT_EQ(log.count("level: the parent menu"), c.loggedCounts);

    // Completing the level opens the next one beside it in the parent menu and marks this one.
    const std::string levelKey = LevelProgress::selectionKey({.index = c.index, .page = c.page});
    EXPECT_FALSE(mark(std::string("ZUBLVO_ITEM1_") + c.nextKey));
    progress.setIsLevelComplete();
    EXPECT_TRUE(mark(std::string("ZUBLVO_ITEM1_") + c.nextKey));
    EXPECT_TRUE(mark("ZUBLVC_ITEM1_" + levelKey));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevel,
    ::testing::Values(
        NextCase{"LastOfAPageGoesToTheNextPage",
                 {{"ITEM1_PAGES_COUNT", "3"}, {"ITEM1_PAGES_LEVELS_COUNT", "10"}},
                 1,
                 10,
                 true,
                 {1, 2},
                 "ITEM2_1",
                 0},
        NextCase{"MiddleOfAPage",
                 {{"ITEM1_PAGES_COUNT", "3"}, {"ITEM1_PAGES_LEVELS_COUNT", "10"}},
                 2,
                 4,
                 true,
                 {5, 2},
                 "ITEM2_5",
                 0},
        // The page's own count wins over the menu-wide one.
        NextCase{"PageOfItsOwnSize",
                 {{"ITEM1_PAGES_COUNT", "3"}, {"ITEM1_PAGES_LEVELS_COUNT", "10"}, {"ITEM1_PAGE2_LEVELS_COUNT", "5"}},
                 2,
                 5,
                 true,
                 {1, 3},
                 "ITEM3_1",
                 0},
        // After the last level of the last page the mark names the index after it.
        NextCase{"LastOfTheLastPage",
                 {{"ITEM1_PAGES_COUNT", "3"}, {"ITEM1_PAGES_LEVELS_COUNT", "10"}},
                 3,
                 10,
                 false,
                 {11, 3},
                 "ITEM3_11",
                 0},
        // A menu without pages: the level keys are the index alone.
        NextCase{"PagelessItem", {{"ITEM1_PAGES_LEVELS_COUNT", "6"}}, 0, 4, true, {5, 0}, "ITEM5", 0},
        // Counts that are missing, negative or far too large neither crash nor loop.
        NextCase{"NoCounts", {}, 1, 3, false, {4, 1}, "ITEM1_4", 1},
        NextCase{"NegativeCounts",
                 {{"ITEM1_PAGES_COUNT", "-2"}, {"ITEM1_PAGES_LEVELS_COUNT", "-5"}},
                 1,
                 3,
                 false,
                 {4, 1},
                 "ITEM1_4",
                 3},
        NextCase{"HugeCounts",
                 {{"ITEM1_PAGES_COUNT", "2147483647"}, {"ITEM1_PAGES_LEVELS_COUNT", "99999999999"}},
                 1,
                 INT_MAX,
                 true,
                 {1, 2},
                 "ITEM2_1",
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

class Marks : public ::testing::Test {
protected:
    testing_support::AppFolders folders;
};

TEST_F(Marks, ASolvedLevelShowsCompletedUnlessItStaysOpen) {
    settings().setTable({{"ITEM1_PAGES_COUNT", "1"}, {"ITEM1_PAGES_LEVELS_COUNT", "10"}});
    openFromMenu(1, 2);
    EXPECT_EQ(LevelProgress::completedMarkKey(), "ZUBLVC_ITEM1_ITEM1_2");
    LevelProgress fresh = LevelProgress::read("QUIZ_");
    EXPECT_FALSE(fresh.isLevelCompleted());
    EXPECT_FALSE(fresh.solvedBefore());
    fresh.setIsLevelComplete();

    EXPECT_TRUE(LevelProgress::read("QUIZ_").isLevelCompleted());

    // Kept open, a solved level plays again as new, but remembers it was solved (for the repeat reward); once
    // solved again on this screen it shows as completed.
    settings().setTable({{"ITEM1_PAGES_COUNT", "1"},
                         {"ITEM1_PAGES_LEVELS_COUNT", "10"},
                         {"FLOW_ANSWER_SOLVED_LEVEL_REMAIN_OPEN", "YES"}});
    LevelProgress open = LevelProgress::read("FLOW_");
    EXPECT_TRUE(open.remainOpen());
    EXPECT_FALSE(open.isLevelCompleted());
    EXPECT_TRUE(open.solvedBefore());
    open.setIsLevelComplete();
    EXPECT_FALSE(open.remainOpen());
    EXPECT_TRUE(open.isLevelCompleted());
    // Another prefix's key is not this screen's.
    EXPECT_FALSE(LevelProgress::read("QUIZ_").remainOpen());
}

TEST_F(Marks, WithoutAnItemPathNothingIsMarked) {
    testing_support::LogCapture log;
    LevelProgress progress(LevelPlace{.index = 1, .page = 1}, {.pages = 2, .levelsOnPage = 1}, false);
    EXPECT_FALSE(progress.isLevelCompleted());
    progress.setIsLevelComplete();
    EXPECT_EQ(LevelProgress::completedMarkKey(), std::nullopt);
    EXPECT_EQ(LevelProgress::openMarkKey({.index = 1, .page = 2}), std::nullopt);
    for (const auto& [key, value] : ZUBUserData::sharedZUBUserData()->table())
        EXPECT_EQ(key.find("ZUBLV"), std::string::npos) << key;
    EXPECT_GE(log.count("the item path is empty"), 2);
}

TEST_F(Marks, WithoutASelectionThereIsAlwaysANextLevelButNothingOpens) {
    openFromMenu(1, 1);
    LevelProgress progress(std::nullopt, {}, false);
    EXPECT_TRUE(progress.hasNext());
    progress.setIsLevelComplete();
    EXPECT_TRUE(mark("ZUBLVC_ITEM1_ITEM1_1"));
    for (const auto& [key, value] : ZUBUserData::sharedZUBUserData()->table())
        EXPECT_EQ(key.find("ZUBLVO"), std::string::npos) << key;
}

}  // namespace
