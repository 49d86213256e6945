// The turkey kitchen through the real game: the AppDelegate's launch, the headless host's touches and frames,
// the generated pictures, atlases and animations. Each test opens the kitchen straight from the menu's scene
// unless it is about the road from the menu.
#include "GameFixture.h"
#include "TempDir.h"

#include "ControlPotentiometer.h"
#include "EatScene.h"
#include "MainScene.h"
#include "ScrollViewS.h"
#include "TurkeyScene.h"
#include "shared.h"

#include "ve/base/Array.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Sprite.h"
#include "ve/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

ve::SpriteFrame* animationFrame(const char* animation, std::size_t index)
{
    ve::Animation* found = ve::AnimationCache::getInstance()->getAnimation(animation);
    return found && index < found->getFrames().size() ? found->getFrames().at(index) : nullptr;
}

bool shows(ve::Node* node, const char* animation, std::size_t index)
{
    auto* sprite = dynamic_cast<ve::Sprite*>(node);
    ve::SpriteFrame* frame = animationFrame(animation, index);
    return sprite && frame && sprite->isFrameDisplayed(frame);
}

// What lrand48 draws after srand48(seed), from a generator of its own so that the game's is left alone.
std::vector<long> drawsAfterSeed(long seed, std::size_t count)
{
    unsigned short state[3] = {0x330E, static_cast<unsigned short>(seed & 0xffff),
                               static_cast<unsigned short>((seed >> 16) & 0xffff)};
    std::vector<long> draws;
    for (std::size_t i = 0; i < count; ++i)
        draws.push_back(nrand48(state));
    return draws;
}

