// The library's start: the one application that the engine runs, and the table through which the framework reaches
// the screens: a row for each (state, app type) pair that has a screen of its own; routing logs a pair without one.
#include "engine/core/Runtime.h"
#include "framework/app/GameApplication.h"
#include "framework/app/Hooks.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBFacebook.h"
#include "games/arcade/bird/LayerGameJumpyBird.h"
#include "games/arcade/bridges/LayerGame4Bridges.h"
#include "games/arcade/copter/LayerGameCopter.h"
#include "games/arcade/milk/LayerGameMilkFactory.h"
#include "games/arcade/rockets/LayerIronDome.h"
#include "games/arcade/soccer/QVNBiteSoccerGameScene.h"
#include "games/arcade/splitrun/LayerGameSplitRun.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/flow/LayerFlow.h"
#include "games/puzzle/origami/LayerOriKami.h"
#include "platform/android/QVNAdReports.h"
#include "platform/android/QVNAdsDispatcher.h"
#include "platform/android/QVNFacebookAndroid.h"
#include "platform/android/QVNJNIHelper.h"
#include "platform/android/QVNYouTubeAndroid.h"
#include "screens/devmenu/LayerAppLaunch.h"
#include "screens/guide/LayerGuide.h"
#include "screens/loading/LayerLoading.h"
#include "screens/menu/LayerMenu.h"
#include "screens/pause/LayerPauseGame.h"
#include "screens/quiz/LayerQuiz.h"
#include "screens/shop/LayerShop.h"

namespace {

// The host's ads, social network, links and videos behind the framework's facades, and their reports.
void wirePlatformServices(framework::Hooks& hooks) {
    platform::installAdReports();
    QVNFacebookAndroid::installReports();
    QVNYouTubeAndroid::installReports();

    hooks.startAds = [](engine::Size visible, bool test) { QVNAdsDispatcher::getInstance()->initAds(visible, test); };
    hooks.bannerHeight = [] { return QVNAdsDispatcher::getInstance()->getHeightBanner(); };
    hooks.showRewardedVideo = [](bool flag) { return QVNAdsDispatcher::getInstance()->showAdsForReward(flag); };
    hooks.adsRemoved = [] { return QVNAdsDispatcher::getInstance()->isRemovedAds(); };

    QVNFacebookAndroid* facebook = QVNFacebookAndroid::getInstance();
    facebook->setResponses(
        [](bool open, int code, const std::string& message) {
            ZUBFacebook::sharedZUBFacebook()->loginResponse(open, code, message.c_str());
        },
        [](bool success, const std::string& message) {
            ZUBFacebook::sharedZUBFacebook()->postFeedResponse(success, message.c_str());
        });
    hooks.socialLogin = [] { QVNFacebookAndroid::getInstance()->login(); };
    hooks.socialCloseAndClearToken = [] { QVNFacebookAndroid::getInstance()->closeAndClearTokenInformation(); };
    hooks.socialSessionOpen = [] { return QVNFacebookAndroid::getInstance()->isSessionOpen(); };
    hooks.socialPostFeed = [](const std::string& name, const std::string& caption, const std::string& description,
                              const std::string& link, const std::string& picture) {
        QVNFacebookAndroid::getInstance()->postFeed(name, caption, description, link, picture);
    };

    hooks.openUrl = [](const std::string& url) { QVNJNIHelper::openURL(url); };
    hooks.closeApp = [] { QVNJNIHelper::closeGame(); };
    hooks.share = [](const std::string& subject, const std::string& message, const std::string& picture,
                     const std::string& link) { QVNJNIHelper::showShareDialog(subject, message, picture, link); };
    hooks.makeVideoView = [](const std::string& videoId, float scale,
                             engine::Node* owner) -> ZUBYouTubePlayerProtocol* {
        return QVNYouTubeAndroid::create(videoId, scale, owner);
    };
}

engine::Application* createApplication() {
    auto& hooks = framework::Hooks::shared();
    wirePlatformServices(hooks);
    hooks.loadingScene = [] { return LayerLoading::scene(); };
    hooks.pauseScene = [] { return LayerPauseGame::scene(); };
    // The shop is made once, by the first screen's one-time start, and kept; a coin counter opens it, and every
    // rewarded-video payout is credited through it, shown or not.
    hooks.startServices = [] { LayerShop::sharedLayerShop(); };
    hooks.openShop = [](engine::Node* counter) { LayerShop::openOver(counter); };
    hooks.provideContent = [](const engine::Value& content) {
        if (LayerShop* shop = LayerShop::sharedLayerShop()) shop->provideContent(content);
    };
    // Every app without a game screen of its own opens on the menu, and everything returns to it.
    hooks.screens[{ZUBFilesListManager::kMenu, "*"}] = [] { return LayerMenu::scene(); };
    // The launcher's level boxes open sub-apps, which go through the loading screen first: its level row opens
    // nothing.
    hooks.screens[{ZUBFilesListManager::kLevel, "MULTIAPP"}] = [] { return LayerAppLaunch::scene(); };
    // A level of every app type without a level screen of its own is a guide.
    hooks.screens[{ZUBFilesListManager::kLevel, "GAMEORIKAMI"}] = [] { return LayerOriKami::scene(); };
    hooks.screens[{ZUBFilesListManager::kLevel, "QUIZ"}] = [] { return LayerQuiz::scene(); };
    hooks.screens[{ZUBFilesListManager::kLevel, "FLOW"}] = [] { return LayerFlow::scene(); };
    hooks.screens[{ZUBFilesListManager::kLevel, "GUIDE"}] = [] { return LayerGuide::scene(); };
    hooks.screens[{ZUBFilesListManager::kLevel, "*"}] = [] { return LayerGuide::scene(); };
    // The arcade games open on their own title screens.
    hooks.screens[{ZUBFilesListManager::kMenu, "GAMESPLITRUN"}] = [] { return LayerGameSplitRun::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "BITESOCCER"}] = [] { return QVNBiteSoccerScene::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "IRONDOME"}] = [] { return LayerPlay::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "GAMEJUMPYBIRD"}] = [] { return LayerGameJumpyBird::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "GAMEBOUNCYBALL"}] = [] { return LayerGameBouncyBall::scene(); };
    // Their play buttons open the games' own scenes.
    LayerGameSplitRun::soccerGameScene() = [] { return QVNBiteSoccerGameScene::scene(); };
    LayerGameSplitRun::rocketGameScene() = [] { return LayerIronDome::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "GAMECOPTER"}] = [] { return LayerGameCopter::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "GAME4BRIDGES"}] = [] { return LayerGame4Bridges::scene(); };
    hooks.screens[{ZUBFilesListManager::kMenu, "GAMEMILK"}] = [] { return LayerGameMilkFactory::scene(); };
    // The escape game is one screen from its first menu on: its own main menu, its tower and its rooms.
    hooks.screens[{ZUBFilesListManager::kMenu, "DOORS"}] = [] { return LayerGameDoors::scene(); };
    hooks.screens[{ZUBFilesListManager::kLevel, "DOORS"}] = [] { return LayerGameDoors::scene(); };
    return new GameApplication();
}

const bool kRegistered = (engine::runtime::setApplicationFactory(&createApplication), true);

}  // namespace
