/*
 * Sends hand-made touches and custom events through the dispatcher and compares the log its
 * listeners write with the expected one. listen() registers a touch listener that logs each phase
 * it receives, send() wraps touches in an event and dispatches it at once, and taken() returns the
 * log and empties it for the next check. Most touch cases need no step(), since dispatching is
 * immediate. The cases cover the order in which listeners are asked, claiming and swallowing,
 * following a node's state, and changes made to nodes or listeners while a dispatch is under way.
 */
#include "EngineFixture.h"

#include "ve/actions/InstantActions.h"
#include "ve/base/RefPtr.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/scene/Layer.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace ve;

namespace {

using Phase = EventTouch::Phase;

// Removes itself from its parent from inside its own handler (its parent holds its last reference) and then
// goes on using its members, as a pop-up that closes on a tap does.
class ClosingLayer : public Layer {
public:
    // `handled` is borrowed from the test, so the count can still be read after the layer is gone.
    static ClosingLayer* create(EventTouch::Phase closesOn, int* handled)
    {
        auto* layer = finishCreate(new ClosingLayer());
        layer->m_eClosesOn = closesOn;
        layer->m_pHandled = handled;
        layer->setTouchEnabled(true);
        return layer;
    }
    // Claims the touch in both variants: the one that closes on Ended would never be told of the
    // end without having claimed the beginning.
    bool onTouchBegan(Touch*, Event*) override
    {
        closeIf(EventTouch::Phase::Began);
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { closeIf(EventTouch::Phase::Ended); }

private:
    void closeIf(EventTouch::Phase phase)
    {
        if (phase != m_eClosesOn)
            return;
        removeFromParent();
        // Reads a member after the removal on purpose. This is only valid if something keeps the
        // layer alive until its handler returns, which is what the test is about.
        ++*m_pHandled;
    }
    EventTouch::Phase m_eClosesOn = EventTouch::Phase::Began;
    int* m_pHandled = nullptr;
};

} // namespace

class EventDispatcherTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_pScene = runEmptyScene();
    }

    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

    Node* addNode(Node* parent, int z)
    {
        // The parent's reference keeps the node alive; the returned pointer is good only as long
        // as the node stays in the tree.
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // A listener that logs "<name> <phase> <touch id>" and claims the touches `claims` accepts; on a node
    // (scene-graph priority) or, with a null node, at `fixedPriority`.
    EventListenerTouchOneByOne* listen(const std::string& name, Node* node, bool swallow = false,
                                       std::function<bool(Touch*)> claims = {}, int fixedPriority = 0)
    {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Copies the name, because the listener outlives this call and its arguments.
        auto log = [this, name](const char* phase, Touch* t) {
            m_vLog.push_back(name + " " + phase + " " + std::to_string(t->getId()));
        };
        // Logs before deciding, so a refused touch still leaves a "began" line. With no `claims`
        // function the listener refuses everything and sees nothing but beginnings.
        l->onTouchBegan = [log, claims](Touch* t, Event*) {
            log("began", t);
            return claims && claims(t);
        };
        l->onTouchMoved = [log](Touch* t, Event*) { log("moved", t); };
        l->onTouchEnded = [log](Touch* t, Event*) { log("ended", t); };
        l->onTouchCancelled = [log](Touch* t, Event*) { log("cancelled", t); };
        if (node)
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        else
            dispatcher()->addEventListenerWithFixedPriority(l, fixedPriority);
        return l;
    }

    // The event lives only for this call, while the touches belong to the caller and are reused
    // for the later phases.
    void send(Phase phase, std::vector<Touch*> touches)
    {
        EventTouch event(phase, std::move(touches));
        dispatcher()->dispatchTouchEvent(&event);
    }

    // The log since the last call.
    std::vector<std::string> taken() { return std::exchange(m_vLog, {}); }

    Scene* m_pScene = nullptr;
    std::vector<std::string> m_vLog;
};

