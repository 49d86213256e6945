// The cake studio through the real game: the generated cakes, decorations and brush, the headless host's touches
// and frames, and the table the cake is served at.
#include "GameFixture.h"
#include "TempDir.h"

#include "CateScene.h"
#include "EatScene.h"
#include "MainScene.h"

#include "ve/base/Array.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Sprite.h"
#include "ve/ui/MenuItem.h"
#include "ve/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

enum Tag {
    TagTurntable = 10,
    TagCake = 11,
    TagLeftScroll = 22,
    TagRightScroll = 24,
    TagSelected = 26,
    TagStrokeDrawing = 27,
    TagStrokeDone = 29,
};

bool shows(ve::Node* node, const std::string& animation, std::size_t index)
{
    auto* sprite = dynamic_cast<ve::Sprite*>(node);
    ve::Animation* found = ve::AnimationCache::getInstance()->getAnimation(animation);
    return sprite && found && index < found->getFrames().size() &&
           sprite->isFrameDisplayed(found->getFrames().at(index));
}

ve::Node* nodeAt(ve::Array* array, std::size_t index)
{
    return static_cast<ve::Node*>(array->objectAtIndex(index));
}

// The alpha of the canvas pixel at a point of the cake's space (the canvas reaches 10 points beyond the cake).
int alphaAt(ve::RenderTexture* canvas, ve::Vec2 inCake)
{
    std::vector<std::uint8_t> pixels = canvas->readPixels();
    const int x = static_cast<int>(inCake.x) + 10, y = static_cast<int>(inCake.y) + 10;
    const int w = canvas->getPixelsWide();
    if (pixels.empty() || x < 0 || y < 0 || x >= w || y >= canvas->getPixelsHigh())
        return -1;
    return pixels[static_cast<std::size_t>((y * w + x) * 4 + 3)];
}

int opaquePixels(ve::RenderTexture* canvas)
{
    int count = 0;
    std::vector<std::uint8_t> pixels = canvas->readPixels();
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        count += pixels[i] > 0 ? 1 : 0;
    return count;
}

} // namespace

class CateSceneTest : public GameFixture {
protected:
    CateScene* open()
    {
        runScene(CateScene::scene());
        m_pStudio = runningLayer<CateScene>();
        EXPECT_NE(m_pStudio, nullptr);
        return m_pStudio;
    }

    ve::Sprite* cake() const { return m_pStudio->getCake(); }
    ve::Array* placed() const { return m_pStudio->m_pCateItems; }
    ve::Node* newest() const { return placed()->count() ? nodeAt(placed(), placed()->count() - 1) : nullptr; }
    ve::Node* leftItem(int i) const { return nodeAt(m_pStudio->m_pLeftItems, static_cast<std::size_t>(i)); }
    ve::Node* rightItem(int i) const { return nodeAt(m_pStudio->m_pRightItems, static_cast<std::size_t>(i)); }
    ve::MenuItem* tool(int tag) const
    {
        return dynamic_cast<ve::MenuItem*>(m_pStudio->getChildByTag(CateScene::BtnMenu)->getChildByTag(tag));
    }
    // A point of the cake, given from its centre.
    ve::Vec2 onCake(float dx, float dy) const { return worldCentre(cake()) + ve::Vec2(dx, dy); }

    void press(int tag)
    {
        ASSERT_NE(tool(tag), nullptr);
        tap(worldCentre(tool(tag)));
    }
    void stroke(std::initializer_list<ve::Vec2> points)
    {
        const ve::Vec2* p = points.begin();
        host().touchDown(1, *p);
        step(1);
        for (++p; p != points.end(); ++p) {
            host().touchMove(1, *p);
            step(1);
        }
        host().touchUp(1, *(points.end() - 1));
        step(1);
    }
    // Drags the picker's column, 40 points a move, until the item stands well inside the view; then taps it.
    void choose(int scrollTag, ve::Node* item)
    {
        ASSERT_NE(item, nullptr);
        ve::Rect view = m_pStudio->getChildByTag(scrollTag)->getBoundingBox();
        const float x = view.getMidX();
        for (int drag = 0; drag < 12; ++drag) {
            float y = worldCentre(item).y;
            if (y > view.getMinY() + 80 && y < view.getMaxY() - 80)
                break;
            const float dy = y <= view.getMinY() + 80 ? 40.0f : -40.0f;
            ve::Vec2 at(x, dy > 0 ? view.getMinY() + 20 : view.getMaxY() - 20);
            host().touchDown(1, at);
            step(1);
            for (int move = 0; move < 15; ++move) {
                at.y += dy;
                host().touchMove(1, at);
                step(1);
                y = worldCentre(item).y;
                if (y > view.getMinY() + 80 && y < view.getMaxY() - 80)
                    break;
            }
            host().touchUp(1, at);
            step(1);
        }
        tap(worldCentre(item));
    }
    void chooseCategory(int c) { choose(TagLeftScroll, leftItem(c)); }
    void chooseItem(int r) { choose(TagRightScroll, rightItem(r)); }
    void choose(int c, int r)
    {
        chooseCategory(c);
        ASSERT_EQ(m_pStudio->m_nLeftIndex, c);
        chooseItem(r);
        ASSERT_EQ(m_pStudio->m_nRightIndex, r);
    }

