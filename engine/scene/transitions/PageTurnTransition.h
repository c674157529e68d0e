#pragma once
// A page turn. Forwards, the outgoing scene is a sheet of paper that curls up from its bottom-right corner, rolls
// over a moving cylinder and is carried off to the left, uncovering the incoming scene. Backwards, the incoming
// scene is laid down the same way in reverse over the outgoing one. The sheet is the scene's picture on a grid of
// triangles, lit by how much each part faces the viewer, with a pale back through which the print shows faintly.
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

class PageTurnTransition : public TimedTransition {
public:
    static PageTurnTransition* create(float duration, Scene* scene, bool backwards = false);
    bool initWith(float duration, Scene* scene, bool backwards);
    bool isBackwards() const { return backwards_; }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    void onExit() override;

protected:
    void show(float progress) override;

private:
    void drawSheet(Renderer& renderer, const glm::mat4& transform);

    bool backwards_ = false;
    float curl_ = 0;  // how far the sheet has been turned, 0 to 1
    Ref<RenderTexture> picture_;
    std::vector<Vertex> front_, back_, print_;
};

}  // namespace engine
