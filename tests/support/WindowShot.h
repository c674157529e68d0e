#pragma once
// Keeps what the window shows as a picture for a person to look at, when the environment variable names a
// folder; otherwise does nothing.
#include <string>

namespace testing_support {

// The window's lower-left width x height pixels, saved as FOLDER/fileName. The screens drawn are opaque, so the
// picture is too unless asked otherwise. False when the picture could not be written.
bool saveWindowShot(const char* folderVariable, const std::string& fileName, int width, int height, bool opaque = true);

}  // namespace testing_support
