// The scroll view through the real director and event dispatcher: bounds, insets, relocation, child
// management, the move threshold in inches, the glide and the touch rules.
#include "ScrollViewS.h"
#include "EngineFixture.h"

#include "ve/base/RefPtr.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One finger with an id of its own, so that several can be down at once.
class Finger {
public:
    explicit Finger(int id) : m_nId(id) {}
    void began(ve::Vec2 at)
    {
        // A new touch is made for every press and held by the RefPtr, so the later phases act on
        // the same object. began() has to come before the other calls: moveTo() would otherwise go
        // through an empty pointer.
        m_touch = ve::Touch::create(m_nId, at);
        send(ve::EventTouch::Phase::Began);
    }
    void moved(ve::Vec2 to)
    {
        m_touch->moveTo(to);
        send(ve::EventTouch::Phase::Moved);
    }
    // Lifting sends the touch as the last move left it, so the release adds no travel of its own.
    void ended() { send(ve::EventTouch::Phase::Ended); }
    void cancelled() { send(ve::EventTouch::Phase::Cancelled); }

private:
    void send(ve::EventTouch::Phase phase)
    {
        // The event carries just this finger. With several fingers down, the view gets one event
        // per finger instead of one event for the whole set.
        ve::EventTouch event(phase, {m_touch.get()});
        ve::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    }
    int m_nId;
    ve::RefPtr<ve::Touch> m_touch;
};

// A layer under the view that claims every touch, to see what the view lets through.
class Catcher : public ve::Layer {
public:
    static Catcher* create() { return finishCreate(new Catcher()); }
    // The comma operator counts the touch first and then returns true, which claims it.
    bool onTouchBegan(ve::Touch*, ve::Event*) override { return ++began, true; }
    int began = 0;
};

// makeView() gives a test a view in a running scene, because touches, scheduled steps and actions
// go through the director. The catcher joins the scene before the view and so lies under it; its
// count tells whether the view let a touch pass.
class ScrollViewSTest : public EngineFixture {
protected:
    // A view of `viewSize` at (100, 100) in a new running scene, over a layer that claims every touch.
    ScrollViewS* makeView(ve::Size contentSize, ve::Size viewSize)
    {
        ve::Scene* scene = ve::Scene::create();
        m_pCatcher = Catcher::create();
        m_pCatcher->setTouchEnabled(true);
        scene->addChild(m_pCatcher);
        ScrollViewS* view = ScrollViewS::create(viewSize);
        // create() has already set the view size, so the insets worked out here belong to
        // `viewSize`. The picker case below shows what the other order gives.
        view->setContentSize(contentSize);
        view->setPosition(100, 100);
        scene->addChild(view);
        ve::Director* director = ve::Director::getInstance();
        // Tests that loop over cases call this repeatedly: the first call starts the director,
        // later ones swap the scene. m_pCatcher then points to the new scene's layer, with its
        // count back at 0.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        step();
        return view;
    }
    Catcher* m_pCatcher = nullptr;
};

TEST_F(ScrollViewSTest, FreshViewHasItsDefaults)
{
    ScrollViewS* view = ScrollViewS::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), ve::Size(200, 200));
    // The qualified call skips the view's own getContentSize(), which answers with the container's
    // size, and reads the size of the window node itself.
    EXPECT_EQ(view->ve::Node::getContentSize(), ve::Size(200, 200));
    EXPECT_EQ(view->getDirection(), ScrollViewS::Direction::Both);
    EXPECT_TRUE(view->isTouchEnabled());
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getParent(), view);
    // With the anchor respected and at (0, 0), the container's position is its lower-left corner,
    // so the content offset can be read as that corner's place in the window.
    EXPECT_FALSE(view->getContainer()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(view->getContainer()->getAnchorPoint(), ve::Vec2(0, 0));
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(0, 0));
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_EQ(view->getMaxInset(), ve::Vec2(0, 0));
    EXPECT_EQ(view->getMinInset(), ve::Vec2(0, 0));
}

