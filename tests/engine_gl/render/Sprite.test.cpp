/*
 * Checks sprites in two ways: by what they report (size, anchor, description, frame) and by the
 * pixels they leave on screen. The test pictures are made of solid colour columns, so one pixel
 * tells which part of a picture is shown, where, and which way round. A change to a sprite or its
 * parents reaches the screen with the next drawFrame, so each pixel check follows one. Pictures go
 * through the shared texture cache, which is emptied after each test.
 */
#include "GLFixture.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <filesystem>

using namespace ve;

class SpriteTest : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Left half red, right half green, 8 x 4.
        Picture picture(8, 4, {255, 0, 0, 255});
        // Columns 4 to 7 turn green, and columns 0 to 3 keep the red fill.
        picture.fillRect(4, 0, 4, 4, {0, 255, 0, 255});
        m_strFile = writePicture("halves.png", picture);
    }
    void TearDown() override
    {
        TextureCache::getInstance()->removeAllTextures();
        // Dropping the instance also drops any search path a test has added, so the next test does
        // not find files through it.
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
    // Path of the picture as writePicture returned it, and also the description expected of
    // sprites made from it.
    std::string m_strFile;
};

TEST_F(SpriteTest, AnEmptySpriteShowsNothing)
{
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentDescription(), "");
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    scene()->addChild(sprite);
    drawFrame();
    // The sprite is in the scene and is visited, yet without a texture it adds no quad.
    EXPECT_EQ(stats().quads, 0u);
    // A null texture or frame gives no sprite at all, unlike create() without arguments, which
    // gives an empty one.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);

    // Given a texture, it shows all of it.
    sprite->setTexture(TextureCache::getInstance()->addImage(m_strFile));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getContentDescription(), m_strFile);
}

TEST_F(SpriteTest, ARectangleOfAFileShowsOnlyThatPart)
{
    Sprite* sprite = Sprite::create(m_strFile, Rect(4, 0, 4, 4));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(sprite->getContentDescription(), m_strFile);
    sprite->setAnchorPoint({0, 0});
    // Anchored at its corner and scaled by 4, the 4 x 4 part covers (0, 0)..(16, 16), so x 13 is
    // still inside and x 16 is the first column outside.
    sprite->setScale(4);
    scene()->addChild(sprite);
    drawFrame();
    // Away from the edges, where filtering would mix in the texel beside the rectangle.
    for (int x : {2, 8, 13})
        EXPECT_EQ(pixel(x, 8), kGreen) << "at x " << x;
    EXPECT_EQ(pixel(16, 8), kBlack);

    // The new rectangle is two red columns wide. Anchor and scale stay, so it covers x 0 to 8: 4
    // is inside and 9 is outside.
    sprite->setTextureRect(Rect(0, 0, 2, 4));
    drawFrame();
    EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
    EXPECT_EQ(pixel(4, 8), kRed);
    EXPECT_EQ(pixel(9, 8), kBlack);
}

TEST_F(SpriteTest, KnowsWhichFrameItShows)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(m_strFile);
    SpriteFrame* left = SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4));
    left->setName("left.png");
    // Same texture and same size as the left frame, so only the rectangle can tell the two apart.
    // It is left unnamed on purpose for the description check below.
    SpriteFrame* right = SpriteFrame::createWithTexture(texture, Rect(4, 0, 4, 4));
    Sprite* sprite = Sprite::createWithSpriteFrame(left);
    EXPECT_EQ(sprite->getSpriteFrame(), left);
    EXPECT_EQ(sprite->getContentDescription(), "left.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(left));
    EXPECT_FALSE(sprite->isFrameDisplayed(right));

    sprite->setSpriteFrame(right);
    EXPECT_TRUE(sprite->isFrameDisplayed(right));
    EXPECT_EQ(sprite->getContentDescription(), m_strFile) << "a frame without a name shows as its file";

    // After a rectangle of its own, the sprite's frame is a new one describing that rectangle.
    sprite->setTextureRect(Rect(2, 0, 4, 4));
    EXPECT_FALSE(sprite->isFrameDisplayed(right));
    SpriteFrame* current = sprite->getSpriteFrame();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getRect(), Rect(2, 0, 4, 4));
    EXPECT_EQ(current->getTexture(), texture);
    EXPECT_TRUE(sprite->isFrameDisplayed(current));
}

// A sprite made from the frame of a sprite that shows a picture file names that file as it was asked for, not
// the texture's full path (what the scene dump shows: the same text on every machine).
TEST_F(SpriteTest, ASpriteFromAnothersFrameNamesTheSamePicture)
{
    // With the picture's folder on the search path, the bare file name is enough to find it.
    FileUtils::getInstance()->addSearchPath(std::filesystem::path(m_strFile).parent_path().string());
    Sprite* original = Sprite::create("halves.png");
    ASSERT_NE(original, nullptr);
    // Guards the test itself: if the texture's path were the bare name too, the description check
    // below could not tell which of them was used.
    ASSERT_NE(original->getTexture()->getPath(), "halves.png");
    Sprite* copy = Sprite::createWithSpriteFrame(original->getSpriteFrame());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentDescription(), "halves.png");
    EXPECT_EQ(copy->getTextureRect(), original->getTextureRect());
}