// How many different points there are among these.
std::size_t distinct(std::vector<ve::Vec2> points)
{
    std::sort(points.begin(), points.end(),
              [](ve::Vec2 a, ve::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return static_cast<std::size_t>(std::unique(points.begin(), points.end()) - points.begin());
}

ve::Sprite* spriteAt(ve::Array* array, std::size_t index)
{
    return static_cast<ve::Sprite*>(array->objectAtIndex(index));
}

class TurkeySceneTest : public GameFixture {
protected:
    TurkeyScene* open()
    {
        runScene(TurkeyScene::scene());
        m_pKitchen = runningLayer<TurkeyScene>();
        EXPECT_NE(m_pKitchen, nullptr);
        return m_pKitchen;
    }

    ve::Size win() const { return ve::Director::getInstance()->getWinSize(); }
    ve::Node* stepMenu(ve::Node* step) const { return step->getChildByTag(14); }
    ve::Node* panMenu() const { return stepMenu(m_pKitchen->m_pPanNode); }
    ve::Node* trayMenu() const { return stepMenu(m_pKitchen->m_pTrayNode); }
    ve::Node* ovenMenu() const { return stepMenu(m_pKitchen->m_pOvenNode); }
    ve::Node* pan() const { return m_pKitchen->m_pPanNode->getChildByTag(25); }
    ve::Node* spatula() const { return m_pKitchen->getChildByTag(39); }
    ve::MenuItemToggle* power() const { return dynamic_cast<ve::MenuItemToggle*>(panMenu()->getChildByTag(24)); }
    ScrollViewS* picker() const { return dynamic_cast<ScrollViewS*>(m_pKitchen->m_pPanNode->getChildByTag(20)); }
    ve::Node* column() const { return picker()->getContainer()->getChildByTag(21); }
    ve::Node* item(int index) const { return spriteAt(m_pKitchen->m_pItemArray, static_cast<std::size_t>(index)); }
    ve::Node* rawTurkey() const { return m_pKitchen->m_pTrayNode->getChildByTag(28); }
    ve::Node* ovenTurkey() const { return m_pKitchen->m_oven.getTray()->getChildByTag(38); }
    ControlPotentiometer* knob() const { return m_pKitchen->m_oven.getKnob(); }
    ve::Node* eatButton() const { return ovenMenu()->getChildByTag(17); }

    // The files of the effects that loop, in the order they started.
    std::vector<std::string> loopingEffects() const
    {
        std::vector<std::string> files;
        for (const ve::EffectState& effect : audio().effects)
            if (effect.loop)
                files.push_back(effect.file);
        return files;
    }
    void tapNode(ve::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tap(worldCentre(node));
    }
    void pick(std::initializer_list<int> indexes)
    {
        for (int index : indexes)
            tapNode(item(index));
    }
    // Power on, spatula up, one stir across the pan, power off.
    void fry()
    {
        tapNode(power());
        tapNode(spatula());
        ve::Vec2 centre = worldCentre(pan());
        host().touchDown(1, centre);
        step(1);
        host().touchMove(1, centre + ve::Vec2(40, 0));
        step(1);
        host().touchUp(1, centre + ve::Vec2(40, 0));
        step(1);
        tapNode(power());
    }
    // Next, and the 0.4 s slide with the rebuilding after it.
    void next(ve::Node* menu)
    {
        tapNode(menu->getChildByTag(18));
        advance(0.5f);
    }
    void toStepTwo(std::initializer_list<int> indexes)
    {
        pick(indexes);
        fry();
        next(panMenu());
        ASSERT_EQ(m_pKitchen->m_nStage, 2);
    }
    void toStepThree()
    {
        next(trayMenu());
        ASSERT_EQ(m_pKitchen->m_nStage, 3);
    }
    // A finger that goes round the knob's centre from 12 o'clock, clockwise by `degrees`, in steps of 10
    // degrees at most; `release` lifts it.
    void turnKnob(float degrees, bool release = true, float startDegrees = 0)
    {
        ve::Vec2 centre = knob()->convertToWorldSpace(ve::Vec2());
        auto at = [centre](float deg) {
            float rad = deg * kPi / 180;
            return centre + ve::Vec2(std::sin(rad), std::cos(rad)) * 50;
        };
        host().touchDown(2, at(startDegrees));
        step(1);
        int steps = static_cast<int>(std::ceil(std::abs(degrees) / 10));
        for (int i = 1; i <= steps; ++i) {
            host().touchMove(2, at(startDegrees + degrees * static_cast<float>(i) / static_cast<float>(steps)));
            step(1);
        }
        if (release) {
            host().touchUp(2, at(startDegrees + degrees));
            step(1);
        }
    }

    TurkeyScene* m_pKitchen = nullptr;
    // The whole road of a turkey from the menu to the table, calling `shot` after each step.
    void playFromTheMenuToTheTable(const std::function<void(const char*)>& shot)
    {
        shot("turkey-0-menu");
        ve::Node* turkeyButton = findByTag(runningLayer<MainScene>(), 22);
        ASSERT_NE(turkeyButton, nullptr);
        tapNode(turkeyButton);
        advance(0.8f);
        m_pKitchen = runningLayer<TurkeyScene>();
        ASSERT_NE(m_pKitchen, nullptr);
        shot("turkey-1-picker");

        pick({0, 2, 4});
        tapNode(power());
        tapNode(spatula());
        step(30);
        shot("turkey-2-stirring");
        ve::Vec2 centre = worldCentre(pan());
        host().drag(centre, centre + ve::Vec2(80, -40), 0.5f);
        tapNode(power());
        step(2);
        shot("turkey-3-fried");

        next(panMenu());
        shot("turkey-4-tray");
        for (int i = 0; i < 5; ++i)
            tap(ve::Vec2(150, 100));
        tapNode(trayMenu()->getChildByTag(31));
        advance(0.25f);
        for (int i = 0; i < 4; ++i)
            tapNode(trayMenu()->getChildByTag(32));
        advance(0.3f);
        shot("turkey-5-seasoned");
        tapNode(trayMenu()->getChildByTag(29));
        step(2);
        shot("turkey-6-foil");

        toStepThree();
        shot("turkey-7-oven");
        turnKnob(90, false);
        shot("turkey-8-knob");
        host().touchUp(2, knob()->convertToWorldSpace(ve::Vec2(50, 0)));
        advance(3.0f);
        shot("turkey-9-roasting");
        advance(4.0f);
        ASSERT_TRUE(eatButton()->isVisible());
        advance(1.0f);
        shot("turkey-10-roasted");

        tapNode(eatButton());
        advance(1.0f);
        ASSERT_NE(runningLayer<EatScene>(), nullptr);
        shot("turkey-11-table");
    }
};

TEST_F(TurkeySceneTest, FreshSceneShowsStepOneWithItemOneHighlightedAndTheStoveCold)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(m_pKitchen->m_nStage, 1);
    ASSERT_EQ(m_pKitchen->m_pItemArray->count(), 20u);
    EXPECT_EQ(m_pKitchen->m_nSelectedIndex, 0);
    for (int i = 0; i < 20; ++i) {
        ve::Node* highlight = item(i)->getChildByTag(22);
        ASSERT_NE(highlight, nullptr) << i;
        EXPECT_EQ(highlight->isVisible(), i == 0) << i;
    }
    // The 20 items of 120 points touch; the column may rise by their height less its own plus 25.
    EXPECT_FLOAT_EQ(m_pKitchen->m_fScrollLimit, 20 * 120 - column()->getContentSize().height + 25);
    EXPECT_FLOAT_EQ(item(1)->getPositionY(), item(0)->getPositionY() - 120);

    EXPECT_FALSE(m_pKitchen->getNextIsVisible());
    ASSERT_NE(spatula(), nullptr);
    EXPECT_FALSE(spatula()->isVisible());
    EXPECT_EQ(power()->getSelectedIndex(), 0u);
    ASSERT_NE(pan()->getChildByTag(26), nullptr);
    EXPECT_EQ(m_pKitchen->m_pPanNode->getChildByTag(23)->getPosition(),
              ve::Vec2(win().width / 2, 104 + 330.0f / 2 + 50));
    EXPECT_EQ(pan()->getPosition(), ve::Vec2(win().width / 2, 104 + 330.0f / 2));

    // This screen is neither 768 high nor 2048 wide: the undo button and the picker are enlarged.
    EXPECT_FLOAT_EQ(panMenu()->getChildByTag(19)->getScale(), 1.5f);
    EXPECT_FALSE(picker()->isTouchEnabled());
    EXPECT_EQ(audio().musicFile, "sound/turkey_bgmusic.mp3");
    EXPECT_TRUE(audio().musicLooping);
    auto* music = dynamic_cast<ve::MenuItemToggle*>(panMenu()->getChildByTag(16));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getSelectedIndex(), 0u);
}

TEST_F(TurkeySceneTest, WithMusicOffTheMusicToggleStartsOnItsOffPicture)
{
    shared::getInstance()->openMusic(false);
    ASSERT_NE(open(), nullptr);
    auto* music = dynamic_cast<ve::MenuItemToggle*>(panMenu()->getChildByTag(16));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getSelectedIndex(), 1u);
    tapNode(music);
    EXPECT_TRUE(shared::getInstance()->getMusicEnable());
}

