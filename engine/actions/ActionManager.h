#pragma once
// Runs the actions of every node. Callbacks of actions may stop actions, remove their own node or change the scene:
// the node and the action being stepped are held until the step is over. Nodes take their turns in the order in
// which they got their first action, and a node's actions in the order they were run; an action run during
// update() takes its first step in the next one. A node that has actions already keeps its paused state when it
// is given another.
#include "engine/core/Object.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Object {
public:
    static ActionManager* create();
    bool init() { return true; }
    ~ActionManager() override;

    void update(float dt);

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActions(const Node* target);
    Action* actionByTag(int tag, const Node* target) const;
    int runningActionCount(const Node* target) const;

    void pause(const Node* target);
    void resume(const Node* target);

private:
    struct Impl;
    Impl* impl_ = nullptr;
    Impl& impl() const;
};

}  // namespace engine
