// Feeds arbitrary bytes to the PNG decoder. A picture it accepts is within the size limit, holds exactly its
// pixels and has its colours premultiplied (no channel above its alpha); one it refuses says so in one line.
// The same bytes read a strip of rows at a time (the way the game's own pictures go into their textures) give
// nothing the decoder would not: read to the end, they are a picture it accepts, row for row the same.
#include "FuzzSupport.h"

#include "ve/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::countLogLines();
    return 0;
}

namespace {

// Three rows a strip, so that pictures of a few rows still take several.
void readInStrips(const std::uint8_t* data, std::size_t size, const ve::Image* decoded)
{
    constexpr int kRows = 3;
    ve::ImageStrips strips;
    if (!strips.begin(data, size))
        return;
    const int wide = strips.getWidth(), high = strips.getHeight();
    fuzz::check(wide >= 1 && wide <= 8192 && high >= 1 && high <= 8192, "strips: the size is within 1..8192 a side");
    const std::size_t rowBytes = static_cast<std::size_t>(wide) * 4;
    std::vector<std::uint8_t> strip((rowBytes + 1) * kRows);
    bool same = decoded && decoded->getWidth() == wide && decoded->getHeight() == high;
    int row = 0, rows = 0;
    while ((rows = strips.read(strip.data(), kRows)) > 0) {
        fuzz::check(rows <= kRows && row + rows <= high, "strips: no more rows than asked for or the picture has");
        same = same && std::memcmp(strip.data(), decoded->getData().data() + rowBytes * row, rowBytes * rows) == 0;
        row += rows;
    }
    if (rows == 0)
        fuzz::check(row == high && same, "strips read to the end: a picture the decoder accepts, the same pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::errorLines() = 0;
    ve::Image image;
    bool read = image.initWithImageData(data, size, "fuzz.png");
    fuzz::check(fuzz::errorLines() == (read ? 0 : 1), "one log line for a refused picture, none for a good one");
    readInStrips(data, size, read ? &image : nullptr);
    if (!read)
        return 0;
    fuzz::check(image.getWidth() >= 1 && image.getWidth() <= 8192 && image.getHeight() >= 1 &&
                    image.getHeight() <= 8192,
                "the size is within 1..8192 a side");
    const auto& pixels = image.getData();
    fuzz::check(pixels.size() == static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4,
                "four bytes a pixel");
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        fuzz::check(pixels[i] <= pixels[i + 3] && pixels[i + 1] <= pixels[i + 3] && pixels[i + 2] <= pixels[i + 3],
                    "colours premultiplied by alpha");
    return 0;
}
