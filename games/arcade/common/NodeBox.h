#pragma once
// The size a node takes on the screen (its bounding box, with its scale), the measure the arcade games lay
// themselves out by; no node takes no room.
#include "engine/scene/Node.h"

namespace arcade {

inline float boxWidth(const engine::Node* node) {
    return node ? node->boundingBox().size.width : 0;
}
inline float boxHeight(const engine::Node* node) {
    return node ? node->boundingBox().size.height : 0;
}

}  // namespace arcade
