#include "ve/actions/ActionManager.h"

#include "ve/actions/Action.h"
#include "ve/base/Log.h"
#include "ve/scene/Node.h"

#include <algorithm>

namespace ve {

namespace {
// Releasing an action can release what its callbacks captured, and so destroy nodes that remove their
// own actions from here: every caller takes the action out of the lists before calling this.
void dropRemoved(Action* action)
{
    action->cancel();
    action->release();
}
} // namespace

ActionManager::~ActionManager()
{
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = m_mEntries.find(target);
    return it == m_mEntries.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;
    Entry* entry = find(target);
    if (!entry) {
        entry = m_vOrder.emplace_back(std::make_unique<Entry>()).get();
        entry->target = target;
        entry->paused = paused;
        m_mEntries.emplace(target, entry);
    }
    bool running = std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end();
    VE_ASSERT(!running, "runAction: the action already runs on this target");
    if (running)
        return;
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    auto takeFrom = [action](Entry* entry) {
        auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (it == entry->actions.end())
            return false;
        *it = nullptr;
        return true;
    };
    Entry* owner = find(action->getOriginalTarget());
    bool found = owner && takeFrom(owner);
    for (std::size_t i = 0; !found && i < m_vOrder.size(); ++i)
        found = takeFrom(m_vOrder[i].get());
    if (!found)
        return;
    m_bNeedsCompact = true;
    dropRemoved(action);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = find(target);
    if (!entry)
        return;
    for (Action*& action : entry->actions) {
        if (action && action->getTag() == tag) {
            Action* removed = action;
            action = nullptr;
            m_bNeedsCompact = true;
            dropRemoved(removed);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    auto it = m_mEntries.find(target);
    if (it == m_mEntries.end())
        return;
    // The target may be dying: detach its entry first so that nothing reaches it again. The entry itself
    // stays in m_vOrder until the next compaction.
    Entry* entry = it->second;
    m_mEntries.erase(it);
    entry->target = nullptr;
    m_bNeedsCompact = true;
    std::vector<Action*> removed;
    removed.swap(entry->actions);
    for (Action* action : removed)
        if (action)
            dropRemoved(action);
}

void ActionManager::removeAllActions()
{
    while (!m_mEntries.empty())
        removeAllActionsFromTarget(const_cast<Node*>(m_mEntries.begin()->first));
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
    if (m_bUpdating || !m_bNeedsCompact)
        return;
    m_bNeedsCompact = false;
    std::erase_if(m_vOrder, [this](const std::unique_ptr<Entry>& entry) {
        if (!entry->target)
            return true; // already detached from the map
        std::erase(entry->actions, nullptr);
        if (!entry->actions.empty())
            return false;
        m_mEntries.erase(entry->target);
        return true;
    });
}

void ActionManager::update(float dt)
{
    compact();
    m_bUpdating = true;
    // Entries added during this pass, and actions added to any entry, wait for the next tick.
    std::size_t targetCount = m_vOrder.size();
    for (std::size_t i = 0; i < targetCount; ++i)
        m_vOrder[i]->stepCount = m_vOrder[i]->actions.size();
    for (std::size_t i = 0; i < targetCount; ++i) {
        Entry* entry = m_vOrder[i].get();
        if (!entry->target || entry->paused)
            continue;
        Node* target = entry->target;
        target->retain();
        // A detached entry has given its actions away, so test the target before indexing.
        for (std::size_t k = 0; entry->target && !entry->paused && k < entry->stepCount; ++k) {
            Action* action = entry->actions[k];
            if (!action)
                continue;
            action->retain();
            action->step(dt);
            // The step may have removed this action (or all of them) already.
            if (entry->target && entry->actions[k] == action && action->isDone()) {
                entry->actions[k] = nullptr;
                m_bNeedsCompact = true;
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
