/*
 * Checks by reading pixels back that sprites land where position, anchor, rotation, scale, flips
 * and parent put them. A picture with a different colour in each quadrant makes a wrong turn or
 * mirror visible. Atlas frames, rotated and trimmed, are then compared byte for byte with the
 * plain picture under all four flip combinations. The last test checks that a sprite aligned to
 * whole pixels reproduces its picture exactly and that moving, scaling or mirroring it afterwards
 * brings filtering back. Pictures count rows from the top, while window points and pixels read
 * back count from the bottom.
 */
#include "GLFixture.h"

#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

using namespace ve;

namespace {

constexpr Color4B kBackground = kBlack;

// 20 x 10 points, one colour per quadrant: red top left, green top right, blue bottom left, white bottom right.
Picture quadrants()
{
    Picture p(20, 10);
    p.fillRect(0, 0, 10, 5, kRed);
    p.fillRect(10, 0, 10, 5, kGreen);
    p.fillRect(0, 5, 10, 5, kBlue);
    p.fillRect(10, 5, 10, 5, kWhite);
    return p;
}

// The picture turned 90 degrees clockwise, as atlas tools store rotated frames.
Picture rotatedClockwise(const Picture& p)
{
    // Width and height swap, so 20 x 10 becomes 10 x 20. The top left pixel (0, 0) moves to (9,
    // 0), the top right corner, and the bottom left pixel (0, 9) moves to (0, 0).
    Picture r(p.height, p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            r.set(p.height - 1 - y, x, p.at(x, y));
    return r;
}

void blit(Picture& target, const Picture& source, int x, int y)
{
    // Pixels are overwritten, not blended, and (x, y) is the top left corner in the target. There
    // is no clipping here, so the source has to fit.
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i)
            target.set(x + i, y + j, source.at(i, j));
}

// Where a quadrant's colour must show, in window points.
struct Expectation {
    Color4B color;
    // The test truncates these to whole pixels. A value such as 42.5 is the centre of pixel 42, so
    // points ending in .5 name a pixel without ambiguity.
    Vec2 at;
};

struct PlacementCase {
    const char* name;
    // Runs once the sprite is already under its parent and the parent is in the scene, so it sets
    // only transforms and flips.
    std::function<void(Node* parent, Sprite* sprite)> place;
    std::vector<Expectation> expected;
};

} // namespace

class SpritePlacement : public GLFixture {};

