/*
 * Draws part of another sprite by building new geometry from that sprite's local quad. draw()
 * picks the shape: drawBar() cuts out a smaller rectangle, drawRadial() lays triangles around the
 * midpoint. Both think in unit coordinates and turn them into finished vertices through pointAt(),
 * so position, texture coordinates and tint stay in step. The setters clamp their input, and the
 * drawing code relies on those ranges without checking again. The sprite's own position and scale
 * play no part; only the transform given to draw() places the result.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = make<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

bool ProgressTimer::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken over at this moment, so a sprite that later changes size must be set again
    // for the timer to follow.
    setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(Vec2 midpoint) {
    // With the centre inside the unit square, the distances edgeAt() computes in drawRadial()
    // cannot be negative.
    midpoint_ = {std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f)};
}

void ProgressTimer::setBarChangeRate(Vec2 rate) {
    rate_ = {std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f)};
}

Vertex ProgressTimer::pointAt(const Quad& quad, float s, float t, const glm::mat4& transform) const {
    auto mix = [](float a, float b, float k) { return a + (b - a) * k; };
    const Vertex &bl = quad.corners[0], &br = quad.corners[1], &tl = quad.corners[2], &tr = quad.corners[3];
    auto blend = [&](float Vertex::*field) {
        // Mixes along the bottom and top edges by s, then between the two by t. Flips and rotated
        // frames need no special case, as they are already in the corners' u and v.
        return mix(mix(bl.*field, br.*field, s), mix(tl.*field, tr.*field, s), t);
    };
    glm::vec4 p = transform * glm::vec4(blend(&Vertex::x), blend(&Vertex::y), 0, 1);
    // The sprite's own colour tints, the timer's displayed colour and opacity (which may cascade) on top.
    const Color3B own = sprite_->color(), shown = displayedColor();
    // The products are formed as int, so they do not overflow a byte: 128 * 128 / 255 gives 64,
    // and 255 leaves the other factor unchanged.
    const Color3B color{static_cast<std::uint8_t>(own.r * shown.r / 255),
                        static_cast<std::uint8_t>(own.g * shown.g / 255),
                        static_cast<std::uint8_t>(own.b * shown.b / 255)};
    const auto opacity = static_cast<std::uint8_t>(sprite_->opacity() * displayedOpacity() / 255);
    return makeVertex(p.x, p.y, p.z, color, opacity, blend(&Vertex::u), blend(&Vertex::v));
}

void ProgressTimer::draw(Renderer& renderer, const glm::mat4& transform) {
    if (!sprite_ || !sprite_->texture() || percentage_ <= 0) return;
    // The sprite's quad already holds its frame's texture coordinates, trimming and flips.
    const Quad& quad = sprite_->localQuad();
    if (type_ == Type::Bar)
        drawBar(renderer, quad, transform);
    else
        drawRadial(renderer, quad, transform);
}

bool ProgressTimer::describe(Description& description) const {
    if (!sprite_ || !sprite_->texture() || percentage_ <= 0) return false;
    description.picture = sprite_->pictureName();
    return true;
}

void ProgressTimer::drawBar(Renderer& renderer, const Quad& quad, const glm::mat4& transform) {
    const float p = percentage_ / 100;
    // Along each axis the shown part is 1 - rate * (1 - p) long, and the midpoint says where the rest is cut.
    const float width = 1 - rate_.x * (1 - p), height = 1 - rate_.y * (1 - p);
    // At 25 percent with rate (1, 0) the width is 0.25. Midpoint x 0 then shows s from 0 to 0.25,
    // 0.5 shows 0.375 to 0.625, and 1 shows 0.75 to 1.
    const float s0 = midpoint_.x * (1 - width), t0 = midpoint_.y * (1 - height);
    const float s1 = s0 + width, t1 = t0 + height;
    Quad part{{pointAt(quad, s0, t0, transform), pointAt(quad, s1, t0, transform), pointAt(quad, s0, t1, transform),
               pointAt(quad, s1, t1, transform)}};
    renderer.drawQuad(sprite_->texture()->id(), part, sprite_->blendFunc());
}

// At 25 percent about (0.5, 0.5) the outline is (0.5, 1), the corner (1, 1) and (1, 0.5), which
// makes two triangles. A full turn passes all four corners and ends where it began, which makes
// five.
void ProgressTimer::drawRadial(Renderer& renderer, const Quad& quad, const glm::mat4& transform) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float sweep = percentage_ / 100 * kTurn;
    const float side = reverse_ ? -1.f : 1.f;
    const Vec2 centre = midpoint_;
    // Angles are measured from twelve o'clock in the sweep's direction.
    auto angleOf = [&](Vec2 point) {
        float angle = std::atan2(side * (point.x - centre.x), point.y - centre.y);
        return angle < 0 ? angle + kTurn : angle;
    };
    // Where the ray from the centre at this angle leaves the unit square.
    auto edgeAt = [&](float angle) {
        const Vec2 direction{side * std::sin(angle), std::cos(angle)};
        float reach = 1e9f;
        // The nearest side the ray heads for wins. A component near zero is skipped, because the
        // ray then runs along those sides and the division would blow up.
        if (direction.x > 1e-6f) reach = std::min(reach, (1 - centre.x) / direction.x);
        if (direction.x < -1e-6f) reach = std::min(reach, -centre.x / direction.x);
        if (direction.y > 1e-6f) reach = std::min(reach, (1 - centre.y) / direction.y);
        if (direction.y < -1e-6f) reach = std::min(reach, -centre.y / direction.y);
        return centre + direction * reach;
    };

    // The outline: the top of the sweep, the corners it passes, the point it has reached.
    std::vector<Vec2> outline{edgeAt(0)};
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)})
        if (corner.distance(centre) > 1e-6f) corners.emplace_back(angleOf(corner), corner);
    // The outline must follow the sweep, since each pair of neighbours becomes a triangle. Only
    // the angles are compared.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A corner at angle 0 is left out because edgeAt(0) has already supplied that point.
    for (const auto& [angle, corner] : corners)
        if (angle > 0 && angle < sweep) outline.push_back(corner);
    outline.push_back(edgeAt(std::min(sweep, kTurn)));

    const Vertex middle = pointAt(quad, centre.x, centre.y, transform);
    std::vector<Vertex> triangles;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        triangles.push_back(middle);
        triangles.push_back(pointAt(quad, outline[i].x, outline[i].y, transform));
        triangles.push_back(pointAt(quad, outline[i + 1].x, outline[i + 1].y, transform));
    }
    renderer.drawTriangles(sprite_->texture()->id(), triangles.data(), triangles.size(), sprite_->blendFunc());
}

}  // namespace engine
