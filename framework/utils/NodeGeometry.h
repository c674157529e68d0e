#pragma once
// Hit tests and world-space measures of nodes, and the two decorations that screens put on buttons and panels.
#include "engine/core/Geometry.h"

namespace engine {
class Node;
class MenuItem;
}  // namespace engine

namespace framework::geometry {

// Within the box centred on the node's position whose half-sides are its bounding box's sides times 0.5 + gap.
bool isPointOnNode(engine::Vec2 point, const engine::Node& node, float gap);
bool nodesOverlap(const engine::Node& a, const engine::Node& b, float gap);

engine::Vec2 worldPosition(const engine::Node& node);
// The products of the ancestors' scales; the node's own scale is left out.
engine::Vec2 ancestorsScale(const engine::Node& node);
engine::Rect worldRect(const engine::Node& node);
bool isPointOnNodeInWorld(engine::Vec2 point, const engine::Node& node, float gap);

// Tints the item's pressed image (its second child) darker than the item by `amount` on each channel.
void darkenPressedImage(engine::MenuItem& item, int amount);
// Tag of the corner pictures, so that a screen can find and remove them.
inline constexpr int kCornerTag = 99;
// Four corner pictures at the node's corners; radius 0 adds none.
void addCorners(engine::Node& node, int radius, engine::Color3B color);

}  // namespace framework::geometry
