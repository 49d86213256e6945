/*
 * Keeps one texture per picture file, keyed by full path, and holds one reference on each.
 * addImage decodes at once or, with background decoding on, gives the file's bytes to the decoder
 * and also lists the texture in m_vDecoding, which holds a second reference. uploadDecoded must
 * then be called repeatedly with the GL context current; it sends finished pictures up within a
 * byte budget and takes them off the list. The remove methods give up the cache's own references,
 * so a texture held elsewhere lives on.
 */
#include "ve/render/TextureCache.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Image.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/Texture2D.h"

#include <algorithm>

namespace ve {

namespace {
constexpr const char* kTag = "texture";
} // namespace

TextureCache* TextureCache::getInstance()
{
    // Never destroyed: sprites released during static destruction still find it.
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::keyFor(const std::string& path) const
{
    return FileUtils::getInstance()->fullPathForFilename(path);
}

void TextureCache::setBackgroundDecoding(bool on)
{
    // Switching this off affects later addImage calls only; pictures already in the list still
    // finish through uploadDecoded.
    m_bBackgroundDecoding = on;
    if (on)
        ImageDecoder::getInstance()->start();
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    std::string key = keyFor(path);
    if (key.empty() || !FileUtils::getInstance()->isFileExist(key)) {
        VE_LOGE(kTag, "cannot find the picture \"%s\"", path.c_str());
        return nullptr;
    }
    if (auto it = m_mTextures.find(key); it != m_mTextures.end())
        return it->second;
    if (!isGLContextCurrent()) {
        VE_LOGE(kTag, "no GL context: cannot load the picture \"%s\"", path.c_str());
        return nullptr;
    }
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(key);
    if (bytes.empty())
        return nullptr; // the file reader has said why
    Texture2D* texture = nullptr;
    if (m_bBackgroundDecoding) {
        int width = 0, height = 0;
        if (!Image::readSize(bytes.data(), bytes.size(), path, width, height))
            return nullptr;
        // The bytes are moved into the job, so the size has to be read before this. Converting
        // width first makes the byte count a std::size_t product, not an int one.
        texture = Texture2D::createDecoding(
            width, height,
            ImageDecoder::getInstance()->submit(std::move(bytes), path, std::size_t(width) * height * 4));
        if (texture)
            m_vDecoding.emplace_back(texture);
    } else {
        Image image;
        if (!image.initWithImageData(bytes.data(), bytes.size(), path))
            return nullptr;
        texture = Texture2D::createWithImage(image);
    }
    if (!texture)
        return nullptr;
    texture->setPath(key);
    // This is the map's reference; the one from creation goes when the autorelease pool drains.
    texture->retain();
    m_mTextures.emplace(key, texture);
    return texture;
}

std::size_t TextureCache::uploadDecoded(std::size_t budgetBytes)
{
    std::size_t uploaded = 0;
    auto done = [&](const RefPtr<Texture2D>& texture) {
        // Drawing may have finished it already (getName uploads what is left); one the decoder's uploading
        // thread made whole costs nothing of the budget.
        if (!texture->isDecoding() || texture->takeMadeTexture())
            return true;
        std::size_t rowBytes = static_cast<std::size_t>(texture->getPixelsWide()) * 4;
        // The first upload of a call ignores the budget, so a row larger than it cannot block the
        // list for good. With a budget of 10000 and 4096-byte rows, one picture may send 8192
        // bytes; the next one's row would make 12288 and waits.
        if (uploaded > 0 && uploaded + rowBytes > budgetBytes)
            return false;
        uploaded += texture->uploadPart(budgetBytes - std::min(uploaded, budgetBytes));
        return !texture->isDecoding();
    };
    m_vDecoding.erase(std::remove_if(m_vDecoding.begin(), m_vDecoding.end(), done), m_vDecoding.end());
    return uploaded;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    // The key is tried as given first, so a full path needs no file lookup; a relative one is
    // resolved after that.
    auto it = m_mTextures.find(key);
    if (it == m_mTextures.end())
        it = m_mTextures.find(keyFor(key));
    return it == m_mTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = m_mTextures.begin(); it != m_mTextures.end(); ++it) {
        if (it->second == texture) {
            m_mTextures.erase(it);
            texture->release();
            // The erase made the iterator invalid, so the loop must not go on.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    if (Texture2D* texture = getTextureForKey(key))
        removeTexture(texture);
}

void TextureCache::removeUnusedTextures()
{
    // A picture still decoding or going up in strips is held by that list too; nothing else wanting it, its
    // upload stops here.
    auto unwanted = [this](const RefPtr<Texture2D>& texture) {
        auto it = m_mTextures.find(texture->getPath());
        bool cached = it != m_mTextures.end() && it->second == texture.get();
        // The list holds one reference and the map another if the texture is cached. A sprite, or
        // a pool not yet drained, raises the count and keeps the picture.
        return texture->getReferenceCount() == (cached ? 2u : 1u);
    };
    // This has to come before the loop below: the list's reference would keep the count at 2, and
    // the map would not let the texture go.
    m_vDecoding.erase(std::remove_if(m_vDecoding.begin(), m_vDecoding.end(), unwanted), m_vDecoding.end());
    for (auto it = m_mTextures.begin(); it != m_mTextures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    m_vDecoding.clear();
    // As the map is emptied before the releases, no entry points to a texture being destroyed.
    auto textures = std::move(m_mTextures);
    m_mTextures.clear();
    for (auto& entry : textures)
        entry.second->release();
}

} // namespace ve
