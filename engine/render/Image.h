#pragma once
// Decoded pictures: premultiplied RGBA, 8 bits a channel, top row first.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, premultiplied

    bool empty() const { return width <= 0 || height <= 0; }

    // PNG or JPEG, told apart by their signatures. A broken, empty or enormous picture gives nothing and one
    // log line naming `what` (usually the file's name).
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, const std::string& what);
    static std::optional<Image> load(const std::string& path);
    // Writes a PNG (un-premultiplying), for screenshots and tests. False when it failed.
    bool savePng(const std::string& path) const;
};

// The largest side we accept: beyond it GL ES 2 drivers refuse the texture anyway.
inline constexpr int kMaxImageSide = 8192;

}  // namespace engine
