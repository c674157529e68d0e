#pragma once
// The outgoing scene turns away like a card until it is seen edge on, half way; then the incoming scene turns
// in from the other edge. Both turn in true perspective about the window's centre line.
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

enum class FlipAxis { Horizontal, Vertical };

// Which edge comes towards the viewer as the outgoing scene turns. Callers that keep a number use 0 and 1 for
// either axis.
enum class FlipOrientation { LeftOver = 0, RightOver = 1, UpOver = 0, DownOver = 1 };

class FlipTransition : public TimedTransition {
public:
    static FlipTransition* create(float duration, Scene* scene, FlipAxis axis,
                                  FlipOrientation orientation = FlipOrientation::LeftOver);
    bool initWith(float duration, Scene* scene, FlipAxis axis, FlipOrientation orientation);
    FlipAxis axis() const { return axis_; }
    FlipOrientation orientation() const { return orientation_; }

protected:
    void show(float progress) override;

private:
    FlipAxis axis_ = FlipAxis::Horizontal;
    FlipOrientation orientation_ = FlipOrientation::LeftOver;
};

// A turn about the vertical centre line.
class HorizontalFlipTransition {
public:
    static FlipTransition* create(float duration, Scene* scene,
                                  FlipOrientation orientation = FlipOrientation::LeftOver) {
        return FlipTransition::create(duration, scene, FlipAxis::Horizontal, orientation);
    }
};

// A turn about the horizontal centre line.
class VerticalFlipTransition {
public:
    static FlipTransition* create(float duration, Scene* scene, FlipOrientation orientation = FlipOrientation::UpOver) {
        return FlipTransition::create(duration, scene, FlipAxis::Vertical, orientation);
    }
};

}  // namespace engine
