/*
 * Builds a scratch directory tree under the system's temporary folder before each test, points the
 * shared engine::FileUtils at it and deletes the tree afterwards. The static helpers take full
 * paths, so tests turn short names into such paths with writable() or path() first. The folder
 * named outside is created but never given to FileUtils.
 */
#pragma once
// A writable folder, two resource folders (the app's and the common one) and a folder beside them that no name may
// reach, fresh for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/io/FileUtils.h"
#include "framework/app/GameApplication.h"
#include "tests/support/LogCapture.h"

namespace content_tests {

class ContentFolders : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "windleharbor-content-XXXXXX").string();
        // mkdtemp() overwrites the six X's in the buffer it is given, so pattern must be a mutable
        // string and root_ is taken from it only afterwards. A null result ends SetUp here, before
        // any folder is made.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        for (const char* folder : {"data", "app", "common", "outside"})
            std::filesystem::create_directories(root_ / folder);
        engine::FileUtils::shared().setWritablePath((root_ / "data").string());
        engine::FileUtils::shared().setResourceFolders({(root_ / "app").string(), (root_ / "common").string()});
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The root configuration's writable folder.
    std::string configFolder() const { return (root_ / "data" / ZUBAppConfig::getAppName()).string() + "/"; }
    std::string writable(const std::string& name) const { return configFolder() + name; }
    std::string path(const std::string& relative) const { return (root_ / relative).string(); }

    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // An ofstream doesn't create missing folders, hence the line above. Binary mode keeps line
        // endings as given, and an existing file is replaced.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        // A file that can't be opened reads as an empty string, so use exists() to tell a missing
        // file from an empty one.
        std::ifstream stream(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    static bool exists(const std::string& path) {
        std::error_code error;
        // symlink_status() looks at the link itself, so a link whose target is gone still counts
        // as existing.
        return std::filesystem::exists(std::filesystem::symlink_status(path, error));
    }
    // Everything in a folder, below it too, as relative names.
    std::vector<std::string> listing(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code error;
        for (auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            names.push_back(std::filesystem::relative(entry.path(), folder).string());
        // Directory iteration has no fixed order; sorting lets tests compare the whole list. A
        // missing folder gives an empty list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root_;
    testing_support::LogCapture log_;
};

}  // namespace content_tests
