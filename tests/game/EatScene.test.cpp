// The meal table as it is built: what it serves from the game state, where everything stands on the
// screens it adjusts for, the juice bars, the turkey's parts, pieces and pepper, navigation and leaving.
#include "TableFixture.h"

#include "AnimatePacker.h"

#include "ve/render/Animation.h"

#include "ve/ui/MenuItem.h"
#include "ve/ui/MenuItemToggle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One expected row of the room. A tag of kInvalidTag means the picture alone identifies the child;
// z, position and scale are compared with the layer's child as built.
struct Placement {
    const char* picture;
    int tag;
    int z;
    ve::Vec2 position;
    ve::Vec2 scale;
};

// The layer's child showing the picture (the first, for the cups' shared one, unless a tag is given).
ve::Node* childShowing(ve::Node* layer, const std::string& picture, int tag)
{
    // The content description serves as the picture's name here. The scan stops at the first match
    // in the layer's child order, so a picture shared by several children needs a tag to pick the
    // right one.
    for (ve::Node* child : layer->getChildren())
        if ((tag == ve::Node::kInvalidTag || child->getTag() == tag) && child->getContentDescription() == picture)
            return child;
    return nullptr;
}

// Inner lies within outer; a thousandth of a point covers rounding in the transforms.
bool within(const ve::Rect& outer, const ve::Rect& inner)
{
    // The tolerance widens the outer rectangle on its four sides, so an inner edge at -0.0005
    // still counts as inside an outer edge at 0, while one at -0.01 does not.
    constexpr float e = 1e-3f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMinY() >= outer.getMinY() - e &&
           inner.getMaxX() <= outer.getMaxX() + e && inner.getMaxY() <= outer.getMaxY() + e;
}

} // namespace

class EatSceneTest : public TableFixture {};

// Runs five tables through one fixture. The dishes go into the shared state first and the table is
// opened afterwards, because the scene is expected to read that state while it is being built.
TEST_F(EatSceneTest, ServesExactlyTheDishesInTheGameState)
{
    struct Case {
        const char* name;
        bool pie, cake, turkey;
    };
    const Case cases[] = {
        {"empty table", false, false, false}, {"only a turkey", false, false, true}, {"only a pie", true, false, false},
        {"only a cake", false, true, false},  {"everything", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pie)
            serveSnapshot(shared::PaiNode, {300, 200});
        if (c.cake)
            serveSnapshot(shared::CateNode, {250, 250});
        if (c.turkey)
            serveTurkey(0, 0);
        ASSERT_NE(open(), nullptr);
        // These six nodes must exist in all five cases, the empty table included; what is served
        // only decides whether a dish lies on top.
        for (int tag : {13, 14, 15, 16, 17, 18})
            EXPECT_NE(node(tag), nullptr) << tag;
        // No case here serves juice, so no cup may carry a bar.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bar(i), nullptr) << "cup " << i + 1;

        const std::map<int, bool> served = {
            {EatScene::PaiTag, c.pie}, {EatScene::CateTag, c.cake}, {EatScene::TurkeyTag, c.turkey}};
        for (auto [tag, present] : served) {
            // Comparing presence as a bool checks both directions: a served dish must have a node,
            // and an unserved one must have none rather than an empty clipper.
            ASSERT_EQ(node(tag) != nullptr, present) << tag;
            if (!present)
                continue;
            ve::ClippingNode* clip = clipper(tag);
            ASSERT_NE(clip, nullptr) << tag;
            // An inverted clipper shows its content where the stencil draws nothing. With a
            // stencil that has no children yet, the dish starts whole, and bites are what later
            // cut into it.
            EXPECT_TRUE(clip->isInverted());
            EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
            EXPECT_EQ(clip->getLocalZOrder(), 10);
            // With the clipper at the origin, the dish's own position can be compared directly
            // with its plate's, as the lines below do.
            EXPECT_EQ(clip->getPosition(), ve::Vec2(0, 0));
            ASSERT_NE(clip->getStencil(), nullptr);
            EXPECT_EQ(clip->getStencil()->getChildrenCount(), 0u);
            ve::Sprite* food = dish(tag);
            ASSERT_NE(food, nullptr) << tag;
            if (tag == EatScene::TurkeyTag) {
                EXPECT_FLOAT_EQ(food->getScale(), 0.56f);
                // The turkey is not centred on its plate as the pie and cake are: it stands 10
                // points to the right.
                EXPECT_EQ(food->getPosition(), node(TagTurkeyPlate)->getPosition() + ve::Vec2(10, 0));
            } else {
                EXPECT_FLOAT_EQ(food->getScale(), 0.4f);
                EXPECT_EQ(food->getPosition(),
                          node(tag == EatScene::PaiTag ? TagPaiPlate : TagCatePlate)->getPosition());
                // Pointer equality: the table must show the very sprite held in the shared state,
                // not a copy made from it.
                EXPECT_EQ(food, tag == EatScene::PaiTag ? shared::getInstance()->m_pPaiSprite
                                                        : shared::getInstance()->m_pCateSprite);
            }
        }
        // The shared state outlives a table, so both resets are needed before the next case.
        // Without them the turkey of the second case would still be served in the third, which
        // expects only a pie.
        shared* state = shared::getInstance();
        state->initTurkeyData();
        state->resetTextureData();
    }
}

