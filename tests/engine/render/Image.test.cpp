#include "LogCapture.h"
#include "TempDir.h"

#include "ve/render/Image.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>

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
    PixelBytes expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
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
    PixelBytes expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
    EXPECT_EQ(image.getData(), expected);
}

TEST(Image, RefusesWhatIsNoPictureWithOneLine)
{
    std::vector<unsigned char> png = Image::encodePNG(kPixels.data(), 2, 2);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    const std::vector<std::uint8_t> wideRow(8193 * 4, 255);
    std::vector<unsigned char> tooWide = Image::encodePNG(wideRow.data(), 8193, 1);
    // Found by the fuzzer: 55 bytes, a 1 x 1 picture whose text chunk claims to be 1.9 GB long, which cost as much
    // memory before its length was checked against the file.
    const std::vector<unsigned char> hugeChunk = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00,
                                                  0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                                  0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55,
                                                  0x70, 0x48, 0x59, 0x73, 0x7a, 0x54, 0x58, 0x74, 0x78, 0x9c, 0x63,
                                                  0xa8, 0x07, 0x00, 0x00, 0x81, 0x00, 0x80, 0xd3, 0x94, 0x53, 0x4a};
    TempDir dir;
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {{"empty", {}},
                 {"text", text},
                 {"truncated", truncated},
                 {"wider than 8192 pixels", tooWide},
                 {"a chunk longer than the file", hugeChunk}};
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
}

TEST(Image, AWriteThatStopsPartWayLeavesNoHalfFileBehind)
{
    TempDir dir;
    const std::vector<std::uint8_t> noise = [] {
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
        return pixels;
    }();
    // A file-size limit below the picture's size stands in for a disk that fills up during the write.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    bool written = Image::saveToPNG(dir.file("half.png"), noise.data(), 64, 64, false, false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(log.countTag("image"), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("half.png")));
}
