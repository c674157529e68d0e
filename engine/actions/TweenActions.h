#pragma once
// Drives a number from one value to another: through a setter of one's own, or a node's percentage.
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class Tween : public IntervalAction {
public:
    using Setter = std::function<void(Node*, float)>;
    Tween(float duration, float from, float to, Setter setter)
        : IntervalAction(duration), from_(from), to_(to), setter_(std::move(setter)) {}
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float from_, to_;
    Setter setter_;
};

// For nodes that implement HasPercentage; on others it does nothing.
class ProgressFromTo : public IntervalAction {
public:
    ProgressFromTo(float duration, float from, float to) : IntervalAction(duration), from_(from), to_(to) {}
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

protected:
    float from_, to_;
};

// Starts from the percentage the node has when it starts.
class ProgressTo : public ProgressFromTo {
public:
    ProgressTo(float duration, float to) : ProgressFromTo(duration, 0, to) {}
    void startWithTarget(Node* target) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override { return clone(); }
};

}  // namespace engine
