/*
 * Checks how a plain Widget turns touches into events, a highlight and a claim on the touch. The
 * fixture's scene has a counting layer at the bottom and, over it, a parent node that holds the
 * widget. A touch the widget takes is recorded in m_vEvents, and one it lets through raises the
 * layer's began count, so the two together tell who got it. The table tests play all their cases
 * on one scene and therefore clear the records, and undo what an earlier case changed, before the
 * next one.
 */
#include "CountingLayer.h"
#include "EngineFixture.h"
#include "TouchDriver.h"

#include "ve/scene/Scene.h"
#include "ve/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

using namespace ve;
using ui::Widget;
using Type = Widget::TouchEventType;

// The members are public because the arrange functions below reach them through a WidgetTest&. A
// TEST_F body belongs to a derived class, which may not use protected members through a reference
// to its base.
class WidgetTest : public EngineFixture {
public:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Scene* scene = Scene::create();
        m_pBelow = CountingLayer::create();
        // Added before the parent, so it lies under the widget and gets a touch after it.
        scene->addChild(m_pBelow);
        m_pParent = Node::create();
        scene->addChild(m_pParent);
        // A 200 x 100 widget centred on (500, 300): x 400..600, y 250..350.
        m_pWidget = Widget::create();
        m_pWidget->setContentSize({200, 100});
        m_pWidget->setPosition(500, 300);
        m_pWidget->setTouchEnabled(true);
        m_pWidget->addTouchEventListener([this](Ref* sender, Type type) {
            EXPECT_EQ(sender, m_pWidget);
            m_vEvents.push_back(type);
        });
        m_pParent->addChild(m_pWidget);
        Director::getInstance()->runWithScene(scene);
        // One frame goes by with the scene before a test starts touching it.
        step();
    }

    CountingLayer* m_pBelow = nullptr;
    Node* m_pParent = nullptr;
    Widget* m_pWidget = nullptr;
    std::vector<Type> m_vEvents;
    TouchDriver m_touch;
};

