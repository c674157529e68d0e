#pragma once
// What the framework asks of the layers above it: the screens that routing opens, the pause overlay, the host's
// close and share calls. app/ fills the table at start-up; an empty entry does nothing (with a log line where a
// player would miss something), so every layer can be tested alone.
#include <functional>
#include <map>
#include <string>

namespace engine {
class Scene;
}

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
    // Services started once, by the first real screen (ads, notifications, the shop).
    std::function<void()> startServices;

    static Hooks& shared();
};

}  // namespace framework
