#include "ve/render/Image.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace ve {

namespace {
constexpr const char* kTag = "image";
// Four times the largest sheet the game draws. The header alone sets the size of the pixel buffer, so a
// damaged or hostile file claiming tens of thousands of pixels a side would otherwise cost gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

// Whether every chunk before the pixels fits in the bytes there are. libpng sizes its buffer for such a chunk
// from the length the file states before it reads the chunk, so a file of a few dozen bytes that claims a text
// chunk of 2 GB would cost that much memory. The pixel data is read as it comes: a file cut short in it is left
// to the decoding to report.
bool chunksFit(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4;
    if (!data || size < kSignature || png_sig_cmp(data, 0, kSignature) != 0)
        return true;
    // A chunk's length and type are all libpng needs to size its buffer: a file that ends before the chunk's
    // data or checksum does not fit either.
    for (std::size_t at = kSignature; at + kLengthAndType <= size;) {
        const unsigned char* chunk = data + at;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0)
            return true;
        std::size_t length = (std::size_t{chunk[0]} << 24) | (std::size_t{chunk[1]} << 16) |
                             (std::size_t{chunk[2]} << 8) | std::size_t{chunk[3]};
        if (length + kCrc > size - at - kLengthAndType)
            return false;
        at += kLengthAndType + length + kCrc;
    }
    return true;
}

// Starts reading PNG bytes: the header is read and checked, the pixels are not. False with the reason.
bool beginRead(png_image& image, const unsigned char* data, std::size_t size, const std::string& name, std::string& why)
{
    image = {};
    image.version = PNG_IMAGE_VERSION;
    char line[256];
    if (!chunksFit(data, size)) {
        std::snprintf(line, sizeof line, "\"%s\" is a damaged PNG picture (a chunk runs past the end of the file)",
                      name.c_str());
        why = line;
        return false;
    }
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        std::snprintf(line, sizeof line, "\"%s\" is not a readable PNG picture (%s)", name.c_str(),
                      size == 0 ? "no data" : image.message);
        why = line;
        png_image_free(&image);
        return false;
    }
    if (image.width > kMaxSide || image.height > kMaxSide) {
        std::snprintf(line, sizeof line, "\"%s\" is %u x %u pixels, more than the %u a side a picture may have",
                      name.c_str(), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                      static_cast<unsigned>(kMaxSide));
        why = line;
        png_image_free(&image);
        return false;
    }
    return true;
}

// What libpng's low-level reader needs to read from memory and to report its first error.
struct RowReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    char error[128];
};

extern "C" void readBytes(png_structp png, png_bytep out, std::size_t length)
{
    auto* reader = static_cast<RowReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->at)
        png_error(png, "the file ends in the middle of the pixels");
    std::memcpy(out, reader->data + reader->at, length);
    reader->at += length;
}

extern "C" void onReadError(png_structp png, png_const_charp message)
{
    auto* reader = static_cast<RowReader*>(png_get_error_ptr(png));
    std::snprintf(reader->error, sizeof reader->error, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void onReadWarning(png_structp, png_const_charp) {}

// Premultiplied alpha lets translucent edges blend and filter without dark fringes.
void premultiplyRow(std::uint8_t* row, std::size_t bytes)
{
    // Most rows of drawn art are wholly opaque: one pass over whole words finds out.
    constexpr std::uint64_t kAlphas = 0xff000000ff000000ull;
    std::uint64_t all = kAlphas;
    std::size_t words = bytes / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, row + i * 8, 8);
        all &= word;
    }
    if ((all & kAlphas) == kAlphas && (bytes % 8 == 0 || row[bytes - 1] == 255))
        return;
    for (std::size_t i = 0; i < bytes; i += 4) {
        unsigned a = row[i + 3];
        if (a == 255)
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            row[i + c] = static_cast<std::uint8_t>((row[i + c] * a + 127) / 255);
    }
}

// A file that says its colours are premultiplied may still hold a colour above its alpha (damaged, or not made by
// `artgen`): such a colour is brought down to its alpha, the most a premultiplied one can be.
void clampToAlpha(std::uint8_t* row, std::size_t bytes)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i alpha = _mm_srli_epi32(pixels, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_min_epu8(pixels, alpha));
    }
