// A process killed while it saves leaves the old or the new data whole, never a mix or a cut.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "framework/data/ZUBUserData.h"
#include "framework/utils/Pattern.h"
#include "tests/framework/settings/support/StoreFixture.h"

namespace {

// Runs init() on a fresh instance in the parent process, so what it holds comes from the file the
// killed child left behind.
class Restarted : public ZUBUserData {
public:
    Restarted() { init(); }
};

constexpr int kEntries = 300;

class UserDataFlushKillTest : public testing_support::StoreFixture {};

TEST_F(UserDataFlushKillTest, KilledWhileFlushingTheFileReadsBackWhole) {
    // The fixed seed repeats the same delays on every run, though where in a save the kill lands
    // still depends on scheduling.
    std::mt19937 random(7);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop; only SIGKILL ends it, so it never runs the assertions
        // or the fixture's cleanup.
        if (child == 0) {
            // Every save holds one generation in all entries, so a mixed or cut file shows.
            auto* data = ZUBUserData::sharedZUBUserData();
            for (int generation = 0;; ++generation) {
                // In generation 3 every value is "3-" and 120 m's, so one save carries 300 * 120 =
                // 36,000 filler characters.
                for (int i = 0; i < kEntries; ++i)
                    data->setStringForKey(
                        framework::fillPattern("LEVEL_%d_MARK", i),
                        framework::fillPattern("%d-%s", {std::int64_t{generation}, std::string(120, 'm')}));
                data->flush();
                // Sent only after the first flush() has returned, so the parent doesn't start its
                // countdown before one save has been attempted.
                if (generation == 0) (void)!write(ready[1], "r", 1);
            }
        }
        // With the parent's copy of the write end closed, a child that dies early makes read()
        // return 0 and the test fails instead of waiting forever.
        close(ready[1]);
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end makes sure nobody is still writing when the file is read.
        waitpid(child, &status, 0);

        Restarted store;
        const auto& table = store.table();
        // 300 entries and the ENCODED_XML marker make 301.
        ASSERT_EQ(table.size(), std::size_t(kEntries + 1)) << "round " << round;
        // The reference value comes from the first entry that isn't the marker, since the marker
        // holds no generation.
        std::string generation =
            table.begin()->first == "ENCODED_XML" ? std::next(table.begin())->second : table.begin()->second;
        for (const auto& [key, value] : table) {
            if (key == "ENCODED_XML") continue;
            ASSERT_EQ(value, generation) << key << " in round " << round;
        }
        // atoi() stops at the dash, so "12-mmm" gives 12.
        lastSeen = std::atoi(generation.c_str());
    }
    EXPECT_GE(lastSeen, 0);
}

}  // namespace
