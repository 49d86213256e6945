// Playing at the meal table: bites cut into the dishes and finish them by their grids, holding a cup drinks
// it on the 0.1 s schedule, and the children play their animations with their sounds, idle and when tapped.
#include "TableFixture.h"

#include "ve/base/Clock.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string animationName(int child, int variant)
{
    return "children0" + std::to_string(child + 1) + "_ani0" + std::to_string(variant + 1);
}

std::string soundOf(int child, int variant)
{
    return variant == 2 ? "sound/paishou.mp3" : "sound/" + animationName(child, variant) + ".mp3";
}

ve::Animation* animation(int child, int variant)
{
    return ve::AnimationCache::getInstance()->getAnimation(animationName(child, variant));
}

bool showsFrame(ve::Node* node, ve::Animation* animation, std::size_t index)
{
    auto* sprite = dynamic_cast<ve::Sprite*>(node);
    return sprite && animation && index < animation->getFrames().size() &&
           sprite->isFrameDisplayed(animation->getFrames().at(index));
}

} // namespace

class EatSceneEatingTest : public TableFixture {
protected:
    static constexpr ve::Vec2 kCup1{215, 260}; // below child 1
    static constexpr ve::Vec2 kCup3{1214, 100};

    // Down on a cup and the frame that delivers it: the drinking clock starts here.
    void hold(ve::Vec2 at)
    {
        host().touchDown(1, at);
        step(1);
    }
    void release(ve::Vec2 at)
    {
        host().touchUp(1, at);
        step(1);
    }
    int level(int cup) const { return shared::getInstance()->m_nJuiceLeft[cup]; }
    std::vector<int> levels() const { return {level(0), level(1), level(2)}; }
};

TEST_F(EatSceneEatingTest, ATwoByTwoDishIsFinishedByItsThirdDistinctCell)
{
    struct Dish {
        shared::NodeType type;
        int tag;
        int plate;
        const char* kitchen;
    };
    for (const Dish& d : {Dish{shared::PaiNode, EatScene::PaiTag, TagPaiPlate, "PaiScene"},
                          Dish{shared::CateNode, EatScene::CateTag, TagCatePlate, "CateScene"}}) {
        SCOPED_TRACE(d.kitchen);
        // 300 points at scale 0.4: 120 on screen, two bites across.
        serveSnapshot(d.type, {300, 300});
        ASSERT_NE(open(), nullptr);
        ve::Sprite* food = dish(d.tag);
        ASSERT_NE(food, nullptr);
        struct Bite {
            int c, r;
            bool servedAfter;
        };
        const Bite bitesInOrder[] = {{0, 0, true}, {0, 0, true}, {1, 0, true}, {0, 1, false}};
        unsigned sounds = audio().effectsStarted;
        std::size_t count = 0;
        for (const Bite& b : bitesInOrder) {
            SCOPED_TRACE(std::to_string(b.c) + "," + std::to_string(b.r) + " after " + std::to_string(count));
            tap(cellPoint(food, b.c, b.r));
            EXPECT_EQ(audio().effectsStarted, ++sounds);
            EXPECT_EQ(audio().lastEffect, "sound/eat.mp3");
            ASSERT_EQ(clipper(d.tag) != nullptr, b.servedAfter);
            if (b.servedAfter) {
                EXPECT_EQ(bites(d.tag), ++count);
            }
        }
        shared* state = shared::getInstance();
        EXPECT_EQ(d.type == shared::PaiNode ? state->m_pPaiSprite : state->m_pCateSprite, nullptr);
        // The plate is bare now and leads to the dish's kitchen.
        tap(worldCentre(node(d.plate)));
        advance(0.7f);
        EXPECT_EQ(runningLayerName(), d.kitchen);
    }
}

