/*
 * Gathers touch events between frames into a list that take hands over in order of arrival.
 * m_active follows each press and release as it is queued, and push uses it to drop moves and
 * releases of a finger whose press was not accepted. take resets the list and the press count but
 * not m_active, so a held finger stays active.
 */
#include "TouchQueue.h"

#include "ve/base/Log.h"

namespace ve {

void TouchQueue::push(EventTouch::Phase phase, int id, Vec2 point)
{
    using Phase = EventTouch::Phase;
    bool active = m_active.count(id) != 0;
    switch (phase) {
    case Phase::Began:
        if (active)
            return; // a second press of the same finger without a release: keep the first
        if (m_active.size() >= kMaxActiveTouches || m_nBegins >= kMaxBeginsPerFrame) {
            if (!m_bStormLogged) {
                VE_LOGW("host", "too many touches: dropping those beyond %zu at once or %zu new in a frame",
                        kMaxActiveTouches, kMaxBeginsPerFrame);
                m_bStormLogged = true;
            }
            return;
        }
        ++m_nBegins;
        m_active.insert(id);
        break;
    case Phase::Moved:
        if (!active)
            return;
        // Only the touch's latest operation may absorb the move; merging into one from before a
        // release and a new press would put the point in the wrong touch.
        for (auto it = m_vPending.rbegin(); it != m_vPending.rend(); ++it) {
            if (it->id != id)
                continue;
            if (it->phase == Phase::Moved) {
                it->point = point;
                return;
            }
            break;
        }
        break;
    case Phase::Ended:
    case Phase::Cancelled:
        if (!active)
            return;
        m_active.erase(id);
        break;
    }
    m_vPending.push_back({phase, id, point});
}

std::vector<TouchQueue::Op> TouchQueue::take()
{
    m_nBegins = 0;
    std::vector<Op> ops;
    ops.swap(m_vPending);
    return ops;
}

void TouchQueue::clear()
{
    take();
    m_active.clear();
}

} // namespace ve
