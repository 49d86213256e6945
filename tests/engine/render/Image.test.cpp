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
