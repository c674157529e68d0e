/*
 * Checks the scheduler's timers and per-frame updates: when they run, how much time they are
 * handed, in what order, and what happens when callbacks change the registrations. Most tests
 * register through a node, whose presence on stage decides whether its timers run. Two use a
 * Scheduler directly, with the address of a local as the key, and must take their registrations
 * back before those locals go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Frames.h"

using namespace engine;
using frames::tick;

namespace {
// One call of a timer: the frame it came in, counted from 1, and the time it was handed.
struct TimerRun {
    int frame;
    float handed;
};
}  // namespace

TEST(Timers, AreHandedTheTimeSinceTheyLastRanAndKeepTheirCounts) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay, step;
        int frames;
        std::vector<TimerRun> runs;
        bool scheduledAfter;
    };
    // A timer runs in the first frame that reaches its interval and is handed all the time
    // gathered, then counts from zero. With 0.5 s and steps of 0.2 s it runs at 0.6 s, and the
    // extra 0.1 s is not carried over, or the next run would come in frame 5 instead of 6. Repeats
    // come on top of the first run, so two repeats make three runs.
    const Case cases[] = {
        {"interval outlasting steps", 0.5f, Scheduler::kRepeatForever, 0, 0.2f, 7, {{3, 0.6f}, {6, 0.6f}}, true},
        {"every frame, two repeats", 0, 2, 0, 0.1f, 5, {{1, 0.1f}, {2, 0.1f}, {3, 0.1f}}, false},
        {"delay then interval", 0.3f, 1, 0.5f, 0.2f, 8, {{3, 0.6f}, {5, 0.4f}}, false},
        {"once after a delay", 0, 0, 1.0f, 0.25f, 6, {{4, 1.0f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> node = frames::runningNode();
        std::vector<TimerRun> runs;
        int frame = 0;
        node->schedule(
            "t",
            [&](float dt) {
                runs.push_back({frame, dt});
            },
            c.interval, c.repeat, c.delay);
        // The loop counts in the outer variable because the callback captures it by reference to
        // record the current frame.
        for (frame = 1; frame <= c.frames; ++frame) tick(c.step);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].frame, c.runs[i].frame) << "run " << i;
            EXPECT_NEAR(runs[i].handed, c.runs[i].handed, 1e-5f) << "run " << i;
        }
        EXPECT_EQ(node->isScheduled("t"), c.scheduledAfter);
    }
}

TEST(Timers, UpdatesRunFirstByPriorityThenArrivalAndTimersAfter) {
    std::vector<std::string> order;
    Scheduler& s = defaults::scheduler();
    // Only the addresses of these serve, as keys; the values are never read. One key may hold an
    // update and a timer together, as a does.
    int a, b, c, d;
    s.schedule(
        &a, "timer", [&](float) { order.push_back("timer"); }, 0, Scheduler::kRepeatForever, 0, false);
    s.scheduleUpdate(
        &a, 5, [&](float) { order.push_back("5"); }, false);
    s.scheduleUpdate(
        &b, -1, [&](float) { order.push_back("-1"); }, false);
    s.scheduleUpdate(
        &c, 0, [&](float) { order.push_back("0 first"); }, false);
    s.scheduleUpdate(
        &d, 0, [&](float) { order.push_back("0 second"); }, false);
    tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"-1", "0 first", "0 second", "5", "timer"}));

    order.clear();
    s.unscheduleUpdate(&c);
    s.pause(&d);
    tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"-1", "5", "timer"}));
    // The scheduler is shared with the other tests and the callbacks refer to locals here, so a
    // registration left behind would be called after they are gone. The paused d is still
    // registered and needs removing too.
    s.unscheduleAll(&a), s.unscheduleAll(&b), s.unscheduleAll(&d);
}

TEST(Timers, RescheduleChangesTheIntervalAndKeepsTheCallback) {
    Ref<Node> node = frames::runningNode();
    int first = 0, second = 0;
    node->schedule(
        "t", [&](float) { ++first; }, 1.0f);
    node->schedule(
        "t", [&](float) { ++second; }, 0.25f);
    // The second schedule under the same key only shortens the interval, so the first callback
    // runs in both frames and the new one is dropped.
    tick({0.25f, 0.25f});
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}

TEST(Timers, AOneShotArmedAgainFromItsOwnCallbackRunsAgain) {
    // A countdown: each step schedules the next under the same key.
    Ref<Node> node = frames::runningNode();
    int steps = 0;
    std::function<void(float)> step = [&](float) {
        // The key is armed again while its one-shot is still running, so ending the old run must
        // not remove the new registration.
        if (++steps < 3) node->scheduleOnce("countdown", step, 1.0f);
    };
    node->scheduleOnce("countdown", step, 1.0f);
    // The fourth frame has nothing left to run and shows that the countdown stops at three.
    tick({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(node->isScheduled("countdown"));
}

TEST(Timers, WaitWhileTheNodeIsNotRunningAndEndWithIt) {
    int runs = 0;
    {
        // The inner block holds the node's last reference, so leaving it frees the node with both
        // a timer and an update still registered.
        Ref<Node> node = Node::create();
        node->schedule("t", [&](float) { ++runs; });
        node->scheduleUpdate();
        tick({0.1f, 0.1f});
        EXPECT_EQ(runs, 0);
        node->onEnter();
        tick(0.1f);
        EXPECT_EQ(runs, 1);
        node->onExit();
        tick(0.1f);
        EXPECT_EQ(runs, 1);
        node->onEnter();
        tick(0.1f);
        EXPECT_EQ(runs, 2);
    }
    tick(0.1f);  // the node is gone: its registrations with it
    EXPECT_EQ(runs, 2);
}

TEST(Timers, CallbacksMayUnscheduleAnythingAndFreeTheirOwner) {
    Ref<Node> parent = frames::runningNode();
    Node* child = Node::create();
    parent->addChild(child);
    Ref<Node> other = frames::runningNode();
    AutoreleasePool::current().drain();  // the parent is now the child's only holder

    std::vector<std::string> calls;
    child->schedule("self", [&](float) {
        calls.push_back("self");
        child->unschedule("self");
    });
    child->schedule("free", [&](float) {
        calls.push_back("free");
        parent->removeChild(child);  // the child goes now, its next timer with it
    });
    child->schedule("later", [&](float) { calls.push_back("never"); });
    other->schedule("other", [&](float) {
        calls.push_back("other");
        other->unscheduleAll();
        // A timer added during a callback waits for the next frame, so "added" is missing from the
        // first frame's list.
        other->schedule("added", [&](float) { calls.push_back("added"); });
    });
    tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "free", "other"}));
    tick(0.1f);
    EXPECT_EQ(calls.back(), "added");
    EXPECT_EQ(parent->childCount(), 0u);
}

TEST(Timers, ANestedSchedulerKeepsItsOwnClock) {
    Ref<Node> service = frames::runningNode();
    Ref<Scheduler> own = Scheduler::create();
    own->setTimeScale(2);
    std::vector<float> handed;
    int key;
    own->schedule(
        &key, "tick", [&](float dt) { handed.push_back(dt); }, 0.5f, Scheduler::kRepeatForever, 0, false);
    // The nested scheduler advances only when update is called, here once a frame from the
    // service's timer.
    service->schedule("clock", [&](float dt) { own->update(dt); });
    tick({0.1f, 0.1f, 0.1f});  // the nested clock runs twice as fast: 0.2, 0.4, 0.6
    ASSERT_EQ(handed.size(), 1u);
    // The timer is handed time on the nested clock: 0.6 s, although only 0.3 s passed outside.
    EXPECT_NEAR(handed[0], 0.6f, 1e-5f);
    own->unscheduleAll(&key);
}
