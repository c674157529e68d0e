#pragma once
// The step on from a level to the next one, for every screen that plays levels of a menu page.
#include <functional>

#include "screens/level/LevelProgress.h"

namespace engine {
class Scene;
}

// Moves the selection and the item path on to the next level and makes that level's screen; beforeScene runs
// between the two. When the next level has no screen, the selection and the path go back to the level shown, a
// warning names the next level ("WHO: level KEY has no screen; staying on this one"), and the result is null.
// Needs a selection and a non-empty item path.
engine::Scene* enterNextLevel(const LevelProgress& progress, const char* who,
                              const std::function<void()>& beforeScene = {});
