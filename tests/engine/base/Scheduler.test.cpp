/*
 * Drives the engine's scheduler one frame at a time, 60 frames to a second, and checks on exactly
 * which frame each callback runs. A test adds nodes to a running empty scene, schedules lambdas
 * that write to local counters or logs, calls step() and compares what was recorded. Times are
 * therefore counted in frames: 0.1 seconds is 6 steps. The cases cover keyed timers, per-frame
 * updates, functions queued for the main thread, pausing, and targets that go away during a
 * callback.
 */
#include "EngineFixture.h"

#include "ve/actions/InstantActions.h"
#include "ve/base/Scheduler.h"
#include "ve/scene/Scene.h"

#include <string>
#include <thread>
#include <vector>

using namespace ve;

namespace {

class UpdateRecorder : public Node {
public:
    // The log is borrowed: it has to outlive every step in which the node is still updated.
    // Sharing one log between several recorders is what makes their relative order visible.
    static UpdateRecorder* create(std::vector<std::string>* log, std::string name)
    {
        auto* n = finishCreate(new UpdateRecorder());
        n->m_pLog = log;
        n->m_strId = std::move(name);
        return n;
    }
    void update(float) override { m_pLog->push_back(m_strId); }

private:
    std::vector<std::string>* m_pLog = nullptr;
    std::string m_strId;
};

} // namespace

class SchedulerTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The scene must already be running, because a node's timers count time only while the
        // node is running.
        m_pScene = runEmptyScene();
    }

    Node* addNode()
    {
        Node* n = Node::create();
        m_pScene->addChild(n);
        return n;
    }

    Scene* m_pScene = nullptr;
    Scheduler* scheduler() const { return Director::getInstance()->getScheduler(); }
};

// The first call comes after the delay, or after one interval when the delay is 0, and `repeat`
// counts the calls after it. With interval 0.1, repeat 3 and delay 0.05 that is frame 3, then 9,
// 15 and 21: four calls.
TEST_F(SchedulerTest, IntervalRepeatAndDelayFireAfterTheDelayThenEveryIntervalRepeatMoreTimes)
{
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames; // at 60 frames a second
    };
    const Case cases[] = {
        {0.1f, 3, 0.05f, {3, 9, 15, 21}},
        {0, 2, 0, {1, 2, 3}},
        {0, 1, 0.1f, {6, 7}},
        {0.25f, 1, 0, {15, 30}}, // no delay: the first call waits one interval
        {0, 0, 0.1f, {6}},       // a one-shot
        {0.1f, Node::kRepeatForever, 0, {6, 12, 18, 24, 30, 36, 42, 48, 54, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.repeat << " " << c.delay);
        Node* n = addNode();
        std::vector<int> frames;
        std::vector<float> dts;
        int frame = 0;
        n->schedule(
            [&](float dt) {
                frames.push_back(frame);
                dts.push_back(dt);
            },
            "t", c.interval, c.repeat, c.delay);
        // The callback reads `frame` by reference, so the counter is set before each step and the
        // first step is recorded as frame 1.
        for (frame = 1; frame <= 60; ++frame)
            step();
        EXPECT_EQ(frames, c.frames);
        // Each call receives the time since the previous one (or since scheduling).
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_NEAR(dts[i], (frames[i] - (i ? frames[i - 1] : 0)) / 60.0f, 1e-4) << "call " << i;
        // A timer that has used up its repeats is dropped by itself; only the endless one is still
        // there after 60 frames.
        EXPECT_EQ(n->isScheduled("t"), c.repeat == Node::kRepeatForever);
        // The lambda refers to locals of this pass of the loop. The endless timer would go on
        // writing to them in the next case if its node stayed in the scene.
        n->removeFromParent();
    }
}

// A long run shows rounding errors that a short one hides: 0.1 has no exact float value, yet call
// 1001 must still fall on frame 6 * 1001 = 6006. The frames from there to 6100 leave room for a
// surplus call to show up.
TEST_F(SchedulerTest, TheTableDrinksEveryTenthOfASecondAThousandAndOneTimes)
{
    Node* n = addNode();
    std::vector<int> frames;
    int frame = 0;
    n->schedule([&](float) { frames.push_back(frame); }, "drink", 0.1f, 1000, 0.1f);
    for (frame = 1; frame <= 6100; ++frame)
        step();
    ASSERT_EQ(frames.size(), 1001u);
    for (std::size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(frames[i], 6 * static_cast<int>(i + 1)) << "call " << i;
    EXPECT_FALSE(n->isScheduled("drink"));
}

TEST_F(SchedulerTest, AKeyedOneShotOnANodeEnteredByHandOutsideAnySceneFires)
{
    Node* n = Node::create();
    // No parent holds this node, so the test keeps its own reference across the steps and gives it
    // back at the end.
    n->retain();
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.1f, "ClosedInterstitialAdCallback");
    step(10);
    EXPECT_EQ(fired, 0); // not running: time does not count
    n->onEnter();
    n->onEnterTransitionDidFinish();
    step(5);
    EXPECT_EQ(fired, 0);
    step();
    EXPECT_EQ(fired, 1);
    // Again after a scene change: the node belongs to no scene, so nothing stops it.
    n->scheduleOnce([&](float) { ++fired; }, 0.1f, "ClosedInterstitialAdCallback");
    // The six steps that follow carry the scene change as well as the 0.1 seconds of the new
    // one-shot.
    Director::getInstance()->replaceScene(Scene::create());
    step(6);
    EXPECT_EQ(fired, 2);
    step(60);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(n->isScheduled("ClosedInterstitialAdCallback"));
    n->onExitTransitionDidStart();
    n->onExit();
    n->release();
}

