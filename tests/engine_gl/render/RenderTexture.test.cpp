#include "ve/render/RenderTexture.h"
#include "ve/base/RefPtr.h"
#include "ve/render/ClippingNode.h"
#include "ve/render/GL.h"
#include "ve/render/Image.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/scene/LayerColor.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

constexpr Color4B kClear{0, 0, 0, 0};

// The texel at (x, y) from the bottom-left corner of pixels read bottom row first.
Color4B texel(const std::vector<std::uint8_t>& pixels, int width, int x, int y)
{
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Draws a square into a render target each time it is visited.
class SnapshotNode : public Node {
public:
    static SnapshotNode* create(RenderTexture* target, Color4B color)
    {
        auto* node = finishCreate(new SnapshotNode());
        node->m_pTarget = target;
        node->m_color = color;
        return node;
    }
    void visit(Renderer&, const AffineTransform&, bool) override
    {
        m_pTarget->begin();
        LayerColor* square = LayerColor::create(m_color, 10, 10);
        square->setPosition(50, 50);
        square->visit();
        m_pTarget->end();
    }

private:
    RenderTexture* m_pTarget = nullptr;
    Color4B m_color;
};

class RenderTextureTest : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        drawFrame();
    }
    // A square of `side` points at (x, y), drawn with its own transform.
    static void drawSquare(Color4B color, float x, float y, float side = 10)
    {
        LayerColor* square = LayerColor::create(color, side, side);
        square->setPosition(x, y);
        square->visit();
    }
};

TEST_F(RenderTextureTest, KeepsWhatEarlierPairsDrewUnlessBeginClearsWithOrWithoutAStencil)
{
    for (RenderTexture::Stencil stencil : {RenderTexture::Stencil::Kept, RenderTexture::Stencil::None}) {
        SCOPED_TRACE(stencil == RenderTexture::Stencil::Kept ? "with a stencil" : "without a stencil");
        RefPtr<RenderTexture> target(RenderTexture::create(64, 48, stencil)); // frames drain the pool
        ASSERT_TRUE(target);
        ASSERT_NE(target->getTexture(), nullptr);
        EXPECT_EQ(target->getContentSize(), Size(64, 48));
        EXPECT_EQ(texel(target->readPixels(), 64, 30, 30), kClear);

        target->beginWithClear(0, 0, 0, 0);
        drawSquare(kRed, 5, 5);
        target->end();
        target->begin();
        drawSquare(kGreen, 30, 30);
        target->end();
        std::vector<std::uint8_t> pixels = target->readPixels();
        ASSERT_EQ(pixels.size(), 64u * 48 * 4);
        EXPECT_EQ(texel(pixels, 64, 10, 10), kRed);
        EXPECT_EQ(texel(pixels, 64, 35, 35), kGreen);
        EXPECT_EQ(texel(pixels, 64, 50, 10), kClear);
        // The screen was not drawn on.
        EXPECT_EQ(pixel(10, 10), kBlack);

        target->beginWithClear(0, 0, 1, 0.5f);
        target->end();
        pixels = target->readPixels();
        EXPECT_EQ(texel(pixels, 64, 10, 10), (Color4B{0, 0, 128, 128}));
        EXPECT_EQ(texel(pixels, 64, 35, 35), (Color4B{0, 0, 128, 128}));
    }
}

