// The rotary knob on a headless GL context with real pictures, through the real event dispatcher: its parts,
// the value and its clamping, the range, turning by drag (across 6 o'clock too), the dial circle's edge and
// what the ovens rely on (selected while held, a handler that clamps inside the event).
#include "ControlPotentiometer.h"
#include "GLFixture.h"

#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sits under the knob and accepts what the knob leaves, so a rise in `began` shows that a touch
// was not swallowed.
class Catcher : public ve::Layer {
public:
    static Catcher* create() { return finishCreate(new Catcher()); }
    // The comma operator counts the touch first and then returns true, which claims it.
    bool onTouchBegan(ve::Touch*, ve::Event*) override { return ++began, true; }
    int began = 0;
};

// Counts the knob's events; optionally clamps like the ovens do.
class Listener : public ve::Ref {
public:
    // Records the value before any clamping. Calling setValue from here raises the event again, so
    // a nested call appends the clamped value after the original one. The recursion stops there
    // because the clamped value no longer exceeds the limit.
    void onValueChanged(ve::Ref* sender, Control::EventType event)
    {
        auto* knob = static_cast<ControlPotentiometer*>(sender);
        values.push_back(knob->getValue());
        EXPECT_EQ(event, Control::ValueChanged);
        if (clampAt > 0 && knob->getValue() > clampAt)
            knob->setValue(clampAt);
    }
    std::vector<float> values;
    // Zero switches the clamping off.
    float clampAt = 0;
};

// Puts a catcher, a knob and a listener into the scene, and lets tests press, drag and release one
// finger. A test must call down() before move() or up(), because m_touch is null until then.
class ControlPotentiometerTest : public GLFixture {
protected:
    static constexpr ve::Vec2 kCentre{80, 60};

    void SetUp() override
    {
        GLFixture::SetUp();
        // The track's 40 x 40 size gives the dial a radius of 20 about its centre, which the touch
        // points in the tests rely on.
        m_strTrack = writePicture("time.png", Picture(40, 40, {40, 40, 40, 255}));
        // Serves as both ring and thumb. Its size differs from the track's, so a content size of
        // 40 x 40 can only come from the track.
        m_strRing = writePicture("rotate.png", Picture(10, 30, {200, 0, 0, 255}));
        m_pCatcher = Catcher::create();
        m_pCatcher->setTouchEnabled(true);
        scene()->addChild(m_pCatcher);
        m_pKnob = ControlPotentiometer::create(m_strTrack, m_strRing, m_strRing);
        ASSERT_NE(m_pKnob, nullptr);
        m_pKnob->setPosition(kCentre);
        scene()->addChild(m_pKnob);
        // The fixture owns the reference that new creates and gives it back in TearDown.
        m_pListener = new Listener();
        m_pKnob->addTargetWithActionForControlEvents(m_pListener, &Listener::onValueChanged, Control::ValueChanged);
        drawFrame();
    }
    void TearDown() override
    {
        m_pListener->release();
        GLFixture::TearDown();
    }

    // Wraps the current touch in a fresh event and dispatches it at once, so a test can check the
    // knob on the next line.
    void send(ve::EventTouch::Phase phase)
    {
        ve::EventTouch event(phase, {m_touch.get()});
        ve::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    }
    // Points relative to the dial's centre.
    void down(ve::Vec2 at)
    {
        // A new id for each press keeps it distinct from the touch before it.
        m_touch = ve::Touch::create(++m_nTouchId, kCentre + at);
        send(ve::EventTouch::Phase::Began);
    }
    void move(ve::Vec2 to)
    {
        m_touch->moveTo(kCentre + to);
        send(ve::EventTouch::Phase::Moved);
    }
    void up() { send(ve::EventTouch::Phase::Ended); }

    std::string m_strTrack, m_strRing;
    Catcher* m_pCatcher = nullptr;
    ControlPotentiometer* m_pKnob = nullptr;
    Listener* m_pListener = nullptr;
    ve::RefPtr<ve::Touch> m_touch;
    int m_nTouchId = 0;
};

