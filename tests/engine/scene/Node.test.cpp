/*
 * Builds small trees of nodes and scenes and checks child order, refused children, transforms, the
 * order of the enter and exit callbacks, and when timers and actions run. Scene changes are only
 * requested from the director; the tests then call step() to run frames, which also drains the
 * pool that keeps unowned objects alive. Recorder nodes write their callbacks into a shared list
 * of strings, so a whole scene change is checked as one sequence. Counts of live objects before
 * and after a change show that nothing of the old scenes is left.
 */
#include "EngineFixture.h"
#include "LogCapture.h"

#include "ve/actions/IntervalActions.h"
#include "ve/base/RefPtr.h"
#include "ve/events/EventDispatcher.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Layer.h"
#include "ve/scene/Node.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"

#include <functional>
#include <string>
#include <vector>

using namespace ve;

namespace {

// Calls the Node version first in each callback and logs afterwards, so children already in the
// tree log before their parent. Swapping the two would change the sequences the tests expect.
class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* log, std::string name)
    {
        auto* r = finishCreate(new Recorder());
        r->m_pLog = log;
        r->m_strId = std::move(name);
        return r;
    }
    void onEnter() override
    {
        Node::onEnter();
        m_pLog->push_back(m_strId + ":enter");
        // Runs after Node::onEnter and after this node's own line, so a child added here enters a
        // parent that is already running, and logs its enter behind the parent's.
        if (m_fnOnEnter)
            m_fnOnEnter(this);
    }
    void onEnterTransitionDidFinish() override
    {
        Node::onEnterTransitionDidFinish();
        m_pLog->push_back(m_strId + ":entered");
    }
    void onExitTransitionDidStart() override
    {
        Node::onExitTransitionDidStart();
        m_pLog->push_back(m_strId + ":exiting");
    }
    void onExit() override
    {
        Node::onExit();
        m_pLog->push_back(m_strId + ":exit");
    }
    ~Recorder() override { m_pLog->push_back(m_strId + ":destroyed"); }

    // What the node does once it has entered, as scenes that build their content in onEnter do.
    std::function<void(Recorder*)> m_fnOnEnter;

private:
    // Not owned. The destructor writes through it without a null check, so create() must set it
    // and the list must outlive the last reference to the node.
    std::vector<std::string>* m_pLog = nullptr;
    std::string m_strId;
};

} // namespace

class NodeTest : public EngineFixture {
protected:
    // Outlives the scenes that the fixture drops after the test.
    std::vector<std::string> m_vLog;
};

TEST_F(NodeTest, ChildrenDrawInZOrderWithTiesInArrivalOrder)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1, 1);
    parent->addChild(b, -1, 2);
    parent->addChild(c, 1, 3);
    parent->addChild(d, 0, 4);
    parent->sortAllChildren();
    std::vector<int> tags;
    for (Node* n : parent->getChildren())
        tags.push_back(n->getTag());
    // By z: tag 2 at -1, tag 4 at 0, then tags 1 and 3, both at 1, in the order they were added.
    EXPECT_EQ(tags, (std::vector<int>{2, 4, 1, 3}));
    parent->reorderChild(a, 1); // re-ordering to the same z moves it behind its equals
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().back(), a);
    EXPECT_EQ(parent->getChildByTag(3), c);
}

TEST_F(NodeTest, AddingANodeThatCannotBeAChildLogsOnceAndChangesNothing)
{
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    struct Case {
        const char* name;
        Node* parent;
        Node* child;
    };
    // The tree is root, middle, leaf. Leaf is refused under root because middle is already its
    // parent; root under leaf would close a cycle.
    const Case cases[] = {
        {"null", root, nullptr},
        {"already a child elsewhere", root, leaf},
        {"itself", root, root},
        {"its own ancestor", leaf, root},
    };
    for (const Case& c : cases) {
        // The tag and the name overloads of addChild are separate ways in, so each refusal is
        // checked through both.
        for (bool byName : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byName ? ", by name" : ", by tag"));
            LogCapture log;
            if (byName)
                c.parent->addChild(c.child, 0, std::string("child"));
            else
                c.parent->addChild(c.child, 0, 5);
            EXPECT_EQ(log.countTag("assert"), 1u);
            EXPECT_EQ(root->getParent(), nullptr);
            EXPECT_EQ(middle->getParent(), root);
            EXPECT_EQ(leaf->getParent(), middle);
            EXPECT_EQ(leaf->getChildrenCount(), 0u);
            EXPECT_EQ(root->getChildrenCount(), 1u);
        }
    }
}

