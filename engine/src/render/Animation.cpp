/*
 * Builds animations, which are lists of sprite frames with one delay per unit, a loop count and a
 * flag for restoring the sprite's first picture. New objects are autoreleased, so a caller that
 * keeps one must retain it.
 */
#include "ve/render/Animation.h"

namespace ve {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame>& frames, float delayPerUnit, unsigned loops)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->m_fDelayPerUnit = delayPerUnit;
    animation->m_nLoops = loops;
    return animation;
}

Animation* Animation::clone() const
{
    Animation* copy = createWithSpriteFrames(m_vFrames, m_fDelayPerUnit, m_nLoops);
    // The factory sets only frames, delay and loops; without this line a clone would lose the
    // flag.
    copy->m_bRestoreOriginalFrame = m_bRestoreOriginalFrame;
    return copy;
}

} // namespace ve
