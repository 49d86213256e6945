/*
 * Drives the action system frame by frame and compares what it does to nodes with values worked
 * out by hand. A test adds a node to the running scene, hands it one or more actions, advances
 * time with the fixture's step and then reads the node back. A frame is 1/60 s, so the expected
 * counts follow from duration times 60, rounded up. Other tests cover callbacks that disturb their
 * own action, object lifetimes, and factories that refuse bad input; these watch the live object
 * count or swap in a log sink for a while.
 */
#include "EngineFixture.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/ActionTween.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/base/Log.h"
#include "ve/base/RefPtr.h"
#include "ve/scene/Flippable.h"
#include "ve/scene/Scene.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ve;

namespace {

// Stores the flips in plain fields so that a test can read back what FlipX and FlipY set. A plain
// Node lacks the Flippable interface, which the instant action test uses for its failing case.
class FlippableNode : public Node, public Flippable {
public:
    static FlippableNode* create() { return finishCreate(new FlippableNode()); }
    void setFlippedX(bool flipped) override { m_bFlippedX = flipped; }
    void setFlippedY(bool flipped) override { m_bFlippedY = flipped; }
    bool isFlippedX() const override { return m_bFlippedX; }
    bool isFlippedY() const override { return m_bFlippedY; }

private:
    bool m_bFlippedX = false;
    bool m_bFlippedY = false;
};

// Keeps the tween values in the order they arrive, one per call, but only the latest key. The
// length of the list therefore tells how many times the action called its target.
class TweenNode : public Node, public ActionTweenDelegate {
public:
    static TweenNode* create() { return finishCreate(new TweenNode()); }
    void updateTweenAction(float value, const std::string& key) override
    {
        m_vValues.push_back(value);
        m_strKey = key;
    }
    std::vector<float> m_vValues;
    std::string m_strKey;
};

// A node state that the actions below change, compared exactly.
struct State {
    Vec2 position;
    float scaleX, scaleY, rotation;
    std::uint8_t opacity;
    Color3B color;
    // Floats are compared bit for bit, without tolerance, so an expected value has to come from
    // the same float arithmetic as the action's result; a mathematically equal formula that rounds
    // differently would fail.
    bool operator==(const State&) const = default;
};

State stateOf(const Node* n)
{
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(), n->getColor()};
}

// The tolerant counterpart of the exact comparison, for states in the middle of a run where
// rounding differs. Opacity and colour are not looked at, so a test that changes them needs its
// own check.
void expectNear(const State& a, const State& b, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3);
}

} // namespace

class ActionsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_pScene = runEmptyScene();
    }

    // A running node with awkward start values, so that rounding shows.
    template <class T = Node> T* addNode()
    {
        // The scene holds the node once it is added; the returned pointer is borrowed and is good
        // only while the node stays in the scene or someone else keeps a reference.
        T* n = T::create();
        n->setPosition(0.1f, 0.3f);
        n->setScale(0.3f, 0.7f);
        n->setRotation(350);
        n->setOpacity(200);
        n->setColor({255, 250, 10});
        m_pScene->addChild(n);
        return n;
    }

    // Steps until the node runs no action; returns the number of frames, or -1 after `limit`.
    int framesUntilDone(Node* n, int limit = 600)
    {
        // The check comes after the step, so the smallest result is 1, which is also what an
        // action of zero length gives. Frames stepped before the call are not counted.
        for (int frames = 1; frames <= limit; ++frames) {
            step();
            if (n->getNumberOfRunningActions() == 0)
                return frames;
        }
        // No expected count is negative, so an action that hangs fails the comparison instead of
        // blocking the test.
        return -1;
    }

    Scene* m_pScene = nullptr;
};