TEST_F(EatSceneTest, RoomChildrenCupsAndPlatesStandWhereTheTypicalScreenPutsThem)
{
    ASSERT_NE(open(), nullptr);
    // The expected places are written as formulas of this width, and the assertion below stops the
    // test if the fixture's window ever changes, instead of letting every row fail.
    const float W = 1334;
    ASSERT_FLOAT_EQ(ve::Director::getInstance()->getWinSize().width, W);
    // Plates are reckoned from the turkey's. At 1334 it stands at 667 - 80 = 587, the pie at 587 -
    // 125 - 115 - 40 = 307 and the cake at 587 + 125 + 95 + 60 = 867. The three cups share a
    // picture and so need their tags. The front strip is stretched sideways only, by 1334 / 960,
    // about 1.39.
    const Placement placements[] = {
        {"mainScene/mainBG.png", ve::Node::kInvalidTag, 0, {W / 2, 375}, {1, 1}},
        {"mainScene/mainBG1.png", ve::Node::kInvalidTag, 4, {W / 2, 155}, {W / 960, 1}},
        {"eatScene/fangzi.png", ve::Node::kInvalidTag, 0, {180, 487.5f}, {1, 1}},
        {"eatScene/huati.png", ve::Node::kInvalidTag, 0, {W - 150, 450}, {1, 1}},
        {"children01_rest.png", TagChild1, 3, {185, 418}, {1, 1}},
        {"children02_rest.png", TagChild1 + 1, 3, {W / 2, 430}, {1, 1}},
        {"children03_rest.png", TagChild1 + 2, 1, {W - 180, 325}, {1, 1}},
        {"eatScene/yizi.png", ve::Node::kInvalidTag, 0, {W - 120, 280}, {1, 1}},
        {"eatScene/beizi.png", TagCup1, 4, {215, 300}, {1, 1}},
        {"eatScene/beizi.png", TagCup1 + 1, 4, {W / 2 + 10, 310}, {1, 1}},
        {"eatScene/beizi.png", TagCup1 + 2, 4, {W - 120, 100}, {1, 1}},
        {"eatScene/turkeypan.png", TagTurkeyPlate, 4, {W / 2 - 80, 150}, {1, 1}},
        {"eatScene/paipan.png", TagPaiPlate, 4, {W / 2 - 80 - 125 - 115 - 40, 150}, {1, 1}},
        {"eatScene/catepan.png", TagCatePlate, 4, {W / 2 - 80 + 125 + 95 + 60, 150}, {1, 1}},
    };
    // The trace names picture and tag, since a failed comparison of bare numbers would not tell
    // which row it came from.
    for (const Placement& p : placements) {
        SCOPED_TRACE(std::string(p.picture) + " tag " + std::to_string(p.tag));
        ve::Node* found = childShowing(m_pTable, p.picture, p.tag);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getLocalZOrder(), p.z);
        EXPECT_FLOAT_EQ(found->getPositionX(), p.position.x);
        EXPECT_FLOAT_EQ(found->getPositionY(), p.position.y);
        EXPECT_FLOAT_EQ(found->getScaleX(), p.scale.x);
        EXPECT_FLOAT_EQ(found->getScaleY(), p.scale.y);
    }
    ve::Node* menu = node(TagMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), ve::Vec2(0, 0));
}

