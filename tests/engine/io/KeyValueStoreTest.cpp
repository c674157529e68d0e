/*
 * Checks a store of typed settings kept in a property list file: round trips, the shared instance,
 * files that do not parse, and use from several threads. Each test works in its own temporary
 * folder, changes values through one store, flushes it, and judges the result with another store
 * on the same path, so that the values come from disk and not from memory. Setters change memory
 * alone, so a flush has to come before the other store reads.
 */
#include "engine/io/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/io/FileUtils.h"
#include "tests/engine/io/TemporaryFolder.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using io_tests::readFile;
using io_tests::writeFile;
namespace fs = std::filesystem;

TEST(KeyValueStore, ValuesRoundTripThroughTheFileWhichIsReadOnFirstUse) {
    io_tests::TemporaryFolder folder;
    std::string path = folder / "store.plist";
    // Had the constructor read the file, it would have found none, and the checks after the block
    // would see fallbacks.
    KeyValueStore later(path);  // made now, but reads nothing until it is used

    {
        KeyValueStore store(path);
        store.setString("NAME", "a <b> & c");
        store.setInt("COUNT_COLORS", 5);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // a plain minus sign would give a wider type.
        store.setInt("NEGATIVE", -2147483647 - 1);
        store.setFloat("VOLUME", 0.25f);
        store.setDouble("PRECISE", 0.1);
        store.setBool("MUSIC", true);
        store.setString("TO_REMOVE", "x");
        store.remove("TO_REMOVE");
        EXPECT_EQ(store.getInt("COUNT_COLORS"), 5);  // before any flush
        EXPECT_FALSE(fs::exists(path));              // written only by flush()
        ASSERT_TRUE(store.flush());
    }

    EXPECT_EQ(later.getString("NAME"), "a <b> & c");
    EXPECT_EQ(later.getInt("COUNT_COLORS", 3), 5);
    EXPECT_EQ(later.getInt("NEGATIVE"), -2147483647 - 1);
    EXPECT_EQ(later.getFloat("VOLUME"), 0.25f);
    // Compared exactly: 0.1 has no finite binary form, so the file must carry enough digits to
    // give back the same double.
    EXPECT_EQ(later.getDouble("PRECISE"), 0.1);
    EXPECT_TRUE(later.getBool("MUSIC"));
    EXPECT_FALSE(later.contains("TO_REMOVE"));
    // Missing keys and values of another kind give the fallback.
    EXPECT_EQ(later.getInt("MISSING", 3), 3);
    EXPECT_EQ(later.getInt("NAME", 3), 3);
    EXPECT_EQ(later.getDouble("NAME", 1.5), 1.5);
    EXPECT_TRUE(later.getBool("MISSING", true));
    // A number asked for as a string is converted; the reverse, text that is no number, gives the
    // fallback.
    EXPECT_EQ(later.getString("COUNT_COLORS"), "5");
}

TEST(KeyValueStore, TheSharedStoreLivesInTheWritableFolder) {
    io_tests::TemporaryFolder folder;
    // Set before the shared store is used, so that its file falls in this folder. The folder does
    // not exist yet and is given without a closing slash.
    FileUtils::shared().setWritablePath(folder / "data");
    KeyValueStore::shared().setInt("COUNT_COLORS", 4);
    ASSERT_TRUE(KeyValueStore::shared().flush());
    std::string path = folder / "data/" + std::string(KeyValueStore::kDefaultFileName);
    EXPECT_EQ(KeyValueStore::shared().path(), path);
    EXPECT_EQ(KeyValueStore(path).getInt("COUNT_COLORS"), 4);
}

TEST(KeyValueStore, AnUnreadableFileIsKeptAsideAndNeverOverwritten) {
    // The third case is well-formed but has an array at its root; the last is a file that exists
    // with no bytes in it, which is not treated like a missing one.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not a list"},
        {"cut short", "<plist><dict><key>COINS</key><string>12"},
        {"not a dictionary", "<plist><array/></plist>"},
        {"empty", ""},
    };
    for (const auto& [what, content] : cases) {
        io_tests::TemporaryFolder folder;
        std::string path = folder / "store.plist";
        writeFile(path, content);
        // The first name for a kept file is already taken, so the store must pick ".unreadable2"
        // and leave the older copy alone.
        writeFile(path + ".unreadable", "an older one");

        testing_support::LogCapture log;
        KeyValueStore store(path);
        // This read is what loads the file, so the checks on the log and on the kept copy have to
        // follow it.
        EXPECT_EQ(store.getInt("COINS", 7), 7) << what;
        EXPECT_EQ(log.count("kept aside"), 1) << what;
        EXPECT_EQ(readFile(path + ".unreadable2"), content) << what;
        EXPECT_EQ(readFile(path + ".unreadable"), "an older one") << what;

        store.setInt("COINS", 1);
        ASSERT_TRUE(store.flush()) << what;
        EXPECT_EQ(KeyValueStore(path).getInt("COINS"), 1) << what;
        EXPECT_EQ(readFile(path + ".unreadable2"), content) << what;
    }
}

TEST(KeyValueStore, SeveralThreadsShareOneStore) {
    io_tests::TemporaryFolder folder;
    KeyValueStore store(folder / "store.plist");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < 200; ++i) {
                std::string key = "K" + std::to_string(t);
                store.setInt(key, i);
                EXPECT_EQ(store.getInt(key), i);
                if (i % 50 == 0) {
                    EXPECT_TRUE(store.flush());
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The last flush inside a thread happens at i = 150; the values 151 to 199 reach the file
    // through this one.
    ASSERT_TRUE(store.flush());
    KeyValueStore reread(folder / "store.plist");
    for (int t = 0; t < 4; ++t) EXPECT_EQ(reread.getInt("K" + std::to_string(t)), 199);
}
