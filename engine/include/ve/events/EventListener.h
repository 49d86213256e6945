#pragma once
// Listeners registered with the event dispatcher: one-by-one touch listeners and custom-event listeners.
#include "ve/base/Ref.h"
#include "ve/events/Event.h"

#include <functional>
#include <set>
#include <string>

namespace ve {

class Node;
class Touch;

class EventListener : public Ref {
public:
    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    // The node whose drawing order decides the priority, or null for a fixed-priority listener.
    Node* getAssociatedNode() const { return m_pNode; }
    int getFixedPriority() const { return m_nFixedPriority; }
    bool isRegistered() const { return m_bRegistered; }
    // A listener on a node is live only while its node runs and is not paused.
    bool isLive() const;

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* m_pNode = nullptr;
    int m_nFixedPriority = 0;
    bool m_bEnabled = true;
    bool m_bRegistered = false;
    std::uint64_t m_nOrder = 0;
};

// A single-touch listener: began decides whether the listener claims the touch; only claimers get its
// moved, ended and cancelled. A swallowing claimer keeps the touch from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_bSwallow = swallow; }
    bool isSwallowTouches() const { return m_bSwallow; }
    bool hasClaimed(int touchId) const { return m_claimed.count(touchId) != 0; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    bool m_bSwallow = false;
    std::set<int> m_claimed;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return m_strEventName; }

private:
    friend class EventDispatcher;
    EventListenerCustom() = default;
    std::string m_strEventName;
    std::function<void(EventCustom*)> m_fnCallback;
};

} // namespace ve