// For scaled content of size S and anchor a, the largest offset is a * S and the smallest is view
// - (1 - a) * S. Second case in x: S = 400 and a = 0.5, so the maximum is 200 and the minimum 100
// - 200 = -100. An ignored anchor counts as 0. The insets lie a fifth of the view size beyond the
// bounds: 0.2 * 100 = 20 in x and 0.2 * 200 = 40 in y.
TEST_F(ScrollViewSTest, BoundsAndInsetsFollowContainerAnchorScaleAndTheViewSizeOfTheMoment)
{
    struct Case {
        ve::Size view;
        ve::Size content;
        ve::Vec2 anchor;
        bool ignoreAnchor;
        float scale;
        ve::Vec2 min, max, minInset, maxInset;
    };
    const Case cases[] = {
        {{100, 200}, {100, 300}, {0, 0}, false, 1, {0, -100}, {0, 0}, {-20, -140}, {20, 40}},
        {{100, 200}, {400, 300}, {0.5f, 0.5f}, false, 1, {-100, 50}, {200, 150}, {-120, 10}, {220, 190}},
        {{100, 200}, {400, 300}, {0.5f, 0.5f}, true, 1, {-300, -100}, {0, 0}, {-320, -140}, {20, 40}},
        {{100, 200}, {100, 300}, {0, 0}, false, 2, {-100, -400}, {0, 0}, {-120, -440}, {20, 40}},
    };
    for (const Case& c : cases) {
        ScrollViewS* view = ScrollViewS::create(c.view);
        ve::Node* container = view->getContainer();
        container->setAnchorPoint(c.anchor);
        container->ignoreAnchorPointForPosition(c.ignoreAnchor);
        container->setScale(c.scale);
        // The insets are fixed at this call, so anchor, flag and scale have to be in place before
        // it.
        view->setContentSize(c.content);
        EXPECT_EQ(view->getContentSize(), c.content);
        EXPECT_EQ(container->getContentSize(), c.content);
        EXPECT_EQ(view->minContainerOffset(), c.min);
        EXPECT_EQ(view->maxContainerOffset(), c.max);
        EXPECT_EQ(view->getMinInset(), c.minInset);
        EXPECT_EQ(view->getMaxInset(), c.maxInset);
    }
    // The pickers set the content size first: the insets keep the default 200 x 200 window.
    ScrollViewS* picker = ScrollViewS::create();
    picker->setContentSize({100, 300});
    // Changing the window afterwards moves the bounds at once but leaves the insets alone: the
    // lower bound in y becomes 200 - 300 = -100, while the minimum inset in x stays at 200 - 100 -
    // 40 = 60.
    picker->setViewSize({100, 200});
    EXPECT_EQ(picker->getMinInset(), ve::Vec2(200 - 100 - 40, 200 - 300 - 40));
    EXPECT_EQ(picker->getMaxInset(), ve::Vec2(40, 40));
    EXPECT_EQ(picker->minContainerOffset(), ve::Vec2(0, -100));
}

