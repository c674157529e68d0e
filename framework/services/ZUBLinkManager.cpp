/*
 * Hands a web address to the host's hook, or logs a warning when no hook is set, and reports true
 * either way.
 */
#include "framework/services/ZUBLinkManager.h"

#include "engine/core/Log.h"
#include "framework/app/Hooks.h"

ZUBLinkManager* SharedZUBLinkManager() {
    static ZUBLinkManager* instance = new ZUBLinkManager();
    return instance;
}

bool ZUBLinkManager::openURL(const std::string& url) {
    const auto& open = framework::Hooks::shared().openUrl;
    if (open)
        open(url);
    else
        engine::logWarning("links: no browser to open {}", url);
    return true;
}
