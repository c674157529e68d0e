#pragma once
// A test drawn with the built common art, once for each of a list of windows: a GL context of the window's size,
// the common pictures as the resources, the window's size as the design size, frames stepped a number of seconds
// at a time, and a picture of the window kept in the folder that an environment variable names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/GLContext.h"
#include "tests/support/WindowShot.h"

namespace testing_support {

struct Window {
    int width, height;
    const char* name;
};

inline void PrintTo(const Window& window, std::ostream* out) {
    *out << window.name;
}

// The window's name as the test's.
inline std::string windowName(const ::testing::TestParamInfo<Window>& info) {
    return info.param.name;
}

// A rectangle as a failure message shows it.
inline std::string describe(const engine::Rect& r) {
    return "[" + std::to_string(r.minX()) + "," + std::to_string(r.minY()) + " " + std::to_string(r.size.width) + "x" +
           std::to_string(r.size.height) + "]";
}

class CommonArtShot : public ::testing::TestWithParam<Window> {
protected:
    // SHOTS_VARIABLE names the pictures' folder; PROBE is a picture that the built common art must hold.
    CommonArtShot(const char* shotsVariable, const char* probe) : shotsVariable_(shotsVariable), probe_(probe) {}

    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        const char* source = std::getenv("WINDLEHARBOR_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::filesystem::path common = std::filesystem::path(source) / "build" / "common";
        ASSERT_TRUE(std::filesystem::exists(common / probe_)) << common;
        engine::FileUtils::shared().setResourceFolders({common.string()});
        engine::Director::shared().setFrameSize(window.width, window.height);
        engine::Director::shared().setDesignResolution(
            static_cast<float>(window.width), static_cast<float>(window.height), engine::ResolutionPolicy::ShowAll);
    }
    void TearDown() override { engine::Director::shared().end(); }

    void shot(const std::string& name) const {
        EXPECT_TRUE(saveWindowShot(shotsVariable_, name + "_" + window.name + ".png", window.width, window.height));
    }
    static void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) engine::Director::shared().mainLoop(1.f / 60);
    }

private:
    const char* shotsVariable_;
    const char* probe_;

protected:
    const Window window = GetParam();
    GLContext gl{window.width, window.height};
    AppFolders folders;
};

}  // namespace testing_support
