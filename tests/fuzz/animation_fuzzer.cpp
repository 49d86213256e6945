// Feeds arbitrary bytes as an animation definition file: first to the event-driven XML reader with the
// definitions' handler, then through the packer beside a real four-frame atlas. Every animation the packer
// keeps has a finite, non-negative delay; one whose delay is not is refused; freeing the file takes every
// animation it defined away again.
#include "FuzzSupport.h"

#include "AnimatePacker.h"

#include "ve/base/AutoreleasePool.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/platform/SAXParser.h"
#include "ve/render/Animation.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Image.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

const char kAtlas[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>a1.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
<key>a2.png</key><dict><key>frame</key><string>{{4,0},{4,4}}</string></dict>
<key>a3.png</key><dict><key>frame</key><string>{{8,0},{4,4}}</string></dict>
<key>a4.png</key><dict><key>frame</key><string>{{12,0},{4,4}}</string></dict>
</dict><key>metadata</key><dict><key>textureFileName</key><string>a.png</string></dict></dict></plist>
)";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startPictures("anim/a.png", 16, 4);
    fuzz::writeFile(fuzz::scratch() + "anim/a.plist", kAtlas, sizeof kAtlas - 1);
    fuzz::countLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader alone, from memory.
    AnimateSaxDelegator delegator;
    ve::SAXParser parser;
    parser.setDelegator(&delegator);
    bool parsed = parser.parse(reinterpret_cast<const char*>(data), size);

    // The last definition of each name with a usable delay is the one the packer must keep.
    std::map<std::string, const AnimateS*> kept;
    std::map<std::string, bool> defined;
    for (const AnimateS& def : delegator.animates) {
        defined[def.name] = true;
        if (std::isfinite(def.delay) && def.delay >= 0)
            kept[def.name] = &def;
    }

    const std::string path = fuzz::scratch() + "anim/fuzz.xml";
    fuzz::writeFile(path, data, size);
    ve::FileUtils::getInstance()->purgeCachedEntries();
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations(path.c_str());
    ve::AnimationCache* cache = ve::AnimationCache::getInstance();
    for (const auto& [name, yes] : defined) {
        ve::Animation* animation = cache->getAnimation(name);
        if (!parsed || !kept.count(name)) {
            fuzz::check(animation == nullptr, "a refused or unreadable definition is not cached");
            continue;
        }
        fuzz::check(animation != nullptr, "a readable definition with a usable delay is cached");
        fuzz::check(std::isfinite(animation->getDelayPerUnit()) && animation->getDelayPerUnit() >= 0,
                    "a cached animation has a finite, non-negative delay");
    }
    packer->freeAnimations(path.c_str());
    for (const auto& [name, yes] : defined)
        fuzz::check(cache->getAnimation(name) == nullptr, "freeing the file takes its animations away");
    ve::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ve::AutoreleasePool::current().drain();
    ve::TextureCache::getInstance()->removeUnusedTextures();
    return 0;
}
