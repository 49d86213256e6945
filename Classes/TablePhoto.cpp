#include "TablePhoto.h"

#include "ve/base/Clock.h"
#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Image.h"
#include "ve/render/RenderTexture.h"
#include "ve/scene/Director.h"
#include "ve/scene/Node.h"

#include <cmath>
#include <filesystem>
#include <system_error>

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
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return path;
    }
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
    std::string path = nextPath(dir, static_cast<std::time_t>(ve::Clock::wallSeconds()));
    if (path.empty()) {
        VE_LOGE(kTag, "no free photo name left in \"%s\" for this second", dir.c_str());
        return {};
    }

    ve::Size window = ve::Director::getInstance()->getWinSize();
    ve::RenderTexture* target = ve::RenderTexture::create(static_cast<int>(std::ceil(window.width)),
                                                          static_cast<int>(std::ceil(window.height)));
    if (!target) {
        VE_LOGE(kTag, "cannot draw the photo \"%s\": no picture of %g x %g points", path.c_str(), window.width,
                window.height);
        return {};
    }
    bool shown = hidden && hidden->isVisible();
    if (shown)
        hidden->setVisible(false);
    target->beginWithClear(1, 1, 1, 1);
    table->visit();
    target->end();
    if (shown)
        hidden->setVisible(true);

    std::vector<std::uint8_t> pixels = target->readPixels();
    if (pixels.empty()) {
        VE_LOGE(kTag, "cannot draw the photo \"%s\": the picture kept no pixels", path.c_str());
        return {};
    }
    if (!ve::Image::saveToPNG(path, pixels.data(), target->getPixelsWide(), target->getPixelsHigh(), true, true, false))
        return {}; // the picture's writer says why
    VE_LOGI(kTag, "photo of the table saved as %s", path.c_str());
    return path;
}
