#include "engine/scene/Defaults.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Scheduler.h"

namespace engine::defaults {

namespace {
Scheduler* gScheduler = nullptr;
ActionManager* gActions = nullptr;
float gViewDistance = 960 / 1.1566f;
}  // namespace

// Both live for the whole run: nodes may still unregister from them while static objects go.
Scheduler& scheduler() {
    if (!gScheduler) gScheduler = new Scheduler();
    return *gScheduler;
}

ActionManager& actionManager() {
    if (!gActions) gActions = new ActionManager();
    return *gActions;
}

bool hasScheduler() {
    return gScheduler != nullptr;
}
bool hasActionManager() {
    return gActions != nullptr;
}
float viewDistance() {
    return gViewDistance;
}
void setViewDistance(float distance) {
    gViewDistance = distance;
}

}  // namespace engine::defaults
