// The library's start: the one application that the engine runs, and the table through which the framework reaches
// the screens. A later screen adds its row here; until then routing logs that a state has no screen.
#include "engine/core/Runtime.h"
#include "framework/app/GameApplication.h"
#include "framework/app/Hooks.h"
#include "screens/loading/LayerLoading.h"

namespace {

engine::Application* createApplication() {
    auto& hooks = framework::Hooks::shared();
    hooks.loadingScene = [] { return LayerLoading::scene(); };
    return new GameApplication();
}

const bool kRegistered = (engine::runtime::setApplicationFactory(&createApplication), true);

}  // namespace
