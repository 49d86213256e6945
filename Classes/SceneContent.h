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
    // Gives everything back now, as the scene starts to leave, and drops the sheets nothing draws any more, so
    // that they are gone before the next scene's pictures arrive; what the scene still shows keeps its sheet
    // through its sprites. Only for a scene that looks nothing up by name while it fades out.
    void release();

private:
    void giveBack();

    std::vector<std::string> m_vAnimationFiles;
    std::vector<std::string> m_vAtlases;
};
