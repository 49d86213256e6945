/*
 * Touches Button and CheckBox with a simulated finger and checks which picture shows, how large it
 * is drawn and which events are reported. The touch tests place a 100 x 100 widget centred on
 * (200, 200) in an empty scene, so a finger counts as inside from 150 to 250 on both axes. A
 * change of picture or selection is checked right after the touch, while the zoom takes time and
 * needs calls to step between the touch and the check. The last test leaves the scene alone and
 * counts log lines for buttons whose pictures fail to load.
 */
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TouchDriver.h"

#include "ve/render/Sprite.h"
#include "ve/scene/Layer.h"
#include "ve/scene/Scene.h"
#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"

#include <cstddef>
#include <vector>

using namespace ve;
using ui::Button;
using ui::CheckBox;
using ui::Widget;

// No GL here, so no picture loads: the widgets get their sizes by hand and the pictures stay empty sprites.
class PictureWidgetTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_pScene = runEmptyScene();
    }
    Button* addButton()
    {
        Button* button = Button::create("btn.png", "btn_down.png");
        button->setContentSize({100, 100});
        button->setPosition(200, 200); // x and y 150..250
        m_pScene->addChild(button);
        return button;
    }

    // Lives as long as the fixture, so a test that counts lines has to clear it first.
    LogCapture m_log;
    Scene* m_pScene = nullptr;
    TouchDriver m_touch;
};

TEST_F(PictureWidgetTest, PressedZoomGrowsThePictureWhileTheFingerIsInside)
{
    Button* button = addButton();
    button->setPressedActionEnabled(true);
    Node* pictures = button->getPictureNode();
    // Half of the 100 x 100 size set by hand: the pictures sit at the button's middle even though
    // none was loaded.
    EXPECT_EQ(pictures->getPosition(), Vec2(50, 50));

    m_touch.began({200, 200});
    step(10);
    EXPECT_FLOAT_EQ(pictures->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f); // the touch area stays put
    // x 400 is far past the right edge at 250. The finger is still down, yet the zoom has to go
    // back.
    m_touch.moved({400, 200});
    step(10);
    EXPECT_FLOAT_EQ(pictures->getScale(), 1.0f);
    m_touch.moved({210, 200});
    // A single frame catches the zoom on its way, strictly between 1.0 and 1.1, which shows that
    // it grows over several frames and does not jump.
    step(1);
    const float growing = pictures->getScale();
    EXPECT_GT(growing, 1.0f);
    EXPECT_LT(growing, 1.1f);
    step(10);
    EXPECT_FLOAT_EQ(pictures->getScale(), 1.1f);
    m_touch.ended({210, 200});
    step(10);
    EXPECT_FLOAT_EQ(pictures->getScale(), 1.0f);
}

TEST_F(PictureWidgetTest, WithoutPressedActionThePictureKeepsItsSize)
{
    Button* button = addButton();
    m_touch.began({200, 200});
    step(10);
    EXPECT_FLOAT_EQ(button->getPictureNode()->getScale(), 1.0f);
    // Switched on while the finger is still down, so the touch is ended and a new one begun: the
    // zoom is then checked from the start of a press.
    button->setPressedActionEnabled(true);
    m_touch.ended({200, 200});
    m_touch.began({200, 200});
    step(10);
    button->setPressedActionEnabled(false); // switching off mid-press puts the picture back at once
    EXPECT_FLOAT_EQ(button->getPictureNode()->getScale(), 1.0f);
    m_touch.ended({200, 200});
}

TEST_F(PictureWidgetTest, ShowsThePictureOfItsState)
{
    Button* button = addButton();
    // Reads the sprites anew at each call, in the order normal, pressed, disabled.
    auto shown = [button] {
        return std::vector<bool>{button->getNormalSprite()->isVisible(), button->getPressedSprite()->isVisible(),
                                 button->getDisabledSprite()->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    m_touch.began({200, 200});
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    m_touch.moved({300, 300});
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    m_touch.ended({300, 300});
    button->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    std::vector<Widget::TouchEventType> events;
    // Added after the earlier touches, so whatever lands in events could come only from the tap on
    // the disabled button.
    button->addTouchEventListener([&](Ref*, Widget::TouchEventType type) { events.push_back(type); });
    m_touch.tap({200, 200});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(PictureWidgetTest, CheckBoxTogglesOnATapThatEndsInside)
{
    CheckBox* box = CheckBox::create("box.png", "cross.png");
    box->setContentSize({100, 100});
    box->setPosition(200, 200);
    m_pScene->addChild(box);
    std::vector<CheckBox::EventType> events;
    // Counts calls to the first listener. The second one takes its place, so this has to stay 0
    // through all the taps.
    int replaced = 0;
    box->addEventListener([&](Ref*, CheckBox::EventType) { ++replaced; });
    box->addEventListener([&](Ref* sender, CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        EXPECT_EQ(box->isSelected(), type == CheckBox::EventType::SELECTED); // toggled before the report
        events.push_back(type);
    });

    m_touch.tap({200, 200});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getCrossSprite()->isVisible());
    m_touch.began({200, 200});
    // x 260 is ten past the right edge at 250.
    m_touch.ended({260, 200}); // lifted outside: no change
    EXPECT_TRUE(box->isSelected());
    // The exact corner of the box, which still counts as inside.
    m_touch.tap({250, 250});
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->getCrossSprite()->isVisible());
    // Three touches but two events: the one lifted outside reported nothing.
    EXPECT_EQ(events,
              (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
    EXPECT_EQ(replaced, 0);

    box->setSelected(true); // silent
    EXPECT_TRUE(box->getCrossSprite()->isVisible());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(PictureWidgetTest, AMissingPictureIsReportedOnceAndStandsInForItsFallbacks)
{
    struct Case {
        const char* normal;
        const char* pressed;
        std::size_t lines;
    };
    // A name that is given but cannot be loaded costs one line, an empty name none. So "a.png"
    // alone gives 1, "a.png" with "b.png" gives 2 and two empty names give 0.
    const Case cases[] = {{"a.png", "", 1}, {"a.png", "b.png", 2}, {"", "", 0}};
    for (const Case& c : cases) {
        m_log.clear();
        Button* button = Button::create(c.normal, c.pressed);
        // A missing picture does not make create fail; the button comes out with size 0 x 0.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(m_log.records().size(), c.lines) << c.normal << " " << c.pressed;
        EXPECT_EQ(button->getContentSize(), Size(0, 0));
    }
}
