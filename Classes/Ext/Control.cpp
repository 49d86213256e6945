/*
 * Keeps a table from event bit value to handler list, plus the enabled, selected and highlighted
 * flags, whose setters each end in needsLayout. Registering and removing split a bit set into
 * single bits and edit one list per bit; sendActionsForControlEvents walks the same bits and calls
 * what those lists hold. init sets the first flags and switches touches on, so it has to succeed
 * before the control is used.
 */
#include "Control.h"

#include "Invocation.h"

#include "ve/events/Touch.h"

Control::Control() : m_mDispatchTable(10) {}

Control* Control::create()
{
    return finishCreate(new Control());
}

Control::~Control() = default;

bool Control::init()
{
    if (!Layer::init())
        return false;
    m_nState = 1;
    // Through the virtual setters, so that a subclass sees its initial flags.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    // The layer's listener swallows: a touch a control claims reaches no listener below it.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    m_nState = enabled ? 1 : 4;
    needsLayout();
}

void Control::setSelected(bool selected)
{
    m_bSelected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    m_bHighlighted = highlighted;
    needsLayout();
}

void Control::setOpacityModifyRGB(bool modify)
{
    m_bOpacityModifyRGB = modify;
    for (ve::Node* child : getChildren())
        if (auto* control = dynamic_cast<Control*>(child))
            control->setOpacityModifyRGB(modify);
}

void Control::sendActionsForControlEvents(int events)
{
    // A handler may drop the last outside reference to the control.
    retain();
    // Bits above 8 are ignored. With events = 5, the lists under keys 1 and 4 are served, in that
    // order.
    for (int i = 0; i < kEventBitCount; ++i) {
        if (!(events & (1 << i)))
            continue;
        // A snapshot, because handlers may register and remove handlers while it runs.
        ve::Vector<Invocation> snapshot = dispatchListforControlEvent(1 << i);
        // The live list is asked again before each call: if the first handler removes the second,
        // the second is still in the snapshot but is skipped.
        for (Invocation* invocation : snapshot)
            if (dispatchListforControlEvent(1 << i).contains(invocation))
                invocation->invoke(this);
    }
    // This may destroy the control, so no member may be touched after it.
    release();
}

void Control::addTargetWithActionForControlEvents(ve::Ref* target, Handler action, int events)
{
    for (int i = 0; i < kEventBitCount; ++i)
        if (events & (1 << i))
            addTargetWithActionForControlEvent(target, action, 1 << i);
}

void Control::addTargetWithActionForControlEvent(ve::Ref* target, Handler action, int event)
{
    dispatchListforControlEvent(event).pushBack(Invocation::create(target, action, static_cast<EventType>(event)));
}

void Control::removeTargetWithActionForControlEvents(ve::Ref* target, Handler action, int events)
{
    for (int i = 0; i < kEventBitCount; ++i)
        if (events & (1 << i))
            removeTargetWithActionForControlEvent(target, action, 1 << i);
}

void Control::removeTargetWithActionForControlEvent(ve::Ref* target, Handler action, int event)
{
    ve::Vector<Invocation>& list = dispatchListforControlEvent(event);
    if (!target && !action) {
        list.clear();
        return;
    }
    // Matches are collected first because erasing from the list while looping over it would
    // invalidate the loop.
    ve::Vector<Invocation> matching;
    for (Invocation* invocation : list)
        if ((!target || invocation->getTarget() == target) && (!action || invocation->getAction() == action))
            matching.pushBack(invocation);
    for (Invocation* invocation : matching)
        list.eraseObject(invocation);
}

ve::Vector<Invocation>& Control::dispatchListforControlEvent(int event)
{
    // The key is the bit value, not its index: ValueChanged is stored under 256.
    std::unique_ptr<ve::Vector<Invocation>>& list = m_mDispatchTable[event];
    if (!list)
        list = std::make_unique<ve::Vector<Invocation>>();
    return *list;
}

ve::Vec2 Control::getTouchLocation(ve::Touch* touch) const
{
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(ve::Touch* touch) const
{
    // The bounding box is in the parent's space, so the touch is converted there and not into the
    // control's own space.
    ve::Node* parent = getParent();
    ve::Vec2 location = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(location);
}

bool Control::hasVisibleParents() const
{
    // Starts at the parent; the control's own visibility is left to the caller.
    for (const ve::Node* node = getParent(); node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}
