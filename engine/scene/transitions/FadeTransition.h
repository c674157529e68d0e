#pragma once
// The outgoing scene fades into a colour, then the incoming scene fades out of it.
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

class FadeTransition : public TimedTransition {
public:
    static FadeTransition* create(float duration, Scene* scene, Color3B color = Color3B::black());
    bool initWith(float duration, Scene* scene, Color3B color);

protected:
    void show(float progress) override;

private:
    Ref<ColorLayer> cover_;
};

}  // namespace engine
