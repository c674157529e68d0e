#pragma once
// Actions change a node over time. A finite action has a duration; update(t) is handed its progress from 0 to 1.
#include "engine/core/Object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    bool init() { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after it is done.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Seconds since the last step.
    virtual void step(float dt);
    virtual void update(float progress);

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // not counted: the action manager ends its actions before their node goes
    int tag_ = -1;
};

class FiniteAction : public Action {
public:
    float duration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    // An independent copy for a new target, and the action that undoes this one (a copy where none is defined).
    virtual FiniteAction* clone() const = 0;
    virtual FiniteAction* reverse() const { return clone(); }

protected:
    float duration_ = 0;
};

}  // namespace engine