TEST_F(ActionsTest, TimedActionsEndExactlyOnTheirEndValueAfterTheirDuration)
{
    // Repeats the position that addNode sets; the two must be changed together. The relative cases
    // add their offset to it in float, just as the exact comparison needs.
    const Vec2 start{0.1f, 0.3f};
    struct Case {
        const char* name;
        // A factory rather than a finished action, so each action is made right before it is run
        // on its own node.
        std::function<FiniteTimeAction*()> make;
        std::function<void(State&)> expect; // applied to the start state
    };
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.25f, {0.7f, 1.9f});
         },
         [](State& s) {
             s.position = {0.7f, 1.9f};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(0.25f, {0.6f, 1.6f});
         },
         [&](State& s) {
             s.position = start + Vec2{0.6f, 1.6f};
         }},
        {"ScaleTo", [] { return ScaleTo::create(0.25f, 2.5f, 0.1f); },
         [](State& s) { s.scaleX = 2.5f, s.scaleY = 0.1f; }},
        {"ScaleBy", [] { return ScaleBy::create(0.25f, 1.5f); },
         [](State& s) { s.scaleX = 0.3f * 1.5f, s.scaleY = 0.7f * 1.5f; }},
        {"RotateTo", [] { return RotateTo::create(0.25f, 10); }, [](State& s) { s.rotation = 10; }},
        {"RotateBy", [] { return RotateBy::create(0.25f, -45.3f); }, [](State& s) { s.rotation = 350 - 45.3f; }},
        {"FadeTo", [] { return FadeTo::create(0.25f, 77); }, [](State& s) { s.opacity = 77; }},
        {"FadeIn", [] { return FadeIn::create(0.25f); }, [](State& s) { s.opacity = 255; }},
        {"FadeOut", [] { return FadeOut::create(0.25f); }, [](State& s) { s.opacity = 0; }},
        {"TintTo", [] { return TintTo::create(0.25f, 166, 166, 166); },
         [](State& s) {
             s.color = {166, 166, 166};
         }},
        {"BezierTo",
         [] {
             // The third point is where the curve ends, as the expected position shows; the first
             // two only bend the path. BezierBy takes the same layout relative to the start.
             return BezierTo::create(0.25f, {{50, 80}, {-20, 3.3f}, {0.7f, 1.9f}});
         },
         [](State& s) {
             s.position = {0.7f, 1.9f};
         }},
        {"BezierBy",
         [] {
             return BezierBy::create(0.25f, {{50, 80}, {-20, 3.3f}, {0.6f, 1.6f}});
         },
         [&](State& s) {
             s.position = start + Vec2{0.6f, 1.6f};
         }},
        {"DelayTime", [] { return DelayTime::create(0.25f); }, [](State&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        State expected = stateOf(n);
        c.expect(expected);
        n->runAction(c.make());
        // 15 frames of 1/60 s make 0.25 s.
        EXPECT_EQ(framesUntilDone(n), 15);
        // Compares the whole state, so a case also fails if the action touches a property that it
        // should leave alone.
        EXPECT_EQ(stateOf(n), expected);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, TimedActionsFinishOnTheFrameThatReachesTheirDuration)
{
    struct Case {
        float duration;
        int frames;
    };
    // 0.31 s is 18.6 frames and so ends on the 19th. The 2 s and 20 s cases fall exactly on a
    // frame, 120 and 1200, and show that rounding summed over many frames does not cost an extra
    // one.
    for (const Case& c : {Case{0.31f, 19}, Case{2, 120}, Case{20, 1200}}) {
        SCOPED_TRACE(c.duration);
        Node* n = addNode();
        n->setPosition(0, 0);
        n->runAction(MoveBy::create(c.duration, {c.duration, 0}));
        // The default limit of 600 frames would cut off the 20 s case, which needs 1200.
        EXPECT_EQ(framesUntilDone(n, 2000), c.frames);
        EXPECT_EQ(n->getPositionX(), c.duration);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, ZeroLengthActionsCompleteInTheFrameTheyStart)
{
    Node* n = addNode();
    n->runAction(MoveTo::create(0, {5, 6}));
    n->runAction(Sequence::create({ScaleTo::create(0, 2), DelayTime::create(0), RotateBy::create(0, 20)}));
    n->runAction(Repeat::create(MoveBy::create(0, {1, 0}), 3));
    n->runAction(Spawn::create({FadeTo::create(0, 9), Hide::create()}));
    step();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(8, 6)); // the move to ran first: the repeat adds 3 to it
    EXPECT_EQ(n->getScale(), 2);
    // 350 + 20: a relative rotation is not wrapped into 0 to 360.
    EXPECT_EQ(n->getRotation(), 370);
    EXPECT_EQ(n->getOpacity(), 9);
    EXPECT_FALSE(n->isVisible());
}

TEST_F(ActionsTest, SequenceRunsInstantAndZeroLengthPartsInTheFrameTheyAreReached)
{
    Node* n = addNode();
    std::vector<std::string> log;
    int frame = 0;
    auto mark = [&](const char* what) {
        // The label is captured by value because the parameter is gone once mark returns. The log
        // and the frame counter are captured by reference, so the number is the frame in which the
        // callback runs, not the one in which it was made.
        return CallFunc::create([&, what] { log.push_back(what + std::to_string(frame)); });
    };
    n->runAction(Sequence::create({mark("a"), MoveTo::create(0.1f, {9, 9}), mark("b"), DelayTime::create(0), mark("c"),
                                   MoveBy::create(0, {1, 0}), Show::create(), mark("d")}));
    // Counts with the outer variable, since the callbacks read it. The 0.1 s move takes 6 frames,
    // so everything behind it is logged in frame 6; the seventh shows that nothing runs twice.
    for (frame = 1; frame <= 7; ++frame)
        step();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b6", "c6", "d6"}));
    EXPECT_EQ(n->getPosition(), Vec2(10, 9));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, TimeLeftOverAtTheEndOfAPartGoesToTheNext)
{
    Node* n = addNode();
    n->setPosition(0, 0);
    // After two frames (1/30 s) the first part is 1/120 s over: the second has run that long.
    n->runAction(Sequence::create({MoveBy::create(0.025f, {60, 0}), MoveBy::create(0.1f, {0, 120})}));
    step(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    // The second part has run 1/120 s of its 0.1 s, which is one twelfth of 120. If the leftover
    // were dropped, this would still be 0.
    EXPECT_NEAR(n->getPositionY(), 10, 1e-3);
}

TEST_F(ActionsTest, NestedSequencesAndSpawnsLastAndEndAsTheirParts)
{
    Node* n = addNode();
    n->setPosition(0, 0);
    int called = 0;
    auto* inner = Sequence::createWithTwoActions(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++called; }));
    auto* spawn = Spawn::create(
        {MoveBy::create(0.2f, {0, 10}), Sequence::create({DelayTime::create(0.1f), ScaleTo::create(0.05f, 2)})});
    // The clone gives the second occurrence a separate action, but its callback still refers to
    // the same counter, so a full run brings it to 2.
    auto* outer = Sequence::create({inner, spawn, Sequence::create({RotateTo::create(0.05f, 90), inner->clone()})});
    ASSERT_NE(outer, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.2f); // the longest part
    EXPECT_FLOAT_EQ(outer->getDuration(), 0.1f + 0.2f + 0.05f + 0.1f);
    n->runAction(outer);
    // 6 frames finish the inner sequence and 9 of the spawn's 12 follow. The scaling ends at 0.15
    // s, exactly on that ninth frame, and the upward move stands at 10 * 9/12 = 7.5.
    step(6 + 9); // the spawn's shorter part has ended, the longer one is three quarters through
    EXPECT_EQ(n->getScale(), 2);
    EXPECT_NEAR(n->getPositionY(), 7.5f, 1e-3);
    // What is left: 3 frames of the spawn, 3 of the rotation and 6 of the cloned move.
    EXPECT_EQ(framesUntilDone(n), 3 + 3 + 6);
    EXPECT_EQ(n->getPosition(), Vec2(20, 10));
    EXPECT_EQ(n->getRotation(), 90);
    EXPECT_EQ(called, 2);
}

