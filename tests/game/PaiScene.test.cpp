// The pie kitchen through the real game: the AppDelegate's launch, the headless host's touches and frames, the
// generated pictures, atlases and animations. Each test opens the kitchen straight from the menu's scene unless
// it is about the road from the menu to the table.
#include "GameFixture.h"
#include "TempDir.h"
#include "TouchDriver.h"

#include "ControlPotentiometer.h"
#include "EatScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "StrokeCanvas.h"
#include "shared.h"

#include "ve/base/Array.h"
#include "ve/base/RefPtr.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

enum Tag {
    TagStepOne = 10,
    TagMenu = 13,
    TagHome = 14,
    TagMusic = 15,
    TagNext = 16,
    TagUndo = 17,
    TagTurn = 18,
    TagTurnBack = 19,
    TagPie = 22,
    TagEat = 28,
    TagHighlight = 30,
    TagCanvas = 31,
    TagStroke = 32,
};

bool shows(ve::Node* node, const char* animation, std::size_t index)
{
    auto* sprite = dynamic_cast<ve::Sprite*>(node);
    ve::Animation* found = ve::AnimationCache::getInstance()->getAnimation(animation);
    return sprite && found && index < found->getFrames().size() &&
           sprite->isFrameDisplayed(found->getFrames().at(index));
}

