/*
 * Runs one tick per update call: first the step hook, then updates by ascending priority, then
 * timers in the order they were scheduled, then functions queued through runOnMainThread. Flat
 * vectors own the timers and updates, while a map from target to entry finds them and holds the
 * paused flag. Removal only sets a flag, and collectGarbage frees flagged items once the loops are
 * done, because a callback may remove the very item that is running. Targets are raw pointers,
 * retained only around their callbacks, so they must be unscheduled before they die.
 */
#include "ve/base/Scheduler.h"

#include "ve/base/Ref.h"

#include <algorithm>

namespace ve {

// A timer or update is flagged `removed` before its entry can go away, so `owner` may be read whenever
// `removed` is false.
struct Scheduler::Timer {
    TargetEntry* owner = nullptr;
    Ref* target = nullptr;
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    // Replaces the interval for the first call only: delay 2 with interval 0.5 fires at 2, 2.5, 3
    // and so on.
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0; // further calls after the first
    unsigned fired = 0;
    bool useDelay = false;
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    TargetEntry* owner = nullptr;
    Ref* target = nullptr;
    int priority = 0;
    std::function<void(float)> callback;
    bool removed = false;
};

struct Scheduler::TargetEntry {
    Ref* target = nullptr;
    bool paused = false;
    std::vector<Timer*> timers; // owned by m_vTimers
    UpdateEntry* update = nullptr;

    void removeAll()
    {
        for (Timer* timer : timers)
            timer->removed = true;
        if (update)
            update->removed = true;
        update = nullptr;
    }
};

// Defaulted here, where the entry types are complete, because unique_ptr needs the full type to
// delete them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The paused argument counts only when the entry is created; a known target keeps its current
// state.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused)
{
    auto it = m_mTargets.find(target);
    if (it != m_mTargets.end())
        return *it->second;
    auto entry = std::make_unique<TargetEntry>();
    entry->target = target;
    entry->paused = paused;
    TargetEntry& ref = *entry;
    m_mTargets.emplace(target, std::move(entry));
    return ref;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> update)
{
    // upper_bound places an equal priority after the existing ones, so updates of the same
    // priority run in the order they were inserted.
    auto pos = std::upper_bound(m_vUpdates.begin(), m_vUpdates.end(), update->priority,
                                [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_vUpdates.insert(pos, std::move(update));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (!target || !callback)
        return;
    TargetEntry& entry = entryFor(target, paused);
    // A new entry rather than a new callback in place: the old one may be running right now.
    if (entry.update) {
        entry.update->removed = true;
        m_bNeedsCollect = true;
    }
    auto update = std::make_unique<UpdateEntry>();
    update->owner = &entry;
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    entry.update = update.get();
    // During a tick the vector must not shift under the index loop, so the new update waits in
    // m_vNewUpdates and first runs on the next tick.
    if (m_bUpdating)
        m_vNewUpdates.push_back(std::move(update));
    else
        insertUpdate(std::move(update));
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end() || !it->second->update)
        return;
    it->second->update->removed = true;
    it->second->update = nullptr;
    m_bNeedsCollect = true;
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!target || !callback)
        return;
    // A target has at most one live timer per key, so scheduling the same key again starts over
    // with fresh elapsed time and call count.
    unschedule(key, target);
    TargetEntry& entry = entryFor(target, paused);
    auto timer = std::make_unique<Timer>();
    timer->owner = &entry;
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    // Negative values become 0, and an interval of 0 means one call per tick.
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0;
    timer->repeat = repeat;
    entry.timers.push_back(timer.get());
    m_vTimers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return;
    // The flagged timer stays in this list until collection, which is why every lookup by key also
    // tests the flag.
    for (Timer* timer : it->second->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            m_bNeedsCollect = true;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return false;
    for (const Timer* timer : it->second->timers)
        if (!timer->removed && timer->key == key)
            return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return;
    it->second->removeAll();
    // The target may be dying: forget it now so that its address can be reused by a new object.
    m_mTargets.erase(it);
    m_bNeedsCollect = true;
}

void Scheduler::unscheduleAll()
{
    for (auto& [target, entry] : m_mTargets)
        entry->removeAll();
    m_mTargets.clear();
    m_bNeedsCollect = true;
    // During a tick the loops still hold pointers into these vectors, so collection is left to the
    // end of update.
    if (!m_bUpdating)
        collectGarbage();
}

void Scheduler::pauseTarget(Ref* target)
{
    // Creates an entry even for an unknown target, so that whatever is scheduled for it later
    // starts out paused.
    if (target)
        entryFor(target, true).paused = true;
}

void Scheduler::resumeTarget(Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it != m_mTargets.end())
        it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    auto it = m_mTargets.find(target);
    return it != m_mTargets.end() && it->second->paused;
}

void Scheduler::runOnMainThread(std::function<void()> function)
{
    std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(function));
}

