#pragma once
// One finger (or the mouse) on the screen. Locations are world (design) points, y up.
#include "ve/base/Ref.h"
#include "ve/math/Vec2.h"

namespace ve {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);

    int getId() const { return m_nId; }
    Vec2 getLocation() const { return m_ptLocation; }
    Vec2 getPreviousLocation() const { return m_ptPrevious; }
    Vec2 getStartLocation() const { return m_ptStart; }
    Vec2 getDelta() const { return m_ptLocation - m_ptPrevious; }
    // Moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location);

private:
    Touch() = default;
    int m_nId = 0;
    Vec2 m_ptLocation, m_ptPrevious, m_ptStart;
};

} // namespace ve
