#pragma once
// The current GL framebuffer as a PNG file.
#include <string>

namespace host {

// Reads back the bottom-left `width`×`height` pixels of the current framebuffer. Empty on success, else why not.
std::string writeScreenshot(const std::string& path, int width, int height);

}  // namespace host
