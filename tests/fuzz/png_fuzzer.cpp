// Feeds arbitrary bytes to the PNG decoder. A picture it accepts is within the size limit, holds exactly its
// pixels and has its colours premultiplied (no channel above its alpha); one it refuses says so in one line.
#include "FuzzSupport.h"

#include "ve/render/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::countLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::errorLines() = 0;
    ve::Image image;
    bool read = image.initWithImageData(data, size, "fuzz.png");
    fuzz::check(fuzz::errorLines() == (read ? 0 : 1), "one log line for a refused picture, none for a good one");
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
