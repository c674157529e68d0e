/*
 * Checks which files are queued for fetching, and in what order, for a given settings table and
 * menu position. A typical test sets the table with use(), enters items with addkeyitem(), calls
 * one of the manager's prepare methods and compares the queue. The settings, the list and the
 * manager are shared instances, so tests that prepare again after a non-empty result call
 * clearFilesList() in between. Names already local are left out of the queue, with exceptions for
 * XML files and for levels without a cache.
 */
#include <gtest/gtest.h>

#include "engine/io/PropertyList.h"
#include "engine/scene/Director.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"

using Names = std::vector<std::string>;

namespace {

class FilesList : public ::testing::Test {
protected:
    void use(framework::StringTable table) { ZUBSettings::sharedZUBSettings()->setTable(std::move(table)); }
    ZUBFilesList& list() { return *ZUBFilesList::SharedZUBFilesList(); }
    ZUBFilesListManager& manager() { return *ZUBFilesListManager::SharedZUBFilesListManager(); }

    testing_support::AppFolders folders;
};

}  // namespace

TEST_F(FilesList, QueuesEachMissingNameOnceAndEveryXmlFile) {
    folders.picture("bundled.png", 2, 2);
    testing_support::AppFolders::downloaded("fetched.png");
    testing_support::AppFolders::downloaded("ITEM1/ITEM2.xml", "<plist/>");
    struct Case {
        const char* name;
        bool queued;
    } cases[] = {
        {"missing.png", true},
        {"missing.png", false},  // never twice
        {"", false},             // empty: missing at once, nothing to fetch
        {"bundled.png", false},
        {"fetched.png", false},  // local copies are used
        {"settings.xml", true},
        {"ITEM1/ITEM2.xml", true},  // level and settings files are fetched every time
        {"ITEM1/ITEM2.xml", false},
        {".xml", true},             // a bare ".xml" is a plain name
        {"../outside.png", false},  // a name that leaves the configuration's folder is never queued
        {"/etc/passwd", false},
    };
    // The cases run in order against one list and depend on each other: the second "missing.png"
    // is refused only because the first is already queued.
    for (const Case& c : cases) EXPECT_EQ(list().addFile(c.name), c.queued) << '"' << c.name << '"';
    EXPECT_EQ(list().getFilesList(), (Names{"missing.png", "settings.xml", "ITEM1/ITEM2.xml", ".xml"}));
    list().clearFilesList();
    EXPECT_EQ(list().getFilesListCount(), 0);
}

TEST_F(FilesList, SettingsStartWithTheSettingsFileUntilOneIsLocal) {
    use({{"APP_BACKGROUND_MUSIC_FILENAME", "music.mp3"}});
    manager().prepareFilesListForSettings();
    // The table already names a music file, but nothing from it is queued while settings.xml isn't
    // local. The state stays kNothing, so no menu is announced yet.
    EXPECT_EQ(manager().getFilesList(), Names{"settings.xml"});
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kNothing);

    manager().clearFilesList();
    // Once a local copy exists, the main menu's files are queued instead and the state becomes
    // kMenu. The music name still comes from the table given to use(), since this file holds only
    // A.
    testing_support::AppFolders::downloaded("settings.xml", "<key>A</key><string>1</string>\n");
    manager().prepareFilesListForSettings();
    EXPECT_EQ(manager().getFilesList(), Names{"music.mp3"});
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kMenu);
}

