#include "LogCapture.h"
#include "TempDir.h"

#include "ve/render/Image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace ve;

namespace {

// 2 x 2 straight-alpha pixels, top row first: opaque red, half-transparent green; transparent blue, opaque
// white.
const std::vector<std::uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(Image, DecodesPngIntoPremultipliedRgba)
{
    std::vector<unsigned char> png = Image::encodePNG(kPixels.data(), 2, 2);
    ASSERT_FALSE(png.empty());
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), "test"));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(image.getData(), expected);
}

TEST(Image, SavesWhatTheScreenShowsAsAStraightAlphaPng)
{
    TempDir dir;
    // As GL reads pixels: bottom row first, colours premultiplied.
    std::vector<std::uint8_t> framebuffer = {0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 255, 0, 128, 0, 128};
    ASSERT_TRUE(Image::saveToPNG(dir.file("shot.png"), framebuffer.data(), 2, 2, true, true));
    std::vector<unsigned char> bytes = readFile(dir.file("shot.png"));
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), "shot.png"));
    // Read back premultiplied again, top row first: the saved file held the original straight pixels.
    std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(image.getData(), expected);
}

TEST(Image, RefusesWhatIsNoPictureWithOneLine)
{
    std::vector<unsigned char> png = Image::encodePNG(kPixels.data(), 2, 2);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    const std::vector<std::uint8_t> wideRow(8193 * 4, 255);
    std::vector<unsigned char> tooWide = Image::encodePNG(wideRow.data(), 8193, 1);
    TempDir dir;
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {{"empty", {}}, {"text", text}, {"truncated", truncated}, {"wider than 8192 pixels", tooWide}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.name));
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].tag, "image");
        EXPECT_NE(log.records()[0].message.find(c.name), std::string::npos);
    }
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(dir.file("absent.png")));
    EXPECT_EQ(log.countTag("image"), 1u);
    EXPECT_FALSE(Image::saveToPNG(dir.file("no/such/folder/x.png"), kPixels.data(), 2, 2, false, false));
    EXPECT_EQ(log.countTag("image"), 2u);
    // A disk that fills up part way leaves no half-written file behind.
    EXPECT_FALSE(Image::saveToPNG("/dev/full", kPixels.data(), 2, 2, false, false));
    EXPECT_EQ(log.countTag("image"), 3u);
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is not a file to remove";
}

TEST(Image, SavingWithoutReplacingNeverTouchesAnExistingFile)
{
    TempDir dir;
    dir.write("taken.png", "an earlier photo");
    LogCapture log;
    EXPECT_FALSE(Image::saveToPNG(dir.file("taken.png"), kPixels.data(), 2, 2, false, false, false));
    EXPECT_EQ(log.countTag("image"), 1u);
    std::vector<unsigned char> kept = readFile(dir.file("taken.png"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "an earlier photo");
    EXPECT_TRUE(Image::saveToPNG(dir.file("new.png"), kPixels.data(), 2, 2, false, false, false));
    Image image;
    EXPECT_TRUE(image.initWithImageFile(dir.file("new.png")));
}
