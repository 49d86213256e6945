/*
 * Loads small sprite atlases, written as plist text into a temporary directory, and checks which
 * frames the shared frame cache holds afterwards. Helper functions assemble the XML from unchecked
 * strings, so the same helpers produce both valid and malformed atlases. The fixture supplies a 32
 * x 32 sheet that the rectangles are measured against and empties the global caches after each
 * test. The tests cover repeated adds and removals, rejection of a whole atlas because of one bad
 * entry, and lookups of unknown names.
 */
#include "GLFixture.h"
#include "LogCapture.h"

#include "ve/platform/FileUtils.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <string>

using namespace ve;

namespace {

// The frames text goes in verbatim, so a caller can pass entries that do not parse. The sheet name
// is resolved relative to the plist's own directory: ui/atlas.plist has to name ../sheet.png to
// reach the sheet one level up.
std::string atlasText(const std::string& frames, const std::string& sheet = "sheet.png")
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>)" +
           frames + R"(</dict>
<key>metadata</key><dict><key>textureFileName</key><string>)" +
           sheet + R"(</string></dict>
</dict></plist>)";
}

// The rectangle is passed as text so that broken forms such as {{0,0},{8}} can be written too. Its
// size is the upright one even when the frame is rotated in the sheet.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated = false)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>{8,8}</string></dict>";
}

// A frame in the older layout of separate numbers; `extra` adds keys such as the offsets.
std::string numberedEntry(const std::string& name, const std::string& x, const std::string& extra = "")
{
    // Only x is variable, and it is text rather than a number, so that values such as nan or "4
    // apples" reach the parser unchanged.
    return "<key>" + name + "</key><dict><key>x</key><real>" + x +
           "</real><key>y</key><integer>0</integer><key>width</key><integer>8</integer><key>height</key>"
           "<integer>8</integer>" +
           extra + "</dict>";
}

} // namespace

