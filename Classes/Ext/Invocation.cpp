/*
 * Creates autoreleased registrations and calls the stored member function through a bare target
 * pointer, so a target must remove its registrations before it is destroyed.
 */
#include "Invocation.h"

Invocation::Invocation(ve::Ref* target, Control::Handler action, Control::EventType controlEvent)
    : m_pTarget(target), m_pfnAction(action), m_eControlEvent(controlEvent)
{
}

Invocation* Invocation::create(ve::Ref* target, Control::Handler action, Control::EventType controlEvent)
{
    auto* invocation = new Invocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void Invocation::invoke(ve::Ref* sender)
{
    if (m_pTarget && m_pfnAction)
        (m_pTarget->*m_pfnAction)(sender, m_eControlEvent);
}