// In a 200 x 200 window, 300 x 500 content may lie from (-100, -300) to (0, 0). For 80 x 150
// content the bounds cross over: the minimum is (120, 50), the maximum (0, 0). The maximum then
// wins in x, giving the left edge, and the minimum wins in y, giving 50, so that the content's top
// is at 50 + 150 = 200.
TEST_F(ScrollViewSTest, RelocationClampsPerDirectionAndSmallContentGoesToTheLeftAndTopEdges)
{
    struct Case {
        ScrollViewS::Direction direction;
        ve::Size content;
        ve::Vec2 from, to;
    };
    const Case cases[] = {
        {ScrollViewS::Direction::Both, {300, 500}, {50, -400}, {0, -300}},
        {ScrollViewS::Direction::Both, {300, 500}, {-150, 10}, {-100, 0}},
        {ScrollViewS::Direction::Both, {300, 500}, {-50, -100}, {-50, -100}},
        {ScrollViewS::Direction::Vertical, {300, 500}, {50, -400}, {50, -300}},
        {ScrollViewS::Direction::Horizontal, {300, 500}, {50, -400}, {0, -400}},
        {ScrollViewS::Direction::Both, {80, 150}, {-30, -30}, {0, 50}},
        {ScrollViewS::Direction::Both, {80, 150}, {30, 90}, {0, 50}},
    };
    for (const Case& c : cases) {
        ScrollViewS* view = ScrollViewS::create({200, 200});
        view->setContentSize(c.content);
        view->setDirection(c.direction);
        view->setContentOffset(c.from);
        EXPECT_EQ(view->getContentOffset(), c.from) << "setting the offset does not clamp";
        // An axis outside the view's direction keeps its value even when it is out of bounds, as x
        // = 50 does in the vertical case.
        view->relocateContainer(false);
        EXPECT_EQ(view->getContentOffset(), c.to);
    }
}

TEST_F(ScrollViewSTest, AnimatedRelocationSlidesBackIn015Seconds)
{
    ScrollViewS* view = makeView({300, 500}, {200, 200});
    view->setContentOffset({50, 0});
    view->relocateContainer(true);
    // With frames of 1/60 s, 0.15 s is nine frames: four end part way, and the six after them go
    // past the end.
    step(4);
    float x = view->getContentOffset().x;
    EXPECT_GT(x, 0);
    EXPECT_LT(x, 50);
    step(6);
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(0, 0));
}

TEST_F(ScrollViewSTest, ChildrenGoIntoTheContainerAndRemovingAllLeavesNoContainer)
{
    ScrollViewS* view = ScrollViewS::create();
    ve::Node* item = ve::Node::create();
    ve::Node* named = ve::Node::create();
    view->addChild(item, 3, 21);
    view->addChild(named, -1, "name");
    ve::Node* container = view->getContainer();
    EXPECT_EQ(item->getParent(), container);
    EXPECT_EQ(item->getTag(), 21);
    EXPECT_EQ(item->getLocalZOrder(), 3);
    EXPECT_EQ(named->getParent(), container);
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // removeChild() is passed on to the container as addChild() is, so the item leaves and the
    // container stays in the view.
    view->removeChild(item);
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(container->getParent(), view);

    // A null container is refused and the present one stays. removeAllChildren(), by contrast,
    // takes the container itself out of the view as well as emptying it, so a new one is installed
    // before the test goes on.
    view->setContainer(nullptr);
    EXPECT_EQ(view->getContainer(), container);
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(container->getChildrenCount(), 0u);

    ve::Node* replacement = ve::Node::create();
    replacement->setAnchorPoint({0.5f, 0.5f});
    // Installing a container resets its anchor, here from (0.5, 0.5) to (0, 0), and leaves the
    // window's own size at 200 x 200.
    view->setContainer(replacement);
    EXPECT_EQ(view->getContainer(), replacement);
    EXPECT_EQ(replacement->getParent(), view);
    EXPECT_EQ(replacement->getAnchorPoint(), ve::Vec2(0, 0));
    EXPECT_EQ(view->ve::Node::getContentSize(), ve::Size(200, 200));
}

// The call goes one level below the container: the item is paused, its own child is not, and the
// view keeps running. A caller that needs deeper nodes paused has to reach them itself.
TEST_F(ScrollViewSTest, PauseAndResumeReachTheContainerAndItsChildrenOnly)
{
    ScrollViewS* view = makeView({1000, 1000}, {200, 200});
    ve::Node* item = ve::Node::create();
    ve::Node* grandchild = ve::Node::create();
    item->addChild(grandchild);
    view->addChild(item);
    view->pause(nullptr);
    EXPECT_FALSE(view->isPaused());
    EXPECT_TRUE(view->getContainer()->isPaused());
    EXPECT_TRUE(item->isPaused());
    EXPECT_FALSE(grandchild->isPaused());
    view->resume(nullptr);
    EXPECT_FALSE(view->getContainer()->isPaused());
    EXPECT_FALSE(item->isPaused());
}