    CateScene* m_pStudio = nullptr;
};

TEST_F(CateSceneTest, OpensOnTheFirstCakeWithTheFirstCategoryAndItemFramedAndItsMusic)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(m_pStudio->m_nLeftIndex, 0);
    EXPECT_EQ(m_pStudio->m_nRightIndex, 0);
    EXPECT_TRUE(shows(cake(), "big01", 0));
    EXPECT_EQ(placed()->count(), 0u);
    ASSERT_EQ(m_pStudio->m_pLeftItems->count(), 17u);
    ASSERT_EQ(m_pStudio->m_pRightItems->count(), 15u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(leftItem(i)->getChildByTag(TagSelected)->isVisible(), i == 0) << i;
    EXPECT_TRUE(rightItem(0)->getChildByTag(TagSelected)->isVisible());
    EXPECT_FALSE(rightItem(1)->getChildByTag(TagSelected)->isVisible());

    // The turntable under the cake, the cake above its middle.
    ve::Node* turntable = m_pStudio->getChildByTag(TagTurntable);
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(cake()->getPosition(), turntable->getPosition() + ve::Vec2(10, 50));

    // 1334 x 750 is a large screen: the tool buttons at 1.5, their frame at 1.5 x 2.0.
    EXPECT_FLOAT_EQ(tool(CateScene::BtnUndo)->getScale(), 1.5f);
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_EQ(audio().musicFile, "sound/cate_bgmusic.mp3");
    EXPECT_TRUE(audio().musicLooping);

    tap(worldCentre(tool(CateScene::BtnMusic)));
    EXPECT_FALSE(shared::getInstance()->getMusicEnable());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.0f);
}

// Every category's right column: its pictures, the framing of its items and the tool buttons it offers.
TEST_F(CateSceneTest, EachCategoryFillsTheRightColumnFromItsTableAndSetsTheTools)
{
    ASSERT_NE(open(), nullptr);
    struct Category {
        int c;
        int count;
        std::vector<const char*> firstPictures;
        const char* lastPicture;
        bool zoomEnabled;
    };
    const Category categories[] = {
        {3, 15, {"right04_01.png"}, "right04_15.png", false},
        {4, 17, {"right05_01.png"}, "right05_17.png", true},
        {5, 16, {"right06_01.png", "right06_02.png"}, "right06_16.png", false},
        {6, 16, {"right06_01.png", "right06_02.png"}, "right06_16.png", false},
        {7, 12, {"right07_01.png"}, "right07_12.png", false},
        {8, 22, {"right08_01.png", "right08_04.png", "right08_07.png", "right08_10.png"}, "right08_28.png", false},
        {9, 10, {"right09_01.png"}, "right09_10.png", true},
        {11, 24, {"right11_01.png"}, "right11_24.png", true},
        {12, 15, {"right12_01.png"}, "right12_15.png", true},
        {13, 26, {"right13_01.png"}, "right13_26.png", true},
        {16, 26, {"right16_01.png"}, "right16_26.png", true},
    };
    for (const Category& k : categories) {
        SCOPED_TRACE(k.c);
        chooseCategory(k.c);
        ASSERT_EQ(m_pStudio->m_nLeftIndex, k.c);
        ASSERT_EQ(m_pStudio->getRightCount(), k.count);
        ASSERT_EQ(m_pStudio->m_pRightItems->count(), static_cast<std::size_t>(k.count));
        EXPECT_EQ(m_pStudio->m_nRightIndex, 0);
        for (std::size_t i = 0; i < k.firstPictures.size(); ++i)
            EXPECT_EQ(rightItem(static_cast<int>(i))->getContentDescription(), k.firstPictures[i]);
        EXPECT_EQ(rightItem(k.count - 1)->getContentDescription(), k.lastPicture);
        EXPECT_EQ(leftItem(k.c)->getChildByTag(TagSelected)->isVisible(), true);

        // The letters (above 12) are framed at their own size, the others 10 points larger.
        ve::Node* item = rightItem(1);
        ve::Size frame = item->getChildByTag(TagSelected)->getContentSize();
        const float growth = k.c > 12 ? 0 : 10;
        EXPECT_EQ(frame.width, item->getContentSize().width + growth);
        EXPECT_FALSE(item->getChildByTag(TagSelected)->isVisible());
        EXPECT_TRUE(rightItem(0)->getChildByTag(TagSelected)->isVisible());

        const bool toppings = k.c == 7;
        EXPECT_EQ(tool(CateScene::BtnRotate)->isVisible(), toppings);
        EXPECT_EQ(tool(CateScene::BtnRotateBack)->isVisible(), toppings);
        EXPECT_EQ(tool(CateScene::BtnZoomBig)->isVisible(), !toppings);
        EXPECT_EQ(tool(CateScene::BtnZoomSmall)->isVisible(), !toppings);
        if (!toppings) {
            EXPECT_EQ(tool(CateScene::BtnZoomBig)->isEnabled(), k.zoomEnabled);
            EXPECT_EQ(tool(CateScene::BtnZoomSmall)->getColor(),
                      k.zoomEnabled ? ve::Color3B(255, 255, 255) : ve::Color3B(166, 166, 166));
        }
        EXPECT_TRUE(tool(CateScene::BtnUndo)->isVisible());
    }
    EXPECT_EQ(m_pStudio->m_fRightScrollLimit, 26 * 100.0f + 260 - (700 + 5 * 26 - 20));
}

