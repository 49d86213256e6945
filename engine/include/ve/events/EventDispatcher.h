#pragma once
// Delivers touches and custom events to listeners. Scene-graph listeners are offered a touch in the reverse
// of drawing order (what is drawn on top first); fixed-priority listeners come before them (negative
// priority) or after them (positive), lower values first. Listeners may be added or removed while an event
// is being dispatched: removed ones get nothing more, added ones start with the next event. A listener's
// node is kept alive while its handler runs, so a handler may remove and release its own node.
#include "ve/base/Vector.h"
#include "ve/events/EventListener.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class Node;
class Touch;

class EventDispatcher {
public:
    // Raised by the director after the scheduler's updates of every frame.
    static constexpr const char* kEventAfterUpdate = "director_after_update";

    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    // One phase for one or more touches; each touch is handled on its own.
    void dispatchTouchEvent(EventTouch* event);

    // Off during scene transitions: touches then neither begin nor move, and one claimed before ends as
    // cancelled.
    // The tree whose drawing order ranks the scene-graph listeners: the director's running scene. Not
    // retained; whoever sets it sets another (or null) before letting it go.
    void setSceneRoot(Node* root);
    Node* getSceneRoot() const { return m_pSceneRoot; }

    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    std::size_t listenerCount() const { return m_vListeners.size(); }

private:
    std::vector<EventListener*> touchListenersInOrder();
    void dispatchTouch(EventTouch::Phase phase, Touch* touch, EventTouch* event);

    Vector<EventListener> m_vListeners;
    Node* m_pSceneRoot = nullptr;
    // The scene root's nodes numbered in drawing order, kept while the trees keep their shape.
    std::unordered_map<const Node*, std::size_t> m_mDrawOrder;
    std::uint64_t m_nDrawOrderRevision = 0;
    bool m_bDrawOrderValid = false;
    std::uint64_t m_nNextOrder = 0;
    bool m_bEnabled = true;
};

} // namespace ve
