// Feeds arbitrary bytes as a sprite atlas (an XML property list) through the frame cache, beside a real
// 64 x 64 sheet. An atlas it refuses adds nothing and says why in one line; in one it accepts, every frame
// has finite numbers, lies inside its sheet (turned, for a rotated frame) and fits its original size.
#include "FuzzSupport.h"

#include "ve/base/AutoreleasePool.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/platform/PlistValue.h"
#include "ve/render/Image.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
bool finite(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startPictures("sheet.png", 64, 64);
    fuzz::countLogLines();
    return 0;
}

// Each run writes the input to the same file, loads it and checks the outcome, then empties the
// caches so that the next run starts from the same state.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::scratch() + "atlas.plist";
    fuzz::writeFile(path, data, size);
    // The path is the same in every run, so whatever FileUtils remembers about it from the last
    // one has to go before the load.
    ve::FileUtils::getInstance()->purgeCachedEntries();
    ve::SpriteFrameCache* cache = ve::SpriteFrameCache::getInstance();
    // Reset right before the load, so that the count covers this call alone.
    fuzz::errorLines() = 0;
    bool accepted = cache->addSpriteFramesWithFile(path);
    fuzz::check(fuzz::errorLines() == (accepted ? 0 : 1), "one log line for a refused atlas, none for a good one");
    if (!accepted) {
        // A count of zero proves this only because the previous run ended by removing all its
        // frames.
        fuzz::check(cache->getSpriteFrameCount() == 0, "a refused atlas adds no frame");
    } else {
        ve::PlistValue root;
        // The file is read a second time, apart from the cache, to learn which frame names it
        // defines.
        fuzz::check(ve::PlistValue::readFile(path, root), "an accepted atlas is a property list");
        for (const auto& [name, entry] : root.find("frames")->entries()) {
            ve::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            fuzz::check(frame != nullptr, "every frame of an accepted atlas is in the cache");
            const ve::Rect& r = frame->getRect();
            const ve::Size& original = frame->getOriginalSize();
            fuzz::check(finite(r.origin.x, r.origin.y) && finite(r.size.width, r.size.height) &&
                            finite(frame->getOffset().x, frame->getOffset().y) &&
                            finite(original.width, original.height),
                        "finite frame numbers");
            // A rotated frame keeps its upright size in the rect but lies on its side in the
            // sheet. A 10 x 20 one at x = 44 takes up 20 across and just fits the 64-pixel sheet,
            // as 44 + 20 = 64; at x = 45 it would fail.
            ve::Size stored = frame->isRotated() ? ve::Size{r.size.height, r.size.width} : r.size;
            const ve::Texture2D* sheet = frame->getTexture();
            fuzz::check(sheet && r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0 &&
                            r.origin.x + stored.width <= static_cast<float>(sheet->getPixelsWide()) &&
                            r.origin.y + stored.height <= static_cast<float>(sheet->getPixelsHigh()),
                        "the frame lies inside its sheet");
            // Both sizes are upright here, so the rect is compared as it is and not with its sides
            // swapped.
            fuzz::check(original.width >= r.size.width && original.height >= r.size.height,
                        "the frame fits its original size");
        }
    }
    // The order matters: frames hold on to their textures, and so may objects waiting in the
    // autorelease pool. Only after both are gone can the texture cache see which sheets are
    // unused. The retained sheet.png stays for the next run.
    cache->removeSpriteFrames();
    ve::AutoreleasePool::current().drain();
    ve::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