TEST_F(FilesList, TheMainMenuQueuesAnimationMusicIconsAndNamedFilesInOrder) {
    // Picture names without an extension become "<name>@hd.png", so this local file answers for
    // "bundled_icon" and keeps that icon out of the expected list.
    folders.picture("bundled_icon@hd.png", 2, 2);
    use({
        {"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
        {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "wave_%02d"},
        {"APP_BACKGROUND_ANIMATION_SPRITES_COUNT", "3"},
        {"APP_BACKGROUND_MUSIC_FILENAME", "sea.mp3"},
        {"ITEM1_ITEMS_COUNT", "2"},
        {"ITEM1_ITEMS_ICON_FILENAME", "boat"},
        {"ITEM1_ITEM1_ICON_FILENAME", "oar"},
        {"ITEM1_ITEM2_ICON_FILENAME", "bundled_icon"},
        {"ITEM1_ITEM4_ICON_FILENAME", "after_a_gap"},  // sub-items stop at the first empty one...
        {"ITEM2_ITEMS_COUNT", "1"},
        {"ITEM2_ITEM1_ICON_FILENAME", "net"},
        {"ITEM4_ITEMS_COUNT", "1"},            // items stop at the first without a count
        {"ITEM4_ITEMS_ICON_FILENAME", "far"},  // ...and both come last, as named files
        {"APP_BG_FILENAME", "harbour"},
        {"APP_FONT_FILENAME", "round.ttf"},
        {"APP_WORLD_FILENAME", "world.plist"},
        {"APP_TAP_FILENAME", "tap.mp3"},
    });
    manager().prepareFilesListForMainMenu();
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kMenu);
    // "wave_%02d" with a count of 3 gives wave_01 to wave_03, numbered from 1. Music follows, then
    // the icons item by item, with an item's common icon (boat) before those of its sub-items
    // (oar). The remaining named files come in key order, not in the order written above:
    // APP_TAP_FILENAME sorts before APP_WORLD_FILENAME, and the ITEM keys sort last. Names that
    // have an extension stay as they are.
    EXPECT_EQ(manager().getFilesList(), (Names{"wave_01@hd.png", "wave_02@hd.png", "wave_03@hd.png", "sea.mp3",
                                               "boat@hd.png", "oar@hd.png", "net@hd.png", "harbour@hd.png", "round.ttf",
                                               "tap.mp3", "world.plist", "after_a_gap@hd.png", "far@hd.png"}));
}

TEST_F(FilesList, AnimationNeedsExactlyYesAndAPatternIsNeverAFormat) {
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "yes"},
         {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "wave_%d"},
         {"APP_BACKGROUND_ANIMATION_SPRITES_COUNT", "2"}});
    manager().prepareFilesListForMainMenu();
    // Lower-case "yes" doesn't switch the animation on, and the pattern isn't queued as a plain
    // file name either, although its key ends in _FILENAME like the others.
    EXPECT_EQ(manager().getFilesListCount(), 0);

    // A server's pattern with conversions that take no argument of ours stays as it is written.
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
         {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "f%s%n%d"},
         {"APP_BACKGROUND_ANIMATION_SPRITES_COUNT", "1"}});
    manager().prepareFilesListForMainMenu();
    ASSERT_EQ(manager().getFilesListCount(), 1);
    // Passed to printf, "%s" and "%n" would read pointers that nobody supplied, and "%n" would
    // even write through one. Here they must survive as plain characters in the name.
    EXPECT_NE(manager().getFilesList()[0].find("%n"), std::string::npos);
}

