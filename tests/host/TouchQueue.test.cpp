/*
 * Pushes raw touch phases into a queue and checks what one take() hands over. The queue keeps two
 * things: the operations waiting for the next frame, which take() empties, and the set of touches
 * now down, which lasts across frames and decides whether a later phase is accepted.
 */
#include "TouchQueue.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace ve;
using Phase = EventTouch::Phase;

TEST(TouchQueue, MovesOfAFrameCollapseAndStrayPhasesAreDropped)
{
    TouchQueue queue;
    queue.push(Phase::Moved, 0, {1, 1}); // the mouse moving with no button down
    queue.push(Phase::Began, 0, {10, 10});
    queue.push(Phase::Began, 0, {11, 11}); // pressed again without a release
    queue.push(Phase::Moved, 0, {20, 20});
    queue.push(Phase::Moved, 0, {30, 30});
    queue.push(Phase::Began, 1, {5, 5});
    queue.push(Phase::Moved, 1, {6, 6});
    queue.push(Phase::Moved, 0, {40, 40}); // merges with touch 0's move: only the order per touch matters
    queue.push(Phase::Ended, 0, {41, 41});
    queue.push(Phase::Ended, 0, {42, 42});
    queue.push(Phase::Cancelled, 7, {0, 0});

    std::vector<TouchQueue::Op> ops = queue.take();
    struct Expected {
        Phase phase;
        int id;
        Vec2 point;
    };
    const Expected expected[] = {
        {Phase::Began, 0, {10, 10}}, {Phase::Moved, 0, {40, 40}}, {Phase::Began, 1, {5, 5}},
        {Phase::Moved, 1, {6, 6}},   {Phase::Ended, 0, {41, 41}},
    };
    // Fatal, since the loop below indexes both lists by the same counter.
    ASSERT_EQ(ops.size(), std::size(expected));
    for (std::size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].phase, expected[i].phase) << i;
        EXPECT_EQ(ops[i].id, expected[i].id) << i;
        EXPECT_EQ(ops[i].point, expected[i].point) << i;
    }
    // Touch 1 was never lifted, so it stays active although its operations have been taken.
    EXPECT_EQ(queue.activeTouches(), std::set<int>{1});
    EXPECT_TRUE(queue.take().empty());
}

TEST(TouchQueue, AStormOfFingersIsCappedAndLoggedOnce)
{
    LogCapture log;
    TouchQueue queue;
    // Each accepted finger leaves a began and a moved, hence twice the cap. The moves of refused
    // fingers are dropped as strays, because those fingers never became active.
    for (int id = 0; id < 1000; ++id) {
        queue.push(Phase::Began, id, {0, 0});
        queue.push(Phase::Moved, id, {1, 1});
    }
    std::vector<TouchQueue::Op> ops = queue.take();
    EXPECT_EQ(ops.size(), 2 * TouchQueue::kMaxActiveTouches);
    EXPECT_EQ(queue.activeTouches().size(), TouchQueue::kMaxActiveTouches);

    // Lifting the fingers frees their places; the per-frame limit on new ones holds on its own.
    for (int id = 0; id < 1000; ++id)
        queue.push(Phase::Ended, id, {1, 1});
    // Each finger is lifted before the next one lands, so the cap on active touches is not what
    // stops these; the limit on begins per frame is.
    for (int id = 2000; id < 2100; ++id) {
        queue.push(Phase::Began, id, {0, 0});
        queue.push(Phase::Ended, id, {0, 0});
    }
    ops = queue.take();
    std::size_t begins = 0;
    for (const TouchQueue::Op& op : ops)
        begins += op.phase == Phase::Began;
    EXPECT_EQ(begins, TouchQueue::kMaxBeginsPerFrame);
    EXPECT_TRUE(queue.activeTouches().empty());
    // One record covers both overruns, the one of active touches and the one of begins in a frame.
    EXPECT_EQ(log.countTag("host"), 1u);
}