// The screens the game supports, from the narrowest phone to the tablet that keeps the original places: the
// table moves children and cups for all but the tablet, and the plates further on the two narrow phones.
struct ScreenCase {
    float width;
    ve::Vec2 children[3];
    ve::Vec2 cups[3];
    ve::Vec2 plates[3]; // pie, turkey, cake
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as ScreenCase. Without it a failing case would be reported as a dump of the struct's
// bytes.
void PrintTo(const ScreenCase& screen, std::ostream* os)
{
    *os << "visible width " << screen.width;
}

// Runs a table on one screen of the parameter list. It derives from TableFixture directly, so the
// tests of EatSceneTest are not repeated for each width.
class EatSceneScreenTest : public TableFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // Only the width varies between cases; the height stays 750, which is why the expected y
    // values and the screen rectangle can use fixed numbers.
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(GetParam().width, 750); }

    // A dish as its kitchen leaves it: the picture the kitchen shows at the end, snapshot where it stands.
    static void serveFromKitchen(shared::NodeType type, const char* animationFile, const char* animation,
                                 std::size_t frame)
    {
        // The animation has to be loaded before it can be looked up by name. A failed ASSERT below
        // returns from this helper only, not from the calling test, which would then go on without
        // that dish.
        AnimatePacker::getInstance()->loadAnimations(animationFile);
        ve::Animation* found = AnimatePacker::getInstance()->getAnimation(animation);
        ASSERT_NE(found, nullptr) << animation;
        // Uses at(), so a frame index beyond the animation's end throws instead of reading past
        // the list.
        ve::Sprite* dish = ve::Sprite::createWithSpriteFrame(found->getFrames().at(frame));
        ASSERT_NE(dish, nullptr);
        dish->setPosition(400, 375);
        shared::getInstance()->saveSpriteFromRenderTextureNode(dish, type);
    }

    // Where a node is drawn, in world points: a sprite's picture without the clear border its atlas trimmed.
    static ve::Rect drawnBounds(ve::Node* node)
    {
        // For a sprite the content size is that of the untrimmed picture. The offset position and
        // the texture rectangle's size narrow it to the part that has pixels, so clear borders
        // cannot make a dish seem to overhang its plate.
        ve::Rect local(ve::Vec2(), node->getContentSize());
        if (auto* sprite = dynamic_cast<ve::Sprite*>(node))
            local = ve::Rect(sprite->getOffsetPosition(), sprite->getTextureRect().size);
        ve::Vec2 a = node->convertToWorldSpace(local.origin);
        ve::Vec2 b = node->convertToWorldSpace(ve::Vec2(local.getMaxX(), local.getMaxY()));
        // The two transformed corners may change sides if a node or one of its parents is
        // mirrored; taking the minimum and the absolute difference keeps the size positive.
        return ve::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_P(EatSceneScreenTest, AdjustsChildrenCupsPlatesAndButtonsToTheVisibleWidth)
{
    const ScreenCase& screen = GetParam();
    // The expected numbers hold only if the visible width equals the window's, so this is settled
    // before any position is compared.
    ASSERT_FLOAT_EQ(ve::Director::getInstance()->getVisibleSize().width, screen.width);
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(child(i)->getPosition(), screen.children[i]);
        EXPECT_EQ(cup(i)->getPosition(), screen.cups[i]);
    }
    EXPECT_EQ(node(TagPaiPlate)->getPosition(), screen.plates[0]);
    EXPECT_EQ(node(TagTurkeyPlate)->getPosition(), screen.plates[1]);
    EXPECT_EQ(node(TagCatePlate)->getPosition(), screen.plates[2]);
    EXPECT_EQ(childShowing(m_pTable, "eatScene/yizi.png", ve::Node::kInvalidTag)->getPosition(),
              ve::Vec2(screen.width - 120, 280));
    // The background must span the screen exactly. It is unscaled at 1334, so at 2048 it needs a
    // scale of about 1.54 sideways.
    ve::Node* room = childShowing(m_pTable, "mainScene/mainBG.png", ve::Node::kInvalidTag);
    EXPECT_FLOAT_EQ(room->getScaleX() * room->getContentSize().width, screen.width);

    // 100 x 100 buttons at the top right: the switch, and home to its left.
    ASSERT_NE(menuItem(TagMusic), nullptr);
    ASSERT_NE(menuItem(TagHome), nullptr);
    EXPECT_EQ(menuItem(TagMusic)->getPosition(), ve::Vec2(screen.width - 100, 700));
    EXPECT_EQ(menuItem(TagHome)->getPosition(), ve::Vec2(screen.width - 200, 700));
    auto* home = dynamic_cast<ve::MenuItem*>(menuItem(TagHome));
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isPressTint());
}

