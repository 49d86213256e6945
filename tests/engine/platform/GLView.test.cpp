/*
 * Runs one view through five frame sizes under the fixed-height policy and checks the laid-out
 * size, the scale and where the picture lands in the frame. Policy and width range are set once,
 * and each setFrameSize then changes what the getters and conversions return. A last step lifts
 * the range.
 */
#include "ve/platform/GLView.h"
#include "ve/base/AutoreleasePool.h"

#include <gtest/gtest.h>

using namespace ve;

TEST(GLView, FixedHeightFollowsTheFrameWithinItsWidthRangeAndShowsBarsBeyond)
{
    struct Case {
        const char* label;
        Size frame;
        Size points;
        float scale;
        Vec2 pictureOrigin; // where the picture's bottom-left corner lands, in frame pixels from the bottom left
    };
    // The scale is frame height over 750 while the resulting width fits 854 to 2048. At 3048 the
    // width stops at 2048 and the spare 1000 pixels split into 500 a side. At 427 the scale drops
    // to 427 / 854 = 0.5, so the picture is 375 high with 187.5 above and below.
    const Case cases[] = {
        {"inside the range", {1334, 750}, {1334, 750}, 1, {0, 0}},
        {"half the pixels", {667, 375}, {1334, 750}, 0.5f, {0, 0}},
        {"the widest laid-out width", {2048, 750}, {2048, 750}, 1, {0, 0}},
        {"wider: bars at the sides", {3048, 750}, {2048, 750}, 1, {500, 0}},
        {"narrower: bars above and below", {427, 750}, {854, 750}, 0.5f, {0, 187.5f}},
    };
    GLView* view = GLView::create({1334, 750});
    view->setDesignResolutionSize(2334, 750, ResolutionPolicy::FixedHeight);
    view->setVisibleWidthRange(854, 2048);
    for (const Case& c : cases) {
        view->setFrameSize(c.frame);
        EXPECT_EQ(view->getWindowSizeInPoints(), c.points) << c.label;
        EXPECT_EQ(view->getVisibleSize(), c.points) << c.label;
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale) << c.label;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale) << c.label;
        Rect picture = view->convertPointsToPixels({0, 0, c.points.width, c.points.height});
        EXPECT_FLOAT_EQ(picture.origin.x, c.pictureOrigin.x) << c.label;
        EXPECT_FLOAT_EQ(picture.origin.y, c.pictureOrigin.y) << c.label;
        // The frame's top left pixel is the picture's top left point only where there are no bars.
        Vec2 topLeft = view->convertFramePixelsToPoints({c.pictureOrigin.x, c.pictureOrigin.y});
        // Points count upwards but these pixels count down from the top; equal bars let the
        // bottom-left offset serve here too.
        EXPECT_NEAR(topLeft.x, 0, 1e-3) << c.label;
        EXPECT_NEAR(topLeft.y, c.points.height, 1e-3) << c.label;
    }
    view->setVisibleWidthRange(0, 0);
    view->setFrameSize({3048, 750});
    EXPECT_EQ(view->getWindowSizeInPoints(), (Size{3048, 750})) << "without a range the width follows any frame";
    AutoreleasePool::current().drain();
}