TEST_F(TurkeySceneTest, ADragOfThirtyPointsScrollsButAddsNothingWhileShorterOnesArePicks)
{
    ASSERT_NE(open(), nullptr);
    ve::Vec2 start = worldCentre(item(2));
    // Six moves of 5 points: the first only lifts the column off its lower bound to 1, the rest scroll.
    host().touchDown(1, start);
    step(1);
    for (int i = 1; i <= 6; ++i) {
        host().touchMove(1, start + ve::Vec2(0, 5.0f * i));
        step(1);
    }
    host().touchUp(1, start + ve::Vec2(0, 30));
    step(1);
    EXPECT_FLOAT_EQ(column()->getPositionY(), 1 + 5 * 5);
    EXPECT_EQ(m_pKitchen->m_pPanArray->count(), 0u);
    EXPECT_TRUE(item(0)->getChildByTag(22)->isVisible());

    // A touch that ends less than 30 points away is a tap, even when it ends off the item; one that ends
    // 30 points away is not (without moves the column stays put).
    struct Case {
        ve::Vec2 offset;
        bool picks;
    };
    const Case cases[] = {{{29, 0}, true}, {{0, -29.5f}, true}, {{30, 0}, false}, {{18, 24}, false}};
    for (const Case& c : cases) {
        std::size_t before = m_pKitchen->m_pPanArray->count();
        host().touchDown(1, worldCentre(item(3)));
        step(1);
        host().touchUp(1, worldCentre(item(3)) + c.offset);
        step(1);
        EXPECT_EQ(m_pKitchen->m_pPanArray->count(), before + (c.picks ? 1 : 0)) << c.offset.x << "," << c.offset.y;
    }
    EXPECT_TRUE(item(3)->getChildByTag(22)->isVisible());
    EXPECT_FALSE(item(0)->getChildByTag(22)->isVisible());
    EXPECT_EQ(audio().lastEffect, "sound/putdown.mp3");
}

TEST_F(TurkeySceneTest, TheColumnStopsAtItsBoundsOneEventLate)
{
    ASSERT_NE(open(), nullptr);
    ve::Node* col = column();
    float limit = m_pKitchen->m_fScrollLimit;
    ve::Vec2 start = worldCentre(item(4));
    host().touchDown(1, start);
    step(1);
    // Down past the lower bound: the first move puts the column at 1, the next moves it by its travel.
    host().touchMove(1, start + ve::Vec2(0, -40));
    step(1);
    EXPECT_FLOAT_EQ(col->getPositionY(), 1);
    host().touchMove(1, start + ve::Vec2(0, -80));
    step(1);
    EXPECT_FLOAT_EQ(col->getPositionY(), -39);
    host().touchMove(1, start + ve::Vec2(0, -70));
    step(1);
    EXPECT_FLOAT_EQ(col->getPositionY(), 1);
    host().touchUp(1, start);
    step(1);

    col->setPositionY(limit - 10);
    host().touchDown(1, start);
    step(1);
    host().touchMove(1, start + ve::Vec2(0, 50));
    step(1);
    EXPECT_FLOAT_EQ(col->getPositionY(), limit + 40);
    host().touchMove(1, start + ve::Vec2(0, 60));
    step(1);
    EXPECT_FLOAT_EQ(col->getPositionY(), limit - 1);
    host().touchUp(1, start);
    step(1);
}

TEST_F(TurkeySceneTest, UndoThenANewPickStillCooksEveryPieceIntoItsOwnPicture)
{
    ASSERT_NE(open(), nullptr);
    pick({2, 4, 0, 3});
    tapNode(panMenu()->getChildByTag(19));
    tapNode(panMenu()->getChildByTag(19));
    pick({1});
    ASSERT_EQ(m_pKitchen->m_vPanIndexes, (std::vector<int>{2, 4, 1}));
    ASSERT_EQ(m_pKitchen->m_pPanArray->count(), 3u);
    EXPECT_EQ(pan()->getChildrenCount(), 1u + 3u); // the oil layer and the pieces
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(spriteAt(m_pKitchen->m_pPanArray, i)->getContentDescription(), std::string(i == 2   ? "sui02.png"
                                                                                             : i == 0 ? "sui03.png"
                                                                                                      : "sui05.png"));

    fry();
    const int cooked[] = {2, 4, 1};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(shows(spriteAt(m_pKitchen->m_pPanArray, i), "chengshu", static_cast<std::size_t>(cooked[i]))) << i;

    // Undo still works once frying is done; a pick only moves the highlight.
    tapNode(panMenu()->getChildByTag(19));
    EXPECT_EQ(m_pKitchen->m_pPanArray->count(), 2u);
    pick({4});
    EXPECT_EQ(m_pKitchen->m_pPanArray->count(), 2u);
    EXPECT_TRUE(item(4)->getChildByTag(22)->isVisible());
}

