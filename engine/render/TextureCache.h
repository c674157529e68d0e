#pragma once
// Pictures by file, loaded once. A missing or broken picture gives null and a log line.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // Relative names go through the resolver (the file utilities' search); absolute paths are used as they are.
    Texture* addImage(const std::string& name);
    Texture* textureForKey(const std::string& name) const;
    // Keeps a texture made elsewhere under a name.
    void addTexture(const std::string& name, Texture* texture);
    void removeTexture(const std::string& name);
    void removeAllTextures();
    void removeUnusedTextures();

    void setResolver(std::function<std::string(const std::string&)> resolver);
    std::string resolve(const std::string& name) const;

private:
    std::map<std::string, Ref<Texture>> textures_;
    std::function<std::string(const std::string&)> resolver_;
};

}  // namespace engine
