/*
 * Plays a frame animation on a sprite by turning the action's progress into a frame number. The
 * constructor fixes the duration from the animation's length and loops. startWithTarget looks up
 * the sprite and, if asked, keeps its present frame; update then swaps frames as the progress
 * moves on, and stop puts the kept frame back. The sprite pointer is set only between start and
 * stop, so update does nothing outside that span or on a target that is not a sprite.
 */
#include "ve/render/Animate.h"

#include "ve/base/Log.h"
#include "ve/render/Animation.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace ve {

Animate* Animate::create(Animation* animation)
{
    return animation ? finish(new Animate(animation)) : nullptr;
}

Animate::Animate(Animation* animation) : m_pAnimation(animation)
{
    m_pAnimation->retain();
    // A loop count of 0 plays once, as in update: 0.5 s with 3 loops lasts 1.5 s, with 0 loops 0.5
    // s.
    initWithDuration(animation->getDuration() * static_cast<float>(std::max(animation->getLoops(), 1u)));
}

Animate::~Animate()
{
    safeRelease(m_pOriginalFrame);
    m_pAnimation->release();
}

Animate* Animate::clone() const
{
    return create(m_pAnimation->clone());
}

Animate* Animate::reverse() const
{
    Vector<SpriteFrame> frames;
    const auto& forward = m_pAnimation->getFrames().data();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it)
        frames.pushBack(*it);
    Animation* backward =
        Animation::createWithSpriteFrames(frames, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    // createWithSpriteFrames takes no restore flag, so it is carried over by hand.
    backward->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(backward);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_pSprite = dynamic_cast<Sprite*>(target);
    if (!m_pSprite && target)
        VE_LOGW("actions", "Animate: %s is not a sprite", target->getTypeName().c_str());
    safeRelease(m_pOriginalFrame);
    if (m_pSprite && m_pAnimation->getRestoreOriginalFrame()) {
        m_pOriginalFrame = m_pSprite->getSpriteFrame();
        // update replaces the sprite's frame, so a reference of our own keeps this one alive until
        // stop.
        safeRetain(m_pOriginalFrame);
    }
    // No step is ever -1, so the first update sets a frame even when its step is 0.
    m_nShownStep = -1;
}

void Animate::update(float t)
{
    const auto& frames = m_pAnimation->getFrames();
    if (!m_pSprite || frames.empty())
        return;
    auto count = static_cast<long>(frames.size());
    long loops = std::max(static_cast<long>(m_pAnimation->getLoops()), 1L);
    // Frame times are summed frame by frame; a hair of slack keeps a frame boundary from slipping a frame.
    auto step = static_cast<long>(std::floor(static_cast<double>(t) * static_cast<double>(count * loops) + 1e-4));
    // With 4 frames and 2 loops, t = 0.6 gives step 4, the first frame of the second loop. At t =
    // 1 the step would be 8, one past the end, and is held at 7, the last frame.
    step = std::clamp(step, 0L, count * loops - 1);
    if (step == m_nShownStep)
        return;
    m_nShownStep = step;
    m_pSprite->setSpriteFrame(frames.at(static_cast<std::size_t>(step % count)));
}

void Animate::stop()
{
    // The frame goes back to the sprite before our reference to it is dropped.
    if (m_pSprite && m_pOriginalFrame)
        m_pSprite->setSpriteFrame(m_pOriginalFrame);
    safeRelease(m_pOriginalFrame);
    m_pSprite = nullptr;
    ActionInterval::stop();
}

} // namespace ve
