/*
 * Checks how ZUBUtils turns a file name into a path and what it may do with the file found there.
 * Each test lays out files under the fixture's temporary root: bundled ones in app/<name> and
 * common, writable ones in data/<name>, then calls ZUBUtils and reads the disk back. Which folders
 * count depends on the active configuration, a stack that pushForceAppConfig and popForceAppConfig
 * change, so a test that pushes also pops. Bundled files may be read and copied from but not
 * changed, and writes must stay inside the active configuration's own folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/utils/ZUBUtils.h"
#include "tests/framework/content/support/ContentFolders.h"

using content_tests::ContentFolders;

namespace {
const std::string kApp = ZUBAppConfig::getAppName();
}

// The file title.png lies in all three places, so its result shows the order of preference;
// logo.png and level/ITEM1.xml each lie in one. Bundled hits come back relative to the resource
// folders, writable ones as full paths.
TEST_F(ContentFolders, LocalLookupPrefersTheConfigurationsBundledCopyThenTheSharedOneThenAWholeWritableCopy) {
    write(path("app/" + kApp + "/title.png"), "own");
    write(path("common/title.png"), "shared");
    write(writable("title.png"), "downloaded");
    write(path("common/logo.png"), "shared");
    write(writable("level/ITEM1.xml"), "level");
    write(writable("empty.png"), "");

    EXPECT_EQ(ZUBUtils::getFilePathLocal("title.png"), kApp + "/title.png");
    EXPECT_EQ(ZUBUtils::getFilePathLocal("logo.png"), "logo.png");
    EXPECT_EQ(ZUBUtils::getFilePathLocal("level/ITEM1.xml"), writable("level/ITEM1.xml"));
    // What an interrupted write leaves is no file.
    EXPECT_EQ(ZUBUtils::getFilePathLocal("empty.png"), std::nullopt);
    EXPECT_EQ(ZUBUtils::getFilePathLocal("nowhere.png"), std::nullopt);
}

TEST_F(ContentFolders, ASubAppHasItsOwnFoldersAndLeavingItBringsBackTheRoot) {
    ZUBUtils::popForceAppConfig();  // nothing to pop: the root stays
    EXPECT_EQ(ZUBUtils::getConfigurationName(), kApp);
    EXPECT_EQ(ZUBUtils::getConfigUserName(), ZUBAppConfig::getUserName());

    write(writable("coins.png"), "root's");
    // An empty user name is kept as it is and does not fall back to the root's.
    ZUBUtils::pushForceAppConfig("", "QUIZ");
    EXPECT_EQ(ZUBUtils::getConfigurationName(), "QUIZ");
    EXPECT_EQ(ZUBUtils::getConfigUserName(), "");
    // The root's download is not visible to the sub-app, which looks in data/QUIZ.
    EXPECT_EQ(ZUBUtils::getFilePathLocal("coins.png"), std::nullopt);
    EXPECT_EQ(ZUBUtils::getWritableFilePath("coins.png"), path("data/QUIZ/coins.png"));
    // The root address keeps the root's user and application names even while QUIZ is active.
    EXPECT_EQ(ZUBUtils::getRootWebUrlPath("a.png"),
              ZUBUtils::contentBaseUrl() + ZUBAppConfig::getUserName() + "/" + kApp + "/a.png");

    ZUBUtils::popForceAppConfig();
    EXPECT_EQ(ZUBUtils::getConfigurationName(), kApp);
    EXPECT_EQ(ZUBUtils::getFilePathLocal("coins.png"), writable("coins.png"));
}

// Names come from a server: none of these may read, write or remove anything outside the configuration's folder.
TEST_F(ContentFolders, HostileNamesAreRefusedWithALogLineAndCountAsMissing) {
    write(path("outside/secret.txt"), "secret");
    write(path("data/other.txt"), "another configuration's");
    write(path("common/bundled.txt"), "bundled");
    write(writable("kept.txt"), "kept");
    std::filesystem::create_directories(configFolder());
    // The name out/secret.txt has no dots and looks as if it stays inside; only following the link
    // shows that it leaves the folder.
    std::filesystem::create_symlink(path("outside"), writable("out"));
    std::string deep;
    // Twenty folders take just 40 characters, so this name tests the limit on depth, apart from
    // the 2000-character name that tests length.
    for (int i = 0; i < 20; ++i) deep += "d/";

    // From the configuration's folder, both ../other.txt and a/../../other.txt come out at
    // data/other.txt, written above. The name with a zero byte is given its length, 10 + 1 + 4 =
    // 15, because a plain literal would end at secret.txt.
    const std::string hostile[] = {
        "",
        "../other.txt",
        "a/../../other.txt",
        "..",
        path("outside/secret.txt"),  // absolute
        "out/secret.txt",            // a link out
        std::string("secret.txt\0.png", 15),
        std::string(2000, 'a'),
        deep + "file.png",
        "folder/",
    };
    for (const std::string& name : hostile) {
        SCOPED_TRACE(name.substr(0, 40));
        // Cleared for each name, so that the log line counted at the end of the pass belongs to
        // this name.
        log_.clear();
        EXPECT_EQ(ZUBUtils::getFilePathLocal(name), std::nullopt);
        EXPECT_EQ(ZUBUtils::getWritableFilePath(name), "");
        EXPECT_FALSE(ZUBUtils::createNewFileDirectoryPath(name));
        EXPECT_FALSE(ZUBUtils::deleteFilePathLocal(name));
        // The source exists and is valid here, as bundled.txt is for the copy below, so a refusal
        // can only be due to the target name.
        EXPECT_FALSE(ZUBUtils::renameFilePathLocal("kept.txt", name));
        EXPECT_FALSE(ZUBUtils::copyFilePathLocal("bundled.txt", name));
        EXPECT_EQ(ZUBUtils::getFilePath(name), std::nullopt);
        EXPECT_GE(log_.count("content: "), 1);
    }
    // Return values alone would not show a file changed on the way, so the contents are compared
    // as well.
    EXPECT_EQ(read(path("outside/secret.txt")), "secret");
    EXPECT_EQ(read(path("data/other.txt")), "another configuration's");
    EXPECT_EQ(read(writable("kept.txt")), "kept");
}

TEST_F(ContentFolders, AConfigurationNameThatIsNoFolderOfItsOwnReachesNoWritableFile) {
    write(path("data/settings.xml"), "the launcher's root folder");
    write(path("common/shared.png"), "shared");
    // Joined to the data folder, an empty name or a dot would give that folder itself and two dots
    // its parent, while a/b would lie inside another configuration's folder.
    for (const std::string app : {"", "..", ".", "a/b"}) {
        SCOPED_TRACE(app);
        ZUBUtils::pushForceAppConfig("user", app);
        EXPECT_EQ(ZUBUtils::getWritableFilePath("settings.xml"), "");
        EXPECT_EQ(ZUBUtils::getFilePathLocal("settings.xml"), std::nullopt);
        // Shared pictures are still found among the resources.
        EXPECT_EQ(ZUBUtils::getFilePathLocal("shared.png"), "shared.png");
        // Must do nothing under such a name: with "" or "." it would otherwise empty the data
        // folder, settings.xml included, which the last line checks.
        ZUBUtils::deleteAllDocumentsData();
        ZUBUtils::popForceAppConfig();
    }
    EXPECT_EQ(read(path("data/settings.xml")), "the launcher's root folder");
}

TEST_F(ContentFolders, BundledFilesAreNeverRemovedOrMoved) {
    write(path("app/" + kApp + "/level.xml"), "bundled level");
    write(path("common/button.png"), "bundled button");
    write(writable("button.png"), "downloaded button");

    EXPECT_FALSE(ZUBUtils::deleteFilePathLocal("level.xml"));
    // A writable button.png exists too, yet the move is refused as long as the name also belongs
    // to a bundled file.
    EXPECT_FALSE(ZUBUtils::renameFilePathLocal("button.png", "moved.png"));
    EXPECT_EQ(read(path("app/" + kApp + "/level.xml")), "bundled level");
    EXPECT_EQ(read(path("common/button.png")), "bundled button");
    EXPECT_EQ(read(writable("button.png")), "downloaded button");
    EXPECT_FALSE(exists(writable("moved.png")));
}

TEST_F(ContentFolders, WritableCopiesAreRemovedRenamedAndCopiedInsideTheConfigurationsFolder) {
    write(writable("settings.xml"), "new");
    write(writable("settings1.xml"), "kept");
    EXPECT_TRUE(ZUBUtils::deleteFilePathLocal("settings.xml"));
    EXPECT_FALSE(exists(writable("settings.xml")));
    EXPECT_TRUE(ZUBUtils::deleteFilePathLocal("settings.xml"));  // none left is fine

    EXPECT_TRUE(ZUBUtils::renameFilePathLocal("settings1.xml", "settings.xml"));
    EXPECT_EQ(read(writable("settings.xml")), "kept");
    // A missing source counts as success, as with the second delete above, and no target is made.
    EXPECT_TRUE(ZUBUtils::renameFilePathLocal("gone.xml", "other.xml"));  // nothing to move
    EXPECT_FALSE(exists(writable("other.xml")));

    write(path("app/" + kApp + "/OFFLINE/settings.xml"), "offline copy");
    // The target's folder sub does not exist yet; the copy makes it.
    EXPECT_TRUE(ZUBUtils::copyFilePathLocal("OFFLINE/settings.xml", "sub/settings1.xml"));
    EXPECT_EQ(read(writable("sub/settings1.xml")), "offline copy");
    // Only bundled files are copied: a writable one or a missing one is not.
    EXPECT_FALSE(ZUBUtils::copyFilePathLocal("settings.xml", "copy.xml"));
    EXPECT_FALSE(ZUBUtils::copyFilePathLocal("nowhere.xml", "copy.xml"));
    EXPECT_FALSE(exists(writable("copy.xml")));
}

TEST_F(ContentFolders, FoldersAreMadeForNestedNamesAndAFailureSaysSo) {
    // Makes the folders that lead to the file, here ITEM1, and not the file itself.
    EXPECT_TRUE(ZUBUtils::createNewFileDirectoryPath("ITEM1/ITEM3.xml"));
    EXPECT_TRUE(std::filesystem::is_directory(writable("ITEM1")));
    write(writable("blocked"), "a file where a folder should go");
    EXPECT_FALSE(ZUBUtils::createNewFileDirectoryPath("blocked/ITEM3.xml"));

    EXPECT_TRUE(ZUBUtils::createDirectory(path("made")));
    EXPECT_TRUE(ZUBUtils::createDirectory(path("made")));  // already there
    // Unlike createNewFileDirectoryPath, createDirectory makes one level and fails when the parent
    // is missing.
    EXPECT_FALSE(ZUBUtils::createDirectory(path("missing/parent")));
    // The text written to blocked is 31 bytes long. A folder gives -1 just as a missing file does,
    // so that -1 cannot be confused with an empty file's 0.
    EXPECT_EQ(ZUBUtils::fileSize(writable("blocked")), 31);
    EXPECT_EQ(ZUBUtils::fileSize(writable("ITEM1")), -1);
    EXPECT_EQ(ZUBUtils::fileSize(writable("none")), -1);
}

TEST_F(ContentFolders, DeletingAllDocumentsEmptiesOnlyTheActiveConfiguration) {
    write(writable("a/b/c.png"), "x");
    write(writable("d.png"), "y");
    write(path("data/QUIZ/e.png"), "sub-app's");
    write(path("data/config.plist"), "developer's");
    ZUBUtils::deleteAllDocumentsData();
    // The configuration's folder goes too, not just what is in it; later writes have to make it
    // again.
    EXPECT_FALSE(exists(configFolder()));
    // The neighbours in data stay: a sub-app's folder and a loose file beside the configurations.
    EXPECT_EQ(listing(path("data")), (std::vector<std::string>{"QUIZ", "QUIZ/e.png", "config.plist"}));
}
