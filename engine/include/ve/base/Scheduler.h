#pragma once
// The scheduler: per-frame updates ordered by priority, interval callbacks with repeat counts and a first
// delay, keyed one-shot callbacks, per-target pause, and a thread-safe queue of functions that run on the
// main thread at the next frame.
//
// One tick runs, in this order: the action manager, the per-frame updates (lowest priority first, equal
// priorities in the order they were scheduled), the interval callbacks (in the order they were scheduled,
// whatever their targets), then the functions queued from other threads in the order they were queued.
// What is scheduled during a tick first runs at the next one; what is unscheduled during a tick does not
// run in it any more. Targets are retained while their callbacks run, so a callback may release its own
// target. Time counts only while a target is not paused.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ve {

class Ref;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    // First call after `delay` (after `interval` when the delay is 0), then every `interval` seconds (every
    // tick when 0), `repeat` more times. The callback receives the time since its previous call.
    // Scheduling a key that exists on the target starts it over with the new callback and timing.
    void schedule(std::function<void(float)> callback, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Safe from any thread; the function runs on the main thread during the next tick.
    void runOnMainThread(std::function<void()> function);

    // What runs first in every tick, before the updates (the director steps the actions here).
    void setFirstStep(std::function<void(float)> step) { m_fnFirstStep = std::move(step); }
    void update(float dt);

    std::size_t timerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;
    TargetEntry& entryFor(Ref* target, bool paused);
    void insertUpdate(std::unique_ptr<UpdateEntry> update);
    void collectGarbage();

    // Removed timers and updates stay in these lists, flagged, until the end of the next tick: a tick walks
    // them by index and never frees what a callback is running from.
    std::unordered_map<const Ref*, std::unique_ptr<TargetEntry>> m_mTargets;
    std::vector<std::unique_ptr<Timer>> m_vTimers;           // in the order they were scheduled
    std::vector<std::unique_ptr<UpdateEntry>> m_vUpdates;    // sorted by priority, stable
    std::vector<std::unique_ptr<UpdateEntry>> m_vNewUpdates; // scheduled during a tick
    std::function<void(float)> m_fnFirstStep;
    bool m_bUpdating = false;
    bool m_bNeedsCollect = false;

    mutable std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
};

} // namespace ve
