/*
 * Checks how FileUtils finds names, reads, writes and changes folders, using real files below a
 * temporary folder. Most tests build a Folders, which points the shared FileUtils at fresh
 * writable, app and common folders, then act through it and look at the disk directly. A
 * LogCapture counts log lines where failures are expected, because a failed read or change should
 * report itself once.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "tests/engine/io/TemporaryFolder.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using io_tests::readFile;
using io_tests::TemporaryFolder;
using io_tests::writeFile;
namespace fs = std::filesystem;

namespace {

// A writable folder beside two resource folders (the app's, then the common ones).
struct Folders {
    // Must stay the first member: the three paths below are built from it, and members are
    // initialised in the order they are declared.
    TemporaryFolder root;
    std::string writable = root / "data/";
    std::string app = root / "app/";
    std::string common = root / "common/";
    FileUtils& files = FileUtils::shared();

    // The data/ folder is deliberately not created here; the first test expects it to exist once
    // it has been set as the writable path. FileUtils is shared, so these settings stay in force
    // until the next Folders replaces them.
    Folders() {
        fs::create_directories(app);
        fs::create_directories(common);
        files.setWritablePath(writable);
        files.setResourceFolders({app, common});
    }
};

}  // namespace

TEST(FileUtils, NamesAreLookedUpInTheResourceFoldersInOrder) {
    Folders folders;
    writeFile(folders.app + "both.png", "app");
    writeFile(folders.common + "both.png", "common");
    writeFile(folders.common + "fonts/only.ttf", "font");

    EXPECT_EQ(folders.files.writablePath(), folders.writable);
    EXPECT_TRUE(fs::is_directory(folders.writable));
    // Both folders hold this name, and app comes first in the list, so its copy hides the common
    // one.
    EXPECT_EQ(folders.files.fullPathForFilename("both.png"), folders.app + "both.png");
    EXPECT_EQ(folders.files.fullPathForFilename("fonts/only.ttf"), folders.common + "fonts/only.ttf");
    // A name found nowhere comes back unchanged, so a returned path is no proof that the file
    // exists. An absolute path is also left as it is, even though its last part matches a
    // resource.
    EXPECT_EQ(folders.files.fullPathForFilename("nowhere.png"), "nowhere.png");
    EXPECT_EQ(folders.files.fullPathForFilename("/abs/both.png"), "/abs/both.png");
    EXPECT_EQ(folders.files.getStringFromFile("both.png"), "app");
    EXPECT_TRUE(folders.files.isFileExist("fonts/only.ttf"));
    EXPECT_FALSE(folders.files.isFileExist("nowhere.png"));
    EXPECT_EQ(folders.files.fileSize("fonts/only.ttf"), 4);
}

TEST(FileUtils, AFolderIsNeverAFile) {
    Folders folders;
    testing_support::LogCapture log;
    fs::create_directories(folders.common + "levels");
    writeFile(folders.writable + "ITEM1.xml", "x");

    EXPECT_TRUE(folders.files.isDirectoryExist("levels"));
    EXPECT_FALSE(folders.files.isFileExist("levels"));
    EXPECT_FALSE(folders.files.isDirectoryExist(folders.writable + "ITEM1.xml"));
    // The size -1 sets "no such file" apart from an empty file, whose size is 0.
    EXPECT_EQ(folders.files.fileSize("levels"), -1);
    EXPECT_FALSE(folders.files.getFileData("levels"));
    // The single line belongs to the failed read; asking whether something exists or how large it
    // is logs nothing.
    EXPECT_EQ(log.lines().size(), 1u);

    fs::create_directories(folders.writable + "ITEM2");
    // File calls must not act on a folder, nor folder calls on a file. The disk is checked after
    // each refusal because a false result alone would not show that the entry survived.
    EXPECT_FALSE(folders.files.removeFile(folders.writable + "ITEM2"));
    EXPECT_FALSE(folders.files.writeFileAtomically(folders.writable + "ITEM2", "x"));
    EXPECT_TRUE(fs::is_directory(folders.writable + "ITEM2"));
    EXPECT_FALSE(folders.files.removeDirectory(folders.writable + "ITEM1.xml"));
    EXPECT_TRUE(fs::is_regular_file(folders.writable + "ITEM1.xml"));
}

TEST(FileUtils, ReadingGivesTheWholeFileOrNothingWithOneLogLine) {
    Folders folders;
    // The explicit length of 4 keeps the zero byte; without it the string would end after the "a".
    std::string binary("a\0b\xff", 4);
    writeFile(folders.writable + "blob", binary);

    // The limit is inclusive: 4 bytes pass with a limit of 4, while a limit of 3 below refuses the
    // file instead of cutting it short.
    auto bytes = folders.files.getFileData(folders.writable + "blob", 4);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);

    testing_support::LogCapture log;
    EXPECT_FALSE(folders.files.getFileData(folders.writable + "blob", 3));
    EXPECT_EQ(log.count("above the limit"), 1);
    EXPECT_FALSE(folders.files.getFileData("missing.plist"));
    EXPECT_EQ(log.count("missing.plist"), 1);
    // A missing file and an empty one give the same string here, so a caller who must tell them
    // apart needs getFileData. This call adds the third log line.
    EXPECT_EQ(folders.files.getStringFromFile("missing.plist"), "");
    EXPECT_EQ(log.lines().size(), 3u);

    writeFile(folders.writable + "empty", "");
    auto empty = folders.files.getFileData(folders.writable + "empty");
    // A file without bytes is a successful read: the result is set, and the data inside it is
    // empty.
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(FileUtils, AtomicWritesReplaceTheFileAndLeaveNothingElse) {
    Folders folders;
    testing_support::LogCapture log;
    // Relative names land in the writable folder.
    ASSERT_TRUE(folders.files.writeFileAtomically("WINDLEHARBOR.plist", "first"));
    ASSERT_TRUE(folders.files.writeFileAtomically(folders.writable + "WINDLEHARBOR.plist", "second"));
    EXPECT_EQ(readFile(folders.writable + "WINDLEHARBOR.plist"), "second");
    // The whole listing is compared, so a temporary file left beside the target would fail the
    // test.
    EXPECT_EQ(folders.files.listFolder(folders.writable), std::vector<std::string>{"WINDLEHARBOR.plist"});
    // A temporary file made with a call such as mkstemp is readable by its owner alone, and a
    // rename keeps that mode, so the read permission for others is checked separately.
    EXPECT_EQ(fs::status(folders.writable + "WINDLEHARBOR.plist").permissions() & fs::perms::others_read,
              fs::perms::others_read);

    // Missing parent folders are not created by a write. The one log line also shows that the two
    // successful writes logged nothing.
    EXPECT_FALSE(folders.files.writeFileAtomically(folders.writable + "no/such/folder/file", "x"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FileUtils, AFailedWriteLeavesTheOldFileWhole) {
    Folders folders;
    std::string target = folders.writable + "settings.xml";
    writeFile(target, "old settings");
    // A file-size limit makes the write itself fail part way, even for root.
    std::signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes is less than the 10000 written below, so the write starts and then fails. With
    // SIGXFSZ ignored, the failure arrives as an error from the write instead of ending the
    // process.
    rlimit limit{.rlim_cur = 4096, .rlim_max = RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    testing_support::LogCapture log;
    EXPECT_FALSE(folders.files.writeFileAtomically(target, std::string(10000, 'n')));
    EXPECT_EQ(readFile(target), "old settings");
    // The part that was written before the failure must be cleaned up too, not just kept out of
    // the target.
    EXPECT_EQ(folders.files.listFolder(folders.writable), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(FileUtils, AWriteIntoAReadOnlyFolderLeavesTheOldFileWhole) {
    Folders folders;
    std::string target = folders.writable + "settings.xml";
    writeFile(target, "old settings");
    // Where the immutable flag cannot be set, removing the write permission does the same job,
    // except for root, who is not held back by permission bits. Root therefore skips the test.
    if (!TemporaryFolder::setImmutable(folders.writable, true)) {
        fs::permissions(folders.writable, fs::perms::owner_read | fs::perms::owner_exec);
        if (geteuid() == 0) GTEST_SKIP() << "no way to make a folder read-only for root here";
    }

    testing_support::LogCapture log;
    EXPECT_FALSE(folders.files.writeFileAtomically(target, "new settings"));
    // Renaming changes the folder's entries just as writing a new file does, so it has to fail as
    // well, with a log line of its own.
    EXPECT_FALSE(folders.files.renameFile(target, folders.writable + "settings1.xml"));
    EXPECT_EQ(readFile(target), "old settings");
    EXPECT_EQ(folders.files.listFolder(folders.writable), std::vector<std::string>{"settings.xml"});
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(FileUtils, BundledResourcesRefuseEveryChange) {
    Folders folders;
    writeFile(folders.app + "OFFLINE/settings.xml", "bundled");
    writeFile(folders.writable + "download.png", "downloaded");
    // A link from the writable folder into the bundle must not open a way in.
    fs::create_directory_symlink(folders.app + "OFFLINE", folders.writable + "linked");

    testing_support::LogCapture log;
    EXPECT_FALSE(folders.files.writeFileAtomically(folders.app + "OFFLINE/settings.xml", "changed"));
    EXPECT_FALSE(folders.files.writeFileAtomically(folders.app + "new.png", "x"));
    // The path starts with the writable folder's spelling, yet ".." leads into app. Comparing the
    // beginning of the string would let it through.
    EXPECT_FALSE(folders.files.writeFileAtomically(folders.writable + "../app/OFFLINE/settings.xml", "changed"));
    EXPECT_FALSE(folders.files.writeFileAtomically("linked/settings.xml", "changed"));
    EXPECT_FALSE(folders.files.removeFile(folders.app + "OFFLINE/settings.xml"));
    // Moving a file out of the bundle changes the bundle as much as moving one in, so both ends of
    // a rename are checked.
    EXPECT_FALSE(folders.files.renameFile(folders.app + "OFFLINE/settings.xml", folders.writable + "settings1.xml"));
    EXPECT_FALSE(folders.files.renameFile(folders.writable + "download.png", folders.common + "download.png"));
    EXPECT_FALSE(folders.files.createDirectories(folders.common + "ITEM1"));
    EXPECT_FALSE(folders.files.removeDirectory(folders.app + "OFFLINE"));
    // Removing a folder that holds a bundle would take the bundle with it.
    EXPECT_FALSE(folders.files.removeDirectory(folders.root.path()));
    // Ten calls were refused and each logged one line. Nine lines say "read-only"; removing the
    // parent of the bundles is refused in other words.
    EXPECT_EQ(log.count("read-only"), 9);
    EXPECT_EQ(log.lines().size(), 10u);

    EXPECT_EQ(readFile(folders.app + "OFFLINE/settings.xml"), "bundled");
    EXPECT_EQ(folders.files.listFolder(folders.app), std::vector<std::string>{"OFFLINE"});
    EXPECT_FALSE(fs::exists(folders.common + "ITEM1"));
    EXPECT_TRUE(fs::exists(folders.writable + "download.png"));
}

TEST(FileUtils, FoldersAreMadeListedRenamedAndRemovedInTheWritableFolder) {
    Folders folders;
    ASSERT_TRUE(folders.files.createDirectories("WINDLEHARBOR/ITEM1"));
    // Creating a folder that is already there counts as success.
    EXPECT_TRUE(folders.files.createDirectories("WINDLEHARBOR/ITEM1"));
    ASSERT_TRUE(folders.files.writeFileAtomically("WINDLEHARBOR/ITEM1/ITEM3.xml", "level"));
    ASSERT_TRUE(folders.files.writeFileAtomically("WINDLEHARBOR/settings.xml", "today"));
    ASSERT_TRUE(folders.files.writeFileAtomically("WINDLEHARBOR/settings1.xml", "yesterday"));

    EXPECT_EQ(folders.files.listFolder(folders.writable + "WINDLEHARBOR"),
              (std::vector<std::string>{"ITEM1", "settings.xml", "settings1.xml"}));
    // The target already exists, and the rename replaces it: "yesterday" gives way to "today".
    ASSERT_TRUE(folders.files.renameFile("WINDLEHARBOR/settings.xml", "WINDLEHARBOR/settings1.xml"));
    EXPECT_EQ(readFile(folders.writable + "WINDLEHARBOR/settings1.xml"), "today");
    // Removing a file that is gone reports false, whereas removing a folder that is gone, further
    // down, reports true.
    EXPECT_FALSE(folders.files.removeFile("WINDLEHARBOR/settings.xml"));
    EXPECT_TRUE(folders.files.removeFile("WINDLEHARBOR/settings1.xml"));

    // The folder still holds ITEM1/ITEM3.xml, so the removal has to take everything below it.
    EXPECT_TRUE(folders.files.removeDirectory(folders.writable + "WINDLEHARBOR"));
    EXPECT_FALSE(fs::exists(folders.writable + "WINDLEHARBOR"));
    EXPECT_TRUE(folders.files.removeDirectory(folders.writable + "WINDLEHARBOR"));
    EXPECT_TRUE(folders.files.listFolder(folders.writable + "WINDLEHARBOR").empty());
    EXPECT_TRUE(fs::is_directory(folders.writable));
}

TEST(FileUtils, InsideHoldsBothBySpellingAndAfterFollowingLinks) {
    TemporaryFolder root;
    fs::create_directories(root / "data/WINDLEHARBOR");
    fs::create_directories(root / "outside");
    // One link leads from the folder to the outside, the other from the outside into the folder.
    // Together they show that neither the spelling nor the resolved path is enough alone.
    fs::create_directory_symlink(root / "outside", root / "data/escape");
    fs::create_directory_symlink(root / "data/WINDLEHARBOR", root / "alias");
    std::string data = root / "data";

    struct Case {
        std::string folder, path;
        bool inside;
    };
    // A folder counts as inside itself, and a path need not exist yet, as "new/file" shows. In
    // "WINDLEHARBOR/../../outside/file" the first ".." returns to data and the second leaves it.
    const Case cases[] = {
        {data, data + "/WINDLEHARBOR/ITEM1/ITEM3.xml", true},
        {data + "/", data + "/new/file", true},
        {data, data, true},
        {data, data + "/WINDLEHARBOR/../../outside/file", false},
        {data, data + "/escape/file", false},   // a link out of the folder
        {data, root / "database/file", false},  // a longer name is not a folder below
        {data, root / "alias/file", false},     // a link into the folder, spelled outside it
        {data, "relative/file", false},
        {"", data, false},
        {data, "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isInside(c.folder, c.path), c.inside) << c.folder << " " << c.path;
}
