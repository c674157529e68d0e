#pragma once
// Test folders for a configuration: bundled resources and the writable folder, both temporary, and small
// pictures and settings written into them.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

namespace testing_support {

class AppFolders {
public:
    AppFolders() {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        std::string pattern = (temporary / "app-folders-XXXXXX").string();
        // A full temporary disk fails the test that meets it, with the reason, instead of crashing it.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder in " + temporary.string() + ": " + std::strerror(errno));
        root_ = pattern;
        std::filesystem::create_directories(resources());
        std::filesystem::create_directories(writable());
        engine::FileUtils::shared().setWritablePath(writable().string());
        engine::FileUtils::shared().setResourceFolders({resources().string()});
        // As the runtime connects them at start-up: pictures named without a folder are bundled resources.
        engine::TextureCache::shared().setResolver(
            [](const std::string& name) { return engine::FileUtils::shared().fullPathForFilename(name); });
        auto& director = engine::Director::shared();
        director.setFrameSize(640, 960);
        director.setDesignResolution(640, 960, engine::ResolutionPolicy::ShowAll);
    }
    ~AppFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path resources() const { return root_ / "resources"; }
    std::filesystem::path writable() const { return root_ / "writable"; }

    // A picture of one colour among the bundled resources.
    void picture(const std::string& name, int width, int height) const {
        engine::Image image{width, height,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
        if (!image.savePng((resources() / name).string()))
            throw std::runtime_error("cannot write the picture " + name + " among the test's resources");
    }
    // A file of the active configuration's writable folder, as a download leaves it.
    static void downloaded(const std::string& name, const std::string& content = "x") {
        std::filesystem::path path = ZUBUtils::getWritableFilePath(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }
    static bool isDownloaded(const std::string& name) {
        return std::filesystem::exists(ZUBUtils::getWritableFilePath(name));
    }

    // Settings lines for a table of keys and values.
    static std::string settingsText(const framework::StringTable& table) {
        std::string text;
        for (const auto& [key, value] : table) text += "<key>" + key + "</key><string>" + value + "</string>\n";
        return text;
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