#endif
    for (; i + 4 <= bytes; i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            row[i + c] = std::min(row[i + c], row[i + 3]);
}

// Premultiplies a row of straight colours, or keeps one of premultiplied colours within its alpha.
void finishRow(std::uint8_t* row, std::size_t bytes, bool premultiplied)
{
    if (premultiplied)
        clampToAlpha(row, bytes);
    else
        premultiplyRow(row, bytes);
}

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

// The chunk `artgen` writes before the pixels of a picture whose colours it has premultiplied already: one byte, 1.
// A damaged or different one is as good as none, and the picture is premultiplied as any other.
constexpr char kPremultipliedChunk[] = "alPM";

bool statesPremultiplied(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4;
    if (!data || size < kSignature)
        return false;
    for (std::size_t at = kSignature; at + kLengthAndType + kCrc <= size;) {
        const unsigned char* chunk = data + at;
        std::size_t length = bigEndian32(chunk);
        if (length > size - at - kLengthAndType - kCrc || std::memcmp(chunk + 4, "IDAT", 4) == 0)
            return false;
        if (std::memcmp(chunk + 4, kPremultipliedChunk, 4) == 0)
            return length == 1 && chunk[kLengthAndType] == 1 &&
                   libdeflate_crc32(0, chunk + 4, length + 4) == bigEndian32(chunk + kLengthAndType + length);
        at += kLengthAndType + length + kCrc;
    }
    return false;
}

// Whether a stream starts with zlib's two bytes for deflate with no preset dictionary.
bool isZlibHeader(const unsigned char* stream)
{
    unsigned method = stream[0], flags = stream[1];
    return (method & 0x0f) == 8 && (method >> 4) <= 7 && ((method << 8) | flags) % 31 == 0 && (flags & 0x20) == 0;
}

// Closes up the filter bytes of `rows` inflated rows of `rowBytes` each (one byte a row more in `pixels`) and
// finishes each row; false, with nothing moved, when any row is filtered.
bool finishUnfilteredRows(std::uint8_t* pixels, std::size_t rowBytes, std::size_t rows, bool premultiplied)
{
    for (std::size_t y = 0; y < rows; ++y)
        if (pixels[(rowBytes + 1) * y] != 0)
            return false;
    for (std::size_t y = 0; y < rows; ++y) {
        std::uint8_t* row = pixels + rowBytes * y;
        std::memmove(row, pixels + (rowBytes + 1) * y + 1, rowBytes);
        finishRow(row, rowBytes, premultiplied);
    }
    return true;
}

// One decompressor a thread: it is some kilobytes of tables, made once rather than for every picture.
libdeflate_decompressor* threadDecompressor()
{
    struct Owned {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        ~Owned() { libdeflate_free_decompressor(decompressor); }
    };
    thread_local Owned owned;
    return owned.decompressor;
}

