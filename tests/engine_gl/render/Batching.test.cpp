/*
 * Checks how the renderer gathers sprite quads into draw calls, by counting the draw calls and
 * reading pixels back from the finished frame. Most tests build a small scene out of sprites and
 * two helper nodes, one queueing a custom command and one wrapping its subtree in a command group,
 * then draw a frame and compare the statistics with hand-counted numbers. One test skips the scene
 * and hands the renderer a quad array directly. The pixel checks guard the other side of batching:
 * merging must not change what ends up on top.
 */
#include "GLFixture.h"

#include "ve/render/GLProgram.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <functional>
#include <string>
#include <vector>

using namespace ve;

namespace {

// Runs a function at its place among the draw commands.
class CustomNode : public Node {
public:
    static CustomNode* create(std::function<void()> fn)
    {
        auto* node = finishCreate(new CustomNode());
        node->m_fn = std::move(fn);
        return node;
    }
    // Queues the function instead of calling it, so it runs when the renderer reaches this
    // command. The transform is ignored, so the function works in whatever coordinates it sets up
    // itself.
    void draw(Renderer& renderer, const AffineTransform&) override { renderer.addCommand(CustomCommand{m_fn}); }

private:
    std::function<void()> m_fn;
};

// Puts the commands of its subtree into a group of their own.
class GroupNode : public Node {
public:
    static GroupNode* create() { return finishCreate(new GroupNode()); }
    void visit(Renderer& renderer, const AffineTransform& parent, bool dirty) override
    {
        // The push and pop must enclose the whole visit. Without the pop, siblings visited later
        // would land in this group too.
        renderer.pushGroup();
        Node::visit(renderer, parent, dirty);
        renderer.popGroup();
    }
};

} // namespace

class Batching : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        m_strA = writePicture("a.png", Picture(4, 4, {255, 0, 0, 255}));
        m_strB = writePicture("b.png", Picture(4, 4, {0, 0, 255, 255}));
    }
    // Each sprite overlaps the one before (4 points wide, 2 apart), so that the drawing order holds them apart.
    Sprite* add(const std::string& file, Node* parent = nullptr, int z = 0)
    {
        // The counter moves x on by 2 per call, from 10 up to 128, and then wraps to 10. A wrapped
        // sprite no longer touches the one before it, so a run that relies on overlap must stay
        // within 60 calls.
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(10.0f + 2.0f * static_cast<float>(m_nPlaced++ % 60), 10);
        (parent ? parent : scene())->addChild(sprite, z);
        return sprite;
    }

    std::string m_strA, m_strB;
    // Not reset between the cases of a table; the merge table places 50 sprites in all, which
    // stays short of the wrap at 60.
    int m_nPlaced = 0;
};

TEST_F(Batching, MergesWhatShareTextureProgramAndBlendAndNothingElse)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        unsigned drawCalls;
        unsigned quads;
    };
    const std::vector<Case> cases = {
        {"ten sprites of one picture",
         [&] {
             for (int i = 0; i < 10; ++i)
                 add(m_strA);
         },
         1, 10},
        {"two pictures taking turns",
         [&] {
             // Each sprite overlaps its predecessor of the other picture, so it can't move back to
             // join its own kind: ten quads, ten draws.
             for (int i = 0; i < 10; ++i)
                 add(i % 2 ? m_strB : m_strA);
         },
         10, 10},
        {"two pictures taking turns, apart",
         [&] {
             // At 10 points apart the 4-point sprites don't touch, so the reds can gather in one
             // batch and the blues in another.
             for (int i = 0; i < 10; ++i)
                 add(i % 2 ? m_strB : m_strA)->setPositionX(10.0f + 10.0f * static_cast<float>(i));
         },
         2, 10},
        {"a different blend function",
         [&] {
             add(m_strA);
             // The third sprite matches the first but overlaps this one, so it needs a third draw.
             add(m_strA)->setBlendFunc(BlendFunc::alphaNonPremultiplied());
             add(m_strA);
         },
         3, 3},
        {"a different program",
         [&] {
             add(m_strA);
             add(m_strA);
             add(m_strA)->setGLProgram(GLProgram::create(GLProgram::Type::PositionTextureColorAlphaTest));
             add(m_strA);
         },
         3, 4},
        {"a custom command between",
         [&] {
             add(m_strA);
             // Even an empty function splits the batch, since the renderer can't merge quads
             // across a custom command.
             scene()->addChild(CustomNode::create([] {}));
             add(m_strA);
         },
         2, 2},
        {"a group between",
         [&] {
             add(m_strA);
             GroupNode* group = GroupNode::create();
             scene()->addChild(group);
             // The two sprites inside merge with each other but not with those outside, giving one
             // draw before the group, one in it and one after.
             add(m_strA, group);
             add(m_strA, group);
             add(m_strA);
         },
         3, 4},
        {"an invisible sprite between",
         [&] {
             add(m_strA);
             // The hidden sprite adds no quad, so the two reds around it still share one draw.
             add(m_strB)->setVisible(false);
             add(m_strA);
         },
         1, 2},
        {"z order puts the pictures together",
         [&] {
             add(m_strA, nullptr, 0);
             // Drawn in z order the sequence is red, red, blue, blue. In the order of adding, the
             // second red would overlap the first blue and force more draws.
             add(m_strB, nullptr, 1);
             add(m_strA, nullptr, 0);
             add(m_strB, nullptr, 1);
         },
         2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's sprites, as the expected counts cover one case's frame alone.
        scene()->removeAllChildren();
        c.build();
        drawFrame();
        EXPECT_EQ(stats().drawCalls, c.drawCalls);
        EXPECT_EQ(stats().quads, c.quads);
        EXPECT_EQ(stats().vertices, c.quads * 4);
    }
}

