// Quads wholly outside the window (or, inside a render target, outside the target) are not drawn: they cost no
// draw call and do not split the batches around them, while whatever reaches the visible area still shows.
#include "GLFixture.h"

#include "ve/render/RenderTexture.h"
#include "ve/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ve;

class Culling : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        m_strRed = writePicture("red.png", Picture(4, 4, {255, 0, 0, 255}));
        m_strBlue = writePicture("blue.png", Picture(4, 4, {0, 0, 255, 255}));
    }
    Sprite* add(const std::string& file, Vec2 at, Node* parent = nullptr)
    {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(at);
        (parent ? parent : scene())->addChild(sprite);
        return sprite;
    }

    std::string m_strRed, m_strBlue;
};

TEST_F(Culling, DropsWhatLiesWhollyOutsideTheWindowAndKeepsWhatReachesIn)
{
    struct Case {
        const char* name;
        Vec2 at;
        float scale;
        float rotation;
        Vec2 parentAt;
        bool drawn;
    };
    // The window is 160 x 120 points; the sprites are 4 x 4, centred on their position.
    const std::vector<Case> cases = {
        {"inside", {80, 60}, 1, 0, {}, true},
        {"half over the left edge", {1, 60}, 1, 0, {}, true},
        {"touching the right edge from outside", {162, 60}, 1, 0, {}, true},
        {"left of the window", {-3, 60}, 1, 0, {}, false},
        {"right of the window", {163, 60}, 1, 0, {}, false},
        {"below the window", {80, -3}, 1, 0, {}, false},
        {"above the window", {80, 123}, 1, 0, {}, false},
        {"outside, but scaled up to reach in", {-20, 60}, 30, 0, {}, true},
        {"outside, turned so that a corner reaches in", {-2.5f, 60}, 1, 45, {}, true},
        {"inside its parent, whose parent slid a window's width left", {80, 60}, 1, 0, {-160, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        Node* parent = Node::create();
        parent->setPosition(c.parentAt);
        scene()->addChild(parent);
        Sprite* sprite = add(m_strRed, c.at, parent);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        drawFrame();
        EXPECT_EQ(stats().quads, c.drawn ? 1u : 0u);
        EXPECT_EQ(stats().culledQuads, c.drawn ? 0u : 1u);
        EXPECT_EQ(stats().drawCalls, c.drawn ? 1u : 0u);
    }
}

TEST_F(Culling, AQuadLeftOutDoesNotSplitTheBatchAroundIt)
{
    add(m_strRed, {20, 20});
    add(m_strBlue, {-50, 20});
    add(m_strRed, {40, 20});
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(stats().quads, 2u);
    EXPECT_EQ(pixel(20, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 20), (Color4B{255, 0, 0, 255}));

    // Moved back in over the second, it draws again, between the two.
    scene()->getChildren().at(1)->setPosition(39, 20);
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 3u);
    EXPECT_EQ(pixel(37, 20), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixel(40, 20), (Color4B{255, 0, 0, 255})) << "the second red over it";
}

TEST_F(Culling, ARenderTargetKeepsWhatLiesInsideItselfThoughOutsideTheWindow)
{
    RenderTexture* target = RenderTexture::create(400, 300);
    ASSERT_NE(target, nullptr);
    Sprite* far = Sprite::create(m_strBlue);
    Sprite* beyond = Sprite::create(m_strRed);
    far->setPosition(350, 250);
    beyond->setPosition(450, 250);

    // Between frames, as a snapshot taken from a touch handler, and again inside a frame of the window.
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "inside a frame" : "between frames");
        if (inFrame) {
            renderer()->beginFrame();
            renderer()->setCullRect({0, 0, 160, 120});
        }
        target->beginWithClear(0, 0, 0, 0);
        far->visit();
        beyond->visit();
        target->end();
        if (inFrame)
            renderer()->render();
        std::vector<std::uint8_t> pixels = target->readPixels();
        ASSERT_EQ(pixels.size(), 400u * 300u * 4u);
        const std::uint8_t* p = &pixels[(250u * 400u + 350u) * 4u];
        EXPECT_EQ((Color4B{p[0], p[1], p[2], p[3]}), (Color4B{0, 0, 255, 255}));
        if (inFrame) {
            EXPECT_EQ(stats().quads, 1u);
            EXPECT_EQ(stats().culledQuads, 1u);
        }
    }
}