TEST_F(SpriteTest, InitialisingAgainShowsTheNewPictureInPlace)
{
    // The values set here differ from the defaults, so the checks can tell what initWithFile keeps
    // (position and colour) from what it resets (flip and anchor).
    Sprite* sprite = Sprite::create(m_strFile);
    sprite->setPosition(30, 20);
    sprite->setColor({10, 20, 30});
    sprite->setFlippedX(true);
    sprite->setAnchorPoint({0, 0});
    // A 6 x 6 picture, so the content size also shows that the old 8 x 4 one is gone.
    std::string other = writePicture("blue.png", Picture(6, 6, {0, 0, 255, 255}));
    ASSERT_TRUE(sprite->initWithFile(other));
    EXPECT_EQ(sprite->getPosition(), Vec2(30, 20));
    EXPECT_EQ(sprite->getColor(), Color3B({10, 20, 30}));
    EXPECT_FALSE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
    EXPECT_EQ(sprite->getContentDescription(), other);
}

TEST_F(SpriteTest, FollowsItsParentFromFrameToFrame)
{
    Node* parent = Node::create();
    Sprite* sprite = Sprite::create(m_strFile);
    parent->addChild(sprite);
    scene()->addChild(parent);
    // The 8 x 4 sprite is centred on its parent, so it covers x 16 to 24 here, with the red half
    // up to 20. At (60, 40) it covers 56 to 64, which puts 57 in the red and 62 in the green.
    parent->setPosition(20, 20);
    drawFrame();
    EXPECT_EQ(pixel(17, 20), kRed);
    parent->setPosition(60, 40);
    drawFrame();
    EXPECT_EQ(pixel(17, 20), kBlack);
    EXPECT_EQ(pixel(57, 40), kRed);
    EXPECT_EQ(pixel(62, 40), kGreen);
}

// A sprite keeps its quad in world space from frame to frame; whatever changes in it, or moves above it, must
// still reach the screen while the sprite itself stands still.
TEST_F(SpriteTest, AStillSpriteShowsWhatChangedInItOrAboveIt)
{
    // Four columns of two pixels: red, green, blue, white.
    Picture picture(8, 4, {255, 0, 0, 255});
    picture.fillRect(2, 0, 2, 4, {0, 255, 0, 255});
    picture.fillRect(4, 0, 2, 4, {0, 0, 255, 255});
    picture.fillRect(6, 0, 2, 4, {255, 255, 255, 255});
    Texture2D* texture = TextureCache::getInstance()->addImage(writePicture("columns.png", picture));
    ASSERT_NE(texture, nullptr);
    Node* top = Node::create();
    Node* middle = Node::create();
    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 4, 4)));
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(4); // 16 x 16, its two colours 8 wide
    middle->addChild(sprite);
    top->addChild(middle);
    scene()->addChild(top);
    // The sprite now covers (10, 10)..(26, 26), with the colours meeting at x 18. The probes at 13
    // and 23 keep well clear of that seam, where filtering could mix them.
    top->setPosition(10, 10);
    drawFrame();
    EXPECT_EQ(pixel(13, 18), kRed);
    EXPECT_EQ(pixel(23, 18), kGreen);

    // Neither the size nor any transform changes here, so the new rectangle alone has to bring
    // about a new quad.
    sprite->setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(4, 0, 4, 4)));
    drawFrame();
    EXPECT_EQ(pixel(13, 18), kBlue) << "a frame of the same size in the same place";
    EXPECT_EQ(pixel(23, 18), kWhite);

    // The flip mirrors the picture within the same 16 points: blue then white becomes white then
    // blue.
    sprite->setFlippedX(true);
    drawFrame();
    EXPECT_EQ(pixel(13, 18), kWhite) << "flipped";
    EXPECT_EQ(pixel(23, 18), kBlue);

    // A move of 40 points takes the probe from 13 to 53. The positions of the sprite and its
    // parent, relative to their own parents, stay as they were.
    top->setPosition(50, 10);
    drawFrame();
    EXPECT_EQ(pixel(13, 18), kBlack) << "its grandparent moved, its parent did not";
    EXPECT_EQ(pixel(53, 18), kWhite);

    // The move happens while the branch is hidden and a frame passes without drawing it. The
    // sprite must still pick up the move once shown, instead of reusing its quad from x 50.
    middle->setVisible(false);
    top->setPosition(90, 10);
    drawFrame();
    EXPECT_EQ(pixel(53, 18), kBlack);
    middle->setVisible(true);
    drawFrame();
    EXPECT_EQ(pixel(53, 18), kBlack) << "shown again where its grandparent went while it was hidden";
    EXPECT_EQ(pixel(93, 18), kWhite);
    EXPECT_EQ(pixel(103, 18), kBlue);
}

TEST_F(SpriteTest, MarksItselfAndTheSpritesBelowDirty)
{
    Sprite* top = Sprite::create(m_strFile);
    // A plain node sits between the two sprites, so the mark has to pass through a node that is
    // not a sprite to reach the lower one.
    Node* middle = Node::create();
    Sprite* bottom = Sprite::create(m_strFile);
    middle->addChild(bottom);
    top->addChild(middle);
    scene()->addChild(top);
    // Drawing first clears the marks, so those found afterwards can only come from
    // setDirtyRecursively.
    drawFrame();
    EXPECT_FALSE(top->isDirty()) << "drawing builds the quad";
    EXPECT_FALSE(bottom->isDirty());
    top->setDirtyRecursively(true);
    EXPECT_TRUE(top->isDirty());
    EXPECT_TRUE(bottom->isDirty());
}
