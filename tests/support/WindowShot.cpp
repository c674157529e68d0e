/*
 * Reads the rendered pixels back, turns them the right way up and writes them as a PNG.
 */
#include "tests/support/WindowShot.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace testing_support {

bool saveWindowShot(const char* folderVariable, const std::string& fileName, int width, int height, bool opaque) {
    const char* folder = std::getenv(folderVariable);
    // An unset or empty variable counts as success, so a caller can assert on the result in
    // ordinary runs.
    if (!folder || !*folder) return true;
    std::vector<std::uint8_t> rows = engine::Renderer::shared().readPixels(0, 0, width, height);
    // The frame buffer's rows start at the bottom; a picture's at the top.
    engine::Image image{width, height, {}};
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Copies whole rows from last to first: at width 2 and height 3 a row is 8 bytes, and bytes 16
    // to 23 go first.
    for (int y = height - 1; y >= 0; --y)
        image.pixels.insert(image.pixels.end(), rows.begin() + static_cast<std::ptrdiff_t>(row * y),
                            rows.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    if (opaque)
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    std::filesystem::create_directories(folder);
    return image.savePng((std::filesystem::path(folder) / fileName).string());
}

}  // namespace testing_support
