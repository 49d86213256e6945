/*
 * Draws a one-colour sprite over a blue background and compares the pixel read back with a blend
 * worked out on the CPU. Each table case writes its own picture, sets tint and opacity on the
 * sprite or on a cascading parent, draws one frame and samples a point inside the sprite and one
 * outside. A second test changes the tint between two frames, so a colour kept from the first
 * frame would show up.
 */
#include "GLFixture.h"

#include "ve/render/Sprite.h"

#include <cmath>
#include <cstdlib>

using namespace ve;

namespace {

struct Straight {
    float r, g, b, a; // 0..255, not premultiplied
};

// What premultiplied blending (ONE, ONE_MINUS_SRC_ALPHA) must give: the texel and the tint premultiplied by
// their alphas, multiplied, then laid over the opaque background.
Color4B expectedOver(Straight texel, Color3B tint, float opacity, Color3B background)
{
    // For the opaque white texel at opacity 128 over blue, o is 0.502, so each source channel is
    // 0.502 and the background keeps 0.498 of its blue: the result is (128, 128, 255). Alpha is
    // 255 because the background is opaque.
    float ta = texel.a / 255, o = opacity / 255;
    float src[3] = {texel.r / 255 * ta * tint.r / 255 * o, texel.g / 255 * ta * tint.g / 255 * o,
                    texel.b / 255 * ta * tint.b / 255 * o};
    float srcA = ta * o;
    float bg[3] = {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f};
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {byte(src[0] + bg[0] * (1 - srcA)), byte(src[1] + bg[1] * (1 - srcA)), byte(src[2] + bg[2] * (1 - srcA)),
            255};
}

bool near(Color4B a, Color4B b, int tolerance)
{
    // The channels are promoted to int before the subtraction, so a negative difference does not
    // wrap around.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

} // namespace

class SpriteColor : public GLFixture {};

TEST_F(SpriteColor, TintAndOpacityBlendAsPremultipliedAlpha)
{
    const Color3B background{0, 0, 255};
    renderer()->setClearColor({0, 0, 1, 1});
    const struct {
        const char* name;
        Straight texel;
        Color3B tint;
        std::uint8_t opacity;
        bool throughParent; // tint and opacity cascade from a parent instead
    } cases[] = {
        {"opaque texel, red tint", {255, 255, 255, 255}, {255, 0, 0}, 255, false},
        {"opaque texel, half opacity", {255, 255, 255, 255}, {255, 255, 255}, 128, false},
        {"half-transparent texel", {255, 0, 0, 128}, {255, 255, 255}, 255, false},
        {"half-transparent texel at half opacity", {255, 0, 0, 128}, {255, 255, 255}, 128, false},
        {"dim tint at a quarter opacity", {200, 100, 50, 255}, {128, 255, 64}, 64, false},
        {"tint and opacity from the parent", {255, 255, 255, 255}, {0, 255, 128}, 128, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture(
            8, 8, {std::uint8_t(c.texel.r), std::uint8_t(c.texel.g), std::uint8_t(c.texel.b), std::uint8_t(c.texel.a)});
        // The case name makes the path unique. The texture cache is keyed by path, so a shared
        // file name could bring back the picture of an earlier case.
        std::string file = writePicture(std::string(c.name) + ".png", picture);
        scene()->removeAllChildren();
        Node* parent = Node::create();
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(20, 20);
        if (c.throughParent) {
            parent->setCascadeColorEnabled(true);
            parent->setCascadeOpacityEnabled(true);
            // The sprite's own colour and opacity stay untouched here, so the expected blend can
            // only come through the parent.
            parent->setColor(c.tint);
            parent->setOpacity(c.opacity);
        } else {
            sprite->setColor(c.tint);
            sprite->setOpacity(c.opacity);
        }
        parent->addChild(sprite);
        scene()->addChild(parent);
        drawFrame();
        Color4B expected = expectedOver(c.texel, c.tint, c.opacity, background);
        Color4B actual = pixel(20, 20);
        EXPECT_TRUE(near(actual, expected, 2)) << "drawn " << actual << ", expected " << expected;
        // The 8 x 8 sprite is centred on (20, 20) and covers 16 to 24 on both axes, which leaves
        // (30, 30) clear.
        EXPECT_EQ(pixel(30, 30), kBlue) << "outside the sprite the background stays";
    }
}

TEST_F(SpriteColor, ChangingColourAfterAFrameIsDrawnNextFrame)
{
    std::string file = writePicture("white.png", Picture(8, 8, {255, 255, 255, 255}));
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(20, 20);
    scene()->addChild(sprite);
    drawFrame();
    EXPECT_EQ(pixel(20, 20), kWhite);
    sprite->setColor({0, 255, 0});
    drawFrame();
    EXPECT_EQ(pixel(20, 20), kGreen);
    // At full opacity premultiplying changes nothing, so the vertex colour equals the plain tint.
    const V2F_C4B_T2F_Quad& quad = sprite->getQuad();
    EXPECT_EQ(quad.tr.colors, kGreen);
}
