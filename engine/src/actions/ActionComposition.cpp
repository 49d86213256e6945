#include "ve/actions/ActionComposition.h"

#include "ve/actions/IntervalActions.h"
#include "ve/base/Log.h"

#include <algorithm>

namespace ve {

namespace {
const char* kTag = "actions";

bool allPresent(const std::vector<FiniteTimeAction*>& actions, const char* what)
{
    if (actions.empty()) {
        VE_LOGE(kTag, "%s: no actions", what);
        return false;
    }
    if (std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        VE_LOGE(kTag, "%s: a null action among %zu", what, actions.size());
        return false;
    }
    return true;
}

float fraction(double now, double start, double length)
{
    return static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0));
}

// The composite's position in its own time; exactly its duration on the last step.
double timeAt(float t, float duration)
{
    return t >= 1 ? duration : static_cast<double>(t) * duration;
}
} // namespace

// Sequence ------------------------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions)
{
    if (!allPresent(actions, "Sequence"))
        return nullptr;
    auto* sequence = new Sequence();
    sequence->initWithActions(actions);
    return finish(sequence);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

void Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    double start = 0;
    for (FiniteTimeAction* action : actions) {
        m_vActions.pushBack(action);
        m_vStarts.push_back(start);
        start += action->getDuration();
    }
    initWithDuration(static_cast<float>(start));
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_vActions)
        copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_vActions.data().rbegin(); it != m_vActions.data().rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r)
            return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_nCurrent = 0;
    m_bCurrentStarted = false;
}

void Sequence::stop()
{
    if (m_bCurrentStarted && m_nCurrent < m_vActions.size())
        m_vActions.at(m_nCurrent)->stop();
    m_bCurrentStarted = false;
    ActionInterval::stop();
}

void Sequence::cancel()
{
    ActionInterval::cancel();
    for (FiniteTimeAction* action : m_vActions)
        action->cancel();
}

void Sequence::update(float t)
{
    double now = timeAt(t, m_fDuration);
    while (m_nCurrent < m_vActions.size()) {
        FiniteTimeAction* action = m_vActions.at(m_nCurrent);
        if (!m_bCurrentStarted) {
            m_bCurrentStarted = true;
            action->startWithTarget(m_pTarget);
        }
        double start = m_vStarts[m_nCurrent];
        double length = action->getDuration();
        if (t < 1 && !hasReached(now, start + length)) {
            action->update(fraction(now, start, length));
            return;
        }
        action->update(1);
        if (m_bCancelled)
            return;
        action->stop();
        m_bCurrentStarted = false;
        ++m_nCurrent;
    }
}

// Spawn ---------------------------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    if (!allPresent(actions, "Spawn"))
        return nullptr;
    auto* spawn = new Spawn();
    spawn->initWithActions(actions);
    return finish(spawn);
}

void Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        m_vActions.pushBack(action);
        longest = std::max(longest, action->getDuration());
    }
    m_vDone.assign(actions.size(), false);
    initWithDuration(longest);
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : m_vActions)
        copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : m_vActions) {
        FiniteTimeAction* r = action->reverse();
        if (!r)
            return nullptr;
        float wait = m_fDuration - action->getDuration();
        reversed.push_back(wait > 0 ? Sequence::createWithTwoActions(DelayTime::create(wait), r) : r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_vDone.assign(m_vActions.size(), false);
    for (FiniteTimeAction* action : m_vActions)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    for (std::size_t i = 0; i < m_vActions.size(); ++i)
        if (!m_vDone[i])
            m_vActions.at(i)->stop();
    m_vDone.assign(m_vActions.size(), true);
    ActionInterval::stop();
}

void Spawn::cancel()
{
    ActionInterval::cancel();
    for (FiniteTimeAction* action : m_vActions)
        action->cancel();
}

void Spawn::update(float t)
{
    double now = timeAt(t, m_fDuration);
    for (std::size_t i = 0; i < m_vActions.size(); ++i) {
        if (m_vDone[i])
            continue;
        FiniteTimeAction* action = m_vActions.at(i);
        double length = action->getDuration();
        if (t >= 1 || hasReached(now, length)) {
            action->update(1);
            if (m_bCancelled)
                return;
            action->stop();
            m_vDone[i] = true;
        } else {
            action->update(fraction(now, 0, length));
            if (m_bCancelled)
                return;
        }
    }
}

// Repeat ----------------------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : m_pInner(action), m_nTimes(times)
{
    m_pInner->retain();
    initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat()
{
    m_pInner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        VE_LOGE(kTag, "Repeat: null action");
        return nullptr;
    }
    return finish(new Repeat(action, times));
}

Repeat* Repeat::clone() const
{
    return create(m_pInner->clone(), m_nTimes);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = m_pInner->reverse();
    return r ? create(r, m_nTimes) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_nDone = 0;
    m_bInnerStarted = false;
}

void Repeat::stop()
{
    if (m_bInnerStarted)
        m_pInner->stop();
    m_bInnerStarted = false;
    ActionInterval::stop();
}

void Repeat::cancel()
{
    ActionInterval::cancel();
    m_pInner->cancel();
}

void Repeat::update(float t)
{
    double now = timeAt(t, m_fDuration);
    double length = m_pInner->getDuration();
    while (m_nDone < m_nTimes) {
        if (!m_bInnerStarted) {
            m_bInnerStarted = true;
            m_pInner->startWithTarget(m_pTarget);
        }
        double start = length * m_nDone;
        if (t < 1 && !hasReached(now, start + length)) {
            m_pInner->update(fraction(now, start, length));
            return;
        }
        m_pInner->update(1);
        if (m_bCancelled)
            return;
        m_pInner->stop();
        m_bInnerStarted = false;
        ++m_nDone;
    }
}

// RepeatForever -------------------------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_pInner(action)
{
    m_pInner->retain();
}

RepeatForever::~RepeatForever()
{
    m_pInner->release();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    if (!action) {
        VE_LOGE(kTag, "RepeatForever: null action");
        return nullptr;
    }
    return finish(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const
{
    return create(m_pInner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    FiniteTimeAction* r = m_pInner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_dElapsed = 0;
    m_bInnerStarted = false;
}

void RepeatForever::stop()
{
    if (m_bInnerStarted)
        m_pInner->stop();
    m_bInnerStarted = false;
    Action::stop();
}

void RepeatForever::cancel()
{
    Action::cancel();
    m_pInner->cancel();
}

void RepeatForever::step(float dt)
{
    double length = m_pInner->getDuration();
    m_dElapsed += dt;
    for (;;) {
        if (!m_bInnerStarted) {
            m_bInnerStarted = true;
            m_pInner->startWithTarget(m_pTarget);
        }
        if (length > 0 && !ActionInterval::hasReached(m_dElapsed, length)) {
            m_pInner->update(fraction(m_dElapsed, 0, length));
            return;
        }
        m_pInner->update(1);
        if (m_bCancelled)
            return;
        m_pInner->stop();
        m_bInnerStarted = false;
        if (length <= 0) {
            m_dElapsed = 0;
            return;
        }
        m_dElapsed = std::max(0.0, m_dElapsed - length);
    }
}

} // namespace ve
