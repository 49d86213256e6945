#pragma once
// A decoded picture in memory: RGBA, 8 bits a channel, alpha premultiplied, top row first — what textures
// are made from. Also writes RGBA pixels out as PNG (screenshots, render targets, test fixtures).
#include "ve/render/PixelStorage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve {

// The rows of a picture as `artgen` writes it (8-bit RGBA, not interlaced, every row unfiltered, nothing before its
// pixels but its header and the chunk that says its colours are premultiplied), inflated a strip at a time and
// finished as Image finishes them: such a picture goes into its texture strip by strip, its whole pixels never in
// memory beside it. Any other picture is Image's to decode, as is one found damaged on the way (Image then says
// what is wrong). As there, the stream's Adler-32 is not checked.
class ImageStrips {
public:
    ImageStrips();
    ~ImageStrips();
    ImageStrips(const ImageStrips&) = delete;
    ImageStrips& operator=(const ImageStrips&) = delete;

    // False, with nothing read, for bytes that are not such a picture. The bytes are read in place: they must
    // stay until the last strip is read.
    bool begin(const unsigned char* data, std::size_t size);
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    // The next rows, `rows` of them or the rest, into `out`, which has room for `rows` rows and one byte a row
    // more: how many were read, 0 after the last, -1 when the data turns out damaged or a row filtered.
    int read(std::uint8_t* out, int rows);

private:
    struct Stream;
    std::unique_ptr<Stream> m_pStream;
    std::vector<std::pair<const unsigned char*, std::size_t>> m_vParts; // the pixel data's chunks, in order
    std::size_t m_uPart = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nRowsRead = 0;
    bool m_bPremultiplied = false;
};

class Image {
public:
    // Decodes PNG bytes; false, with one log line naming `name`, when they are not a readable PNG or the
    // picture is more than 8192 pixels wide or high. With `error`, the line goes there instead of the log
    // (a decoding on another thread leaves the logging to the main thread).
    bool initWithImageData(const unsigned char* data, std::size_t size, const std::string& name = "",
                           std::string* error = nullptr);
    // Reads only the size from PNG bytes; false, as initWithImageData would be, when the header is not a
    // readable PNG's or the picture is too large.
    static bool readSize(const unsigned char* data, std::size_t size, const std::string& name, int& width, int& height);
    // Reads and decodes a file found through the search paths; one log line when it is missing or unreadable.
    bool initWithImageFile(const std::string& path);

    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    const PixelBytes& getData() const { return m_vData; }
    // The first `rows` rows are read no more (they are uploaded): a large picture's pages under them go back
    // to the system now rather than when the picture goes.
    void releaseFirstRows(int rows) { m_vData.discardFront(static_cast<std::size_t>(rows) * m_nWidth * 4); }

    // PNG bytes of `width` x `height` RGBA pixels, top row first and straight (not premultiplied) alpha.
    // Empty when libpng refuses.
    static std::vector<unsigned char> encodePNG(const std::uint8_t* rgba, int width, int height);
    // Writes pixels as a PNG file. Rows bottom first (as GL reads them) are flipped and premultiplied
    // colours are divided by their alpha, so the file looks as the picture does on screen. False, with one
    // log line, when the file cannot be written; a file left half written is removed.
    static bool saveToPNG(const std::string& path, const std::uint8_t* rgba, int width, int height, bool bottomRowFirst,
                          bool premultiplied);
    // The PNG bytes saveToPNG writes, for a caller that writes the file itself.
    static std::vector<unsigned char> encodePNG(const std::uint8_t* rgba, int width, int height, bool bottomRowFirst,
                                                bool premultiplied);

private:
    PixelBytes m_vData;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

} // namespace ve