// A left item is chosen by a touch that ends less than 30 points from where it began, also after moving.
TEST_F(CateSceneTest, ADragOfTwentyNinePointsOnACategoryChoosesItAndOneOfThirtyDoesNot)
{
    ASSERT_NE(open(), nullptr);
    const ve::Vec2 second = worldCentre(leftItem(1));
    stroke({second, second + ve::Vec2(15, 0), second + ve::Vec2(30, 0)});
    EXPECT_EQ(m_pStudio->m_nLeftIndex, 0);
    EXPECT_TRUE(leftItem(0)->getChildByTag(TagSelected)->isVisible());

    stroke({second, second + ve::Vec2(15, 0), second + ve::Vec2(29, 0)});
    EXPECT_EQ(m_pStudio->m_nLeftIndex, 1);
    EXPECT_TRUE(leftItem(1)->getChildByTag(TagSelected)->isVisible());
    EXPECT_FALSE(leftItem(0)->getChildByTag(TagSelected)->isVisible());
    EXPECT_TRUE(shows(cake(), "big02", 0));

    // A right item the same way: the variant changes at once.
    const ve::Vec2 third = worldCentre(rightItem(2));
    stroke({third, third + ve::Vec2(0, 29)});
    EXPECT_EQ(m_pStudio->m_nRightIndex, 2);
    EXPECT_TRUE(shows(cake(), "big02", 2));
}

TEST_F(CateSceneTest, AColumnPushedPastItsLimitIsPutBackOnTheNextMove)
{
    ASSERT_NE(open(), nullptr);
    ve::Node* column = leftItem(0)->getParent();
    const float limit = m_pStudio->m_fLeftScrollLimit;
    EXPECT_FLOAT_EQ(limit, 17 * 120.0f - (700 + 85 - 20));
    const float x = worldCentre(m_pStudio->getChildByTag(TagLeftScroll)).x;
    auto swipe = [&](float fromY, float toY) {
        stroke({ve::Vec2(x, fromY), ve::Vec2(x, (fromY + toY) / 2), ve::Vec2(x, toY)});
    };
    // The first move finds the column at 0 and lifts it to 1; then it follows the finger.
    swipe(70, 670);
    EXPECT_FLOAT_EQ(column->getPositionY(), 301);
    swipe(70, 670);
    swipe(70, 670);
    // One move carries it past the limit, the next puts it back to limit - 1.
    EXPECT_FLOAT_EQ(column->getPositionY(), 1501);
    swipe(70, 670);
    EXPECT_FLOAT_EQ(column->getPositionY(), limit - 1 + 300);
    // Going down, the first move puts it back below the limit again.
    swipe(670, 70);
    EXPECT_FLOAT_EQ(column->getPositionY(), limit - 1 - 300);
    swipe(670, 70);
    swipe(670, 70);
    ASSERT_FLOAT_EQ(column->getPositionY(), limit - 1 - 1500);
    // Below 0 the next move brings it to 1.
    swipe(670, 70);
    EXPECT_FLOAT_EQ(column->getPositionY(), 1 - 300);
    EXPECT_EQ(m_pStudio->m_nLeftIndex, 0);
}

