#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

class ProgressTimerTest : public GLFixture {
protected:
    // A timer over a white 40 x 40 picture, centred at (80, 60): it covers (60, 40)..(100, 80).
    ProgressTimer* addTimer(ProgressTimer::Type type, float percentage)
    {
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::create(writePicture("white.png", Picture(40, 40, kWhite)));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setType(type);
        timer->setPercentage(percentage);
        timer->setPosition(80, 60);
        scene()->addChild(timer);
        return timer;
    }
    // Whether the pixel at (dx, dy) from the picture's bottom-left corner is drawn.
    bool drawn(int dx, int dy) { return pixel(60 + dx, 40 + dy) == kWhite; }
};

TEST_F(ProgressTimerTest, StartsEmptyAndRadialByDefault)
{
    ProgressTimer* timer = addTimer(ProgressTimer::Type::Radial, 0);
    ProgressTimer* fresh = ProgressTimer::create(Sprite::create());
    EXPECT_EQ(fresh->getType(), ProgressTimer::Type::Radial);
    EXPECT_EQ(fresh->getPercentage(), 0);
    EXPECT_EQ(fresh->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getContentSize(), Size(40, 40));
    drawFrame();
    EXPECT_EQ(pixel(80, 60), kBlack);
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTimerTest, BarFromTheBottomShowsTheLowerPart)
{
    ProgressTimer* timer = addTimer(ProgressTimer::Type::Bar, 40);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({0, 1});
    drawFrame();
    // The lower 40 %: 16 of 40 rows, at full width.
    for (int dx : {1, 20, 38}) {
        EXPECT_TRUE(drawn(dx, 1)) << dx;
        EXPECT_TRUE(drawn(dx, 15)) << dx;
        EXPECT_FALSE(drawn(dx, 17)) << dx;
        EXPECT_FALSE(drawn(dx, 38)) << dx;
    }

    // From the centre both ways (the defaults): the middle 40 % of each axis.
    timer->setMidpoint({0.5f, 0.5f});
    timer->setBarChangeRate({1, 1});
    drawFrame();
    EXPECT_TRUE(drawn(20, 20));
    EXPECT_TRUE(drawn(13, 27));
    EXPECT_FALSE(drawn(11, 20));
    EXPECT_FALSE(drawn(20, 29));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock)
{
    // Probes in each quarter, 10 points from the centre: top right, bottom right, bottom left, top left.
    const int probes[4][2] = {{30, 30}, {30, 10}, {10, 10}, {10, 30}};
    struct Case {
        float percentage;
        bool reverse;
        bool shown[4];
    } cases[] = {
        {25, false, {true, false, false, false}}, {50, false, {true, true, false, false}},
        {75, false, {true, true, true, false}},   {100, false, {true, true, true, true}},
        {25, true, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = addTimer(ProgressTimer::Type::Radial, c.percentage);
        timer->setReverseDirection(c.reverse);
        drawFrame();
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(drawn(probes[q][0], probes[q][1]), c.shown[q]) << c.percentage << "% quarter " << q;
    }
    // At 12.5 % the sweep ends at the top-right corner: just right of 12 o'clock is in, just below the
    // corner's diagonal is out.
    addTimer(ProgressTimer::Type::Radial, 12.5f);
    drawFrame();
    EXPECT_TRUE(drawn(24, 36));
    EXPECT_FALSE(drawn(36, 24));
    EXPECT_FALSE(drawn(16, 36));
}

} // namespace
