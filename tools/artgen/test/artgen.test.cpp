// The generator's own machinery: sheet packing, trimming, the plist and definition texts, PNG colour, and the
// manifest check that the build relies on to catch a missing picture.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "build.hpp"
#include "pack.hpp"
#include "raster.hpp"

namespace artgen {
namespace {

// Builds an untrimmed frame: the kept rectangle covers the whole picture, and the sheet position
// starts at 0, 0 for packSheet to replace.
PackedFrame frameOf(const std::string& name, int w, int h)
{
    return PackedFrame{name, w, h, Rect{0, 0, w, h}, 0, 0};
}

// Packs each set of sizes and checks the result without assuming a particular layout: the limits,
// the tight outer size, the order of the frames and the gap between each pair. A different packing
// method passes as long as it keeps these rules.
TEST(PackSheet, PlacesEveryFrameInsideTheSheetWithoutOverlap)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {"one frame", {{100, 50}}},
        {"equal squares", std::vector<std::pair<int, int>>(40, {96, 96})},
        {"mixed", {{520, 400}, {520, 400}, {130, 110}, {64, 64}, {300, 30}, {30, 300}, {1, 1}, {700, 90}}},
        {"nearly full", std::vector<std::pair<int, int>>(14, {500, 500})},
    };
    for (const Case& c : cases) {
        std::vector<PackedFrame> frames;
        // The names f0, f1 and so on carry the input order, which the name comparison further down
        // relies on.
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            frames.push_back(frameOf("f" + std::to_string(i), c.sizes[i].first, c.sizes[i].second));
        PackedSheet sheet;
        ASSERT_TRUE(packSheet(frames, sheet)) << c.what;
        EXPECT_LE(sheet.w, kMaxSheetSide) << c.what;
        EXPECT_LE(sheet.h, kMaxSheetSide) << c.what;
        // Asserted rather than expected, because the loop below uses one index for both lists and
        // would read past the end of frames if the sheet held more.
        ASSERT_EQ(sheet.frames.size(), frames.size()) << c.what;
        // Outermost edges that the frames reach; the sheet must end exactly there, so padding
        // after the last frame or a size rounded up fails the test.
        int right = 0, top = 0;
        for (const PackedFrame& f : sheet.frames) {
            right = std::max(right, f.x + f.trimmed.w);
            top = std::max(top, f.y + f.trimmed.h);
        }
        EXPECT_EQ(sheet.w, right) << c.what << ": no empty columns after the last frame";
        EXPECT_EQ(sheet.h, top) << c.what << ": no empty rows above the last frame";
        for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
            const PackedFrame& a = sheet.frames[i];
            EXPECT_EQ(a.name, frames[i].name) << c.what << ": the plist keeps the atlas order";
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.trimmed.w, sheet.w) << c.what << " " << a.name;
            EXPECT_LE(a.y + a.trimmed.h, sheet.h) << c.what << " " << a.name;
            // Starting at i + 1 compares each pair once and never a frame with itself.
            for (std::size_t j = i + 1; j < sheet.frames.size(); ++j) {
                const PackedFrame& b = sheet.frames[j];
                // Two frames are apart when one ends at least kFramePadding before the other
                // begins, along x or along y. For a 96 wide frame at x 0, a neighbour in the same
                // row must start at 96 + kFramePadding or later.
                const bool apart = a.x + a.trimmed.w + kFramePadding <= b.x ||
                                   b.x + b.trimmed.w + kFramePadding <= a.x ||
                                   a.y + a.trimmed.h + kFramePadding <= b.y || b.y + b.trimmed.h + kFramePadding <= a.y;
                EXPECT_TRUE(apart) << c.what << ": " << a.name << " and " << b.name << " overlap";
            }
        }
    }
}

// Covers two ways to fail: five squares that are too much together, and one frame that is too wide
// by itself although it is only 10 high.
TEST(PackSheet, RefusesFramesThatDoNotFitTheLargestSheet)
{
    std::vector<PackedFrame> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(frameOf("f" + std::to_string(i), 1024, 1024));
    PackedSheet sheet;
    EXPECT_FALSE(packSheet(frames, sheet));
    std::vector<PackedFrame> huge{frameOf("huge", 2100, 10)};
    EXPECT_FALSE(packSheet(huge, sheet));
}