TEST_F(RenderTextureTest, SpritesMadeFromItShowTheDrawnNodeOnceFlipped)
{
    RefPtr<RenderTexture> target(RenderTexture::create(64, 64)); // frames drain the pool
    ASSERT_TRUE(target);
    target->begin();
    drawSquare(kRed, 5, 5); // in the bottom-left corner of the picture
    target->end();

    struct Case {
        bool flipped;
        int redY; // where the square lands on screen: the sprite covers (0, 0)..(64, 64)
    } cases[] = {{true, 10}, {false, 54}};
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::createWithTexture(target->getTexture());
        ASSERT_NE(sprite, nullptr);
        sprite->setFlippedY(c.flipped);
        sprite->setPosition(32, 32);
        scene()->addChild(sprite);
        drawFrame();
        EXPECT_EQ(pixel(10, c.redY), kRed) << "flipped " << c.flipped;
        EXPECT_EQ(pixel(10, 64 - c.redY), kBlack) << "flipped " << c.flipped;
    }

    // The render texture's own sprite stands upright, centred on the node.
    scene()->removeAllChildren();
    target->setPosition(100, 60);
    scene()->addChild(target.get());
    drawFrame();
    EXPECT_EQ(pixel(78, 38), kRed);
    EXPECT_EQ(pixel(78, 82), kBlack);
}

TEST_F(RenderTextureTest, NodeOnScreenDrawsWhereItBelongsAfterASnapshot)
{
    // The kitchens' snapshot: a dish standing in a moved parent is drawn at its own place in that parent.
    Node* kitchen = Node::create();
    kitchen->setPosition(50, 40);
    LayerColor* dish = LayerColor::create(kRed, 10, 10);
    dish->setPosition(20, 20);
    kitchen->addChild(dish);
    scene()->addChild(kitchen);
    drawFrame();
    EXPECT_EQ(pixel(75, 65), kRed);

    RefPtr<RenderTexture> target(RenderTexture::create(160, 120)); // frames drain the pool
    ASSERT_TRUE(target);
    target->begin();
    dish->visit();
    target->end();
    EXPECT_EQ(texel(target->readPixels(), 160, 25, 25), kRed);
    EXPECT_EQ(texel(target->readPixels(), 160, 75, 65), kClear);

    drawFrame();
    EXPECT_EQ(pixel(75, 65), kRed);
    EXPECT_EQ(pixel(25, 25), kBlack);
}

TEST_F(RenderTextureTest, LettingTheDriverFreeDeletedTexturesKeepsWhatIsBoundAndDrawn)
{
    // What the director does once a scene has gone, here between a target's drawing and the screen's.
    LayerColor* square = LayerColor::create(kGreen, 20, 20);
    square->setPosition(10, 10);
    scene()->addChild(square);
    drawFrame();
    RefPtr<RenderTexture> target(RenderTexture::create(32, 32)); // frames drain the pool
    ASSERT_TRUE(target);
    target->begin();
    drawSquare(kRed, 0, 0, 4);
    target->end();
    {
        RefPtr<RenderTexture> gone(RenderTexture::create(64, 64));
        gone->begin();
        drawSquare(kBlue, 0, 0, 64);
        gone->end();
    }
    GLint framebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);

    releaseDeletedTextures();

    GLint framebufferAfter = -1, renderbufferAfter = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferAfter);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbufferAfter);
    EXPECT_EQ(framebufferAfter, framebuffer);
    EXPECT_EQ(renderbufferAfter, renderbuffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The screen and the target still hold what was drawn, and both go on drawing.
    EXPECT_EQ(pixel(15, 15), kGreen);
    EXPECT_EQ(texel(target->readPixels(), 32, 1, 1), kRed);
    target->begin();
    drawSquare(kGreen, 8, 8, 4);
    target->end();
    EXPECT_EQ(texel(target->readPixels(), 32, 9, 9), kGreen);
    EXPECT_EQ(texel(target->readPixels(), 32, 1, 1), kRed);
    drawFrame();
    EXPECT_EQ(pixel(15, 15), kGreen);
    EXPECT_EQ(pixel(50, 50), kBlack);
}