bool showsFrame(ve::Node* node, const std::string& name)
{
    auto* sprite = dynamic_cast<ve::Sprite*>(node);
    ve::SpriteFrame* frame = ve::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

ve::Node* at(ve::Array* array, std::size_t index)
{
    return static_cast<ve::Node*>(array->objectAtIndex(index));
}

class PaiSceneTest : public GameFixture {
protected:
    PaiScene* open()
    {
        runScene(PaiScene::scene());
        m_pKitchen = runningLayer<PaiScene>();
        EXPECT_NE(m_pKitchen, nullptr);
        return m_pKitchen;
    }

    ve::Node* stepNode(int n) const { return m_pKitchen->getChildByTag(TagStepOne + n - 1); }
    ve::Node* menu(int n) const { return stepNode(n) ? stepNode(n)->getChildByTag(TagMenu) : nullptr; }
    ve::Node* button(int n, int tag) const { return menu(n) ? menu(n)->getChildByTag(tag) : nullptr; }
    ve::Node* pie(int n) const
    {
        if (n == 2)
            return m_pKitchen->m_oven.getTray() ? m_pKitchen->m_oven.getTray()->getChildByTag(TagPie) : nullptr;
        return stepNode(n) ? stepNode(n)->getChildByTag(TagPie) : nullptr;
    }
    ve::Node* item(int index) const { return at(m_pKitchen->m_pItemArray, static_cast<std::size_t>(index)); }
    // A world point of the current pie, from its centre.
    ve::Vec2 onPie(int n, ve::Vec2 offset) const { return worldCentre(pie(n)) + offset; }

    void tapNode(ve::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tap(worldCentre(node));
    }
    void press(int n, int tag) { tapNode(button(n, tag)); }
    // A tap on the picker item, after as many drags of the column as bring it into view.
    void choose(int index)
    {
        for (int i = 0; i < 20; ++i) {
            float y = worldCentre(item(index)).y;
            float direction = y < 100 ? 1.0f : y > 640 ? -1.0f : 0.0f;
            if (direction == 0)
                break;
            std::vector<ve::Vec2> path;
            for (int k = 1; k <= 10; ++k)
                path.push_back(ve::Vec2(100, 375 + direction * 20.0f * static_cast<float>(k)));
            stroke(ve::Vec2(100, 375), path);
        }
        tapNode(item(index));
    }
    // A finger down at `from`, through each point in turn, and up at the last.
    void stroke(ve::Vec2 from, const std::vector<ve::Vec2>& path)
    {
        host().touchDown(1, from);
        step(1);
        for (ve::Vec2 p : path) {
            host().touchMove(1, p);
            step(1);
        }
        host().touchUp(1, path.empty() ? from : path.back());
        step(1);
    }
    void next(int n)
    {
        press(n, TagNext);
        advance(0.5f);
    }
    // From step 2: the knob set to `value` and let go, then the countdown to the door opening.
    void bake(float value = 0.1f)
    {
        ControlPotentiometer* knob = m_pKitchen->m_oven.getKnob();
        ASSERT_NE(knob, nullptr);
        knob->setValue(value);
        advance(value / 0.008f * 0.1f + 0.4f);
        ASSERT_TRUE(button(2, TagNext)->isVisible());
    }
    void toStepThree()
    {
        next(1);
        ASSERT_EQ(m_pKitchen->m_nStage, 2);
        bake();
        next(2);
        ASSERT_EQ(m_pKitchen->m_nStage, 3);
    }
    // A wavy stroke of colour `colour` across the baked pie, from `from` (an offset from the pie's centre).
    void paint(int colour, ve::Vec2 from, float length = 200)
    {
        choose(colour);
        std::vector<ve::Vec2> path;
        for (int i = 1; i <= 40; ++i) {
            float t = static_cast<float>(i) / 40;
            path.push_back(onPie(3, from + ve::Vec2(length * t, 12 * std::sin(t * 12))));
        }
        stroke(onPie(3, from), path);
    }
    bool effectLooping(const std::string& file) const
    {
        for (const ve::EffectState& effect : audio().effects)
            if (effect.file == file && effect.loop)
                return true;
        return false;
    }

    PaiScene* m_pKitchen = nullptr;
};

TEST_F(PaiSceneTest, FreshSceneShowsTheRawPieWithNextVisibleAndToppingOneSelected)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(m_pKitchen->m_nStage, 1);
    ASSERT_NE(pie(1), nullptr);
    EXPECT_TRUE(showsFrame(pie(1), "pai1.png"));
    ASSERT_NE(button(1, TagNext), nullptr);
    EXPECT_TRUE(button(1, TagNext)->isVisible());
    // The pie stands on the next button's top.
    EXPECT_EQ(pie(1)->getPosition(), ve::Vec2(1334.0f / 2, 104 + 440.0f / 2));

    ASSERT_EQ(m_pKitchen->m_pItemArray->count(), 12u);
    EXPECT_EQ(m_pKitchen->m_nSelectedIndex, 0);
    for (int i = 0; i < 12; ++i) {
        ve::Node* frame = item(i)->getChildByTag(TagHighlight);
        ASSERT_NE(frame, nullptr) << i;
        EXPECT_EQ(frame->isVisible(), i == 0) << i;
        EXPECT_EQ(frame->getContentSize(), ve::Size(160, 115)) << i;
    }
    // Twelve items of 110 points, less the background's 700 but for 20.
    EXPECT_EQ(m_pKitchen->m_nScrollLimit, 12 * 110 - 680);
    for (int tag : {TagUndo, TagTurn, TagTurnBack})
        EXPECT_FLOAT_EQ(button(1, tag)->getScale(), 1.5f) << tag;
    EXPECT_EQ(button(1, TagTurn)->getPositionY() - button(1, TagTurnBack)->getPositionY(), 64 + 30);
    EXPECT_EQ(button(1, TagEat), nullptr);
    EXPECT_EQ(audio().musicFile, "sound/pai_bgmusic.mp3");
    EXPECT_TRUE(audio().musicLooping);
    auto* music = dynamic_cast<ve::MenuItemToggle*>(button(1, TagMusic));
    ASSERT_NE(music, nullptr);
    tapNode(music);
    EXPECT_FALSE(shared::getInstance()->getMusicEnable());
}