TEST_F(ActionsTest, RepeatRunsItsPartTheGivenNumberOfTimes)
{
    for (unsigned times : {0u, 1u, 3u}) {
        SCOPED_TRACE(times);
        Node* n = addNode();
        n->setPosition(0, 0);
        int calls = 0;
        n->runAction(Repeat::create(MoveBy::create(0.1f, {1, 0}), times));
        n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), times));
        // A count of zero still needs one frame to be seen as finished, but must not run its part.
        // The repeated callbacks have no length and all fall into the first frame, so the move
        // alone decides the total.
        EXPECT_EQ(framesUntilDone(n), times == 0 ? 1 : 6 * static_cast<int>(times));
        EXPECT_EQ(n->getPositionX(), static_cast<float>(times));
        EXPECT_EQ(calls, static_cast<int>(times));
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatForeverRestartsItsPartWithoutLosingTime)
{
    Node* n = addNode();
    int ticks = 0, everyFrame = 0;
    n->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; })})));
    // A part without length must run once per tick; repeating it until time is used up would never
    // return.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++everyFrame; })));
    step(60);
    // One round is 0.05 s or 3 frames, so 60 frames hold 20 rounds. Losing a frame at each restart
    // would make a round 4 frames long and leave only 15.
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(everyFrame, 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
}