class SpriteFrameCacheTest : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        // Written for every test, because atlasText names this sheet by default. Its 32 pixels per
        // side are the limit that the out-of-bounds cases exceed.
        writePicture("sheet.png", Picture(32, 32, {255, 255, 255, 255}));
    }
    void TearDown() override
    {
        // These singletons outlive a test. Without this, frames, textures and the resource root
        // would leak into the next one. They are emptied before the base fixture is torn down.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::destroyInstance();
        GLFixture::TearDown();
    }
    SpriteFrameCache* cache() const { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, AddsTheFramesOfAnAtlasBesideItsSheetAndRemovesThemAgain)
{
    m_dir.write(
        "ui/atlas.plist",
        atlasText(frameEntry("a.png", "{{0,0},{8,8}}") + frameEntry("b.png", "{{8,0},{8,8}}", true), "../sheet.png"));
    // The atlas is loaded by a relative name, which is looked up under this root.
    FileUtils::getInstance()->setResourceRoot(m_dir.path());
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("ui/atlas.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("ui/atlas.plist"));
    SpriteFrame* a = cache()->getSpriteFrameByName("a.png");
    SpriteFrame* b = cache()->getSpriteFrameByName("b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), b->getTexture()) << "one sheet for the atlas";
    // The sheet's path is the plist's directory joined with the name it gives; the ".." is kept,
    // not folded away.
    EXPECT_EQ(a->getTexture()->getPath(), m_dir.path() + "ui/../sheet.png");
    EXPECT_EQ(b->getRect(), Rect(8, 0, 8, 8));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(a->getName(), "a.png");

    // Adding it again reads nothing and keeps the frames as they are; the two adds take two removals (a scene
    // fading out and the next one holding the same atlas).
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("ui/atlas.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), a);
    // This takes back only one of the two adds, so the frames and the loaded mark must both stay.
    cache()->removeSpriteFramesFromFile("ui/atlas.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), a);
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("ui/atlas.plist"));

    // A frame added by hand under another name survives the atlas's removal.
    cache()->addSpriteFrame(SpriteFrame::createWithTexture(a->getTexture(), Rect(0, 8, 4, 4)), "extra.png");
    // The second removal matches the second add, and only now do the atlas's own frames go. The
    // frame added by hand uses the same texture but does not belong to the atlas.
    cache()->removeSpriteFramesFromFile("ui/atlas.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("b.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("extra.png"), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("ui/atlas.plist"));
    cache()->removeSpriteFrameByName("extra.png");
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ABadAtlasLogsOneLineAndAddsNothing)
{
    // This valid frame accompanies most of the bad ones. The final frame count of 0 therefore
    // shows that one bad entry rejects the whole atlas rather than just itself.
    std::string good = frameEntry("good.png", "{{0,0},{8,8}}");
    // The file exists but does not decode, which must be logged under "image"; a sheet that is
    // absent is logged under "texture".
    m_dir.write("broken.png", "garbage");
    // The bounds cases work against the 32 x 32 sheet. {{28,0},{8,8}} ends at x = 36.
    // {{0,28},{8,4}} would fit upright, ending at y = 32, but rotated it is 4 wide and 8 high and
    // ends at y = 36. The value 1e39 is a valid double but exceeds the largest float, about
    // 3.4e38.
    const struct {
        const char* name;
        const char* file; // null: the atlas is not written at all
        std::string text;
        const char* tag;
    } cases[] = {
        {"missing atlas", nullptr, "", "spriteframe"},
        {"malformed XML", "malformed.plist", "<plist><dict><key>frames</key>", "xml"},
        {"no frames dictionary", "noframes.plist", "<plist><dict><key>other</key><string>x</string></dict></plist>",
         "spriteframe"},
        {"frames is no dictionary", "framesarray.plist", "<plist><dict><key>frames</key><array/></dict></plist>",
         "spriteframe"},
        {"unreadable rectangle", "badrect.plist", atlasText(good + frameEntry("bad.png", "{{0,0},{8}}")),
         "spriteframe"},
        {"empty rectangle", "empty.plist", atlasText(good + frameEntry("bad.png", "{{0,0},{0,8}}")), "spriteframe"},
        {"frame without a rectangle", "norect.plist",
         atlasText(good + "<key>bad.png</key><dict><key>rotated</key><true/></dict>"), "spriteframe"},
        {"rectangle beyond the sheet", "outside.plist", atlasText(good + frameEntry("bad.png", "{{28,0},{8,8}}")),
         "spriteframe"},
        {"rotated rectangle beyond the sheet", "outsiderotated.plist",
         atlasText(good + frameEntry("bad.png", "{{0,28},{8,4}}", true)), "spriteframe"},
        // Comparisons with NaN are false: without a finiteness check such a frame passes every bound.
        {"NaN in the numbered layout", "nan.plist", atlasText(good + numberedEntry("bad.png", "nan")), "spriteframe"},
        {"infinity in the numbered layout", "inf.plist", atlasText(good + numberedEntry("bad.png", "-inf")),
         "spriteframe"},
        {"a number that is no number", "word.plist", atlasText(good + numberedEntry("bad.png", "4 apples")),
         "spriteframe"},
        {"NaN offset", "nanoffset.plist",
         atlasText(good + numberedEntry("bad.png", "0", "<key>offsetX</key><real>nan</real>")), "spriteframe"},
        {"original size beyond a float", "hugesize.plist",
         atlasText(good + numberedEntry("bad.png", "0", "<key>originalWidth</key><real>1e39</real>")), "spriteframe"},
        {"rectangle beyond a float", "hugerect.plist", atlasText(good + frameEntry("bad.png", "{{0,0},{1e39,8}}")),
         "spriteframe"},
        {"NaN rectangle", "nanrect.plist", atlasText(good + frameEntry("bad.png", "{{nan,0},{8,8}}")), "spriteframe"},
        {"missing sheet", "nosheet.plist", atlasText(good, "absent.png"), "texture"},
        {"broken sheet", "badsheet.plist", atlasText(good, "broken.png"), "image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a file uses a path that no case writes.
        std::string path = m_dir.file(c.file ? c.file : "absent.plist");
        if (c.file)
            m_dir.write(c.file, c.text);
        // A new capture for each case, made after the files are written, counts only what this
        // load logs.
        LogCapture log;
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(path));
        // This has to be an ASSERT, because the next line reads the first record.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].tag, c.tag) << log.records()[0].message;
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
        // A failed load must not leave the atlas marked as loaded, or a later add would be taken
        // for a repeat and read nothing.
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(path));
    }
}

TEST_F(SpriteFrameCacheTest, AnUnknownFrameNameGivesNoSpriteAndOneLine)
{
    LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nobody.png"), nullptr);
    // A sprite without a picture is valid and logs nothing, so the second line below comes from
    // the failed frame change alone.
    Sprite* sprite = Sprite::create();
    sprite->setSpriteFrame("nobody.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(log.countTag("sprite"), 2u);
    // The total equals the count for the "sprite" tag, so no other part of the engine logged
    // anything.
    EXPECT_EQ(log.records().size(), 2u);
}
