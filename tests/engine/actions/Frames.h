#pragma once
// Frames as the director runs them: the shared scheduler, then the shared action manager, then the pool.
#include <initializer_list>

#include "engine/actions/ActionManager.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Defaults.h"
#include "engine/scene/Node.h"

namespace frames {

inline void tick(float dt) {
    engine::defaults::scheduler().update(dt);
    engine::defaults::actionManager().update(dt);
    engine::AutoreleasePool::current().drain();
}

inline void tick(std::initializer_list<float> steps) {
    for (float dt : steps) tick(dt);
}

// A node as if it were in the running scene.
inline engine::Ref<engine::Node> runningNode() {
    engine::Ref<engine::Node> node = engine::Node::create();
    node->onEnter();
    return node;
}

}  // namespace frames