TEST_F(EatSceneEatingTest, ADishSmallerThanOneBiteShowsEveryBiteButIsNeverFinished)
{
    for (ve::Size size : {ve::Size(100, 300), ve::Size(300, 100)}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        serveSnapshot(shared::PaiNode, size);
        ASSERT_NE(open(), nullptr);
        ve::Sprite* food = dish(EatScene::PaiTag);
        ASSERT_NE(food, nullptr);
        const ve::Vec2 corner = food->convertToWorldSpace(ve::Vec2());
        const ve::Size onScreen(size.width * 0.4f, size.height * 0.4f);
        unsigned sounds = audio().effectsStarted;
        for (int i = 0; i < 16; ++i) {
            float fx = (0.5f + static_cast<float>(i % 4)) / 4, fy = (0.5f + static_cast<float>(i / 4)) / 4;
            tap(corner + ve::Vec2(fx * onScreen.width, fy * onScreen.height));
        }
        EXPECT_NE(clipper(EatScene::PaiTag), nullptr);
        EXPECT_EQ(bites(EatScene::PaiTag), 16u);
        EXPECT_EQ(audio().effectsStarted, sounds + 16);
        EXPECT_NE(shared::getInstance()->m_pPaiSprite, nullptr);
    }
}

TEST_F(EatSceneEatingTest, TheTurkeyIsBittenUpToThirtyPointsRightOfItsPlate)
{
    serveTurkey(0, 0);
    ASSERT_NE(open(), nullptr);
    ve::Node* plate = node(TagTurkeyPlate);
    const ve::Rect box = plate->getBoundingBox();
    const float y = box.getMidY();
    struct Touch {
        float x;
        bool bites;
    };
    const Touch touches[] = {{box.getMinX() - 1, false}, {box.getMinX(), true},      {box.getMaxX(), true},
                             {box.getMaxX() + 15, true}, {box.getMaxX() + 30, true}, {box.getMaxX() + 31, false},
                             {box.getMaxX() + 45, false}};
    std::size_t count = 0;
    for (const Touch& t : touches) {
        SCOPED_TRACE(t.x - box.getMaxX());
        tap(ve::Vec2(t.x, y));
        if (t.bites)
            ++count;
        EXPECT_EQ(bites(EatScene::TurkeyTag), count);
    }
    advance(0.7f);
    EXPECT_EQ(runningLayerName(), "EatScene") << "a served plate leads nowhere";
}

