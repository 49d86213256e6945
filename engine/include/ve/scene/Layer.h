#pragma once
// A full-window node that can handle touches itself. With touches on in one-by-one mode the layer claims
// what onTouchBegan returns true for, and swallows it.
#include "ve/scene/Node.h"

namespace ve {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // Virtual so that a widget with a listener of its own kind (a scroll view's, which does not swallow) is the
    // only one registered, whoever switches it.
    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return m_pTouchListener != nullptr; }
    void setSwallowsTouches(bool swallow);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    Layer() = default;

private:
    EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    bool m_bSwallowsTouches = true;
};

} // namespace ve
