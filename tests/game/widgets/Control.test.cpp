// The control base and its target-action table: registration per event bit, dispatch order, removal,
// re-entrant dispatch, the state number and the touches it never claims.
#include "Control.h"
#include "EngineFixture.h"
#include "Invocation.h"
#include "TouchDriver.h"

#include "ve/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One handler call as it arrived. The defaulted comparison goes member by member, with the sender
// compared by address, so whole logs can be checked against a literal list.
struct Call {
    std::string who;
    ve::Ref* sender;
    int event;
    bool operator==(const Call&) const = default;
};

// A handler target that writes down every call it gets.
class Recorder : public ve::Ref {
public:
    // The log is held by reference and shared by the recorders of a test, which is what makes the
    // order of calls between different targets visible. It must outlive them.
    explicit Recorder(std::vector<Call>& log, std::string name = "r") : m_log(log), m_strName(std::move(name)) {}
    void onEvent(ve::Ref* sender, Control::EventType event) { m_log.push_back({m_strName, sender, event}); }
    // The suffix tells the two actions of one target apart in the log, as the removal cases need.
    void onOther(ve::Ref* sender, Control::EventType event) { m_log.push_back({m_strName + "/other", sender, event}); }
    // An optional action that onEventThen runs after the call is logged. Tests use it to act on
    // the control in the middle of a dispatch.
    std::function<void()> then;
    void onEventThen(ve::Ref* sender, Control::EventType event)
    {
        // Logged before the action runs, so a call that raises another event stands ahead of the
        // calls it causes.
        onEvent(sender, event);
        if (then)
            then();
    }

private:
    std::vector<Call>& m_log;
    std::string m_strName;
};

// Counts the flag setters that run during initialisation and exposes the table.
class ProbeControl : public Control {
public:
    static ProbeControl* create() { return finishCreate(new ProbeControl()); }
    // Like the two setters below, it writes down the call and then passes it on, so the control
    // behaves as it would without the probe.
    void setEnabled(bool enabled) override
    {
        setters.push_back(enabled ? "enabled" : "disabled");
        Control::setEnabled(enabled);
    }
    void setSelected(bool selected) override
    {
        setters.push_back(selected ? "selected" : "unselected");
        Control::setSelected(selected);
    }
    void setHighlighted(bool highlighted) override
    {
        setters.push_back(highlighted ? "highlighted" : "unhighlighted");
        Control::setHighlighted(highlighted);
    }
    // Counts the request without passing it to the base, so the tests see how often a layout was
    // asked for.
    void needsLayout() override { ++layouts; }
    std::size_t tableSize() const { return m_mDispatchTable.size(); }
    std::vector<std::string> setters;
    int layouts = 0;
};

class ControlTest : public EngineFixture {
protected:
    void TearDown() override
    {
        // Recorders are made with plain new and the fixture holds that first reference, so each
        // needs exactly one release here. It comes before the engine's own teardown.
        for (Recorder* r : m_vRecorders)
            r->release();
        EngineFixture::TearDown();
    }
    Recorder* recorder(std::string name = "r")
    {
        m_vRecorders.push_back(new Recorder(m_log, std::move(name)));
        return m_vRecorders.back();
    }
    std::vector<Call> m_log;
    std::vector<Recorder*> m_vRecorders;
};

TEST_F(ControlTest, InitialisationRunsTheVirtualSettersAndTheStateFollowsEnabled)
{
    ProbeControl* control = ProbeControl::create();
    ASSERT_NE(control, nullptr);
    // The order is fixed by init: first enabled, then the two flags set to false. Each setter must
    // go through the virtual call, or the probe would miss it.
    EXPECT_EQ(control->setters, (std::vector<std::string>{"enabled", "unselected", "unhighlighted"}));
    // One layout request for each of the three setters. The two setEnabled calls further down
    // bring it to 5.
    EXPECT_EQ(control->layouts, 3);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(control->getState(), 1);
    EXPECT_TRUE(control->isTouchEnabled());
    control->setEnabled(false);
    // The state number is 1 while enabled and 4 while disabled, and it is worked out again on each
    // change.
    EXPECT_EQ(control->getState(), 4);
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), 1);
    EXPECT_EQ(control->layouts, 5);
}

