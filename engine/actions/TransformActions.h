#pragma once
// Scale and rotation over time. To-actions land exactly on their value.
#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public IntervalAction {
public:
    ScaleTo(float duration, float scaleX, float scaleY) : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;

protected:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float byX, float byY) : ScaleTo(duration, byX, byY), byX_(byX), byY_(byY) {}
    void startWithTarget(Node* target) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float byX_, byY_;
};

// Takes the shorter way round; exactly half a turn goes the way its sign says.
class RotateTo : public IntervalAction {
public:
    RotateTo(float duration, float degrees) : IntervalAction(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;

private:
    float end_, start_ = 0, turn_ = 0;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(float duration, float degrees) : IntervalAction(duration), turn_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float turn_, start_ = 0;
};

}  // namespace engine