// Inflates the pixels of an 8-bit RGBA picture whose rows are all unfiltered (what `artgen` writes) in one call of
// libdeflate, four times as fast as zlib fed row by row from libpng, then closes up the rows' filter bytes and
// premultiplies, unless the colours are `premultiplied` already. `pixels` has room for the picture and one byte a row.
// The chunks before the pixels are libpng's to read and check first. False, with `pixels` overwritten, for a picture
// with filtered rows, a damaged chunk or damaged data: libpng then reads it as before and reports what is wrong. As
// there, the stream's Adler-32 is not checked.
bool inflateUnfiltered(const unsigned char* data, std::size_t size, std::uint8_t* pixels, png_uint_32 width,
                       png_uint_32 height, bool premultiplied)
{
    constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4, kZlibHeader = 2;
    std::vector<std::pair<const unsigned char*, std::size_t>> parts;
    for (std::size_t at = kSignature; at + kLengthAndType + kCrc <= size;) {
        const unsigned char* chunk = data + at;
        std::size_t length = bigEndian32(chunk);
        if (length > size - at - kLengthAndType - kCrc)
            return false;
        bool pixelData = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        if (!pixelData && !parts.empty())
            break;
        if (pixelData) {
            if (libdeflate_crc32(0, chunk + 4, length + 4) != bigEndian32(chunk + kLengthAndType + length))
                return false;
            parts.emplace_back(chunk + kLengthAndType, length);
        }
        at += kLengthAndType + length + kCrc;
    }
    if (parts.empty())
        return false;
    // Writers split the data into chunks of some kilobytes; the decompressor wants it in one piece.
    const unsigned char* stream = parts[0].first;
    std::size_t streamBytes = parts[0].second;
    std::vector<unsigned char> joined;
    if (parts.size() > 1) {
        for (const auto& [part, length] : parts)
            joined.insert(joined.end(), part, part + length);
        stream = joined.data();
        streamBytes = joined.size();
    }
    if (streamBytes < kZlibHeader)
        return false;
    if (!isZlibHeader(stream))
        return false;
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (libdeflate_deflate_decompress(threadDecompressor(), stream + kZlibHeader, streamBytes - kZlibHeader, pixels,
                                      (rowBytes + 1) * height, nullptr) != LIBDEFLATE_SUCCESS)
        return false;
    return finishUnfilteredRows(pixels, rowBytes, height, premultiplied);
}

enum class RowRead { Decoded, NotPlain, Damaged };

// The gamma of sRGB pictures (1 / 2.2), as libpng states it.
constexpr png_fixed_point kSrgbGamma = 45455;

// Decodes a plain picture (8-bit RGB or RGBA, not interlaced, no transparency key, sRGB or no gamma stated:
// what the game's own pictures and screenshots are) into `pixels`, which has room for one byte a row more than the
// picture: in one piece when it can, else row by row, premultiplying each row while it is still in the cache (unless
// the file's colours are `premultiplied` already). zlib's
// Adler-32 check of the inflated pixels is skipped: it costs a quarter of the inflating, and a damaged stream still
// fails on its chunk checksums or on inflating. Anything else is NotPlain and left to the general reader, which
// converts every kind of PNG.
RowRead readPlainRows(RowReader& reader, std::uint8_t* pixels, png_uint_32 width, png_uint_32 height,
                      bool premultiplied)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onReadError, onReadWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(reader.error, sizeof reader.error, "out of memory");
        return RowRead::Damaged;
    }
    volatile RowRead result = RowRead::Damaged;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, readBytes);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_read_info(png, info);
        int colorType = png_get_color_type(png, info);
        // The general reader converts a picture of another gamma to sRGB; an sRGB one it leaves as it is.
        png_fixed_point gamma = kSrgbGamma;
        png_get_gAMA_fixed(png, info, &gamma);
        bool plain = png_get_bit_depth(png, info) == 8 &&
                     (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
                     png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                     png_get_image_width(png, info) == width && png_get_image_height(png, info) == height &&
                     !png_get_valid(png, info, PNG_INFO_tRNS) && gamma == kSrgbGamma;
        if (!plain) {
            result = RowRead::NotPlain;
        } else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA &&
                   inflateUnfiltered(reader.data, reader.size, pixels, width, height, premultiplied)) {
            result = RowRead::Decoded;
        } else {
            bool alpha = colorType == PNG_COLOR_TYPE_RGB_ALPHA;
            if (!alpha)
                png_set_filler(png, 0xff, PNG_FILLER_AFTER);
            std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
            for (png_uint_32 y = 0; y < height; ++y) {
                std::uint8_t* row = pixels + rowBytes * y;
                png_read_row(png, row, nullptr);
                if (alpha)
                    finishRow(row, rowBytes, premultiplied);
            }
            result = RowRead::Decoded;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

// The line goes to `error` when the caller collects it, else to the log.
bool failWith(const std::string& why, std::string* error)
{
    if (error)
        *error = why;
    else
        VE_LOGE(kTag, "%s", why.c_str());
    return false;
}

} // namespace

struct ImageStrips::Stream {
    z_stream z{};
    bool open = false;
    bool ended = false;
    ~Stream()
    {
        if (open)
            inflateEnd(&z);
    }
};

