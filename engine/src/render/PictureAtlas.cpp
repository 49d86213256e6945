#include "ve/render/PictureAtlas.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <algorithm>

namespace ve {

PictureAtlas* PictureAtlas::getInstance()
{
    // Never destroyed, like the caches it draws on.
    static PictureAtlas* instance = new PictureAtlas();
    return instance;
}

const AtlasFile* PictureAtlas::sheetOf(const std::string& folder)
{
    auto [it, added] = m_mFolders.try_emplace(folder);
    if (added) {
        std::string plist = folder + kSheetFile;
        AtlasFile atlas;
        if (FileUtils::getInstance()->isFileExist(plist) && AtlasFile::read(plist, plist, atlas))
            it->second = std::move(atlas);
    }
    return it->second ? &*it->second : nullptr;
}

SpriteFrame* PictureAtlas::frameFor(const std::string& filename)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(filename);
    std::size_t slash = fullPath.find_last_of('/');
    if (fullPath.empty() || slash == std::string::npos)
        return nullptr;
    const AtlasFile* sheet = sheetOf(fullPath.substr(0, slash + 1));
    if (!sheet)
        return nullptr;
    std::string name = fullPath.substr(slash + 1);
    auto def = std::find_if(sheet->frames.begin(), sheet->frames.end(),
                            [&](const AtlasFrameDef& d) { return d.name == name; });
    if (def == sheet->frames.end())
        return nullptr;
    Texture2D* texture = TextureCache::getInstance()->addImage(sheet->sheetPath);
    if (!texture)
        return nullptr; // the texture cache has said why
    // A frame beyond its sheet would draw whatever lies there: the file itself is the safer picture.
    if (def->rotated || def->rect.getMaxX() > static_cast<float>(texture->getPixelsWide()) ||
        def->rect.getMaxY() > static_cast<float>(texture->getPixelsHigh()))
        return nullptr;
    SpriteFrame* frame =
        SpriteFrame::createWithTexture(texture, def->rect, def->rotated, def->offset, def->originalSize);
    // Named by the file it stands for: a sprite that shares it (a button's pressed picture) names that file too.
    if (frame)
        frame->setName(filename);
    return frame;
}

} // namespace ve
