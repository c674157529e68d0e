#pragma once
// The multi-app launcher's screen class. The launcher row of the routing table gives no scene of its own: the
// launcher is built from the menu. The one-time start is kept apart from the menu's, with its own flag.
#include "engine/core/Object.h"

namespace engine {
class Scene;
}

class LayerAppLaunch : public engine::Object {
public:
    // No scene: routing logs that the state has nothing to open.
    static engine::Scene* scene() { return nullptr; }
    static LayerAppLaunch* sharedLayerAppLaunch();
    bool init() { return true; }
    void donothing() {}
    // The services' one-time start, at most once per process.
    void loadOnce();
    static bool started();
};