// With every dish served as its kitchen leaves it: each plate (the turkey's with the 30 points to its right that
// bite it) and each cup is whole on the screen, none shares a point with another, so a touch has one meaning,
// and every dish is drawn inside the area where its bites land.
TEST_P(EatSceneScreenTest, PlatesAndCupsAreWholeAndApartAndEachDishLiesWhereItIsBitten)
{
    const float W = GetParam().width;
    serveFromKitchen(shared::PaiNode, "paiScene/paiSceneAni.xml", "pai", 1);
    serveFromKitchen(shared::CateNode, "cateScene/big/cateScene.xml", "big01", 0);
    // No added pieces and eight pepper dots; the count of drawn nodes further down relies on both
    // numbers.
    serveTurkey(0, 8);
    serveJuice(4, {100, 70, 30});
    ASSERT_NE(open(), nullptr);
    step(1);
    screenshot("table-every-dish-" + std::to_string(static_cast<int>(W)));

    const ve::Rect screen(0, 0, W, 750);
    ve::Rect turkeyArea = node(TagTurkeyPlate)->getBoundingBox();
    // The origin stays put, so the area grows to the right only. The widened rectangle is used
    // both for the overlap check and as the limit for the turkey's parts.
    turkeyArea.size.width += 30;
    const std::map<std::string, ve::Rect> areas = {
        {"turkey plate", turkeyArea},
        {"pie plate", node(TagPaiPlate)->getBoundingBox()},
        {"cake plate", node(TagCatePlate)->getBoundingBox()},
        {"cup 1", cup(0)->getBoundingBox()},
        {"cup 2", cup(1)->getBoundingBox()},
        {"cup 3", cup(2)->getBoundingBox()},
    };
    // Starting the inner loop after the outer one compares each pair once: six areas give 15
    // pairs, and none is compared with itself.
    for (auto a = areas.begin(); a != areas.end(); ++a) {
        EXPECT_TRUE(within(screen, a->second)) << a->first;
        for (auto b = std::next(a); b != areas.end(); ++b) {
            ve::Rect overlap = a->second.intersection(b->second);
            // Areas that merely share an edge give an overlap of zero width or height and still
            // count as apart.
            EXPECT_TRUE(overlap.size.width <= 0 || overlap.size.height <= 0) << a->first << " and " << b->first;
        }
    }

    // Ties a dish to the area its drawing must stay within, which for the turkey is the widened
    // one rather than the plate's own box.
    struct Served {
        const char* name;
        int tag;
        ve::Rect area;
    };
    for (const Served& d :
         {Served{"turkey", EatScene::TurkeyTag, turkeyArea}, Served{"pie", EatScene::PaiTag, areas.at("pie plate")},
          Served{"cake", EatScene::CateTag, areas.at("cake plate")}}) {
        SCOPED_TRACE(d.name);
        ve::Sprite* food = dish(d.tag);
        ASSERT_NE(food, nullptr);
        std::vector<ve::Node*> drawn = {food};
        if (d.tag == EatScene::TurkeyTag) {
            // The part with tag 1 lies behind the body at order -1, the same order as added
            // pieces, so it is let in by its tag. The other two parts and the pepper pass by
            // having an order of zero or more.
            for (ve::Node* part : food->getChildren())
                if (part->getLocalZOrder() >= 0 || part->getTag() == 1)
                    drawn.push_back(part);
            // Guards the filter above: if parts or pepper were missing, the loop below would pass
            // by checking fewer nodes.
            ASSERT_EQ(drawn.size(), 1u + 3u + 8u) << "the body, its three parts and the pepper";
        }
        for (ve::Node* n : drawn)
            EXPECT_TRUE(within(d.area, drawnBounds(n))) << n->getContentDescription();
    }
}