std::size_t Scheduler::timerCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_vTimers.begin(), m_vTimers.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::collectGarbage()
{
    auto removed = [](const auto& p) { return p->removed; };
    for (auto it = m_mTargets.begin(); it != m_mTargets.end();) {
        TargetEntry& entry = *it->second;
        // The raw pointers go first, since the predicate reads the timers that m_vTimers is about
        // to free.
        std::erase_if(entry.timers, removed);
        // Paused entries are kept: they remember that their target is paused.
        if (entry.timers.empty() && !entry.update && !entry.paused)
            it = m_mTargets.erase(it);
        else
            ++it;
    }
    std::erase_if(m_vTimers, removed);
    std::erase_if(m_vUpdates, removed);
    m_bNeedsCollect = false;
}

void Scheduler::update(float dt)
{
    m_bUpdating = true;
    // Timers scheduled from here on, by actions and updates too, wait for the next tick.
    std::size_t timerCount = m_vTimers.size();
    if (m_fnFirstStep)
        m_fnFirstStep(dt);

    std::size_t updateCount = m_vUpdates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* update = m_vUpdates[i].get();
        if (update->removed || update->owner->paused)
            continue;
        Ref* target = update->target;
        // The callback may drop the last outside reference to the target; this one keeps it alive
        // until the callback returns.
        target->retain();
        update->callback(dt);
        target->release();
    }

    for (std::size_t i = 0; i < timerCount; ++i) {
        // Callbacks may grow m_vTimers and move its unique_ptrs, but the Timer itself stays put,
        // so this pointer remains valid.
        Timer* timer = m_vTimers[i].get();
        if (timer->removed || timer->owner->paused)
            continue;
        timer->elapsed += dt;
        Ref* target = timer->target;
        target->retain();
        // Catches up after a long tick: with interval 0.5 and 1.2 elapsed it fires twice and
        // carries 0.2 over. Both flags are tested again each round because the callback may
        // unschedule or pause its own timer.
        while (!timer->removed && !timer->owner->paused) {
            double due = timer->useDelay ? timer->delay : timer->interval;
            // The small tolerance keeps rounding in the summed tick lengths from pushing a call to
            // the next tick.
            if (timer->elapsed < due - 1e-6)
                break;
            auto passed = static_cast<float>(timer->elapsed);
            timer->elapsed -= due;
            timer->useDelay = false;
            // Tested before fired is counted up, so repeat 2 gives three calls. The flag is set
            // ahead of the last callback, which therefore sees its key as free.
            if (timer->repeat != kRepeatForever && timer->fired >= timer->repeat) {
                timer->removed = true;
                m_bNeedsCollect = true;
            }
            ++timer->fired;
            timer->callback(passed);
            // Every-frame timers run once a tick however long the tick was.
            if (timer->interval <= 0) {
                timer->elapsed = 0;
                break;
            }
        }
        target->release();
    }

    m_bUpdating = false;
    // Merged before collection, because a waiting update may already have been flagged as removed.
    for (auto& update : m_vNewUpdates)
        insertUpdate(std::move(update));
    m_vNewUpdates.clear();
    if (m_bNeedsCollect)
        collectGarbage();

    std::deque<std::function<void()>> queued;
    {
        // The lock covers only the swap, so running functions may queue more, which then wait for
        // the next tick.
        std::lock_guard lock(m_queueMutex);
        queued.swap(m_queue);
    }
    for (auto& function : queued)
        function();
}

} // namespace ve
