/*
 * Turns touches on a node into highlight changes and began, moved, ended and cancelled reports to
 * one callback. setTouchEnabled registers a listener whose lambdas hold a plain pointer to the
 * widget, so the destructor switches touch off to have it removed. A touch is accepted in
 * onTouchBegan only when the widget is enabled, shown and hit; from there setHighlighted and
 * report carry the state on to the press hook and the handler.
 */
#include "ve/ui/Widget.h"

#include "ve/base/RefPtr.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/EventListener.h"
#include "ve/events/Touch.h"
#include "ve/scene/Director.h"

namespace ve::ui {

Widget* Widget::create()
{
    return finishCreate(new Widget());
}

Widget::~Widget()
{
    setTouchEnabled(false);
}

bool Widget::init()
{
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == m_bTouchEnabled)
        return;
    m_bTouchEnabled = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        setHighlighted(false);
        if (m_pTouchListener) {
            dispatcher->removeEventListener(m_pTouchListener);
            safeRelease(m_pTouchListener);
        }
        return;
    }
    m_pTouchListener = EventListenerTouchOneByOne::create();
    // This reference is given back in the switch-off branch above, after the dispatcher has
    // dropped the listener.
    m_pTouchListener->retain();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    m_pTouchListener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    m_pTouchListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    m_pTouchListener->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

void Widget::setEnabled(bool enabled)
{
    if (enabled == m_bEnabled)
        return;
    m_bEnabled = enabled;
    if (!enabled)
        setHighlighted(false);
    onEnabledChanged();
}

// The point is brought into the widget's own space first, so a plain rectangle from the origin is
// enough even when the widget is moved, scaled or turned.
bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

// A hidden ancestor hides the widget too, so the whole parent chain is checked.
bool Widget::isShown() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch)
{
    if (!m_bEnabled || !isShown() || !hitTest(touch->getLocation()))
        return false;
    setHighlighted(true);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch)
{
    setHighlighted(hitTest(touch->getLocation()));
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch)
{
    // The handler may drop the last reference to this widget.
    RefPtr<Widget> keepAlive(this);
    // Enabled is read again because the widget may have been disabled while the finger was down;
    // such a touch ends as cancelled.
    const bool inside = m_bEnabled && hitTest(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
        report(TouchEventType::ENDED);
    } else {
        report(TouchEventType::CANCELLED);
    }
}

void Widget::onTouchCancelled()
{
    RefPtr<Widget> keepAlive(this);
    setHighlighted(false);
    report(TouchEventType::CANCELLED);
}

void Widget::setHighlighted(bool highlighted)
{
    // Moves that stay inside, or stay outside, stop here, so the hook runs only on a real change.
    if (highlighted == m_bHighlighted)
        return;
    m_bHighlighted = highlighted;
    onPressStateChanged();
}

void Widget::report(TouchEventType type)
{
    if (!m_fnTouchEvent)
        return;
    RefPtr<Widget> keepAlive(this);
    // A copy, so that the handler may replace itself.
    TouchEventCallback callback = m_fnTouchEvent;
    callback(this, type);
}

} // namespace ve::ui
