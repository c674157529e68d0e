#pragma once
// Actions that happen at once: visibility, placing, callbacks and leaving the parent.
#include <functional>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class Show : public InstantAction {
public:
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;
};

class Hide : public InstantAction {
public:
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;
};

class ToggleVisibility : public InstantAction {
public:
    void update(float progress) override;
    FiniteAction* clone() const override;
};

class Place : public InstantAction {
public:
    explicit Place(Vec2 position) : position_(position) {}
    void update(float progress) override;
    FiniteAction* clone() const override;

private:
    Vec2 position_;
};

// Calls a function, handed the node. The function may stop actions, remove the node or change the scene.
class CallFunc : public InstantAction {
public:
    using Function = std::function<void(Node*)>;
    explicit CallFunc(Function function) : function_(std::move(function)) {}
    void update(float progress) override;
    FiniteAction* clone() const override;

private:
    Function function_;
};

// Removes the node from its parent, stopping its actions and timers.
class RemoveSelf : public InstantAction {
public:
    void update(float progress) override;
    FiniteAction* clone() const override;
};

}  // namespace engine