TEST_F(CateSceneTest, ChoosingAnotherCakeKeepsEveryDecorationAndStrokeWhereItIs)
{
    ASSERT_NE(open(), nullptr);
    choose(4, 2);
    tap(onCake(-60, 40));
    choose(5, 3);
    stroke({onCake(-100, -20), onCake(-60, -20), onCake(-20, -25), onCake(20, -20)});
    ASSERT_EQ(placed()->count(), 2u);
    std::vector<ve::Vec2> positions = {nodeAt(placed(), 0)->getPosition(), nodeAt(placed(), 1)->getPosition()};

    chooseCategory(2);
    EXPECT_TRUE(shows(cake(), "big03", 0));
    chooseItem(6);
    EXPECT_TRUE(shows(cake(), "big03", 6));
    ASSERT_EQ(placed()->count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(nodeAt(placed(), i)->getParent(), cake());
        EXPECT_EQ(nodeAt(placed(), i)->getPosition(), positions[i]);
    }
}

// What a tap on the cake places, by category and item: its picture, scale, tag and sound.
TEST_F(CateSceneTest, ATapOnTheCakePlacesTheSelectedDecoration)
{
    ASSERT_NE(open(), nullptr);
    struct Placing {
        int c, r;
        std::set<std::string> pictures;
        float scale;
        const char* sound;
    };
    const Placing placings[] = {
        {4, 2, {"right05_03.png"}, 0.7f, "sound/jinaiyou.mp3"},
        {7, 4, {"big_guoding05.png"}, 1.0f, "sound/putdown.mp3"},
        {8, 1, {"right08_04.png", "right08_05.png", "right08_06.png"}, 0.7f, "sound/putdown.mp3"},
        {8, 5, {"right08_12.png"}, 0.7f, "sound/putdown.mp3"},
        {9, 3, {"right09_04.png"}, 0.7f, "sound/putdown.mp3"},
        {11, 12, {"big_lazhu13.png"}, 1.0f, "sound/putdown.mp3"},
        {14, 25, {"right14_26.png"}, 0.7f, "sound/putdown.mp3"},
    };
    float dx = -150;
    for (const Placing& p : placings) {
        SCOPED_TRACE(p.c);
        choose(p.c, p.r);
        const std::size_t before = placed()->count();
        const ve::Vec2 at = onCake(dx, 60);
        tap(at);
        dx += 45;
        ASSERT_EQ(placed()->count(), before + 1);
        ve::Node* item = newest();
        EXPECT_EQ(p.pictures.count(item->getContentDescription()), 1u) << item->getContentDescription();
        EXPECT_FLOAT_EQ(item->getScale(), p.scale);
        EXPECT_EQ(item->getTag(), p.c);
        EXPECT_EQ(item->getParent(), cake());
        EXPECT_EQ(item->getPosition(), cake()->convertToNodeSpace(at));
        EXPECT_EQ(audio().lastEffect, p.sound);
    }

    // The random colourings of category 8: every one of the three shows up.
    choose(8, 2);
    std::set<std::string> seen;
    for (int i = 0; i < 24; ++i) {
        tap(onCake(0, -100));
        seen.insert(newest()->getContentDescription());
        press(CateScene::BtnUndo);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"right08_07.png", "right08_08.png", "right08_09.png"}));

    // Cakes and creams place nothing on a tap.
    for (int c : {1, 5}) {
        chooseCategory(c);
        const std::size_t before = placed()->count();
        tap(onCake(0, 0));
        EXPECT_EQ(placed()->count(), before) << c;
    }
}

TEST_F(CateSceneTest, ATouchThatLeavesTheCakeByThirtyPointsPlacesNothingAndOneOfTwentyNineAtItsEnd)
{
    ASSERT_NE(open(), nullptr);
    choose(9, 0);
    stroke({onCake(0, 0), onCake(15, 0), onCake(30, 0)});
    EXPECT_EQ(placed()->count(), 0u);
    stroke({onCake(0, 0), onCake(15, 0), onCake(29, 0)});
    ASSERT_EQ(placed()->count(), 1u);
    EXPECT_EQ(newest()->getPosition(), cake()->convertToNodeSpace(onCake(29, 0)));
}

