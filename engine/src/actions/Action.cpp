/*
 * Carries actions from start to finish: startWithTarget resets the run, and step turns elapsed
 * seconds into progress up to 1 for update, spread over the duration for an interval and given at
 * once for an instant action.
 */
#include "ve/actions/Action.h"

#include <algorithm>

namespace ve {

void Action::startWithTarget(Node* target)
{
    m_pOriginalTarget = target;
    m_pTarget = target;
    m_bCancelled = false;
}

// The original target is kept, since ActionManager::removeAction looks up the action's entry by
// it.
void Action::stop()
{
    m_pTarget = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInterval::initWithDuration(float duration)
{
    m_fDuration = std::max(duration, 0.0f);
}

bool ActionInterval::isDone() const
{
    // At least one step must come first, so an action of zero duration still gets an update.
    return !m_bFirstTick && m_dElapsed >= m_fDuration;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_dElapsed = 0;
    m_bFirstTick = true;
}

void ActionInterval::step(float dt)
{
    // The first step covers the frame in which the action began, so a 0.4 s action is done after 0.4 s of
    // frames.
    m_bFirstTick = false;
    m_dElapsed += dt;
    float t = 1.0f;
    if (hasReached(m_dElapsed, m_fDuration))
        m_dElapsed = std::max(m_dElapsed, static_cast<double>(m_fDuration));
    else
        t = static_cast<float>(std::clamp(m_dElapsed / m_fDuration, 0.0, 1.0));
    update(t);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_bDone = false;
}

void ActionInstant::step(float)
{
    m_bDone = true;
    update(1);
}

} // namespace ve