TEST_F(SpritePlacement, LandsWhereItsTransformPutsIt)
{
    std::string file = writePicture("quadrants.png", quadrants());
    // Quadrant centres in node space: red (5, 7.5), green (15, 7.5), blue (5, 2.5), white (15, 2.5); the anchor
    // in points is (10, 5).
    const std::vector<PlacementCase> cases = {
        {"position, centred anchor",
         [](Node*, Sprite* s) { s->setPosition(50, 40); },
         {{kRed, {45, 42.5f}},
          {kGreen, {55, 42.5f}},
          {kBlue, {45, 37.5f}},
          {kWhite, {55, 37.5f}},
          {kBackground, {39.5f, 40}},
          {kBackground, {60.5f, 40}},
          {kBackground, {50, 45.5f}}}},
        {"anchor at the bottom left",
         [](Node*, Sprite* s) {
             // With the anchor in the corner the sprite covers 50 to 70 by 40 to 50. Pixel (50,
             // 40) is then its bottom left corner and pixel 49 is just outside.
             s->setAnchorPoint({0, 0});
             s->setPosition(50, 40);
         },
         {{kRed, {55, 47.5f}}, {kWhite, {65, 42.5f}}, {kBackground, {49.5f, 45}}, {kBlue, {50.5f, 40.5f}}}},
        {"rotation 90 turns clockwise",
         [](Node*, Sprite* s) {
             // A clockwise quarter turn maps an offset (x, y) from the anchor to (y, -x). Red sits
             // at (-5, 2.5) from the anchor, which becomes (2.5, 5) and lands on (82.5, 65).
             s->setPosition(80, 60);
             s->setRotation(90);
         },
         {{kRed, {82.5f, 65}}, {kGreen, {82.5f, 55}}, {kBlue, {77.5f, 65}}, {kWhite, {77.5f, 55}}}},
        {"scale per axis",
         [](Node*, Sprite* s) {
             // Offsets from the anchor are scaled per axis: red's (-5, 2.5) becomes (-10, 7.5),
             // giving (70, 67.5). The sprite now covers 60 to 100 by 45 to 75, which the last two
             // points probe at its edges.
             s->setPosition(80, 60);
             s->setScale(2, 3);
         },
         {{kRed, {70, 67.5f}},
          {kGreen, {90, 67.5f}},
          {kBlue, {70, 52.5f}},
          {kWhite, {90, 52.5f}},
          {kGreen, {99.5f, 74.5f}},
          {kBackground, {100.5f, 60}}}},
        {"flipped x",
         [](Node*, Sprite* s) {
             // A flip mirrors the picture within the sprite's rectangle. The sprite still covers
             // 40 to 60 by 35 to 45, and only the colours trade places.
             s->setPosition(50, 40);
             s->setFlippedX(true);
         },
         {{kGreen, {45, 42.5f}}, {kRed, {55, 42.5f}}, {kWhite, {45, 37.5f}}, {kBlue, {55, 37.5f}}}},
        {"flipped y",
         [](Node*, Sprite* s) {
             s->setPosition(50, 40);
             s->setFlippedY(true);
         },
         {{kBlue, {45, 42.5f}}, {kWhite, {55, 42.5f}}, {kRed, {45, 37.5f}}, {kGreen, {55, 37.5f}}}},
        {"inside a moved, rotated parent",
         [](Node* parent, Sprite* s) {
             parent->setPosition(100, 50);
             parent->setRotation(-90);
             s->setPosition(10, 0);
         },
         // The parent turns the sprite a quarter anticlockwise and puts its centre at (100, 60).
         {{kRed, {97.5f, 55}}, {kGreen, {97.5f, 65}}, {kBlue, {102.5f, 55}}, {kWhite, {102.5f, 65}}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the sprites of earlier cases would stay and cover the points expected to
        // show background.
        scene()->removeAllChildren();
        Node* parent = Node::create();
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        parent->addChild(sprite);
        scene()->addChild(parent);
        c.place(parent, sprite);
        drawFrame();
        for (const Expectation& e : c.expected)
            EXPECT_EQ(pixel(int(e.at.x), int(e.at.y)), e.color) << "at (" << e.at.x << ", " << e.at.y << ")";
    }
}

// Atlas frames, rotated, trimmed or both, must look exactly like the upright, untrimmed picture file.
TEST_F(SpritePlacement, AtlasFramesDrawLikeTheirOriginalPicture)
{
    Picture block = quadrants();
    // The trimmed frames come from a 28 x 16 picture with the block 2 points from the left and 4 from the top.
    Picture untrimmed(28, 16);
    // The block's centre is at (12, 9) from the top left and the picture's centre at (14, 8). With
    // y pointing up, the offset is therefore (-2, -1), as the atlas entries below state.
    blit(untrimmed, block, 2, 4);
    std::string blockFile = writePicture("block.png", block);
    std::string untrimmedFile = writePicture("untrimmed.png", untrimmed);

    Picture sheet(64, 48);
    // These positions must match the frame rectangles in the plists below. A rotated copy takes up
    // 10 x 20 pixels in the sheet, but its entry still gives the upright size {20,10} with rotated
    // set to true.
    blit(sheet, block, 1, 1);
    blit(sheet, rotatedClockwise(block), 24, 1);
    blit(sheet, block, 36, 1);
    blit(sheet, rotatedClockwise(block), 1, 24);
    writePicture("sheet.png", sheet);
    m_dir.write("atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>upright.png</key>
        <dict>
            <key>frame</key><string>{{1,1},{20,10}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{0,0},{20,10}}</string>
            <key>sourceSize</key><string>{20,10}</string>
        </dict>
        <key>rotated.png</key>
        <dict>
            <key>frame</key><string>{{24,1},{20,10}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{20,10}</string>
        </dict>
        <key>trimmed.png</key>
        <dict>
            <key>frame</key><string>{{36,1},{20,10}}</string>
            <key>offset</key><string>{-2,-1}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{2,4},{20,10}}</string>
            <key>sourceSize</key><string>{28,16}</string>
        </dict>
        <key>trimmedRotated.png</key>
        <dict>
            <key>frame</key><string>{{1,24},{20,10}}</string>
            <key>offset</key><string>{-2,-1}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{28,16}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>sheet.png</string>
    </dict>
</dict>
</plist>
)");
    // The older layout names the same trimmed frame with separate numbers.
    m_dir.write("old.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
    <key>frames</key><dict>
        <key>oldTrimmed.png</key><dict>
            <key>x</key><integer>36</integer><key>y</key><integer>1</integer>
            <key>width</key><integer>20</integer><key>height</key><integer>10</integer>
            <key>offsetX</key><real>-2</real><key>offsetY</key><real>-1</real>
            <key>originalWidth</key><integer>28</integer><key>originalHeight</key><integer>-16</integer>
        </dict>
    </dict>
    <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(m_dir.file("atlas.plist")));
    ASSERT_TRUE(frames->addSpriteFramesWithFile(m_dir.file("old.plist")));

    struct FrameCase {
        const char* frame;
        // A reference to one of the two path strings above, which live until the end of the test.
        const std::string& original;
        Size contentSize;
    };
    // A trimmed frame must report the untrimmed size as its content size, 28 x 16 rather than 20 x
    // 10. The old layout states its original height as -16, and the sign must not carry over into
    // the size.
    const FrameCase cases[] = {{"upright.png", blockFile, {20, 10}},
                               {"rotated.png", blockFile, {20, 10}},
                               {"trimmed.png", untrimmedFile, {28, 16}},
                               {"trimmedRotated.png", untrimmedFile, {28, 16}},
                               {"oldTrimmed.png", untrimmedFile, {28, 16}}};
    // The region around a sprite centred at (50, 40), bottom row first.
    auto region = [&] { return m_pContext->readPixels(30, 26, 40, 28); };
    // The region read covers 30 to 70 by 26 to 54. The largest sprite here covers 36 to 64 by 32
    // to 48, so a frame displaced by a few points still shows up in the comparison.
    for (const FrameCase& c : cases) {
        // Bit 0 flips x and bit 1 flips y. For a trimmed frame the flip must mirror the offset as
        // well: flipped in x, the block's centre moves from 2 points left of the sprite's centre
        // to 2 points right.
        for (int flips = 0; flips < 4; ++flips) {
            SCOPED_TRACE(std::string(c.frame) + " flips " + std::to_string(flips));
            auto show = [&](Sprite* sprite) {
                ASSERT_NE(sprite, nullptr);
                scene()->removeAllChildren();
                sprite->setPosition(50, 40);
                sprite->setFlippedX(flips & 1);
                sprite->setFlippedY(flips & 2);
                scene()->addChild(sprite);
                drawFrame();
            };
            // The original is drawn and read back first, because showing the framed sprite clears
            // the scene.
            show(Sprite::create(c.original));
            std::vector<std::uint8_t> expected = region();
            Sprite* framed = Sprite::createWithSpriteFrameName(c.frame);
            show(framed);
            // The scene holds the sprite after show, so it is still valid here although a frame
            // has been drawn.
            EXPECT_EQ(framed->getContentSize(), c.contentSize);
            EXPECT_EQ(framed->getContentDescription(), c.frame);
            std::vector<std::uint8_t> actual = region();
            // Comparing inside EXPECT_TRUE keeps a failure from printing the vectors, 40 x 28 x 4
            // = 4480 bytes each.
            EXPECT_TRUE(actual == expected) << "the frame does not draw like its original picture";
        }
    }
    // The comparison means something only if the picture is there at all.
    EXPECT_NE(pixel(45, 42), kBackground);
}

// A sprite that lays its picture's pixels one for one onto whole pixels is drawn with the nearest texel (cheaper
// for the software rasteriser) and shows exactly the picture; the same texture scaled, moved half a pixel or
// mirrored, in the next frame, is filtered again.
TEST_F(SpritePlacement, PixelForPixelShowsThePictureExactlyAndTheTextureStaysFiltered)
{
    Picture noise(24, 16);
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x) {
            // The product wraps as unsigned, and its top three bytes become the colour, so
            // neighbouring texels differ strongly. That matters below, where a blend of two
            // neighbours must not look like a texel. Alpha stays 255, so premultiplying does not
            // alter the colours.
            auto v = static_cast<unsigned>((x * 7 + y * 13) * 2654435761u);
            noise.set(x, y,
                      {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                       static_cast<std::uint8_t>(v >> 8), 255});
        }
    Sprite* sprite = Sprite::create(writePicture("noise.png", noise));
    ASSERT_NE(sprite, nullptr);
    // With the anchor in the corner, a whole-number position and no scale, each texel covers
    // exactly one pixel.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(31, 17);
    scene()->addChild(sprite);
    drawFrame();
    std::vector<std::uint8_t> shown = m_pContext->readPixels(31, 17, noise.width, noise.height);
    ASSERT_EQ(shown.size(), noise.rgba.size());
    for (int y = 0; y < noise.height; ++y)
        for (int x = 0; x < noise.width; ++x) {
            // The rows read back start at the bottom and the picture's at the top, so picture row
            // 0 is found in row 15 of the buffer. Each pixel takes four bytes.
            const std::uint8_t* p = &shown[(static_cast<std::size_t>(noise.height - 1 - y) * noise.width + x) * 4];
            // The extra parentheses keep the macro from splitting its arguments at the commas in
            // the braces.
            ASSERT_EQ((Color4B{p[0], p[1], p[2], p[3]}), noise.at(x, y)) << "at " << x << ", " << y;
        }

    // Between two texels, a filtered picture shows a colour of neither; the nearest texel would show one of them.
    const struct {
        const char* name;
        // The steps act on the same sprite in turn, so each one must also undo what the previous
        // one set, such as the scale of 1.5 before mirroring.
        std::function<void()> place;
    } filtered[] = {
        {"half a pixel right", [&] { sprite->setPosition(31.5f, 17); }},
        {"scaled",
         [&] {
             sprite->setPosition(31, 17);
             sprite->setScale(1.5f);
         }},
        {"mirrored, at half a pixel",
         [&] {
             sprite->setPosition(31.5f, 17);
             sprite->setScale(1);
             sprite->setFlippedX(true);
         }},
    };

    for (const auto& c : filtered) {
        SCOPED_TRACE(c.name);
        c.place();
        drawFrame();
        // Twelve pixels from the inside of the sprite, away from its edges in all three
        // placements, so that the background does not mix in.
        std::vector<std::uint8_t> row = m_pContext->readPixels(32, 20, 12, 1);
        int blended = 0;
        for (int x = 0; x < 12; ++x) {
            Color4B p{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
            bool aTexel = false;
            // The pixel is compared with the whole picture, not just the texels near it, so it
            // counts as blended only if its colour occurs nowhere in the picture.
            for (int ty = 0; ty < noise.height && !aTexel; ++ty)
                for (int tx = 0; tx < noise.width && !aTexel; ++tx)
                    aTexel = noise.at(tx, ty) == p;
            blended += aTexel ? 0 : 1;
        }
        // More than half of the 12 pixels must be blends. This leaves room for a blend that
        // happens to equal some texel.
        EXPECT_GT(blended, 6);
    }
}
