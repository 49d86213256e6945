/*
 * Records each animation file and atlas as it is loaded, so that giveBack() undoes exactly those
 * loads. It empties both lists, so the destructor finds nothing left to undo after release().
 */
#include "SceneContent.h"

#include "AnimatePacker.h"

#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"

SceneContent::~SceneContent()
{
    giveBack();
}

void SceneContent::giveBack()
{
    for (const std::string& path : m_vAnimationFiles)
        AnimatePacker::getInstance()->freeAnimations(path.c_str());
    for (const std::string& plist : m_vAtlases)
        ve::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    m_vAnimationFiles.clear();
    m_vAtlases.clear();
}

void SceneContent::release()
{
    giveBack();
    // Comes after giveBack(), while the cached frames no longer hold on to their sheets.
    ve::TextureCache::getInstance()->removeUnusedTextures();
}

void SceneContent::loadAnimations(const char* path)
{
    AnimatePacker::getInstance()->loadAnimations(path);
    m_vAnimationFiles.emplace_back(path);
}

void SceneContent::addSpriteFrames(const char* plist)
{
    // A failed load is not recorded and so never given back.
    if (ve::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist))
        m_vAtlases.emplace_back(plist);
}
