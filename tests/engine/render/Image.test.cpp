#include "LogCapture.h"
#include "TempDir.h"

#include "ve/render/Image.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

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

void appendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body)
{
    auto put32 = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<unsigned char>(value >> shift));
    };
    put32(static_cast<std::uint32_t>(body.size()));
    std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    put32(libdeflate_crc32(0, png.data() + typeAt, body.size() + 4));
}

// An 8-bit PNG of `rows` (each one filter byte and its pixels) as the content generator writes it, the compressed
// data split over `parts` chunks; RGBA (colour type 6) or grey and alpha (4); `premultiplied`, with the chunk that
// says its colours are.
std::vector<unsigned char> writePng(std::uint32_t width, const std::vector<unsigned char>& rows, std::size_t parts,
                                    bool premultiplied = false, unsigned char colourType = 6)
{
    std::uint32_t channels = colourType == 6 ? 4 : 2;
    std::uint32_t height = static_cast<std::uint32_t>(rows.size() / (width * channels + 1));
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<unsigned char>(value >> shift));
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    if (premultiplied)
        appendChunk(png, "alPM", {1});
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
    std::vector<unsigned char> stream(libdeflate_zlib_compress_bound(compressor, rows.size()));
    stream.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), stream.data(), stream.size()));
    libdeflate_free_compressor(compressor);
    std::size_t step = (stream.size() + parts - 1) / parts;
    for (std::size_t at = 0; at < stream.size(); at += step)
        appendChunk(png, "IDAT",
                    {stream.begin() + static_cast<std::ptrdiff_t>(at),
                     stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + step, stream.size()))});
    appendChunk(png, "IEND", {});
    return png;
}

// Two rows of a 2-pixel RGBA picture (9 bytes a row with its filter byte) with the second row filtered by the row
// above (PNG's "up", type 2).
std::vector<unsigned char> upFilteredSecondRow(const std::vector<unsigned char>& rows)
{
    std::vector<unsigned char> filtered = rows;
    filtered[9] = 2;
    for (std::size_t i = 10; i < rows.size(); ++i)
        filtered[i] = static_cast<unsigned char>(rows[i] - rows[i - 9]);
    return filtered;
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

TEST(Image, UnfilteredPicturesDecodeAsAnyOtherAndDamageIsStillFound)
{
    // kPixels' two rows, unfiltered; then the second row filtered by the row above (PNG's "up", type 2).
    const std::vector<unsigned char> rows = {0, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 255, 0, 255, 255, 255, 255};
    const std::vector<unsigned char> upFiltered = upFilteredSecondRow(rows);
    // The first data chunk follows the signature and the header chunk. A changed byte of it either keeps its CRC
    // (damage found by the chunk's check) or gets a new one (damage the data itself must show).
    constexpr std::size_t kData = 8 + 25;
    auto dataLength = [](const std::vector<unsigned char>& png) {
        return std::size_t{png[kData + 2]} << 8 | png[kData + 3];
    };
    auto reseal = [&dataLength](std::vector<unsigned char>& png) {
        std::size_t length = dataLength(png);
        std::uint32_t crc = libdeflate_crc32(0, png.data() + kData + 4, length + 4);
        for (std::size_t i = 0; i < 4; ++i)
            png[kData + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    };
    const std::vector<unsigned char> whole = writePng(2, rows, 1);
    std::vector<unsigned char> badAdler = whole;
    badAdler[kData + 8 + dataLength(whole) - 1] ^= 0xff; // the stream's Adler-32 ends the data
    reseal(badAdler);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } decoded[] = {{"one data chunk", whole},
                   {"three data chunks", writePng(2, rows, 3)},
                   {"a filtered row", writePng(2, upFiltered, 1)},
                   {"a wrong stream checksum", badAdler}};
    PixelBytes expected = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};
    for (const auto& c : decoded) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.name));
        EXPECT_EQ(image.getData(), expected);
    }

    std::vector<unsigned char> badCrc = writePng(2, rows, 3);
    badCrc[kData + 8] ^= 0x01;
    std::vector<unsigned char> badData = whole;
    badData[kData + 8 + 2] |= 0x06; // the first block's type: 3 does not exist
    reseal(badData);
    const struct {
        const char* name;
        const std::vector<unsigned char>& bytes;
    } damaged[] = {{"a data chunk's CRC", badCrc}, {"undecodable data", badData}};
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.name));
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_NE(log.records()[0].message.find("damaged"), std::string::npos);
    }
}