TEST_F(FilesList, AMenuItemQueuesTheStepPicturesAndThumbnailsOfItsPages) {
    // The general counts yield to the specific ones. Page 1 takes one level from
    // ITEM2_PAGES_LEVELS_COUNT, page 2 takes two from ITEM2_PAGE2_LEVELS_COUNT. Levels have one
    // step each, except level 1 of page 2 with two. That makes 1 + 2 + 1 = 4 step pictures and 3
    // thumbnails.
    use({{"ITEM2_PAGES_COUNT", "2"},
         {"ITEM2_PAGES_LEVELS_COUNT", "1"},
         {"ITEM2_PAGE2_LEVELS_COUNT", "2"},
         {"ITEM2_PAGES_LEVELS_THUMBNAIL", "YES"},
         {"ITEM2_ITEM2_1_STEPS_COUNT", "2"},
         {"ITEMS_STEPS_COUNT", "1"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM2");
    manager().prepareFilesListForMenuItem();
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kMenu);
    // Names read ITEM<page>_<level>, in the folder of the entered item. A level's thumbnail comes
    // right after its first step picture, so it stands before STEP2.
    EXPECT_EQ(manager().getFilesList(),
              (Names{"ITEM2/ITEM1_1_STEP1.png", "ITEM2/ITEM1_1_THUMB.png", "ITEM2/ITEM2_1_STEP1.png",
                     "ITEM2/ITEM2_1_THUMB.png", "ITEM2/ITEM2_1_STEP2.png", "ITEM2/ITEM2_2_STEP1.png",
                     "ITEM2/ITEM2_2_THUMB.png"}));
}

TEST_F(FilesList, AMenuItemWithoutPagesOrWithTextStepsQueuesNothing) {
    // ITEMS_COUNT describes sub-items, not pages; without a PAGES_COUNT there are no levels to
    // collect pictures for.
    use({{"ITEM1_ITEMS_COUNT", "1"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    manager().prepareFilesListForMenuItem();
    EXPECT_EQ(manager().getFilesListCount(), 0);
    // The key without an item number applies to every item, so the one level that the counts
    // describe has no picture to fetch.
    use({{"ITEM1_PAGES_COUNT", "1"}, {"ITEM1_PAGES_LEVELS_COUNT", "1"}, {"ITEMS_STEPS_TEXT_ONLY", "YES"}});
    manager().prepareFilesListForMenuItem();
    EXPECT_EQ(manager().getFilesListCount(), 0);
    // One item of text questions beside items of pictures.
    use({{"ITEM1_PAGES_COUNT", "1"}, {"ITEM1_PAGES_LEVELS_COUNT", "1"}, {"ITEM1_ITEMS_STEPS_TEXT_ONLY", "YES"}});
    manager().prepareFilesListForMenuItem();
    EXPECT_EQ(manager().getFilesListCount(), 0);
    // Goes one step further down, into a level of ITEM1. The text-only setting made for ITEM1
    // still holds there, so the step asked for by the dictionary queues nothing.
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1_1");
    manager().prepareFilesListForLevelFromDictionary(engine::Value(engine::ValueDictionary{{"STEPS_COUNT", "1"}}));
    EXPECT_EQ(manager().getFilesListCount(), 0);
}

TEST_F(FilesList, ALevelQueuesStepPicturesAndSoundsButNothingForAVideoStep) {
    // With the cache off, a level's local picture is deleted before its name is queued; otherwise
    // the copy made below would keep it off the list. The audio count asks for one numbered sound
    // for the level.
    use({{"APP_LEVEL_USE_CACHE", "NO"}, {"ITEMS_STEPS_AUDIO_FILES_COUNT", "1"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM3");
    // Fetched again on every visit: the old copy goes first.
    testing_support::AppFolders::downloaded("ITEM1/ITEM3_STEP1.png");
    // Step 1 gives its picture, its two named sounds and then the level's numbered sound,
    // ITEM3_STEP1.mp3. Step 2 has a video link, so its picture and even its own AUDIO1 are passed
    // over. Step 3 names no sound and gives only a picture.
    engine::ValueDictionary level{{"STEPS_COUNT", "3"},
                                  {"STEP1_AUDIO1", "bell.mp3"},
                                  {"STEP1_AUDIO2", "horn.mp3"},
                                  {"STEP2_VIDEO_LINK", "abc"},
                                  {"STEP2_AUDIO1", "never.mp3"}};
    manager().prepareFilesListForLevelFromDictionary(engine::Value(level));
    EXPECT_EQ(manager().getCurrentState(), ZUBFilesListManager::kLevel);
    EXPECT_EQ(manager().getFilesList(), (Names{"ITEM1/ITEM3_STEP1.png", "ITEM1/bell.mp3", "ITEM1/horn.mp3",
                                               "ITEM1/ITEM3_STEP1.mp3", "ITEM1/ITEM3_STEP3.png"}));
    EXPECT_FALSE(testing_support::AppFolders::isDownloaded("ITEM1/ITEM3_STEP1.png"));

    // A level of video steps alone queues nothing, its numbered sounds neither.
    manager().clearFilesList();
    manager().prepareFilesListForLevelFromDictionary(
        engine::Value(engine::ValueDictionary{{"STEPS_COUNT", "1"}, {"STEP1_VIDEO_LINK", "abc"}}));
    EXPECT_EQ(manager().getFilesListCount(), 0);
}

TEST_F(FilesList, WithTheCacheALocalLevelIsReadAtOnceAndItsPicturesKept) {
    use({{"APP_LEVEL_USE_CACHE", "YES"}, {"APP_LEVEL_INFORMATION_IN_SEPERATED_XML", "YES"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM3");
    manager().prepareFilesListForLevel();
    EXPECT_EQ(manager().getFilesList(), Names{"ITEM1/ITEM3.xml"});  // not local yet: the loading screen reads it

    manager().clearFilesList();
    // With the cache on, this local level file is read on the spot instead of being queued again.
    // Its count of 2 asks for two step pictures; the first is local, so just STEP2 remains.
    testing_support::AppFolders::downloaded(
        "ITEM1/ITEM3.xml",
        engine::PropertyList::serialize(engine::Value(engine::ValueDictionary{{"STEPS_COUNT", "2"}})));
    testing_support::AppFolders::downloaded("ITEM1/ITEM3_STEP1.png");
    manager().prepareFilesListForLevel();
    EXPECT_EQ(manager().getFilesList(), Names{"ITEM1/ITEM3_STEP2.png"});
    EXPECT_TRUE(testing_support::AppFolders::isDownloaded("ITEM1/ITEM3_STEP1.png"));
}

TEST_F(FilesList, ALevelInTheSettingsBecomesADictionaryWithoutTheItemPrefix) {
    use({{"ITEM1_STEPS_COUNT", "2"},
         {"ITEM1_STEP1_AUDIO1", "a.mp3"},
         {"ITEM1_STEP1_AUDIO1_AUTOPLAY", "YES"},
         {"ITEM1_STEP2_VIDEO_LINK", "v"},
         {"ITEM1_STEP2_AUDIO2", "skipped_after_a_gap.mp3"}});
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    engine::Value level = ZUBFilesListManager::SharedZUBFilesListManager()->createDicDataLevelFromSettings();
    // With "ITEM1_" taken off, ITEM1_STEP1_AUDIO1 becomes STEP1_AUDIO1, the form that
    // prepareFilesListForLevelFromDictionary() expects. Step 2 has an AUDIO2 but no AUDIO1, and
    // the search for sounds stops at the first missing number, so that entry is left out.
    EXPECT_EQ(level, engine::Value(engine::ValueDictionary{{"STEPS_COUNT", "2"},
                                                           {"STEP1_AUDIO1", "a.mp3"},
                                                           {"STEP1_AUDIO1_AUTOPLAY", "YES"},
                                                           {"STEP2_VIDEO_LINK", "v"}}));
    engine::Value into{engine::ValueDictionary{}};
    // A key that isn't in the settings gives false and leaves the dictionary untouched, without an
    // empty entry for it.
    EXPECT_FALSE(manager().loadIntoDicData(into, "NOT_THERE"));
    EXPECT_EQ(into.size(), 0u);
}

TEST_F(FilesList, HugeCountsFromAServerAreCutShort) {
    use({{"APP_BACKGROUND_ANIMATION_ACTIVE", "YES"},
         {"APP_BACKGROUND_ANIMATION_SPRITE_FILENAME", "f%d"},
         {"APP_BACKGROUND_ANIMATION_SPRITES_COUNT", "2000000000"}});
    manager().prepareFilesListForMainMenu();
    // Asks for an upper bound only, where the two checks below want exact totals.
    EXPECT_LE(manager().getFilesListCount(), 1000);

    // Nested counts each within bounds multiply: pages, levels and steps stop at a total for the item.
    manager().clearFilesList();
    use({{"ITEM1_PAGES_COUNT", "2147483647"},
         {"ITEM1_PAGES_LEVELS_COUNT", "2147483647"},
         {"ITEMS_STEPS_COUNT", "2147483647"}});
    // Each of the three counts is the largest 32-bit int, so even the product of two of them would
    // overflow. The queue must stop at 5000 names for the whole item, however pages, levels and
    // steps share them.
    ZUBSettings::sharedZUBSettings()->addkeyitem("ITEM1");
    manager().prepareFilesListForMenuItem();
    EXPECT_EQ(manager().getFilesListCount(), 5000);

    // A level's numbered sounds are queued once, not again with each of its steps.
    manager().clearFilesList();
    use({{"APP_LEVEL_USE_CACHE", "YES"}, {"ITEMS_STEPS_AUDIO_FILES_COUNT", "2147483647"}});
    manager().prepareFilesListForLevelFromDictionary(
        engine::Value(engine::ValueDictionary{{"STEPS_COUNT", "2147483647"}}));
    // The total covers step pictures and numbered sounds together.
    EXPECT_EQ(manager().getFilesListCount(), 2000);
}