ImageStrips::ImageStrips() = default;
ImageStrips::~ImageStrips() = default;

bool ImageStrips::begin(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t kSignature = 8, kLengthAndType = 8, kCrc = 4, kHeader = 13, kZlibHeader = 2;
    m_vParts.clear();
    m_pStream.reset();
    if (!data || size < kSignature || png_sig_cmp(data, 0, kSignature) != 0)
        return false;
    bool header = false;
    for (std::size_t at = kSignature; at + kLengthAndType + kCrc <= size;) {
        const unsigned char* chunk = data + at;
        std::size_t length = bigEndian32(chunk);
        if (length > size - at - kLengthAndType - kCrc ||
            libdeflate_crc32(0, chunk + 4, length + 4) != bigEndian32(chunk + kLengthAndType + length))
            return false;
        const unsigned char* body = chunk + kLengthAndType;
        bool pixelData = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        if (!header) {
            // 8 bits, RGBA, deflate, the standard filters, not interlaced.
            static const unsigned char kPlain[] = {8, 6, 0, 0, 0};
            if (std::memcmp(chunk + 4, "IHDR", 4) != 0 || length != kHeader ||
                std::memcmp(body + 8, kPlain, sizeof kPlain) != 0)
                return false;
            png_uint_32 wide = bigEndian32(body), high = bigEndian32(body + 4);
            if (wide == 0 || high == 0 || wide > kMaxSide || high > kMaxSide)
                return false;
            m_nWidth = static_cast<int>(wide);
            m_nHeight = static_cast<int>(high);
            header = true;
        } else if (pixelData) {
            m_vParts.emplace_back(body, length);
        } else if (!m_vParts.empty()) {
            break;
        } else if (std::memcmp(chunk + 4, kPremultipliedChunk, 4) != 0) {
            return false;
        }
        at += kLengthAndType + length + kCrc;
    }
    if (m_vParts.empty() || m_vParts[0].second < kZlibHeader)
        return false;
    const unsigned char* stream = m_vParts[0].first;
    if (!isZlibHeader(stream))
        return false;
    m_bPremultiplied = statesPremultiplied(data, size);
    m_pStream = std::make_unique<Stream>();
    // Raw deflate after the two bytes of zlib's header: no Adler-32 at the end, as in Image.
    if (inflateInit2(&m_pStream->z, -MAX_WBITS) != Z_OK) {
        m_pStream.reset();
        return false;
    }
    m_pStream->open = true;
    m_pStream->z.next_in = const_cast<unsigned char*>(stream + kZlibHeader);
    m_pStream->z.avail_in = static_cast<uInt>(m_vParts[0].second - kZlibHeader);
    m_uPart = 1;
    m_nRowsRead = 0;
    return true;
}

int ImageStrips::read(std::uint8_t* out, int rows)
{
    if (!m_pStream)
        return -1;
    rows = std::min(rows, m_nHeight - m_nRowsRead);
    if (rows <= 0)
        return 0;
    const std::size_t rowBytes = static_cast<std::size_t>(m_nWidth) * 4;
    z_stream& z = m_pStream->z;
    z.next_out = out;
    z.avail_out = static_cast<uInt>((rowBytes + 1) * static_cast<std::size_t>(rows));
    while (z.avail_out > 0) {
        if (z.avail_in == 0) {
            if (m_uPart == m_vParts.size() || m_pStream->ended)
                return -1;
            z.next_in = const_cast<unsigned char*>(m_vParts[m_uPart].first);
            z.avail_in = static_cast<uInt>(m_vParts[m_uPart].second);
            ++m_uPart;
        }
        int result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            m_pStream->ended = true;
        else if (result != Z_OK && !(result == Z_BUF_ERROR && z.avail_in == 0))
            return -1;
        if (m_pStream->ended && z.avail_out > 0)
            return -1;
    }
    if (!finishUnfilteredRows(out, rowBytes, static_cast<std::size_t>(rows), m_bPremultiplied))
        return -1;
    m_nRowsRead += rows;
    return rows;
}

