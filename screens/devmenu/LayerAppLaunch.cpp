/*
 * Builds the launcher's single instance on first request and starts the services through loadOnce,
 * whose flag is shared by the whole process and turns later calls into no-ops.
 */
#include "screens/devmenu/LayerAppLaunch.h"

#include "framework/app/GameApplication.h"

namespace {
bool launchStarted = false;
}

LayerAppLaunch* LayerAppLaunch::sharedLayerAppLaunch() {
    static LayerAppLaunch* instance = [] {
        auto* created = new LayerAppLaunch();
        created->init();
        created->loadOnce();
        return created;
    }();
    return instance;
}

bool LayerAppLaunch::started() {
    return launchStarted;
}

void LayerAppLaunch::loadOnce() {
    if (launchStarted) return;
    // Set before the start, so a nested loadOnce returns at once.
    launchStarted = true;
    ZUBLoadOnce::startServices();
}
