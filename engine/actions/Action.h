#pragma once
// Actions change a node over time. A finite action has a duration; update(t) is handed its progress from 0 to 1,
// and exactly 1 at its end, where to-actions land exactly on their value. An ease may hand values beyond 0 and 1.
// Composite actions drive their parts through update() alone; only the action that a node runs is stepped.
#include "engine/core/Object.h"

namespace engine {

class Node;

class Action : public Object {
public:
    bool init() { return true; }
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after it is done. It leaves the target null, which is how a
    // composite action learns, after a callback, that it was stopped under its feet.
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
    // Both are autoreleased.
    virtual FiniteAction* clone() const = 0;
    virtual FiniteAction* reverse() const { return clone(); }

protected:
    float duration_ = 0;
};

// An action that takes time. Its progress reaches exactly 1 on the step that uses up its duration.
class IntervalAction : public FiniteAction {
public:
    explicit IntervalAction(float duration) { duration_ = duration > 0 ? duration : 0; }
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double elapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
};

// An action that happens at once, on its first step.
class InstantAction : public FiniteAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace engine