TEST_F(CateSceneTest, ADecorationOfTheSelectedCategoryIsPickedUpAndOneOfAnotherIsCoveredByANewOne)
{
    ASSERT_NE(open(), nullptr);
    choose(9, 0);
    tap(onCake(-50, 0));
    ASSERT_EQ(placed()->count(), 1u);
    ve::Node* fruit = newest();
    const ve::Vec2 home = fruit->getPosition();

    // Dragged across the cake, it lands where the finger is lifted.
    stroke({onCake(-50, 0), onCake(0, 20), onCake(40, 40)});
    EXPECT_EQ(placed()->count(), 1u);
    EXPECT_EQ(fruit->getPosition(), cake()->convertToNodeSpace(onCake(40, 40)));
    // A tap on it picks it up and puts it down where it was: nothing new.
    tap(onCake(40, 40));
    EXPECT_EQ(placed()->count(), 1u);
    // Dropped off the cake, it follows the finger there and then slides back in 0.2 s.
    const ve::Vec2 settled = fruit->getPosition();
    stroke({onCake(40, 40), onCake(200, 150), onCake(400, 300)});
    EXPECT_EQ(fruit->getNumberOfRunningActions(), 1u);
    advance(0.25f);
    EXPECT_EQ(fruit->getPosition(), settled);
    EXPECT_NE(settled, home);

    // With another category selected, a tap on it places a new decoration on top.
    choose(10, 1);
    tap(onCake(40, 40));
    ASSERT_EQ(placed()->count(), 2u);
    EXPECT_EQ(newest()->getTag(), 10);
    EXPECT_EQ(fruit->getPosition(), settled);
    // The newest of the selected category under the finger is taken.
    tap(onCake(40, 40));
    EXPECT_EQ(placed()->count(), 2u);
    stroke({onCake(40, 40), onCake(60, 40), onCake(90, 40)});
    EXPECT_EQ(newest()->getPosition(), cake()->convertToNodeSpace(onCake(90, 40)));
    EXPECT_EQ(fruit->getPosition(), settled);
}

TEST_F(CateSceneTest, CreamStrokesPaintDabsWhileStillTapsLeaveNothing)
{
    ASSERT_NE(open(), nullptr);
    choose(5, 2);
    // A still tap: the stroke is dropped and its sound stopped.
    host().touchDown(1, onCake(0, 0));
    step(1);
    ASSERT_NE(cake()->getChildByTag(TagStrokeDrawing), nullptr);
    EXPECT_EQ(audio().effects.size(), 1u);
    EXPECT_EQ(audio().lastEffect, "sound/huanaiyousi.mp3");
    host().touchUp(1, onCake(0, 0));
    step(1);
    EXPECT_EQ(cake()->getChildByTag(TagStrokeDrawing), nullptr);
    EXPECT_EQ(placed()->count(), 0u);
    EXPECT_TRUE(audio().effects.empty());

    // A stroke: a dab under each move more than 5 points from its start, none between the moves.
    stroke({onCake(-120, 0), onCake(-117, 0), onCake(-60, 0), onCake(0, 0)});
    ASSERT_EQ(placed()->count(), 1u);
    auto* thin = dynamic_cast<ve::RenderTexture*>(newest());
    ASSERT_NE(thin, nullptr);
    EXPECT_EQ(thin->getTag(), TagStrokeDone);
    EXPECT_EQ(thin->getParent(), cake());
    EXPECT_EQ(thin->getPixelsWide(), 460);
    EXPECT_EQ(thin->getPixelsHigh(), 420);
    auto inCake = [this](ve::Vec2 world) { return cake()->convertToNodeSpace(world); };
    EXPECT_GT(alphaAt(thin, inCake(onCake(-60, 0))), 200);
    EXPECT_GT(alphaAt(thin, inCake(onCake(0, 0))), 200);
    EXPECT_EQ(alphaAt(thin, inCake(onCake(-117, 0))), 0);
    EXPECT_EQ(alphaAt(thin, inCake(onCake(-30, 0))), 0);
    EXPECT_FLOAT_EQ(m_pStudio->m_pBrush->getScale(), 0.25f);
    EXPECT_TRUE(shows(m_pStudio->m_pBrush, "small06", 2));
    EXPECT_EQ(m_pStudio->m_spareCanvases.count(), 4u)
        << "the tap and the stroke took canvases made ahead, asked for again";
    EXPECT_TRUE(audio().effects.empty());
    const int thinPixels = opaquePixels(thin);

    // The thick cream: the same brush, larger.
    chooseCategory(6);
    stroke({onCake(-120, -100), onCake(-60, -100), onCake(0, -100)});
    ASSERT_EQ(placed()->count(), 2u);
    EXPECT_FLOAT_EQ(m_pStudio->m_pBrush->getScale(), 0.35f);
    EXPECT_GT(opaquePixels(static_cast<ve::RenderTexture*>(newest())), thinPixels * 3 / 2);

    // A stroke that moved but never went 5 points from its start painted nothing and leaves nothing either,
    // so that undo never takes away an entry nobody can see.
    stroke({onCake(100, 100), onCake(104, 100), onCake(103, 101)});
    EXPECT_EQ(placed()->count(), 2u);
    EXPECT_EQ(cake()->getChildByTag(TagStrokeDrawing), nullptr);
    EXPECT_TRUE(audio().effects.empty());
}

