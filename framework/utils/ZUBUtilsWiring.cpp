// The ZUBUtils calls that lean on the rest of the framework: the settings store, the scramblers and the line
// reader. They live apart so that the content, text and geometry modules stand on the engine alone.
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "framework/content/Downloads.h"
#include "framework/settings/LineFormat.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/NodeGeometry.h"
#include "framework/utils/Resolution.h"
#include "framework/utils/ValueScrambler.h"
#include "framework/utils/ZUBUtils.h"

void ZUBUtils::fixDesignResolutionSize() {
    const ZUBSettings& settings = *ZUBSettings::sharedZUBSettings();
    framework::DesignResolutionSettings wanted{
        .active = settings.boolForKey("FIX_DESIGN_RESOLUTION_SIZE_ACTIVE", false),
        .width = settings.floatForKey("FIX_DESIGN_RESOLUTION_SIZE_W", 640),
        .height = settings.floatForKey("FIX_DESIGN_RESOLUTION_SIZE_H", 960),
        .fromTable = settings.boolForKey("TORVA_FIX_DESIGN_RESOLUTION", false),
        .policy = settings.integerForKey("FIX_DESIGN_RESOLUTION_POLICIY",
                                         framework::DesignResolutionSettings::kAutomaticPolicy),
    };
    engine::Director& director = engine::Director::shared();
    // At launch the window is still the device's frame.
    if (auto chosen = framework::chooseDesignResolution(wanted, director.frameSize()))
        director.setDesignResolution(chosen->size.width, chosen->size.height, chosen->policy);
}

void ZUBUtils::makeButtonPressedDarker(engine::MenuItem* item) {
    if (!item) return;
    framework::geometry::darkenPressedImage(
        *item, ZUBSettings::sharedZUBSettings()->integerForKey("APP_MENU_BUTTONS_PRESSED_DARKER_BY", 45));
}

void ZUBUtils::getFilePathWebAsync(std::string_view name) {
    // One key sets both time-outs; without it the connection gets 300 s and the reading 600 s.
    framework::content::AsyncTimeouts timeouts{
        .connectSeconds = ZUBSettings::rootIntegerForKey("APP_LOADING_TIME_OUT_CONNECTION", 300),
        .readSeconds = ZUBSettings::rootIntegerForKey("APP_LOADING_TIME_OUT_CONNECTION", 600),
    };
    framework::content::startAsyncDownload(name, timeouts);
}

std::optional<engine::ValueDictionary> ZUBUtils::createWithContentsOfFile(const std::string& path) {
    auto table = framework::lineformat::read(path);
    if (!table) return std::nullopt;
    engine::ValueDictionary dictionary;
    for (auto& [key, value] : framework::lineformat::decodeTable(std::move(*table)))
        dictionary.emplace(key, engine::Value(value));
    return dictionary;
}

std::string ZUBUtils::convertToHex(std::string_view value) {
    return framework::convertToHex(value);
}

std::string ZUBUtils::encodeValue(std::string_view value) {
    return framework::encodeValue(value);
}

std::string ZUBUtils::decodeValue(std::string_view value) {
    return framework::decodeValue(value);
}
