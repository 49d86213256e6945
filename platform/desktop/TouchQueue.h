#pragma once
// The touch input of one frame, gathered from window events and handed to the host before the frame runs.
// Moves of a touch within one frame collapse into the last one, so a fast mouse costs one move a frame.
// A storm of fingers is capped: downs beyond kMaxActiveTouches at once or kMaxBeginsPerFrame in one frame
// are dropped together with the rest of the touches they would have started (logged once).
#include "ve/events/Event.h"
#include "ve/math/Vec2.h"

#include <set>
#include <vector>

namespace ve {

class TouchQueue {
public:
    static constexpr std::size_t kMaxActiveTouches = 10;
    static constexpr std::size_t kMaxBeginsPerFrame = 16;

    struct Op {
        EventTouch::Phase phase;
        int id;
        Vec2 point;
    };

    void push(EventTouch::Phase phase, int id, Vec2 point);
    // The operations to deliver, in order; the queue starts the next frame empty.
    std::vector<Op> take();
    // Drops what is queued and forgets the touches that are down: the host has cancelled them all, and their
    // releases may never come.
    void clear();
    // Touches that are down once everything queued so far is delivered.
    const std::set<int>& activeTouches() const { return m_active; }

private:
    std::vector<Op> m_vPending;
    std::set<int> m_active;
    std::size_t m_nBegins = 0;
    bool m_bStormLogged = false;
};

} // namespace ve
