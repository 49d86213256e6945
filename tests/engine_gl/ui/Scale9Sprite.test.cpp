#include "ve/ui/Scale9Sprite.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

class Scale9SpriteTest : public GLFixture {
protected:
    // 30 x 30: a red frame 10 wide around a green centre, with a blue top-left corner to tell the way up.
    std::string framePicture()
    {
        Picture picture(30, 30, kRed);
        picture.fillRect(10, 10, 10, 10, kGreen);
        picture.fillRect(0, 0, 10, 10, kBlue);
        return writePicture("frame.png", picture);
    }
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch)
{
    Scale9Sprite* frame = Scale9Sprite::create(framePicture());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(30, 30));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(frame->getInsetLeft(), 10);
    EXPECT_EQ(frame->getInsetTop(), 10);
    frame->setContentSize({120, 80});
    frame->setPosition(80, 60); // covers (20, 20)..(140, 100)
    scene()->addChild(frame);
    drawFrame();

    struct Case {
        int x, y;
        Color4B expected;
    } cases[] = {
        {25, 95, kBlue},  {25, 25, kRed},    {135, 95, kRed},   {135, 25, kRed}, // corners, 10 x 10
        {80, 95, kRed},   {25, 60, kRed},    {80, 25, kRed},                     // edges
        {36, 36, kGreen}, {80, 60, kGreen},  {120, 80, kGreen},                  // the stretched centre
        {15, 60, kBlack}, {145, 60, kBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(Scale9SpriteTest, CapInsetsChooseTheCentreAndSmallSizesShrinkTheBorders)
{
    // The centre slice is the green square only: the red frame then stays 10 wide.
    Scale9Sprite* frame = Scale9Sprite::create(framePicture(), Rect(10, 10, 10, 10));
    ASSERT_NE(frame, nullptr);
    frame->setContentSize({10, 10}); // smaller than both borders: they halve and the centre vanishes
    frame->setPosition(80, 60);      // covers (75, 55)..(85, 65)
    scene()->addChild(frame);
    drawFrame();
    EXPECT_EQ(pixel(76, 64), kBlue);
    EXPECT_EQ(pixel(84, 56), kRed);
    EXPECT_EQ(pixel(86, 60), kBlack);
    EXPECT_EQ(Scale9Sprite::create(m_dir.file("missing.png")), nullptr);
}

} // namespace
