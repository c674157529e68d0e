/*
 * Checks how actions live and end on a node: when they are given time, how they are found and
 * stopped, and what a callback may do to them. The tests give a node some actions, advance the
 * shared clocks with tick and read the node back. Within a tick timers run before actions, which
 * decides when a newly started action first moves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Frames.h"
#include "engine/actions/Actions.h"

using namespace engine;
using frames::tick;

TEST(ActionLife, ActionsWaitOffStageRunAfterEnterAndCanBeResumedByHand) {
    Ref<Node> node = Node::create();
    node->runAction(moveBy(1, {100, 0}));
    tick(0.5f);
    EXPECT_EQ(node->position().x, 0);
    // The half second spent off stage is not owed to the action: the next 0.5 s brings it to 50,
    // not 100.
    node->onEnter();
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 50);
    node->onExit();
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->position().x, 50);
    node->resumeTimersAndActions();  // by hand, still off stage
    tick(0.25f);
    EXPECT_FLOAT_EQ(node->position().x, 75);
    tick(1);
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST(ActionLife, TagsFindAndStopActions) {
    Ref<Node> node = frames::runningNode();
    Action* fade = node->runAction(fadeTo(1, 0));
    fade->setTag(7);
    node->runAction(moveBy(1, {10, 0}));
    EXPECT_EQ(node->actionByTag(7), fade);
    EXPECT_EQ(node->runningActionCount(), 2);
    node->stopActionByTag(7);
    EXPECT_EQ(node->actionByTag(7), nullptr);
    tick(1);
    // No tick passed before the fade was stopped, and stopping it does not jump to its end, so the
    // opacity never left 255.
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_FLOAT_EQ(node->position().x, 10);
}

// Each callback does something drastic in the middle of a composite action; the rest of that action, and the
// node's later actions, must neither run on a stopped action nor touch a freed node.
TEST(ActionLife, CallbacksMayStopActionsAndRemoveTheirNode) {
    struct Case {
        const char* name;
        std::function<FiniteAction*(Node* node, Node* parent)> drastic;
        bool nodeStays;
    };
    const Case cases[] = {
        {"stops all actions", [](Node* node, Node*) { return call([node] { node->stopAllActions(); }); }, true},
        {"removes its node", [](Node* node, Node*) { return call([node] { node->removeFromParent(); }); }, false},
        {"empties the parent", [](Node*, Node* parent) { return call([parent] { parent->removeAllChildren(); }); },
         false},
        {"removes itself", [](Node*, Node*) { return removeSelf(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Node> parent = frames::runningNode();
        Node* node = Node::create();
        parent->addChild(node);
        int later = 0;
        node->runAction(repeatForever(sequence(delay(0.1f), c.drastic(node, parent.get()), call([&] { ++later; }))));
        node->runAction(sequence(delay(0.1f), moveBy(0.5f, {10, 0}), call([&] { ++later; })));
        AutoreleasePool::current().drain();  // the parent is the node's only holder: removal frees it mid-step
        // The drastic callback falls due at 0.1 s, midway through the second frame. Where it
        // removes the node, that node is freed, so only the parent may be used from here on.
        tick({0.05f, 0.1f});
        EXPECT_EQ(later, 0);
        EXPECT_EQ(parent->childCount(), c.nodeStays ? 1u : 0u);
        // The second action would count at 0.1 + 0.5 = 0.6 s. These frames reach 1.15 s, so a zero
        // shows that it died too.
        tick({0.5f, 0.5f});
        EXPECT_EQ(later, 0);
    }
}

TEST(ActionLife, AnActionRunFromACallbackStartsNextFrameAndATimerActionTheSameFrame) {
    Ref<Node> node = frames::runningNode();
    node->runAction(call([&] { node->runAction(moveBy(1, {10, 0})); }));
    // The callback runs during the action pass, so the move it adds gets none of this frame's
    // time.
    tick(0.5f);
    EXPECT_EQ(node->position().x, 0);
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->position().x, 5);

    node->scheduleOnce(
        "start",
        [&](float) {
            node->runAction(moveBy(1, {0, 10}));
        },
        0);
    // The timer adds the move before the action pass, so the move takes this frame's whole 0.5 s
    // and stands at 5 of 10.
    tick(0.5f);
    EXPECT_FLOAT_EQ(node->position().y, 5);
}
