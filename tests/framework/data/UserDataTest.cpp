/*
 * Checks how the user data store keeps strings, numbers and flags in a property list file, from
 * the encoded form on disk to refused entries, failed writes and sub-app entries. Many tests
 * change the shared instance, call flush() and then build a Restarted, whose own init() reads the
 * file, so a value found there must have reached the disk. The configuration pushed through
 * ZUBUtils and the item path in ZUBSettings are shared state that decides which stored key a name
 * stands for.
 */
#include "framework/data/ZUBUserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ValueScrambler.h"
#include "framework/utils/ZUBUtils.h"
#include "tests/framework/settings/support/StoreFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The store as a later start sees it: a new instance reading the same file.
class Restarted : public ZUBUserData {
public:
    Restarted() { init(); }
};

class UserDataTest : public testing_support::StoreFixture {
protected:
    std::string path() const { return writable("WINDLEHARBOR.plist"); }
};

TEST_F(UserDataTest, FirstStartWritesTheMarkerAloneAndLaterEntriesEncoded) {
    auto* data = ZUBUserData::sharedZUBUserData();
    EXPECT_EQ(data->dataFilePath(), path());
    // The file is there before the test has called flush(): getting the shared instance is enough
    // to create it. The comparison is exact, so it also fixes the header and the missing line
    // break at the end.
    EXPECT_EQ(readFile(path()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n"
              "<key>ENCODED_XML</key><string>YES</string>\n"
              "</dict>\n</plist>");
    data->setIntegerForKey("ZUBCNS", 250);
    ASSERT_TRUE(data->flush());
    std::string text = readFile(path());
    // Neither the key nor the value may appear as plain text, yet the new instance below gets 250
    // back.
    EXPECT_EQ(text.find("ZUBCNS"), text.npos);
    EXPECT_EQ(text.find("250"), text.npos);
    EXPECT_EQ(Restarted().getIntegerForKey("ZUBCNS"), 250);
}

TEST_F(UserDataTest, APlainFileIsReadAsWrittenAndRewrittenEncoded) {
    // The table has no ENCODED_XML entry, which is what marks the file as plain. Loading adds the
    // marker in memory, and the next flush() writes the entries encoded.
    writeWritable("WINDLEHARBOR.plist", settingsText({{"ZUBCNS", "40"}, {"QVLSOUNDON", "NO"}}));
    auto* data = ZUBUserData::sharedZUBUserData();
    EXPECT_EQ(data->getIntegerForKey("ZUBCNS"), 40);
    // The default is true, so a false result proves that "NO" was read and not that the key was
    // missing.
    EXPECT_FALSE(data->getBoolForKey("QVLSOUNDON", true));
    EXPECT_EQ(data->getStringForKey("ENCODED_XML"), "YES");
    ASSERT_TRUE(data->flush());
    EXPECT_EQ(readFile(path()).find("QVLSOUNDON"), std::string::npos);
    EXPECT_EQ(Restarted().getIntegerForKey("ZUBCNS"), 40);
}

TEST_F(UserDataTest, TypedValuesFollowTheStoreOwnRules) {
    auto* data = ZUBUserData::sharedZUBUserData();
    // The comparison is exact and case matters: "NO" is false, but "no" isn't one of the false
    // texts and counts as true.
    const std::pair<std::string, bool> booleans[] = {{"0", false},  {"false", false}, {"FALSE", false},
                                                     {"NO", false}, {"no", true},     {"YES", true}};
    for (const auto& [text, expected] : booleans) {
        data->setStringForKey("FLAG", text);
        // The default is the opposite of the expected value, so falling back to it can't pass the
        // check.
        EXPECT_EQ(data->getBoolForKey("FLAG", !expected), expected) << text;
    }
    // An empty text counts as not set, so the caller's default is returned; integers below follow
    // the same rule.
    data->setStringForKey("FLAG", "");
    EXPECT_TRUE(data->getBoolForKey("FLAG", true));
    data->setBoolForKey("FLAG", false);
    EXPECT_EQ(data->getStringForKey("FLAG"), "NO");

    data->setStringForKey("NUMBER", "");
    EXPECT_EQ(data->getIntegerForKey("NUMBER", 9), 9);
    // Text that isn't a number reads as 0, not as the default of 9.
    data->setStringForKey("NUMBER", "abc");
    EXPECT_EQ(data->getIntegerForKey("NUMBER", 9), 0);
    data->setIntegerForKey("NUMBER", -12);
    EXPECT_EQ(data->getStringForKey("NUMBER"), "-12");
    data->removeObjectForKey("NUMBER");
    EXPECT_EQ(data->getStringForKey("NUMBER", "gone"), "gone");
}

TEST_F(UserDataTest, WhatIsAcceptedComesBackWholeAndWhatCantBeHeldIsRefused) {
    testing_support::LogCapture log;
    auto* data = ZUBUserData::sharedZUBUserData();
    // This sits exactly on the limit, which is inclusive for keys and values alike; one more
    // character is refused below.
    std::string longest(framework::kMaxScrambledText, 'x');
    std::string everyByte;  // a real line break included: the scrambled form holds any byte
    // Starts at 1 to leave out the zero byte. The backslash is removed afterwards because the
    // store refuses text that contains one, as "C:\\new" shows, which leaves 254 characters.
    for (int i = 1; i < 256; ++i) everyByte += static_cast<char>(i);
    everyByte.erase(everyByte.find('\\'), 1);
    ASSERT_TRUE(data->setStringForKey(longest, longest));
    ASSERT_TRUE(data->setStringForKey("BYTES", everyByte));
    ASSERT_TRUE(data->setStringForKey("KEEP", "old"));
    // A refused call returns false, logs a line and leaves the earlier entry alone, so KEEP still
    // reads "old" after the restart. The four refusals here give the four log lines counted below.
    EXPECT_FALSE(data->setStringForKey("KEEP", longest + "y"));
    EXPECT_FALSE(data->setStringForKey("KEEP", "C:\\new"));
    EXPECT_FALSE(data->setStringForKey(longest + "y", "value"));
    EXPECT_FALSE(data->setStringForKey("ENCODED_KEEP", "it would come back as KEEP"));
    EXPECT_EQ(log.count("user data refused"), 4);
    ASSERT_TRUE(data->flush());

    Restarted again;
    EXPECT_EQ(again.getStringForKey(longest), longest);
    EXPECT_EQ(again.getStringForKey("BYTES"), everyByte);
    EXPECT_EQ(again.getStringForKey("KEEP"), "old");
}

TEST_F(UserDataTest, AHandWrittenEntryTheStoreCantHoldIsDroppedWithALineInsteadOfCutShort) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    // Bare key and string pairs without a plist header are enough for the reader. Only the
    // 300-character entry is lost; NAME, from the same file, survives.
    std::ofstream(path()) << "<key>NAME</key><string>Ada</string>\n<key>LONG</key><string>" << std::string(300, 'x')
                          << "</string>\n";
    testing_support::LogCapture log;
    Restarted plain;
    EXPECT_EQ(plain.getStringForKey("NAME"), "Ada");
    EXPECT_EQ(plain.getStringForKey("LONG", "none"), "none");
    EXPECT_EQ(log.count("user data dropped the entry LONG"), 1);
}