TEST_F(Batching, QuadsJoinAnEarlierBatchOnlyPastWhatTheyDoNotOverlap)
{
    auto square = [&](const std::string& file, float x) {
        Sprite* sprite = add(file);
        // Makes each picture 16 points wide, so the squares span x 12..28, 22..38 and 62..78. Red
        // and blue share 22..28, where pixel 26 is read.
        sprite->setScale(4);
        sprite->setPosition(x, 60);
        return sprite;
    };
    square(m_strA, 20);
    square(m_strB, 30);
    Sprite* last = square(m_strA, 70);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 2u) << "the last red square reaches nothing blue";
    EXPECT_EQ(pixel(26, 60), kBlue) << "blue still over the first red";
    EXPECT_EQ(pixel(70, 60), kRed);

    // The last red now spans 32..48 and covers part of the blue at 32..38, so joining the first
    // batch would put it underneath. Pixel 35 lies in that shared strip.
    last->setPositionX(40);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 3u);
    EXPECT_EQ(pixel(26, 60), kBlue);
    EXPECT_EQ(pixel(35, 60), kRed) << "the last red over the blue it overlaps";
}

TEST_F(Batching, TwoThousandSpritesOfOneAtlasTakeOneDrawCall)
{
    Texture2D* sheet =
        TextureCache::getInstance()->addImage(writePicture("sheet.png", Picture(64, 64, {0, 255, 0, 255})));
    ASSERT_NE(sheet, nullptr);
    for (int i = 0; i < 2000; ++i) {
        // Walks the 64 cells of an 8 by 8 grid and starts over; i = 13 gives the cell at (40, 8).
        // Differing rects, positions and rotations must not split the batch, because the texture
        // stays the same.
        Rect rect(static_cast<float>(i % 8) * 8, static_cast<float>(i / 8 % 8) * 8, 8, 8);
        Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet, rect));
        sprite->setPosition(static_cast<float>(i % 150), static_cast<float>(i % 110));
        sprite->setRotation(static_cast<float>(i));
        scene()->addChild(sprite);
    }
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(stats().quads, 2000u);
}

TEST_F(Batching, SplitsBatchesLongerThanOneDrawCanIndex)
{
    // Ten quads more than one draw can hold, so a full draw is followed by one of ten.
    const std::size_t count = Renderer::kMaxQuadsPerDraw + 10;
    Texture2D* texture =
        TextureCache::getInstance()->addImage(writePicture("white.png", Picture(4, 4, {255, 255, 255, 255})));
    // The last quad alone is green and covers (100..110, 50..60); all others are tiny white ones at the origin.
    std::vector<V2F_C4B_T2F_Quad> quads(count);
    // The green quad sits at the very end, so its pixel shows that the second draw starts at the
    // right offset in the quads.
    for (std::size_t i = 0; i < count; ++i) {
        bool last = i + 1 == count;
        float x0 = last ? 100 : 0, y0 = last ? 50 : 0, size = last ? 10 : 1;
        Color4B color = last ? kGreen : kWhite;
        quads[i].bl = {{x0, y0}, color, {0, 1}};
        quads[i].br = {{x0 + size, y0}, color, {1, 1}};
        quads[i].tl = {{x0, y0 + size}, color, {0, 0}};
        quads[i].tr = {{x0 + size, y0 + size}, color, {1, 0}};
    }
    Renderer* r = renderer();
    r->beginFrame();
    r->addCommand(
        QuadCommand{texture->getName(), nullptr, BlendFunc::alphaPremultiplied(), quads.data(), count, nullptr});
    r->render();
    EXPECT_EQ(stats().drawCalls, 2u);
    EXPECT_EQ(stats().quads, count);
    EXPECT_EQ(pixel(105, 55), kGreen) << "the quad past the first draw call is drawn";
    EXPECT_EQ(pixel(0, 0), kWhite);
}

TEST_F(Batching, CustomCommandsAndGroupsKeepTheirPlaceInTheOrder)
{
    // A red sprite, then a custom command that paints (0..30, 0..30) green, then a blue sprite over part of it.
    Sprite* red = Sprite::create(m_strA);
    red->setScale(5);
    red->setPosition(10, 10);
    scene()->addChild(red);
    scene()->addChild(CustomNode::create([] {
        // The scissor keeps the clear to the 30 by 30 corner; without it glClear would wipe the
        // whole frame. It is switched off again so that the blue sprite isn't cut.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 30, 30);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // The renderer must bind its own buffers and program again afterwards.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
    }));
    GroupNode* group = GroupNode::create();
    Sprite* blue = Sprite::create(m_strB);
    blue->setScale(2);
    blue->setPosition(20, 20);
    group->addChild(blue);
    scene()->addChild(group);
    drawFrame();
    // Red covers (0..20, 0..20) and blue (16..24, 16..24), so this point is red unless the clear
    // came later, and blue doesn't reach it.
    EXPECT_EQ(pixel(10, 10), kGreen) << "the custom command ran after the red sprite";
    EXPECT_EQ(pixel(20, 20), kBlue) << "the group's sprite came after the custom command";
    EXPECT_EQ(stats().customCommands, 1u);
}