// The threshold in points is 7 / 160 * dpi / scale: 7 at 160 dpi and scale 1, 7 / 2 = 3.5 at scale
// 2, 7 * 320 / 160 = 14 at double density and 7 * 96 / 160 = 4.2 in the last case.
TEST_F(ScrollViewSTest, MoveThresholdIsSevenHundredSixtiethsOfAnInchOfTravel)
{
    // Travel in design points below which a touch rests, for the view's scale and the screen's whole dpi.
    struct Case {
        ve::Size frame;
        float dpi;
        float threshold;
    };
    const Case cases[] = {
        {{1334, 750}, 160, 7},      // scale 1
        {{2668, 1500}, 160, 3.5f},  // scale 2: each point is two pixels
        {{1334, 750}, 320, 14},     // twice the density
        {{1334, 750}, 96.9f, 4.2f}, // the dpi is taken as a whole number, 96
    };
    for (const Case& c : cases) {
        ve::GLView* glView = ve::Director::getInstance()->getOpenGLView();
        glView->setFrameSize(c.frame);
        glView->setDPI(c.dpi);
        ScrollViewS* view = makeView({2000, 2000}, {400, 400});
        // This is far from both ends of the -1600 to 0 range, so the drag below is not slowed.
        view->setContentOffset({-500, -500});
        Finger finger(1);
        finger.began({300, 300});
        // Diagonal travel counts by its length.
        float below = (c.threshold - 0.05f) / std::sqrt(2.0f);
        // Dividing by the square root of 2 makes the diagonal 0.05 points shorter or longer than
        // the threshold: for 7, both axes move 6.95 / 1.414 = 4.91.
        finger.moved({300 + below, 300 + below});
        EXPECT_FALSE(view->isTouchMoved()) << c.threshold;
        // The passing move arms the drag without moving; travel still counts from the touch-down point.
        float above = (c.threshold + 0.05f) / std::sqrt(2.0f);
        finger.moved({300 + above, 300 + above});
        EXPECT_TRUE(view->isTouchMoved()) << c.threshold;
        EXPECT_EQ(view->getContentOffset(), ve::Vec2(-500, -500));
        finger.moved({310 + above, 295 + above});
        EXPECT_EQ(view->getContentOffset(), ve::Vec2(-490, -505));
        // The step is that of the last move alone, not the travel since the touch-down.
        EXPECT_EQ(view->getScrollStep(), ve::Vec2(10, -5));
        finger.cancelled();
    }
}

// The second move shifts the finger by 250 - 230 = 20 and 230 - 260 = -30. An axis that starts
// inside the -600 to 0 range takes that in full; one that starts beyond it takes 0.35 of it, so x
// goes from 100 to 107 and y from 100 to 89.5. The slowdown is decided for each axis alone and
// applies even when the content heads back towards its bounds, as y does here.
TEST_F(ScrollViewSTest, DragFollowsTheFingerPerDirectionAndAtAThirdBeyondTheBounds)
{
    struct Case {
        ScrollViewS::Direction direction;
        ve::Vec2 start;
        ve::Vec2 moved;
    };
    const Case cases[] = {
        {ScrollViewS::Direction::Both, {-100, -100}, {-80, -130}},
        {ScrollViewS::Direction::Vertical, {-100, -100}, {-100, -130}},
        {ScrollViewS::Direction::Horizontal, {-100, -100}, {-80, -100}},
        // Above the top bound (y > 0): y follows at 0.35, x fully.
        {ScrollViewS::Direction::Both, {-100, 100}, {-80, 100 - 30 * 0.35f}},
        // Beyond both bounds.
        {ScrollViewS::Direction::Both, {100, 100}, {100 + 20 * 0.35f, 100 - 30 * 0.35f}},
        {ScrollViewS::Direction::Vertical, {100, 100}, {100, 100 - 30 * 0.35f}},
    };
    for (const Case& c : cases) {
        ScrollViewS* view = makeView({1000, 1000}, {400, 400});
        view->setDirection(c.direction);
        view->setContentOffset(c.start);
        Finger finger(1);
        finger.began({200, 200});
        // Only the travel along the view's direction counts towards the threshold.
        finger.moved({230, 260});
        finger.moved({250, 230});
        EXPECT_NEAR(view->getContentOffset().x, c.moved.x, 1e-4);
        EXPECT_NEAR(view->getContentOffset().y, c.moved.y, 1e-4);
        // Cancelling instead of lifting leaves no glide behind for the next case.
        finger.cancelled();
    }
}

