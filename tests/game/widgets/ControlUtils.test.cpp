// The control helpers: colour conversions both ways, rectangle union and sprite placement.
#include "ControlUtils.h"
#include "GLFixture.h"

#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ControlUtils, HSVFromRGB)
{
    struct Case {
        RGBA rgb;
        double h, s, v;
    };
    // Hue is in degrees, saturation and value run from 0 to 1. For (1, 0, 0.5) red is largest, so
    // the hue is 60 * (0 - 0.5) / 1 = -30, wrapped to 330. For (0.2, 0.4, 0.4) the saturation is
    // 0.2 / 0.4 = 0.5.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 1}, 120, 1, 1},
        {{0, 0, 1, 1}, 240, 1, 1},
        {{1, 0, 1, 1}, 300, 1, 1},
        {{1, 0, 0.5, 1}, 330, 1, 1},
        {{0.5, 0.25, 0, 1}, 30, 1, 0.5},
        {{0.2, 0.4, 0.4, 1}, 180, 0.5, 0.4},
        {{0, 0, 0, 1}, -1, 0, 0}, // black: no hue, no saturation
    };
    for (const Case& c : cases) {
        HSV hsv = ControlUtils::HSVfromRGB(c.rgb);
        EXPECT_NEAR(hsv.h, c.h, 1e-9) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(hsv.s, c.s, 1e-9);
        EXPECT_NEAR(hsv.v, c.v, 1e-9);
    }
    // Grey is kept out of the table because its hue is NaN, which no EXPECT_NEAR can match. Black
    // differs: it reports a hue of -1.
    HSV grey = ControlUtils::HSVfromRGB({0.5, 0.5, 0.5, 1});
    EXPECT_TRUE(std::isnan(grey.h));
    EXPECT_EQ(grey.s, 0);
    EXPECT_EQ(grey.v, 0.5);
}

TEST(ControlUtils, RGBFromHSVOverEverySixthOfTheCircle)
{
    struct Case {
        HSV hsv;
        double r, g, b;
    };
    // Worked example for (330, 0.5, 1): the hue lies halfway through the last sixth, so red stays
    // at 1, green falls to 1 - 0.5 = 0.5 and blue is 1 - 0.5 * 0.5 = 0.75.
    const Case cases[] = {
        {{0, 1, 1}, 1, 0, 0},          {{60, 1, 1}, 1, 1, 0},  {{120, 1, 0.5}, 0, 0.5, 0},
        {{180, 1, 1}, 0, 1, 1},        {{240, 1, 1}, 0, 0, 1}, {{300, 1, 1}, 1, 0, 1},
        {{330, 0.5, 1}, 1, 0.5, 0.75}, {{360, 1, 1}, 1, 0, 0}, // 360 is 0
        {{90, 0, 0.7}, 0, 0, 0},                               // no saturation with a hue: black
    };
    for (const Case& c : cases) {
        RGBA rgb = ControlUtils::RGBfromHSV(c.hsv);
        EXPECT_NEAR(rgb.r, c.r, 1e-9) << c.hsv.h;
        EXPECT_NEAR(rgb.g, c.g, 1e-9) << c.hsv.h;
        EXPECT_NEAR(rgb.b, c.b, 1e-9) << c.hsv.h;
        // HSV carries no alpha, so the conversion back gives an opaque colour.
        EXPECT_EQ(rgb.a, 1);
    }
}

TEST(ControlUtils, RoundTripsKeepColoursGreysAndBlack)
{
    // Grey passes through a NaN hue and black through -1, so the way back must cope with both. The
    // first colour's alpha of 0.2 is lost, which is why alpha is not compared.
    const RGBA colours[] = {{0.3, 0.6, 0.9, 0.2}, {0.8, 0.1, 0.4, 1}, {0.5, 0.5, 0.5, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    for (const RGBA& c : colours) {
        RGBA back = ControlUtils::RGBfromHSV(ControlUtils::HSVfromRGB(c));
        EXPECT_NEAR(back.r, c.r, 1e-9);
        EXPECT_NEAR(back.g, c.g, 1e-9);
        EXPECT_NEAR(back.b, c.b, 1e-9);
    }
}

TEST(ControlUtils, RectUnionSpansBoth)
{
    // The union runs from the smallest corner to the largest: x from 0 to 25 and y from -5 to 10.
    EXPECT_EQ(ControlUtils::RectUnion({0, 0, 10, 10}, {20, -5, 5, 5}), ve::Rect(0, -5, 25, 15));
    // A rectangle of zero height still counts. Its y of 1 lowers the bottom edge, so the height is
    // 4 - 1 = 3.
    EXPECT_EQ(ControlUtils::RectUnion({-4, 2, 2, 2}, {-10, 1, 100, 0}), ve::Rect(-10, 1, 100, 3));
}

// Gives the sprite test a GL context for its texture, which the plain colour and rectangle tests
// do without.
class ControlUtilsSprite : public GLFixture {};

TEST_F(ControlUtilsSprite, AddsAFrameSpriteOrNothing)
{
    std::string file = writePicture("dot.png", Picture(8, 6, {255, 0, 0, 255}));
    ve::Texture2D* texture = ve::TextureCache::getInstance()->addImage(file);
    ASSERT_NE(texture, nullptr);
    // Registers the frame as "dot", the name looked up below; the file name plays no part in that
    // lookup.
    ve::SpriteFrameCache::getInstance()->addSpriteFrame(ve::SpriteFrame::createWithTexture(texture, {0, 0, 8, 6}),
                                                        "dot");
    ve::Node* target = ve::Node::create();
    ve::Sprite* sprite = ControlUtils::addSpriteToTargetWithPosAndAnchor("dot", target, {5, 7}, {0, 1});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), target);
    EXPECT_EQ(sprite->getPosition(), ve::Vec2(5, 7));
    EXPECT_EQ(sprite->getAnchorPoint(), ve::Vec2(0, 1));
    EXPECT_EQ(sprite->getContentSize(), ve::Size(8, 6));
    EXPECT_EQ(ControlUtils::addSpriteToTargetWithPosAndAnchor("missing", target, {0, 0}, {0, 0}), nullptr);
    // Still one child, so the failed call added nothing to the target.
    EXPECT_EQ(target->getChildrenCount(), 1u);
}

} // namespace