TEST_F(ActionsTest, ReversePlaysTheRunBackwards)
{
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] = {
        {"BezierBy",
         [] {
             return BezierBy::create(0.3f, {{40, 90}, {120, -30}, {100, 20}});
         }},
        {"Spawn",
         [] {
             // The parts differ in length on purpose. Forward, the move fills the first 0.1 s of
             // 0.3 s, so backwards it has to wait 0.2 s before it starts.
             return Spawn::create({MoveBy::create(0.1f, {60, 0}), RotateBy::create(0.3f, 90)});
         }},
        {"Sequence",
         [] {
             return Sequence::create({MoveBy::create(0.1f, {60, 0}), ScaleBy::create(0.2f, 2, 4)});
         }},
        {"Repeat",
         [] {
             return Repeat::create(Sequence::create({MoveBy::create(0.05f, {10, 5}), ScaleBy::create(0.1f, 2)}), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        FiniteTimeAction* forward = c.make();
        RefPtr<FiniteTimeAction> backward(forward->reverse()); // kept across the frames of the forward run
        ASSERT_TRUE(backward);
        EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
        // Entry 0 is the state before the run and entry i the state after i frames.
        std::vector<State> path{stateOf(n)};
        n->runAction(forward);
        while (n->getNumberOfRunningActions() > 0) {
            step();
            path.push_back(stateOf(n));
        }
        n->runAction(backward.get());
        // Starts one entry before the last, because the first backward step should already undo
        // the last forward frame. A run of 18 frames records 19 states, and i goes from 17 down to
        // 0. Testing before the decrement keeps the unsigned index from wrapping.
        for (std::size_t i = path.size() - 1; i-- > 0;) {
            step();
            expectNear(stateOf(n), path[i], "frame " + std::to_string(i));
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, ReverseIsNullWhereItHasNoMeaning)
{
    EXPECT_EQ(MoveTo::create(1, {})->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1, {})->reverse(), nullptr);
    // Scaling by 0 cannot be undone by any factor.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // One part without a reverse makes the whole composition irreversible; here it is the FadeTo.
    // The last check swaps in a FadeIn, which has one.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {1, 1}), FadeTo::create(1, 3)})->reverse(), nullptr);
    EXPECT_EQ(Spawn::create({RotateBy::create(1, 3), TintTo::create(1, 1, 2, 3)})->reverse(), nullptr);
    EXPECT_NE(Sequence::create({MoveBy::create(1, {1, 1}), FadeIn::create(1)})->reverse(), nullptr);
}

TEST_F(ActionsTest, RotateToTakesTheShorterWay)
{
    struct Case {
        float from, to, halfway;
    };
    // Going from 350 to 10 turns by +20 and passes 360, while 0 to 270 turns by -90 and passes
    // -45. Full turns in the start value do not count: from -720 to 90 is a turn of +90, halfway
    // at -675.
    for (const Case& c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{0, 270, -45}, Case{-720, 90, -675}}) {
        SCOPED_TRACE(c.from);
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.1f, c.to));
        step(3);
        EXPECT_NEAR(n->getRotation(), c.halfway, 1e-3);
        step(3);
        // The end is the angle that was asked for, not an equivalent one: turning on from 350
        // arrives at 370 but must read 10.
        EXPECT_EQ(n->getRotation(), c.to);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, MovesByStackWithOtherChangesOfThePosition)
{
    Node* n = addNode();
    n->setPosition(0, 0);
    n->runAction(MoveBy::create(0.1f, {60, 0}));
    n->runAction(BezierBy::create(0.1f, {{0, 30}, {0, 30}, {0, 60}}));
    step(3);
    // Shifts the node halfway through both moves. An action that wrote its remembered start plus
    // an offset would wipe out this change, or the other action's share; the end value of 1060 by
    // 60 needs all three.
    n->setPositionX(n->getPositionX() + 1000);
    step(3);
    EXPECT_EQ(n->getPosition(), Vec2(1060, 60));
}

TEST_F(ActionsTest, RotationsByStackWithOtherChangesOfTheRotation)
{
    Node* n = addNode();
    n->setRotation(0);
    n->runAction(RotateBy::create(0.1f, 10));
    step(2);
    // Starts 2 frames into the first rotation, so the two overlap. Together with the outside
    // change, 10 + 10 + 100 gives 120.
    n->runAction(RotateBy::create(0.1f, 10));
    step(2);
    n->setRotation(n->getRotation() + 100);
    step(10);
    EXPECT_NEAR(n->getRotation(), 120, 1e-3);
}

TEST_F(ActionsTest, InstantActionsAndTheirReverses)
{
    auto* n = addNode<FlippableNode>();
    n->runAction(Sequence::create({Hide::create(), FlipX::create(true), FlipY::create(true)}));
    step();
    EXPECT_FALSE(n->isVisible());
    EXPECT_TRUE(n->isFlippedX());
    EXPECT_TRUE(n->isFlippedY());
    n->runAction(Sequence::create({Hide::create(), FlipX::create(true), FlipY::create(true)})->reverse());
    step();
    EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(n->isFlippedX());
    EXPECT_FALSE(n->isFlippedY());

    std::vector<LogRecord> logged;
    LogSink previous = setLogSink([&](const LogRecord& r) { logged.push_back(r); });
    Node* plain = addNode();
    // The target is not Flippable, so the action can only report this, with a single record.
    plain->runAction(FlipX::create(true));
    step();
    // Restored before the assertion below, which leaves the test on failure; the sink writes to a
    // local vector and must not outlive it.
    setLogSink(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].tag, "actions");
}

