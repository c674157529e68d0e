#pragma once
// A writable folder of the test's own, removed at its end, with the bundled resources pointed at nothing.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/io/FileUtils.h"

namespace testing_support {

class TemporaryWritable {
public:
    TemporaryWritable()
        : path_(std::filesystem::temp_directory_path() / ("windleharbor_wire_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "bundle");
        engine::FileUtils::shared().setWritablePath(path_.string() + "/");
        engine::FileUtils::shared().setResourceFolders({(path_ / "bundle").string() + "/"});
    }
    ~TemporaryWritable() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
