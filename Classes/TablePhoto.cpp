/*
 * Draws the table off-screen, encodes the pixels as PNG and writes them to a file of their own.
 * save does the steps in that order and gives an empty string at the first that fails; the folder
 * is made before anything is drawn. writeNew asks nextPath for a free name and then creates the
 * file exclusively, because a name that was free when looked at may be taken by the time it is
 * opened.
 */
#include "TablePhoto.h"

#include "ve/base/Clock.h"
#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Image.h"
#include "ve/render/RenderTexture.h"
#include "ve/scene/Director.h"
#include "ve/scene/Node.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char* kTag = "photo";
// More photos than this in one second means something else is wrong; the camera gives up rather than loop.
constexpr int kMaxSameSecond = 1000;

} // namespace

std::string TablePhoto::nextPath(const std::string& folder, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    std::string base = folder + "velmora-" + stamp;
    std::error_code error;
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        std::string path = base;
        if (n > 1) {
            path += '-';
            path += std::to_string(n);
        }
        path += ".png";
        // symlink_status looks at the link itself, so a link that points nowhere still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return path;
    }
    return {};
}

std::string TablePhoto::writeNew(const std::string& dir, const std::vector<unsigned char>& png)
{
    // Read once, so that all retries look for a name within the same second.
    auto when = static_cast<std::time_t>(ve::Clock::wallSeconds());
    for (int attempt = 0; attempt < kMaxSameSecond; ++attempt) {
        std::string path = nextPath(dir, when);
        if (path.empty())
            break;
        // Created only if it does not exist yet, in one step: a photo saved meanwhile by another run is kept.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            VE_LOGE(kTag, "cannot save the photo \"%s\": %s", path.c_str(), std::strerror(errno));
            return {};
        }
        std::size_t done = 0;
        int problem = 0;
        while (done < png.size() && !problem) {
            // A write may take only part of the data, so the next one goes on from done. EINTR
            // leaves problem at 0 and the write is tried again; a return of 0 sets no errno, hence
            // the EIO.
            ssize_t n = ::write(fd, png.data() + done, png.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n == 0)
                problem = EIO;
            else if (errno != EINTR)
                problem = errno;
        }
        // close can report a write error that came late; an earlier problem is kept, being the
        // first cause.
        if (::close(fd) != 0 && !problem)
            problem = errno;
        if (problem) {
            ::unlink(path.c_str());
            VE_LOGE(kTag, "cannot save the photo \"%s\": %s", path.c_str(), std::strerror(problem));
            return {};
        }
        VE_LOGI(kTag, "photo of the table saved as %s", path.c_str());
        return path;
    }
    VE_LOGE(kTag, "no free photo name left in \"%s\" for this second", dir.c_str());
    return {};
}

std::string TablePhoto::folder()
{
    return ve::FileUtils::getInstance()->getPicturesPath() + "Velmora/";
}

std::string TablePhoto::save(ve::Node* table, ve::Node* hidden)
{
    if (!table)
        return {};
    std::string dir = folder();
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        VE_LOGE(kTag, "cannot make the photo folder \"%s\": %s", dir.c_str(), error.message().c_str());
        return {};
    }
    ve::Size window = ve::Director::getInstance()->getWinSize();
    // Rounded up so that a fractional window still fits whole: 1023.5 points become 1024.
    ve::RenderTexture* target = ve::RenderTexture::create(static_cast<int>(std::ceil(window.width)),
                                                          static_cast<int>(std::ceil(window.height)));
    if (!target) {
        VE_LOGE(kTag, "cannot draw the photo: no picture of %g x %g points", window.width, window.height);
        return {};
    }
    // Remembers whether the node was showing, so that one already hidden stays hidden afterwards.
    bool shown = hidden && hidden->isVisible();
    if (shown)
        hidden->setVisible(false);
    // Opaque white lies behind whatever the table leaves uncovered.
    target->beginWithClear(1, 1, 1, 1);
    table->visit();
    target->end();
    if (shown)
        hidden->setVisible(true);

    std::vector<std::uint8_t> pixels = target->readPixels();
    std::vector<unsigned char> png =
        ve::Image::encodePNG(pixels.data(), target->getPixelsWide(), target->getPixelsHigh(), true, true);
    if (png.empty()) {
        VE_LOGE(kTag, "cannot draw the photo: the picture kept no pixels");
        return {};
    }
    return writeNew(dir, png);
}