TEST_F(ControlTest, EachSetBitGetsItsOwnRecordAndRaisingCallsOncePerRecord)
{
    ProbeControl* control = ProbeControl::create();
    Recorder* r = recorder();
    // ValueChanged is 256, so the mask is 257 and has two bits set. That gives one record in the
    // list for 1 and one in the list for 256.
    control->addTargetWithActionForControlEvents(r, &Recorder::onEvent, Control::ValueChanged | 1);
    // The sizes are asserted because front() on an empty list is undefined.
    ASSERT_EQ(control->dispatchListforControlEvent(1).size(), 1u);
    ASSERT_EQ(control->dispatchListforControlEvent(256).size(), 1u);
    // The record carries its single bit and not the mask 257 it was registered with.
    EXPECT_EQ(control->dispatchListforControlEvent(256).front()->getControlEvent(), Control::ValueChanged);
    EXPECT_EQ(control->dispatchListforControlEvent(256).front()->getTarget(), r);

    control->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_EQ(m_log, (std::vector<Call>{{"r", control, 256}}));
    m_log.clear();
    // Both bits at once: the lower bit first.
    control->sendActionsForControlEvents(256 | 1);
    EXPECT_EQ(m_log, (std::vector<Call>{{"r", control, 1}, {"r", control, 256}}));
    m_log.clear();

    // The same pair twice is called twice, in registration order with the others.
    Recorder* s = recorder("s");
    // r already stands in the list for 256 from the first registration, so adding s and then r
    // again gives r, s, r.
    control->addTargetWithActionForControlEvents(s, &Recorder::onEvent, Control::ValueChanged);
    control->addTargetWithActionForControlEvents(r, &Recorder::onEvent, Control::ValueChanged);
    control->sendActionsForControlEvents(Control::ValueChanged);
    EXPECT_EQ(m_log, (std::vector<Call>{{"r", control, 256}, {"s", control, 256}, {"r", control, 256}}));
}

TEST_F(ControlTest, RaisingAnEventWithoutHandlersCreatesItsEmptyList)
{
    ProbeControl* control = ProbeControl::create();
    EXPECT_EQ(control->tableSize(), 0u);
    control->sendActionsForControlEvents(1 << 3);
    // The table size is read before the list is looked up, so the entry counted here comes from
    // raising the event and not from the lookup.
    EXPECT_EQ(control->tableSize(), 1u);
    EXPECT_TRUE(control->dispatchListforControlEvent(1 << 3).empty());
}

TEST_F(ControlTest, RemovalMatchesTargetAndActionWithNullAsAny)
{
    struct Case {
        const char* what;
        bool byTarget;
        bool byAction;
        std::vector<std::string> left;
    };
    // The list before removal is r, r/other, s, r. Matching both drops the first and last; the
    // target alone drops every record of r and leaves s; the action alone drops the three onEvent
    // records and leaves r/other.
    const std::vector<Case> cases = {
        {"target and action", true, true, {"r/other", "s"}},
        {"target only", true, false, {"s"}},
        {"action only", false, true, {"r/other"}},
        {"neither: the list is emptied", false, false, {}},
    };
    for (const Case& c : cases) {
        Control* control = Control::create();
        Recorder* r = recorder("r");
        Recorder* s = recorder("s");
        control->addTargetWithActionForControlEvents(r, &Recorder::onEvent, Control::ValueChanged);
        control->addTargetWithActionForControlEvents(r, &Recorder::onOther, Control::ValueChanged);
        control->addTargetWithActionForControlEvents(s, &Recorder::onEvent, Control::ValueChanged);
        control->addTargetWithActionForControlEvents(r, &Recorder::onEvent, Control::ValueChanged);
        // A null target or action matches any value, so passing null for both empties the list of
        // that event.
        control->removeTargetWithActionForControlEvents(
            c.byTarget ? r : nullptr, c.byAction ? static_cast<Control::Handler>(&Recorder::onEvent) : nullptr,
            Control::ValueChanged);
        // Cleared so that the log holds just the calls made by what is left after the removal.
        m_log.clear();
        control->sendActionsForControlEvents(Control::ValueChanged);
        std::vector<std::string> called;
        for (const Call& call : m_log)
            called.push_back(call.who);
        EXPECT_EQ(called, c.left) << c.what;
    }
    // A pair that was never registered changes nothing.
    Control* control = Control::create();
    Recorder* r = recorder("r");
    control->addTargetWithActionForControlEvents(r, &Recorder::onEvent, Control::ValueChanged);
    // The first call names the right target with another action, the second the right pair under
    // another event bit. Neither may touch the one record for ValueChanged.
    control->removeTargetWithActionForControlEvents(r, &Recorder::onOther, Control::ValueChanged);
    control->removeTargetWithActionForControlEvents(r, &Recorder::onEvent, 1);
    EXPECT_EQ(control->dispatchListforControlEvent(Control::ValueChanged).size(), 1u);
}