TEST_F(WidgetTest, FollowsTheTouchThroughItsPhases)
{
    // One whole touch, from its beginning to its end, and the exact list of events it has to give.
    struct Case {
        const char* name;
        std::function<void(TouchDriver&)> play;
        std::vector<Type> events;
    };
    const Case cases[] = {
        {"tap inside",
         [](TouchDriver& t) {
             t.tap({500, 300});
         },
         {Type::BEGAN, Type::ENDED}},
        {"tap on the corner",
         [](TouchDriver& t) {
             // The upper right corner itself, x 600 and y 350: the edges belong to the widget. The
             // last case begins one point further right, at 601, and gets nothing.
             t.tap({600, 350});
         },
         {Type::BEGAN, Type::ENDED}},
        {"slide off and lift outside",
         [](TouchDriver& t) {
             t.began({500, 300});
             // The widget keeps a touch it has claimed, so a move outside is still reported as
             // MOVED. Where the finger is lifted then decides between ENDED and CANCELLED.
             t.moved({700, 300});
             t.ended({700, 300});
         },
         {Type::BEGAN, Type::MOVED, Type::CANCELLED}},
        {"slide off and back, lift inside",
         [](TouchDriver& t) {
             t.began({450, 300});
             t.moved({700, 300});
             t.moved({550, 320});
             t.ended({550, 320});
         },
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
        {"taken away by the system",
         [](TouchDriver& t) {
             t.began({500, 300});
             t.cancelled();
         },
         {Type::BEGAN, Type::CANCELLED}},
        {"begins outside",
         [](TouchDriver& t) {
             t.tap({601, 300});
         },
         {}},
    };
    for (const Case& c : cases) {
        m_vEvents.clear();
        c.play(m_touch);
        EXPECT_EQ(m_vEvents, c.events) << c.name;
        // However the touch ended, no highlight may be left over for the next case.
        EXPECT_FALSE(m_pWidget->isHighlighted()) << c.name;
    }
}

TEST_F(WidgetTest, IsHighlightedOnlyWhileTheFingerIsInside)
{
    m_touch.began({500, 300});
    EXPECT_TRUE(m_pWidget->isHighlighted());
    // One point above the top edge at 350; the next move, to 349, is one point inside it.
    m_touch.moved({500, 351});
    EXPECT_FALSE(m_pWidget->isHighlighted());
    m_touch.moved({500, 349});
    EXPECT_TRUE(m_pWidget->isHighlighted());
    m_touch.ended({500, 349});
    EXPECT_FALSE(m_pWidget->isHighlighted());
}

TEST_F(WidgetTest, ClaimsAndSwallowsOnlyWhenShownEnabledAndHit)
{
    // arrange changes at most one thing from the state the loop restores, so a failing case points
    // at its cause.
    struct Case {
        const char* name;
        std::function<void(WidgetTest&)> arrange;
        Vec2 at;
        bool claimed;
    };
    // The scaled cases can be checked by halving the touch: (1150, 680) becomes (575, 340), inside
    // x 400..600 and y 250..350, while (500, 300) becomes (250, 150), outside. Without the
    // parent's scale both answers would be the other way round.
    const Case cases[] = {
        {"inside", [](WidgetTest&) {}, {500, 300}, true},
        {"outside", [](WidgetTest&) {}, {300, 300}, false},
        {"hidden", [](WidgetTest& t) { t.m_pWidget->setVisible(false); }, {500, 300}, false},
        {"parent hidden", [](WidgetTest& t) { t.m_pParent->setVisible(false); }, {500, 300}, false},
        {"disabled", [](WidgetTest& t) { t.m_pWidget->setEnabled(false); }, {500, 300}, false},
        {"touch off", [](WidgetTest& t) { t.m_pWidget->setTouchEnabled(false); }, {500, 300}, false},
        // Scaled by two about (0, 0): the widget now covers x 800..1200, y 500..700.
        {"through a scaled parent", [](WidgetTest& t) { t.m_pParent->setScale(2); }, {1150, 680}, true},
        {"outside a scaled parent", [](WidgetTest& t) { t.m_pParent->setScale(2); }, {500, 300}, false},
    };
    for (const Case& c : cases) {
        // Cases leave the widget hidden, disabled or scaled, so the state is put back before
        // arrange runs.
        m_pWidget->setVisible(true);
        m_pParent->setVisible(true);
        m_pParent->setScale(1);
        m_pWidget->setEnabled(true);
        m_pWidget->setTouchEnabled(true);
        c.arrange(*this);
        m_vEvents.clear();
        m_pBelow->began = 0;
        m_touch.tap(c.at);
        EXPECT_EQ(!m_vEvents.empty(), c.claimed) << c.name;
        // A claimed touch must not reach the layer below, and one not claimed must reach it
        // exactly once.
        EXPECT_EQ(m_pBelow->began, c.claimed ? 0 : 1) << c.name;
    }
}

TEST_F(WidgetTest, NewHandlerReplacesTheOld)
{
    int first = 0, second = 0;
    m_pWidget->addTouchEventListener([&](Ref*, Type) { ++first; });
    m_pWidget->addTouchEventListener([&](Ref*, Type) { ++second; });
    m_touch.tap({500, 300});
    EXPECT_EQ(first, 0);
    // A tap gives BEGAN and ENDED, so one tap makes two calls.
    EXPECT_EQ(second, 2);
    // A null handler takes the old one away, and the widget can still be tapped without one.
    m_pWidget->addTouchEventListener(nullptr);
    m_touch.tap({500, 300});
    EXPECT_EQ(second, 2);
}

TEST_F(WidgetTest, HandlerMayRemoveItsWidget)
{
    std::vector<Type> seen;
    // The widget leaves its parent while its own handler is still running, so it has to stay alive
    // until that call is over.
    m_pWidget->addTouchEventListener([&](Ref* sender, Type type) {
        seen.push_back(type);
        if (type == Type::ENDED)
            static_cast<Node*>(sender)->removeFromParent();
    });
    const std::size_t before = Ref::liveObjectCount();
    m_touch.tap({500, 300});
    EXPECT_EQ(seen, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(m_pParent->getChildrenCount(), 0u);
    // Fewer live objects than before the tap means that the removed widget was really freed.
    // m_pWidget must not be used from here on.
    EXPECT_LT(Ref::liveObjectCount(), before);
    m_touch.tap({500, 300}); // nothing left to claim it
    // The first tap was swallowed by the widget, so the count of one comes from the second.
    EXPECT_EQ(m_pBelow->began, 1);
}