// The last drag move of 30 points becomes the first step: -4970 goes to -4940, then 28.5 further,
// and so on. After n frames the step is 30 * 0.95^n, which first falls to 1 or less at n = 67. The
// whole glide covers about 581 points and ends near -4389, far inside the -9800 to 0 range, so no
// inset cuts it short.
TEST_F(ScrollViewSTest, ReleaseGlidesWithAStepShrinkingByFivePercentEachFrame)
{
    ScrollViewS* view = makeView({100, 10000}, {100, 200});
    view->setContentOffset({0, -5000});
    Finger finger(1);
    finger.began({150, 150});
    finger.moved({150, 170});
    finger.moved({150, 200});
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(0, -4970));
    finger.ended();

    // Each frame moves by the step, which then shrinks to 95 %, until it is at most a point.
    float expectedStep = 30;
    int frames = 0;
    while (true) {
        float before = view->getContentOffset().y;
        step();
        ++frames;
        // Floats near 5000 are about 0.0005 apart, so the difference of two offsets cannot be
        // compared exactly. A view that stops too early fails here, which also ends the loop.
        ASSERT_NEAR(view->getContentOffset().y - before, expectedStep, 2e-3) << frames;
        expectedStep *= 0.95f;
        if (expectedStep <= 1)
            break;
        ASSERT_TRUE(view->isScheduled(&ScrollViewS::deaccelerateScrolling)) << frames;
    }
    EXPECT_EQ(frames, 67);
    EXPECT_FALSE(view->isScheduled(&ScrollViewS::deaccelerateScrolling));
    float y = view->getContentOffset().y;
    step(3);
    EXPECT_EQ(view->getContentOffset().y, y);
}

TEST_F(ScrollViewSTest, GlidePastAnInsetStopsAndSlidesBackIntoBounds)
{
    ScrollViewS* view = makeView({100, 1000}, {100, 200});
    // The inset is the upper bound of 0 plus a fifth of the window's height of 200.
    ASSERT_EQ(view->getMaxInset().y, 40);
    view->setContentOffset({0, -60});
    Finger finger(1);
    finger.began({150, 150});
    finger.moved({150, 170});
    finger.moved({150, 200});
    finger.ended();
    // From -30 to 0, 28.5 and 55.575: the third step passes the inset at 40 and ends the glide.
    step(2);
    // At 28.5 the content is already out of bounds, but up to the inset a glide goes on, and at
    // its full step: a drag's slowdown would give about 28.5 + 27.075 * 0.35 = 38 and not reach
    // 40.
    EXPECT_TRUE(view->isScheduled(&ScrollViewS::deaccelerateScrolling));
    step();
    EXPECT_GE(view->getContentOffset().y, 40);
    EXPECT_FALSE(view->isScheduled(&ScrollViewS::deaccelerateScrolling));
    step(10);
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(0, 0));
}