TEST_F(ControlTest, AHandlerThatRaisesAgainIsServedByANestedDispatchFirst)
{
    Control* control = Control::create();
    Recorder* a = recorder("a");
    Recorder* b = recorder("b");
    int depth = 0;
    a->then = [&] {
        // Raises again on the first call only; without the counter the handler would call itself
        // without end.
        if (depth++ == 0)
            control->sendActionsForControlEvents(Control::ValueChanged);
    };
    control->addTargetWithActionForControlEvents(a, &Recorder::onEventThen, Control::ValueChanged);
    control->addTargetWithActionForControlEvents(b, &Recorder::onEvent, Control::ValueChanged);
    control->sendActionsForControlEvents(Control::ValueChanged);
    std::vector<std::string> order;
    for (const Call& call : m_log)
        order.push_back(call.who);
    // The outer dispatch calls a, which starts the nested one. That calls a and b to its end, and
    // then the outer dispatch goes on to b.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a", "b", "b"}));
}

TEST_F(ControlTest, HandlersChangingTheTableDuringADispatch)
{
    Control* control = Control::create();
    Recorder* a = recorder("a");
    Recorder* b = recorder("b");
    Recorder* c = recorder("c");
    // a removes b (not called any more) and adds c (first called by the next dispatch).
    a->then = [&] {
        // The null action removes whatever b has registered for this event. a was registered
        // first, so b is still waiting for its turn when this happens.
        control->removeTargetWithActionForControlEvents(b, nullptr, Control::ValueChanged);
        control->addTargetWithActionForControlEvents(c, &Recorder::onEvent, Control::ValueChanged);
    };
    control->addTargetWithActionForControlEvents(a, &Recorder::onEventThen, Control::ValueChanged);
    control->addTargetWithActionForControlEvents(b, &Recorder::onEvent, Control::ValueChanged);
    control->sendActionsForControlEvents(Control::ValueChanged);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].who, "a");
    // Without this, a would add c a second time during the next dispatch.
    a->then = nullptr;
    m_log.clear();
    control->sendActionsForControlEvents(Control::ValueChanged);
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[1].who, "c");
}

TEST_F(ControlTest, AHandlerDroppingTheLastReferenceDoesNotDestroyTheControlMidDispatch)
{
    // Sets a flag outside the object on destruction, since the object itself can no longer be
    // asked afterwards.
    struct Mortal : Control {
        explicit Mortal(bool& destroyed) : m_rDestroyed(destroyed) {}
        ~Mortal() override { m_rDestroyed = true; }
        bool& m_rDestroyed;
    };
    bool destroyed = false;
    // Made with new and not autoreleased, so the reference from the constructor is the only one
    // the test holds. The first handler gives it up, and the control then lives on whatever the
    // dispatch itself holds.
    auto* control = new Mortal(destroyed);
    ASSERT_TRUE(control->init());
    Recorder* a = recorder("a");
    Recorder* b = recorder("b");
    a->then = [&] { control->release(); };
    b->then = [&] { EXPECT_FALSE(destroyed) << "still dispatching"; };
    control->addTargetWithActionForControlEvents(a, &Recorder::onEventThen, Control::ValueChanged);
    control->addTargetWithActionForControlEvents(b, &Recorder::onEventThen, Control::ValueChanged);
    control->sendActionsForControlEvents(Control::ValueChanged);
    // Both handlers ran although the first dropped the reference. After this dispatch the control
    // is gone, so nothing below may use the pointer.
    EXPECT_EQ(m_log.size(), 2u);
    EXPECT_TRUE(destroyed);
}

