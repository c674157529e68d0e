#pragma once
// Opacity, colour and visibility over time. To-actions land exactly on their value.
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class FadeTo : public IntervalAction {
public:
    FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;

private:
    std::uint8_t end_, start_ = 255;
};

class TintTo : public IntervalAction {
public:
    TintTo(float duration, Color3B color) : IntervalAction(duration), end_(color) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;

protected:
    Color3B end_, start_;
};

// Adds to each channel of the colour the node has when it starts, within 0 to 255.
class TintBy : public TintTo {
public:
    TintBy(float duration, int red, int green, int blue) : TintTo(duration, {}), dr_(red), dg_(green), db_(blue) {}
    void startWithTarget(Node* target) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    int dr_, dg_, db_;
};

// Hides and shows the node `times` times over its duration, each time hidden for the first half; the node's own
// visibility comes back when it ends or is stopped.
class Blink : public IntervalAction {
public:
    Blink(float duration, int times) : IntervalAction(duration), times_(times > 0 ? times : 1) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* clone() const override;

private:
    int times_;
    bool wasVisible_ = true;
};

}  // namespace engine