// The game's own pictures read a strip of rows at a time give what Image decodes, row for row; what is not such a
// picture is left to Image before a row is read, and a filtered row (or damaged data) ends the reading.
TEST(ImageStrips, ReadTheGamesOwnPicturesAsImageDecodesThemAndLeaveTheRestToIt)
{
    constexpr std::uint32_t kWide = 3, kHigh = 7;
    std::vector<unsigned char> rows;
    for (std::uint32_t y = 0; y < kHigh; ++y) {
        rows.push_back(0);
        for (std::uint32_t x = 0; x < kWide; ++x)
            rows.insert(rows.end(), {static_cast<unsigned char>(30 * y), static_cast<unsigned char>(80 * x), 200,
                                     static_cast<unsigned char>(y % 2 ? 255 : 40 * x + 90)});
    }
    for (bool premultiplied : {false, true}) {
        SCOPED_TRACE(premultiplied ? "premultiplied" : "straight");
        const std::vector<unsigned char> png = writePng(kWide, rows, 3, premultiplied);
        Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), "strips"));
        ImageStrips strips;
        ASSERT_TRUE(strips.begin(png.data(), png.size()));
        EXPECT_EQ(strips.getWidth(), int{kWide});
        EXPECT_EQ(strips.getHeight(), int{kHigh});
        std::vector<std::uint8_t> strip(2 * (kWide * 4 + 1)), read;
        std::vector<int> counts;
        for (int n; (n = strips.read(strip.data(), 2)) > 0;) {
            counts.push_back(n);
            read.insert(read.end(), strip.begin(), strip.begin() + n * kWide * 4);
        }
        EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 1}));
        EXPECT_EQ(read, std::vector<std::uint8_t>(image.getData().begin(), image.getData().end()));
    }

    const std::vector<unsigned char> two = {0, 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 255, 0, 255, 255, 255, 255};
    std::vector<unsigned char> badCrc = writePng(2, two, 1);
    badCrc[8 + 25 + 8] ^= 0x01;
    const std::vector<unsigned char> whole = writePng(2, two, 1);
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } others[] = {{"grey and alpha", writePng(2, {0, 255, 255, 100, 128}, 1, false, 4)},
                  {"a data chunk's CRC", badCrc},
                  {"cut short in its data", {whole.begin(), whole.begin() + 8 + 25 + 12}},
                  {"not a PNG", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        ImageStrips strips;
        EXPECT_FALSE(strips.begin(c.bytes.data(), c.bytes.size()));
    }
    const std::vector<unsigned char> filtered = writePng(2, upFilteredSecondRow(two), 1);
    ImageStrips strips;
    ASSERT_TRUE(strips.begin(filtered.data(), filtered.size()));
    std::vector<std::uint8_t> strip(2 * 9);
    EXPECT_EQ(strips.read(strip.data(), 1), 1);
    EXPECT_EQ(strips.read(strip.data(), 1), -1) << "the filtered row";
}

