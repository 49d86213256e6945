#pragma once
// Textures of picture files, loaded once and shared, keyed by the file's full path. Scenes drop the textures
// nothing uses any more when they go (removeUnusedTextures).
#include <cstddef>
#include <string>
#include <unordered_map>

namespace ve {

class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file found through the search paths, loaded on first use. Null, with one log
    // line, when the file is missing or not a readable PNG, or when there is no GL context.
    Texture2D* addImage(const std::string& path);
    // The cached texture of a file name (resolved through the search paths) or full path; null when absent.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops every texture that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_mTextures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> m_mTextures; // retained
};

} // namespace ve
