#include "ve/base/Scheduler.h"

#include "ve/actions/ActionManager.h"
#include "ve/base/Ref.h"

#include <algorithm>

namespace ve {

struct Scheduler::Timer {
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned repeat = 0; // further calls after the first
    unsigned fired = 0;
    bool useDelay = false;
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    std::function<void(float)> callback;
    bool removed = false;
};

struct Scheduler::TargetEntry {
    Ref* target = nullptr;
    bool paused = false;
    std::vector<std::shared_ptr<Timer>> timers;
    std::shared_ptr<UpdateEntry> update;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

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

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (!target)
        return;
    TargetEntry& entry = entryFor(target, paused);
    if (entry.update) {
        if (entry.update->priority == priority) {
            entry.update->callback = std::move(callback);
            return;
        }
        entry.update->removed = true;
        m_bNeedsCollect = true;
    }
    auto update = std::make_shared<UpdateEntry>();
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    entry.update = update;
    auto pos = std::upper_bound(m_vUpdates.begin(), m_vUpdates.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_vUpdates.insert(pos, update);
}

void Scheduler::unscheduleUpdate(Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end() || !it->second->update)
        return;
    it->second->update->removed = true;
    it->second->update.reset();
    m_bNeedsCollect = true;
    if (!m_bUpdating)
        collectGarbage();
}

void Scheduler::schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key)
{
    if (!target || !callback)
        return;
    TargetEntry& entry = entryFor(target, paused);
    for (auto& timer : entry.timers) {
        if (!timer->removed && timer->key == key) {
            timer->interval = std::max(0.0f, interval);
            timer->repeat = repeat;
            timer->delay = std::max(0.0f, delay);
            timer->useDelay = delay > 0;
            timer->callback = std::move(callback);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->useDelay = delay > 0;
    timer->repeat = repeat;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return;
    for (auto& timer : it->second->timers)
        if (timer->key == key)
            timer->removed = true;
    m_bNeedsCollect = true;
    if (!m_bUpdating)
        collectGarbage();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return false;
    for (const auto& timer : it->second->timers)
        if (!timer->removed && timer->key == key)
            return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target)
{
    auto it = m_mTargets.find(target);
    if (it == m_mTargets.end())
        return;
    for (auto& timer : it->second->timers)
        timer->removed = true;
    if (it->second->update)
        it->second->update->removed = true;
    it->second->update.reset();
    // The target may be dying: forget it now so that its address can be reused by a new object.
    m_mTargets.erase(it);
    m_bNeedsCollect = true;
    if (!m_bUpdating)
        collectGarbage();
}

void Scheduler::unscheduleAll()
{
    for (auto& [target, entry] : m_mTargets) {
        for (auto& timer : entry->timers)
            timer->removed = true;
        if (entry->update)
            entry->update->removed = true;
    }
    m_mTargets.clear();
    m_bNeedsCollect = true;
    if (!m_bUpdating)
        collectGarbage();
}

void Scheduler::pauseTarget(Ref* target)
{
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
    std::size_t n = 0;
    for (const auto& [target, entry] : m_mTargets)
        for (const auto& timer : entry->timers)
            n += timer->removed ? 0 : 1;
    return n;
}

void Scheduler::collectGarbage()
{
    m_vUpdates.erase(std::remove_if(m_vUpdates.begin(), m_vUpdates.end(), [](const auto& e) { return e->removed; }),
                     m_vUpdates.end());
    for (auto it = m_mTargets.begin(); it != m_mTargets.end();) {
        auto& timers = it->second->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        // Paused entries are kept: they remember that their target is paused.
        if (timers.empty() && !it->second->update && !it->second->paused)
            it = m_mTargets.erase(it);
        else
            ++it;
    }
    m_bNeedsCollect = false;
}

void Scheduler::update(float dt)
{
    m_bUpdating = true;
    if (m_pActionManager)
        m_pActionManager->update(dt);

    // Snapshots: callbacks may schedule, unschedule and destroy freely.
    std::vector<std::shared_ptr<UpdateEntry>> updates = m_vUpdates;
    for (auto& update : updates) {
        if (update->removed || isTargetPaused(update->target))
            continue;
        Ref* target = update->target;
        target->retain();
        auto callback = update->callback;
        callback(dt);
        target->release();
    }

    std::vector<std::pair<Ref*, std::shared_ptr<Timer>>> timers;
    for (auto& [key, entry] : m_mTargets)
        if (!entry->paused)
            for (auto& timer : entry->timers)
                timers.emplace_back(entry->target, timer);
    for (auto& [target, timer] : timers) {
        if (timer->removed || isTargetPaused(target))
            continue;
        timer->elapsed += dt;
        target->retain();
        while (!timer->removed) {
            double due = timer->useDelay ? timer->delay : timer->interval;
            if (timer->elapsed < due - 1e-6)
                break;
            float passed = static_cast<float>(timer->elapsed);
            timer->elapsed -= due;
            timer->useDelay = false;
            bool last = timer->repeat != kRepeatForever && timer->fired >= timer->repeat;
            if (last)
                timer->removed = true;
            ++timer->fired;
            auto callback = timer->callback;
            callback(passed);
            m_bNeedsCollect = true;
            // Every-frame timers run once a tick however long the tick was.
            if (timer->interval <= 0) {
                timer->elapsed = 0;
                break;
            }
        }
        target->release();
    }

    m_bUpdating = false;
    if (m_bNeedsCollect)
        collectGarbage();

    std::deque<std::function<void()>> queued;
    {
        std::lock_guard lock(m_queueMutex);
        queued.swap(m_queue);
    }
    for (auto& function : queued)
        function();
}

} // namespace ve
