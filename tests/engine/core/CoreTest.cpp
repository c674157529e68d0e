/*
 * Tests the object pool, the value tree, the settable clock and the main-thread queue by direct
 * calls. The pool, the clock and the queue are reached through static or free functions, so their
 * state is shared; the clock test sets its own start time, and the pool and queue tests drain what
 * they put in.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

using namespace engine;

namespace {
// Adds one to an outside counter when destroyed, so the counter has to outlive the object.
struct Probe : Object {
    explicit Probe(int* freed) : freed_(freed) {}
    ~Probe() override { ++*freed_; }
    bool init() { return true; }
    int* freed_;
};
struct Refuses : Object {
    bool init() { return false; }
};
}  // namespace

TEST(Objects, PoolKeepsAnObjectToTheEndOfTheFrameAndARefBeyondIt) {
    int freed = 0;
    Probe* kept = make<Probe>(&freed);
    Ref<Probe> holder = kept;
    make<Probe>(&freed);
    EXPECT_EQ(freed, 0);
    // Draining drops the pool's references. The second probe had no other and dies, so freed
    // becomes 1; the first lives on with holder's single reference.
    AutoreleasePool::current().drain();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(kept->referenceCount(), 1);
    holder.reset();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(make<Refuses>(), nullptr);
}

TEST(Values, LookupsNeverFailAndConvert) {
    ValueDictionary level{{"ROWS", "7"}, {"PUZZLE", ValueArray{1, "2", 3.5}}};
    Value tree(level);
    EXPECT_EQ(tree["ROWS"].asInt(), 7);
    EXPECT_EQ(tree["PUZZLE"][1].asInt(), 2);
    // 3.5 is cut to 3, not rounded to 4.
    EXPECT_EQ(tree["PUZZLE"][2].asInt(), 3);
    EXPECT_TRUE(tree["MISSING"][4]["deeper"].isNull());
    EXPECT_EQ(tree["ROWS"][0].size(), 0u);
    EXPECT_EQ(Value("abc").asInt(-1), -1);
    EXPECT_EQ(Value("1e999").asDouble() > 1e300, true);
    EXPECT_EQ(Value(1e300).asInt(5), 5);  // out of range keeps the fallback instead of overflowing
    EXPECT_FALSE(Value("NO").asBool(true));
    EXPECT_TRUE(Value("").asBool(true));
}

TEST(Clocks, ManualClockMovesOnlyWhenAdvancedAndSetsTheCalendar) {
    Clock::setManual(0);
    Clock::setLocal(2026, 1, 31, 13, 30);
    double start = Clock::monotonic();
    std::tm local = Clock::localTime();
    EXPECT_EQ(local.tm_year + 1900, 2026);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 31);
    EXPECT_EQ(local.tm_hour, 13);
    // 13:30 plus 11 hours is 00:30 the next day, so January 31 rolls over to the 1st.
    Clock::advance(11 * 3600.0);
    EXPECT_EQ(Clock::localTime().tm_mday, 1);
    EXPECT_DOUBLE_EQ(Clock::monotonic() - start, 11 * 3600.0);
}

TEST(MainQueue, TasksPostedFromManyThreadsAllRunOnTheDrainingThread) {
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&ran] {
            for (int i = 0; i < 250; ++i) postToMainThread([&ran] { ++ran; });
        });
    // Joining first guarantees that all 4 * 250 tasks are queued before the drain. The plain int
    // needs no lock because only the draining thread changes it.
    for (auto& thread : threads) thread.join();
    // A task posted while draining waits for the next drain.
    postToMainThread([&ran] { postToMainThread([&ran] { ran += 1000; }); });
    drainMainThreadQueue();
    EXPECT_EQ(ran, 1000);
    drainMainThreadQueue();
    EXPECT_EQ(ran, 2000);
}
