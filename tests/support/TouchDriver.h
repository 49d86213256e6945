#pragma once
// Plays one finger through the director's real event dispatcher, in world (design) points, as the host does:
// one Touch object from began to ended.
#include "ve/base/RefPtr.h"
#include "ve/events/Event.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/scene/Director.h"

class TouchDriver {
public:
    void began(ve::Vec2 at)
    {
        m_touch = ve::Touch::create(++m_nId, at);
        send(ve::EventTouch::Phase::Began);
    }
    void moved(ve::Vec2 to)
    {
        m_touch->moveTo(to);
        send(ve::EventTouch::Phase::Moved);
    }
    void ended(ve::Vec2 at)
    {
        m_touch->moveTo(at);
        send(ve::EventTouch::Phase::Ended);
    }
    // The system takes the touch away.
    void cancelled() { send(ve::EventTouch::Phase::Cancelled); }
    void tap(ve::Vec2 at)
    {
        began(at);
        ended(at);
    }

private:
    void send(ve::EventTouch::Phase phase)
    {
        ve::EventTouch event(phase, {m_touch.get()});
        ve::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    }

    ve::RefPtr<ve::Touch> m_touch;
    int m_nId = 0;
};