TEST_F(ActionsTest, TweenCallsItsTargetWithValueAndKeyAndEndsOnTheEndValue)
{
    auto* n = addNode<TweenNode>();
    n->runAction(ActionTween::create(0.05f, "zoomScale", 1.0f, 0.3f));
    // 0.05 s is 3 frames, so the fourth step must not add a value. The first value is a third of
    // the way from 1.0 to 0.3, about 0.767.
    step(4);
    EXPECT_EQ(n->m_strKey, "zoomScale");
    ASSERT_EQ(n->m_vValues.size(), 3u);
    EXPECT_NEAR(n->m_vValues[0], 1.0f - 0.7f / 3, 1e-5);
    EXPECT_EQ(n->m_vValues[2], 0.3f);
    n->runAction(ActionTween::create(0.05f, "zoomScale", 1.0f, 0.3f)->reverse());
    step(3);
    EXPECT_EQ(n->m_vValues.back(), 1.0f);

    std::vector<LogRecord> logged;
    LogSink previous = setLogSink([&](const LogRecord& r) { logged.push_back(r); });
    // A plain node cannot receive tween values. The 4 frames outlast the action and still yield
    // one record, not one per frame.
    addNode()->runAction(ActionTween::create(0.05f, "zoomScale", 1, 2));
    step(4);
    setLogSink(previous);
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(ActionsTest, CallbacksMayStopRemoveOrRestartTheirOwnAction)
{
    struct Case {
        const char* name;
        std::function<void(Node*)> inside; // what the callback does to its target
        bool restUnchanged;                // the parts after it do not run
    };
    // Counts the replacement action that the last case starts. It is started once in the whole
    // table, hence the check after the loop.
    int extra = 0;
    const Case cases[] = {
        {"stop all", [](Node* n) { n->stopAllActions(); }, true},
        {"stop by tag", [](Node* n) { n->stopActionByTag(7); }, true},
        {"remove and destroy", [](Node* n) { n->removeFromParent(); }, true},
        {"remove, keep running", [](Node* n) { n->removeFromParentAndCleanup(false); }, false},
        {"stop and run another",
         [&](Node* n) {
             n->stopAllActions();
             n->runAction(CallFunc::create([&] { ++extra; }));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the node and its actions exist, so that the comparison at the end of the
        // round shows whether one of them was kept alive.
        std::size_t before = Ref::liveObjectCount();
        Node* n = addNode();
        int after = 0;
        auto* sequence = Sequence::create(
            {CallFunc::create(c.inside), CallFunc::create([&] { ++after; }), MoveBy::create(1, {1, 1})});
        // Nested, so that the stop must reach through the outer spawn to the inner sequence.
        auto* outer = Spawn::create({sequence, CallFunc::create([&] { ++after; })});
        outer->setTag(7);
        n->runAction(outer);
        step();
        // Two callbacks feed this counter: the next part of the sequence and the sibling in the
        // spawn. A stop has to silence both within the same tick.
        EXPECT_EQ(after, c.restUnchanged ? 0 : 2);
        // Longer than the 60 frames of the one second move, so that whatever was left running has
        // ended before objects are counted.
        step(70);
        if (m_pScene->getChildren().contains(n)) // without dereferencing a node that may be gone
            n->removeFromParent();
        step();
        EXPECT_EQ(Ref::liveObjectCount(), before);
    }
    EXPECT_EQ(extra, 1);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndStopsItsOtherActions)
{
    std::size_t before = Ref::liveObjectCount();
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    n->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    // The delay ends on the sixth frame, so after five the node is still in place.
    step(5);
    EXPECT_EQ(n->getParent(), m_pScene);
    // Keeps the node alive past its removal so that its parent and action count can still be read.
    // It has to be dropped before the objects are counted.
    RefPtr<Node> kept(n);
    step();
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    kept = nullptr;
    step();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST_F(ActionsTest, AnActionRunDuringATickIsFirstSteppedAtTheNextWhateverItsTarget)
{
    // a's actions are stepped before b's: the move that a's callback starts on b must still wait a tick.
    Node* a = addNode();
    Node* b = addNode();
    // The long delays register a ahead of b and keep both busy for the whole test, which fixes the
    // order in which they are stepped.
    a->runAction(DelayTime::create(5));
    b->runAction(DelayTime::create(5));
    b->setPosition(0, 0);
    a->runAction(CallFunc::create([b] { b->runAction(MoveBy::create(1, {60, 0})); }));
    step();
    EXPECT_EQ(b->getPositionX(), 0);
    step();
    // One tick of a 60 unit move lasting one second is 1 unit; a value of 2 would mean that the
    // move had already advanced in the tick that started it.
    EXPECT_FLOAT_EQ(b->getPositionX(), 1);
    // Run between ticks, an action's first step advances by the whole tick.
    Node* c = addNode();
    c->setPosition(0, 0);
    c->runAction(MoveBy::create(1, {60, 0}));
    step();
    EXPECT_FLOAT_EQ(c->getPositionX(), 1);
}

TEST_F(ActionsTest, FactoriesRefuseMissingParts)
{
    std::vector<LogRecord> logged;
    LogSink previous = setLogSink([&](const LogRecord& r) { logged.push_back(r); });
    // A single null part is enough to refuse the sequence, even next to a valid one.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), nullptr}), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    setLogSink(previous);
    // Six refused calls leave six records, so a refusal is reported as well as answered with null.
    EXPECT_EQ(logged.size(), 6u);
}
