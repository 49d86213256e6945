// The layout wiring helpers on trees built in the test and placed over the running menu, driven by touches.
#include "GameFixture.h"

#include "Tool.h"

#include "ve/ui/Button.h"
#include "ve/ui/CheckBox.h"

#include <string>

namespace {

// Each handler call as "<handler><sender's tag>:<phase letter>".
class Calls {
public:
    Tool::ButtonHandler button(char handler)
    {
        // The handler keeps a pointer to this object, so the object must stay where it is for as
        // long as a widget can still call it.
        return [this, handler](ve::Ref* sender, ve::ui::Widget::TouchEventType type) {
            // Indexed by the numeric value of the event type, so the letters must stay in the
            // order of that enum: began, moved, ended, cancelled.
            static const char phases[] = {'B', 'M', 'E', 'C'};
            record(handler, sender, phases[static_cast<int>(type)]);
        };
    }
    Tool::CheckBoxHandler checkBox(char handler)
    {
        return [this, handler](ve::Ref* sender, ve::ui::CheckBox::EventType type) {
            record(handler, sender, type == ve::ui::CheckBox::EventType::SELECTED ? 'S' : 'U');
        };
    }
    // Hands over the text and empties it in one go, so each check sees just the calls made since
    // the one before.
    std::string take() { return std::exchange(m_str, std::string()); }

private:
    void record(char handler, ve::Ref* sender, char phase)
    {
        // A sender that is not a node is written with tag -1 rather than dropped.
        auto* node = dynamic_cast<ve::Node*>(sender);
        // Handler 'h' called by the widget with tag 2 for a began touch adds "h2:B". A space goes
        // in front unless the entry is the first.
        m_str +=
            std::string(m_str.empty() ? "" : " ") + handler + std::to_string(node ? node->getTag() : -1) + ":" + phase;
    }
    std::string m_str;
};

// Returns the new node, so calls can be nested to build a chain: the innermost call makes the node
// nearest the root.
ve::Node* plainNode(ve::Node* parent, ve::Vec2 position)
{
    ve::Node* node = ve::Node::create();
    node->setPosition(position);
    parent->addChild(node);
    return node;
}

} // namespace

class ToolTest : public GameFixture {
protected:
    // Over the menu: a root button (tag 1) holding a button three plain nodes deep (tag 2) and a check box
    // two deep (tag 3).
    void SetUp() override
    {
        // The base has to go first, because the tree is added to the running scene at the end.
        GameFixture::SetUp();
        m_pRoot = ve::ui::Button::create("mainScene/btn_en.png");
        ASSERT_NE(m_pRoot, nullptr);
        m_pRoot->setTag(1);
        m_pRoot->setPosition(200, 600);
        m_pDeep = ve::ui::Button::create("mainScene/btn_ch.png");
        ASSERT_NE(m_pDeep, nullptr);
        m_pDeep->setTag(2);
        // The offsets add up to (400, -200) from the root's origin. The check box below sits at
        // (800, -200), so a tap on one widget does not hit another.
        plainNode(plainNode(plainNode(m_pRoot, {300, -200}), {50, 0}), {50, 0})->addChild(m_pDeep);
        m_pBox = ve::ui::CheckBox::create("mainScene/music_box.png", "mainScene/music_cross.png");
        ASSERT_NE(m_pBox, nullptr);
        m_pBox->setTag(3);
        plainNode(plainNode(m_pRoot, {800, -200}), {0, 0})->addChild(m_pBox);
        // The high z-order puts the tree in front of the menu's own widgets, so it is drawn and
        // touched first.
        ve::Director::getInstance()->getRunningScene()->addChild(m_pRoot, 100);
    }

    // The finger is lifted 250 units below the centre, outside the button, which must end the
    // press as cancelled. A step after each action gives every phase its own frame.
    void slideOff(ve::Node* node)
    {
        ve::Vec2 centre = worldCentre(node);
        host().touchDown(0, centre);
        step();
        host().touchMove(0, {centre.x, centre.y - 250});
        step();
        host().touchUp(0, {centre.x, centre.y - 250});
        step();
    }

    ve::ui::Button* m_pRoot = nullptr;
    ve::ui::Button* m_pDeep = nullptr;
    ve::ui::CheckBox* m_pBox = nullptr;
    Calls m_calls;
};

TEST_F(ToolTest, EveryButtonOfTheTreeGetsTheHandlerAndPressedZoom)
{
    Tool::addButtonTouchEventListener(m_pRoot, m_calls.button('h'));
    EXPECT_TRUE(m_pRoot->isPressedActionEnabled());
    EXPECT_TRUE(m_pDeep->isPressedActionEnabled());

    // The touch is reported for the deep button alone; the root above it in the tree adds no
    // entry.
    tap(worldCentre(m_pDeep));
    EXPECT_EQ(m_calls.take(), "h2:B h2:E");
    tap(worldCentre(m_pRoot));
    EXPECT_EQ(m_calls.take(), "h1:B h1:E");
    slideOff(m_pDeep);
    EXPECT_EQ(m_calls.take(), "h2:B h2:M h2:C");
    tap(worldCentre(m_pBox));
    EXPECT_EQ(m_calls.take(), ""); // a check box is no button
}

TEST_F(ToolTest, WiringTwiceLeavesOnlyTheSecondHandler)
{
    Tool::addButtonTouchEventListener(m_pRoot, m_calls.button('a'));
    Tool::addButtonTouchEventListener(m_pRoot, m_calls.button('b'));
    Tool::addCheckBoxTouchEventListener(m_pRoot, m_calls.checkBox('a'));
    Tool::addCheckBoxTouchEventListener(m_pRoot, m_calls.checkBox('b'));
    tap(worldCentre(m_pDeep));
    tap(worldCentre(m_pRoot));
    tap(worldCentre(m_pBox));
    // The second tap clears the box again, which gives the b3:U after b3:S. An 'a' anywhere would
    // mean that the first wiring had survived.
    tap(worldCentre(m_pBox));
    EXPECT_EQ(m_calls.take(), "b2:B b2:E b1:B b1:E b3:S b3:U");
}

TEST_F(ToolTest, CheckBoxHelperReachesTheRootItselfAndIgnoresNull)
{
    // With a null root there is nothing to walk and nothing gets wired. The tap on the deep button
    // below therefore leaves no entry.
    Tool::addButtonTouchEventListener(nullptr, m_calls.button('h'));
    Tool::addCheckBoxTouchEventListener(nullptr, m_calls.checkBox('h'));
    // The box is passed as the root itself, so the helper must wire the node it is given and not
    // just those below it.
    Tool::addCheckBoxTouchEventListener(m_pBox, m_calls.checkBox('h'));
    tap(worldCentre(m_pBox));
    tap(worldCentre(m_pDeep));
    EXPECT_EQ(m_calls.take(), "h3:S");
    EXPECT_FALSE(m_pRoot->isPressedActionEnabled());
}
