#pragma once
// What the menu's files share: the settings and the pictures they name.
#include <string>

#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

namespace menu_screen {

inline ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// A picture named by a setting: the screen's resolution of it, fetched when it is not here yet. Empty for no name.
inline std::string picturePath(const std::string& name) {
    if (name.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(name);
    return ZUBUtils::getFilePath(file).value_or(file);
}

}  // namespace menu_screen
