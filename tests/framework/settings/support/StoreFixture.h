#pragma once
// A fresh writable folder and a bundled resource folder for each test, with a fixed clock, so the stores read
// and write real files that nothing else touches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"

namespace testing_support {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("windleharbor_store_" + std::to_string(::getpid()) + "_" + std::to_string(++counter()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "bundle");
        engine::FileUtils::shared().setWritablePath((root_ / "data").string());
        engine::FileUtils::shared().setResourceFolders({(root_ / "bundle").string() + "/"});
        engine::Clock::setManual(0);
        engine::Clock::setLocal(2026, 3, 14, 12, 0);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string writable(const std::string& name) const { return (root_ / "data" / name).string(); }
    void writeFile(const std::filesystem::path& path, const std::string& text) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeBundled(const std::string& name, const std::string& text) const {
        writeFile(root_ / "bundle" / name, text);
    }
    void writeWritable(const std::string& name, const std::string& text) const {
        writeFile(root_ / "data" / name, text);
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A settings file in the line format, one entry a line.
    static std::string settingsText(std::initializer_list<std::pair<std::string, std::string>> entries) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : entries) text += "<key>" + key + "</key><string>" + value + "</string>\n";
        return text + "</dict>\n</plist>";
    }

    std::filesystem::path root_;

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
};

}  // namespace testing_support
