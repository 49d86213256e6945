/*
 * Holds a simulated finger on a tinted picture button and reads its colour before, during and
 * after the press. The callback must run on release, not on touch down.
 */
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"

#include "GLFixture.h"
#include "TouchDriver.h"

#include <gtest/gtest.h>

using namespace ve;

namespace {

constexpr Color4B kGrey{166, 166, 166, 255};

using PressTintTest = GLFixture;

TEST_F(PressTintTest, PictureButtonIsGreyWhileHeldAndWhiteAgainAfterRelease)
{
    std::string picture = writePicture("button.png", Picture(30, 20, kWhite));
    int presses = 0;
    // Both states use the same white picture, so a change of colour can only come from the tint.
    MenuItemImage* button = MenuItemImage::create(picture, picture, [&presses](Ref*) { ++presses; });
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(30, 20));
    button->setPressTint(true);
    button->setPosition(80, 60);
    Menu* menu = Menu::create({button});
    menu->setPosition(0, 0);
    scene()->addChild(menu);
    drawFrame();
    EXPECT_EQ(pixel(80, 60), kWhite);

    TouchDriver finger;
    finger.began({80, 60});
    for (int i = 0; i < 6; ++i) // 0.1 s
        drawFrame();
    EXPECT_EQ(pixel(80, 60), kGrey);
    // The 30 x 20 picture centred on (80, 60) starts at (65, 50), so this is one pixel inside its
    // corner.
    EXPECT_EQ(pixel(66, 51), kGrey); // the whole picture, corners too
    EXPECT_EQ(presses, 0);

    finger.ended({80, 60});
    EXPECT_EQ(presses, 1);
    for (int i = 0; i < 6; ++i)
        drawFrame();
    EXPECT_EQ(pixel(80, 60), kWhite);
}

} // namespace