TEST_F(ScrollViewSTest, TouchDuringAGlideStopsItAndACancelledDragNeverGlides)
{
    ScrollViewS* view = makeView({100, 10000}, {100, 200});
    view->setContentOffset({0, -5000});
    Finger first(1);
    first.began({150, 150});
    first.moved({150, 170});
    first.moved({150, 200});
    first.ended();
    step(2);
    // A finger with another id is pressed while the glide is still on. It takes hold of the view,
    // and the offset stays put from this moment.
    Finger second(2);
    second.began({150, 150});
    EXPECT_TRUE(view->isDragging());
    float y = view->getContentOffset().y;
    step();
    EXPECT_EQ(view->getContentOffset().y, y);
    EXPECT_FALSE(view->isScheduled(&ScrollViewS::deaccelerateScrolling));

    second.moved({150, 170});
    second.moved({150, 200});
    // The same moves that started a glide above end in a cancel here: the 30 points dragged
    // remain, but no glide follows.
    second.cancelled();
    EXPECT_FALSE(view->isDragging());
    step();
    EXPECT_FALSE(view->isScheduled(&ScrollViewS::deaccelerateScrolling));
    EXPECT_EQ(view->getContentOffset().y, y + 30);
}

TEST_F(ScrollViewSTest, ClaimsOnlyInsideTheWindowUpToThreeTouchesAndLetsThemThrough)
{
    ScrollViewS* view = makeView({1000, 1000}, {200, 200});
    Finger outside(1);
    // One point left of the window, which begins at x = 100.
    outside.began({99, 150});
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(m_pCatcher->began, 1);

    Finger fingers[] = {Finger(2), Finger(3), Finger(4), Finger(5)};
    for (Finger& f : fingers)
        f.began({150, 150});
    // Every touch reaches the layer below: the view does not swallow.
    EXPECT_EQ(m_pCatcher->began, 5);
    // The fourth finger was refused: once the three held ones are up, a new finger is the only one and drags.
    for (int i = 0; i < 3; ++i)
        fingers[i].ended();
    EXPECT_FALSE(view->isDragging());
    // The refused finger is still down at this point. Had the view taken it, this one would be a
    // second touch and would not start a drag.
    Finger next(6);
    next.began({150, 150});
    EXPECT_TRUE(view->isDragging());
}

// A second finger ends the drag and begins a pinch. The fingers part from about 141 to 354 points,
// 2.5 times as far, yet the zoom stays clamped at 1, so the container has no reason to move.
TEST_F(ScrollViewSTest, PinchKeepsTheScaleAtOneAndTheOffset)
{
    ScrollViewS* view = makeView({1000, 1000}, {400, 400});
    view->setContentOffset({-100, -100});
    Finger a(1), b(2);
    a.began({200, 200});
    b.began({300, 300});
    EXPECT_FALSE(view->isDragging());
    b.moved({400, 400});
    a.moved({150, 150});
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(-100, -100));
    a.ended();
    b.ended();
    // Enough frames for a glide or a slide back to show up after the release.
    step(20);
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(-100, -100));
}

TEST_F(ScrollViewSTest, WithTouchHandlingOffOrHiddenTheViewClaimsNothing)
{
    struct Case {
        bool touchEnabled;
        bool viewVisible;
        bool parentVisible;
    };
    const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        ScrollViewS* view = makeView({1000, 1000}, {200, 200});
        view->setContentOffset({-100, -100});
        view->setTouchEnabled(c.touchEnabled);
        view->setVisible(c.viewVisible);
        // The parent is the scene: a view that is visible itself but sits in a hidden parent
        // claims nothing either.
        view->getParent()->setVisible(c.parentVisible);
        Finger finger(1);
        finger.began({150, 150});
        finger.moved({150, 200});
        finger.moved({150, 260});
        finger.ended();
        step(10);
        EXPECT_FALSE(view->isDragging());
        EXPECT_EQ(view->getContentOffset(), ve::Vec2(-100, -100));
        // Hiding leaves the flag true, so visibility is checked apart from it.
        EXPECT_EQ(view->isTouchEnabled(), c.touchEnabled);
    }
}

