#pragma once
// A sprite shown in part: as a bar that grows from its midpoint along the change rate's axes, or as a sweep that
// turns clockwise from twelve o'clock about its midpoint. Progress actions drive it through its percentage.
#include "engine/actions/HasPercentage.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public HasPercentage {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool init() override;

    Sprite* sprite() const { return sprite_; }
    void setSprite(Sprite* sprite);
    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }

    // 0 shows nothing, 100 the whole sprite; values outside are clamped.
    float percentage() const override { return percentage_; }
    void setPercentage(float percentage) override;

    // In the sprite's unit square, (0, 0) its bottom left. For a bar, the side it grows from: (0, y) from the
    // left, (x, 0) from the bottom, 0.5 from the middle outwards. For a sweep, its centre.
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 midpoint);
    // How much each axis of a bar follows the percentage: (1, 0) grows in width only, (0, 1) in height only.
    Vec2 barChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 rate);
    // Sweeps anticlockwise instead.
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }

    void draw(Renderer& renderer, const glm::mat4& transform) override;
    // Shows in the host's tree as its sprite's picture while any of it shows.
    bool describe(Description& description) const override;

private:
    // A point of the sprite's quad at unit coordinates, position and texture coordinate interpolated.
    Vertex pointAt(const Quad& quad, float s, float t, const glm::mat4& transform) const;
    void drawBar(Renderer& renderer, const Quad& quad, const glm::mat4& transform);
    void drawRadial(Renderer& renderer, const Quad& quad, const glm::mat4& transform);

    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f}, rate_{1, 1};
    bool reverse_ = false;
};

}  // namespace engine
