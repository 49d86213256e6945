#pragma once
// One registration of a control's target-action table: the target (not retained), its handler and the one
// event bit it was registered for.
#include "Control.h"

#include "ve/base/Ref.h"

class Invocation : public ve::Ref {
public:
    static Invocation* create(ve::Ref* target, Control::Handler action, Control::EventType controlEvent);

    // Calls the handler on the target with the sender and the event bit; nothing without either.
    void invoke(ve::Ref* sender);

    virtual Control::Handler getAction() const { return m_pfnAction; }
    virtual ve::Ref* getTarget() const { return m_pTarget; }
    virtual Control::EventType getControlEvent() const { return m_eControlEvent; }

private:
    Invocation(ve::Ref* target, Control::Handler action, Control::EventType controlEvent);

    ve::Ref* m_pTarget;
    Control::Handler m_pfnAction;
    Control::EventType m_eControlEvent;
};
