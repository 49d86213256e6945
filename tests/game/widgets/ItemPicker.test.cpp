// The kitchens' item picker on the real engine and the generated "scrollBG.png" (180 x 700): how a column is
// stacked and refilled, which item a touch hits through a parent that is not at the origin, and the scrolling
// rule at and between its bounds.
#include "GameFixture.h"

#include "ItemPicker.h"

#include "ve/base/Array.h"
#include "ve/base/RefPtr.h"
#include "ve/render/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Height of the generated background; the expected item positions are counted down from it.
constexpr float kBackgroundHeight = 700;

// Builds a picker under an offset parent and fills it with sprites of known sizes, so that
// positions can be worked out by hand. A test calls build() before fill().
class ItemPickerTest : public GameFixture {
protected:
    // A picker in a node at (300, 0) of a new running scene, its background's centre at (100, 375) there.
    bool build(ItemPicker::Layout layout = {})
    {
        ve::Scene* scene = ve::Scene::create();
        m_pParent = ve::Node::create();
        m_pParent->setPosition(300, 0);
        scene->addChild(m_pParent);
        runScene(scene);
        // The layout is passed by value, so setting the tags here leaves the caller's copy alone.
        // Tests find the scroll view by 20 and the highlight frames by 30.
        layout.nScrollTag = 20;
        layout.nColumnTag = 21;
        layout.nHighlightTag = 30;
        return m_picker.build(
            m_pParent, layout, [](const ve::Size&) { return ve::Vec2(100, 375); }, m_pItems.get());
    }

    // Items 80 wide and 100, 110, 120, ... high; those listed in `missing` have no picture.
    ItemPicker::Filled fill(int count, std::vector<int> missing = {}, bool stop = false)
    {
        ItemPicker::Items items;
        items.nCount = count;
        items.bStopAtMissing = stop;
        items.szHighlightGrowth = ve::Size(10, 5);
        // Captures the list by copy, so the callback does not depend on this function's parameter
        // staying alive.
        items.fnMake = [missing](int i) -> ve::Sprite* {
            for (int m : missing)
                if (m == i)
                    return nullptr;
            // No picture is needed, since the stacking is checked through the content size alone.
            ve::Sprite* item = ve::Sprite::create();
            item->setContentSize(ve::Size(80, 100 + 10.0f * static_cast<float>(i)));
            return item;
        };
        return m_picker.fill(items);
    }

    ve::Node* item(std::size_t i) const { return static_cast<ve::Node*>(m_pItems->objectAtIndex(i)); }

    // The picker puts its items into this array, and the tests read them back from it by index.
    ve::RefPtr<ve::Array> m_pItems = ve::Array::create();
    ve::Node* m_pParent = nullptr;
    ItemPicker m_picker;
};

TEST_F(ItemPickerTest, StacksItemsFromTheTopWithTheGapAndOnlyTheFirstHighlighted)
{
    ItemPicker::Layout layout;
    layout.fGap = 5;
    layout.fViewCut = 12;
    ASSERT_TRUE(build(layout));
    EXPECT_EQ(m_pParent->getChildByTag(20), m_picker.getScrollView());
    EXPECT_FALSE(m_picker.getScrollView()->isTouchEnabled());
    EXPECT_EQ(m_picker.getScrollView()->getViewSize(), ve::Size(180, kBackgroundHeight - 12));
    EXPECT_EQ(m_picker.getScrollView()->getPosition(), ve::Vec2(100, 370));
    // The test screen is an enlarged one.
    EXPECT_FLOAT_EQ(m_picker.getBackground()->getScaleX(), 1.2f);

    ItemPicker::Filled filled = fill(3);
    EXPECT_EQ(filled.nCount, 3);
    EXPECT_TRUE(filled.bComplete);
    // The sum covers the items only; the gaps of 5 are not in it.
    EXPECT_FLOAT_EQ(filled.fHeights, 100 + 110 + 120);
    EXPECT_FLOAT_EQ(filled.fLastHeight, 120);
    ASSERT_EQ(m_pItems->count(), 3u);
    // Centred across the width of 180. The first centre lies half its height plus a margin of 20
    // below the top: 700 - 50 - 20 = 630.
    EXPECT_EQ(item(0)->getPosition(), ve::Vec2(90, kBackgroundHeight - 50 - 20));
    // Neighbouring centres are half of each item plus the gap apart: 630 - 50 - 5 - 55 = 520, and
    // the next one is at 400.
    EXPECT_FLOAT_EQ(item(1)->getPositionY(), item(0)->getPositionY() - 50 - 5 - 55);
    EXPECT_FLOAT_EQ(item(2)->getPositionY(), item(1)->getPositionY() - 55 - 5 - 60);
    for (std::size_t i = 0; i < 3; ++i) {
        ve::Node* frame = item(i)->getChildByTag(30);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isVisible(), i == 0) << i;
        // The frame is the item's size plus the growth of (10, 5), so the first one measures 90 x
        // 105.
        EXPECT_EQ(frame->getContentSize(), ve::Size(90, item(i)->getContentSize().height + 5));
    }
    m_picker.highlight(2);
    EXPECT_FALSE(item(0)->getChildByTag(30)->isVisible());
    EXPECT_TRUE(item(2)->getChildByTag(30)->isVisible());
}

