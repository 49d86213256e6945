#pragma once
// Runs the actions of every target once a tick. Targets are not owned; a node removes its actions when it
// is cleaned up or destroyed. Actions and targets may be added, stopped or destroyed from inside an action.
//
// An action's first step is the first tick after it was run, and it advances by that tick's dt. An
// action run during a tick (from a callback inside another action) is first stepped at the next tick,
// whichever target it runs on. A removed action is cancelled, not stopped: nothing of it runs any more.
#include <memory>
#include <unordered_map>
#include <vector>

namespace ve {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;       // null once the target's actions were all removed
        std::vector<Action*> actions; // retained; null once removed
        std::size_t stepCount = 0;    // the actions that were there when this tick began
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    // Drops removed actions and entries; never while a tick runs, since the tick walks them by index.
    void compact();

    // The entries in the order their targets arrived (a stable update order), owned here alone; an entry whose
    // target was removed stays until the next compaction. The map finds a live target's entry.
    std::vector<std::unique_ptr<Entry>> m_vOrder;
    std::unordered_map<const Node*, Entry*> m_mEntries;
    bool m_bUpdating = false;
    bool m_bNeedsCompact = false; // something was removed or finished since the last compaction
};

} // namespace ve