TEST_F(TurkeySceneTest, TheSpatulaOnceUpCapturesEveryTouchUntilTheStoveGoesOff)
{
    ASSERT_NE(open(), nullptr);
    pick({0, 1});
    ASSERT_EQ(m_pKitchen->m_pPanArray->count(), 2u);
    // A tap on the spatula's place while the stove is off does nothing.
    tap(worldCentre(spatula()));
    EXPECT_FLOAT_EQ(spatula()->getRotation(), 0);

    tapNode(power());
    EXPECT_EQ(power()->getSelectedIndex(), 1u);
    EXPECT_TRUE(spatula()->isVisible());
    EXPECT_EQ(loopingEffects(), (std::vector<std::string>{"sound/turkey_work.mp3", "sound/turkey_chaocai.mp3"}));

    tapNode(spatula());
    ve::Vec2 corner = pan()->getPosition() + ve::Vec2(480.0f / 2, 380.0f / 2);
    EXPECT_FLOAT_EQ(spatula()->getRotation(), -150);
    EXPECT_TRUE(static_cast<ve::Sprite*>(spatula())->isFlippedX());
    EXPECT_EQ(spatula()->getPosition(), corner);
    ve::Node* hand = m_pKitchen->getChildByTag(40);
    ASSERT_NE(hand, nullptr);
    // One frame of its stroke has run.
    EXPECT_NEAR(hand->getPositionX(), pan()->getPositionX(), 1);
    EXPECT_NEAR(hand->getPositionY(), pan()->getPositionY() + 380.0f / 2, 1);

    // A drag over the picker no longer scrolls; a drag in the pan stirs; every touch end puts the spatula
    // back at the pan's corner.
    ve::Vec2 onPicker = worldCentre(item(3));
    host().touchDown(1, onPicker);
    step(1);
    for (int i = 1; i <= 4; ++i) {
        host().touchMove(1, onPicker + ve::Vec2(0, 20.0f * i));
        step(1);
    }
    host().touchUp(1, onPicker + ve::Vec2(0, 80));
    step(1);
    EXPECT_FLOAT_EQ(column()->getPositionY(), 0);
    EXPECT_EQ(m_pKitchen->getChildByTag(40), nullptr) << "the first move takes the hint away";
    EXPECT_EQ(spatula()->getPosition(), corner);

    ve::Vec2 inPan = worldCentre(pan());
    host().touchDown(1, inPan);
    step(1);
    host().touchMove(1, inPan + ve::Vec2(30, 10));
    step(1);
    EXPECT_EQ(spatula()->getPosition(), inPan + ve::Vec2(30, 10));
    host().touchMove(1, inPan + ve::Vec2(60, 20));
    step(1);
    EXPECT_FLOAT_EQ(spriteAt(m_pKitchen->m_pPanArray, 0)->getRotation(), 1.0f);
    EXPECT_FLOAT_EQ(spriteAt(m_pKitchen->m_pPanArray, 1)->getRotation(), 1.0f);
    host().touchUp(1, inPan);
    step(1);
    EXPECT_EQ(spatula()->getPosition(), corner);
    // The oil fades out over a second and goes.
    advance(1.1f);
    EXPECT_EQ(pan()->getChildByTag(26), nullptr);

    tapNode(power());
    EXPECT_EQ(spatula(), nullptr);
    EXPECT_TRUE(m_pKitchen->getNextIsVisible());
    EXPECT_EQ(power()->getSelectedIndex(), 0u);
    EXPECT_EQ(audio().lastEffect, "sound/turkey_power.mp3");
    for (const ve::EffectState& effect : audio().effects)
        EXPECT_FALSE(effect.loop) << effect.file;

    // The stove cannot be lit again: the toggle snaps back without a sound.
    unsigned started = audio().effectsStarted;
    tapNode(power());
    EXPECT_EQ(power()->getSelectedIndex(), 0u);
    EXPECT_EQ(audio().effectsStarted, started);
    // And the picker scrolls again.
    host().touchDown(1, onPicker);
    step(1);
    host().touchMove(1, onPicker + ve::Vec2(0, 10));
    step(1);
    host().touchMove(1, onPicker + ve::Vec2(0, 20));
    step(1);
    host().touchUp(1, onPicker + ve::Vec2(0, 20));
    step(1);
    EXPECT_FLOAT_EQ(column()->getPositionY(), 11);
}

// The hint of three 2 s strokes, waited out without a stir, ends like one a stir takes away: the oil goes too.
TEST_F(TurkeySceneTest, AHandHintThatRunsOutAlsoFadesTheOil)
{
    ASSERT_NE(open(), nullptr);
    tapNode(power());
    tapNode(spatula());
    ASSERT_NE(m_pKitchen->getChildByTag(40), nullptr);
    advance(5.9f);
    ASSERT_NE(m_pKitchen->getChildByTag(40), nullptr);
    ASSERT_NE(pan()->getChildByTag(26), nullptr);
    EXPECT_EQ(pan()->getChildByTag(26)->getOpacity(), 255);
    advance(0.2f);
    EXPECT_EQ(m_pKitchen->getChildByTag(40), nullptr);
    ASSERT_NE(pan()->getChildByTag(26), nullptr);
    EXPECT_LT(pan()->getChildByTag(26)->getOpacity(), 255) << "fading";
    advance(1.0f);
    EXPECT_EQ(pan()->getChildByTag(26), nullptr);
}

// Going to the background stops every effect; coming back, what is still going on sounds again: the stove's
// two loops while it is on, the oven's working loop while it counts down, and nothing once they are done.
TEST_F(TurkeySceneTest, TheStoveAndTheOvenSoundAgainWhenTheAppComesBack)
{
    auto awayAndBack = [this] {
        host().background();
        step(1);
        EXPECT_TRUE(audio().effects.empty());
        host().foreground();
        step(1);
    };
    const std::vector<std::string> stove = {"sound/turkey_work.mp3", "sound/turkey_chaocai.mp3"};
    const std::vector<std::string> oven = {"sound/kaoxiang_work.mp3"};
    ASSERT_NE(open(), nullptr);
    pick({0});
    tapNode(power());
    ASSERT_EQ(loopingEffects(), stove);
    awayAndBack();
    EXPECT_EQ(loopingEffects(), stove);
    tapNode(power());
    awayAndBack();
    EXPECT_TRUE(loopingEffects().empty()) << "the frying is done";

    next(panMenu());
    toStepThree();
    turnKnob(36); // 2.5 s
    ASSERT_EQ(loopingEffects(), oven);
    awayAndBack();
    EXPECT_EQ(loopingEffects(), oven);
    advance(3.0f);
    ASSERT_TRUE(eatButton()->isVisible());
    awayAndBack();
    EXPECT_TRUE(loopingEffects().empty()) << "the roast is done";
}

