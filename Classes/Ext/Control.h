#pragma once
// The base of the game's touch controls: enabled, selected and highlighted flags, a state number, a touch
// listener that swallows the touches it claims, and a target-action table. A handler registered for an event
// bit is called, in registration order, each time the control raises that event.
#include "ve/scene/Layer.h"

#include "ve/base/Vector.h"
#include "ve/math/Vec2.h"

#include <memory>
#include <unordered_map>

class Invocation;

class Control : public ve::Layer {
public:
    // A set of event bits, 0 to 8; each bit is registered and raised on its own. The knob raises
    // ValueChanged; the lower bits are kept free for other kinds of control.
    enum EventType : int {
        ValueChanged = 1 << 8,
    };
    static constexpr int kEventBitCount = 9;
    // A handler: a member function of the target, taking the sender and the event bit that was raised.
    using Handler = void (ve::Ref::*)(ve::Ref* sender, EventType event);

    static Control* create();
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return m_bSelected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return m_bHighlighted; }
    // Called after each flag change, for controls that redraw themselves from their flags.
    virtual void needsLayout() {}
    // 1 while enabled, 4 while disabled.
    virtual int getState() const { return m_nState; }

    // Handed on to the direct children that are controls themselves.
    virtual void setOpacityModifyRGB(bool modify);
    virtual bool isOpacityModifyRGB() const { return m_bOpacityModifyRGB; }

    // Calls the handlers of every bit set in `events`, lowest bit first. Handlers run inside the call; one
    // that raises an event again is served by a nested dispatch before this one goes on. Handlers added during
    // a dispatch are first called by the next one; handlers removed during it are not called any more.
    virtual void sendActionsForControlEvents(int events);
    // One registration per set bit; the same pair registered twice is called twice.
    virtual void addTargetWithActionForControlEvents(ve::Ref* target, Handler action, int events);
    // Null target or null action matches any; both null empties the bit's list.
    virtual void removeTargetWithActionForControlEvents(ve::Ref* target, Handler action, int events);
    void addTargetWithActionForControlEvent(ve::Ref* target, Handler action, int event);
    void removeTargetWithActionForControlEvent(ve::Ref* target, Handler action, int event);
    // The forms for a handler of the target's own class.
    template <class T>
    void addTargetWithActionForControlEvents(T* target, void (T::*action)(ve::Ref*, EventType), int events)
    {
        addTargetWithActionForControlEvents(static_cast<ve::Ref*>(target), static_cast<Handler>(action), events);
    }
    template <class T>
    void removeTargetWithActionForControlEvents(T* target, void (T::*action)(ve::Ref*, EventType), int events)
    {
        removeTargetWithActionForControlEvents(static_cast<ve::Ref*>(target), static_cast<Handler>(action), events);
    }

    // The list for one event bit value (1 << i), created empty when missing.
    ve::Vector<Invocation>& dispatchListforControlEvent(int event);

    // The touch's location in the control's own space.
    virtual ve::Vec2 getTouchLocation(ve::Touch* touch) const;
    // Whether the touch lies in the control's bounding box (edges included).
    virtual bool isTouchInside(ve::Touch* touch) const;
    bool hasVisibleParents() const;

protected:
    Control();

    bool m_bEnabled = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    std::unordered_map<int, std::unique_ptr<ve::Vector<Invocation>>> m_mDispatchTable;
    bool m_bOpacityModifyRGB = false;
    int m_nState = 1;
};

constexpr int operator|(Control::EventType a, Control::EventType b)
{
    return static_cast<int>(a) | static_cast<int>(b);
}