// Negative fixed priorities are asked first, in ascending order, then the nodes from the topmost
// drawn to the lowest, then the positive priorities. The listeners are added in a mixed order so
// that the order of registration cannot produce the expected result by chance.
TEST_F(EventDispatcherTest, ATouchIsOfferedFromTheTopOfTheDrawingWithFixedPrioritiesAroundIt)
{
    Node* back = addNode(m_pScene, 0);
    Node* behindBack = addNode(back, -1); // drawn before its parent
    Node* front = addNode(m_pScene, 1);
    Node* frontLater = addNode(m_pScene, 1); // the same z, added later: drawn over front
    Node* overBack = addNode(back, 0);
    listen("after 3", nullptr, false, {}, 3);
    listen("behindBack", behindBack);
    listen("front", front);
    listen("before -1", nullptr, false, {}, -1);
    listen("overBack", overBack);
    listen("back", back);
    listen("frontLater", frontLater);
    listen("before -5", nullptr, false, {}, -5);
    RefPtr<Touch> touch(Touch::create(1, {10, 10}));
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken(),
              (std::vector<std::string>{"before -5 began 1", "before -1 began 1", "frontLater began 1", "front began 1",
                                        "overBack began 1", "back began 1", "behindBack began 1", "after 3 began 1"}));
    // The order is kept between touches; every change of the tree shows at the next touch: reordering, hiding,
    // adding and removing.
    front->setLocalZOrder(2);
    // Nobody claims in this test, so every touch runs through the whole list. Index 2 is the first
    // node's listener, after the two with negative priorities.
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken()[2], "front began 1");
    front->setVisible(false);
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken()[2], "frontLater began 1");
    listen("newTop", addNode(m_pScene, 3));
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken()[2], "newTop began 1");
    frontLater->removeFromParent();
    send(Phase::Began, {touch.get()});
    // newTop holds index 2. With front hidden and frontLater gone, the next in drawing order is
    // overBack.
    EXPECT_EQ(taken()[3], "overBack began 1");
}

