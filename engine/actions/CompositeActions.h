#pragma once
// Actions made of actions: one after another, together, repeated, and waiting. Each part belongs to one composite.
// A part begins when it is reached, so a to-action in a sequence starts from where the one before it left the
// node. After each part's step a composite checks that it still runs, since a callback may have stopped it.
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Delay : public IntervalAction {
public:
    explicit Delay(float duration) : IntervalAction(duration) {}
    FiniteAction* clone() const override;
};

// Parts that are due run in the same step, so instants that follow one another run together.
class Sequence : public IntervalAction {
public:
    explicit Sequence(const std::vector<FiniteAction*>& parts);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    std::vector<Ref<FiniteAction>> parts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Parts start together; the whole lasts as long as the longest.
class Spawn : public IntervalAction {
public:
    explicit Spawn(const std::vector<FiniteAction*>& parts);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    std::vector<Ref<FiniteAction>> parts_;
    std::vector<bool> finished_;
};

// Runs its part `times` times. A part of no length runs once a step, not all at once.
class Repeat : public IntervalAction {
public:
    Repeat(FiniteAction* part, unsigned times);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    bool finishRun();  // false when the run's end stopped this action
    Ref<FiniteAction> part_;
    unsigned times_, done_ = 0;
};

// Runs its part again and again, carrying time over from one run to the next. A part of no length runs once a step.
class RepeatForever : public Action {
public:
    explicit RepeatForever(FiniteAction* part) : part_(part) {}
    void startWithTarget(Node* target) override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void stop() override;
    RepeatForever* clone() const;

private:
    bool finishRun();
    Ref<FiniteAction> part_;
    double elapsed_ = 0;
    bool warnedFast_ = false;
};

}  // namespace engine
