#pragma once
// The framework's utilities, reached as ZUBUtils::name(). A wide class that keeps its public names and forwards to
// focused modules: content/ConfigIdentity and content/ContentFiles (which configuration is active, where its files
// are found, safe paths), content/Downloads (the content server), utils/Text, utils/Dates, utils/NodeGeometry,
// utils/Resolution and the scramblers.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

namespace engine {
class Node;
class MenuItem;
}  // namespace engine

// The receiver of asynchronous content downloads (the loading screen).
class ZUBUtilsProtocol {
public:
    virtual ~ZUBUtilsProtocol() = default;
    virtual void asyncDownloadComplete(const char* name, bool ok) = 0;
};

struct ZUBTime {
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;
};

class ZUBUtils {
public:
    static ZUBUtils* sharedZUBUtils();

    // Configuration identity
    static void pushForceAppConfig(const std::string& user, const std::string& app);
    static void popForceAppConfig();
    static std::string getConfigUserName();
    static std::string getConfigAppName();
    static std::string getConfigurationName();

    // Local files. Names come from settings and level files, so a name that would leave the configuration's folder
    // (.., an absolute path, a link out) or an empty one counts as missing, with a log line.
    static std::optional<std::string> getFilePathLocal(std::string_view name);
    static std::optional<std::string> getFilePath(std::string_view name);
    static std::string getWritableFilePath(std::string_view name);
    static bool createNewFileDirectoryPath(std::string_view name);
    static bool deleteFilePathLocal(std::string_view name);
    static bool renameFilePathLocal(std::string_view from, std::string_view to);
    static bool copyFilePathLocal(std::string_view source, std::string_view to);
    static void deleteAllDocumentsData();
    static std::int64_t fileSize(const std::string& path);
    static bool createDirectory(const std::string& path);

    // Content server
    static std::string getWebUrlAppPath(std::string_view user, std::string_view app, std::string_view name);
    static std::string getWebUrlPath(std::string_view name);
    static std::string getRootWebUrlPath(std::string_view name);
    // The server's base address, ending in "/Partners/": the host's, else the build's.
    static std::string contentBaseUrl();
    static bool downloadFileFromWeb(const std::string& url, const std::string& path);
    static std::optional<std::string> getFilePathWeb(std::string_view name);
    static void getFilePathWebAsync(std::string_view name);
    static void setAsyncDownloadCallBack(ZUBUtilsProtocol* receiver);
    static std::int64_t getFileSizeWeb(const std::string& url);
    static int getLastCurlResponseCode();
    static int getLastCurlCode();

    // Resolution and images
    static bool isHD();
    static bool isTABLET();
    static std::string fileImgExt(std::string_view name);
    static std::string fileImgExtPlatform(std::string_view name);
    static float getScaleFactor();
    static void fixDesignResolutionSize();

    // Texts
    static std::vector<std::string> splitString(std::string_view text, std::string_view delimiters);
    static std::string upperCaseString(std::string_view text);
    static std::string replaceString(std::string_view text, std::string_view search, std::string_view replacement);
    static std::string replaceAllString(std::string_view text, std::string_view search, std::string_view replacement);
    static std::string convertStringFormatToUTF8(std::string_view text) { return std::string(text); }
    static std::string getCharString(unsigned char byte, int mode);
    static std::string amountWithFormat(int amount);
    static engine::Rect stringToRect(std::string_view text);
    static engine::Vec2 stringToPoint(std::string_view text);
    static engine::Color3B stringToColor(std::string_view text);
    static bool valueToBool(std::string_view text, bool def);
    static std::string getDefaultFontName() { return "Thonburi"; }
    static std::string getDefaultFontNameBold() { return "Thonburi-Bold"; }

    // The settings and user-data files' reader.
    static std::optional<engine::ValueDictionary> createWithContentsOfFile(const std::string& path);

    // The scramblers
    static std::string convertToHex(std::string_view text);
    static std::string encodeValue(std::string_view text);
    static std::string decodeValue(std::string_view text);

    // Time, from the engine's clock
    static ZUBTime getCurrentTime();
    static float getTimeDelta(ZUBTime from, ZUBTime to);
    static std::tm getCurrentDateTime();
    static std::string getCurrentDateString();
    static std::tm stringToDate(std::string_view text);

    // Geometry
    static bool isPointOnSprite(engine::Vec2 point, const engine::Node* node, float gap = 0);
    static bool isSpriteOverlapSpriteWithGap(const engine::Node* a, const engine::Node* b, float gap);
    static bool isSpriteOverlapSprite(const engine::Node* a, const engine::Node* b) {
        return isSpriteOverlapSpriteWithGap(a, b, 0);
    }
    static engine::Vec2 nodeWorldSpacePosition(const engine::Node* node);
    static float nodeWorldSpaceRealScale(const engine::Node* node);
    static engine::Vec2 nodeWorldSpaceRealScaleXY(const engine::Node* node);
    static engine::Rect nodeWorldSpaceRect(const engine::Node* node);
    static bool isPointOnSpriteWorldSpace(engine::Vec2 point, const engine::Node* node, float gap);

    // Decoration
    static void makeButtonPressedDarker(engine::MenuItem* item);
    static void addNodeCornerRadius(engine::Node* node, int radius, engine::Color3B color);

    // Platform and game state
    static std::string getCurrentLanguage();
    static void setIsGamePlayOn(bool on);
    static bool isGamePlayOn();
    static void handleGamePause();
    static void closeApp();
    static bool isShareDialogAvailable() { return true; }
    static void showShareDialog(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
    static void setIdleTimeDisabled(bool) {}
};
