#pragma once
// Textures of picture files, loaded once and shared, keyed by the file's full path. Scenes drop the textures
// nothing uses any more when they go (removeUnusedTextures).
//
// With background decoding on, addImage reads the file and its size at once and leaves the decoding to
// another thread (see ImageDecoder): a scene built in a touch handler does not hold up the frame while its
// pictures decode, and the first half of the fade that brings it in covers the time. The director uploads the
// finished pictures between frames (uploadDecoded), a large one in strips of rows over several frames; a
// picture drawn before it is all uploaded is waited for and finished at once.
// A picture whose pixels turn out damaged then leaves its log line when it is uploaded and draws nothing.
#include "ve/base/RefPtr.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file found through the search paths, loaded on first use. Null, with one log
    // line, when the file is missing or not a readable PNG (only its header is read when decoding in the
    // background), or when there is no GL context.
    Texture2D* addImage(const std::string& path);
    // Off by default.
    void setBackgroundDecoding(bool on);
    bool isBackgroundDecoding() const { return m_bBackgroundDecoding; }
    // Uploads the pictures whose decoding has finished, oldest first, in whole rows: at most `budgetBytes` of
    // pixels, or one row when a row is more, so that no frame takes them all; the rest wait for the next
    // call. The bytes uploaded.
    std::size_t uploadDecoded(std::size_t budgetBytes = kUploadBudgetBytes);
    std::size_t getDecodingCount() const { return m_vDecoding.size(); }
    // A frame's share inside a scene (about a quarter of a millisecond on a software rasteriser) and during
    // a scene switch, whose fade reaches the new scene in 18 frames.
    static constexpr std::size_t kUploadBudgetBytes = 256u << 10;
    static constexpr std::size_t kSwitchUploadBudgetBytes = 4u << 20;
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
    std::vector<RefPtr<Texture2D>> m_vDecoding;              // still decoding, oldest first
    bool m_bBackgroundDecoding = false;
};

} // namespace ve
