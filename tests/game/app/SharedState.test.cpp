// The game state: dish snapshots through a render target, the data operations the scenes call, and the state
// as the scene dump shows it.
#include "GameFixture.h"

#include "shared.h"

#include "ve/base/RefPtr.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Sprite.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/SceneDump.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

constexpr ve::Color4B kRed{255, 0, 0, 255};
constexpr ve::Color4B kBlue{0, 0, 255, 255};

// Reads one pixel of a tightly packed image with four bytes per pixel and row 0 at the bottom.
// With width 100, the point (50, 90) starts at byte (90 * 100 + 50) * 4 = 36200. The point is not
// range-checked, so callers assert the size of the buffer first.
ve::Color4B texel(const std::vector<std::uint8_t>& pixels, int width, int x, int y)
{
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The snapshot drawn alone into a 100 x 100 target, lower-left corner first.
std::vector<std::uint8_t> drawnAlone(ve::Sprite* snapshot)
{
    ve::RefPtr<ve::RenderTexture> target(ve::RenderTexture::create(100, 100));
    // An empty result makes the callers' size assertion fail before texel can index into nothing.
    if (!target)
        return {};
    // The middle of the target, so a 100 x 100 snapshot covers it exactly and snapshot coordinates
    // equal target coordinates. The snapshot keeps this position afterwards.
    snapshot->setPosition(50, 50);
    // Cleared to transparent, so a pixel that reads as zero was left empty by the snapshot and
    // does not show a background colour.
    target->beginWithClear(0, 0, 0, 0);
    snapshot->visit();
    target->end();
    return target->readPixels();
}

} // namespace

class SharedStateTest : public GameFixture {
protected:
    // A 100 x 100 dish, red above blue, standing in the running scene.
    ve::Node* placeDish(ve::Vec2 position)
    {
        // The position is the dish's lower-left corner: placed at x = -50, its left half lies
        // outside the window.
        ve::Node* dish = ve::Node::create();
        dish->setContentSize({100, 100});
        dish->setPosition(position);
        // Red fills y 50 to 99 and the blue layer below it y 0 to 49. Two different halves make a
        // picture that is upside down show up in a single texel.
        ve::LayerColor* top = ve::LayerColor::create(kRed, 100, 50);
        top->setPosition(0, 50);
        dish->addChild(top);
        dish->addChild(ve::LayerColor::create(kBlue, 100, 50));
        ve::Director::getInstance()->getRunningScene()->addChild(dish);
        return dish;
    }
};

TEST_F(SharedStateTest, SnapshotShowsTheDishUprightCutToItsBox)
{
    shared* state = shared::getInstance();
    state->saveSpriteFromRenderTextureNode(placeDish({300, 200}), shared::PaiNode);
    ve::Sprite* snapshot = state->m_pPaiSprite;
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->getContentSize(), ve::Size(100, 100));
    // The state hands out a sprite that stands in no tree, which lets drawnAlone visit it by
    // itself.
    EXPECT_EQ(snapshot->getParent(), nullptr);

    std::vector<std::uint8_t> pixels = drawnAlone(snapshot);
    ASSERT_EQ(pixels.size(), 100u * 100 * 4);
    // Near the top red, near the bottom blue. A snapshot left upside down would swap the two.
    EXPECT_EQ(texel(pixels, 100, 50, 90), kRed);
    EXPECT_EQ(texel(pixels, 100, 50, 10), kBlue);
}