TEST_F(CateSceneTest, EnlargeAndShrinkActOnTheNewestEntryWithinTheirBounds)
{
    ASSERT_NE(open(), nullptr);
    choose(4, 0);
    tap(onCake(-80, 0));
    ve::Node* dollop = newest();
    choose(5, 0);
    stroke({onCake(0, 0), onCake(30, 0), onCake(60, 0)});
    ve::Node* cream = newest();

    // Back on category 4, enlarge acts on the stroke, the newest entry.
    chooseCategory(4);
    press(CateScene::BtnZoomBig);
    EXPECT_NEAR(cream->getScale(), 1.1f, 1e-5);
    EXPECT_FLOAT_EQ(dollop->getScale(), 0.7f);
    for (int i = 0; i < 40; ++i)
        press(CateScene::BtnZoomBig);
    EXPECT_GT(cream->getScale(), 4.0f);
    EXPECT_LT(cream->getScale(), 4.15f);
    for (int i = 0; i < 45; ++i)
        press(CateScene::BtnZoomSmall);
    EXPECT_LT(cream->getScale(), 0.2f);
    EXPECT_GT(cream->getScale(), 0.05f);

    // Greyed out for the creams, the buttons do nothing.
    chooseCategory(5);
    const float scale = cream->getScale();
    press(CateScene::BtnZoomBig);
    EXPECT_FLOAT_EQ(cream->getScale(), scale);
}

TEST_F(CateSceneTest, RotateTurnsOnlyANewestToppingByTenDegrees)
{
    ASSERT_NE(open(), nullptr);
    choose(7, 3);
    tap(onCake(0, 0));
    ve::Node* topping = newest();
    // A second press while the first turn still runs adds its own ten degrees.
    press(CateScene::BtnRotate);
    press(CateScene::BtnRotate);
    advance(0.2f);
    EXPECT_NEAR(topping->getRotation(), 20, 1e-3);
    press(CateScene::BtnRotateBack);
    advance(0.2f);
    EXPECT_NEAR(topping->getRotation(), 10, 1e-3);

    choose(11, 0);
    tap(onCake(100, 0));
    ve::Node* candle = newest();
    chooseCategory(7);
    press(CateScene::BtnRotate);
    advance(0.2f);
    EXPECT_EQ(candle->getRotation(), 0);
    EXPECT_NEAR(topping->getRotation(), 10, 1e-3);
}

TEST_F(CateSceneTest, UndoRemovesTheNewestEntryFirst)
{
    ASSERT_NE(open(), nullptr);
    choose(12, 4);
    tap(onCake(-60, 50));
    ve::Node* figure = newest();
    choose(6, 1);
    stroke({onCake(0, 0), onCake(40, 0), onCake(80, 0)});
    ve::Node* cream = newest();
    ASSERT_EQ(cake()->getChildren().size(), 2u);

    press(CateScene::BtnUndo);
    ASSERT_EQ(placed()->count(), 1u);
    EXPECT_EQ(newest(), figure);
    EXPECT_EQ(cake()->getChildByTag(TagStrokeDone), nullptr);
    EXPECT_NE(cream, figure);
    press(CateScene::BtnUndo);
    EXPECT_EQ(placed()->count(), 0u);
    EXPECT_TRUE(cake()->getChildren().empty());
    press(CateScene::BtnUndo);
    EXPECT_EQ(placed()->count(), 0u);
}

// A touch the system takes away is not handled: the stroke stays in progress with its sound until the next
// touch ends.
TEST_F(CateSceneTest, ACancelledStrokeStaysInProgressUntilTheNextTouchEnds)
{
    ASSERT_NE(open(), nullptr);
    choose(5, 0);
    host().touchDown(1, onCake(0, 0));
    step(1);
    host().touchMove(1, onCake(40, 0));
    step(1);
    host().touchCancel(1);
    step(1);
    ve::Node* pending = cake()->getChildByTag(TagStrokeDrawing);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(placed()->count(), 0u);
    ASSERT_EQ(audio().effects.size(), 1u);
    EXPECT_TRUE(audio().effects[0].loop);

    // The next touch, a picker tap, ends it as a still tap: the stroke goes and the sound stops.
    tap(worldCentre(rightItem(1)));
    EXPECT_EQ(cake()->getChildByTag(TagStrokeDrawing), nullptr);
    EXPECT_TRUE(audio().effects.empty());
    EXPECT_EQ(m_pStudio->m_nRightIndex, 1);
}

TEST_F(CateSceneTest, HomeStopsTheSoundsAndGoesBackToTheMenu)
{
    ASSERT_NE(open(), nullptr);
    choose(5, 0);
    host().touchDown(1, onCake(0, 0));
    step(1);
    host().touchCancel(1);
    step(1);
    ASSERT_FALSE(audio().effects.empty());
    press(CateScene::BtnHome);
    EXPECT_TRUE(audio().effects.empty());
    advance(0.8f);
    EXPECT_NE(runningLayer<MainScene>(), nullptr);
}

