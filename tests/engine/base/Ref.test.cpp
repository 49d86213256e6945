/*
 * Follows reference counts from creation to destruction. A new object belongs to the autorelease
 * pool until the next drain; whatever retains it meanwhile keeps it alive after that. The tests
 * count destructor calls or live objects around drains, first for single objects, then for
 * containers, and last for a whole scene with actions and timers.
 */
#include "EngineFixture.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/ActionManager.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/base/Array.h"
#include "ve/base/AutoreleasePool.h"
#include "ve/base/RefPtr.h"
#include "ve/base/Scheduler.h"
#include "ve/base/Vector.h"
#include "ve/scene/Layer.h"
#include "ve/scene/Scene.h"

using namespace ve;

namespace {

// Adds one to the caller's counter when destroyed, so that counter must outlive the object. The
// constructor is private, which leaves create() and its autorelease as the way in.
class Counted : public Ref {
public:
    // `spawn`: the destructor autoreleases a new object, as destructors that build replacements do.
    static Counted* create(int* deaths, bool spawn = false)
    {
        auto* c = new Counted(deaths, spawn);
        c->autorelease();
        return c;
    }
    // The replacement is made without `spawn`, so the chain ends after one.
    ~Counted() override
    {
        ++*m_pDeaths;
        if (m_bSpawn)
            create(m_pDeaths);
    }

private:
    Counted(int* deaths, bool spawn) : m_pDeaths(deaths), m_bSpawn(spawn) {}
    int* m_pDeaths;
    bool m_bSpawn;
};

} // namespace

class RefTest : public EngineFixture {};

TEST_F(RefTest, AutoreleasedObjectsDieAtTheDrainUnlessRetained)
{
    AutoreleasePool& pool = AutoreleasePool::current();
    // Empties the pool of earlier objects, so that its size below counts only this test's.
    pool.drain();
    int deaths = 0;
    Counted* kept = Counted::create(&deaths);
    kept->retain();
    Counted::create(&deaths);
    Counted::create(&deaths, true);
    EXPECT_TRUE(pool.contains(kept));
    pool.drain();
    // The plain object and the spawning one died; the retained one lost just the pool's reference.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool.size(), 1u); // made while draining: waits for the next drain
    pool.drain();
    EXPECT_EQ(deaths, 3);
    kept->release();
    EXPECT_EQ(deaths, 4);
}

TEST_F(RefTest, VectorAndArrayRetainWhatTheyHoldAndReleaseItOnceGone)
{
    int deaths = 0;
    Counted* a = Counted::create(&deaths);
    Counted* b = Counted::create(&deaths);
    Array* array = Array::create();
    array->retain();
    {
        Vector<Counted> v;
        v.pushBack(a);
        v.pushBack(b);
        Vector<Counted> copy = v;
        EXPECT_EQ(a->getReferenceCount(), 3u); // the pool's, and one per vector
        copy.eraseObject(a);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        array->addObject(b);
        array->addObject(array->create()); // an array inside the array
    }
    // Both vectors are gone, leaving a with the pool's reference and b with the pool's and the
    // array's.
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1); // a: nothing held it any more
    EXPECT_EQ(array->count(), 2u);
    EXPECT_EQ(array->objectAtIndex(0), b);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    std::size_t live = Ref::liveObjectCount();
    array->release();
    EXPECT_EQ(deaths, 2);
    // The array, b and the inner array go together.
    EXPECT_EQ(Ref::liveObjectCount(), live - 3);
}

TEST_F(RefTest, ABuiltAndDestroyedTreeLeavesNothingBehind)
{
    std::size_t before = Ref::liveObjectCount();
    {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        auto* kept = Array::create();
        // The array keeps the leaves alive even after they leave the tree, until the layer lets go
        // of it.
        layer->setUserObject(kept);
        for (int i = 0; i < 20; ++i) {
            Node* branch = Node::create();
            layer->addChild(branch, i % 3, i);
            for (int k = 0; k < 5; ++k) {
                Node* leaf = Node::create();
                branch->addChild(leaf);
                kept->addObject(leaf);
            }
            // The callback owns a child of the node that runs it, so the child can die only once
            // the endless action is dropped.
            RefPtr<Node> sibling(branch->getChildren().front());
            branch->runAction(RepeatForever::create(Sequence::create(
                {MoveBy::create(0.1f, {1, 0}), CallFunc::create([sibling] { sibling->setVisible(true); }),
                 MoveBy::create(0.1f, {-1, 0})})));
            branch->schedule([](float) {}, "tick", 0.05f);
            branch->scheduleUpdate();
            // Removes another leaf than the one captured above, after 6 of the 20 frames, while
            // its branch is still running.
            branch->getChildren().back()->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
        }
        Director::getInstance()->runWithScene(scene);
    }
    step(20);
    Director::getInstance()->replaceScene(Scene::create());
    // Gives the director frames to switch scenes and the pool a chance to drain before counting.
    step(2);
    EXPECT_EQ(Ref::liveObjectCount(), before + 1); // the empty scene now running
    // Neither timers nor endless actions were stopped by hand; they must go with their nodes.
    EXPECT_EQ(Director::getInstance()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}
