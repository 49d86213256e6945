/*
 * Drives progress actions on a timer in a running scene and reads its percentage after a counted
 * number of frames. The fixture puts the timer on stage, a test starts an action on it, and
 * step(n) advances n frames. Sixty frames make one second here, so the expected values follow from
 * the frame count.
 */
#include "ve/actions/ProgressActions.h"
#include "ve/base/RefPtr.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Scene.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

class ProgressActionsTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Scene* scene = Scene::create();
        timer = ProgressTimer::create(Sprite::create());
        scene->addChild(timer);
        Director::getInstance()->runWithScene(scene);
        // One frame with the scene in place before a test starts its actions.
        step();
    }
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressActionsTest, PercentageIsClamped)
{
    for (auto [given, kept] : {std::pair{40.0f, 40.0f}, {-5.0f, 0.0f}, {130.0f, 100.0f}}) {
        timer->setPercentage(given);
        EXPECT_EQ(timer->getPercentage(), kept) << given;
    }
}

TEST_F(ProgressActionsTest, ProgressToGoesFromTheCurrentPercentage)
{
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 80));
    step(30);
    // Half of the 1 second is over: 20 + (80 - 20) * 30/60 = 50.
    EXPECT_NEAR(timer->getPercentage(), 50, 0.01);
    step(30);
    EXPECT_EQ(timer->getPercentage(), 80);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressActionsTest, ProgressFromToStartsWhereItIsToldAndReverses)
{
    timer->setPercentage(70);
    RefPtr<ProgressFromTo> drain(ProgressFromTo::create(0.5f, 100, 0)); // outlives the frames' pool drains
    timer->runAction(drain.get());
    step(1);
    // After 1 of 30 frames the value is near 96.7; a start from the current 70 could not exceed
    // 90.
    EXPECT_GT(timer->getPercentage(), 90);
    step(14);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.01);
    step(15);
    EXPECT_EQ(timer->getPercentage(), 0);

    timer->runAction(drain->reverse());
    step(30);
    EXPECT_EQ(timer->getPercentage(), 100);

    // On anything else they do nothing.
    Node* plain = Node::create();
    // Being under the timer puts the node in the running scene, so its actions are stepped and can
    // finish.
    timer->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    plain->runAction(ProgressFromTo::create(0.1f, 0, 50)->clone());
    step(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressActionsTest, TheyEndExactlyOnTheirEndValue)
{
    // Percentages where start + (end - start) rounds away from the end.
    struct Case {
        float from, to;
    };
    for (const Case& c : {Case{68.69f, 20.059f}, Case{89.383f, 30.886f}, Case{74.067f, 3.135f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        timer->setPercentage(c.from);
        timer->runAction(ProgressTo::create(0.1f, c.to));
        // 0.1 seconds are 6 frames, so the last step lands on the end of the action.
        step(6);
        EXPECT_EQ(timer->getPercentage(), c.to);
        // The way back makes the other number of the pair the end value, so both directions are
        // compared exactly.
        timer->runAction(ProgressFromTo::create(0.1f, c.to, c.from));
        step(6);
        EXPECT_EQ(timer->getPercentage(), c.from);
    }
}

} // namespace