// A dish half outside the window comes back whole in size, the inside half as drawn and the outside half
// transparent, across each edge of the window.
TEST_F(SharedStateTest, SnapshotOfADishCrossingAnEdgeIsTransparentOutsideTheWindow)
{
    ve::Size win = ve::Director::getInstance()->getWinSize();
    struct Case {
        const char* edge;
        ve::Vec2 position;
        // A point of the snapshot (100 x 100, from its lower-left corner) outside the window and one inside.
        ve::Vec2 outside;
        ve::Vec2 inside;
        ve::Color4B insideColour;
    };
    // The positions put half of the dish past one edge. For "left" the dish spans x -50 to 50, so
    // snapshot x 10 is window x -40 (outside) and x 90 is window x 40 (inside). For "corner" the
    // point (10, 90) lands at (-40, 40), outside through x alone, and (90, 90) lands at (40, 40),
    // inside the red half.
    const Case cases[] = {
        {"left", {-50, 200}, {10, 80}, {90, 80}, kRed},   {"right", {win.width - 50, 200}, {90, 20}, {10, 20}, kBlue},
        {"bottom", {300, -50}, {50, 10}, {50, 90}, kRed}, {"top", {300, win.height - 50}, {50, 90}, {50, 10}, kBlue},
        {"corner", {-50, -50}, {10, 90}, {90, 90}, kRed},
    };
    shared* state = shared::getInstance();
    for (const Case& c : cases) {
        ve::Node* dish = placeDish(c.position);
        state->saveSpriteFromRenderTextureNode(dish, shared::CateNode);
        // The dish goes before the pixels are read, so the snapshot has to stand on its own, and
        // the next case starts without this dish in the scene.
        dish->removeFromParent();
        ve::Sprite* snapshot = state->m_pCateSprite;
        ASSERT_NE(snapshot, nullptr) << c.edge;
        EXPECT_EQ(snapshot->getContentSize(), ve::Size(100, 100)) << c.edge;

        std::vector<std::uint8_t> pixels = drawnAlone(snapshot);
        ASSERT_EQ(pixels.size(), 100u * 100 * 4) << c.edge;
        auto at = [&](ve::Vec2 p) { return texel(pixels, 100, static_cast<int>(p.x), static_cast<int>(p.y)); };
        EXPECT_EQ(at(c.outside), (ve::Color4B{0, 0, 0, 0})) << c.edge;
        EXPECT_EQ(at(c.inside), c.insideColour) << c.edge;
    }

    // A dish wholly outside keeps its size and shows nothing.
    state->saveSpriteFromRenderTextureNode(placeDish({-300, 200}), shared::CateNode);
    ASSERT_NE(state->m_pCateSprite, nullptr);
    // The size comes from the dish's box, not from the part of it that the window could show,
    // which is nothing here.
    EXPECT_EQ(state->m_pCateSprite->getContentSize(), ve::Size(100, 100));
}

TEST_F(SharedStateTest, SecondSnapshotOfATypeReleasesTheFirst)
{
    shared* state = shared::getInstance();
    struct Case {
        shared::NodeType type;
        // A pointer to the member, so that one loop can check both fields through state->*c.field.
        ve::Sprite* shared::*field;
    };
    const Case cases[] = {{shared::PaiNode, &shared::m_pPaiSprite}, {shared::CateNode, &shared::m_pCateSprite}};
    ve::Node* dish = placeDish({400, 300});
    for (const Case& c : cases) {
        state->saveSpriteFromRenderTextureNode(dish, c.type);
        step(); // drains what the snapshot made
        ve::Sprite* first = state->*c.field;
        ASSERT_NE(first, nullptr);
        // Taken after the step, when the temporary objects of the first snapshot are gone. It is
        // the level the count must return to once the second has replaced the first.
        const std::size_t liveAfterOne = ve::Ref::liveObjectCount();
        // The extra reference keeps the first snapshot alive past its replacement, so its count
        // can still be read. It also keeps its address in use, so the second snapshot cannot be
        // allocated there and the inequality below means something.
        first->retain();
        state->saveSpriteFromRenderTextureNode(dish, c.type);
        step();
        EXPECT_NE(state->*c.field, first);
        EXPECT_EQ(first->getReferenceCount(), 1u) << "only the test holds the first snapshot";
        first->release();
        // One snapshot came and one went, so the total is unchanged. A higher number would mean
        // the replaced sprite, or something made along with it, was still held.
        EXPECT_EQ(ve::Ref::liveObjectCount(), liveAfterOne);
    }

    // Any other type keeps nothing.
    ve::Sprite* pie = state->m_pPaiSprite;
    ve::Sprite* cake = state->m_pCateSprite;
    const std::size_t live = ve::Ref::liveObjectCount();
    state->saveSpriteFromRenderTextureNode(dish, static_cast<shared::NodeType>(2));
    // The count is compared after this step, so temporary objects of the refused snapshot do not
    // show up as a difference.
    step();
    EXPECT_EQ(state->m_pPaiSprite, pie);
    EXPECT_EQ(state->m_pCateSprite, cake);
    EXPECT_EQ(ve::Ref::liveObjectCount(), live);

    state->resetTextureData();
    EXPECT_EQ(state->m_pPaiSprite, nullptr);
    EXPECT_EQ(state->m_pCateSprite, nullptr);
}