TEST_F(NodeTest, TransformAppliesAnchorRotationClockwiseAndScale)
{
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    // The anchor is the middle, so the corner lies half a size from the position: 200 - 50 = 150
    // and 100 - 25 = 75.
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 75, 100, 50));
    n->setRotation(90); // clockwise: the local +x axis points down
    // The middle of the right edge is 50 to the right of the anchor (50, 25). Turned clockwise it
    // lies 50 below the position: (200, 100 - 50).
    Vec2 p = n->getNodeToParentTransform().apply(Vec2{100, 25});
    EXPECT_NEAR(p.x, 200, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    n->setRotation(0);
    n->setScale(2, 3);
    Rect box = n->getBoundingBox();
    // Scaled to 200 x 150 around the anchor, the box starts at 200 - 100 = 100.
    EXPECT_NEAR(box.origin.x, 100, 1e-3);
    EXPECT_NEAR(box.size.height, 150, 1e-3);
    n->ignoreAnchorPointForPosition(true);
    // The position now places the lower left corner itself, whatever the scale.
    EXPECT_NEAR(n->getBoundingBox().origin.x, 200, 1e-3);
}

TEST_F(NodeTest, SpaceConversionsRoundTripThroughNestedParents)
{
    Node* outer = Node::create();
    Node* inner = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    inner->setPosition(10, 20);
    inner->setRotation(45);
    outer->addChild(inner);
    Vec2 world = inner->convertToWorldSpace({5, 5});
    Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
    // The inner origin sits at 10 in a parent scaled by 2 and placed at 100: 100 + 2 * 10 = 120.
    // Its own rotation does not move its origin.
    EXPECT_NEAR(inner->convertToWorldSpace({0, 0}).x, 120, 1e-3);
}

TEST_F(NodeTest, SceneReplacementRunsCallbacksInOrderAndLeavesNothingBehind)
{
    std::vector<std::string> log;
    std::size_t before = Ref::liveObjectCount();
    Scene* first = Scene::create();
    first->addChild(Recorder::create(&log, "a"));
    Director::getInstance()->runWithScene(first);
    step();
    Scene* second = Scene::create();
    second->addChild(Recorder::create(&log, "b"));
    Director::getInstance()->replaceScene(second);
    step();
    // The old scene has exited before the new one enters, but is destroyed only after the new one
    // has finished entering.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enter", "a:entered", "a:exiting", "a:exit", "b:enter", "b:entered",
                                             "a:destroyed"}));
    // Also drops the recorder "b" while the local log still exists, since its destructor writes
    // there.
    Director::getInstance()->replaceScene(Scene::create());
    step();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1); // only the empty scene now running
}

TEST_F(NodeTest, AChildAddedWhileItsParentEntersFinishesEnteringOnceWithItsParent)
{
    Scene* scene = Scene::create();
    Recorder* parent = Recorder::create(&m_vLog, "p");
    parent->m_fnOnEnter = [this](Recorder* self) { self->addChild(Recorder::create(&m_vLog, "c")); };
    scene->addChild(parent);
    Director::getInstance()->runWithScene(scene);
    step();
    // The child joins between its parent's two callbacks, so it gets its enter at once and its
    // entered only with the parent's. A second "c:entered" would mean it was told twice.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"p:enter", "c:enter", "c:entered", "p:entered"}));
    // Added once its parent has finished entering: both callbacks at once.
    m_vLog.clear();
    parent->addChild(Recorder::create(&m_vLog, "d"));
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"d:enter", "d:entered"}));
}

TEST_F(NodeTest, SceneReplacementThroughAFadeEntersTheNewSceneAtTheStartAndDropsTheOldAtTheEnd)
{
    Scene* first = Scene::create();
    first->addChild(Recorder::create(&m_vLog, "a"));
    Director::getInstance()->runWithScene(first);
    step();
    m_vLog.clear();
    Scene* second = Scene::create();
    Recorder* b = Recorder::create(&m_vLog, "b");
    b->m_fnOnEnter = [this](Recorder* self) { self->addChild(Recorder::create(&m_vLog, "b2")); };
    second->addChild(b);
    Director::getInstance()->replaceScene(TransitionFade::create(0.6f, second));
    step();
    // The old scene has been told it is leaving but has not exited, and the new one has entered
    // without finishing: both are alive during the fade.
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"a:exiting", "b:enter", "b2:enter"}));
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    int frames = 1;
    // The limit of 60 makes a fade that never ends fail the test instead of hanging it. The count
    // starts at 1 for the step above.
    for (; frames < 60 && Director::getInstance()->getRunningScene() != second; ++frames)
        step();
    // At 60 frames a second, 0.6 s is 36 frames, plus the one that takes the change.
    EXPECT_EQ(frames, 37); // the frame that takes the change, then 0.6 s of frames
    EXPECT_EQ(m_vLog, (std::vector<std::string>{"a:exiting", "b:enter", "b2:enter", "a:exit", "a:destroyed",
                                                "b2:entered", "b:entered"}));
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(NodeTest, ASceneChangeDuringAFadeEndsOnTheLatestSceneAndExitsTheSceneCutShort)
{
    struct Case {
        const char* name;
        bool throughFade;
        std::vector<std::string> log; // from the frame that takes the second change on
    };
    // Cut short directly, the first fade's scenes both exit before "c" enters. Through a second
    // fade, "c" enters first and they exit when that fade ends, just before "c" finishes entering.
    const Case cases[] = {
        {"directly", false, {"a:exit", "a:destroyed", "b:exiting", "b:exit", "c:enter", "c:entered", "b:destroyed"}},
        {"through a second fade",
         true,
         {"c:enter", "a:exit", "a:destroyed", "b:exiting", "b:exit", "b:destroyed", "c:entered"}},
    };
    Director* director = Director::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runEmptyScene();
        // Counted with one empty scene running; each pass ends with another empty scene in its
        // place, so the count must come back to exactly this.
        std::size_t before = Ref::liveObjectCount();
        Scene* first = Scene::create();
        first->addChild(Recorder::create(&m_vLog, "a"));
        director->replaceScene(first);
        step();
        Scene* second = Scene::create();
        second->addChild(Recorder::create(&m_vLog, "b"));
        director->replaceScene(TransitionFade::create(0.6f, second));
        // Ten frames are well inside the 37 a fade takes, so the second change arrives while "a"
        // and "b" are both on stage.
        step(10);
        Scene* third = Scene::create();
        third->addChild(Recorder::create(&m_vLog, "c"));
        director->replaceScene(c.throughFade ? static_cast<Scene*>(TransitionFade::create(0.6f, third)) : third);
        // Drops what the first fade has logged so far; the request above is not acted on until the
        // next step.
        m_vLog.clear();
        step(60);
        EXPECT_EQ(director->getRunningScene(), third);
        EXPECT_EQ(m_vLog, c.log);
        EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
        director->replaceScene(Scene::create());
        step();
        EXPECT_EQ(Ref::liveObjectCount(), before);
        m_vLog.clear();
    }
}

