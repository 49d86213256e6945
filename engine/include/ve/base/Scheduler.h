#pragma once
// The scheduler: per-frame updates ordered by priority, interval callbacks with repeat counts and a first
// delay, keyed one-shot callbacks, per-target pause, and a thread-safe queue of functions that run on the
// main thread at the next frame.
//
// One tick runs, in this order: the action manager, the per-frame updates (lowest priority first), the
// interval callbacks, then the functions queued from other threads in the order they were queued.
// Targets are retained while their callbacks run, so a callback may release its own target.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class Ref;
class ActionManager;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);
    // First call after `delay`, then every `interval` seconds (every tick when 0), `repeat` more times.
    // Scheduling a key that exists on the target replaces its interval, repeat and delay.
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

    void setActionManager(ActionManager* manager) { m_pActionManager = manager; }
    void update(float dt);

    std::size_t timerCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry;
    TargetEntry& entryFor(Ref* target, bool paused);
    void collectGarbage();

    std::unordered_map<const Ref*, std::unique_ptr<TargetEntry>> m_mTargets;
    std::vector<std::shared_ptr<UpdateEntry>> m_vUpdates; // sorted by priority, stable
    ActionManager* m_pActionManager = nullptr;
    bool m_bUpdating = false;
    bool m_bNeedsCollect = false;

    mutable std::mutex m_queueMutex;
    std::deque<std::function<void()>> m_queue;
};

} // namespace ve