TEST_F(TurkeySceneTest, StepTwoShowsTheHalfSizePanAndTapsOneToFourMoveOnePieceTheFifthAllTheRest)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0, 1, 2, 3, 4, 2, 1});
    ASSERT_EQ(m_pKitchen->m_pPanArray->count(), 7u);
    EXPECT_EQ(m_pKitchen->m_pPanNode->getPosition(), ve::Vec2(-win().width, 0));
    EXPECT_EQ(m_pKitchen->m_pPanNode->getLocalZOrder(), 4);
    EXPECT_EQ(worldCentre(pan()), ve::Vec2(150, 100));
    EXPECT_FLOAT_EQ(pan()->getScale(), 0.5f);
    ASSERT_NE(trayMenu()->getChildByTag(18), nullptr);
    EXPECT_TRUE(trayMenu()->getChildByTag(18)->isVisible());
    ASSERT_NE(rawTurkey(), nullptr);

    const std::vector<int> indexes = m_pKitchen->m_vPanIndexes;
    for (int tapNumber = 1; tapNumber <= 5; ++tapNumber) {
        tap(ve::Vec2(150, 100));
        advance(0.3f);
        std::size_t moved = tapNumber < 5 ? static_cast<std::size_t>(tapNumber) : 7u;
        EXPECT_EQ(m_pKitchen->m_nPanTapCount, tapNumber);
        EXPECT_EQ(m_pKitchen->m_pPanArray->count(), 7u - moved) << "tap " << tapNumber;
        EXPECT_EQ(m_pKitchen->m_pTurkeyItems->count(), moved) << "tap " << tapNumber;
    }
    // The last piece in went first; every turkey item shows its piece's cooked picture.
    ASSERT_EQ(m_pKitchen->m_pTurkeyItems->count(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        ve::Sprite* placed = spriteAt(m_pKitchen->m_pTurkeyItems, i);
        ve::SpriteFrame* cooked = animationFrame("chengshu", static_cast<std::size_t>(indexes[6 - i]));
        ASSERT_NE(cooked, nullptr);
        EXPECT_EQ(placed->getTextureRect(), cooked->getRect()) << i;
        EXPECT_EQ(placed->getParent(), rawTurkey());
        EXPECT_EQ(placed->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(placed->getScale(), 0.3f);
        EXPECT_EQ(placed->getPosition(), ve::Vec2(520.0f / 2 + 115, 400.0f / 2 - 10));
    }
    EXPECT_EQ(pan()->getChildrenCount(), 0u);
}

TEST_F(TurkeySceneTest, TapsOnThePanWhileItSlidesAwayAreIgnoredAndItsNextButtonLeadsNowhere)
{
    ASSERT_NE(open(), nullptr);
    pick({0, 1});
    fry();
    tapNode(panMenu()->getChildByTag(18));
    step(6);
    ASSERT_EQ(m_pKitchen->m_nStage, 2);
    ASSERT_EQ(rawTurkey(), nullptr) << "still sliding";
    // The pan, still full size, slides left under the finger; a tap that ends on it moves nothing.
    host().touchDown(1, worldCentre(pan()));
    step(1);
    ve::Vec2 onPan = worldCentre(pan());
    host().touchUp(1, onPan);
    step(1);
    EXPECT_EQ(m_pKitchen->m_nPanTapCount, 0);
    EXPECT_EQ(m_pKitchen->m_pPanArray->count(), 2u);
    // The sliding next button does not start a second slide.
    ve::Node* slidingNext = panMenu()->getChildByTag(18);
    host().touchDown(1, worldCentre(slidingNext));
    step(1);
    host().touchUp(1, worldCentre(slidingNext));
    step(1);
    EXPECT_EQ(m_pKitchen->m_nStage, 2);
    advance(0.5f);
    ASSERT_NE(rawTurkey(), nullptr);
    EXPECT_EQ(m_pKitchen->m_nStage, 2);
    tap(ve::Vec2(150, 100));
    advance(0.3f);
    EXPECT_EQ(m_pKitchen->m_nPanTapCount, 1);
    EXPECT_EQ(m_pKitchen->m_pTurkeyItems->count(), 1u);
}

TEST_F(TurkeySceneTest, PiecesStillFlyingFromThePanWhenTheOvenOpensLandInTheTurkey)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0, 1, 2, 3, 4, 5});
    const std::vector<int> indexes = m_pKitchen->m_vPanIndexes;
    // Taps 1 to 4 send one piece each; the fifth sends the last two, and next follows within their 0.2 s.
    for (int i = 0; i < 4; ++i)
        tap(ve::Vec2(150, 100));
    advance(0.3f);
    tap(ve::Vec2(150, 100));
    ASSERT_EQ(m_pKitchen->m_pTurkeyItems->count(), 4u) << "two still on their way";
    tapNode(trayMenu()->getChildByTag(18));
    advance(0.5f);
    ASSERT_EQ(m_pKitchen->m_nStage, 3);
    ASSERT_EQ(m_pKitchen->m_pTurkeyItems->count(), 6u);
    // They land in the order they left, the last piece first, each with its cooked picture.
    for (std::size_t i = 0; i < 6; ++i) {
        ve::Sprite* placed = spriteAt(m_pKitchen->m_pTurkeyItems, i);
        EXPECT_EQ(placed->getParent(), ovenTurkey()) << i;
        EXPECT_EQ(placed->getTextureRect(),
                  animationFrame("chengshu", static_cast<std::size_t>(indexes[5 - i]))->getRect())
            << i;
    }
}

