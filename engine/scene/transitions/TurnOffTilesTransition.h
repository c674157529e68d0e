#pragma once
// The outgoing scene is cut into tiles that vanish one by one in a random order, evenly over the duration, and
// uncover the incoming scene behind them.
#include <vector>

#include "engine/render/RenderTexture.h"
#include "engine/scene/transitions/TimedTransition.h"

namespace engine {

class TurnOffTilesTransition : public TimedTransition {
public:
    static TurnOffTilesTransition* create(float duration, Scene* scene);
    bool initWith(float duration, Scene* scene);
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    void onExit() override;

protected:
    void show(float progress) override;

private:
    int columns_ = 0, rows_ = 0;
    std::vector<int> order_;  // tiles in the order in which they vanish
    std::size_t gone_ = 0;
    Ref<RenderTexture> picture_;
    std::vector<Quad> quads_;
};

}  // namespace engine
