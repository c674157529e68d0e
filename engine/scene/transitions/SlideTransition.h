#pragma once
// The incoming scene slides in from one side of the window and pushes the outgoing scene out of the other.
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

enum class SlideFrom { Left, Right, Top, Bottom };

class SlideTransition : public TimedTransition {
public:
    static SlideTransition* create(float duration, Scene* scene, SlideFrom side);
    bool initWith(float duration, Scene* scene, SlideFrom side);
    SlideFrom side() const { return side_; }

protected:
    void show(float progress) override;

private:
    SlideFrom side_ = SlideFrom::Left;
};

}  // namespace engine