TEST_F(PaiSceneTest, TapsPlaceToppingsOnlyInsideTheDropZoneWhereTheyWereTapped)
{
    ASSERT_NE(open(), nullptr);
    ve::Vec2 inZone = onPie(1, {-100, 60});
    tap(inZone);
    ASSERT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);
    ve::Node* first = at(m_pKitchen->m_pToppingArray, 0);
    EXPECT_TRUE(showsFrame(first, "big_guoding01.png"));
    EXPECT_EQ(first->getParent(), pie(1));
    EXPECT_EQ(first->getTag(), 0);
    EXPECT_EQ(first->convertToWorldSpace(ve::Vec2(50, 50)), inZone);
    EXPECT_EQ(audio().lastEffect, "sound/putdown.mp3");

    // Inside the pie's box but below the zone (which starts 80 points under the pie's centre), and beside it.
    tap(onPie(1, {0, -120}));
    tap(onPie(1, {-275, 60}));
    EXPECT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);

    // A tap on a picker item only moves the highlight; the next tap on the pie places that kind.
    choose(3);
    EXPECT_TRUE(item(3)->getChildByTag(TagHighlight)->isVisible());
    EXPECT_FALSE(item(0)->getChildByTag(TagHighlight)->isVisible());
    EXPECT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);
    tap(onPie(1, {120, 150}));
    ASSERT_EQ(m_pKitchen->m_pToppingArray->count(), 2u);
    EXPECT_TRUE(showsFrame(at(m_pKitchen->m_pToppingArray, 1), "big_guoding04.png"));
    EXPECT_EQ(m_pKitchen->m_vToppingIndexes, (std::vector<int>{0, 3}));
}

TEST_F(PaiSceneTest, OnlyAToppingOfTheSelectedKindIsDraggedAndOneDroppedOutsideGlidesBack)
{
    ASSERT_NE(open(), nullptr);
    ve::Vec2 spot = onPie(1, {0, 60});
    tap(spot);
    ve::Node* first = at(m_pKitchen->m_pToppingArray, 0);
    ve::Vec2 home = first->getPosition();

    // Another kind selected: a tap on the topping places a new one over it.
    choose(5);
    tap(spot);
    ASSERT_EQ(m_pKitchen->m_pToppingArray->count(), 2u);
    EXPECT_EQ(first->getPosition(), home);
    press(1, TagUndo);
    ASSERT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);

    // Its own kind: the drag takes it along, and a drop in the zone leaves it there.
    choose(0);
    stroke(spot, {spot + ve::Vec2(20, 10), spot + ve::Vec2(60, 40)});
    EXPECT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);
    EXPECT_EQ(first->getPosition(), home + ve::Vec2(60, 40));

    // Dropped outside the zone, it glides back to where this drag began in 0.2 s.
    ve::Vec2 moved = spot + ve::Vec2(60, 40);
    host().touchDown(1, moved);
    step(1);
    host().touchMove(1, moved + ve::Vec2(0, -250));
    step(1);
    EXPECT_EQ(first->getPosition(), home + ve::Vec2(60, -250 + 40));
    host().touchUp(1, moved + ve::Vec2(0, -250));
    step(1);
    EXPECT_NE(first->getPosition(), home + ve::Vec2(60, 40));
    advance(0.2f);
    EXPECT_EQ(first->getPosition(), home + ve::Vec2(60, 40));
}

TEST_F(PaiSceneTest, TurnAndUndoActOnTheNewestTopping)
{
    ASSERT_NE(open(), nullptr);
    tap(onPie(1, {-60, 60}));
    choose(1);
    tap(onPie(1, {60, 60}));
    ve::RefPtr<ve::Node> newest(at(m_pKitchen->m_pToppingArray, 1));
    // Turns add up.
    press(1, TagTurn);
    advance(0.2f);
    press(1, TagTurn);
    advance(0.2f);
    EXPECT_FLOAT_EQ(newest->getRotation(), 20);
    press(1, TagTurnBack);
    advance(0.2f);
    EXPECT_FLOAT_EQ(newest->getRotation(), 10);
    EXPECT_FLOAT_EQ(at(m_pKitchen->m_pToppingArray, 0)->getRotation(), 0);

    press(1, TagUndo);
    EXPECT_EQ(newest->getParent(), nullptr);
    EXPECT_EQ(m_pKitchen->m_vToppingIndexes, (std::vector<int>{0}));
    press(1, TagUndo);
    press(1, TagUndo);
    EXPECT_EQ(m_pKitchen->m_pToppingArray->count(), 0u);
    EXPECT_EQ(pie(1)->getChildrenCount(), 0u);
}