// The screens the studio is played on. Where the cake, at its own place, would reach under the right picker or
// the tool column, it moves into the room between them with its turntable and shrinks to fit; elsewhere it
// keeps its place.
struct StudioScreen {
    float width;
    bool keepsPlace;
};

void PrintTo(const StudioScreen& screen, std::ostream* os)
{
    *os << "visible width " << screen.width;
}

class CateSceneScreenTest : public CateSceneTest, public ::testing::WithParamInterface<StudioScreen> {
protected:
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(GetParam().width, 750); }
};

TEST_P(CateSceneScreenTest, TheWholeCakeStandsFreeOfThePickersAndToolsAndIsServedAtItsOwnSize)
{
    const StudioScreen& screen = GetParam();
    ASSERT_FLOAT_EQ(ve::Director::getInstance()->getVisibleSize().width, screen.width);
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(m_pStudio->m_pToolFrame, nullptr);
    const ve::Rect box = cake()->getBoundingBox();
    EXPECT_GE(box.getMinX(), m_pStudio->m_rightPicker.getBackground()->getBoundingBox().getMaxX());
    EXPECT_LE(box.getMaxX(), m_pStudio->m_pToolFrame->getBoundingBox().getMinX());
    EXPECT_GE(box.getMinY(), 0);
    EXPECT_LE(box.getMaxY(), 750);
    ve::Node* turntable = m_pStudio->getChildByTag(TagTurntable);
    ASSERT_NE(turntable, nullptr);
    const float scale = cake()->getScale();
    EXPECT_FLOAT_EQ(turntable->getScale(), scale);
    EXPECT_NEAR(cake()->getPositionX() - turntable->getPositionX(), 10 * scale, 1e-3);
    EXPECT_NEAR(cake()->getPositionY() - turntable->getPositionY(), 50 * scale, 1e-3);
    // The tool buttons stand inside their frame, each pair sharing its place.
    const ve::Rect frame = m_pStudio->m_pToolFrame->getBoundingBox();
    for (int tag = CateScene::BtnRotate; tag <= CateScene::BtnUndo; ++tag) {
        SCOPED_TRACE(tag);
        ASSERT_NE(tool(tag), nullptr);
        const ve::Rect button = tool(tag)->getBoundingBox();
        EXPECT_GE(button.getMinY(), frame.getMinY());
        EXPECT_LE(button.getMaxY(), frame.getMaxY());
        EXPECT_GE(button.getMinX(), frame.getMinX());
        EXPECT_LE(button.getMaxX(), frame.getMaxX());
    }
    if (screen.keepsPlace) {
        EXPECT_EQ(cake()->getPosition(), ve::Vec2(screen.width / 2 + 90, 375));
        EXPECT_EQ(scale, 1.0f);
    }

    // A dollop where the cake's left edge begins lands where the finger was, on the cake.
    choose(4, 0);
    const ve::Vec2 edge(box.getMinX() + 20, box.getMidY());
    tap(edge);
    ASSERT_EQ(placed()->count(), 1u);
    const ve::Vec2 landed = cake()->convertToWorldSpace(newest()->getPosition());
    EXPECT_NEAR(landed.x, edge.x, 1e-2);
    EXPECT_NEAR(landed.y, edge.y, 1e-2);

    press(CateScene::BtnEat);
    ve::Sprite* snapshot = shared::getInstance()->m_pCateSprite;
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getContentSize(), cake()->getContentSize());
    EXPECT_EQ(cake()->getScale(), scale);
}

INSTANTIATE_TEST_SUITE_P(StudioScreens, CateSceneScreenTest,
                         ::testing::Values(StudioScreen{854, false}, StudioScreen{1000, false},
                                           StudioScreen{1136, true}, StudioScreen{1334, true},
                                           StudioScreen{2048, true}),
                         [](const ::testing::TestParamInfo<StudioScreen>& info) {
                             return "Width" + std::to_string(static_cast<int>(info.param.width));
                         });

// Its pictures are looked at: they are drawn at the game's own window size.
class CateSceneScriptedTest : public CateSceneTest {
protected:
    Surface surface() const override { return Surface::Full; }
};