// Plates at 1334, 1000 and 2048 follow one rule: turkey at half the width less 80, pie and cake
// 280 to either side. At 1136 that would give 208, 488, 768, but the turkey is moved 20 left and
// the others 30. At 854 it would give 67, 347, 627; the turkey is moved 80 right and the others
// 70. The middle child stands at half the width throughout, and the middle cup 10 points right of
// that.
INSTANTIATE_TEST_SUITE_P(TableScreens, EatSceneScreenTest,
                         ::testing::Values(ScreenCase{1334,
                                                      {{185, 418}, {667, 430}, {1154, 325}},
                                                      {{215, 300}, {677, 310}, {1214, 100}},
                                                      {{307, 150}, {587, 150}, {867, 150}}},
                                           ScreenCase{1000,
                                                      {{185, 418}, {500, 430}, {820, 325}},
                                                      {{215, 300}, {510, 310}, {880, 100}},
                                                      {{140, 150}, {420, 150}, {700, 150}}},
                                           ScreenCase{2048,
                                                      {{185, 483}, {1024, 495}, {1908, 380}},
                                                      {{245, 330}, {1034, 320}, {1938, 100}},
                                                      {{664, 150}, {944, 150}, {1224, 150}}},
                                           ScreenCase{1136,
                                                      {{185, 418}, {568, 430}, {956, 325}},
                                                      {{185, 300}, {578, 310}, {926, 200}},
                                                      {{178, 150}, {468, 150}, {738, 150}}},
                                           ScreenCase{854,
                                                      {{185, 418}, {427, 430}, {674, 325}},
                                                      {{185, 300}, {437, 310}, {644, 300}},
                                                      {{137, 150}, {427, 150}, {697, 150}}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Names a case by its width, as in Width1334. GoogleTest requires
                             // these names to be unique and free of punctuation, so the float is
                             // cut to an integer and two cases must not share a width.
                             return "Width" + std::to_string(static_cast<int>(info.param.width));
                         });

TEST_F(EatSceneTest, JuiceBarsShowEachCupsLevelOfTheJuicesPicture)
{
    serveJuice(0, {100, 40, 0});
    ASSERT_NE(open(), nullptr);
    // Full, partial and empty. The empty cup still has to own a bar, at 0 percent, unlike a table
    // without juice, where there is no bar.
    const float levels[3] = {100, 40, 0};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        ve::ProgressTimer* juice = bar(i);
        ASSERT_NE(juice, nullptr);
        EXPECT_EQ(juice->getContentDescription(), "juiceScene/suitu/beizi_done01.png");
        EXPECT_EQ(juice->getType(), ve::ProgressTimer::Type::Bar);
        // The midpoint at the bottom left and a change rate of (0, 1) make the bar shrink
        // vertically only: at 40 percent the lower two fifths show at full width.
        EXPECT_EQ(juice->getMidpoint(), ve::Vec2(0, 0));
        EXPECT_EQ(juice->getBarChangeRate(), ve::Vec2(0, 1));
        EXPECT_FLOAT_EQ(juice->getPercentage(), levels[i]);
        EXPECT_FLOAT_EQ(juice->getScale(), 0.55f);
        EXPECT_EQ(juice->getLocalZOrder(), -1);
        EXPECT_EQ(juice->getPosition(), ve::Vec2(55, 55));
    }
}

