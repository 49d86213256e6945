// The scroll view's clipping drawn on a headless GL context: a view inside another clips to the intersection of
// both windows, and each puts back what was there before it, in drawing order.
#include "GLFixture.h"
#include "ScrollViewS.h"

#include "ve/scene/LayerColor.h"

#include <gtest/gtest.h>

namespace {

class ScrollViewSClipping : public GLFixture {};

TEST_F(ScrollViewSClipping, NestedViewsIntersectTheirWindowsAndRestoreTheEnclosingScissor)
{
    const ve::Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // Outer window (20, 20)-(120, 80).
    ScrollViewS* outer = ScrollViewS::create({100, 60});
    outer->setPosition(20, 20);
    outer->setContentSize({300, 300});
    scene()->addChild(outer);
    // Inner window (80, 50)-(140, 110), filled red.
    ScrollViewS* inner = ScrollViewS::create({60, 60});
    inner->setPosition(60, 30);
    inner->setContentSize({200, 200});
    inner->addChild(ve::LayerColor::create(red, 200, 200));
    outer->addChild(inner);
    // Drawn after the inner view inside the outer one: a strip along the bottom, wider than the outer window.
    outer->addChild(ve::LayerColor::create(green, 200, 10), 1);
    // Drawn after the outer view: a strip across the top of the surface.
    ve::LayerColor* top = ve::LayerColor::create(blue, 160, 10);
    top->setPosition(0, 110);
    scene()->addChild(top);
    drawFrame();
    drawFrame();

    struct Case {
        int x, y;
        ve::Color4B color;
        const char* where;
    };
    const Case cases[] = {
        {100, 65, red, "in both windows"},
        {81, 51, red, "the intersection's lower-left corner"},
        {119, 79, red, "the intersection's upper-right corner"},
        {130, 65, black, "in the inner window only"},
        {100, 90, black, "above the outer window"},
        {79, 65, black, "left of the inner window"},
        {30, 25, green, "the outer scissor is back after the inner view"},
        {119, 25, green, "up to the outer window's right edge"},
        {121, 25, black, "beyond it"},
        {150, 115, blue, "no scissor after the outer view"},
        {5, 115, blue, "no scissor after the outer view"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.color) << c.where << " (" << c.x << ", " << c.y << ")";
}

} // namespace
