#pragma once
// Runs the actions of every target once a tick. Targets are not owned; a node removes its actions when it
// is cleaned up or destroyed. Actions and targets may be added, stopped or destroyed from inside an action.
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
        Node* target = nullptr;
        std::vector<Action*> actions; // retained; null once removed
        bool paused = false;
    };
    Entry* find(const Node* target) const;
    void compact();

    std::unordered_map<const Node*, std::unique_ptr<Entry>> m_mEntries;
    std::vector<Entry*> m_vOrder; // insertion order of targets, for a stable update order
    bool m_bUpdating = false;
};

} // namespace ve
