#pragma once
// What the framework asks of the layers above it: the screens that routing opens, the pause overlay, the host's
// close and share calls. app/ fills the table at start-up; an empty entry does nothing (with a log line where a
// player would miss something), so every layer can be tested alone.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Scene;
class Value;
}  // namespace engine

class ZUBYouTubePlayerProtocol;

namespace framework {

struct Hooks {
    using SceneFactory = std::function<engine::Scene*()>;

    // The loading screen, shown while files are queued.
    SceneFactory loadingScene;
    // A screen by state and "APP_TYPE": state 1 (menu or game), state 3 (level); "*" stands for any other type.
    std::map<std::pair<int, std::string>, SceneFactory> screens;
    // The pause overlay pushed when the app goes to the background during a round.
    SceneFactory pauseScene;
    // The host's calls.
    std::function<void()> closeApp;
    std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)> share;
    // Services started once, by the first real screen, around the notification plan: the ads dispatcher (the
    // visible size and the test switch) before it, the rest (the shop) after it.
    std::function<void(engine::Size, bool)> startAds;
    std::function<void()> startServices;

    // On return from the background the shared render texture is rebuilt.
    std::function<void()> refreshRenderTexture;

    // The ads dispatcher, for the ads facade: the banner's height, a rewarded video on demand (true when one was
    // ready and asked to show), and whether the app is free of ads.
    std::function<float()> bannerHeight;
    std::function<bool(bool)> showRewardedVideo;
    std::function<bool()> adsRemoved;

    // The social network's bridge, for its facade.
    std::function<void()> socialLogin;
    std::function<void()> socialCloseAndClearToken;
    std::function<bool()> socialSessionOpen;
    std::function<void(const std::string& name, const std::string& caption, const std::string& description,
                       const std::string& link, const std::string& picture)>
        socialPostFeed;

    // A link in the system's browser; the platform's video view for a video node (null when there is none).
    std::function<void(const std::string&)> openUrl;
    std::function<ZUBYouTubePlayerProtocol*(const std::string& videoId, float scale, engine::Node* owner)>
        makeVideoView;

    // The shop: opened over the running scene by a coin counter (which becomes its delegate), and credited with
    // rewarded-video payouts ("product_id" and "earned_coins").
    std::function<void(engine::Node* coinCounter)> openShop;
    std::function<void(const engine::Value& content)> provideContent;

    static Hooks& shared();
};

}  // namespace framework
