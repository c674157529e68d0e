/*
 * Creates GL textures from files, raw pixels or nothing, and keeps what is needed to make them
 * again in a new context. The factories fill in the size and source, send the pixels through
 * upload, and enter the texture in a registry that the destructor takes it out of. After a context
 * loss reloadAll walks that registry and uploads each texture again under a new id.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The pointers here do not own their textures.
std::vector<Texture*>& registry() {
    // Never freed: textures held by other services may go after static objects are destroyed.
    static auto* textures = new std::vector<Texture*>();
    return *textures;
}
}  // namespace

Texture* Texture::fromFile(const std::string& path) {
    std::optional<Image> image = Image::load(path);
    if (!image) return nullptr;
    Texture* texture = make<Texture>();
    texture->name_ = path;
    texture->file_ = path;
    texture->width_ = image->width;
    texture->height_ = image->height;
    texture->upload(image->pixels.data());
    registry().push_back(texture);
    return texture;
}

Texture* Texture::fromImage(const Image& image, std::string name) {
    return fromPixels(image.pixels.data(), image.width, image.height, std::move(name));
}

Texture* Texture::fromPixels(const std::uint8_t* pixels, int width, int height, std::string name) {
    // The size check also keeps the byte count below sensible, as it multiplies both sides by 4.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || !pixels) {
        logWarning("texture of {}x{} refused", width, height);
        return nullptr;
    }
    Texture* texture = make<Texture>();
    texture->name_ = std::move(name);
    texture->width_ = width;
    texture->height_ = height;
    // These pixels have no file to come back from, so a copy stays in memory: 256 x 256 costs
    // 262144 bytes.
    texture->kept_.emplace(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    texture->upload(pixels);
    registry().push_back(texture);
    return texture;
}

Texture* Texture::blank(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        logWarning("texture of {}x{} refused", width, height);
        return nullptr;
    }
    Texture* texture = make<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    // A null pointer makes GL allocate the storage without filling it, so the content is undefined
    // until something is drawn or cleared.
    texture->upload(nullptr);
    registry().push_back(texture);
    return texture;
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
    auto& all = registry();
    // Leaving the registry is essential, as reloadAll would otherwise follow a dangling pointer.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Texture::upload(const std::uint8_t* pixels) {
    // An existing id is reused, so update changes the pixels while users of the id keep a valid
    // one.
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Our images are top row first; GL's first row is the bottom one, so texture coordinates flip v instead.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    applyParameters();
}

void Texture::applyParameters() {
    glBindTexture(GL_TEXTURE_2D, id_);
    // No mipmaps are made, and GL's default minifying filter needs them. Without a plain filter
    // set here the texture would be incomplete and sample as black.
    GLint filter = smooth_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // ES 2 repeats only textures whose sides are powers of two.
    auto pow2 = [](int n) { return (n & (n - 1)) == 0; };
    GLint wrap = repeat_ && pow2(width_) && pow2(height_) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::update(const Image& image) {
    if (image.empty()) return;
    width_ = image.width;
    height_ = image.height;
    // The file no longer matches the content. Clearing it makes reloadAll take the kept copy
    // instead.
    file_.clear();
    kept_ = image.pixels;
    upload(image.pixels.data());
}

void Texture::setSmooth(bool smooth) {
    smooth_ = smooth;
    applyParameters();
}

void Texture::setRepeat(bool repeat) {
    repeat_ = repeat;
    applyParameters();
}

void Texture::reloadAll() {
    for (Texture* texture : registry()) {
        // The old id must not be deleted or reused, as the new context may give the same number to
        // another texture. Zero makes upload generate one.
        texture->id_ = 0;  // the old context took it
        if (!texture->file_.empty()) {
            std::optional<Image> image = Image::load(texture->file_);
            // upload tells GL the stored size, so a file whose picture has changed size since
            // would be read with the wrong dimensions.
            if (image && image->width == texture->width_ && image->height == texture->height_) {
                texture->upload(image->pixels.data());
                continue;
            }
            logWarning("picture {} could not be restored", texture->file_);
            texture->upload(nullptr);
        } else {
            texture->upload(texture->kept_ ? texture->kept_->data() : nullptr);
        }
    }
}

int Texture::liveTextures() {
    return static_cast<int>(registry().size());
}

}  // namespace engine