TEST_F(PaiSceneTest, ToppingsKeepTheirPlacesFromTheRawPieThroughTheOvenToTheBakedPie)
{
    ASSERT_NE(open(), nullptr);
    const ve::Vec2 offsets[] = {{-150, 40}, {0, 120}, {170, 0}};
    for (int i = 0; i < 3; ++i) {
        choose(i * 4);
        tap(onPie(1, offsets[i]));
    }
    std::vector<ve::Vec2> places;
    for (ve::Ref* topping : m_pKitchen->m_pToppingArray->objects())
        places.push_back(static_cast<ve::Node*>(topping)->getPosition());
    ASSERT_EQ(places.size(), 3u);

    next(1);
    ASSERT_EQ(m_pKitchen->m_nStage, 2);
    EXPECT_EQ(stepNode(1), nullptr) << "the step-1 node is dropped after its slide";
    ASSERT_NE(pie(2), nullptr);
    EXPECT_TRUE(shows(pie(2), "pai", 0));
    EXPECT_FALSE(button(2, TagNext)->isVisible());
    EXPECT_EQ(button(2, TagUndo), nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        ve::Node* topping = at(m_pKitchen->m_pToppingArray, i);
        EXPECT_EQ(topping->getParent(), pie(2));
        EXPECT_EQ(topping->getPosition(), places[i]);
        EXPECT_FLOAT_EQ(topping->getScale(), 1);
    }

    bake(0.2f);
    EXPECT_TRUE(shows(pie(2), "pai", 1));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(shows(at(m_pKitchen->m_pToppingArray, i), "pailater", i * 4)) << i;
    EXPECT_EQ(audio().lastEffect, "sound/kaoxiang_done.mp3");

    next(2);
    ASSERT_EQ(m_pKitchen->m_nStage, 3);
    EXPECT_EQ(stepNode(2), nullptr);
    ASSERT_NE(pie(3), nullptr);
    EXPECT_TRUE(shows(pie(3), "pai", 1));
    EXPECT_EQ(pie(3)->getPosition(), ve::Vec2(1334.0f / 2, 104 + 440.0f / 2));
    for (std::size_t i = 0; i < 3; ++i) {
        ve::Node* topping = at(m_pKitchen->m_pToppingArray, i);
        EXPECT_EQ(topping->getParent(), pie(3));
        EXPECT_EQ(topping->getPosition(), places[i]);
        EXPECT_TRUE(shows(topping, "pailater", i * 4));
    }
    EXPECT_EQ(m_pKitchen->m_pItemArray->count(), 33u);
    EXPECT_EQ(item(0)->getChildByTag(TagHighlight)->getContentSize(), ve::Size(160, 120));
    EXPECT_NE(button(3, TagEat), nullptr);
    EXPECT_FALSE(button(3, TagNext)->isVisible());

    // Baked toppings are not dragged: a touch on one with its kind selected at step 3 moves nothing.
    ve::Vec2 baked = at(m_pKitchen->m_pToppingArray, 1)->convertToWorldSpace(ve::Vec2(50, 50));
    choose(20);
    stroke(baked, {baked + ve::Vec2(40, 0), baked + ve::Vec2(80, 0)});
    EXPECT_EQ(at(m_pKitchen->m_pToppingArray, 1)->getPosition(), places[1]);
}

