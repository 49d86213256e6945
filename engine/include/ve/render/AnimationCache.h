#pragma once
// Animations by name, shared by every scene; they stay until replaced or removed.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace ve {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Replaces an animation of the same name. A null animation is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    std::size_t getAnimationCount() const { return m_mAnimations.size(); }

private:
    AnimationCache() = default;

    std::unordered_map<std::string, Animation*> m_mAnimations; // retained
};

} // namespace ve
