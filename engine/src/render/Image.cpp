#include "ve/render/Image.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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
    for (std::size_t at = kSignature; at + kLengthAndType + kCrc <= size;) {
        const unsigned char* chunk = data + at;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0)
            return true;
        std::size_t length = (std::size_t{chunk[0]} << 24) | (std::size_t{chunk[1]} << 16) |
                             (std::size_t{chunk[2]} << 8) | std::size_t{chunk[3]};
        if (length > size - at - kLengthAndType - kCrc)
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
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        why = "\"" + name + "\" is a damaged PNG picture (" + image.message + ")";
        png_image_free(&image);
        return failWith(why, error);
    }
    // Premultiplied alpha lets translucent edges blend and filter without dark fringes.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 255)
            continue;
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127) / 255);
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