// Swallowing counts only together with a claim: in the first case all three would swallow, but
// none claims, so the touch still reaches the lowest. A claimer that does not swallow shares the
// touch with claimers below it.
TEST_F(EventDispatcherTest, OnlyClaimersFollowATouchAndASwallowingClaimerKeepsItFromTheRest)
{
    struct Case {
        const char* name;
        bool claims[3];
        bool swallows[3];
        std::vector<std::string> log; // began, moved, ended
    };
    const Case cases[] = {
        {"nobody claims", {false, false, false}, {true, true, true}, {"top began 1", "mid began 1", "low began 1"}},
        {"the top claims and swallows",
         {true, true, true},
         {true, true, true},
         {"top began 1", "top moved 1", "top ended 1"}},
        {"a claimer that does not swallow lets the touch go on",
         {true, true, true},
         {false, true, false},
         {"top began 1", "mid began 1", "top moved 1", "mid moved 1", "top ended 1", "mid ended 1"}},
        {"only the middle claims",
         {false, true, false},
         {false, false, false},
         {"top began 1", "mid began 1", "low began 1", "mid moved 1", "mid ended 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* names[] = {"low", "mid", "top"};
        std::vector<EventListenerTouchOneByOne*> listeners;
        for (int i = 0; i < 3; ++i) {
            // The table lists the top listener first, while the loop builds from the lowest z up;
            // 2 - i turns one into the other, so i = 2, the top, reads entry 0.
            bool claims = c.claims[2 - i];
            listeners.push_back(
                listen(names[i], addNode(m_pScene, i), c.swallows[2 - i], [claims](Touch*) { return claims; }));
        }
        RefPtr<Touch> touch(Touch::create(1, {10, 10}));
        send(Phase::Began, {touch.get()});
        touch->moveTo({20, 20});
        send(Phase::Moved, {touch.get()});
        send(Phase::Ended, {touch.get()});
        EXPECT_EQ(taken(), c.log);
        for (EventListenerTouchOneByOne* l : listeners)
            EXPECT_FALSE(l->hasClaimed(1)); // an ended touch is nobody's any more
        // Takes this case's listeners out along with their nodes, or they would answer the touches
        // of the next case too.
        m_pScene->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, SeveralTouchesAtOnceAreEachClaimedAndFollowedByTheirId)
{
    // The front claims touches on the left half and swallows them; the back takes whatever reaches it.
    listen("back", addNode(m_pScene, 0), true, [](Touch*) { return true; });
    listen("front", addNode(m_pScene, 1), true, [](Touch* t) { return t->getLocation().x < 100; });
    RefPtr<Touch> left(Touch::create(7, {50, 10}));
    RefPtr<Touch> right(Touch::create(8, {150, 10}));
    send(Phase::Began, {left.get(), right.get()});
    // Touch 7 is finished with before touch 8 is offered to anyone. The front logs 8 although it
    // refuses it, which lets 8 go on to the back.
    EXPECT_EQ(taken(), (std::vector<std::string>{"front began 7", "front began 8", "back began 8"}));
    // The left finger crosses to the right half: it stays the front's.
    left->moveTo({160, 10});
    // The claim is decided once, at the beginning. The front's condition x < 100 is not asked
    // again, although the touch is now at 160.
    send(Phase::Moved, {left.get(), right.get()});
    EXPECT_EQ(taken(), (std::vector<std::string>{"front moved 7", "back moved 8"}));
    send(Phase::Ended, {left.get()});
    send(Phase::Cancelled, {right.get()});
    EXPECT_EQ(taken(), (std::vector<std::string>{"front ended 7", "back cancelled 8"}));
}

TEST_F(EventDispatcherTest, AListenerFollowsItsNodesRunningAndPausedState)
{
    Node* n = Node::create();
    // Holds the node while it is out of the scene, before the first step and between removal and
    // the second adding.
    RefPtr<Node> kept(n);
    auto* l = listen("n", n, false, [](Touch*) { return true; });
    RefPtr<Touch> touch(Touch::create(1, {10, 10}));
    struct Step {
        const char* what;
        std::function<void()> change;
        bool offered;
    };
    // The steps build on each other and have to run in this order. The one without clean-up shows
    // that the listener stays registered while its node is out of the scene, since it is offered
    // touches again without a new registration.
    const Step steps[] = {
        {"in no scene", [] {}, false},
        {"added to the running scene", [&] { m_pScene->addChild(n); }, true},
        {"paused", [&] { n->pause(); }, false},
        {"resumed", [&] { n->resume(); }, true},
        {"removed without clean-up", [&] { n->removeFromParentAndCleanup(false); }, false},
        {"added again", [&] { m_pScene->addChild(n); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        send(Phase::Began, {touch.get()});
        send(Phase::Ended, {touch.get()});
        const std::vector<std::string> offered{"n began 1", "n ended 1"};
        EXPECT_EQ(taken(), s.offered ? offered : std::vector<std::string>{});
    }
    // Paused while it holds a touch: the claim ends with the touch, and nothing reaches the paused node.
    send(Phase::Began, {touch.get()});
    n->pause();
    send(Phase::Moved, {touch.get()});
    send(Phase::Ended, {touch.get()});
    EXPECT_EQ(taken(), std::vector<std::string>{"n began 1"});
    // The pause held back the "ended" call, yet the claim has to go all the same; a claim left
    // behind would still mark id 1 as this listener's.
    EXPECT_FALSE(l->hasClaimed(1));
}

// The changer sits between the two others. The low listener, whose turn has not come, is removed
// and must not be called; the new one is put on a node above and must wait for the next touch.
TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchStartWithTheNextTouchAndRemovedOnesGetNothingMore)
{
    Node* low = addNode(m_pScene, 0);
    Node* top = addNode(m_pScene, 2);
    auto* lowListener = listen("low", low, false, [](Touch*) { return true; });
    RefPtr<Touch> touch(Touch::create(1, {10, 10}));
    auto* changer = EventListenerTouchOneByOne::create();
    changer->onTouchBegan = [&](Touch*, Event*) {
        m_vLog.push_back("changer");
        dispatcher()->removeEventListener(lowListener);
        listen("new", top);
        // Refusing the touch lets it go on downwards, where the low listener would have received
        // it.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(changer, addNode(m_pScene, 1));
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken(), std::vector<std::string>{"changer"});
    // Run a second time, the changer would hand over a listener that has already been removed and
    // would add another "new".
    dispatcher()->removeEventListener(changer);
    send(Phase::Began, {touch.get()});
    EXPECT_EQ(taken(), std::vector<std::string>{"new began 1"});
}

TEST_F(EventDispatcherTest, WhileDisabledTouchesAreOffAndATouchHeldFromBeforeEndsAsCancelled)
{
    // As during a transition: a finger that was down on the old scene before it began and is lifted during it
    // must not act there (a button would lead somewhere else); its claimer is told the touch is gone.
    auto* l = listen("n", addNode(m_pScene, 0), false, [](Touch*) { return true; });
    RefPtr<Touch> held(Touch::create(1, {10, 10}));
    RefPtr<Touch> late(Touch::create(2, {10, 10}));
    send(Phase::Began, {held.get()});
    dispatcher()->setEnabled(false);
    // The second touch begins while touches are off, so nobody claims it, and its move and end
    // leave no trace either.
    send(Phase::Began, {late.get()});
    held->moveTo({20, 20});
    send(Phase::Moved, {held.get(), late.get()});
    send(Phase::Ended, {held.get(), late.get()});
    EXPECT_EQ(taken(), (std::vector<std::string>{"n began 1", "n cancelled 1"}));
    EXPECT_FALSE(l->hasClaimed(1));
    dispatcher()->setEnabled(true);
    // The same id works normally once touches are on again: nothing was kept from the beginning
    // that was ignored.
    send(Phase::Began, {late.get()});
    EXPECT_EQ(taken(), std::vector<std::string>{"n began 2"});
}

TEST_F(EventDispatcherTest, ANodeMayRemoveAndDestroyItselfFromItsOwnHandler)
{
    // Counted before the touch and the nodes are created, so all of them must be gone again at the
    // end.
    std::size_t before = Ref::liveObjectCount();
    int handled = 0;
    RefPtr<Touch> touch(Touch::create(1, {10, 10}));
    for (Phase closesOn : {Phase::Began, Phase::Ended}) {
        m_pScene->addChild(ClosingLayer::create(closesOn, &handled));
        step(); // the pool lets go: the scene holds the last reference
        send(Phase::Began, {touch.get()});
        // For the layer that closed on Began this finds no listener left; for the other it is the
        // touch that closes it. Each adds one to `handled`.
        send(Phase::Ended, {touch.get()});
        EXPECT_EQ(m_pScene->getChildrenCount(), 0u);
    }
    EXPECT_EQ(handled, 2);

    // A custom event whose node's listener removes the node.
    Node* n = addNode(m_pScene, 0);
    step();
    auto* custom = EventListenerCustom::create("close", [n, &handled](EventCustom*) {
        n->removeFromParent();
        // Adds 1 only if the node can still be asked for its parent and has none, which makes the
        // total 3.
        handled += n->getParent() == nullptr;
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(custom, n);
    dispatcher()->dispatchCustomEvent("close");
    EXPECT_EQ(handled, 3);
    // The test's own touch would otherwise count as a live object; the step after it lets the pool
    // drop its references.
    touch = nullptr;
    step();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Listeners of one name are called in the order they were added until one stops the event; other
// names are not touched. The second half runs one frame to place the after-update event behind
// both actions and timers.
TEST_F(EventDispatcherTest, CustomEventsReachTheirListenersAndTheAfterUpdateEventFollowsTheScheduler)
{
    int value = 42;
    std::vector<std::string> log;
    auto* first = dispatcher()->addCustomEventListener("served", [&](EventCustom* e) {
        // The user data is an untyped pointer: sender and listener have to agree that it points to
        // an int, and `value` has to live through the dispatch.
        log.push_back("first " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher()->addCustomEventListener("served", [&](EventCustom* e) {
        log.push_back("second");
        e->stopPropagation();
    });
    dispatcher()->addCustomEventListener("served", [&](EventCustom*) { log.push_back("never: stopped"); });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { log.push_back("never: other name"); });
    dispatcher()->dispatchCustomEvent("served", &value);
    EXPECT_EQ(log, (std::vector<std::string>{"first 42", "second"}));
    dispatcher()->removeEventListener(first);
    dispatcher()->removeCustomEventListeners("served");
    // Nobody listens to this name any more; the dispatch does nothing and the log keeps its two
    // entries.
    dispatcher()->dispatchCustomEvent("served", &value);
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    Node* n = addNode(m_pScene, 0);
    n->runAction(CallFunc::create([&] { log.push_back("action"); }));
    n->schedule([&](float) { log.push_back("timer"); }, "t");
    dispatcher()->addCustomEventListener(EventDispatcher::kEventAfterUpdate,
                                         [&](EventCustom*) { log.push_back("after update"); });
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"action", "timer", "after update"}));
}