TEST_F(ControlPotentiometerTest, ThreePicturesStackedOnTheDialCentre)
{
    ControlPotentiometer* knob = m_pKnob;
    EXPECT_EQ(knob->getContentSize(), ve::Size(40, 40));
    EXPECT_EQ(knob->getValue(), 0);
    EXPECT_EQ(knob->getMinimumValue(), 0);
    EXPECT_EQ(knob->getMaximumValue(), 1);
    EXPECT_TRUE(knob->isEnabled());
    ASSERT_EQ(knob->getChildrenCount(), 3u);
    ve::Sprite* thumb = knob->getThumbSprite();
    ve::ProgressTimer* ring = knob->getProgressTimer();
    ASSERT_NE(thumb, nullptr);
    ASSERT_NE(ring, nullptr);
    // The z orders fix the drawing order: track at 0, ring over it at 1, thumb on top at 2.
    EXPECT_EQ(thumb->getLocalZOrder(), 2);
    EXPECT_EQ(ring->getLocalZOrder(), 1);
    EXPECT_EQ(ring->getType(), ve::ProgressTimer::Type::Radial);
    EXPECT_EQ(ring->getPercentage(), 0);
    EXPECT_EQ(thumb->getPosition(), ve::Vec2(0, 0));
    EXPECT_EQ(ring->getPosition(), ve::Vec2(0, 0));
    // The track is the one child that is neither.
    for (ve::Node* child : knob->getChildren())
        if (child != thumb && child != ring) {
            EXPECT_EQ(child->getLocalZOrder(), 0);
            EXPECT_EQ(child->getContentSize(), ve::Size(40, 40));
        }
}

TEST_F(ControlPotentiometerTest, AMissingPictureGivesNoKnob)
{
    // Each of the three file names is broken in turn while the other two stay valid, so every
    // picture is shown to be required.
    EXPECT_EQ(ControlPotentiometer::create("missing.png", m_strRing, m_strRing), nullptr);
    EXPECT_EQ(ControlPotentiometer::create(m_strTrack, "missing.png", m_strRing), nullptr);
    EXPECT_EQ(ControlPotentiometer::create(m_strTrack, m_strRing, "missing.png"), nullptr);
}

TEST_F(ControlPotentiometerTest, ValueIsClampedShownAndRaisedOnEveryCall)
{
    struct Case {
        float set;
        float value;
    };
    // The cases run in order on one knob. The second repeats 0.25 to show that an unchanged value
    // still raises the event; 1.5 and -1 go past either end of the default range 0 to 1.
    const Case cases[] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {1.5f, 1}, {-1, 0}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below demands exactly one event per call.
        m_pListener->values.clear();
        m_pKnob->setValue(c.set);
        EXPECT_EQ(m_pKnob->getValue(), c.value);
        EXPECT_EQ(m_pListener->values, std::vector<float>{c.value}) << "raised also when unchanged or clamped";
        // With the range 0 to 1, the value is also the fraction of the dial: 0.25 fills 25 percent
        // of the ring and turns the thumb by 90 degrees.
        EXPECT_FLOAT_EQ(m_pKnob->getProgressTimer()->getPercentage(), c.value * 100);
        EXPECT_FLOAT_EQ(m_pKnob->getThumbSprite()->getRotation(), c.value * 360);
    }
}

TEST_F(ControlPotentiometerTest, ChangingABoundMovesTheValueToTheOtherBound)
{
    // A minimum of 5 lies above the maximum of 1, so the maximum is pushed to 5 + 1 = 6. The value
    // then jumps to that maximum, not to the nearer bound.
    m_pKnob->setMinimumValue(5);
    EXPECT_EQ(m_pKnob->getMinimumValue(), 5);
    EXPECT_EQ(m_pKnob->getMaximumValue(), 6);
    EXPECT_EQ(m_pKnob->getValue(), 6);
    // The value 6 is the top of the range 5 to 6, hence a full turn.
    EXPECT_FLOAT_EQ(m_pKnob->getThumbSprite()->getRotation(), 360);
    // The mirror case: 2 lies below the minimum of 5, so the minimum drops to 2 - 1 = 1 and the
    // value goes to it.
    m_pKnob->setMaximumValue(2);
    EXPECT_EQ(m_pKnob->getMinimumValue(), 1);
    EXPECT_EQ(m_pKnob->getValue(), 1);
    // A maximum above the minimum leaves the minimum alone, yet the value is still set to the
    // minimum.
    m_pKnob->setMaximumValue(10);
    EXPECT_EQ(m_pKnob->getMinimumValue(), 1);
    EXPECT_EQ(m_pKnob->getValue(), 1);
}

