#pragma once
// Eases change the pace of the action they wrap; it still begins and ends where it would, exactly.
#include "engine/actions/Action.h"

namespace engine {

class EaseAction : public IntervalAction {
public:
    explicit EaseAction(FiniteAction* inner);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* inner() const { return inner_.get(); }
    // The eased progress for a plain one; 0 and 1 map to themselves.
    virtual float ease(float t) const = 0;

protected:
    Ref<FiniteAction> inner_;
};

// Starts slowly: t to the power of rate.
class EaseIn : public EaseAction {
public:
    EaseIn(FiniteAction* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float ease(float t) const override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float rate_;
};

// Ends slowly: t to the power of 1 / rate.
class EaseOut : public EaseAction {
public:
    EaseOut(FiniteAction* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float ease(float t) const override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float rate_;
};

// Slow at both ends: an ease-in over the first half and its mirror over the second.
class EaseInOut : public EaseAction {
public:
    EaseInOut(FiniteAction* inner, float rate) : EaseAction(inner), rate_(rate) {}
    float ease(float t) const override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float rate_;
};

// Overshoots and settles like a spring; a shorter period swings faster.
class ElasticOut : public EaseAction {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    ElasticOut(FiniteAction* inner, float period = kDefaultPeriod) : EaseAction(inner), period_(period) {}
    float ease(float t) const override;
    FiniteAction* clone() const override;

private:
    float period_;
};

}  // namespace engine
