// The ZUBUtils calls that the layers above answer through the app's hooks: the pause screen and the host's close
// and share calls. An empty hook does nothing but say so.
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/app/Hooks.h"
#include "framework/utils/ZUBUtils.h"

void ZUBUtils::handleGamePause() {
    if (!isGamePlayOn()) return;
    auto& pauseScene = framework::Hooks::shared().pauseScene;
    if (!pauseScene) {
        engine::logWarning("utils: the round goes on: no pause screen is set");
        return;
    }
    if (engine::Scene* scene = pauseScene()) engine::Director::shared().pushScene(scene);
}

void ZUBUtils::closeApp() {
    auto& close = framework::Hooks::shared().closeApp;
    if (close)
        close();
    else
        engine::logWarning("utils: nothing closes the app: no host call is set");
}

void ZUBUtils::showShareDialog(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    auto& share = framework::Hooks::shared().share;
    if (share)
        share(a, b, c, d);
    else
        engine::logWarning("utils: nothing to share with: no host call is set");
}
