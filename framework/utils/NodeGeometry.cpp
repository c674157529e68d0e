#include "framework/utils/NodeGeometry.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "framework/utils/Resolution.h"

namespace framework::geometry {

namespace {
// The box centred on the node's position, its half-sides widened or narrowed by gap.
engine::Rect centredBox(const engine::Node& node, float gap) {
    engine::Rect box = node.boundingBox();
    float halfWidth = box.size.width * (0.5f + gap), halfHeight = box.size.height * (0.5f + gap);
    engine::Vec2 centre = node.position();
    return {centre.x - halfWidth, centre.y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

// Edges count; a box shrunk to nothing by a gap of -0.5 or below holds nothing, not even its centre.
bool contains(const engine::Rect& box, engine::Vec2 point) {
    return box.size.width > 0 && box.size.height > 0 && point.x >= box.origin.x &&
           point.x <= box.origin.x + box.size.width && point.y >= box.origin.y &&
           point.y <= box.origin.y + box.size.height;
}
}  // namespace

bool isPointOnNode(engine::Vec2 point, const engine::Node& node, float gap) {
    return contains(centredBox(node, gap), point);
}

bool nodesOverlap(const engine::Node& a, const engine::Node& b, float gap) {
    engine::Rect p = centredBox(a, gap), q = centredBox(b, gap);
    if (p.size.width < 0 || p.size.height < 0 || q.size.width < 0 || q.size.height < 0) return false;
    return p.origin.x <= q.origin.x + q.size.width && q.origin.x <= p.origin.x + p.size.width &&
           p.origin.y <= q.origin.y + q.size.height && q.origin.y <= p.origin.y + p.size.height;
}

engine::Vec2 worldPosition(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

engine::Vec2 ancestorsScale(const engine::Node& node) {
    engine::Vec2 scale(1, 1);
    for (const engine::Node* ancestor = node.parent(); ancestor; ancestor = ancestor->parent()) {
        scale.x *= ancestor->scaleX();
        scale.y *= ancestor->scaleY();
    }
    return scale;
}

engine::Rect worldRect(const engine::Node& node) {
    engine::Vec2 centre = worldPosition(node), scale = ancestorsScale(node);
    float width = node.contentSize().width * scale.x, height = node.contentSize().height * scale.y;
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

bool isPointOnNodeInWorld(engine::Vec2 point, const engine::Node& node, float gap) {
    engine::Rect rect = worldRect(node);
    engine::logLine(engine::LogLevel::Debug, "windleharbor",
                    fmt::format("rect {:.2f} {:.2f}", rect.size.width, rect.size.height));
    float dx = gap * rect.size.width, dy = gap * rect.size.height;
    return contains({rect.origin.x - dx, rect.origin.y - dy, rect.size.width + 2 * dx, rect.size.height + 2 * dy},
                    point);
}

void darkenPressedImage(engine::MenuItem& item, int amount) {
    const auto& children = item.children();
    if (children.size() < 2) return;
    engine::Color3B base = item.color();
    auto darker = [amount](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::clamp(channel - amount, 0, 255));
    };
    children[1]->setColor({darker(base.r), darker(base.g), darker(base.b)});
}

void addCorners(engine::Node& node, int radius, engine::Color3B color) {
    if (radius == 0) return;
    std::string picture = imageName("corner_radius_" + std::to_string(radius));
    engine::Size size = node.contentSize();
    struct Corner {
        float signX, signY, rotation;
    };
    // Bottom left, top left, top right, bottom right; the one picture is turned to fit each corner.
    static constexpr Corner kCorners[] = {{-1, -1, -90}, {-1, 1, 0}, {1, 1, 90}, {1, -1, 180}};
    for (const Corner& corner : kCorners) {
        engine::Sprite* sprite = engine::Sprite::create(picture);
        if (!sprite) continue;
        sprite->setTag(kCornerTag);
        sprite->setColor(color);
        engine::Size piece = sprite->boundingBox().size;
        sprite->setRotation(corner.rotation);
        sprite->setPosition(corner.signX * (size.width / 2 - piece.width / 2),
                            corner.signY * (size.height / 2 - piece.height / 2));
        node.addChild(sprite);
    }
}

}  // namespace framework::geometry