// The first one-shot would be due on frame 6. Rescheduled after frame 4, the key is due on frame 4
// + 6 = 10, so nine frames pass in silence and only the second function runs.
TEST_F(SchedulerTest, SchedulingAKeyAgainStartsItOver)
{
    Node* n = addNode();
    std::vector<std::string> calls;
    n->scheduleOnce([&](float) { calls.push_back("first"); }, 0.1f, "k");
    step(4);
    n->scheduleOnce([&](float) { calls.push_back("second"); }, 0.1f, "k");
    step(5);
    EXPECT_TRUE(calls.empty());
    step();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(SchedulerTest, UnscheduleByKeyFromOutsideAndFromInsideACallback)
{
    Node* n = addNode();
    int own = 0, other = 0, victim = 0;
    n->schedule(
        [&](float) {
            if (++own == 3)
                n->unschedule("own");
        },
        "own");
    // Scheduled before its victim, so the victim is due in the same tick when it is unscheduled.
    n->schedule(
        [&](float) {
            if (++other == 2)
                n->unschedule("victim");
        },
        "other");
    n->schedule([&](float) { ++victim; }, "victim");
    // "victim" runs on frame 1 only: on frame 2 "other" comes first and removes it before its
    // turn.
    step(10);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(victim, 1);
    n->unschedule("other");
    step(3);
    EXPECT_EQ(other, 10);
    EXPECT_FALSE(n->isScheduled("own"));
    EXPECT_FALSE(n->isScheduled("victim"));
}

TEST_F(SchedulerTest, PauseStopsOneTargetsCallbacksAndItsClock)
{
    Node* paused = addNode();
    Node* other = addNode();
    int shots = 0, updatesOther = 0, ticks = 0;
    paused->scheduleOnce([&](float) { ++shots; }, 0.1f, "shot");
    paused->schedule([&](float) { ++ticks; }, "tick");
    other->schedule([&](float) { ++updatesOther; }, "tick");
    step(3);
    paused->pause();
    step(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(updatesOther, 13);
    // Three frames counted before the pause and the ten paused ones are lost to the clock, so the
    // shot needs three more.
    paused->resume();
    step(2);
    EXPECT_EQ(shots, 0); // 5 of the 6 frames have counted
    step();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(ticks, 6);
}

TEST_F(SchedulerTest, OneTickRunsActionsThenUpdatesByPriorityThenTimersThenQueuedFunctions)
{
    std::vector<std::string> log;
    auto* late = UpdateRecorder::create(&log, "update 5");
    auto* early = UpdateRecorder::create(&log, "update -3");
    auto* firstZero = UpdateRecorder::create(&log, "update 0 a");
    auto* secondZero = UpdateRecorder::create(&log, "update 0 b");
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(firstZero),
                    static_cast<Node*>(secondZero)})
        m_pScene->addChild(n);
    // Queued before anything else, run last.
    scheduler()->runOnMainThread([&] { log.push_back("queued"); });
    // Scheduled before firstZero's timer on purpose: timers run in the order they were scheduled,
    // not in the order of the nodes in the scene.
    secondZero->schedule([&](float) { log.push_back("timer b"); }, "t");
    firstZero->schedule([&](float) { log.push_back("timer a"); }, "t");
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(-3);
    firstZero->scheduleUpdateWithPriority(0);
    secondZero->scheduleUpdateWithPriority(0);
    late->runAction(CallFunc::create([&] {
        log.push_back("action");
        late->schedule([&](float) { log.push_back("timer late"); }, "late"); // due at once, run next tick
    }));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "update -3", "update 0 a", "update 0 b", "update 5", "timer b",
                                             "timer a", "queued"}));
    // The queue was emptied by the first step, so this time a timer has the last word.
    step();
    EXPECT_EQ(log.back(), "timer late");
}

TEST_F(SchedulerTest, FunctionsQueuedFromAnotherThreadRunAtTheNextTickInQueueOrder)
{
    std::vector<int> order;
    scheduler()->runOnMainThread([&] { order.push_back(0); });
    std::thread worker([&] {
        for (int i = 1; i <= 3; ++i)
            scheduler()->runOnMainThread([&order, i] { order.push_back(i); });
    });
    // Joining before queueing 4 fixes the order; without it the worker's functions could land on
    // either side of it.
    worker.join();
    scheduler()->runOnMainThread([&] {
        order.push_back(4);
        scheduler()->runOnMainThread([&] { order.push_back(5); }); // queued while running: the next tick
    });
    EXPECT_TRUE(order.empty());
    step();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    step();
    EXPECT_EQ(order.back(), 5);
}

TEST_F(SchedulerTest, ACallbackMayDestroyItsOwnTarget)
{
    std::size_t before = Ref::liveObjectCount();
    Node* n = addNode();
    int calls = 0;
    n->schedule(
        [&](float) {
            ++calls;
            n->removeFromParent(); // the last reference: the node dies once its callback returns
        },
        "die");
    n->scheduleUpdate();
    // The second and third steps would call into the dead node if its timer or its per-frame
    // update had stayed registered.
    step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Ref::liveObjectCount(), before);
}
