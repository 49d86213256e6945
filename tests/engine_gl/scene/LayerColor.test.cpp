/*
 * Checks that a colour layer fills the window by default or a given size, blends by its opacity
 * and responds to a colour action.
 */
#include "ve/scene/LayerColor.h"
#include "ve/actions/IntervalActions.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

using LayerColorTest = GLFixture;

TEST_F(LayerColorTest, FillsTheWindowOrItsSizeWithItsColourAndOpacity)
{
    LayerColor* window = LayerColor::create({0, 0, 255, 255});
    EXPECT_EQ(window->getContentSize(), Size(kWidth, kHeight));
    scene()->addChild(window);
    LayerColor* half = LayerColor::create({255, 0, 0, 128}, 20, 10);
    half->setPosition(10, 10);
    scene()->addChild(half);
    drawFrame();
    EXPECT_EQ(pixel(0, 119), kBlue);
    // Opacity 128 over blue gives 128 red and leaves 255 - 128 = 127 blue.
    Color4B mixed = pixel(15, 15);
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
    // The layer starts at its position and covers 10 to 30, so x = 31 is outside.
    EXPECT_EQ(pixel(31, 15), kBlue);

    // Colour actions work on it like on any node.
    half->setOpacity(255);
    half->runAction(TintTo::create(0, 0, 255, 0));
    drawFrame();
    drawFrame();
    EXPECT_EQ(pixel(15, 15), kGreen);
}

} // namespace
