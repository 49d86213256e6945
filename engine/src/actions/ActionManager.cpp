#include "ve/actions/ActionManager.h"

#include "ve/actions/Action.h"
#include "ve/base/Log.h"
#include "ve/scene/Node.h"

#include <algorithm>

namespace ve {

ActionManager::~ActionManager()
{
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = m_mEntries.find(target);
    return it == m_mEntries.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        auto owned = std::make_unique<Entry>();
        owned->target = target;
        owned->paused = paused;
        entry = owned.get();
        m_mEntries.emplace(target, std::move(owned));
        m_vOrder.push_back(entry);
    }
    VE_ASSERT(std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end(),
              "runAction: the action already runs on this target");
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end())
        return;
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    for (Entry* entry : m_vOrder) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (it != entry->actions.end()) {
            *it = nullptr;
            action->release();
            break;
        }
    }
    if (!m_bUpdating)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Action*& action : entry->actions) {
        if (action && action->getTag() == tag) {
            Action* a = action;
            action = nullptr;
            a->release();
            break;
        }
    }
    if (!m_bUpdating)
        compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Action*& action : entry->actions) {
        if (Action* a = action) {
            action = nullptr;
            a->release();
        }
    }
    // The target may be dying: drop its entry now so that nothing touches it again.
    entry->target = nullptr;
    m_mEntries.find(target)->second.release(); // ownership moves to m_vOrder until compaction
    m_mEntries.erase(target);
    if (!m_bUpdating)
        compact();
}

void ActionManager::removeAllActions()
{
    std::vector<Node*> targets;
    for (Entry* entry : m_vOrder)
        if (entry->target)
            targets.push_back(entry->target);
    for (Node* target : targets)
        removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (Entry* entry = find(target))
        for (Action* action : entry->actions)
            if (action && action->getTag() == tag)
                return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Entry* entry = find(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const
{
    std::size_t n = 0;
    for (const auto& [target, entry] : m_mEntries)
        n += getNumberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = find(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = find(target))
        entry->paused = false;
}

void ActionManager::compact()
{
    std::vector<Entry*> kept;
    kept.reserve(m_vOrder.size());
    for (Entry* entry : m_vOrder) {
        entry->actions.erase(std::remove(entry->actions.begin(), entry->actions.end(), nullptr), entry->actions.end());
        if (entry->target && !entry->actions.empty()) {
            kept.push_back(entry);
            continue;
        }
        if (entry->target)
            m_mEntries.erase(entry->target); // frees the entry
        else
            delete entry; // already detached from the map
    }
    m_vOrder.swap(kept);
}

void ActionManager::update(float dt)
{
    m_bUpdating = true;
    // Entries added during this pass wait for the next tick.
    std::size_t targetCount = m_vOrder.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Entry* entry = m_vOrder[i];
        if (!entry->target || entry->paused)
            continue;
        Node* target = entry->target;
        target->retain();
        std::size_t actionCount = entry->actions.size();
        for (std::size_t k = 0; k < actionCount && entry->target && !entry->paused; ++k) {
            Action* action = entry->actions[k];
            if (!action)
                continue;
            action->retain();
            action->step(dt);
            // The step may have stopped this action (or all of them) already.
            if (entry->target && k < entry->actions.size() && entry->actions[k] == action && action->isDone()) {
                entry->actions[k] = nullptr;
                action->stop();
                action->release();
            }
            action->release();
        }
        target->release();
    }
    m_bUpdating = false;
    compact();
}

} // namespace ve
