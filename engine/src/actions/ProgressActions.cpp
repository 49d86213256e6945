/*
 * Actions that drive the percentage of a ProgressTimer over a duration. ProgressTo starts from the
 * percentage the timer shows when the action begins, while ProgressFromTo is given both ends and
 * can therefore be reversed. Both write through one helper.
 */
#include "ve/actions/ProgressActions.h"

#include "ve/render/ProgressTimer.h"

namespace ve {

namespace {

// A target of another type is passed over without a message, so the action then has no effect.
void setPercentage(Node* target, float percentage)
{
    if (auto* timer = dynamic_cast<ProgressTimer*>(target))
        timer->setPercentage(percentage);
}

} // namespace

ProgressTo::ProgressTo(float duration, float percentage) : m_fTo(percentage)
{
    initWithDuration(duration);
}

ProgressTo* ProgressTo::create(float duration, float percentage)
{
    return finish(new ProgressTo(duration, percentage));
}

ProgressTo* ProgressTo::clone() const
{
    return create(m_fDuration, m_fTo);
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // The 0 for other targets is never shown, since setPercentage ignores them as well.
    m_fFrom = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(float t)
{
    setPercentage(m_pTarget, interpolate(m_fFrom, m_fTo, t));
}

ProgressFromTo::ProgressFromTo(float duration, float from, float to) : m_fFrom(from), m_fTo(to)
{
    initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return finish(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(m_fDuration, m_fFrom, m_fTo);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return create(m_fDuration, m_fTo, m_fFrom);
}

void ProgressFromTo::update(float t)
{
    setPercentage(m_pTarget, interpolate(m_fFrom, m_fTo, t));
}

} // namespace ve