TEST_F(ItemPickerTest, AMissingPictureEndsTheColumnOrKeepsAnEmptyPlace)
{
    ASSERT_TRUE(build());
    // Item 2 has no picture, so the column ends with items 0 and 1 and is reported as incomplete.
    ItemPicker::Filled stopped = fill(5, {2}, true);
    EXPECT_FALSE(stopped.bComplete);
    EXPECT_EQ(stopped.nCount, 2);
    EXPECT_EQ(m_pItems->count(), 2u);

    // A refill empties the column and puts it back at its top.
    m_picker.getColumn()->setPositionY(300);
    ItemPicker::Filled kept = fill(4, {1});
    EXPECT_TRUE(kept.bComplete);
    EXPECT_EQ(kept.nCount, 4);
    // Four children and not six: the two from the first fill are gone.
    EXPECT_EQ(m_picker.getColumn()->getChildrenCount(), 4u);
    EXPECT_FLOAT_EQ(m_picker.getColumn()->getPositionY(), 0);
    // An empty node holds the place, so array indexes still match item numbers.
    EXPECT_EQ(item(1)->getContentSize(), ve::Size(0, 0));
    // The empty place has no height and the default gap is 0, so items 0 and 2 touch: 50 + 60
    // between their centres.
    EXPECT_FLOAT_EQ(item(2)->getPositionY(), item(0)->getPositionY() - 50 - 60);
}

TEST_F(ItemPickerTest, HitsTheItemUnderTheFingerAndScrollsByTheRule)
{
    ASSERT_TRUE(build());
    fill(8);
    // Taken before any scrolling and reused at the end as a fixed point on the screen.
    ve::Vec2 second = worldCentre(item(1));
    EXPECT_EQ(m_picker.itemAt(second), 1);
    EXPECT_EQ(m_picker.itemAt(second + ve::Vec2(-300, 0)), -1) << "outside the view";
    // (100, 375) is the centre in the parent's coordinates. In world coordinates the parent's
    // offset of 300 moves it to (400, 375), so only the second point is inside.
    EXPECT_FALSE(m_picker.contains(ve::Vec2(100, 375)));
    EXPECT_TRUE(m_picker.contains(ve::Vec2(400, 375)));

    struct Case {
        float y;
        ItemPicker::Scroll result;
        float after;
    };
    const float bound = 250;
    // Each case scrolls by 30. Strictly between 0 and the bound the column moves, 100 + 30 = 130.
    // At or beyond an end the 30 is ignored and the column is placed one unit inside, at 1 or 249.
    const Case cases[] = {{0, ItemPicker::Scroll::Bounded, 1},
                          {-40, ItemPicker::Scroll::Bounded, 1},
                          {100, ItemPicker::Scroll::Moved, 130},
                          {250, ItemPicker::Scroll::Bounded, 249},
                          {300, ItemPicker::Scroll::Bounded, 249}};
    for (const Case& c : cases) {
        m_picker.getColumn()->setPositionY(c.y);
        EXPECT_EQ(m_picker.scroll(ve::Vec2(400, 375), 30, bound), c.result) << c.y;
        EXPECT_FLOAT_EQ(m_picker.getColumn()->getPositionY(), c.after) << c.y;
    }
    m_picker.getColumn()->setPositionY(100);
    // A touch outside the view leaves the column where it was.
    EXPECT_EQ(m_picker.scroll(ve::Vec2(100, 375), 30, bound), ItemPicker::Scroll::Outside);
    EXPECT_FLOAT_EQ(m_picker.getColumn()->getPositionY(), 100);
    // A scrolled column still hits the item now under the finger.
    m_picker.getColumn()->setPositionY(110);
    // Centres of items 1 and 2 are 55 + 60 = 115 apart. After moving up by 110, item 2's centre is
    // 5 below the point, well within its half height of 60.
    EXPECT_EQ(m_picker.itemAt(second), 2);
}

TEST_F(ItemPickerTest, WithoutItsBackgroundNothingIsBuiltAndNothingHits)
{
    ItemPicker::Layout layout;
    layout.pBackground = "noSuchPicture.png";
    EXPECT_FALSE(build(layout));
    EXPECT_EQ(m_pParent->getChildrenCount(), 0u);
    // Filling after a failed build is allowed and yields no items.
    EXPECT_EQ(fill(3).nCount, 0);
    // This point is inside the view when the build succeeds, so the -1 comes from the absent view
    // and not from a bad position.
    EXPECT_EQ(m_picker.itemAt(ve::Vec2(400, 375)), -1);
    EXPECT_EQ(m_picker.scroll(ve::Vec2(400, 375), 10, 100), ItemPicker::Scroll::Outside);
}

} // namespace
