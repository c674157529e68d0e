#pragma once
// Whether a runner touches an obstacle, pixel by pixel: the runner is drawn into the red channel of the shared
// off-screen target and the obstacles whose boxes meet its box into the green one, at the same offsets as on
// screen; five or more pixels lit in both are a hit. Contact in the outermost two columns at the left and rows at
// the bottom of the runner's box does not count.
#include <vector>

#include "engine/scene/Sprite.h"

namespace PixelCollision {

// Pixels lit in both channels from which a contact is a hit.
constexpr int kHitPixels = 5;

// The runner against the obstacles (in their order). Reads pixels only when some box meets the runner's; reads
// only what lies inside the target and its buffer, whatever the runner's size.
bool check(engine::Sprite* runner, const std::vector<engine::Sprite*>& obstacles);

// Whether two colours' red, green and blue bytes each differ by at most `tolerance` (alpha is not compared).
bool compareColorsSimilar(engine::Color4B a, engine::Color4B b, int tolerance);
// Reads the one pixel under the sprite's position when the sprite stands wholly inside the window's width; it
// decides nothing and answers false.
bool checkCollision1(const engine::Sprite* sprite, engine::Color4B colour, engine::Vec2 point, int value);

// Sizes the shared target for runners of these sizes: the larger width and the larger height, whole pixels.
void sizeFor(const engine::Sprite* runner1, const engine::Sprite* runner2);

}  // namespace PixelCollision