// Each pick-up of the bottle shows the shaker fading in from clear; four sprinkles put it back. Dots 1 to 5 go
// round the four spots; from the sixth on (count above 4) each takes the next draw of the generator seeded
// once with the clock's second when the kitchen opened, so they spread over the spots, in the oven too.
TEST_F(TurkeySceneTest, ThePepperBottleGivesFourSprinklesPerPickUpAndLaterDotsSpreadByOneSeed)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    ve::Node* bottle = trayMenu()->getChildByTag(31);
    ve::Node* shaker = trayMenu()->getChildByTag(32);
    ASSERT_NE(bottle, nullptr);
    ASSERT_NE(shaker, nullptr);
    EXPECT_FALSE(shaker->isVisible());
    EXPECT_FLOAT_EQ(shaker->getRotation(), 60);

    const ve::Vec2 spots[] = {{-100, 60}, {-140, 20}, {-100, 100}, {-100, 0}};
    ve::Vec2 centre(520.0f / 2, 400.0f / 2);
    auto dots = [](ve::Node* turkey) {
        std::vector<ve::Vec2> found;
        for (ve::Node* child : turkey->getChildren())
            if (child->getContentDescription() == "turkeyScene/hujiaofensheng.png") {
                EXPECT_EQ(child->getLocalZOrder(), 4);
                found.push_back(child->getPosition());
            }
        return found;
    };

    for (int pickUp = 0; pickUp < 3; ++pickUp) {
        SCOPED_TRACE(pickUp);
        tapNode(bottle);
        EXPECT_FALSE(bottle->isVisible());
        EXPECT_TRUE(shaker->isVisible()) << "the shaker shows as it fades in";
        EXPECT_LT(shaker->getOpacity(), 64);
        advance(0.1f);
        EXPECT_GT(shaker->getOpacity(), 64);
        EXPECT_LT(shaker->getOpacity(), 255);
        advance(0.15f);
        EXPECT_EQ(shaker->getOpacity(), 255);
        for (int sprinkle = 0; sprinkle < 4; ++sprinkle) {
            EXPECT_TRUE(shaker->isVisible());
            tapNode(shaker);
            EXPECT_EQ(audio().lastEffect, "sound/turkey_hujiaofen.mp3");
        }
        EXPECT_TRUE(bottle->isVisible());
        advance(0.25f);
        EXPECT_FALSE(shaker->isVisible());
    }
    EXPECT_EQ(m_pKitchen->m_nPepperCount, 12);

    std::vector<long> draws = drawsAfterSeed(static_cast<long>(kClockSeconds), 7 + 12);
    std::vector<ve::Vec2> expected;
    for (std::size_t i = 0; i < 5; ++i)
        expected.push_back(centre + spots[i % 4]);
    for (std::size_t i = 5; i < 12; ++i)
        expected.push_back(centre + spots[(draws[i - 5] % 100) % 4]);
    std::vector<ve::Vec2> placed = dots(rawTurkey());
    EXPECT_EQ(placed, expected);
    EXPECT_GE(distinct({placed.begin() + 5, placed.end()}), 3u) << "the drawn dots spread";
    screenshot("turkey-pepper-12-dots");

    // The oven draws every one of the twelve again, from the same sequence.
    toStepThree();
    std::vector<ve::Vec2> inOven = dots(ovenTurkey());
    ASSERT_EQ(inOven.size(), 12u);
    std::vector<ve::Vec2> again;
    for (std::size_t i = 0; i < 12; ++i)
        again.push_back(centre + spots[(draws[7 + i] % 100) % 4]);
    EXPECT_EQ(inOven, again);
    EXPECT_EQ(distinct(inOven), 4u);
    screenshot("turkey-pepper-12-dots-oven");
}

TEST_F(TurkeySceneTest, FoilIsOfferedOnce)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    tapNode(trayMenu()->getChildByTag(29));
    EXPECT_EQ(trayMenu()->getChildByTag(29), nullptr);
    ve::Node* foil = rawTurkey()->getChildByTag(30);
    ASSERT_NE(foil, nullptr);
    EXPECT_EQ(foil->getLocalZOrder(), 8);
    EXPECT_FLOAT_EQ(foil->getScale(), 0.8f);
    EXPECT_EQ(foil->getPosition(), ve::Vec2(520.0f / 2 + 110, 400.0f / 2 - 20));
    EXPECT_TRUE(m_pKitchen->m_bFoilAdded);
}

TEST_F(TurkeySceneTest, FoilTappedWhileTheTraySlidesAwayStillReachesTheOven)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    tapNode(trayMenu()->getChildByTag(18));
    step(6);
    ASSERT_EQ(m_pKitchen->m_nStage, 3);
    ASSERT_EQ(m_pKitchen->m_oven.getOven(), nullptr) << "still sliding";
    ve::Node* foilButton = trayMenu()->getChildByTag(29);
    ASSERT_NE(foilButton, nullptr);
    host().touchDown(1, worldCentre(foilButton));
    step(1);
    host().touchUp(1, worldCentre(foilButton));
    step(1);
    EXPECT_EQ(trayMenu()->getChildByTag(29), nullptr);
    advance(0.5f);
    ASSERT_NE(ovenTurkey(), nullptr);
    EXPECT_TRUE(m_pKitchen->m_bFoilAdded);
    EXPECT_NE(ovenTurkey()->getChildByTag(30), nullptr);
}

TEST_F(TurkeySceneTest, FoilOnATurkeyThatHasFoilOnlyTakesTheButtonAway)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    ve::Sprite* cover = ve::Sprite::create("turkeyScene/xibozhi.png");
    rawTurkey()->addChild(cover, 8, 30);
    tapNode(trayMenu()->getChildByTag(29));
    EXPECT_EQ(trayMenu()->getChildByTag(29), nullptr);
    EXPECT_EQ(rawTurkey()->getChildByTag(30), cover);
    EXPECT_EQ(rawTurkey()->getChildrenCount(), 3u + 1u);
    EXPECT_FALSE(m_pKitchen->m_bFoilAdded);
}

