#include "SceneContent.h"

#include "AnimatePacker.h"

#include "ve/render/SpriteFrameCache.h"

SceneContent::~SceneContent()
{
    for (const std::string& path : m_vAnimationFiles)
        AnimatePacker::getInstance()->freeAnimations(path.c_str());
    for (const std::string& plist : m_vAtlases)
        ve::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
}

void SceneContent::loadAnimations(const char* path)
{
    AnimatePacker::getInstance()->loadAnimations(path);
    m_vAnimationFiles.emplace_back(path);
}

void SceneContent::addSpriteFrames(const char* plist)
{
    if (ve::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist))
        m_vAtlases.emplace_back(plist);
}
