#include "framework/utils/ZUBUtils.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Application.h"
#include "engine/scene/Director.h"
#include "framework/content/ConfigIdentity.h"
#include "framework/content/ContentFiles.h"
#include "framework/content/Downloads.h"
#include "framework/utils/Dates.h"
#include "framework/utils/NodeGeometry.h"
#include "framework/utils/Resolution.h"
#include "framework/utils/Text.h"

namespace content = framework::content;
namespace text = framework::text;
namespace geometry = framework::geometry;

namespace {
// How many times a local look-up is tried before the file is fetched.
constexpr int kLocalAttempts = 3;

bool gGamePlayOn = false;

engine::Size windowSize() {
    return engine::Director::shared().winSize();
}
}  // namespace

ZUBUtils* ZUBUtils::sharedZUBUtils() {
    static ZUBUtils instance;
    return &instance;
}

// Configuration identity

void ZUBUtils::pushForceAppConfig(const std::string& user, const std::string& app) {
    content::pushForcedConfig(user, app);
}

void ZUBUtils::popForceAppConfig() {
    content::popForcedConfig();
}

std::string ZUBUtils::getConfigUserName() {
    return content::configUserName();
}

std::string ZUBUtils::getConfigAppName() {
    return content::configAppName();
}

std::string ZUBUtils::getConfigurationName() {
    return content::configAppName();
}

// Local files

std::optional<std::string> ZUBUtils::getFilePathLocal(std::string_view name) {
    return content::localPath(name);
}

std::optional<std::string> ZUBUtils::getFilePath(std::string_view name) {
    if (!content::checkedName(name)) return std::nullopt;
    for (int attempt = 0; attempt < kLocalAttempts; ++attempt)
        if (auto path = content::localPath(name)) return path;
    return getFilePathWeb(name);
}

std::string ZUBUtils::getWritableFilePath(std::string_view name) {
    return content::writablePathFor(name).value_or(std::string());
}

bool ZUBUtils::createNewFileDirectoryPath(std::string_view name) {
    return content::createFoldersFor(name);
}

bool ZUBUtils::deleteFilePathLocal(std::string_view name) {
    return content::deleteLocal(name);
}

bool ZUBUtils::renameFilePathLocal(std::string_view from, std::string_view to) {
    return content::renameLocal(from, to);
}

bool ZUBUtils::copyFilePathLocal(std::string_view source, std::string_view to) {
    return content::copyFromResources(source, to);
}

void ZUBUtils::deleteAllDocumentsData() {
    content::deleteConfigurationFolder();
}

std::int64_t ZUBUtils::fileSize(const std::string& path) {
    return content::fileSize(path);
}

bool ZUBUtils::createDirectory(const std::string& path) {
    return content::createDirectory(path);
}

// Content server

std::string ZUBUtils::getWebUrlAppPath(std::string_view user, std::string_view app, std::string_view name) {
    return content::webUrlFor(user, app, name);
}

std::string ZUBUtils::getWebUrlPath(std::string_view name) {
    return content::webUrlFor(content::configUserName(), content::configAppName(), name);
}

std::string ZUBUtils::getRootWebUrlPath(std::string_view name) {
    return content::webUrlFor(content::rootUserName(), content::rootAppName(), name);
}

std::string ZUBUtils::contentBaseUrl() {
    return content::contentBaseUrl();
}

bool ZUBUtils::downloadFileFromWeb(const std::string& url, const std::string& path) {
    return content::downloadFile(url, path);
}

std::optional<std::string> ZUBUtils::getFilePathWeb(std::string_view name) {
    // A refused name makes no request: nothing on the server could be stored for it.
    auto path = content::writablePathFor(name);
    if (!path || !content::createFoldersFor(name)) return std::nullopt;
    if (!content::downloadFile(getWebUrlPath(name), *path)) return std::nullopt;
    return path;
}

void ZUBUtils::setAsyncDownloadCallBack(ZUBUtilsProtocol* receiver) {
    content::setAsyncReceiver(receiver);
}

std::int64_t ZUBUtils::getFileSizeWeb(const std::string& url) {
    return content::remoteFileSize(url);
}

// The names are the other way round from what they hold; every caller reads them so.
int ZUBUtils::getLastCurlResponseCode() {
    return content::lastTransferResult();
}

int ZUBUtils::getLastCurlCode() {
    return content::lastHttpCode();
}

// Resolution and images

bool ZUBUtils::isHD() {
    return framework::resolution::isHD(windowSize());
}

bool ZUBUtils::isTABLET() {
    return framework::resolution::isTablet(windowSize());
}

