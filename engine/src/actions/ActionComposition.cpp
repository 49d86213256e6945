/*
 * Combines actions into larger ones that run their parts in order, side by side, a set number of
 * times or without end. Each composite works out its own time in seconds and hands it to playPart,
 * which starts, updates and stops the parts; their step is not called. The composites keep the
 * record of which parts are started or done, and startWithTarget resets it before a new run.
 * Cancelling passes down to the parts, so a callback that removes the composite also ends the
 * update in progress.
 */
#include "ve/actions/ActionComposition.h"

#include "ve/actions/IntervalActions.h"
#include "ve/base/Log.h"

#include <algorithm>

namespace ve {

namespace {
const char* kTag = "actions";

// One null rejects the whole list, because the init loops read the duration of every entry.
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

// With now 0.5, start 0.4 and length 0.4 the result is 0.25. The length must not be zero; playPart
// asks only for runs that have not reached their end.
float fraction(double now, double start, double length)
{
    return static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0));
}

// The composite's position in its own time; exactly its duration on the last step.
double timeAt(float t, float duration)
{
    return t >= 1 ? duration : static_cast<double>(t) * duration;
}

// Plays one run of `part`, which began at `start` of its owner's time, up to `now`: starts it on `target`
// if this run has not started it yet, and once the run has reached its end (or `last`, the owner's final
// step) ends it exactly on its end value and stops it. Returns whether the run is over, so that the owner
// moves on; false too when a callback inside the part cancelled the owner, which then runs nothing more.
bool playPart(FiniteTimeAction* part, bool& started, Node* target, double now, double start, bool last,
              const Action& owner)
{
    if (!started) {
        started = true;
        part->startWithTarget(target);
    }
    double length = part->getDuration();
    // The starts are summed as doubles but the owner's duration is a float, so rounding could
    // leave the final part just short; `last` closes it regardless.
    if (!last && !ActionInterval::hasReached(now, start + length)) {
        part->update(fraction(now, start, length));
        return false;
    }
    part->update(1);
    // The update above may have run a callback that cancelled the owner. The part is then neither
    // stopped nor marked as over, and false ends the owner's loop.
    if (owner.isCancelled())
        return false;
    part->stop();
    started = false;
    return true;
}

// Stops a part that its owner stops in the middle of one of its runs.
void stopPart(FiniteTimeAction* part, bool& started)
{
    if (started)
        part->stop();
    started = false;
}

std::vector<FiniteTimeAction*> clones(const Vector<FiniteTimeAction>& parts)
{
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* part : parts)
        copies.push_back(part->clone());
    return copies;
}

// A callback deep in a tree is run by the innermost composite, whose loop tests its own flag, so
// the cancel has to reach every level.
void cancelAll(const Vector<FiniteTimeAction>& parts)
{
    for (FiniteTimeAction* part : parts)
        part->cancel();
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
    // Each start is the sum of the durations before it: parts of 0.5, 0.3 and 0.2 s start at 0,
    // 0.5 and 0.8, and the sequence lasts 1 s.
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
    return create(clones(m_vActions));
}

// Reverses both the order and each part; a single part without a reverse makes the whole result
// null.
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

// No part is started here: playPart starts each one when its turn comes, so it begins from the
// target as the earlier parts left it.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_nCurrent = 0;
    m_bCurrentStarted = false;
}

// Only the current part can be in the middle of a run: playPart has stopped the earlier ones and
// the later ones have not begun.
void Sequence::stop()
{
    if (m_nCurrent < m_vActions.size())
        stopPart(m_vActions.at(m_nCurrent), m_bCurrentStarted);
    ActionInterval::stop();
}

void Sequence::cancel()
{
    ActionInterval::cancel();
    cancelAll(m_vActions);
}

void Sequence::update(float t)
{
    double now = timeAt(t, m_fDuration);
    // One long frame may finish several parts. With parts of 0.5, 0.3 and 0.2 s, a jump to 0.9 s
    // ends the first two and gives the third a progress of 0.5.
    while (m_nCurrent < m_vActions.size() &&
           playPart(m_vActions.at(m_nCurrent), m_bCurrentStarted, m_pTarget, now, m_vStarts[m_nCurrent], t >= 1, *this))
        ++m_nCurrent;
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
    return create(clones(m_vActions));
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : m_vActions) {
        FiniteTimeAction* r = action->reverse();
        if (!r)
            return nullptr;
        // A shorter part ends early going forwards, so its reverse has to wait: a 0.4 s part in a
        // 1 s spawn gets a 0.6 s delay first.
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
    // Marking every part as done keeps a second stop from reaching them again.
    m_vDone.assign(m_vActions.size(), true);
    ActionInterval::stop();
}

void Spawn::cancel()
{
    ActionInterval::cancel();
    cancelAll(m_vActions);
}

void Spawn::update(float t)
{
    double now = timeAt(t, m_fDuration);
    for (std::size_t i = 0; i < m_vActions.size(); ++i) {
        if (m_vDone[i])
            continue;
        bool started = true; // every part started with the spawn
        m_vDone[i] = playPart(m_vActions.at(i), started, m_pTarget, now, 0, t >= 1, *this);
        // A callback in this part removed the spawn, so the parts after it must not be updated.
        if (m_bCancelled)
            return;
    }
}

// Repeat ----------------------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : m_pInner(action), m_nTimes(times)
{
    // Zero times gives a zero duration, and update then never starts the inner action.
    initWithDuration(action->getDuration() * static_cast<float>(times));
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
    stopPart(m_pInner.get(), m_bInnerStarted);
    ActionInterval::stop();
}

void Repeat::cancel()
{
    ActionInterval::cancel();
    m_pInner->cancel();
}

// Run number m_nDone begins at that many inner lengths. For a 0.5 s action repeated three times,
// 1.2 s means two runs are over and the third is at 0.4. The last step plays out all runs still
// left, so none is skipped after a long frame.
void Repeat::update(float t)
{
    double now = timeAt(t, m_fDuration);
    double length = m_pInner->getDuration();
    while (m_nDone < m_nTimes &&
           playPart(m_pInner.get(), m_bInnerStarted, m_pTarget, now, length * m_nDone, t >= 1, *this))
        ++m_nDone;
}

// RepeatForever -------------------------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : m_pInner(action) {}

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
    stopPart(m_pInner.get(), m_bInnerStarted);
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
    // There is no final step, hence false for `last`. The elapsed time counts from the start of
    // the current run, and what is left over goes to the next: with a 0.5 s action, 0.55 s ends
    // the run and puts the next one at 0.05 s within the same step.
    while (playPart(m_pInner.get(), m_bInnerStarted, m_pTarget, m_dElapsed, 0, false, *this)) {
        // An action without length would be over again at once and the loop would not end, so it
        // gets one run per step.
        if (length <= 0) {
            m_dElapsed = 0;
            return;
        }
        // The floor at zero matters if hasReached accepts a time slightly below the length.
        m_dElapsed = std::max(0.0, m_dElapsed - length);
    }
}

} // namespace ve