// Code that knows the view only as a node or a layer (the scene dump, a scene switching its layers' touches)
// sees the container's size and switches the view's own listener, which lets touches through.
TEST_F(ScrollViewSTest, AsANodeOrALayerTheViewAnswersForItsContainerAndKeepsOneListener)
{
    ScrollViewS* view = makeView({1000, 800}, {200, 200});
    const ve::Node* node = view;
    // Through the base type the call still ends in the view's override, so the answer is not the
    // window's 200 x 200.
    EXPECT_EQ(node->getContentSize(), ve::Size(1000, 800));
    ve::Layer* layer = view;
    ve::EventDispatcher* dispatcher = ve::Director::getInstance()->getEventDispatcher();
    // Counted before the switch: enabling a view that is already enabled must not register a
    // second listener beside the first.
    std::size_t listeners = dispatcher->listenerCount();
    layer->setTouchEnabled(true);
    EXPECT_EQ(dispatcher->listenerCount(), listeners);
    EXPECT_TRUE(layer->isTouchEnabled());
    Finger first(1);
    first.began({150, 150});
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(m_pCatcher->began, 1);
    first.ended();

    layer->setTouchEnabled(false);
    EXPECT_FALSE(view->isTouchEnabled());
    Finger second(2);
    second.began({150, 150});
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(m_pCatcher->began, 2);
}

TEST_F(ScrollViewSTest, ViewRectAndVisibilityOfNodes)
{
    ve::Scene* scene = ve::Scene::create();
    ve::Node* parent = ve::Node::create();
    parent->setScale(2, -1);
    parent->setPosition(500, 600);
    scene->addChild(parent);
    ScrollViewS* view = ScrollViewS::create({100, 50});
    // The position goes through the parent's scale: 500 + 2 * 10 = 520 and 600 - 1 * 20 = 580. The
    // size becomes 200 x 50, and the mirrored y puts the rectangle's lower edge at 580 - 50 = 530.
    view->setPosition(10, 20);
    parent->addChild(view);
    // Origin at (520, 580); mirrored in y, so the window spans downwards from there.
    EXPECT_EQ(view->getViewRect(), ve::Rect(520, 530, 200, 50));

    view->setContentSize({1000, 1000});
    view->setContentOffset({-300, -100});
    ve::Node* inside = ve::Node::create();
    inside->setContentSize({10, 10});
    // In window coordinates this node starts at 350 - 300 = 50 and 120 - 100 = 20, inside the 100
    // x 50 window. The other one starts at 100 - 300 = -200, wholly to its left.
    inside->setPosition(350, 120);
    ve::Node* outside = ve::Node::create();
    outside->setContentSize({10, 10});
    outside->setPosition(100, 120);
    view->addChild(inside);
    view->addChild(outside);
    EXPECT_TRUE(view->isNodeVisible(inside));
    EXPECT_FALSE(view->isNodeVisible(outside));
}

TEST_F(ScrollViewSTest, ZoomTweenRunsOnlyForAnotherScaleAndEndsAtTheClampedScale)
{
    ScrollViewS* view = makeView({1000, 1000}, {200, 200});
    view->setContentOffset({-100, -100});
    // The scale is already 1, so no action starts, whatever the duration.
    view->setZoomScaleInDuration(1.0f, 0.5f);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
    // The requested 3 differs from the present scale, so a tween does start, but its end value is
    // clamped to 1, which leaves the offset as it was.
    view->setZoomScale(3.0f, true);
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u);
    step(12);
    EXPECT_EQ(view->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(view->getZoomScale(), 1.0f);
    EXPECT_EQ(view->getContentOffset(), ve::Vec2(-100, -100));
}

} // namespace
