#pragma once
// The incoming scene fades in over the outgoing one. It is drawn whole into a texture first, so that its own
// layers overlap as usual and only the finished picture is mixed.
#include "engine/render/RenderTexture.h"
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

class CrossFadeTransition : public TimedTransition {
public:
    static CrossFadeTransition* create(float duration, Scene* scene);
    void draw(Renderer& renderer, const glm::mat4& transform) override;
    void onExit() override;

protected:
    void show(float progress) override;

private:
    Ref<RenderTexture> picture_;
};

}  // namespace engine