TEST_F(EatSceneTest, AJuiceWithoutAPictureLeavesTheCupsEmpty)
{
    // The levels are full, so missing bars can only come from the juice having no picture, not
    // from empty cups.
    serveJuice(99, {100, 100, 100});
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar(i), nullptr) << i + 1;
}

TEST_F(EatSceneTest, TurkeyIsRebuiltFromItsFramesWithTheVeryPiecesAndThePepper)
{
    // Five pieces and six pepper dots. The returned node is the pieces' parent before the table
    // opens, kept so the test can check that they leave it.
    ve::Node* kitchen = serveTurkey(5, 6);
    // Recorded before opening, since the pieces are then moved to another parent. Their position
    // numbers must survive the move unchanged.
    std::vector<ve::Vec2> placed;
    for (ve::Sprite* piece : m_vPieces)
        placed.push_back(piece->getPosition());
    ASSERT_NE(open(), nullptr);
    ve::Sprite* turkey = dish(EatScene::TurkeyTag);
    ASSERT_NE(turkey, nullptr);
    EXPECT_EQ(turkey->getContentDescription(), "turkey_shu1.png");
    ve::Vec2 centre(turkey->getContentSize().width / 2, turkey->getContentSize().height / 2);

    struct Layer {
        int tag;
        const char* frame;
        int z;
    };
    // Drawing order from back to front: tag 1 behind the body, then the body, the pepper at 4, tag
    // 3 at 5 and tag 2 at 9. Pepper therefore lies on the body but under the two front parts.
    for (const Layer& layer :
         {Layer{1, "turkey_shu2.png", -1}, Layer{2, "turkey_shu3.png", 9}, Layer{3, "turkey_shu4.png", 5}}) {
        ve::Node* part = turkey->getChildByTag(layer.tag);
        ASSERT_NE(part, nullptr) << layer.tag;
        EXPECT_EQ(part->getContentDescription(), layer.frame);
        EXPECT_EQ(part->getLocalZOrder(), layer.z);
        EXPECT_EQ(part->getPosition(), centre);
    }

    // A node has one parent at a time, so an empty kitchen node together with the new parent below
    // shows that the pieces were moved, not copied.
    EXPECT_EQ(kitchen->getChildrenCount(), 0u);
    for (std::size_t i = 0; i < m_vPieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_vPieces[i]->getParent(), turkey);
        EXPECT_EQ(m_vPieces[i]->getLocalZOrder(), -1);
        EXPECT_FLOAT_EQ(m_vPieces[i]->getScale(), 0.6f);
        EXPECT_EQ(m_vPieces[i]->getPosition(), placed[i]);
    }

    std::vector<ve::Vec2> dots;
    for (ve::Node* part : turkey->getChildren())
        if (part->getContentDescription() == "turkeyScene/hujiaofensheng.png") {
            EXPECT_EQ(part->getLocalZOrder(), 4);
            // Measured from the body's centre, so the expected offsets do not depend on the size
            // of the picture.
            dots.push_back(part->getPosition() - centre);
        }
    // Four places are used in turn: the fifth and sixth dots fall on the first and second again.
    // The comparison also fixes the order in which the dots were added.
    const std::vector<ve::Vec2> expected = {{-100, 60}, {-140, 20}, {-100, 100}, {-100, 0}, {-100, 60}, {-140, 20}};
    EXPECT_EQ(dots, expected);
}

