/*
 * Checks how menu progress, kept as user-data keys, turns into lock and score-box states for a
 * menu's items. A test installs a settings table, marks levels as done through the same key
 * builder that the progress code uses, then builds a plan and looks at its items. Building a plan
 * is not a pure read: an item that opens by itself stays open for later plans, so the order of
 * calls within a test matters. The last tests call the lock rules directly and pass counts far
 * outside the limits.
 */
#include "screens/menu/MenuProgress.h"

#include <gtest/gtest.h>

#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/LogCapture.h"

namespace {

class Progress : public ::testing::Test {
protected:
    static ZUBSettings& settings() { return *ZUBSettings::sharedZUBSettings(); }
    static void use(framework::StringTable table) { settings().setTable(std::move(table)); }
    // Level l of page 1 inside item n of the root menu is done.
    static void completed(int n, int levels) {
        // Keys count levels from 1, and a count of 0 writes nothing, which the case with no
        // finished levels relies on.
        for (int l = 1; l <= levels; ++l)
            ZUBUserData::sharedZUBUserData()->setBoolForKey(MenuProgress::subItemCompletedKey(settings(), n, 1, l),
                                                            true);
    }
    // Progress is read anew on each call, so a second plan sees what the first one saved. The
    // fixed true asks for score boxes, without which no item opens by itself.
    static ItemsPlan plan(int count, int shade = 0) {
        return planItems(settings(), MenuProgress::read(settings()), count, true, shade);
    }

