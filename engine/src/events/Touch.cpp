/*
 * Holds a touch's start, previous and current location, all equal at creation, so no movement
 * shows before the first moveTo().
 */
#include "ve/events/Touch.h"

namespace ve {

Touch* Touch::create(int id, Vec2 location)
{
    auto* touch = new Touch();
    touch->m_nId = id;
    touch->m_ptLocation = touch->m_ptPrevious = touch->m_ptStart = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(Vec2 location)
{
    m_ptPrevious = m_ptLocation;
    m_ptLocation = location;
}

} // namespace ve