TEST_F(PaiSceneTest, StrokesPaintDabsAndTapsOrStrokesThatPaintedNothingLeaveNoCanvas)
{
    ASSERT_NE(open(), nullptr);
    toStepThree();
    EXPECT_EQ(m_pKitchen->m_pToppingArray->count(), 0u) << "a bare pie bakes too";

    // A still tap with a colour selected.
    choose(2);
    ve::Vec2 start = onPie(3, {-100, 50});
    host().touchDown(1, start);
    step(1);
    ASSERT_NE(pie(3)->getChildByTag(TagCanvas), nullptr) << "a stroke starts on the pie";
    EXPECT_TRUE(effectLooping("sound/huanaiyousi.mp3"));
    host().touchUp(1, start);
    step(1);
    EXPECT_EQ(pie(3)->getChildByTag(TagCanvas), nullptr);
    EXPECT_FALSE(effectLooping("sound/huanaiyousi.mp3"));
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 0u);

    // Moves that never go beyond 5 points paint nothing, and the empty stroke goes too.
    stroke(start, {start + ve::Vec2(3, 0), start + ve::Vec2(5, 0), start + ve::Vec2(2, 2)});
    EXPECT_EQ(pie(3)->getChildByTag(TagCanvas), nullptr);
    EXPECT_EQ(pie(3)->getChildByTag(TagStroke), nullptr);
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 0u);

    // The kitchen made canvases ahead as it arrived; the tap and the empty stroke took two, asked for again.
    ASSERT_EQ(m_pKitchen->m_spareCanvases.count(), 4u);
    paint(2, {-100, 50});
    EXPECT_EQ(m_pKitchen->m_spareCanvases.count(), 4u);
    ASSERT_EQ(m_pKitchen->m_pCreamArray->count(), 1u);
    auto* canvas = dynamic_cast<StrokeCanvas*>(at(m_pKitchen->m_pCreamArray, 0));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getTag(), TagStroke);
    EXPECT_EQ(canvas->getParent(), pie(3));
    EXPECT_EQ(canvas->getDabCount(), 40);
    EXPECT_EQ(canvas->getPixelsWide(), 580);
    EXPECT_FALSE(effectLooping("sound/huanaiyousi.mp3"));

    // The turn buttons leave a stroke alone; undo takes it away like any cream.
    press(3, TagTurn);
    advance(0.2f);
    EXPECT_FLOAT_EQ(canvas->getRotation(), 0);
    press(3, TagUndo);
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 0u);
    EXPECT_EQ(pie(3)->getChildByTag(TagStroke), nullptr);
}

TEST_F(PaiSceneTest, DecorationsArePlacedDraggedAndTurnedAndUndoGoesOnToTheBakedToppings)
{
    ASSERT_NE(open(), nullptr);
    choose(2);
    tap(onPie(1, {-120, 60}));
    choose(7);
    tap(onPie(1, {120, 60}));
    toStepThree();

    choose(20);
    tap(onPie(3, {0, 100}));
    ASSERT_EQ(m_pKitchen->m_pCreamArray->count(), 1u);
    ve::Node* decoration = at(m_pKitchen->m_pCreamArray, 0);
    EXPECT_TRUE(showsFrame(decoration, "naiyou21.png"));
    EXPECT_EQ(decoration->getTag(), 20);
    EXPECT_EQ(audio().lastEffect, "sound/jinaiyou.mp3");
    // A colour tapped on the pie places nothing.
    choose(4);
    tap(onPie(3, {100, 100}));
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 1u);

    choose(20);
    ve::Vec2 spot = onPie(3, {0, 100});
    stroke(spot, {spot + ve::Vec2(30, 0), spot + ve::Vec2(70, -20)});
    EXPECT_EQ(decoration->getPosition(), pie(3)->convertToNodeSpace(spot + ve::Vec2(70, -20)));
    press(3, TagTurnBack);
    advance(0.2f);
    EXPECT_FLOAT_EQ(decoration->getRotation(), -10);

    press(3, TagUndo);
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 0u);
    EXPECT_EQ(m_pKitchen->m_vToppingIndexes, (std::vector<int>{2, 7}));
    // With no cream left the turn goes to the newest baked topping, and undo removes it with its index.
    press(3, TagTurn);
    advance(0.2f);
    EXPECT_FLOAT_EQ(at(m_pKitchen->m_pToppingArray, 1)->getRotation(), 10);
    press(3, TagUndo);
    EXPECT_EQ(m_pKitchen->m_vToppingIndexes, (std::vector<int>{2}));
    ASSERT_EQ(m_pKitchen->m_pToppingArray->count(), 1u);
    EXPECT_TRUE(shows(at(m_pKitchen->m_pToppingArray, 0), "pailater", 2));
}