TEST(Image, ColoursMarkedPremultipliedAreTakenAsTheyAreByEveryReader)
{
    // kPixels premultiplied, as the content generator writes them with the chunk that says so: inflated in one
    // piece, then with a filtered row (libpng's row reader), then as grey and alpha (libpng's general reader).
    const std::vector<unsigned char> rows = {0, 255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<unsigned char> upFiltered = upFilteredSecondRow(rows);
    const std::vector<unsigned char> grey = {0, 255, 255, 100, 128};
    // Five pixels whose red is above their alpha, which no premultiplied colour can be: brought down to it.
    std::vector<unsigned char> tooBright = {0};
    for (int i = 0; i < 5; ++i)
        tooBright.insert(tooBright.end(), {200, 50, 0, 100});
    std::vector<unsigned char> damagedChunk = writePng(2, rows, 1, true);
    damagedChunk[8 + 25 + 8] ^= 0x01; // the chunk's one byte, right after the header; its CRC left as it was
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        PixelBytes expected;
    } cases[] = {
        {"unfiltered", writePng(2, rows, 1, true), {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"filtered",
         writePng(2, upFiltered, 1, true),
         {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}},
        {"grey and alpha", writePng(2, grey, 1, true, 4), {255, 255, 255, 255, 100, 100, 100, 128}},
        {"a colour above its alpha", writePng(5, tooBright, 1, true), {100, 50,  0,  100, 100, 50,  0,  100, 100, 50, 0,
                                                                       100, 100, 50, 0,   100, 100, 50, 0,   100}},
        {"a damaged chunk: multiplied as any picture",
         damagedChunk,
         {255, 0, 0, 255, 0, 64, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.name));
        EXPECT_EQ(image.getData(), c.expected);
    }
}

#if defined(__linux__)
// A large picture's first rows, once uploaded, give their pages back while the rest stay: a sheet going up in
// strips is not kept whole beside its texture.
TEST(PixelBytes, TheFrontOfALargePictureGoesBackToTheSystemWhileTheRestStays)
{
    constexpr std::size_t kMB = std::size_t{1} << 20;
    PixelBytes pixels(7 * kMB);
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{7});
    const long page = sysconf(_SC_PAGESIZE);
    auto residentPages = [&](std::size_t from, std::size_t to) {
        std::vector<unsigned char> pages((to - from) / page);
        EXPECT_EQ(mincore(pixels.data() + from, to - from, pages.data()), 0);
        return std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
    };
    ASSERT_EQ(residentPages(0, 7 * kMB), long(7 * kMB / page));
    pixels.discardFront(5 * kMB);
    EXPECT_EQ(residentPages(0, 4 * kMB), 0) << "the whole 2 MB pieces within the front";
    EXPECT_EQ(residentPages(4 * kMB, 7 * kMB), long(3 * kMB / page)) << "the rows still to be read";
    EXPECT_EQ(pixels[4 * kMB], 7);
    EXPECT_EQ(pixels[7 * kMB - 1], 7);
}
#endif

#if defined(__linux__)
// A damaged file may claim the largest size allowed; it is refused once its data runs out, and no more of its
// storage is made resident than a real picture's (here: 256 MB claimed, two rows of data).
TEST(Image, ADamagedPictureClaimingTheLargestSizeMakesLittleResident)
{
    std::vector<unsigned char> rows(2 * (8192 * 4 + 1), 0);
    std::vector<unsigned char> png = writePng(8192, rows, 1);
    png[22] = 0x20; // the header's height: 8192 rows
    png[23] = 0x00;
    std::uint32_t crc = libdeflate_crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    auto peakResidentKb = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
        return -1L;
    };
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush))
            GTEST_SKIP() << "the peak resident set cannot be reset here";
    }
    const long before = peakResidentKb();
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(png.data(), png.size(), "claims.png"));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].message.find("damaged"), std::string::npos) << "refused for its data, not its header";
    EXPECT_LT(peakResidentKb() - before, 64 * 1024) << "kilobytes made resident beyond the peak before";
}
#endif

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
                 {"a chunk longer than the file", hugeChunk},
                 // Found by the fuzzer too: the same file cut just after that chunk's type.
                 {"a chunk whose data the file never reaches", {hugeChunk.begin(), hugeChunk.begin() + 41}}};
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
