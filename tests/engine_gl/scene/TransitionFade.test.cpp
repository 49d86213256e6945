/*
 * Plays a 0.6 s fade from a red scene to a green one and records one pixel after each drawn frame.
 * The sequence is judged afterwards: red may only fall until an exact black frame, then green may
 * only rise. Event dispatch has to be off while the fade is the running scene and on again once
 * the new scene has taken over.
 */
#include "ve/scene/TransitionFade.h"
#include "ve/events/EventDispatcher.h"
#include "ve/scene/LayerColor.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace ve;

namespace {

using TransitionFadeTest = GLFixture;

TEST_F(TransitionFadeTest, FadesThroughBlackFromTheOldSceneToTheNew)
{
    scene()->addChild(LayerColor::create(kRed));
    drawFrame();
    ASSERT_EQ(pixel(80, 60), kRed);

    Scene* next = Scene::create();
    next->addChild(LayerColor::create(kGreen));
    TransitionFade* fade = TransitionFade::create(0.6f, next);
    ASSERT_NE(fade, nullptr);
    Director::getInstance()->replaceScene(fade);

    // Frame by frame: red darkening to black, then black brightening to green.
    std::vector<Color4B> frames;
    // 0.6 s is 36 frames of 1/60 s; the cap of 40 ends the loop even if the new scene never takes
    // over.
    for (int i = 0; i < 40 && Director::getInstance()->getRunningScene() != next; ++i) {
        drawFrame();
        frames.push_back(pixel(80, 60));
        if (Director::getInstance()->getRunningScene() == fade) {
            EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled()) << "frame " << i;
        }
    }
    ASSERT_GE(frames.size(), 30u);
    auto black = std::find(frames.begin(), frames.end(), kBlack);
    ASSERT_NE(black, frames.end()) << "never black";
    // 0.3 s of 1/60 s frames go by before the midpoint.
    auto midpoint = black - frames.begin();
    EXPECT_NEAR(static_cast<double>(midpoint), 18.0, 1.0);
    for (auto it = frames.begin(); it != black; ++it) {
        EXPECT_EQ(it->g, 0);
        if (it != frames.begin()) {
            EXPECT_LE(it->r, (it - 1)->r);
        }
    }
    // With black at index 18 this looks at frame 9, where about half the red should be left.
    EXPECT_GT(frames[midpoint / 2].r, 100);
    EXPECT_LT(frames[midpoint / 2].r, 155);
    for (auto it = black + 1; it != frames.end(); ++it) {
        EXPECT_EQ(it->r, 0);
        EXPECT_GE(it->g, (it - 1)->g);
    }
    drawFrame();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(pixel(80, 60), kGreen);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

} // namespace
