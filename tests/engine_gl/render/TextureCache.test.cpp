/*
 * Checks how pictures become shared textures: one texture per full path, kept while something uses
 * it and reported by one log line when loading fails. The tests go through the global cache,
 * directly or by creating sprites, and the fixture empties it afterwards. Two further tests cover
 * the GL context itself, one releasing the GL resources under a living sprite and one running
 * without any context.
 */
#include "GLFixture.h"
#include "LogCapture.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/GL.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

using namespace ve;

class TextureCacheTest : public GLFixture {
protected:
    void TearDown() override
    {
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
};

TEST_F(TextureCacheTest, LoadsEachPictureOnceKeyedByItsFullPath)
{
    Picture picture(6, 4, {10, 20, 30, 255});
    writePicture("pics/p.png", picture);
    FileUtils::getInstance()->setResourceRoot(m_dir.path());
    // The name p.png is found as pics/p.png under the resource root, so the short name and the
    // full path lead to the same key.
    FileUtils::getInstance()->setSearchPaths({"pics"});
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* byName = cache->addImage("p.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 6);
    EXPECT_EQ(byName->getContentSize(), Size(6, 4));
    EXPECT_TRUE(byName->hasPremultipliedAlpha());
    EXPECT_EQ(byName->getPath(), m_dir.file("pics/p.png"));
    EXPECT_EQ(cache->addImage(m_dir.file("pics/p.png")), byName) << "the same file by its full path";
    EXPECT_EQ(cache->getTextureForKey("p.png"), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, DropsOnlyTheTexturesNothingElseHolds)
{
    TextureCache* cache = TextureCache::getInstance();
    Sprite* kept = Sprite::create(writePicture("kept.png", Picture(2, 2, {255, 0, 0, 255})));
    scene()->addChild(kept);
    Texture2D* loose = cache->addImage(writePicture("loose.png", Picture(2, 2, {0, 255, 0, 255})));
    ASSERT_NE(loose, nullptr);
    drawFrame(); // drains the autorelease pool
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(m_dir.file("kept.png")), kept->getTexture());
    EXPECT_EQ(cache->getTextureForKey(m_dir.file("loose.png")), nullptr);

    // Removing by key drops the cache's entry even though a sprite still uses the texture.
    cache->removeTextureForKey(m_dir.file("kept.png"));
    EXPECT_EQ(cache->getTextureCount(), 0u);
    drawFrame();
    // The 2 x 2 sprite is centred on the origin, so a quarter of it is visible and covers this
    // pixel.
    EXPECT_EQ(pixel(0, 0), kRed) << "a sprite keeps its texture after the cache lets go";
}

TEST_F(TextureCacheTest, AMissingOrBrokenPictureLogsOneLineAndGivesNull)
{
    std::string png = Picture(4, 4, {1, 2, 3, 255}).png();
    m_dir.write("broken.png", "this is not a picture");
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also removes 8 bytes before it.
    // The start still looks like a proper picture, which makes the decoder fail late.
    m_dir.write("truncated.png", png.substr(0, png.size() - 20));
    const struct {
        const char* file;
        const char* tag;
    } cases[] = {{"missing.png", "texture"}, {"broken.png", "image"}, {"truncated.png", "image"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(Sprite::create(m_dir.file(c.file)), nullptr);
        EXPECT_EQ(TextureCache::getInstance()->addImage(m_dir.file(c.file)), nullptr);
        // A failure is not remembered: the second attempt tries the file again and logs again.
        ASSERT_EQ(log.records().size(), 2u) << "one line for each of the two attempts";
        EXPECT_EQ(log.records()[0].tag, c.tag);
        EXPECT_NE(log.records()[0].message.find(c.file), std::string::npos);
    }
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesOfAContextThatWentAwayAreNeverUsed)
{
    Sprite* sprite = Sprite::create(writePicture("red.png", Picture(4, 4, {255, 0, 0, 255})));
    // The test's own reference keeps the sprite alive while it is outside the scene; the release
    // at the end balances it.
    sprite->retain();
    GLuint oldName = sprite->getTexture()->getName();
    EXPECT_NE(oldName, 0u);
    releaseGLResources();
    // The texture object survives because the sprite holds it, but its GL name is reset to 0.
    EXPECT_EQ(sprite->getTexture()->getName(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    // A new texture may get the old number; the old sprite must not draw with it.
    Sprite* other = Sprite::create(writePicture("blue.png", Picture(4, 4, {0, 0, 255, 255})));
    other->setPosition(40, 40);
    sprite->setPosition(10, 10);
    scene()->addChild(sprite);
    scene()->addChild(other);
    drawFrame();
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(40, 40), kBlue) << "the renderer rebuilt its buffers and programs";
    sprite->release();
}

// A plain TEST without the fixture, because the fixture would provide the GL context that has to
// be absent here.
TEST(TexturesWithoutGL, LoadingFailsWithOneLineAndDrawingDoesNothing)
{
    ASSERT_FALSE(isGLContextCurrent());
    TempDir dir;
    dir.write("p.png", Picture(2, 2, {255, 255, 255, 255}).png());
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(GLView::create({64, 64}));
    // The capture starts after the director is set up, so only the loading attempt is counted.
    LogCapture log;
    EXPECT_EQ(Sprite::create(dir.file("p.png")), nullptr);
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_EQ(log.records()[0].tag, "texture");

    Scene* scene = Scene::create();
    // A sprite without a texture goes through a whole frame and must not produce a draw call.
    scene->addChild(Sprite::create());
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(director->getRenderer()->getFrameStats().drawCalls, 0u);
    director->reset();
}
