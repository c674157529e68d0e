// A minimal stand-in for the utilities that the settings and user-data stores call, until the framework's own
// utilities are linked in: the active configuration, its writable folder and bundled copies, the date text, and
// the settings' value readers.
#include <fmt/format.h>
#include <filesystem>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "framework/app/GameApplication.h"
#include "framework/utils/ValueScrambler.h"
#include "framework/utils/ZUBUtils.h"

namespace {
std::vector<std::pair<std::string, std::string>>& forced() {
    static std::vector<std::pair<std::string, std::string>> configurations;
    return configurations;
}
std::string folder() {
    return engine::FileUtils::shared().writablePath() + ZUBUtils::getConfigAppName() + "/";
}
bool isBundled(const std::string& name) {
    for (const auto& resources : engine::FileUtils::shared().resourceFolders())
        if (std::filesystem::is_regular_file(resources + name)) return true;
    return false;
}
}  // namespace

void ZUBUtils::pushForceAppConfig(const std::string& user, const std::string& app) {
    forced().emplace_back(user, app);
}
void ZUBUtils::popForceAppConfig() {
    if (!forced().empty()) forced().pop_back();
}
std::string ZUBUtils::getConfigUserName() {
    return forced().empty() ? ZUBAppConfig::getUserName() : forced().back().first;
}
std::string ZUBUtils::getConfigAppName() {
    return forced().empty() ? ZUBAppConfig::getAppName() : forced().back().second;
}
std::string ZUBUtils::getConfigurationName() {
    return getConfigAppName();
}

std::string ZUBUtils::getWritableFilePath(std::string_view name) {
    return folder() + std::string(name);
}

std::optional<std::string> ZUBUtils::getFilePathLocal(std::string_view name) {
    std::string own = getConfigAppName() + "/" + std::string(name);
    if (isBundled(own)) return engine::FileUtils::shared().fullPathForFilename(own);
    if (isBundled(std::string(name))) return engine::FileUtils::shared().fullPathForFilename(name);
    std::string writable = getWritableFilePath(name);
    if (engine::FileUtils::shared().fileSize(writable) > 0) return writable;
    return std::nullopt;
}

bool ZUBUtils::deleteFilePathLocal(std::string_view name) {
    engine::FileUtils::shared().removeFile(getWritableFilePath(name));
    return true;
}

bool ZUBUtils::renameFilePathLocal(std::string_view from, std::string_view to) {
    return engine::FileUtils::shared().renameFile(getWritableFilePath(from), getWritableFilePath(to));
}

bool ZUBUtils::copyFilePathLocal(std::string_view source, std::string_view to) {
    if (!isBundled(std::string(source))) return false;
    auto bytes = engine::FileUtils::shared().getFileData(source);
    engine::FileUtils::shared().createDirectories(folder());
    return bytes && engine::FileUtils::shared().writeFileAtomically(getWritableFilePath(to), *bytes);
}

std::string ZUBUtils::getCurrentDateString() {
    std::tm now = engine::Clock::localTime();
    return fmt::format("{:04d}-{:02d}-{:02d}", now.tm_year + 1900, now.tm_mon, now.tm_mday);
}

bool ZUBUtils::valueToBool(std::string_view text, bool def) {
    if (text.empty()) return def;
    return !(text == "NO" || text == "0" || text == "false");
}

engine::Color3B ZUBUtils::stringToColor(std::string_view text) {
    int channels[3] = {0, 0, 0}, field = 0, number = 0;
    for (char c : text) {
        if (c == ',') {
            if (field < 2) channels[field] = number;
            ++field;
            number = 0;
        } else {
            number = std::clamp(number * 10 + (c - '0'), 0, 255);
        }
    }
    channels[2] = number;
    return {std::uint8_t(channels[0]), std::uint8_t(channels[1]), std::uint8_t(channels[2])};
}

engine::Vec2 ZUBUtils::stringToPoint(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    float x = std::strtof(copy.c_str(), &end);
    float y = *end == ',' ? std::strtof(end + 1, nullptr) : 0;
    return {x, y};
}

std::string ZUBUtils::decodeValue(std::string_view text) {
    return framework::decodeValue(text);
}