TEST_F(NodeTest, AFadeToNoSceneIsRefusedWithOneLogLineAndTheSceneStays)
{
    Scene* scene = runEmptyScene();
    LogCapture log;
    TransitionFade* fade = TransitionFade::create(0.6f, nullptr);
    EXPECT_EQ(fade, nullptr);
    EXPECT_EQ(log.countTag("scene"), 1u);
    // Passes on the null from the refused fade, as a caller that does not check would; the running
    // scene must stay.
    Director::getInstance()->replaceScene(fade);
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

TEST_F(NodeTest, ChildKeptAliveSurvivesItsParentAndCanBeAddedAgain)
{
    Node* child = Node::create();
    // The test's own reference keeps the child alive when the pool drains and its parent is
    // destroyed.
    child->retain();
    {
        Node* parent = Node::create();
        parent->addChild(child);
        step(); // drains the pool: the parent dies
    }
    // The dying parent must clear this pointer, or the child would count as having a parent and be
    // refused by the next addChild.
    EXPECT_EQ(child->getParent(), nullptr);
    Node* other = Node::create();
    other->addChild(child);
    EXPECT_EQ(child->getParent(), other);
    child->release();
}

TEST_F(NodeTest, ActionsAndCallbacksRunOnlyWhileTheNodeRunsAndIsNotPaused)
{
    Scene* scene = runEmptyScene();
    Node* n = Node::create();
    // The node spends several steps outside any scene, where nothing else would keep it from being
    // destroyed.
    RefPtr<Node> kept(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "tick", 0);
    n->runAction(MoveBy::create(10, {600, 0})); // a point a frame
    struct Step {
        const char* what;
        std::function<void()> change;
        int frames;
        int callsAfter;
    };
    // The steps build on one another: each starts from the state the last one left, and callsAfter
    // is the running total, not the calls of that step.
    const Step steps[] = {
        {"not running yet", [] {}, 3, 0},
        {"added to the running scene", [&] { scene->addChild(n); }, 3, 3},
        {"paused", [&] { n->pause(); }, 2, 3},
        {"removed and added again while paused",
         [&] {
             // Entering the scene again must not lift the pause: the total stays at 3 until
             // resume().
             n->removeFromParentAndCleanup(false);
             scene->addChild(n);
         },
         2, 3},
        {"resumed", [&] { n->resume(); }, 1, 4},
        {"removed without clean-up", [&] { n->removeFromParentAndCleanup(false); }, 2, 4},
        {"added again", [&] { scene->addChild(n); }, 1, 5},
        {"removed with clean-up, then added again",
         [&] {
             // Unlike the removal without clean-up, this one discards the timer and the move, so
             // adding the node again starts nothing and the total stays at 5.
             n->removeFromParent();
             scene->addChild(n);
         },
         2, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        step(s.frames);
        EXPECT_EQ(calls, s.callsAfter);
        // 600 points in 10 s is one point a frame at 60 frames a second, so the position equals
        // the number of timer calls.
        EXPECT_NEAR(n->getPositionX(), static_cast<float>(s.callsAfter), 1e-3); // the move runs with the timer
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST_F(NodeTest, NodeShownAgainFollowsWhatItsParentDidWhileHidden)
{
    Renderer renderer;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->visit(renderer, AffineTransform::identity(), false);
    child->setVisible(false);
    parent->setPosition(100, 0);
    parent->visit(renderer, AffineTransform::identity(), false);
    child->setVisible(true);
    // The parent has not moved since the visit before, which the hidden child missed; the child
    // must still pick up the new position rather than keep its transform from the first visit.
    parent->visit(renderer, AffineTransform::identity(), false);
    EXPECT_FLOAT_EQ(child->getModelViewTransform().tx, 100);
}