// The cases reach both ways of fixing the parity. The dot at x 3 in a width of 10 gives 6 + 1 - 10
// = -3, which is odd, so the rectangle grows to the right, to width 2. The dot at 7 in a width of
// 8 touches the edge, so it grows to the left instead: x 6, width 2, and 12 + 2 - 8 = 6 is even.
TEST(OpaqueBounds, KeepsEveryPaintedPixelAndAWholePointOffset)
{
    struct Case {
        int w, h, x, y, dw, dh;
    };
    const Case cases[] = {{10, 10, 3, 4, 1, 1}, {11, 9, 0, 0, 2, 3}, {8, 8, 7, 7, 1, 1}, {20, 6, 5, 1, 9, 4}};
    for (const Case& c : cases) {
        Surface s = newSurface(c.w, c.h);
        cairo_t* cr = cairo_create(s.get());
        cairo_rectangle(cr, c.x, c.y, c.dw, c.dh);
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        // opaqueBounds reads the pixel memory directly and does not flush, so pending drawing must
        // be finished first.
        cairo_surface_flush(s.get());
        const Rect r = opaqueBounds(s.get());
        // These four checks demand that the painted area is still covered; the next two keep the
        // grown rectangle inside the picture, and the two after those limit the growth to one
        // pixel per axis.
        EXPECT_LE(r.x, c.x);
        EXPECT_LE(r.y, c.y);
        EXPECT_GE(r.x + r.w, c.x + c.dw);
        EXPECT_GE(r.y + r.h, c.y + c.dh);
        EXPECT_LE(r.x + r.w, c.w);
        EXPECT_LE(r.y + r.h, c.h);
        EXPECT_LE(r.w, c.dw + 1);
        EXPECT_LE(r.h, c.dh + 1);
        // Comparing with 0 works for negative sums as well, where an odd value leaves -1 in C++
        // and not 1.
        EXPECT_EQ((2 * r.x + r.w - c.w) % 2, 0) << "x offset of a dot at " << c.x;
        EXPECT_EQ((2 * r.y + r.h - c.h) % 2, 0) << "y offset of a dot at " << c.y;
    }
    // A new ARGB32 surface starts fully transparent, so nothing has to be drawn for the empty
    // case.
    Surface empty = newSurface(6, 6);
    const Rect r = opaqueBounds(empty.get());
    EXPECT_EQ(r.w * r.h, 1);
}

// The 3 x 2 block covers columns 2 to 4 and rows 2 to 3. One pixel more on each side makes columns
// 1 to 5 and rows 1 to 4, and the surface leaves room to see anything that spreads further.
TEST(ExtrudeEdges, RepeatsTheBorderOnePixelOutwardsAndNoFurther)
{
    Surface s = newSurface(8, 6);
    cairo_t* cr = cairo_create(s.get());
    cairo_rectangle(cr, 2, 2, 3, 2);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // No flush is needed before this call, because extrudeEdges flushes the surface itself before
    // it touches the pixels.
    extrudeEdges(s.get(), 2, 2, 3, 2);
    const unsigned char* d = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    // Cairo keeps a pixel as one native 32-bit word with alpha in the top bits, so alpha is byte 3
    // on a little-endian machine.
    auto alpha = [&](int x, int y) { return d[y * stride + x * 4 + 3]; };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // The four corners count as inside, so the test also fails if the rows are copied
            // before the side columns are filled.
            const bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
            EXPECT_EQ(alpha(x, y), inside ? 255 : 0) << "at " << x << ", " << y;
        }
}

TEST(PlistText, GivesTheTrimmedRectangleCentreAsOffsetWithYUp)
{
    // The sheet is filled in by hand, so the expected text depends on plistText alone and not on
    // where packSheet would place the frame.
    PackedSheet sheet;
    sheet.w = 256;
    sheet.h = 128;
    // Kept part (10, 20, 30, 40) of a 100 x 100 picture: its centre is 25 left of and 10 above the picture's.
    sheet.frames.push_back(PackedFrame{"a.png", 100, 100, Rect{10, 20, 30, 40}, 7, 9});
    const std::string text = plistText(sheet, "sheet.png");
    EXPECT_NE(text.find("<key>a.png</key>"), std::string::npos);
    EXPECT_NE(text.find("<string>{{7,9},{30,40}}</string>"), std::string::npos);
    // Across, 10 + 30 / 2 = 25 against the middle at 50 gives -25. Down, 20 + 40 / 2 = 40 against
    // 50 lies 10 higher, which is positive here.
    EXPECT_NE(text.find("<string>{-25,10}</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>{{10,20},{30,40}}</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>{100,100}</string>"), std::string::npos);
    // The searched text contains the line break and eight blanks, so a change of indentation in
    // plistText fails here too.
    EXPECT_NE(text.find("<key>textureFileName</key>\n        <string>sheet.png</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>{256,128}</string>"), std::string::npos);
    EXPECT_NE(text.find("<integer>2</integer>"), std::string::npos);
}

