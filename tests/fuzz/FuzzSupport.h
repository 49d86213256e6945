#pragma once
// What the fuzz targets share: a scratch folder for the files the readers insist on reading from disk, a log
// sink that counts lines instead of printing thousands a second, and an abort that says which property broke.
#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/render/Image.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz {

// Lines of error priority since the last reset, per run of the target.
inline int& errorLines()
{
    static int lines = 0;
    return lines;
}

inline void countLogLines()
{
    ve::setLogSink([](const ve::LogRecord& record) { errorLines() += record.priority >= ve::LogPriority::Error; });
}

// A fresh folder under the system's temporary one, removed with everything in it when the process ends.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_strPath = pattern + "/";
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    const std::string& path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// The scratch folder, ending in '/'.
inline const std::string& scratch()
{
    static const ScratchDir dir;
    return dir.path();
}

inline void writeFile(const std::string& path, const void* data, std::size_t size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A broken property: says which, then aborts so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void check(bool holds, const char* property)
{
    if (!holds)
        fail(property);
}

// For the readers that load pictures: a headless GL context kept to the end of the process (the engine's own
// statics, which its destruction would reach, go first), the scratch folder as the resource root, and there a
// picture of one colour, kept in the texture cache across runs so that only what an input names beyond it is
// loaded and dropped again.
inline void startPictures(const std::string& sheet, int width, int height)
{
    static ve::HeadlessContext* context = ve::HeadlessContext::create(16, 16).release();
    if (!context)
        fail("a headless GL context");
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 255);
    std::vector<unsigned char> png = ve::Image::encodePNG(pixels.data(), width, height);
    writeFile(scratch() + sheet, png.data(), png.size());
    ve::FileUtils::getInstance()->setResourceRoot(scratch());
    if (ve::Texture2D* texture = ve::TextureCache::getInstance()->addImage(scratch() + sheet))
        texture->retain();
}

} // namespace fuzz
