/*
 * Keeps one list of registered listeners and delivers custom events by name and touches by
 * priority. A touch goes first to negative fixed priorities, then to scene-graph listeners from
 * the topmost node down, then to positive ones. A listener that accepts a touch's Began claims its
 * id, and only claimers get the later phases of that touch. Callbacks may add or remove listeners
 * and nodes, so dispatch works on snapshots and holds references while it runs.
 */
#include "ve/events/EventDispatcher.h"

#include "ve/base/Log.h"
#include "ve/base/RefPtr.h"
#include "ve/events/Touch.h"
#include "ve/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace ve {

namespace {

// Numbers every node of the tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, std::size_t>& order, std::size_t& next)
{
    // A hidden node gets no number, and neither does anything below it.
    if (!node->isVisible())
        return;
    node->sortAllChildren();
    const auto& children = node->getChildren().data();
    std::size_t i = 0;
    // Children with negative z are drawn behind their parent, so z values -1, 0 and 2 number as
    // child -1, the node, child 0, child 2. The split relies on the sort above.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order, next);
}

} // namespace

EventDispatcher::~EventDispatcher()
{
    // Listeners may outlive the dispatcher through other references; clearing their registered
    // flag lets them be added elsewhere.
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    VE_ASSERT(listener && node, "scene-graph listener needs a listener and a node");
    VE_ASSERT(!listener || !listener->m_bRegistered, "listener added twice");
    if (!listener || !node || listener->m_bRegistered)
        return;
    listener->m_pNode = node;
    listener->m_nFixedPriority = 0;
    listener->m_bRegistered = true;
    // A rising number that breaks ties, so listeners of equal rank get touches in the order they
    // were registered.
    listener->m_nOrder = ++m_nNextOrder;
    m_vListeners.pushBack(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    // Zero is the value stored for scene-graph listeners, so it is refused as a fixed priority.
    VE_ASSERT(listener && priority != 0, "fixed-priority listener needs a non-zero priority");
    if (!listener || priority == 0 || listener->m_bRegistered)
        return;
    listener->m_pNode = nullptr;
    listener->m_nFixedPriority = priority;
    listener->m_bRegistered = true;
    listener->m_nOrder = ++m_nNextOrder;
    m_vListeners.pushBack(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener || !listener->m_bRegistered)
        return;
    // Reset before the erase, since the list may hold the last reference. A dispatch in progress
    // reads the flag and skips the listener.
    listener->m_bRegistered = false;
    listener->m_pNode = nullptr;
    m_vListeners.eraseObject(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node)
        return;
    // Gathered first, because removeEventListener erases from the list being walked.
    std::vector<EventListener*> doomed;
    for (EventListener* listener : m_vListeners)
        if (listener->m_pNode == node)
            doomed.push_back(listener);
    for (EventListener* listener : doomed)
        removeEventListener(listener);
    if (recursive)
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name)
{
    std::vector<EventListener*> doomed;
    for (EventListener* listener : m_vListeners)
        if (auto* custom = dynamic_cast<EventListenerCustom*>(listener); custom && custom->m_strEventName == name)
            doomed.push_back(listener);
    for (EventListener* listener : doomed)
        removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners()
{
    for (EventListener* listener : m_vListeners) {
        listener->m_bRegistered = false;
        listener->m_pNode = nullptr;
    }
    m_vListeners.clear();
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!event)
        return;
    if (event->getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    auto* custom = static_cast<EventCustom*>(event);
    // A snapshot: callbacks may add and remove listeners.
    Vector<EventListener> listeners = m_vListeners;
    // Listeners are visited in list order; fixed priorities play no part for custom events.
    for (EventListener* listener : listeners) {
        auto* l = dynamic_cast<EventListenerCustom*>(listener);
        if (!l || !l->isLive() || l->m_strEventName != custom->getEventName() || !l->m_fnCallback)
            continue;
        event->setCurrentTarget(l->m_pNode);
        // The copy keeps the function intact even if the callback replaces or clears the one in
        // its listener.
        auto callback = l->m_fnCallback;
        RefPtr<Node> node(l->m_pNode);
        callback(custom);
        if (event->isStopped())
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData)
{
    // The event lives on the stack, so listeners must not keep its pointer after they return.
    EventCustom event(name, userData);
    dispatchEvent(&event);
}

void EventDispatcher::setSceneRoot(Node* root)
{
    m_pSceneRoot = root;
    // The tree revision says nothing about a change of root, so the cached order is dropped
    // explicitly.
    m_bDrawOrderValid = false;
}

std::vector<EventListener*> EventDispatcher::touchListenersInOrder()
{
    // Numbering walks the whole visible tree, so the result is reused until the root is set or the
    // tree revision changes.
    if (!m_bDrawOrderValid || m_nDrawOrderRevision != Node::getTreeRevision()) {
        m_mDrawOrder.clear();
        std::size_t next = 0;
        if (m_pSceneRoot)
            numberInDrawOrder(m_pSceneRoot, m_mDrawOrder, next);
        m_nDrawOrderRevision = Node::getTreeRevision();
        m_bDrawOrderValid = true;
    }
    const std::unordered_map<const Node*, std::size_t>& order = m_mDrawOrder;

    std::vector<EventListener*> result;
    for (EventListener* listener : m_vListeners)
        if (dynamic_cast<EventListenerTouchOneByOne*>(listener))
            result.push_back(listener);
    auto key = [&](const EventListener* l) {
        // Group: 0 negative fixed, 1 scene graph, 2 positive fixed.
        int group = l->m_pNode ? 1 : (l->m_nFixedPriority < 0 ? 0 : 2);
        auto it = l->m_pNode ? order.find(l->m_pNode) : order.end();
        // Negated below, so later-drawn nodes sort first: numbers 0 and 5 become 0 and -5. A node
        // without a number gets -1, which becomes 1 and puts it behind all numbered nodes.
        long long drawOrder = (l->m_pNode && it != order.end()) ? static_cast<long long>(it->second) : -1;
        return std::make_tuple(group, l->m_pNode ? -drawOrder : l->m_nFixedPriority, l->m_nOrder);
    };
    std::sort(result.begin(), result.end(),
              [&](const EventListener* a, const EventListener* b) { return key(a) < key(b); });
    return result;
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    if (!event)
        return;
    // Each touch is dispatched on its own, so one listener may claim one finger while another
    // listener claims the next.
    for (Touch* touch : event->getTouches())
        dispatchTouch(event->getPhase(), touch, event);
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, Touch* touch, EventTouch* event)
{
    // While disabled (a transition) touches are off: none begins and no move reaches anyone. A touch claimed
    // before ends as cancelled, so that its claimer lets it go without acting on it (a button lifted during
    // the fade would start another scene change).
    if (!m_bEnabled) {
        if (phase == EventTouch::Phase::Began || phase == EventTouch::Phase::Moved)
            return;
        if (phase == EventTouch::Phase::Ended) {
            EventTouch cancelled(EventTouch::Phase::Cancelled, {touch});
            // The nested call passes the disabled check, since Cancelled matches neither test, and
            // then reaches the claimers as usual.
            dispatchTouch(EventTouch::Phase::Cancelled, touch, &cancelled);
            return;
        }
    }
    std::vector<EventListener*> ordered = touchListenersInOrder();
    // The ordered list holds raw pointers; these references keep listeners valid if a handler
    // removes them.
    Vector<EventListener> keepAlive;
    for (EventListener* l : ordered)
        keepAlive.pushBack(l);

    for (EventListener* base : ordered) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        // An earlier handler in this same pass may have removed this listener.
        if (!listener->m_bRegistered)
            continue;
        event->setCurrentTarget(listener->m_pNode);
        // A handler may remove its node and so drop the node's last reference: the node dies once the
        // handler has returned, as with the scheduler's and the actions' callbacks.
        RefPtr<Node> node(listener->m_pNode);
        if (phase == EventTouch::Phase::Began) {
            if (!listener->isLive() || !listener->onTouchBegan)
                continue;
            auto began = listener->onTouchBegan;
            if (began(touch, event)) {
                // Returning true claims the touch. Swallowing only stops listeners further down;
                // those asked earlier keep their claims.
                listener->m_claimed.insert(touch->getId());
                if (listener->m_bSwallow)
                    break;
            }
            continue;
        }
        if (!listener->hasClaimed(touch->getId()))
            continue;
        bool ends = phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled;
        // The claim ends before the live check, so a listener that is not live at this moment does
        // not keep the id after the touch is over.
        if (ends)
            listener->m_claimed.erase(touch->getId());
        if (!listener->isLive())
            continue;
        // Copied for the same reason as the Began handler: it may be reassigned while it runs.
        std::function<void(Touch*, Event*)> handler;
        switch (phase) {
        case EventTouch::Phase::Moved: handler = listener->onTouchMoved; break;
        case EventTouch::Phase::Ended: handler = listener->onTouchEnded; break;
        case EventTouch::Phase::Cancelled: handler = listener->onTouchCancelled; break;
        // Began was fully handled above, so this case only completes the switch.
        case EventTouch::Phase::Began: break;
        }
        if (handler && listener->m_bRegistered)
            handler(touch, event);
    }
}

} // namespace ve