std::string ZUBUtils::fileImgExt(std::string_view name) {
    return framework::imageName(name);
}

std::string ZUBUtils::fileImgExtPlatform(std::string_view name) {
    return std::string(name) + ".png";
}

float ZUBUtils::getScaleFactor() {
    return framework::resolution::scaleFactor(windowSize());
}

// Texts

std::vector<std::string> ZUBUtils::splitString(std::string_view value, std::string_view delimiters) {
    return text::split(value, delimiters);
}

std::string ZUBUtils::upperCaseString(std::string_view value) {
    return text::upperCase(value);
}

std::string ZUBUtils::replaceString(std::string_view value, std::string_view search, std::string_view replacement) {
    return text::replaceFirst(value, search, replacement);
}

std::string ZUBUtils::replaceAllString(std::string_view value, std::string_view search, std::string_view replacement) {
    return text::replaceAll(value, search, replacement);
}

std::string ZUBUtils::getCharString(unsigned char byte, int mode) {
    return text::charString(byte, mode);
}

std::string ZUBUtils::amountWithFormat(int amount) {
    return text::amountWithFormat(amount);
}

engine::Rect ZUBUtils::stringToRect(std::string_view value) {
    return text::toRect(value);
}

engine::Vec2 ZUBUtils::stringToPoint(std::string_view value) {
    return text::toPoint(value);
}

engine::Color3B ZUBUtils::stringToColor(std::string_view value) {
    return text::toColor(value);
}

bool ZUBUtils::valueToBool(std::string_view value, bool def) {
    return text::toBool(value, def);
}

// Time

ZUBTime ZUBUtils::getCurrentTime() {
    return framework::dates::currentTime();
}

float ZUBUtils::getTimeDelta(ZUBTime from, ZUBTime to) {
    return framework::dates::timeDelta(from, to);
}

std::tm ZUBUtils::getCurrentDateTime() {
    return framework::dates::currentDateTime();
}

std::string ZUBUtils::getCurrentDateString() {
    return framework::dates::currentDateString();
}

std::tm ZUBUtils::stringToDate(std::string_view value) {
    return framework::dates::toDate(value);
}

// Geometry

bool ZUBUtils::isPointOnSprite(engine::Vec2 point, const engine::Node* node, float gap) {
    return node && geometry::isPointOnNode(point, *node, gap);
}

bool ZUBUtils::isSpriteOverlapSpriteWithGap(const engine::Node* a, const engine::Node* b, float gap) {
    return a && b && geometry::nodesOverlap(*a, *b, gap);
}

engine::Vec2 ZUBUtils::nodeWorldSpacePosition(const engine::Node* node) {
    return node ? geometry::worldPosition(*node) : engine::Vec2();
}

float ZUBUtils::nodeWorldSpaceRealScale(const engine::Node* node) {
    return node ? geometry::ancestorsScale(*node).x : 1.0f;
}

engine::Vec2 ZUBUtils::nodeWorldSpaceRealScaleXY(const engine::Node* node) {
    return node ? geometry::ancestorsScale(*node) : engine::Vec2(1, 1);
}

engine::Rect ZUBUtils::nodeWorldSpaceRect(const engine::Node* node) {
    return node ? geometry::worldRect(*node) : engine::Rect();
}

bool ZUBUtils::isPointOnSpriteWorldSpace(engine::Vec2 point, const engine::Node* node, float gap) {
    return node && geometry::isPointOnNodeInWorld(point, *node, gap);
}

void ZUBUtils::addNodeCornerRadius(engine::Node* node, int radius, engine::Color3B color) {
    if (node) geometry::addCorners(*node, radius, color);
}

// Platform and game state

std::string ZUBUtils::getCurrentLanguage() {
    // Read once per run, as the screens expect one language throughout.
    static const std::string language = [] {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kCodes = {{
            {"zh", "CH"},
            {"fr", "FR"},
            {"it", "IT"},
            {"de", "DE"},
            {"es", "ES"},
            {"ru", "RU"},
            {"ko", "KR"},
            {"ja", "JA"},
            {"hu", "HU"},
            {"pt", "PT"},
            {"ar", "AR"},
        }};
        std::string device = engine::Application::deviceLanguage().substr(0, 2);
        for (auto [code, name] : kCodes)
            if (device == code) return std::string(name);
        return std::string("EN");
    }();
    return language;
}

void ZUBUtils::setIsGamePlayOn(bool on) {
    gGamePlayOn = on;
}

bool ZUBUtils::isGamePlayOn() {
    return gGamePlayOn;
}
