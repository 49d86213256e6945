/*
 * Plays animations on sprites and compares, tick by tick, which frame shows. Four 10 x 10 frames
 * are cut from one sheet and known by their index; the sheet has a single colour because no test
 * here looks at pixels. The usual path is to build an Animation from the first few frames, run an
 * Animate made from it, and compare what shownPerTick records with a list written in short by
 * runs. The last test leaves actions aside and checks the animation cache and the frames a sprite
 * takes from it by name.
 */
#include "GLFixture.h"
#include "LogCapture.h"

#include "ve/render/Animate.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <vector>

using namespace ve;

class AnimateTest : public GLFixture {
protected:
    void SetUp() override
    {
        // Comes first because loading the sheet makes a texture, which needs the GL context.
        GLFixture::SetUp();
        m_pSheet = TextureCache::getInstance()->addImage(writePicture("sheet.png", Picture(40, 10, {9, 9, 9, 255})));
        // When this fails, gtest skips the test body, so no test runs without its frames.
        ASSERT_NE(m_pSheet, nullptr);
        for (int i = 0; i < 4; ++i)
            m_vFrames.pushBack(SpriteFrame::createWithTexture(m_pSheet, Rect(10.0f * i, 0, 10, 10)));
    }
    void TearDown() override
    {
        // Animations and frames refer to the sheet's texture, so they are let go before the
        // texture cache is emptied, and the base is torn down last.
        AnimationCache::getInstance()->removeAllAnimations();
        m_vFrames.clear();
        TextureCache::getInstance()->removeAllTextures();
        GLFixture::TearDown();
    }
    // An animation of the first `count` frames, 0.1 s each.
    Animation* animation(std::size_t count, unsigned loops = 1, bool restore = false)
    {
        // count may be at most 4, the number of frames in m_vFrames.
        Vector<SpriteFrame> frames;
        for (std::size_t i = 0; i < count; ++i)
            frames.pushBack(m_vFrames.at(i));
        Animation* a = Animation::createWithSpriteFrames(frames, 0.1f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }
    // The index of the frame the sprite shows (-1: none of ours) after each of `ticks` frames.
    std::vector<int> shownPerTick(Sprite* sprite, int ticks)
    {
        std::vector<int> shown;
        for (int t = 0; t < ticks; ++t) {
            // Draws first and looks afterwards, so entry 0 is what shows after one tick.
            drawFrame();
            int index = -1;
            for (std::size_t i = 0; i < m_vFrames.size(); ++i)
                if (sprite->isFrameDisplayed(m_vFrames.at(i)))
                    index = static_cast<int>(i);
            shown.push_back(index);
        }
        return shown;
    }
    // Writes out value and count pairs: {{0, 5}, {1, 6}} becomes five zeros followed by six ones.
    static std::vector<int> runs(std::initializer_list<std::pair<int, int>> valueAndCount)
    {
        std::vector<int> v;
        for (auto [value, count] : valueAndCount)
            v.insert(v.end(), static_cast<std::size_t>(count), value);
        return v;
    }

    Texture2D* m_pSheet = nullptr;
    Vector<SpriteFrame> m_vFrames;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayAndLoops)
{
    // A delay of 0.1 s is six ticks, and the first tick already counts. Frame 0 is therefore seen
    // five times, frame 1 from tick 6 and frame 2 from tick 12. Three frames end at tick 18, and
    // the two ticks after that show the last frame staying: 5 + 6 + 9 = 20. Two frames played
    // twice end exactly on tick 24.
    const struct {
        const char* name;
        std::size_t frames;
        unsigned loops;
        std::vector<int> expected; // per 1/60 s tick, from the first tick after runAction
    } cases[] = {
        {"three frames once", 3, 1, runs({{0, 5}, {1, 6}, {2, 9}})},
        {"two frames twice", 2, 2, runs({{0, 5}, {1, 6}, {0, 6}, {1, 7}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        // Frame 3 is in neither animation, so a tick on which the animation had not yet set its
        // frame would show up as a 3.
        Sprite* sprite = Sprite::createWithSpriteFrame(m_vFrames.at(3));
        scene()->addChild(sprite);
        Animate* animate = Animate::create(animation(c.frames, c.loops));
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.1f * static_cast<float>(c.frames * c.loops));
        sprite->runAction(animate);
        EXPECT_EQ(shownPerTick(sprite, static_cast<int>(c.expected.size())), c.expected);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << "done on its last frame";
    }
}

TEST_F(AnimateTest, RestoresTheOriginalFrameAtTheEndWhenAsked)
{
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "not restoring");
        scene()->removeAllChildren();
        Sprite* sprite = Sprite::createWithSpriteFrame(m_vFrames.at(3));
        sprite->setFlippedX(true);
        scene()->addChild(sprite);
        sprite->runAction(Animate::create(animation(2, 1, restore)));
        // Two frames last twelve ticks, so the thirteenth looks at the sprite after the end.
        std::vector<int> shown = shownPerTick(sprite, 13);
        // The sixth tick, at 0.1 s, is where frame 1 starts. It proves that the animation played,
        // which the last entry alone would not when the original frame is restored.
        EXPECT_EQ(shown[5], 1);
        EXPECT_EQ(shown.back(), restore ? 3 : 1);
        EXPECT_TRUE(sprite->isFlippedX()) << "frames change the picture, not the flips";
    }
}

TEST_F(AnimateTest, ReversedPlaysTheFramesBackwards)
{
    Sprite* sprite = Sprite::create();
    scene()->addChild(sprite);
    Animate* forward = Animate::create(animation(3));
    // The reversed copy keeps the delays, so the counts are those of the forward run with the
    // frame order turned round.
    sprite->runAction(forward->reverse());
    EXPECT_EQ(shownPerTick(sprite, 20), runs({{2, 5}, {1, 6}, {0, 9}}));
    // The sprite was created without a picture and takes its size from the frames.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(AnimateTest, OnANodeThatIsNoSpriteItWarnsAndDoesNothing)
{
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Node* node = Node::create();
    scene()->addChild(node);
    // Starts after the null check above, so the count below covers the action on the plain node
    // alone.
    LogCapture log;
    node->runAction(Animate::create(animation(2)));
    // Fifteen ticks outlast the animation's twelve: the warning has to come once, not on each
    // tick.
    for (int t = 0; t < 15; ++t)
        drawFrame();
    EXPECT_EQ(log.records().size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, TheCacheKeepsOneAnimationPerNameAndShowsSingleFrames)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = animation(2);
    Animation* second = animation(4);
    cache->addAnimation(first, "walk");
    cache->addAnimation(second, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), second) << "a later animation of the same name replaces the earlier";
    EXPECT_EQ(cache->getAnimationCount(), 1u);

    Sprite* sprite = Sprite::create();
    sprite->setDisplayFrameWithAnimationName("walk", 2);
    // Index 2 exists in the four-frame animation but not in the two-frame one it replaced.
    EXPECT_TRUE(sprite->isFrameDisplayed(m_vFrames.at(2)));

    LogCapture log;
    // One past the last index, 3. The next request names an animation the cache does not have;
    // each of the two logs one line.
    sprite->setDisplayFrameWithAnimationName("walk", 4);
    sprite->setDisplayFrameWithAnimationName("run", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(m_vFrames.at(2))) << "bad requests change nothing";
    EXPECT_EQ(log.countTag("sprite"), 2u);

    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}
