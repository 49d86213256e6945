#include "ve/render/ClippingNode.h"
#include "ve/base/RefPtr.h"
#include "ve/render/Sprite.h"
#include "ve/scene/LayerColor.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

class ClippingNodeTest : public GLFixture {
protected:
    // A 40 x 10 stencil picture of four 10-pixel columns with the alphas given, left to right.
    Sprite* stencilPicture(std::uint8_t a0, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3)
    {
        Picture picture(40, 10);
        const std::uint8_t alphas[] = {a0, a1, a2, a3};
        for (int column = 0; column < 4; ++column)
            picture.fillRect(column * 10, 0, 10, 10, {alphas[column], alphas[column], alphas[column], alphas[column]});
        return Sprite::create(writePicture("stencil.png", picture));
    }
    // The middle pixel of stencil column `column` when the stencil's bottom-left corner is at (x, y).
    Color4B column(int x, int y, int column) { return pixel(x + column * 10 + 5, y + 5); }
};

TEST_F(ClippingNodeTest, AlphaThresholdDecidesWhichStencilPixelsCut)
{
    struct Case {
        bool inverted;
        Color4B expected[4]; // per column: opaque, alpha 0.04, alpha 0.06, transparent
        Color4B outside;
    } cases[] = {
        {true, {kBlack, kRed, kBlack, kRed}, kRed},
        {false, {kRed, kBlack, kRed, kBlack}, kBlack},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        // 0.04 and 0.06 of 255, either side of the 0.05 threshold.
        Sprite* stencil = stencilPicture(255, 10, 16, 0);
        ASSERT_NE(stencil, nullptr);
        stencil->setAnchorPoint({0, 0});
        stencil->setPosition(40, 50);
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(0.05f);
        clip->addChild(LayerColor::create(kRed));
        scene()->addChild(clip);
        drawFrame();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(column(40, 50, i), c.expected[i]) << "inverted " << c.inverted << ", column " << i;
        EXPECT_EQ(pixel(10, 10), c.outside) << "inverted " << c.inverted;
        EXPECT_EQ(pixel(150, 110), c.outside) << "inverted " << c.inverted;
    }
}

TEST_F(ClippingNodeTest, WithoutAlphaTestTheWholeStencilRectangleCuts)
{
    Sprite* stencil = stencilPicture(255, 10, 16, 0);
    ASSERT_NE(stencil, nullptr);
    stencil->setAnchorPoint({0, 0});
    stencil->setPosition(40, 50);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(kRed));
    scene()->addChild(clip);
    drawFrame();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(column(40, 50, i), kBlack) << i;
    EXPECT_EQ(pixel(10, 10), kRed);
}