TEST_F(TurkeySceneTest, TheOvenCarriesTheTurkeyOverAndIdlesWithTheDoorClosed)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0, 2, 3});
    tap(ve::Vec2(150, 100));
    advance(0.3f);
    tapNode(trayMenu()->getChildByTag(29));
    tapNode(trayMenu()->getChildByTag(31));
    advance(0.25f);
    tapNode(trayMenu()->getChildByTag(32));
    tapNode(trayMenu()->getChildByTag(32));
    toStepThree();

    EXPECT_EQ(m_pKitchen->m_pPanNode, nullptr);
    EXPECT_EQ(m_pKitchen->getChildByTag(10), nullptr);
    EXPECT_EQ(m_pKitchen->m_pTrayNode->getPosition(), ve::Vec2(-2 * win().width, 0));
    EXPECT_FALSE(m_pKitchen->isTouchEnabled());
    ve::Sprite* oven = m_pKitchen->m_oven.getOven();
    ASSERT_NE(oven, nullptr);
    EXPECT_EQ(oven->getParent(), m_pKitchen->m_pOvenNode);
    EXPECT_EQ(oven->getTag(), 34);
    EXPECT_EQ(oven->getPosition(), ve::Vec2(win().width / 2, win().height / 2));
    ASSERT_NE(knob(), nullptr);
    EXPECT_EQ(knob()->getTag(), 37);
    const ve::Size& ovenSize = oven->getContentSize();
    const ve::Size& knobSize = knob()->getContentSize();
    EXPECT_EQ(knob()->getPosition(),
              ve::Vec2(ovenSize.width - knobSize.width / 2 - 20, ovenSize.height - knobSize.height - 50));
    EXPECT_TRUE(shows(oven->getChildByTag(35), "onoff", 0));
    EXPECT_TRUE(shows(oven->getChildByTag(36), "doorOpen", 0));
    EXPECT_EQ(oven->getChildByTag(36)->getLocalZOrder(), 4);

    ve::Node* turkey = ovenTurkey();
    ASSERT_NE(turkey, nullptr);
    int parts = 0, stuffing = 0, dots = 0;
    for (ve::Node* child : turkey->getChildren()) {
        std::string picture = child->getContentDescription();
        if (child->getTag() >= 1 && child->getTag() <= 3)
            ++parts;
        else if (child->getTag() == 30)
            EXPECT_EQ(child->getLocalZOrder(), 8);
        else if (picture == "turkeyScene/hujiaofensheng.png")
            ++dots;
        else if (child->getLocalZOrder() == -1 && child->getScale() == 0.3f)
            ++stuffing;
    }
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(stuffing, 1);
    EXPECT_EQ(dots, 2);
    EXPECT_NE(turkey->getChildByTag(30), nullptr);
    ASSERT_EQ(m_pKitchen->m_pTurkeyItems->count(), 1u);
    EXPECT_EQ(spriteAt(m_pKitchen->m_pTurkeyItems, 0)->getParent(), turkey);
    EXPECT_FALSE(eatButton()->isVisible());
    EXPECT_FALSE(ovenMenu()->getChildByTag(18)->isVisible());
}

TEST_F(TurkeySceneTest, WithoutPepperOrFoilTheOvenTurkeyShowsOnlyItsPartsAndTheStuffing)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0, 1});
    tap(ve::Vec2(150, 100));
    advance(0.3f);
    toStepThree();
    ve::Node* turkey = ovenTurkey();
    ASSERT_NE(turkey, nullptr);
    EXPECT_EQ(turkey->getChildrenCount(), 3u + 1u);
    EXPECT_EQ(turkey->getChildByTag(30), nullptr);
}

