/*
 * Keeps sprite frames by name and remembers which atlas files put them there. Loading an atlas
 * reads its description, gets the sheet from the texture cache, checks each frame against the
 * sheet and only then registers them, so a failed load leaves both maps as they were. The name map
 * holds one reference per entry. The atlas map counts loads by full path, and an atlas's frames go
 * when that count is brought down to zero.
 */
#include "ve/render/SpriteFrameCache.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/AtlasFile.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

namespace ve {

namespace {

constexpr const char* kTag = "spriteframe";
} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Never destroyed, like the other caches.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath)) {
        VE_LOGE(kTag, "cannot find the atlas \"%s\"", plist.c_str());
        return false;
    }
    if (auto loaded = m_mLoadedAtlases.find(fullPath); loaded != m_mLoadedAtlases.end()) {
        // A repeated load reads nothing; it only raises the count that removeSpriteFramesFromFile
        // has to bring down.
        ++loaded->second.adds;
        return true;
    }
    AtlasFile atlas;
    if (!AtlasFile::read(fullPath, plist, atlas))
        return false;
    Texture2D* sheet = TextureCache::getInstance()->addImage(atlas.sheetPath);
    if (!sheet)
        return false; // the texture cache has said why
    for (const AtlasFrameDef& def : atlas.frames) {
        // A rotated frame is stored turned: its region in the sheet is as wide as the picture is high.
        Size stored = def.rotated ? Size{def.rect.size.height, def.rect.size.width} : def.rect.size;
        // A rotated 30 x 50 frame at x = 100 covers 50 pixels across and 30 down, so its sheet
        // must be at least 150 wide.
        if (def.rect.origin.x + stored.width > static_cast<float>(sheet->getPixelsWide()) ||
            def.rect.origin.y + stored.height > static_cast<float>(sheet->getPixelsHigh())) {
            VE_LOGE(kTag, "the atlas \"%s\": frame \"%s\" lies outside its %d x %d sheet", plist.c_str(),
                    def.name.c_str(), sheet->getPixelsWide(), sheet->getPixelsHigh());
            return false;
        }
    }

    std::vector<std::string>& names = m_mLoadedAtlases[fullPath].frameNames;
    for (const AtlasFrameDef& def : atlas.frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, def.rect, def.rotated, def.offset, def.originalSize);
        addSpriteFrame(frame, def.name);
        names.push_back(def.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && m_mLoadedAtlases.count(fullPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = m_mLoadedAtlases.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (it == m_mLoadedAtlases.end() || --it->second.adds > 0)
        return;
    // The names are moved out first because the erase destroys the entry that holds them.
    std::vector<std::string> names = std::move(it->second.frameNames);
    m_mLoadedAtlases.erase(it);
    for (const std::string& name : names)
        removeSpriteFrameByName(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    if (frame->getName().empty())
        frame->setName(name);
    // The new frame is retained before the old one is released: adding the same frame again under
    // its name would otherwise drop what may be its last reference.
    frame->retain();
    auto [it, inserted] = m_mFrames.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_mFrames.find(name);
    if (it == m_mFrames.end())
        return;
    SpriteFrame* frame = it->second;
    // Erased before the release, so the map does not hold a pointer to a destroyed frame.
    m_mFrames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrames()
{
    // The frames move to a local map and both members are emptied first, so the cache is already
    // empty while frames are being destroyed.
    auto frames = std::move(m_mFrames);
    m_mFrames.clear();
    m_mLoadedAtlases.clear();
    for (auto& entry : frames)
        entry.second->release();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_mFrames.find(name);
    return it == m_mFrames.end() ? nullptr : it->second;
}

} // namespace ve