TEST_F(UserDataTest, DeletedDataLeavesNoFileUntilTheNextFlush) {
    auto* data = ZUBUserData::sharedZUBUserData();
    data->setIntegerForKey("ZUBCNS", 5);
    data->flush();
    data->deleteUserData();
    EXPECT_FALSE(std::filesystem::exists(path()));
    // Deletion also resets the memory of the live instance to the marker alone, not just the file.
    EXPECT_EQ(data->table(), (framework::StringTable{{"ENCODED_XML", "YES"}}));
    // This temporary instance finds no file and writes a new one with the marker, which is why the
    // file exists again on the next line although data hasn't been flushed.
    EXPECT_EQ(Restarted().table(), (framework::StringTable{{"ENCODED_XML", "YES"}}));
    EXPECT_TRUE(std::filesystem::exists(path()));
}

TEST_F(UserDataTest, AFileThatCantBeReadIsKeptAsideAndAFailedFlushKeepsTheOldFile) {
    testing_support::LogCapture log;
    // The unreadable bytes must be in place before the first sharedZUBUserData() call, because
    // that call loads the file.
    writeWritable("WINDLEHARBOR.plist", "\x01\x02 not a store at all");
    auto* data = ZUBUserData::sharedZUBUserData();
    EXPECT_EQ(log.count("could not be read; kept aside"), 1);
    bool keptAside = false;
    // The copy is found by the start of its name, so whatever follows ".unreadable" doesn't
    // matter, but its bytes must be the original ones.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "data"))
        if (entry.path().filename().string().starts_with("WINDLEHARBOR.plist.unreadable"))
            keptAside = readFile(entry.path().string()) == "\x01\x02 not a store at all";
    EXPECT_TRUE(keptAside);

    data->setIntegerForKey("ZUBCNS", 1);
    ASSERT_TRUE(data->flush());
    std::string before = readFile(path());
    // A folder in the file's place: the write can't land, the old data stays and the change waits.
    std::filesystem::remove(path());
    // The folder gets an entry of its own because a folder with content can't be replaced by a
    // rename or removed by a plain remove().
    std::filesystem::create_directories(path() + "/blocked");
    data->setIntegerForKey("ZUBCNS", 2);
    EXPECT_FALSE(data->flush());
    EXPECT_GE(log.count("could not be saved"), 1);
    std::filesystem::remove_all(path());
    // Puts the last good file back by hand. A new instance reads 1 from it, as the value 2 never
    // reached the disk.
    writeWritable("WINDLEHARBOR.plist", before);
    EXPECT_EQ(Restarted().getIntegerForKey("ZUBCNS"), 1);
    // The failed flush() left the change pending in data, so this one writes the 2 without the
    // value being set again.
    ASSERT_TRUE(data->flush());
    EXPECT_EQ(Restarted().getIntegerForKey("ZUBCNS"), 2);
}