TEST_F(PaiSceneTest, ASecondPressOfNextDuringTheSlideLeadsNowhere)
{
    ASSERT_NE(open(), nullptr);
    ve::Node* next = button(1, TagNext);
    press(1, TagNext);
    step(6);
    ASSERT_NE(stepNode(1), nullptr) << "still sliding";
    tapNode(next);
    advance(1.0f);
    EXPECT_EQ(m_pKitchen->m_nStage, 2);
    ASSERT_NE(stepNode(2), nullptr);
    int ovens = 0;
    for (ve::Node* child : stepNode(2)->getChildren())
        ovens += child->getTag() == 23 ? 1 : 0;
    EXPECT_EQ(ovens, 1);
}

// The system may take a finger away: a stroke under way ends as at a lift, its squeeze sound with it, and a
// dragged decoration goes back to where its drag began.
TEST_F(PaiSceneTest, ACancelledTouchEndsTheStrokeAndSendsTheDraggedItemBack)
{
    ASSERT_NE(open(), nullptr);
    toStepThree();
    choose(1);
    TouchDriver finger;
    ve::Vec2 start = onPie(3, {-100, 60});
    finger.began(start);
    for (int i = 1; i <= 5; ++i)
        finger.moved(start + ve::Vec2(12.0f * static_cast<float>(i), 0));
    ASSERT_TRUE(effectLooping("sound/huanaiyousi.mp3"));
    finger.cancelled();
    EXPECT_FALSE(effectLooping("sound/huanaiyousi.mp3"));
    EXPECT_EQ(pie(3)->getChildByTag(TagCanvas), nullptr);
    ASSERT_EQ(m_pKitchen->m_pCreamArray->count(), 1u);
    EXPECT_EQ(at(m_pKitchen->m_pCreamArray, 0)->getTag(), TagStroke);

    choose(17);
    ve::Vec2 spot = onPie(3, {80, 120});
    tap(spot);
    ve::Node* decoration = at(m_pKitchen->m_pCreamArray, 1);
    ve::Vec2 home = decoration->getPosition();
    finger.began(spot);
    finger.moved(spot + ve::Vec2(60, -40));
    EXPECT_EQ(decoration->getPosition(), home + ve::Vec2(60, -40));
    finger.cancelled();
    advance(0.25f);
    EXPECT_EQ(decoration->getPosition(), home);
    EXPECT_EQ(m_pKitchen->m_pCreamArray->count(), 2u);
}

TEST_F(PaiSceneTest, HomeGoesBackToTheMenuFromEveryStep)
{
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(open(), nullptr);
        if (n >= 2)
            next(1);
        if (n >= 3) {
            bake();
            next(2);
        }
        ASSERT_EQ(m_pKitchen->m_nStage, n);
        EXPECT_EQ(m_pKitchen->m_spareCanvases.count(), 4u) << n;
        press(n, 14);
        step(1);
        EXPECT_EQ(m_pKitchen->m_spareCanvases.count(), 0u) << "the fade out lets them go, " << n;
        advance(0.8f);
        EXPECT_NE(runningLayer<MainScene>(), nullptr) << n;
    }
}

// Without any content the kitchen still opens, takes touches and goes through its three steps.
using PaiSceneWithoutContentTest = WithoutContent<PaiSceneTest>;