TEST_F(ControlPotentiometerTest, AngleBetweenLinesIsMeasuredClockwiseFromLineB)
{
    struct Case {
        ve::Vec2 a, b;
        float degrees;
    };
    // Points a and b are line ends relative to a shared start at (5, 5). In the last case the
    // lines lie about 174.3 degrees either side of 12 o'clock, so their difference is -348.6
    // although the finger turned only 11.4. The helper returns that raw number, and the drag has
    // to correct for it.
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},                // 12 to 3 o'clock
        {{0, 1}, {1, 0}, -90},               // and back
        {{0, -1}, {0, 1}, 180},              // half a turn
        {{-1, 0}, {0, 1}, -90},              // 12 to 9 o'clock
        {{-1, -10}, {1, -10}, -348.578644f}, // across 6 o'clock: the raw difference jumps
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m_pKnob->angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
                        {5, 5}, ve::Vec2{5, 5} + c.a, {5, 5}, ve::Vec2{5, 5} + c.b),
                    c.degrees, 1e-3);
    // A 3-4-5 triangle, so the expected distance is exact.
    EXPECT_FLOAT_EQ(m_pKnob->distanceBetweenPointAndPoint({1, 2}, {4, 6}), 5);
}

TEST_F(ControlPotentiometerTest, DraggingAQuarterTurnClockwiseAddsAQuarterOfTheRange)
{
    // The drag starts at 12 o'clock and reaches 3 o'clock in two steps of 45 degrees, each worth
    // 0.125 of the range.
    down({0, 15});
    move({10.6f, 10.6f});
    move({15, 0});
    EXPECT_NEAR(m_pKnob->getValue(), 0.25f, 1e-5);
    EXPECT_NEAR(m_pKnob->getThumbSprite()->getRotation(), 90, 1e-3);
    EXPECT_NEAR(m_pKnob->getProgressTimer()->getPercentage(), 25, 1e-3);
    move({10.6f, 10.6f});
    move({0, 15});
    EXPECT_NEAR(m_pKnob->getValue(), 0, 1e-5);
    up();
    // One event for each of the four moves; the press and the release raise none.
    EXPECT_EQ(m_pListener->values.size(), 4u);
}

TEST_F(ControlPotentiometerTest, ADragAcrossSixOClockTurnsByTheSmallAngle)
{
    // Starting halfway leaves room in both directions. An uncorrected jump of -348.6 degrees would
    // drive the value down to 0 and be noticed.
    m_pKnob->setValue(0.5f);
    down({1, -10});
    // Moving left below the centre turns clockwise, by about 11.4 degrees.
    move({-1, -10});
    // The corrected angle is 360 - 348.578644 = 11.421356 degrees, which adds about 0.032.
    EXPECT_NEAR(m_pKnob->getValue(), 0.5f + 11.421356f / 360, 1e-5);
    move({1, -10});
    EXPECT_NEAR(m_pKnob->getValue(), 0.5f, 1e-5);
}

TEST_F(ControlPotentiometerTest, TurningBackFromZeroStaysAtZeroAndStillRaises)
{
    // Two steps of 45 degrees anticlockwise would give -0.125 each time; both are clamped to 0.
    down({0, 15});
    move({-10.6f, 10.6f});
    move({-15, 0});
    EXPECT_EQ(m_pKnob->getValue(), 0);
    EXPECT_EQ(m_pListener->values, (std::vector<float>{0, 0}));
    // The reference moved with the finger: turning back clockwise counts from 9 o'clock.
    move({-10.6f, 10.6f});
    // One step of 45 degrees gives 45 / 360 = 0.125 straight away. If the overshoot were
    // remembered, the knob would still be at 0 here.
    EXPECT_NEAR(m_pKnob->getValue(), 0.125f, 1e-5);
}