TEST_F(UserDataTest, SubAppEntriesLiveInTheRootFileUnderTheirConfiguration) {
    auto* data = ZUBUserData::sharedZUBUserData();
    data->setStringForKey("LEVEL_1_DONE", "root");
    data->setIntegerForKey("ZUBCNS", 100);

    // From here LEVEL_1_DONE stands for "SUBAPP:VUD/QUIZ:LEVEL_1_DONE" in the same file, so the
    // root's value can't be seen. ZUBCNS keeps its plain name in every configuration used here.
    ZUBUtils::pushForceAppConfig("VUD", "QUIZ");
    EXPECT_EQ(data->getStringForKey("LEVEL_1_DONE"), "");
    data->setStringForKey("LEVEL_1_DONE", "quiz");
    EXPECT_EQ(data->getIntegerForKey("ZUBCNS"), 100);  // the balance is the run's
    data->setIntegerForKey("ZUBCNS", 80);
    ASSERT_TRUE(data->flush());
    EXPECT_EQ(data->dataFilePath(), path());

    // Pushed on top of QUIZ, FLOW sees neither QUIZ's value nor the root's: a missing entry
    // doesn't fall back to an outer configuration.
    ZUBUtils::pushForceAppConfig("VUD", "FLOW");
    EXPECT_EQ(data->getStringForKey("LEVEL_1_DONE"), "");
    ZUBUtils::popForceAppConfig();

    // The next start, entering the same sub-app again.
    Restarted again;
    EXPECT_EQ(again.getStringForKey("LEVEL_1_DONE"), "quiz");
    EXPECT_EQ(again.getIntegerForKey("ZUBCNS"), 80);
    // The configuration is looked up at each read, not when the instance is built, so the same
    // object now answers "root".
    ZUBUtils::popForceAppConfig();
    EXPECT_EQ(again.getStringForKey("LEVEL_1_DONE"), "root");
    EXPECT_EQ(again.table().count("LEVEL_1_DONE"), 1u);
    EXPECT_EQ(again.table().count("SUBAPP:VUD/QUIZ:LEVEL_1_DONE"), 1u);
}

TEST_F(UserDataTest, SelectionsAreKeptUnderTheMenuItemPath) {
    auto* settings = ZUBSettings::sharedZUBSettings();
    auto* manager = ZUBDataManager::SharedZUBDataManager();
    auto* data = ZUBUserData::sharedZUBUserData();
    // The first number is the page and the second the index. No menu item has been entered yet, so
    // the keys carry no prefix.
    manager->saveSelection(3, 4);
    EXPECT_EQ(data->getIntegerForKey("SELECTION_PAGE"), 3);
    EXPECT_EQ(data->getIntegerForKey("SELECTION_IDX"), 4);
    settings->addkeyitem("ITEM2");
    // Nothing is saved under ITEM2 yet, so both arguments come back as the defaults. The parent's
    // array holds what was saved above, index first and page second: {4, 3}.
    EXPECT_EQ(manager->getSelectionArray(1, 1), (std::vector<int>{1, 1}));
    EXPECT_EQ(manager->getParentSelectionArray(1, 1), (std::vector<int>{4, 3}));
    // With one argument only the index is stored. That is why getSelectionArray(1, 2) below gives
    // {6, 2}: the saved index, then the default for the page.
    manager->saveSelection(6);
    EXPECT_EQ(data->getIntegerForKey("ITEM2_SELECTION_IDX"), 6);
    EXPECT_EQ(manager->getSelection(), 6);
    EXPECT_EQ(manager->getSelectionArray(1, 2), (std::vector<int>{6, 2}));
}

TEST_F(UserDataTest, DeveloperStoreHasAFileOfItsOwn) {
    ZUBUserData::sharedZUBUserData()->setStringForKey("DEV_SEL_ITEM", "user");
    auto* dev = ZUBDevUserData::sharedZUBDevUserData();
    // Both stores use the same writable folder but different files, so the same key set in one
    // stays unknown to the other.
    EXPECT_EQ(dev->dataFilePath(), writable("config.plist"));
    EXPECT_TRUE(std::filesystem::exists(writable("config.plist")));
    EXPECT_EQ(dev->getStringForKey("DEV_SEL_ITEM"), "");
}

}  // namespace