TEST_F(ClippingNodeTest, StencilFollowsTheClippingNodeAndTakesNewPiecesAtOnce)
{
    // The meal table's way: an empty stencil node, bites added later while the node is on screen.
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(20, 10);
    LayerColor* dish = LayerColor::create(kRed, 100, 80);
    clip->addChild(dish);
    scene()->addChild(clip);
    drawFrame();
    EXPECT_TRUE(stencil->isRunning());
    EXPECT_EQ(pixel(70, 50), kRed);

    Sprite* bite = stencilPicture(255, 255, 255, 255);
    ASSERT_NE(bite, nullptr);
    bite->setAnchorPoint({0, 0});
    bite->setPosition(30, 30); // in the clipping node's space: the screen's (50, 40)
    stencil->addChild(bite);
    EXPECT_TRUE(bite->isRunning());
    drawFrame();
    EXPECT_EQ(pixel(55, 45), kBlack);
    EXPECT_EQ(pixel(85, 45), kBlack);
    EXPECT_EQ(pixel(95, 45), kRed);
    EXPECT_EQ(pixel(55, 55), kRed);

    RefPtr<Node> keep(stencil);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(ClippingNodeTest, NestedClippingNodesIntersect)
{
    // Outer lets through x 20..100, inner y 40..80; inside both the content shows.
    ClippingNode* outer = ClippingNode::create(LayerColor::create(kRed, 80, 120));
    outer->getStencil()->setPosition(20, 0);
    ClippingNode* inner = ClippingNode::create(LayerColor::create(kRed, 160, 40));
    inner->getStencil()->setPosition(0, 40);
    inner->addChild(LayerColor::create(kRed));
    outer->addChild(inner);
    // Drawn after the inner node: clipped by the outer one only.
    LayerColor* strip = LayerColor::create({0, 255, 0, 255}, 160, 10);
    outer->addChild(strip);
    scene()->addChild(outer);
    // After both: not clipped at all.
    LayerColor* corner = LayerColor::create({0, 0, 255, 255}, 10, 10);
    corner->setPosition(150, 110);
    scene()->addChild(corner);
    drawFrame();

    struct Case {
        int x, y;
        Color4B expected;
    } cases[] = {
        {50, 60, kRed},   {10, 60, kBlack},          {110, 60, kBlack}, {50, 30, kBlack},
        {50, 90, kBlack}, {50, 5, {0, 255, 0, 255}}, {10, 5, kBlack},   {155, 115, {0, 0, 255, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(ClippingNodeTest, AnInvertedNodeInsideAPlainOneCutsAHoleInWhatTheOuterLetsThrough)
{
    // Outer lets through x 20..100; the inverted inner cuts out y 40..80 (the meal table's bite in a dish).
    for (bool alphaTest : {false, true}) {
        scene()->removeAllChildren();
        ClippingNode* outer = ClippingNode::create(LayerColor::create(kRed, 80, 120));
        outer->getStencil()->setPosition(20, 0);
        Sprite* bite = stencilPicture(255, 255, 255, 255);
        ASSERT_NE(bite, nullptr);
        bite->setAnchorPoint({0, 0});
        bite->setScale(4, 4); // 160 x 40
        bite->setPosition(0, 40);
        ClippingNode* inner = ClippingNode::create(bite);
        inner->setInverted(true);
        if (alphaTest)
            inner->setAlphaThreshold(0.05f);
        inner->addChild(LayerColor::create(kRed));
        outer->addChild(inner);
        scene()->addChild(outer);
        drawFrame();
        struct Case {
            int x, y;
            Color4B expected;
        } cases[] = {
            {50, 20, kRed}, {50, 100, kRed}, {50, 60, kBlack}, {10, 20, kBlack}, {110, 100, kBlack},
        };
        for (const Case& c : cases)
            EXPECT_EQ(pixel(c.x, c.y), c.expected) << "alpha test " << alphaTest << " at " << c.x << ", " << c.y;
    }
}

TEST_F(ClippingNodeTest, ReadyingDrawsNothingNeitherTheFirstFrameNorAfterTheLaunch)
{
    // The content, drawn plainly; then the same inside an inverted clipping node whose stencil is still empty
    // (its first draw readies the stencil's program), after the launch's readying of the programs.
    auto content = [this](Node* parent) {
        parent->addChild(LayerColor::create({0, 0, 255, 255}, 90, 60));
        Sprite* picture = stencilPicture(255, 128, 16, 0);
        ASSERT_NE(picture, nullptr);
        picture->setPosition(80, 70);
        parent->addChild(picture);
    };
    content(scene());
    drawFrame();
    const std::vector<std::uint8_t> plain = m_pContext->readPixels(0, 0, kWidth, kHeight);

    scene()->removeAllChildren();
    renderer()->prepareSpriteDrawing();
    for (float threshold : {0.05f, 1.0f}) {
        ClippingNode* clip = ClippingNode::create(Node::create());
        clip->setInverted(true);
        clip->setAlphaThreshold(threshold);
        content(clip);
        scene()->addChild(clip);
        drawFrame();
        EXPECT_EQ(m_pContext->readPixels(0, 0, kWidth, kHeight), plain) << "threshold " << threshold;
        scene()->removeAllChildren();
    }
}

TEST_F(ClippingNodeTest, SideBySideNodesEachCutOnlyTheirOwnBites)
{
    // The meal table's three dishes: inverted nodes next to each other, each with its own bites.
    ClippingNode* dishes[3] = {};
    for (int i = 0; i < 3; ++i) {
        dishes[i] = ClippingNode::create(Node::create());
        dishes[i]->setInverted(true);
        dishes[i]->setAlphaThreshold(0.05f);
        dishes[i]->setPosition(i * 50.0f, 0);
        dishes[i]->addChild(LayerColor::create(kRed, 40, 100));
        scene()->addChild(dishes[i]);
    }
    drawFrame();
    for (int i : {0, 2}) {
        Sprite* bite = stencilPicture(255, 255, 255, 255);
        ASSERT_NE(bite, nullptr);
        bite->setAnchorPoint({0, 0});
        bite->setPosition(0, 40 + i * 10.0f);
        dishes[i]->getStencil()->addChild(bite);
    }
    drawFrame();
    struct Case {
        int x, y;
        Color4B expected;
    } cases[] = {
        {20, 45, kBlack}, {20, 65, kRed},    {20, 20, kRed},  // the first dish, bitten at y 40..50
        {70, 45, kRed},   {70, 65, kRed},                     // the second, never bitten
        {120, 45, kRed},  {120, 65, kBlack}, {120, 20, kRed}, // the third, bitten at y 60..70
        {45, 45, kBlack},                                     // between the dishes
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(ClippingNodeTest, WithoutAStencilOnlyAnInvertedNodeDraws)
{
    for (bool inverted : {false, true}) {
        scene()->removeAllChildren();
        ClippingNode* clip = ClippingNode::create();
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(kRed));
        scene()->addChild(clip);
        drawFrame();
        EXPECT_EQ(pixel(80, 60), inverted ? kRed : kBlack) << inverted;
    }
}

} // namespace
