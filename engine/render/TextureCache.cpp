/*
 * Holds loaded textures in a map so that asking for the same picture twice gives the same object.
 * Loading and lookup turn the name into a path through resolve, and that path is the key under
 * which addImage stores its result.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache* cache = new TextureCache();  // never freed, like every engine service
    return *cache;
}

void TextureCache::setResolver(std::function<std::string(const std::string&)> resolver) {
    resolver_ = std::move(resolver);
}

std::string TextureCache::resolve(const std::string& name) const {
    // Without a resolver, names are used unchanged.
    if (name.empty() || name.front() == '/' || !resolver_) return name;
    return resolver_(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string path = resolve(name);
    // The search uses the resolved path, so two names that resolve to one file share a texture.
    if (auto found = textures_.find(path); found != textures_.end()) return found->second;
    Texture* texture = Texture::fromFile(path);
    if (!texture) {
        // Image::load has said why. It is tried again next time: a download may bring it.
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    // Only looks; a picture that has not been loaded gives null.
    auto found = textures_.find(resolve(name));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (texture) textures_[name] = texture;
}

void TextureCache::removeTexture(const std::string& name) {
    textures_.erase(resolve(name));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the map's own reference is the last one. erase returns the next
        // entry, so the iterator stays valid while entries go.
        if (it->second->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