TEST_F(EatSceneTest, EmptyPlatesCupsAndHomeLeadThroughAFadeToTheirScenes)
{
    struct Case {
        const char* what;
        // A function rather than a pointer, because the node belongs to a table that is opened
        // only inside the loop; a pointer taken earlier would be to another table or none.
        std::function<ve::Node*()> target;
        const char* scene;
    };
    const Case cases[] = {
        {"turkey plate", [this] { return node(TagTurkeyPlate); }, "TurkeyScene"},
        {"pie plate", [this] { return node(TagPaiPlate); }, "PaiScene"},
        {"cake plate", [this] { return node(TagCatePlate); }, "CateScene"},
        {"cup 1", [this] { return cup(0); }, "JuiceScene"},
        {"cup 3", [this] { return cup(2); }, "JuiceScene"},
        {"home", [this] { return menuItem(TagHome); }, "MainScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(open(), nullptr);
        ve::Node* target = c.target();
        ASSERT_NE(target, nullptr);
        tap(worldCentre(target));
        // While the transition runs, the running scene has no layer name to report. It must still
        // be so after 0.5 and be over after a further 0.2, which brackets the length of the fade.
        EXPECT_EQ(runningLayerName(), "") << "a fade runs";
        advance(0.5f);
        EXPECT_EQ(runningLayerName(), "");
        advance(0.2f);
        EXPECT_EQ(runningLayerName(), c.scene);
    }
}

// One touch leads to one scene: the first navigation wins, and nothing after it in that touch bites or leads on.
// A cup laid over the turkey, and drags that start on an empty cup and end on a plate, would otherwise both
// leave for the juice bar and bite the turkey (clearing it from the game state) or fade to the plate's kitchen.
TEST_F(EatSceneTest, OneTouchLeadsToOneSceneAndNothingAfterTheFirstNavigationBites)
{
    struct Case {
        const char* what;
        bool cupOnTheTurkey;
        // Evaluated after the table is open, when the dish and plates it measures exist.
        std::function<ve::Vec2()> end;
    };
    const Case cases[] = {
        {"a tap where a cup lies over the turkey", true, [this] { return worldCentre(dish(EatScene::TurkeyTag)); }},
        {"a drag from an empty cup onto the turkey", false, [this] { return worldCentre(dish(EatScene::TurkeyTag)); }},
        {"a drag from an empty cup onto a bare plate", false, [this] { return worldCentre(node(TagPaiPlate)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serveTurkey(1, 2);
        ASSERT_NE(open(), nullptr);
        // Taken before the cup is moved, so that the cup can be laid exactly on the turkey's
        // centre.
        ve::Vec2 end = c.end();
        ve::Vec2 start = c.cupOnTheTurkey ? end : worldCentre(cup(0));
        // The cup now covers the point to be touched, so a single touch down hits an empty cup and
        // a dish at once. Here start and end are equal, and the move that follows covers no
        // distance.
        if (c.cupOnTheTurkey)
            cup(1)->setPosition(end);
        host().touchDown(1, start);
        // The step between touch down and move lets the first navigation begin before the finger
        // reaches its end point, which is the order the drag cases are about.
        step(1);
        host().touchMove(1, end);
        host().touchUp(1, end);
        step(1);
        // Checked before the fade ends, while the table and its clipper can still be asked for
        // their bites.
        EXPECT_EQ(bites(EatScene::TurkeyTag), 0u);
        advance(0.7f);
        EXPECT_EQ(runningLayerName(), "JuiceScene");
        EXPECT_TRUE(shared::getInstance()->m_bTurkeyDone) << "an unbitten turkey stays for the next visit";
        // The turkey survived the visit, so it is removed by hand; the next case serves its own.
        shared::getInstance()->initTurkeyData();
    }
}

TEST_F(EatSceneTest, MusicSwitchSilencesTheTablesTuneAndStartsFromTheSetting)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(audio().musicFile, "sound/eat_bgmusic.mp3");
    EXPECT_TRUE(audio().musicLooping);
    auto* toggle = dynamic_cast<ve::MenuItemToggle*>(menuItem(TagMusic));
    ASSERT_NE(toggle, nullptr);
    // Index 0 is the switch with music on and index 1 with music off, as the setting and volume
    // checked after the tap show.
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    tap(worldCentre(toggle));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_FALSE(shared::getInstance()->getMusicEnable());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0);

    // The second table must take its switch from the shared setting, which the first one turned
    // off. The toggle is looked up again because the old pointer belongs to the previous table.
    ASSERT_NE(open(), nullptr);
    toggle = dynamic_cast<ve::MenuItemToggle*>(menuItem(TagMusic));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(audio().musicFile, "sound/eat_bgmusic.mp3");
    // Turning the music back on checks the other direction and leaves the shared setting enabled
    // again.
    tap(worldCentre(toggle));
    EXPECT_TRUE(shared::getInstance()->getMusicEnable());
    EXPECT_FLOAT_EQ(audio().musicVolume, 1);
}

// Leaving the table clears each dish bitten at least once; the others are served again, the very objects.
TEST_F(EatSceneTest, LeavingClearsBittenDishesAndKeepsUntouchedOnes)
{
    // Each round bites one dish and leaves the other two alone, so clearing too much shows up as
    // surely as clearing too little.
    for (int bitten : {EatScene::PaiTag, EatScene::CateTag, EatScene::TurkeyTag}) {
        SCOPED_TRACE(bitten);
        shared* state = shared::getInstance();
        serveSnapshot(shared::PaiNode, {300, 300});
        serveSnapshot(shared::CateNode, {300, 300});
        serveTurkey(2, 3);
        // Only the pie and cake are remembered, for these sprites themselves are served again. The
        // turkey's body is built anew from its frames, so its identity is checked through its
        // pieces instead.
        std::map<int, ve::Node*> before = {{EatScene::PaiTag, state->m_pPaiSprite},
                                           {EatScene::CateTag, state->m_pCateSprite}};
        ASSERT_NE(open(), nullptr);
        tap(cellPoint(dish(bitten), 1, 1));
        // If the tap missed, the dish would rightly be kept and the checks below would mislead, so
        // the round stops here.
        ASSERT_EQ(bites(bitten), 1u);

        tap(worldCentre(menuItem(TagHome)));
        advance(0.7f);
        ASSERT_EQ(runningLayerName(), "MainScene");
        // Comparing two bools asks for both halves at once: cleared if bitten, and still there if
        // not.
        EXPECT_EQ(state->m_pPaiSprite == nullptr, bitten == EatScene::PaiTag);
        EXPECT_EQ(state->m_pCateSprite == nullptr, bitten == EatScene::CateTag);
        EXPECT_EQ(state->m_bTurkeyDone, bitten != EatScene::TurkeyTag);
        // The 2 and 3 are the pieces and pepper dots given to serveTurkey above; a bitten turkey
        // must lose both along with its done flag.
        EXPECT_EQ(state->m_pTurkeyItems->count(), bitten == EatScene::TurkeyTag ? 0u : 2u);
        EXPECT_EQ(state->m_nPepperCount, bitten == EatScene::TurkeyTag ? 0 : 3);

        ASSERT_NE(open(), nullptr);
        for (int tag : {EatScene::PaiTag, EatScene::CateTag, EatScene::TurkeyTag}) {
            ASSERT_EQ(clipper(tag) != nullptr, tag != bitten) << tag;
            if (tag == bitten)
                continue;
            // An untouched dish must come back with no bites even though another dish on the same
            // table had one.
            EXPECT_EQ(bites(tag), 0u);
            if (tag != EatScene::TurkeyTag) {
                EXPECT_EQ(dish(tag), before[tag]);
            }
        }
        // The pieces are looked at only when the turkey was kept; a bitten one has had its items
        // emptied and is not on the table.
        if (bitten != EatScene::TurkeyTag) {
            for (ve::Sprite* piece : m_vPieces)
                EXPECT_EQ(piece->getParent(), dish(EatScene::TurkeyTag));
        }
        state->initTurkeyData();
        state->resetTextureData();
    }
}