// The kept scripted run: from the menu, a cake decorated with every kind of entry, served and eaten at the table.
TEST_F(CateSceneScriptedTest, RunDecoratesACakeServesItAndEatsItUp)
{
    ve::Node* cakeButton = findByTag(runningLayer<MainScene>(), 19);
    ASSERT_NE(cakeButton, nullptr);
    tap(worldCentre(cakeButton));
    advance(0.8f);
    m_pStudio = runningLayer<CateScene>();
    ASSERT_NE(m_pStudio, nullptr);
    screenshot("cake-0-studio");

    choose(1, 4);
    choose(2, 1);
    // Cream strokes as a finger draws them: a move every few points, a garland and a wave.
    auto garland = [this](float y, float sag, float amplitude) {
        for (int half = 0; half < 2; ++half) {
            host().touchDown(1, onCake(-150 + 150.0f * static_cast<float>(half), y));
            step(1);
            for (int i = 1; i <= 34; ++i) {
                const float t = static_cast<float>(i) / 34;
                host().touchMove(1, onCake(-150 + 150.0f * (static_cast<float>(half) + t),
                                           y - sag * 4 * t * (1 - t) + amplitude * std::sin(t * 12.0f)));
                step(1);
            }
            host().touchUp(1, onCake(150.0f * static_cast<float>(half), y));
            step(1);
        }
    };
    choose(5, 2);
    garland(-20, 30, 0);
    choose(6, 8);
    garland(-110, -10, 8);
    choose(4, 1);
    for (float x : {-120.0f, 0.0f, 120.0f})
        tap(onCake(x, 110));
    choose(7, 0);
    tap(onCake(-60, 90));
    press(CateScene::BtnRotate);
    choose(7, 6);
    tap(onCake(60, 90));
    choose(8, 0);
    for (ve::Vec2 at : {ve::Vec2(-165, 60), ve::Vec2(0, 20), ve::Vec2(165, 60)})
        tap(onCake(at.x, at.y));
    choose(9, 0);
    tap(onCake(-30, 125));
    choose(10, 3);
    tap(onCake(30, 125));
    choose(11, 15);
    tap(onCake(0, 185));
    press(CateScene::BtnZoomSmall);
    choose(12, 0);
    tap(onCake(-120, -120));
    choose(13, 7);
    tap(onCake(10, -130));
    choose(15, 8);
    tap(onCake(70, -130));
    advance(0.3f);
    screenshot("cake-1-decorated");
    EXPECT_EQ(placed()->count(), 18u);

    press(CateScene::BtnEat);
    ve::Sprite* snapshot = shared::getInstance()->m_pCateSprite;
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getContentSize(), cake()->getContentSize());
    advance(0.8f);
    auto* table = runningLayer<EatScene>();
    ASSERT_NE(table, nullptr);
    ve::Node* dish = findByTag(table->getChildByTag(EatScene::CateTag), EatScene::CateTag);
    ASSERT_NE(dish, nullptr);
    screenshot("cake-2-served");

    // 440 x 400 at 0.4 is three by two bites of 56 points: the fifth cell finishes it.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            if (c == 2 && r == 1)
                break;
            const ve::Vec2 local((56.0f * static_cast<float>(c) + 28) / 0.4f,
                                 (56.0f * static_cast<float>(r) + 28) / 0.4f);
            tap(dish->convertToWorldSpace(local));
            if (c == 1 && r == 0)
                screenshot("cake-3-bitten");
        }
    EXPECT_EQ(table->getChildByTag(EatScene::CateTag), nullptr);
    EXPECT_EQ(shared::getInstance()->m_pCateSprite, nullptr);
}

using CateSceneWithoutContentTest = WithoutContent<CateSceneTest>;

// Without pictures, atlases or animations the studio still builds, takes touches and places nothing.
TEST_F(CateSceneWithoutContentTest, BuildsAndTakesTouchesAndPlacesNothing)
{
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(cake(), nullptr);
    EXPECT_EQ(m_pStudio->m_nLeftIndex, -1);
    const ve::Vec2 centre = cake()->getPosition();
    for (ve::Vec2 p : {ve::Vec2(100, 375), ve::Vec2(310, 300), centre, ve::Vec2(1262, 190), ve::Vec2(1100, 700)})
        stroke({p, p + ve::Vec2(3, 20), p + ve::Vec2(5, 40)});
    for (int c = 0; c < CateScene::kCategoryCount; ++c) {
        m_pStudio->m_nLeftIndex = c;
        m_pStudio->initRightScrollViewS();
        m_pStudio->m_nRightIndex = 0;
        m_pStudio->addInCate(centre);
        stroke({centre, centre + ve::Vec2(0, 8), centre + ve::Vec2(0, 16)});
    }
    EXPECT_EQ(placed()->count(), 0u);
    EXPECT_EQ(m_pStudio->m_pRightItems->count(), 0u);
    m_pStudio->rotate(false);
    m_pStudio->zoom(CateScene::BtnZoomBig);
    m_pStudio->textureRemove();
    EXPECT_TRUE(cake()->getChildren().empty());
}