    testing_support::AppFolders folders;
};

// Three locked items with a score box each: item 1 has ten levels, items 2 and 3 none.
framework::StringTable threeLockedItems() {
    return {{"ITEMS_LOCKED", "YES"},
            {"ITEM1_IS_UNLOCKED", "YES"},
            {"ITEM1_PAGES_COUNT", "1"},
            {"ITEM1_PAGES_LEVELS_COUNT", "10"},
            {"APP_LEVELS_TO_UNLOCK_PERCENT", "0.8"}};
}

TEST_F(Progress, KeysNameTheLevelByItsPathAndSelection) {
    settings().addkeyitem("ITEM2");
    EXPECT_EQ(MenuProgress::openKey(settings(), 1, 4), "ZUBLVO_ITEM2_ITEM1_4");
    // With kNoPage the page part drops out of the key: ITEM3 rather than ITEM1_3.
    EXPECT_EQ(MenuProgress::openKey(settings(), MenuProgress::kNoPage, 3), "ZUBLVO_ITEM2_ITEM3");
    EXPECT_EQ(MenuProgress::completedKey(settings(), 2, 5), "ZUBLVC_ITEM2_ITEM2_5");
    // Here the item comes first, then the page and level inside it: item 3, page 1, level 7.
    EXPECT_EQ(MenuProgress::subItemCompletedKey(settings(), 3, 1, 7), "ZUBLVC_ITEM2_ITEM3_ITEM1_7");
}

TEST_F(Progress, EnoughLevelsOfThePreviousItemOpenTheNextOneByItself) {
    // Item 1 has 10 levels and the share is 0.8, so 8 must be done: 7 leaves a shortfall of 1,
    // none leaves 8, and 10 gives 0, not -2.
    const struct {
        int done;
        int shortfall;
        bool secondOpens;
    } cases[] = {{8, 0, true}, {7, 1, false}, {10, 0, true}, {0, 8, false}};
    for (const auto& c : cases) {
        // Finished levels and opened locks would otherwise carry over: after the case with 8 done,
        // the one with 7 would still find 8 and an open item 2.
        ZUBUserData::sharedZUBUserData()->deleteUserData();
        use(threeLockedItems());
        completed(1, c.done);
        ItemsPlan result = plan(2);
        ASSERT_EQ(result.items.size(), 2u);
        const ItemPlan& second = result.items[1];
        EXPECT_EQ(second.shortfall, c.shortfall) << c.done;
        EXPECT_EQ(second.autoUnlocked, c.secondOpens) << c.done;
        EXPECT_EQ(second.lockLabelShown, !c.secondOpens) << c.done;
        EXPECT_EQ(second.scoreLabelShown, c.secondOpens) << c.done;
        EXPECT_EQ(result.items[0].completed, c.done);
        EXPECT_EQ(result.items[0].total, 10);
        // A fresh read finds the lock open, so the plan stored the opening and did not just mark
        // it in its result.
        EXPECT_EQ(MenuProgress::read(settings()).isItemLockOpen(settings(), MenuProgress::kNoPage, 2), c.secondOpens);
    }
}

TEST_F(Progress, OnlyOneItemOpensByItselfPerBuild) {
    use(threeLockedItems());
    completed(1, 8);
    // Item 3 follows item 2, which has no levels: both are candidates, and item 2 goes first.
    ItemsPlan first = plan(3);
    EXPECT_EQ(first.autoUnlocked, 2);
    EXPECT_TRUE(first.items[2].locked);
    EXPECT_FALSE(first.items[2].autoUnlocked);
    // Item 2 is now open in the saved data, which leaves item 3 as the next candidate; a third
    // plan finds none, and autoUnlocked is 0.
    ItemsPlan second = plan(3);
    EXPECT_EQ(second.autoUnlocked, 3);
    EXPECT_FALSE(second.items[1].locked);
    EXPECT_FALSE(plan(3).autoUnlocked);
}

TEST_F(Progress, TheFirstItemWithAScoreBoxIsACandidateEvenWithoutLevels) {
    use({{"ITEMS_LOCKED", "YES"}});
    ItemsPlan result = plan(2);
    EXPECT_EQ(result.autoUnlocked, 1);
    // Without score boxes nothing opens by itself.
    ZUBUserData::sharedZUBUserData()->deleteUserData();
    EXPECT_FALSE(planItems(settings(), MenuProgress::read(settings()), 2, false, 0).autoUnlocked);
}

TEST_F(Progress, UnderAShadeOnlyTheFirstLockedItemShowsItsScoreBox) {
    framework::StringTable table = threeLockedItems();
    // Items 2 to 4 need levels of their own here. With an empty item before it, an item would need
    // nothing done and could open by itself.
    for (int n = 2; n <= 4; ++n) table[framework::fillPattern("ITEM%d_PAGES_LEVELS_COUNT", n)] = "10";
    for (int n = 2; n <= 4; ++n) table[framework::fillPattern("ITEM%d_PAGES_COUNT", n)] = "1";
    use(table);
    ItemsPlan shaded = plan(4, 30);
    EXPECT_FALSE(shaded.autoUnlocked);
    // Item 1 is unlocked by its setting, so item 2 is the first locked one and keeps its box,
    // while 3 and 4 lose theirs.
    EXPECT_FALSE(shaded.items[0].scoreBoxHidden);
    EXPECT_FALSE(shaded.items[1].scoreBoxHidden);
    EXPECT_TRUE(shaded.items[2].scoreBoxHidden);
    EXPECT_TRUE(shaded.items[3].scoreBoxHidden);
    ItemsPlan plain = plan(4, 0);
    for (const ItemPlan& item : plain.items) EXPECT_FALSE(item.scoreBoxHidden) << item.number;
}

TEST_F(Progress, LinksAndVideosHaveNoScoreBoxAndComingSoonHidesIt) {
    use({{"ITEM1_VIDEO_LINK", "abc"}, {"ITEM2_URL_LINK", "http://example.invalid/"}, {"ITEM3_IS_COMING_SOON", "YES"}});
    ItemsPlan result = plan(3);
    EXPECT_TRUE(result.items[0].video);
    EXPECT_FALSE(result.items[0].scoreBox);
    EXPECT_FALSE(result.items[1].scoreBox);
    // A coming-soon item still has a score box in the plan; only the hidden flag is set, unlike
    // links and videos, which get no box.
    EXPECT_TRUE(result.items[2].scoreBox);
    EXPECT_TRUE(result.items[2].scoreBoxHidden);
    // Nothing is locked in a menu that locks nothing.
    for (const ItemPlan& item : result.items) EXPECT_FALSE(item.locked);
}

TEST_F(Progress, LockRules) {
    // ITEMS_LOCKED is left out, so the first checks pass for any item; the flag is then set by
    // hand to bring the single rules into play.
    use({{"ITEMS_LEVELS_FIRST_ITEM_UNLOCKED", "YES"}, {"ITEM2_IS_UNLOCKED", "YES"}});
    MenuProgress items = MenuProgress::read(settings());
    EXPECT_TRUE(items.isItemLockOpen(settings(), MenuProgress::kNoPage, 5)) << "nothing locks";
    EXPECT_TRUE(items.isSubItemCompleted(settings(), 1, 1, 1)) << "nothing locks";
    items.itemsLocked = true;
    EXPECT_TRUE(items.isItemLockOpen(settings(), MenuProgress::kNoPage, 2));
    EXPECT_TRUE(items.isItemLockOpen(settings(), MenuProgress::kNoPage, 1));
    EXPECT_FALSE(items.isItemLockOpen(settings(), MenuProgress::kNoPage, 3));
    MenuProgress::setItemLockOpen(settings(), MenuProgress::kNoPage, 3);
    // The same object sees the new state without another read, since the lock is looked up in the
    // saved data at the time of the call.
    EXPECT_TRUE(items.isItemLockOpen(settings(), MenuProgress::kNoPage, 3));

    MenuProgress levels = MenuProgress::read(settings());
    levels.itemsAreLevels = true;
    EXPECT_TRUE(levels.isItemLockOpen(settings(), 1, 1));
    EXPECT_FALSE(levels.isItemLockOpen(settings(), 2, 1)) << "only the first page's first level";
    EXPECT_FALSE(levels.isItemLockOpen(settings(), 1, 2)) << "the item switch is not read for levels";
    levels.levelsUnlocked = true;
    EXPECT_TRUE(levels.isItemLockOpen(settings(), 3, 9));
}

TEST_F(Progress, AbsurdCountsAreCutShortWithALogLine) {
    testing_support::LogCapture log;
    use({{"ITEMS_LOCKED", "YES"}, {"ITEM1_PAGES_COUNT", "1000000"}, {"ITEM1_PAGES_LEVELS_COUNT", "1000000"}});
    ItemsPlan huge = plan(1000000);
    EXPECT_EQ(huge.items.size(), static_cast<std::size_t>(kMaxMenuItems));
    EXPECT_EQ(huge.items[0].total, kMaxMenuPages * kMaxPageLevels);
    // Three numbers are over their limit: the item count, the pages and the levels per page.
    EXPECT_GE(log.count("cut to"), 3);
    EXPECT_TRUE(plan(-3).items.empty());
    EXPECT_TRUE(plan(0).items.empty());
}

}  // namespace
