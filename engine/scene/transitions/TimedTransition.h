#pragma once
// A transition that shows itself as a function of its progress, from 0 when it enters to 1 at its end. Every
// frame it advances by the frame's time and shows the new progress; at 1 it hands over to the incoming scene.
#include "engine/scene/Transition.h"

namespace engine {

class TimedTransition : public TransitionScene {
public:
    void start() override;
    void update(float dt) override;
    float progress() const { return progress_; }

protected:
    // Places, hides and tints the two scenes for the given progress, 0 to 1.
    virtual void show(float progress) = 0;

    static float easeIn(float t) { return t * t; }
    static float easeOut(float t) { return 1 - (1 - t) * (1 - t); }
    static float easeInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

private:
    float elapsed_ = 0, progress_ = 0;
};

}  // namespace engine
