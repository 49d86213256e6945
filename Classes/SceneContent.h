#pragma once
// The animation files and atlases one scene loaded, given back when the scene goes: their sheets are then
// drawn by nothing and leave the texture cache, instead of staying for the rest of the run. Another scene
// still holding the same file (the one fading in) keeps it, as loads are counted.
#include <string>
#include <vector>

class SceneContent {
public:
    SceneContent() = default;
    SceneContent(const SceneContent&) = delete;
    SceneContent& operator=(const SceneContent&) = delete;
    ~SceneContent();

    // AnimatePacker::loadAnimations, undone when this goes.
    void loadAnimations(const char* path);
    // SpriteFrameCache::addSpriteFramesWithFile, undone when this goes.
    void addSpriteFrames(const char* plist);

private:
    std::vector<std::string> m_vAnimationFiles;
    std::vector<std::string> m_vAtlases;
};