// Holding a cup: 5 per cent every 0.1 s after a first 0.1 s, the bar removed on the step after it reached 0,
// the drinking sound only for a cup with juice and stopped while the finger is still down.
TEST_F(EatSceneEatingTest, HoldingACupDrinksItEmptyAndTheLastCupTakesTheJuiceAway)
{
    struct Case {
        const char* name;
        std::vector<int> before;
        int cup;
        ve::Vec2 at;
        bool sound;
        std::vector<int> after;
        int indexAfter;
    };
    const Case cases[] = {
        {"a full cup", {100, 100, 100}, 0, kCup1, true, {0, 100, 100}, 0},
        {"the last full cup", {0, 0, 100}, 2, kCup3, true, {100, 100, 100}, -1},
        {"a cup at 0", {0, 100, 100}, 0, kCup1, false, {0, 100, 100}, 0},
        {"the last cup at 0", {0, 0, 0}, 2, kCup3, false, {100, 100, 100}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveJuice(0, {c.before[0], c.before[1], c.before[2]});
        ASSERT_NE(open(), nullptr);
        ASSERT_NE(bar(c.cup), nullptr);
        const float emptyAt = static_cast<float>(c.before[static_cast<std::size_t>(c.cup)]) / 5 * 0.1f;
        hold(c.at);
        EXPECT_EQ(effectLooping("sound/drink.mp3"), c.sound);
        if (c.sound) {
            advance(0.05f);
            EXPECT_EQ(level(c.cup), 100);
            advance(0.1f);
            EXPECT_EQ(level(c.cup), 95);
            advance(emptyAt - 0.1f);
            EXPECT_EQ(level(c.cup), 0);
            EXPECT_NE(bar(c.cup), nullptr);
            EXPECT_TRUE(effectLooping("sound/drink.mp3"));
            advance(0.1f);
        } else {
            advance(0.15f);
        }
        EXPECT_EQ(bar(c.cup), nullptr);
        EXPECT_FALSE(effectLooping("sound/drink.mp3"));
        EXPECT_TRUE(host().isTouchDown(1));
        EXPECT_EQ(levels(), c.after);
        EXPECT_EQ(shared::getInstance()->m_nJuiceIndex, c.indexAfter);
        release(c.at);
        advance(0.7f);
        EXPECT_EQ(runningLayerName(), "EatScene") << "a cup emptied while held does not lead to the juice bar";
    }
}

TEST_F(EatSceneEatingTest, ReleasingACupStopsDrinkingWhereItsBarStands)
{
    serveJuice(3, {100, 100, 100});
    ASSERT_NE(open(), nullptr);
    hold(kCup1);
    advance(1.05f);
    release(kCup1);
    EXPECT_FALSE(effectLooping("sound/drink.mp3"));
    advance(0.5f);
    EXPECT_EQ(levels(), std::vector<int>({50, 100, 100}));
    ASSERT_NE(bar(0), nullptr);
    EXPECT_FLOAT_EQ(bar(0)->getPercentage(), 50);
    EXPECT_EQ(runningLayerName(), "EatScene");
}

// A touch the system takes away (the app going to the background) ends drinking like a lift, but neither bites
// nor leads anywhere.
TEST_F(EatSceneEatingTest, ACancelledTouchStopsDrinkingWithoutLeading)
{
    serveJuice(3, {100, 100, 100});
    ASSERT_NE(open(), nullptr);
    hold(kCup1);
    advance(0.55f);
    host().touchCancel(1);
    step(1);
    EXPECT_FALSE(effectLooping("sound/drink.mp3"));
    advance(0.5f);
    EXPECT_EQ(levels(), std::vector<int>({75, 100, 100}));
    EXPECT_EQ(runningLayerName(), "EatScene");
}

TEST_F(EatSceneEatingTest, HomeStopsTheDrinkingSoundBeforeTheFade)
{
    serveJuice(0, {100, 100, 100});
    ASSERT_NE(open(), nullptr);
    hold(kCup1);
    ASSERT_TRUE(effectLooping("sound/drink.mp3"));
    ve::Vec2 home = worldCentre(menuItem(TagHome));
    host().touchDown(2, home);
    step(1);
    host().touchUp(2, home);
    step(1);
    EXPECT_FALSE(effectLooping("sound/drink.mp3"));
    EXPECT_EQ(runningLayerName(), "");
    release(kCup1);
    advance(0.7f);
    EXPECT_EQ(runningLayerName(), "MainScene");
}

// The draws of lrand48 after srand48(t): (number mod 1000) mod 3 is 2, 0 and 1 for these seconds.
struct Draw {
    std::int64_t offset;
    int drawn;
};
constexpr Draw kDraws[] = {{0, 2}, {1, 0}, {6, 1}};

// Every 5 s one child plays; both draws come from the same second, so child k plays its own variant k.
TEST_F(EatSceneEatingTest, EveryFiveSecondsTheDrawnChildPlaysItsOwnVariantWithItsSound)
{
    ASSERT_NE(open(), nullptr);
    advance(4.9f);
    for (const Draw& d : kDraws) {
        SCOPED_TRACE(d.offset);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(child(i)->getNumberOfRunningActions(), 0u) << "child " << i + 1;
        ve::Clock::inject(kClockSeconds + d.offset);
        advance(0.25f);
        const int k = d.drawn;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(child(i)->getNumberOfRunningActions(), i == k ? 1u : 0u) << "child " << i + 1;
        EXPECT_TRUE(showsFrame(child(k), animation(k, k), 1));
        EXPECT_EQ(audio().lastEffect, soundOf(k, k));
        advance(2.0f);
        EXPECT_EQ(child(k)->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(showsFrame(child(k), animation(k, k), 0));
        advance(2.75f);
    }
}

// A tap on child j plays j's variant drawn from the second of the tap; the third variant claps twice.
TEST_F(EatSceneEatingTest, ATapOnAChildPlaysTheDrawnVariantOfThatChild)
{
    ASSERT_NE(open(), nullptr);
    for (const Draw& d : kDraws) {
        ve::Clock::inject(kClockSeconds + d.offset);
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE("second +" + std::to_string(d.offset) + ", child " + std::to_string(j + 1));
            ve::Animation* played = animation(j, d.drawn);
            ASSERT_NE(played, nullptr);
            tap(child(j)->getPosition());
            EXPECT_EQ(audio().lastEffect, soundOf(j, d.drawn));
            advance(0.12f);
            EXPECT_TRUE(showsFrame(child(j), played, 1));
            EXPECT_EQ(played->getLoops(), d.drawn == 2 ? 2u : 1u);
            advance(played->getDuration() * static_cast<float>(played->getLoops()));
            EXPECT_EQ(child(j)->getNumberOfRunningActions(), 0u);
            EXPECT_TRUE(showsFrame(child(j), played, 0)) << "the frame it had before";
        }
    }
}

// Read back at the game's own window size, one pixel a design point.
class EatSceneBitePixelsTest : public EatSceneEatingTest {
protected:
    Surface surface() const override { return Surface::Full; }
};

// A bite on a solid dish: where the bite picture is opaque the table behind shows through, where it is
// clear the dish stays, and nothing else on the screen changes.

TEST_F(EatSceneBitePixelsTest, ABiteCutsAHoleWhereTheBitePictureIsOpaqueAndNowhereElse)
{
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
        const std::uint8_t* at(int x, int yFromBottom) const
        {
            return &rgba[(static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 4];
        }
        bool same(const Frame& o, int x, int y) const { return std::equal(at(x, y), at(x, y) + 3, o.at(x, y)); }
    };
    auto grab = [this](Frame& frame) { return host().readPixels(frame.rgba, frame.width, frame.height); };

    ve::Image bitePicture;
    ASSERT_TRUE(bitePicture.initWithImageFile(std::string(VELMORA_ASSETS_DIR) + "/eatScene/lzb.png"));
    ASSERT_EQ(bitePicture.getWidth(), static_cast<int>(kBite));

    Frame bare, served, bitten;
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(grab(bare));
    ASSERT_EQ(bare.width, 1334);
    ASSERT_EQ(bare.height, 750);
    serveSnapshot(shared::PaiNode, {300, 300}, {200, 40, 160, 255});
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(grab(served));

    // The dish centre, so that the bite's 56 x 56 square covers whole pixels inside the dish.
    const ve::Vec2 location = node(TagPaiPlate)->getPosition();
    const int left = static_cast<int>(location.x) - 28, bottom = static_cast<int>(location.y) - 28;
    tap(location);
    ASSERT_EQ(bites(EatScene::PaiTag), 1u);
    ASSERT_TRUE(grab(bitten));

    int holes = 0, kept = 0, changedOutside = 0, wrong = 0;
    for (int y = 0; y < bare.height; ++y) {
        for (int x = 0; x < bare.width; ++x) {
            bool inSquare = x >= left && x < left + 56 && y >= bottom && y < bottom + 56;
            if (!inSquare) {
                changedOutside += bitten.same(served, x, y) ? 0 : 1;
                continue;
            }
            int row = bottom + 55 - y;
            std::uint8_t alpha = bitePicture.getData()[(static_cast<std::size_t>(row) * 56 + (x - left)) * 4 + 3];
            if (alpha > 20) {
                holes++;
                wrong += bitten.same(bare, x, y) ? 0 : 1;
            } else if (alpha < 6) {
                kept++;
                wrong += bitten.same(served, x, y) ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(holes, 1000);
    EXPECT_GT(kept, 100);
    // The hole is real: the dish and the table differ there.
    int differs = 0;
    for (int y = bottom; y < bottom + 56; ++y)
        for (int x = left; x < left + 56; ++x)
            differs += served.same(bare, x, y) ? 0 : 1;
    EXPECT_EQ(differs, 56 * 56);
    screenshot("table-bite");
}

// The turkey's road goes on at the table: from the menu's table button, bites until the turkey is gone,
// with a picture before, during and after.
TEST_F(EatSceneEatingTest, ScriptedTurkeyBittenAwayFromTheMenu)
{
    serveTurkey(3, 4);
    serveJuice(2, {100, 60, 20});
    ve::Node* tableButton = findByTag(runningLayer<ve::Node>(), 13);
    ASSERT_NE(tableButton, nullptr);
    tap(worldCentre(tableButton));
    advance(0.8f);
    m_pTable = runningLayer<EatScene>();
    ASSERT_NE(m_pTable, nullptr);
    screenshot("table-turkey-0-served");

    ve::Sprite* turkey = dish(EatScene::TurkeyTag);
    ASSERT_NE(turkey, nullptr);
    const float s = turkey->getScale();
    const int cols = static_cast<int>(s * turkey->getContentSize().width / kBite);
    const int rows = static_cast<int>(s * turkey->getContentSize().height / kBite);
    const int cells = cols * rows;
    ASSERT_GT(cells, 2);
    ve::Node* plate = node(TagTurkeyPlate);
    const ve::Rect hitArea(0, 0, plate->getContentSize().width + 30, plate->getContentSize().height);
    // The point of the cell nearest its centre that bites the turkey and holds no cup.
    auto reachable = [&](int c, int r, ve::Vec2& at) {
        float best = 1;
        for (int i = 1; i < 28; ++i) {
            for (int j = 1; j < 28; ++j) {
                float fx = static_cast<float>(i) / 28, fy = static_cast<float>(j) / 28;
                ve::Vec2 p = cellPoint(turkey, c, r, fx, fy);
                bool blocked = !hitArea.containsPoint(plate->convertToNodeSpace(p));
                for (int k = 0; k < 3; ++k)
                    blocked = blocked || cup(k)->getBoundingBox().containsPoint(p);
                float distance = std::abs(fx - 0.5f) + std::abs(fy - 0.5f);
                if (!blocked && distance < best) {
                    best = distance;
                    at = p;
                }
            }
        }
        return best < 1;
    };
    int eaten = 0;
    for (int c = 0; c < cols && clipper(EatScene::TurkeyTag); ++c) {
        for (int r = 0; r < rows && clipper(EatScene::TurkeyTag); ++r) {
            ve::Vec2 at;
            if (!reachable(c, r, at))
                continue;
            tap(at);
            ++eaten;
            EXPECT_EQ(clipper(EatScene::TurkeyTag) == nullptr, eaten == cells - 1) << eaten;
            if (eaten == cells / 2)
                screenshot("table-turkey-1-half");
        }
    }
    EXPECT_EQ(eaten, cells - 1);
    EXPECT_EQ(clipper(EatScene::TurkeyTag), nullptr);
    screenshot("table-turkey-2-gone");

    tap(worldCentre(menuItem(TagHome)));
    advance(0.7f);
    shared* state = shared::getInstance();
    EXPECT_FALSE(state->m_bTurkeyDone);
    EXPECT_EQ(state->m_pTurkeyItems->count(), 0u);
    EXPECT_EQ(state->m_nPepperCount, 0);
}

// Without any content the table still serves what the game state holds and takes touches: no bite can be cut
// without the bite picture, the children have no animation to play, and a cup without a bar leads on.
using EatSceneWithoutContentTest = WithoutContent<EatSceneEatingTest>;

TEST_F(EatSceneWithoutContentTest, ServesAndTakesTouchesEverywhere)
{
    serveSnapshot(shared::PaiNode, {300, 300});
    serveSnapshot(shared::CateNode, {300, 300});
    serveTurkey(2, 5);
    serveJuice(0, {100, 100, 100});
    ASSERT_NE(open(), nullptr);
    for (int tag : {EatScene::PaiTag, EatScene::CateTag, EatScene::TurkeyTag})
        ASSERT_NE(dish(tag), nullptr) << tag;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar(i), nullptr);
    for (int y = 25; y < 750; y += 100)
        for (int x = 40; x < 1334; x += 90)
            tap(ve::Vec2(static_cast<float>(x), static_cast<float>(y)));
    tap(node(TagTurkeyPlate)->getPosition());
    tap(child(0)->getPosition());
    advance(5.2f);
    ASSERT_EQ(runningLayerName(), "EatScene");
    for (int tag : {EatScene::PaiTag, EatScene::CateTag, EatScene::TurkeyTag})
        EXPECT_EQ(bites(tag), 0u) << tag;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child(i)->getNumberOfRunningActions(), 0u);

    hold(cup(0)->getPosition());
    advance(0.3f);
    EXPECT_EQ(level(0), 100);
    release(cup(0)->getPosition());
    advance(0.7f);
    EXPECT_EQ(runningLayerName(), "JuiceScene");
}