TEST_F(PaiSceneWithoutContentTest, EveryStepBuildsAndTakesTouchesWithoutItsPictures)
{
    ASSERT_NE(open(), nullptr);
    auto touchEverywhere = [this] {
        for (ve::Vec2 p : {ve::Vec2(100, 375), ve::Vec2(667, 330), ve::Vec2(667, 200), ve::Vec2(1200, 700)})
            stroke(p, {p + ve::Vec2(10, 5), p + ve::Vec2(40, 20)});
    };
    touchEverywhere();
    m_pKitchen->textureRemove();
    m_pKitchen->rotate(false);
    m_pKitchen->gotoNext(2);
    advance(0.5f);
    EXPECT_EQ(m_pKitchen->m_nStage, 2);
    m_pKitchen->rotateDone();
    m_pKitchen->gotoNext(3);
    advance(0.5f);
    EXPECT_EQ(m_pKitchen->m_nStage, 3);
    touchEverywhere();
    m_pKitchen->menuCallback(nullptr);
    step(2);
}

// Where a node's content box lies in world points (no rotation on the way up).
ve::Rect worldBox(ve::Node* node)
{
    const ve::Size& size = node->getContentSize();
    ve::Vec2 a = node->convertToWorldSpace({0, 0});
    ve::Vec2 b = node->convertToWorldSpace({size.width, size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

class PaiSceneScreenTest : public PaiSceneTest, public ::testing::WithParamInterface<float> {
protected:
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(GetParam(), 750); }
};

// On every screen width the game supports, the oven (the turkey's too: it is the same oven under the same
// button bar) stands whole on the screen below the home button and the music switch, with its knob on it, and
// the knob turns under a finger that circles the dial where it is drawn.
TEST_P(PaiSceneScreenTest, TheOvenFitsBelowTheCornerButtonsAndItsKnobTurnsWhereItIsDrawn)
{
    ASSERT_NE(open(), nullptr);
    next(1);
    ve::Sprite* oven = m_pKitchen->m_oven.getOven();
    ControlPotentiometer* knob = m_pKitchen->m_oven.getKnob();
    ASSERT_TRUE(oven && knob && button(2, TagHome) && button(2, TagMusic));
    const float width = GetParam();
    const ve::Rect screen(0, 0, width, 750);
    const ve::Rect box = worldBox(oven);
    EXPECT_TRUE(screen.containsPoint(box.origin) && screen.containsPoint({box.getMaxX(), box.getMaxY()}))
        << "oven at " << box.origin.x << ", " << box.origin.y << " size " << box.size.width << " x " << box.size.height;
    for (int tag : {TagHome, TagMusic})
        EXPECT_FALSE(box.intersectsRect(button(2, tag)->getBoundingBox())) << "the oven lies under button " << tag;
    // The dial's picture is the knob's child at the back.
    ve::Node* track = nullptr;
    for (ve::Node* child : knob->getChildren())
        if (child->getLocalZOrder() == 0)
            track = child;
    ASSERT_NE(track, nullptr);
    const ve::Rect dial = worldBox(track);
    EXPECT_TRUE(box.containsPoint(dial.origin) && box.containsPoint({dial.getMaxX(), dial.getMaxY()}));

    // A quarter turn, from the top of the dial round to its right.
    const ve::Vec2 centre(dial.getMidX(), dial.getMidY());
    const float r = dial.size.width * 0.35f;
    host().touchDown(1, centre + ve::Vec2(0, r));
    step(1);
    for (int i = 1; i <= 6; ++i) {
        const float a = static_cast<float>(M_PI) / 2 * (1 - static_cast<float>(i) / 6);
        host().touchMove(1, centre + ve::Vec2(std::cos(a) * r, std::sin(a) * r));
        step(1);
    }
    EXPECT_TRUE(knob->isSelected());
    EXPECT_NEAR(knob->getValue(), 0.25f, 0.05f);
    host().touchUp(1, centre + ve::Vec2(r, 0));
    step(1);
}

INSTANTIATE_TEST_SUITE_P(KitchenScreens, PaiSceneScreenTest,
                         ::testing::Values(854.0f, 1000.0f, 1136.0f, 1334.0f, 2048.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "Width" + std::to_string(static_cast<int>(info.param));
                         });

// Read back at the game's own window size, one pixel a design point.
class PaiSceneRunTest : public PaiSceneTest {
protected:
    Surface surface() const override { return Surface::Full; }
};

// From the menu's pie button: toppings, the oven, cream strokes and decorations, and the pie eaten at the table,
// with a picture after each step. The stroke shows in the snapshot at the pie's place, and a bite cuts it.
TEST_F(PaiSceneRunTest, ScriptedRunBakesADecoratedPieAndEatsItAtTheTable)
{
    screenshot("pie-0-menu");
    tapNode(findByTag(runningLayer<MainScene>(), 21));
    advance(0.8f);
    m_pKitchen = runningLayer<PaiScene>();
    ASSERT_NE(m_pKitchen, nullptr);
    screenshot("pie-1-raw");

    const struct {
        int kind;
        ve::Vec2 offset;
    } toppings[] = {{0, {-170, 40}}, {0, {-60, 150}}, {3, {90, 60}}, {5, {200, 130}}, {8, {-10, 10}}, {10, {150, -20}}};
    for (const auto& t : toppings) {
        choose(t.kind);
        tap(onPie(1, t.offset));
    }
    press(1, TagTurn);
    advance(0.2f);
    screenshot("pie-2-toppings");

    next(1);
    screenshot("pie-3-oven");
    m_pKitchen->m_oven.getKnob()->setValue(0.16f);
    advance(1.0f);
    screenshot("pie-4-baking");
    advance(1.2f);
    ASSERT_TRUE(button(2, TagNext)->isVisible());
    advance(0.5f);
    screenshot("pie-5-baked");

    next(2);
    screenshot("pie-6-cream");
    paint(0, {-230, 100}, 440);
    paint(5, {-200, 30}, 380);
    choose(18);
    tap(onPie(3, {-40, 190}));
    choose(25);
    tap(onPie(3, {140, 170}));
    step(2);
    screenshot("pie-7-decorated");
    ASSERT_EQ(m_pKitchen->m_pCreamArray->count(), 4u);

    // Where the first stroke's middle lies, in the pie's own points.
    ve::Vec2 creamInPie = pie(3)->convertToNodeSpace(onPie(3, {-10, 100}));
    press(3, TagEat);
    shared* state = shared::getInstance();
    ASSERT_NE(state->m_pPaiSprite, nullptr);
    EXPECT_EQ(state->m_pPaiSprite->getContentSize(), ve::Size(560, 440));
    advance(1.0f);
    auto* table = runningLayer<EatScene>();
    ASSERT_NE(table, nullptr);
    screenshot("pie-8-table");

    auto* clip = dynamic_cast<ve::ClippingNode*>(table->getChildByTag(EatScene::PaiTag));
    ASSERT_NE(clip, nullptr);
    ve::Node* dish = clip->getChildByTag(EatScene::PaiTag);
    ASSERT_NE(dish, nullptr);
    EXPECT_EQ(dish->getPosition(), table->getChildByTag(17)->getPosition());
    ve::Vec2 cream = dish->convertToWorldSpace(creamInPie);
    auto pixel = [this](ve::Vec2 p) {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(host().readPixels(rgba, width, height));
        std::size_t i =
            (static_cast<std::size_t>(height - 1 - static_cast<int>(p.y)) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(p.x)) *
            4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // What the table shows there without the pie, which a bite lays bare.
    clip->setVisible(false);
    step(1);
    std::vector<int> bare = pixel(cream);
    clip->setVisible(true);
    step(1);
    // Cream colour 1 is white: the stroke shows, whiter than the baked crust around it.
    std::vector<int> before = pixel(cream);
    EXPECT_GT(before[0] + before[1] + before[2], 3 * 225) << before[0] << "," << before[1] << "," << before[2];
    tap(cream);
    step(1);
    screenshot("pie-9-bitten");
    std::vector<int> after = pixel(cream);
    EXPECT_NE(after, before) << "the bite cuts the cream away";
    EXPECT_EQ(after, bare);
}

} // namespace