TEST_F(SharedStateTest, JuiceLevelsAndTurkeyData)
{
    shared* state = shared::getInstance();
    // The levels count as empty when none of the three is above zero. {-5, 0, -100} is therefore
    // empty, while {5, -5, 0} is not, although its sum is 0: the levels are judged one by one.
    struct JuiceCase {
        int left[3];
        bool allNull;
    };
    const JuiceCase juiceCases[] = {
        {{100, 100, 100}, false}, {{0, 0, 1}, false}, {{0, 0, 0}, true}, {{-5, 0, -100}, true}, {{5, -5, 0}, false},
    };
    for (const JuiceCase& c : juiceCases) {
        std::copy(std::begin(c.left), std::end(c.left), state->m_nJuiceLeft);
        EXPECT_EQ(state->getIsAllJuiceNull(), c.allNull) << c.left[0] << "," << c.left[1] << "," << c.left[2];
    }

    // The levels go back to 100 either way. The flag decides about the index alone: false keeps 3,
    // true sets it to -1.
    for (bool clearIndex : {false, true}) {
        state->m_nJuiceIndex = 3;
        state->m_nJuiceLeft[1] = 15;
        state->resetJuiceData(clearIndex);
        EXPECT_EQ(state->m_nJuiceIndex, clearIndex ? -1 : 3);
        EXPECT_EQ(std::vector<int>(state->m_nJuiceLeft, state->m_nJuiceLeft + 3), (std::vector<int>{100, 100, 100}));
    }

    // The pointer is kept to show that initTurkeyData empties the existing array instead of
    // replacing it, so a holder of the array sees it become empty.
    ve::Array* items = state->m_pTurkeyItems;
    items->addObject(ve::Sprite::create("mainScene/btn_turkey.png"));
    state->m_nPepperCount = 4;
    state->m_bTurkeyDone = true;
    state->initTurkeyData();
    EXPECT_EQ(state->m_pTurkeyItems, items);
    EXPECT_EQ(items->count(), 0u);
    EXPECT_EQ(state->m_nPepperCount, 0);
    EXPECT_FALSE(state->m_bTurkeyDone);
}

TEST_F(SharedStateTest, SceneDumpCarriesTheGameStateAndTheSettings)
{
    shared* state = shared::getInstance();
    state->m_nPepperCount = 3;
    state->m_nJuiceIndex = 2;
    // The other two levels are not touched and must appear in the dump at their starting value of
    // 100.
    state->m_nJuiceLeft[2] = 45;
    state->m_bTurkeyDone = true;
    state->m_pTurkeyItems->addObject(ve::Sprite::create("mainScene/btn_pie.png"));
    state->saveSpriteFromRenderTextureNode(placeDish({300, 200}), shared::CateNode);
    state->setLanguage(shared::Chinese);
    state->openMusic(false);

    nlohmann::json dump = ve::dumpRunningScene();
    // The comparison covers the whole object, so a key added to or dropped from the dump fails
    // here too. The cake snapshot is reported as flipped in y, which goes with a render target's
    // picture being stored the other way up; no pie was saved, so that entry is null.
    EXPECT_EQ(dump["game"], nlohmann::json::parse(R"({
        "pepperCount": 3, "juiceIndex": 2, "juiceLeft": [100, 100, 45],
        "cateSprite": {"size": [100, 100], "flippedY": true}, "paiSprite": null,
        "turkeyItems": ["mainScene/btn_pie.png"], "turkeyDone": true})"));
    // Chinese is written as its number, 1. Turning the music off must leave the effects on.
    EXPECT_EQ(dump["settings"],
              nlohmann::json::parse(R"({"language": 1, "musicEnable": false, "effectEnable": true})"));
}
