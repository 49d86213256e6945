/*
 * Decides whether a listener may receive events now, and builds listeners that are handed back
 * already autoreleased.
 */
#include "ve/events/EventListener.h"

#include "ve/scene/Node.h"

namespace ve {

bool EventListener::isLive() const
{
    if (!m_bRegistered || !m_bEnabled)
        return false;
    // A listener without a node depends on its two flags alone; one tied to a node also falls
    // silent while that node is paused or not running.
    return !m_pNode || (m_pNode->isRunning() && !m_pNode->isPaused());
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback)
{
    auto* listener = new EventListenerCustom();
    listener->m_strEventName = eventName;
    listener->m_fnCallback = std::move(callback);
    listener->autorelease();
    return listener;
}

} // namespace ve
