#pragma once
// The base of the layout widgets: a node that follows a single touch through its phases and reports them to
// one handler. A touch that begins inside a visible, enabled widget with touches on is claimed and swallowed;
// it ends inside (ENDED) or outside (CANCELLED) the widget; a touch the system takes away is CANCELLED too.
// "Inside" is the content rectangle, edges included.
#include "ve/scene/Node.h"

#include <functional>

namespace ve {
class EventListenerTouchOneByOne;
class Touch;
} // namespace ve

namespace ve::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELLED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    ~Widget() override;

    // One handler; a new one replaces the old, an empty one removes it.
    void addTouchEventListener(TouchEventCallback callback) { m_fnTouchEvent = std::move(callback); }

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // A disabled widget ignores touches (and a button shows its disabled picture).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    // True while a claimed touch is down inside the widget.
    bool isHighlighted() const { return m_bHighlighted; }

    // Whether a world point lies in the content rectangle.
    bool hitTest(const Vec2& worldPoint) const;

    bool init() override;

protected:
    Widget() = default;

    // The look while pressed or not; called when the highlight changes.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}
    // The finger lifted inside; runs before the ENDED report (a check box toggles here).
    virtual void releaseUpEvent() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    void setHighlighted(bool highlighted);
    void report(TouchEventType type);
    // Visible itself and through every ancestor.
    bool isShown() const;

    EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    TouchEventCallback m_fnTouchEvent;
    bool m_bTouchEnabled = false;
    bool m_bEnabled = true;
    bool m_bHighlighted = false;
};

} // namespace ve::ui