TEST(AnimationXml, WritesValuesWithoutSurroundingBlanks)
{
    AnimationFile file;
    file.path = "x/anims.xml";
    file.plist("a.plist").animation("doorOpen", 0.07, {"d1.png", "d2.png"});
    const std::string text = animationXml(file);
    EXPECT_NE(text.find("<plist>a.plist</plist>"), std::string::npos);
    EXPECT_NE(text.find("<name>doorOpen</name>"), std::string::npos);
    // 0.07 has no exact binary form, so this also checks that the delay is printed in its short
    // form.
    EXPECT_NE(text.find("<delay>0.07</delay>"), std::string::npos);
    EXPECT_NE(text.find("<spriteFrame>d1.png</spriteFrame>"), std::string::npos);
    EXPECT_LT(text.find("d1.png"), text.find("d2.png"));
    // The reader takes element text as it stands, so no value may start or end with a blank.
    const std::regex padded("<(name|delay|plist|spriteFrame)>\\s|\\s</(name|delay|plist|spriteFrame)>");
    // The class \s matches line breaks as well, so a value put on a line of its own is caught like
    // one with spaces around it.
    EXPECT_FALSE(std::regex_search(text, padded));
}

TEST(WritePng, StoresStraightColourOrTheGamesPremultipliedColourWithItsChunk)
{
    Surface s = newSurface(2, 1);
    cairo_t* cr = cairo_create(s.get());
    cairo_rectangle(cr, 0, 0, 1, 1);
    // Cairo stores this half-transparent orange premultiplied, as about 128, 64, 0 with alpha 128.
    // Written straight, green becomes (64 * 255 + 64) / 128 = 128; premultiplied again, it is (128
    // * 128 + 127) / 255 = 64.
    cairo_set_source_rgba(cr, 1, 0.5, 0, 0.5);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    const struct {
        bool premultiplied;
        int red, green;
    } cases[] = {{false, 255, 128}, {true, 128, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.premultiplied ? "premultiplied" : "straight");
        const std::string path = (std::filesystem::temp_directory_path() / "artgen_test_colour.png").string();
        ASSERT_TRUE(writePng(s.get(), path, c.premultiplied));
        std::ifstream in(path, std::ios::binary);
        // The raw bytes are needed to see where the chunk lies: 8 bytes of signature and 25 of
        // header chunk make 33, and 4 bytes of length come before the chunk's name. Without the
        // chunk find gives npos, which is not 37.
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // The chunk comes right after the header, before the pixels.
        EXPECT_EQ(bytes.find("alPM") == 33 + 4, c.premultiplied);

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
        // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
        // The reader does not interpret alPM, so the colours come back as stored.
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        std::remove(path.c_str());
        ASSERT_EQ(image.width, 2u);
        EXPECT_NEAR(pixels[0], c.red, 1);
        // Green gets a wider tolerance because dividing by half alpha doubles an error: a stored
        // 63 comes out as 126 instead of 128.
        EXPECT_NEAR(pixels[1], c.green, 2);
        EXPECT_EQ(pixels[2], 0);
        EXPECT_NEAR(pixels[3], 128, 1);
        EXPECT_EQ(pixels[7], 0) << "untouched pixel stays transparent";
    }
}

// Gathers the content of all the scenes into one index for both manifest tests. Content whose add
// function is not called here counts as missing.
Index contentIndex()
{
    Content content;
    addCommon(content);
    addMainMenu(content);
    addTurkey(content);
    addOven(content);
    addTable(content);
    addPie(content);
    addCake(content);
    addJuice(content);
    return indexOf(content);
}

TEST(Manifest, TheContentProvidesEveryEntry)
{
    EXPECT_EQ(checkManifest(contentIndex(), VELMORA_ART_MANIFEST), 0);
}

// Mixes entries that exist with ones that do not, so the count shows both that gaps are found and
// that good entries are not reported. The remark, the scene line, the existing definition file,
// kitchen.png and the sound add nothing, and of the numbered sui frames only the last one counts.
TEST(Manifest, CountsEveryEntryTheContentLacks)
{
    const std::string path = (std::filesystem::temp_directory_path() / "artgen_test_manifest.txt").string();
    {
        // The inner block closes the stream, so the text is on disk before checkManifest opens the
        // file.
        std::ofstream out(path);
        out << "# a scene asking for things that are not drawn\n"
               "scene broken\n"
               "defs turkeyScene/turkeySceneAni.xml\n"
               "defs nowhere/missing.xml\n"
               "image kitchen.png\n"
               "image btn/nothing.png\n"
               "frame sui%02d.png 1..21\n"
               "frame turkey_shu1.png paiScene/pai.plist\n"
               "anim chengshu 21\n"
               "anim nobody 1\n"
               "sound sound/not_checked_here.mp3\n";
    }
    // missing.xml, nothing.png, sui21.png, turkey_shu1.png in the wrong atlas, chengshu too short, nobody.
    EXPECT_EQ(checkManifest(contentIndex(), path), 6);
    std::remove(path.c_str());
}

} // namespace
} // namespace artgen