TEST_F(ControlTest, InvocationWithoutTargetOrActionDoesNothing)
{
    Recorder* r = recorder();
    // A missing target or a missing action turns invoke into a no-op. A null sender does not: it
    // is passed to the handler as it is.
    Invocation::create(nullptr, static_cast<Control::Handler>(&Recorder::onEvent), Control::ValueChanged)->invoke(r);
    Invocation::create(r, nullptr, Control::ValueChanged)->invoke(r);
    EXPECT_TRUE(m_log.empty());
    Invocation::create(r, static_cast<Control::Handler>(&Recorder::onEvent), Control::ValueChanged)->invoke(nullptr);
    EXPECT_EQ(m_log, (std::vector<Call>{{"r", nullptr, 256}}));
}

TEST_F(ControlTest, TheBaseClaimsNoTouchAndLocatesTouchesInItsOwnAndItsParentsSpace)
{
    ve::Scene* scene = ve::Scene::create();
    struct Catcher : ve::Layer {
        // Counts the touch and claims it, so one began call shows that nothing in front of the
        // layer took it.
        bool onTouchBegan(ve::Touch*, ve::Event*) override { return ++began, true; }
        int began = 0;
    };
    auto* catcher = new Catcher();
    catcher->init();
    catcher->autorelease();
    catcher->setTouchEnabled(true);
    scene->addChild(catcher);
    ve::Node* parent = ve::Node::create();
    // The parent's offset and scale put the control's corner at 100 + 2 * 10 = 120 and 50 + 2 * 10
    // = 70. Its 40 x 30 size covers 80 x 60 in the window, so the far corner is (200, 130).
    parent->setPosition(100, 50);
    parent->setScale(2);
    scene->addChild(parent);
    Control* control = Control::create();
    control->setContentSize({40, 30});
    control->setPosition(10, 10);
    parent->addChild(control);
    ve::Director::getInstance()->runWithScene(scene);
    step();

    TouchDriver finger;
    // This point is (5, 5) inside the control, so the touch reaches the layer behind because the
    // base did not claim it.
    finger.tap({130, 80});
    EXPECT_EQ(catcher->began, 1) << "the swallowing listener lets an unclaimed touch through";

    struct Case {
        ve::Vec2 world;
        ve::Vec2 local;
        bool inside;
    };
    // Local points are (world - corner) / 2. For (201, 100) that is (81 / 2, 30 / 2) = (40.5, 15),
    // half a unit past the width of 40; for (119, 100) it is (-0.5, 15), half a unit before the
    // left edge.
    const Case cases[] = {
        {{120, 70}, {0, 0}, true},    // the corner: edges count
        {{200, 130}, {40, 30}, true}, // the far corner
        {{201, 100}, {40.5f, 15}, false},
        {{119, 100}, {-0.5f, 15}, false},
    };
    for (const Case& c : cases) {
        // The touch is made by hand and never dispatched; it serves just to ask the control about
        // a position.
        ve::RefPtr<ve::Touch> touch = ve::Touch::create(9, c.world);
        EXPECT_EQ(control->getTouchLocation(touch.get()), c.local);
        EXPECT_EQ(control->isTouchInside(touch.get()), c.inside);
    }
    EXPECT_TRUE(control->hasVisibleParents());
    // The parent is hidden, not the control, so the answer has to come from walking up the tree.
    parent->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
}

TEST_F(ControlTest, OpacityModifyRGBIsHandedToChildControls)
{
    Control* control = Control::create();
    Control* child = Control::create();
    control->addChild(child);
    // A plain node among the children checks that passing the flag down copes with a child that is
    // not a control.
    control->addChild(ve::Node::create());
    control->setOpacityModifyRGB(true);
    EXPECT_TRUE(control->isOpacityModifyRGB());
    EXPECT_TRUE(child->isOpacityModifyRGB());
}

} // namespace