TEST_F(RenderTextureTest, SavesAnUprightPNGWithStraightAlpha)
{
    RefPtr<RenderTexture> target(RenderTexture::create(32, 16)); // frames drain the pool
    ASSERT_TRUE(target);
    target->begin();
    drawSquare({255, 0, 0, 128}, 0, 0, 4); // bottom-left corner, half transparent
    target->end();
    std::string path = m_dir.file("shot.png");
    ASSERT_TRUE(target->saveToFile(path));
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.getWidth(), 32);
    EXPECT_EQ(image.getHeight(), 16);
    // Images hold premultiplied pixels top row first: the square is in the last rows.
    auto at = [&](int x, int yFromTop) {
        const std::uint8_t* p = &image.getData()[(static_cast<std::size_t>(yFromTop) * 32 + x) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    Color4B corner = at(1, 14);
    EXPECT_NEAR(corner.r, 128, 2);
    EXPECT_EQ(corner.a, 128);
    EXPECT_EQ(at(1, 1), kClear);
}

TEST_F(RenderTextureTest, ClipsWhatItDrawsWithItsOwnStencil)
{
    // A dish with a bite cut out of it, snapshot: the clipping happens in the target, not on the screen.
    RefPtr<RenderTexture> target(RenderTexture::create(64, 48)); // frames drain the pool
    ASSERT_TRUE(target);
    ClippingNode* dish = ClippingNode::create(LayerColor::create(kRed, 10, 10));
    dish->getStencil()->setPosition(20, 20);
    dish->setInverted(true);
    dish->addChild(LayerColor::create(kGreen, 40, 40));
    target->begin();
    dish->visit();
    target->end();
    std::vector<std::uint8_t> pixels = target->readPixels();
    EXPECT_EQ(texel(pixels, 64, 5, 5), kGreen);
    EXPECT_EQ(texel(pixels, 64, 25, 25), kClear) << "the bite";
    EXPECT_EQ(texel(pixels, 64, 45, 5), kClear) << "beyond the dish";
    EXPECT_EQ(pixel(5, 5), kBlack) << "the screen was not drawn on";
}

TEST_F(RenderTextureTest, ATargetWhoseContextWentAwayDrawsNowhere)
{
    RefPtr<RenderTexture> target(RenderTexture::create(64, 48)); // frames drain the pool
    ASSERT_TRUE(target);
    // Its framebuffer and texture belong to the old context; what it is given to draw must not reach the screen.
    releaseGLResources();
    // Drawn into within a frame, as a node that snapshots its children while it is visited does.
    scene()->addChild(SnapshotNode::create(target.get(), kRed));
    scene()->addChild(LayerColor::create(kGreen, 20, 20));
    drawFrame();
    EXPECT_TRUE(target->readPixels().empty());
    EXPECT_EQ(pixel(55, 55), kBlack);
    EXPECT_EQ(pixel(10, 10), kGreen) << "what follows the target draws as usual";
}

TEST_F(RenderTextureTest, TheFirstTargetReadiesDrawingIntoTargetsAndDrawsNothing)
{
    // A new generation: the next target made is the first, and readies the drawing into targets.
    releaseGLResources();
    scene()->addChild(LayerColor::create(kGreen, 30, 20));
    drawFrame();
    const std::vector<std::uint8_t> screen = m_pContext->readPixels(0, 0, kWidth, kHeight);
    RefPtr<RenderTexture> first(RenderTexture::create(64, 48, RenderTexture::Stencil::None));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->readPixels(), std::vector<std::uint8_t>(64 * 48 * 4, 0)) << "still clear";
    drawFrame();
    EXPECT_EQ(m_pContext->readPixels(0, 0, kWidth, kHeight), screen);
    first->begin();
    drawSquare(kRed, 5, 5);
    first->end();
    const std::vector<std::uint8_t> pixels = first->readPixels();
    EXPECT_EQ(texel(pixels, 64, 10, 10), kRed);
    EXPECT_EQ(texel(pixels, 64, 20, 10), kClear);
}

TEST_F(RenderTextureTest, ImpossibleSizesGiveNull)
{
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(1 << 20, 4), nullptr);
}

} // namespace
