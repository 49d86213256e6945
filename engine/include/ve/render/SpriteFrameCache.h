#pragma once
// Sprite frames by name, most of them from atlases: an XML property list naming each frame's rectangle in
// one sheet picture, whether it is stored rotated, and how it was trimmed (see AtlasFile for the layouts read).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of an atlas found through the search paths, replacing frames of the same names. An
    // atlas already added is not read again, but counted: each scene that adds it removes it when it goes, and
    // the frames stay until the last of them has. A missing or malformed atlas or sheet, or a frame lying
    // outside its sheet, adds nothing and logs one line; the result says whether the frames are there.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Undoes one addSpriteFramesWithFile: the last one removes the frames that atlas added (by name) and
    // forgets that it was added. Its sheet goes with the last frame anyone holds.
    void removeSpriteFramesFromFile(const std::string& plist);

    // Replaces a frame of the same name; a null frame is ignored.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Null when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return m_mFrames.size(); }

private:
    SpriteFrameCache() = default;

    struct LoadedAtlas {
        std::vector<std::string> frameNames;
        unsigned adds = 1;
    };
    std::unordered_map<std::string, SpriteFrame*> m_mFrames;       // retained
    std::unordered_map<std::string, LoadedAtlas> m_mLoadedAtlases; // by full path
};

} // namespace ve