bool Image::readSize(const unsigned char* data, std::size_t size, const std::string& name, int& width, int& height)
{
    png_image image;
    std::string why;
    if (!beginRead(image, data, size, name, why))
        return failWith(why, nullptr);
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size, const std::string& name, std::string* error)
{
    png_image image;
    std::string why;
    if (!beginRead(image, data, size, name, why))
        return failWith(why, error);
    RowRead read = RowRead::NotPlain;
    RowReader reader{data, size, 0, {}};
    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    bool maybePlain = image.format == PNG_FORMAT_RGB || image.format == PNG_FORMAT_RGBA;
    bool premultiplied = statesPremultiplied(data, size);
    PixelBytes pixels((rowBytes + (maybePlain ? 1 : 0)) * image.height);
    if (maybePlain)
        read = readPlainRows(reader, pixels.data(), image.width, image.height, premultiplied);
    pixels.shrink(rowBytes * image.height);
    if (read == RowRead::Damaged) {
        png_image_free(&image);
        return failWith("\"" + name + "\" is a damaged PNG picture (" + reader.error + ")", error);
    }
    if (read == RowRead::NotPlain) {
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
            why = "\"" + name + "\" is a damaged PNG picture (" + image.message + ")";
            png_image_free(&image);
            return failWith(why, error);
        }
        finishRow(pixels.data(), pixels.size(), premultiplied);
    } else {
        png_image_free(&image);
    }
    m_vData = std::move(pixels);
    m_nWidth = static_cast<int>(image.width);
    m_nHeight = static_cast<int>(image.height);
    return true;
}

bool Image::initWithImageFile(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty() || !files->isFileExist(fullPath)) {
        VE_LOGE(kTag, "cannot find the picture \"%s\"", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = files->getDataFromFile(fullPath);
    if (bytes.empty())
        return false; // the file reader has said why
    return initWithImageData(bytes.data(), bytes.size(), path);
}

std::vector<unsigned char> Image::encodePNG(const std::uint8_t* rgba, int width, int height)
{
    std::vector<unsigned char> out;
    if (!rgba || width <= 0 || height <= 0)
        return out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr))
        return out;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, 0, nullptr)) {
        out.clear();
        return out;
    }
    out.resize(size);
    return out;
}

std::vector<unsigned char> Image::encodePNG(const std::uint8_t* rgba, int width, int height, bool bottomRowFirst,
                                            bool premultiplied)
{
    if (!rgba || width <= 0 || height <= 0)
        return {};
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * height);
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = rgba + rowBytes * (bottomRowFirst ? height - 1 - row : row);
        std::uint8_t* target = pixels.data() + rowBytes * row;
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            unsigned a = source[i + 3];
            for (std::size_t c = 0; c < 3; ++c) {
                unsigned value = source[i + c];
                if (premultiplied && a > 0 && a < 255)
                    value = std::min(255u, (value * 255 + a / 2) / a);
                target[i + c] = static_cast<std::uint8_t>(value);
            }
            target[i + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return encodePNG(pixels.data(), width, height);
}

bool Image::saveToPNG(const std::string& path, const std::uint8_t* rgba, int width, int height, bool bottomRowFirst,
                      bool premultiplied)
{
    if (!rgba || width <= 0 || height <= 0) {
        VE_LOGE(kTag, "cannot save an empty picture as \"%s\"", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = encodePNG(rgba, width, height, bottomRowFirst, premultiplied);
    const char* problem = bytes.empty() ? "the PNG encoder refused the pixels" : nullptr;
    if (!problem) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) {
            problem = std::strerror(errno);
        } else {
            if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
                problem = std::strerror(errno);
            if (std::fclose(file) != 0 && !problem)
                problem = std::strerror(errno);
            std::error_code error;
            if (problem && std::filesystem::is_regular_file(path, error))
                std::remove(path.c_str());
        }
    }
    if (problem) {
        VE_LOGE(kTag, "cannot write the picture \"%s\": %s", path.c_str(), problem);
        return false;
    }
    return true;
}

} // namespace ve
