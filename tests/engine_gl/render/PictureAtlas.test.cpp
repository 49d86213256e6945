// Picture files that their folder's sheet holds are drawn from the sheet: one texture and one draw call for
// them all, the same pixels and the same picture name; files the sheet does not hold, and folders whose sheet is
// damaged, load on their own.
#include "GLFixture.h"
#include "LogCapture.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/PictureAtlas.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <gtest/gtest.h>

#include <string>

using namespace ve;

namespace {

// Frames named by file name, untrimmed, as the content generator writes a folder's sheet.
std::string sheetPlist(const std::string& frames)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>textureFileName</key><string>pictures.png</string></dict></dict>"
           "</plist>\n";
}

std::string frame(const std::string& name, int x, int y, int w, int h)
{
    auto n = [](int v) { return std::to_string(v); };
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + n(x) + "," + n(y) + "},{" + n(w) + "," + n(h) +
           "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
           "<string>{" +
           n(w) + "," + n(h) + "}</string></dict>";
}

} // namespace

class PictureAtlasTest : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // The loose pictures, and a sheet holding the red one at (0, 0) and the blue one at (6, 0), each with its
        // edge repeated into the gap between them as the content generator writes it.
        writePicture("ui/red.png", Picture(4, 4, {255, 0, 0, 255}));
        writePicture("ui/blue.png", Picture(4, 4, {0, 0, 255, 255}));
        writePicture("ui/green.png", Picture(4, 4, {0, 255, 0, 255}));
        Picture sheet(10, 4);
        sheet.fillRect(0, 0, 5, 4, {255, 0, 0, 255});
        sheet.fillRect(5, 0, 5, 4, {0, 0, 255, 255});
        writePicture("ui/pictures.png", sheet);
        m_dir.write("ui/pictures.plist", sheetPlist(frame("red.png", 0, 0, 4, 4) + frame("blue.png", 6, 0, 4, 4)));
        FileUtils::getInstance()->setResourceRoot(m_dir.path());
        PictureAtlas::getInstance()->clear();
    }
    void TearDown() override
    {
        PictureAtlas::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
    Sprite* place(const std::string& file, float x)
    {
        Sprite* sprite = Sprite::create(file);
        EXPECT_NE(sprite, nullptr) << file;
        if (!sprite)
            return nullptr;
        sprite->setPosition(x, 20);
        sprite->setScale(3);
        scene()->addChild(sprite);
        return sprite;
    }
};

TEST_F(PictureAtlasTest, PicturesOfOneSheetShareItsTextureAndOneDrawCall)
{
    Sprite* red = place("ui/red.png", 20);
    Sprite* blue = place("ui/blue.png", 40);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->getTexture(), blue->getTexture());
    EXPECT_EQ(red->getTexture()->getPath(), m_dir.file("ui/pictures.png"));
    EXPECT_EQ(red->getContentSize(), Size(4, 4));
    EXPECT_EQ(red->getContentDescription(), "ui/red.png") << "dumps keep the file's name";
    EXPECT_EQ(Sprite::createWithSpriteFrame(red->getSpriteFrame())->getContentDescription(), "ui/red.png")
        << "and so does a sprite sharing its frame";
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(pixel(20, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 20), (Color4B{0, 0, 255, 255}));
    // The edges stay the picture's own: nothing of the neighbour shows at the scaled border.
    EXPECT_EQ(pixel(25, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(35, 20), (Color4B{0, 0, 255, 255}));

    // Showing another picture in place goes through the sheet too.
    red->setTexture("ui/blue.png");
    EXPECT_EQ(red->getTexture(), blue->getTexture());
    EXPECT_EQ(red->getContentDescription(), "ui/blue.png");
    drawFrame();
    EXPECT_EQ(pixel(20, 20), (Color4B{0, 0, 255, 255}));
}

TEST_F(PictureAtlasTest, AFileTheSheetDoesNotHoldLoadsOnItsOwn)
{
    Sprite* red = place("ui/red.png", 20);
    Sprite* green = place("ui/green.png", 40);
    ASSERT_TRUE(red && green);
    EXPECT_NE(green->getTexture(), red->getTexture());
    EXPECT_EQ(green->getTexture()->getPath(), m_dir.file("ui/green.png"));
    drawFrame();
    EXPECT_EQ(stats().drawCalls, 2u);
    EXPECT_EQ(pixel(40, 20), (Color4B{0, 255, 0, 255}));
}

TEST_F(PictureAtlasTest, ADamagedSheetLogsOnceAndThePicturesLoadOnTheirOwn)
{
    m_dir.write("ui/pictures.plist", "<plist><dict><key>frames</key>");
    PictureAtlas::getInstance()->clear();
    LogCapture log;
    Sprite* red = place("ui/red.png", 20);
    Sprite* blue = place("ui/blue.png", 40);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(log.records().size(), 1u) << "the folder's sheet is read once";
    EXPECT_EQ(red->getTexture()->getPath(), m_dir.file("ui/red.png"));
    drawFrame();
    EXPECT_EQ(pixel(20, 20), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixel(40, 20), (Color4B{0, 0, 255, 255}));
}
