#pragma once
// Single picture files packed at build time into one sheet per folder, so that the pictures a scene draws one
// after another share a texture and go out as one draw call. A folder's "pictures.plist" is an atlas whose
// frames are named by the file names of the pictures it holds. A sprite made from one of those files draws
// that frame instead: the same size, the same pixels, the same picture name in dumps. Files that no sheet
// holds load on their own as before.
//
// The sheets' frames are made on demand and held only by the sprites that show them, so a sheet's texture
// goes with the last of them (TextureCache::removeUnusedTextures), like any picture's.
#include "ve/render/AtlasFile.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace ve {

class SpriteFrame;

class PictureAtlas {
public:
    static constexpr const char* kSheetFile = "pictures.plist";

    static PictureAtlas* getInstance();
    // The frame that stands for a picture file found through the search paths (autoreleased), or null when
    // no sheet holds it or the sheet cannot be loaded (one log line).
    SpriteFrame* frameFor(const std::string& filename);
    // Reads the folders' sheets afresh on the next look-up (after the search paths or the files changed).
    void clear() { m_mFolders.clear(); }

private:
    PictureAtlas() = default;
    const AtlasFile* sheetOf(const std::string& folder);

    std::unordered_map<std::string, std::optional<AtlasFile>> m_mFolders; // folder -> its sheet, if it has one
};

} // namespace ve