TEST_F(ControlPotentiometerTest, ClaimsOnlyStrictlyInsideTheDialWhenEnabledAndVisible)
{
    struct Case {
        ve::Vec2 at;
        bool enabled;
        bool visible;
        bool claimed;
    };
    // The radius is 20. A touch at exactly 20 is refused, so the edge does not belong to the dial,
    // and (14.2, 14.2) is about 20.08 away from the centre.
    const Case cases[] = {
        {{19.9f, 0}, true, true, true},      {{0, -19.9f}, true, true, true}, {{20, 0}, true, true, false},
        {{14.2f, 14.2f}, true, true, false}, // inside the track's square, outside the circle
        {{5, 5}, false, true, false},        {{5, 5}, true, false, false},
    };
    for (const Case& c : cases) {
        m_pKnob->setEnabled(c.enabled);
        m_pKnob->setVisible(c.visible);
        // The catcher's count runs on across the cases, so only the difference matters.
        int before = m_pCatcher->began;
        down(c.at);
        EXPECT_EQ(m_pKnob->isSelected(), c.claimed) << c.at.x << "," << c.at.y;
        // A claimed touch is swallowed; one that is not reaches the layer below.
        EXPECT_EQ(m_pCatcher->began - before, c.claimed ? 0 : 1);
        // Ends the touch so that the next case does not start with a knob still held.
        up();
    }
    m_pKnob->setEnabled(false);
    // Disabling the knob shows as half opacity on the thumb, and enabling it restores full
    // opacity.
    EXPECT_EQ(m_pKnob->getThumbSprite()->getOpacity(), 128);
    m_pKnob->setEnabled(true);
    EXPECT_EQ(m_pKnob->getThumbSprite()->getOpacity(), 255);
}

TEST_F(ControlPotentiometerTest, SelectedAndGreyWhileHeldUntilTheTouchEnds)
{
    down({0, 10});
    EXPECT_TRUE(m_pKnob->isSelected());
    EXPECT_EQ(m_pKnob->getThumbSprite()->getColor(), (ve::Color3B{166, 166, 166}));
    up();
    EXPECT_FALSE(m_pKnob->isSelected());
    EXPECT_EQ(m_pKnob->getThumbSprite()->getColor(), ve::Color3B::white());
    // A cancelled touch leaves it held.
    down({0, 10});
    send(ve::EventTouch::Phase::Cancelled);
    EXPECT_TRUE(m_pKnob->isSelected());
    EXPECT_EQ(m_pKnob->getThumbSprite()->getColor(), (ve::Color3B{166, 166, 166}));
}

TEST_F(ControlPotentiometerTest, AHandlerClampingInsideTheEventIsServedByANestedEvent)
{
    // The listener's test is strict, so reaching the limit passes and only going beyond it clamps.
    m_pListener->clampAt = 0.5f;
    down({0, 15});
    // Three quarter turns clockwise in moves under half a turn each.
    move({15, 0});
    move({0, -15});
    move({-15, 0});
    // The nested setValue(0.5) runs inside the outer setValue(0.75). The outer call must not write
    // its own value or rotation back once the handler returns.
    EXPECT_EQ(m_pKnob->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(m_pKnob->getThumbSprite()->getRotation(), 180);
    // 0.25, 0.5, then 0.75 clamped by a nested 0.5.
    ASSERT_EQ(m_pListener->values.size(), 4u);
    EXPECT_NEAR(m_pListener->values[0], 0.25f, 1e-5);
    // The outer value is recorded ahead of the nested one because the listener stores it before it
    // clamps.
    EXPECT_NEAR(m_pListener->values[2], 0.75f, 1e-5);
    EXPECT_EQ(m_pListener->values[3], 0.5f);
    up();
}

} // namespace
