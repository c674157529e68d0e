#pragma once
// The screen's resolution as the framework sees it: HD and tablet windows, picture names for them, the scale
// factor, and the design resolution chosen at launch from the settings.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/scene/Director.h"

namespace framework {

struct DesignResolution {
    engine::Size size;
    engine::ResolutionPolicy policy;
    bool operator==(const DesignResolution&) const = default;
};

// The fixed size tables for a window held upright and held sideways.
DesignResolution getResolutionPortrait(engine::Size window);
DesignResolution getResolutionLandscape(engine::Size window);

// What the settings say about the design resolution.
struct DesignResolutionSettings {
    bool active = false;            // FIX_DESIGN_RESOLUTION_SIZE_ACTIVE
    float width = 640;              // FIX_DESIGN_RESOLUTION_SIZE_W
    float height = 960;             // FIX_DESIGN_RESOLUTION_SIZE_H
    bool fromTable = false;         // TORVA_FIX_DESIGN_RESOLUTION
    int policy = kAutomaticPolicy;  // FIX_DESIGN_RESOLUTION_POLICIY
    // Fixed width or fixed height, whichever keeps more of the design.
    static constexpr int kAutomaticPolicy = 99;
};

// The design resolution to set for the window, or nothing when the engine's default stays.
std::optional<DesignResolution> chooseDesignResolution(const DesignResolutionSettings& settings, engine::Size window);

namespace resolution {
bool isHD(engine::Size window);
bool isTablet(engine::Size window);
float scaleFactor(engine::Size window);
}  // namespace resolution

// The picture's file name for the current window: "@hd.png" on HD windows, else ".png".
std::string imageName(std::string_view name);

}  // namespace framework
