#pragma once
// A GL texture with premultiplied RGBA. Every texture knows how to come back after the GL context is lost:
// pictures reload from their file, raw pixels and label texts from a copy kept for that.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"

namespace engine {

class Texture : public Object {
public:
    // The picture's file; `path` is also the name it shows under in the host's tree.
    static Texture* fromFile(const std::string& path);
    static Texture* fromImage(const Image& image, std::string name = {});
    // Premultiplied RGBA, top row first.
    static Texture* fromPixels(const std::uint8_t* pixels, int width, int height, std::string name = {});
    // An empty texture to draw into (render textures). Its content is not kept over a lost context.
    static Texture* blank(int width, int height);
    bool init() { return true; }
    ~Texture() override;

    GLuint id() const { return id_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // One picture pixel is one point.
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& name() const { return name_; }

    // Replaces the pixels (same or new size). Keeps the copy that restores it.
    void update(const Image& image);
    void setSmooth(bool smooth);
    void setRepeat(bool repeat);

    // After a new context: every live texture makes its GL object again.
    static void reloadAll();
    static int liveTextures();

private:
    void upload(const std::uint8_t* pixels);
    void applyParameters();

    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
    std::string name_;
    bool smooth_ = true, repeat_ = false;
    std::string file_;                               // reload from here when set
    std::optional<std::vector<std::uint8_t>> kept_;  // or from this copy
};

}  // namespace engine
