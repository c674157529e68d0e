#include "screens/devmenu/LayerAppLaunch.h"

#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/services/ZUBNotificationManager.h"
#include "framework/settings/ZUBSettings.h"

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
    launchStarted = true;
    const auto& hooks = framework::Hooks::shared();
    const bool testing = ZUBSettings::sharedZUBSettings()->boolForKey(ZUBSettings::platformKey("ADS_TESTING"), false);
    if (hooks.startAds) hooks.startAds(engine::Director::shared().visibleSize(), testing);
    auto* notifications = SharedZUBNotificationManager();
    notifications->cancelAllLocalNotifications();
    notifications->scheduleAlerts();
    if (hooks.startServices) hooks.startServices();
}
