/*
 * Keeps animations by name, holding one reference to each entry until it is replaced or removed.
 * Lookups hand out the stored pointer without a retain, so a caller that needs it past removal
 * must retain it.
 */
#include "ve/render/AnimationCache.h"

#include "ve/render/Animation.h"

namespace ve {

AnimationCache* AnimationCache::getInstance()
{
    // Never destroyed, like the other caches.
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation)
        return;
    // Retained before the old entry is released, so adding the same animation again under its name
    // cannot destroy it.
    animation->retain();
    auto [it, inserted] = m_mAnimations.try_emplace(name, animation);
    if (!inserted) {
        it->second->release();
        it->second = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = m_mAnimations.find(name);
    return it == m_mAnimations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name)
{
    auto it = m_mAnimations.find(name);
    if (it == m_mAnimations.end())
        return;
    Animation* animation = it->second;
    m_mAnimations.erase(it);
    animation->release();
}

void AnimationCache::removeAllAnimations()
{
    // The entries are moved out first, so the releases run over a local map while the cache is
    // already empty.
    auto animations = std::move(m_mAnimations);
    m_mAnimations.clear();
    for (auto& entry : animations)
        entry.second->release();
}

} // namespace ve
