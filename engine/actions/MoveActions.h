#pragma once
// Moves along a line or a cubic Bezier curve. Moves running together on one node add up: each step carries over
// whatever else moved the node since the last one, so a to-move lands on its point plus what the others added,
// and exactly on its point when it runs alone.
#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveBy : public IntervalAction {
public:
    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

protected:
    // Where the path starts once other moves are counted in.
    Vec2 origin() const { return start_ + drift_; }
    void follow();  // takes in what others moved since the last step
    void place(Vec2 position);

    Vec2 delta_, start_, previous_, drift_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(float duration, Vec2 end) : MoveBy(duration, {}), end_(end) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override { return clone(); }

private:
    Vec2 end_;
};

// Control points and end are relative to where the move starts.
class BezierBy : public MoveBy {
public:
    BezierBy(float duration, Vec2 control1, Vec2 control2, Vec2 end)
        : MoveBy(duration, end), control1_(control1), control2_(control2) {}
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

protected:
    Vec2 control1_, control2_;
};

// Control points and end are points in the parent's space.
class BezierTo : public BezierBy {
public:
    BezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 end)
        : BezierBy(duration, control1, control2, end), to1_(control1), to2_(control2), toEnd_(end) {}
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override { return clone(); }

private:
    Vec2 to1_, to2_, toEnd_;
};

}  // namespace engine
