#include "framework/utils/Resolution.h"

#include "engine/core/Log.h"

namespace framework {

using engine::ResolutionPolicy;

namespace resolution {

bool isHD(engine::Size window) {
    return window.width > 360 && window.height > 360;
}

bool isTablet(engine::Size window) {
    return window.width >= 1024 || window.height > 1024;
}

float scaleFactor(engine::Size window) {
    // 786432 is 1024 × 768: half the share of a tablet's pixels, never below one.
    float factor = std::max(1.0f, window.width * window.height / 786432.0f * 0.5f);
    engine::logInfo("scale factor {:.2f}", factor);
    return factor;
}

}  // namespace resolution

namespace {
// The table's start, before the window's own size picks a row: the small phone, or the HD one.
DesignResolution startingRow(engine::Size window, engine::Size small, engine::Size hd) {
    ResolutionPolicy policy =
        window.width > window.height ? ResolutionPolicy::FixedHeight : ResolutionPolicy::FixedWidth;
    return {resolution::isHD(window) ? hd : small, policy};
}
}  // namespace

DesignResolution getResolutionPortrait(engine::Size window) {
    DesignResolution result = startingRow(window, {320, 480}, {640, 960});
    if (window.width >= 640) return {{640, 1136}, ResolutionPolicy::FixedWidth};
    if (window.height >= 1136) return {{640, 1136}, ResolutionPolicy::FixedHeight};
    return result;
}

DesignResolution getResolutionLandscape(engine::Size window) {
    DesignResolution result = startingRow(window, {480, 320}, {960, 640});
    if (window.width >= 960 && window.width < 1136) return {{960, 640}, ResolutionPolicy::FixedHeight};
    if (window.width >= 1136) return {{1136, 640}, ResolutionPolicy::FixedWidth};
    if (window.height >= 640) return {{1136, 640}, ResolutionPolicy::FixedHeight};
    return result;
}

std::optional<DesignResolution> chooseDesignResolution(const DesignResolutionSettings& settings, engine::Size window) {
    if (!settings.active) return std::nullopt;
    if (settings.fromTable)
        return window.width > window.height ? getResolutionLandscape(window) : getResolutionPortrait(window);
    if (!(settings.width > 0 && settings.height > 0)) {
        engine::logWarning("resolution: a design size of {} x {} is no size; the default stays", settings.width,
                           settings.height);
        return std::nullopt;
    }
    int policy = settings.policy;
    if (policy != DesignResolutionSettings::kAutomaticPolicy && (policy < 0 || policy > 4)) {
        engine::logWarning("resolution: policy {} is none of the engine's; choosing one by the window", policy);
        policy = DesignResolutionSettings::kAutomaticPolicy;
    }
    if (policy == DesignResolutionSettings::kAutomaticPolicy) {
        bool fitWidth =
            window.width > 0 && window.height > 0 && settings.height / window.height > settings.width / window.width;
        policy = static_cast<int>(fitWidth ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight);
    }
    return DesignResolution{{settings.width, settings.height}, static_cast<ResolutionPolicy>(policy)};
}

std::string imageName(std::string_view name) {
    return std::string(name) + (resolution::isHD(engine::Director::shared().winSize()) ? "@hd.png" : ".png");
}

}  // namespace framework