TEST_F(TurkeySceneTest, TheKnobStopsAtHalfATurnAndTheLongestRoastTakesTwelveAndAHalfSeconds)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    toStepThree();
    ve::Sprite* light = m_pKitchen->m_oven.getLight();

    // Held at zero, the knob clicks every frame.
    host().touchDown(2, knob()->convertToWorldSpace(ve::Vec2(0, 50)));
    unsigned before = audio().effectsStarted;
    step(3);
    EXPECT_EQ(audio().effectsStarted, before + 3);
    EXPECT_EQ(audio().lastEffect, "sound/kaoxiang_ningkai.mp3");
    host().touchUp(2, knob()->convertToWorldSpace(ve::Vec2(0, 50)));
    step(1);

    // Three quarters of a turn: the value stops at half a turn.
    turnKnob(270, false);
    EXPECT_FLOAT_EQ(knob()->getValue(), 0.5f);
    EXPECT_TRUE(shows(light, "onoff", 0)) << "nothing starts while the knob is held";
    host().touchUp(2, knob()->convertToWorldSpace(ve::Vec2(-50, 0)));
    step(1);
    EXPECT_TRUE(shows(light, "onoff", 1));
    EXPECT_EQ(loopingEffects(), std::vector<std::string>{"sound/kaoxiang_work.mp3"});

    // 0.004 every 0.1 s: the knob is at zero after 125 ticks, and the tick after it finds the time up.
    int frames = 0;
    while (knob()->getValue() > 0 && frames < 60 * 20) {
        step(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 12.5f, 0.05f);
    EXPECT_FALSE(eatButton()->isVisible());
    while (!eatButton()->isVisible() && frames < 60 * 20) {
        step(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 12.6f, 0.05f);
    EXPECT_EQ(audio().lastEffect, "sound/kaoxiang_done.mp3");
    EXPECT_TRUE(shows(light, "onoff", 0));
    ve::Node* turkey = ovenTurkey();
    EXPECT_TRUE(shows(turkey, "turkey_shu", 0));
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_TRUE(shows(turkey->getChildByTag(tag), "turkey_shu", static_cast<std::size_t>(tag))) << tag;
    advance(1.0f);
    ve::Animation* door = ve::AnimationCache::getInstance()->getAnimation("doorOpen");
    EXPECT_TRUE(shows(m_pKitchen->m_oven.getDoor(), "doorOpen", door->getFrames().size() - 1));
    for (const ve::EffectState& effect : audio().effects)
        EXPECT_FALSE(effect.loop) << effect.file;
}

TEST_F(TurkeySceneTest, AReleaseAtOneHundredthOrLessStartsNothing)
{
    struct Case {
        float value;
        bool starts;
    };
    for (const Case& c : {Case{0.01f, false}, Case{0.0101f, true}, Case{0.005f, false}}) {
        ASSERT_NE(open(), nullptr);
        toStepTwo({0});
        toStepThree();
        knob()->setValue(c.value);
        step(3);
        EXPECT_EQ(shows(m_pKitchen->m_oven.getLight(), "onoff", 1), c.starts) << c.value;
        EXPECT_EQ(m_pKitchen->isScheduled(&TurkeyScene::countDown), c.starts) << c.value;
    }
    // Turned by a finger: 3 degrees is below the threshold, a further 2 degrees passes it.
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    toStepThree();
    turnKnob(3);
    step(2);
    EXPECT_TRUE(shows(m_pKitchen->m_oven.getLight(), "onoff", 0));
    turnKnob(2, true, 3);
    step(2);
    EXPECT_TRUE(shows(m_pKitchen->m_oven.getLight(), "onoff", 1));
}

TEST_F(TurkeySceneTest, TurningTheKnobUpDuringTheCountdownLengthensIt)
{
    ASSERT_NE(open(), nullptr);
    toStepTwo({0});
    toStepThree();
    turnKnob(36); // 0.1: 2.5 s
    advance(1.0f);
    float left = knob()->getValue();
    EXPECT_NEAR(left, 0.06f, 0.005f);
    unsigned started = audio().effectsStarted;
    turnKnob(90, true, 90); // from 3 o'clock to 6 o'clock: +0.25
    EXPECT_NEAR(knob()->getValue(), left + 0.25f, 0.01f);
    EXPECT_EQ(audio().effectsStarted, started) << "no sound restarts";
    EXPECT_TRUE(shows(m_pKitchen->m_oven.getLight(), "onoff", 1));
    advance(2.0f);
    EXPECT_FALSE(eatButton()->isVisible());
    advance(6.0f);
    EXPECT_TRUE(eatButton()->isVisible());
}

TEST_F(TurkeySceneTest, TheEatButtonReplacesTheGameStatesTurkeyAndGoesToTheTable)
{
    shared* state = shared::getInstance();
    ve::Sprite* stale = ve::Sprite::create();
    state->m_pTurkeyItems->addObject(stale);
    state->m_nPepperCount = 9;
    ASSERT_NE(open(), nullptr);
    toStepTwo({0, 1});
    tap(ve::Vec2(150, 100));
    tap(ve::Vec2(150, 100));
    advance(0.3f);
    toStepThree();
    turnKnob(10);
    advance(3.0f);
    ASSERT_TRUE(eatButton()->isVisible());
    tapNode(eatButton());

    EXPECT_TRUE(state->m_bTurkeyDone);
    EXPECT_EQ(state->m_nPepperCount, 0);
    ASSERT_EQ(state->m_pTurkeyItems->count(), 2u);
    ASSERT_EQ(m_pKitchen->m_pTurkeyItems->count(), 2u);
    EXPECT_FALSE(state->m_pTurkeyItems->containsObject(stale));
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(state->m_pTurkeyItems->objectAtIndex(i), m_pKitchen->m_pTurkeyItems->objectAtIndex(i));
    advance(0.8f);
    EXPECT_NE(runningLayer<EatScene>(), nullptr);
}

TEST_F(TurkeySceneTest, HomeGoesBackToTheMenuFromAnyStep)
{
    for (int steps = 1; steps <= 3; ++steps) {
        ASSERT_NE(open(), nullptr);
        if (steps >= 2)
            toStepTwo({0});
        if (steps >= 3)
            toStepThree();
        ve::Node* node = steps == 1   ? m_pKitchen->m_pPanNode
                         : steps == 2 ? m_pKitchen->m_pTrayNode
                                      : m_pKitchen->m_pOvenNode;
        tapNode(stepMenu(node)->getChildByTag(15));
        advance(0.8f);
        EXPECT_NE(runningLayer<MainScene>(), nullptr) << steps;
    }
}

// Without any content the kitchen still opens, takes touches and goes through its three steps.
using TurkeySceneWithoutContentTest = WithoutContent<TurkeySceneTest>;

TEST_F(TurkeySceneWithoutContentTest, EveryStepBuildsAndTakesTouchesWithoutItsPictures)
{
    ASSERT_NE(open(), nullptr);
    const ve::Vec2 points[] = {{100, 375}, {667, 300}, {150, 100}, {972, 475}, {1200, 700}};
    auto touchEverywhere = [&] {
        for (ve::Vec2 p : points) {
            host().touchDown(1, p);
            step(1);
            host().touchMove(1, p + ve::Vec2(5, 40));
            step(1);
            host().touchUp(1, p + ve::Vec2(5, 40));
            step(1);
        }
    };
    touchEverywhere();
    m_pKitchen->textureRemove();
    m_pKitchen->gotoNext(2);
    advance(0.5f);
    EXPECT_EQ(m_pKitchen->m_nStage, 2);
    touchEverywhere();
    m_pKitchen->clickHujiaoping();
    m_pKitchen->textureMoveToTurkey();
    m_pKitchen->gotoNext(3);
    advance(0.5f);
    EXPECT_EQ(m_pKitchen->m_nStage, 3);
    EXPECT_EQ(m_pKitchen->m_oven.getOven(), nullptr);
    touchEverywhere();
    m_pKitchen->rotateDone();
    step(2);
}

// From the menu's turkey button through every step to the table, with a picture after each step.
TEST_F(TurkeySceneTest, ScriptedRunFromTheMenuToTheTable)
{
    ASSERT_NE(runningLayer<MainScene>(), nullptr);
    playFromTheMenuToTheTable([this](const char* name) { screenshot(name); });
    ASSERT_NE(runningLayer<EatScene>(), nullptr);

    shared* state = shared::getInstance();
    EXPECT_TRUE(state->m_bTurkeyDone);
    EXPECT_EQ(state->m_nPepperCount, 4);
    ASSERT_EQ(state->m_pTurkeyItems->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(dynamic_cast<ve::Sprite*>(state->m_pTurkeyItems->objectAtIndex(i)), nullptr);
}

// Fixed 1/60 s steps and the injected clock make a session repeatable to the last node: a second run after a
// restart (which also shows that nothing of the first run leaks into it) dumps the same scene, game state and
// sound state.
// Nor does a dump hold a path of this machine: the same script gives the same text in any checkout.
TEST_F(TurkeySceneTest, TheSameSessionDumpsTheSameScene)
{
    const std::string assets = VELMORA_ASSETS_DIR;
    EXPECT_EQ(host().dumpScene().find(assets), std::string::npos) << "the menu";
    playFromTheMenuToTheTable([](const char*) {});
    std::string first = host().dumpScene();
    EXPECT_EQ(first.find(assets), std::string::npos) << "the table";
    EXPECT_EQ(first.find("\"picture\": \"/"), std::string::npos);
    restart();
    playFromTheMenuToTheTable([](const char*) {});
    EXPECT_NE(first.find("\"turkeyDone\": true"), std::string::npos);
    EXPECT_EQ(first, host().dumpScene());
}

} // namespace
