#include "framework/app/GameApplication.h"

#include <curl/curl.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/FadeTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/services/ZUBNotificationManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBRenderTexture.h"

namespace {

// The one-time start runs once per process, across sub-app switches and repeated starts.
bool servicesStarted = false;

void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// The running screen is the scene's first child; only it hears about the background and the foreground.
ZUBApplicationProtocol* runningScreenProtocol() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    return dynamic_cast<ZUBApplicationProtocol*>(scene->children().front());
}

}  // namespace

GameApplication::GameApplication() {
    engine::logInfo("GameApplication created");
}

GameApplication::~GameApplication() {
    curl_global_cleanup();
    engine::logInfo("GameApplication destroyed");
}

bool GameApplication::applicationDidFinishLaunching() {
    curl_global_init(0);
    // Every launch starts logged out of the social network.
    ZUBFacebook::sharedZUBFacebook()->closeAndClearTokenInformation();
    // The host has already given the director its surface; the first settings read loads the settings.
    ZUBUtils::fixDesignResolutionSize();
    auto& director = engine::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    SharedZUBNotificationManager()->cancelAllLocalNotifications();
    srand48(static_cast<long>(std::floor(engine::Clock::wallTime())));
    ZUBAppStarter::startApp();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    if (ZUBApplicationProtocol* screen = runningScreenProtocol()) screen->applicationDidEnterBackground();
    auto& director = engine::Director::shared();
    director.pause();
    ZUBUtils::handleGamePause();
    director.stopAnimation();
    auto& audio = engine::AudioEngine::shared();
    audio.pauseMusic();
    audio.pauseAllEffects();
    ZUBUserData::sharedZUBUserData()->flush();
}

void GameApplication::applicationWillEnterForeground() {
    // A lost context may have taken the shared target with it.
    ZUBRenderTexture::sharedZUBRenderTexture()->refreshRenderTexture();
    // Each resumes only what its switch allows.
    auto* audio = SharedZUBAudioManager();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    engine::Director::shared().startAnimation();
    engine::Director::shared().resume();
    if (ZUBApplicationProtocol* screen = runningScreenProtocol()) screen->applicationWillEnterForeground();
}

void ZUBAppStarter::startApp() {
    ZUBSettings::sharedZUBSettings()->loadSettings();
    SharedZUBAudioManager()->preloadSoundEffects();
    auto* manager = ZUBFilesListManager::SharedZUBFilesListManager();
    manager->prepareFilesListForSettings();
    engine::Scene* next = manager->getNextScene();
    if (!next) {
        // Routing has logged why; a fade needs a scene to fade to.
        engine::logWarning("start: no scene to open");
        return;
    }
    auto& director = engine::Director::shared();
    engine::Scene* fade = engine::FadeTransition::create(0.5f, next, engine::Color3B::black());
    if (director.runningScene() || director.nextScene())
        director.replaceScene(fade);
    else
        director.runWithScene(fade);
}

ZUBLoadOnce* ZUBLoadOnce::sharedZUBLoadOnce() {
    static ZUBLoadOnce* instance = [] {
        auto* created = new ZUBLoadOnce();
        created->init();
        created->loadOnce();
        return created;
    }();
    return instance;
}

void ZUBLoadOnce::loadOnce() {
    if (servicesStarted) return;
    servicesStarted = true;
    startServices();
}

void ZUBLoadOnce::startServices() {
    const auto& hooks = framework::Hooks::shared();
    // The test switch is read in its platform form only.
    const bool testing = ZUBSettings::sharedZUBSettings()->boolForKey(ZUBSettings::platformKey("ADS_TESTING"), false);
    if (hooks.startAds) hooks.startAds(engine::Director::shared().visibleSize(), testing);
    auto* notifications = SharedZUBNotificationManager();
    notifications->cancelAllLocalNotifications();
    notifications->scheduleAlerts();
    call(hooks.startServices);
}
