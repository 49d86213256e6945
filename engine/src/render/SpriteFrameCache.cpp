#include "ve/render/SpriteFrameCache.h"

#include "ve/base/Log.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/PlistValue.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/Texture2D.h"
#include "ve/render/TextureCache.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace ve {

namespace {

constexpr const char* kTag = "spriteframe";

// A number a frame can hold: finite as a double and still finite once narrowed to a float.
bool toFrameNumber(double value, float& out)
{
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return false;
    out = static_cast<float>(value);
    return true;
}

// The numbers of "{{x,y},{w,h}}" or "{x,y}"; false unless there are exactly `count` of them.
bool parseNumbers(const std::string& text, float* out, int count)
{
    int found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double value = std::strtod(p, &end);
        if (end == p || found == count || !toFrameNumber(value, out[found]))
            return false;
        ++found;
        p = end;
    }
    return found == count;
}

struct FrameDef {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// A number under `key`: an <integer> or <real> whose whole text is one finite number.
bool number(const PlistValue& dict, const char* key, float& out)
{
    const PlistValue* value = dict.find(key);
    if (!value || (value->getType() != PlistValue::Type::Integer && value->getType() != PlistValue::Type::Real))
        return false;
    const char* text = value->asString().c_str();
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    if (end == text)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    return *end == '\0' && toFrameNumber(parsed, out);
}

// An optional number: absent keeps `out`, present must be readable.
bool optionalNumber(const PlistValue& dict, const char* key, float& out)
{
    return !dict.find(key) || number(dict, key, out);
}

bool numbers(const PlistValue& dict, const char* key, float* out, int count)
{
    const PlistValue* value = dict.find(key);
    return value && value->getType() == PlistValue::Type::String && parseNumbers(value->asString(), out, count);
}

// One frame's dictionary in either layout; false with the reason when it is not a frame.
bool readFrame(const PlistValue& dict, FrameDef& def, std::string& why)
{
    if (!dict.isDictionary()) {
        why = "is not a dictionary";
        return false;
    }
    float r[4], o[2], s[2];
    if (dict.find("frame")) {
        if (!numbers(dict, "frame", r, 4)) {
            why = "has no readable \"frame\" {{x,y},{w,h}}";
            return false;
        }
        o[0] = o[1] = 0;
        if (dict.find("offset") && !numbers(dict, "offset", o, 2)) {
            why = "has no readable \"offset\" {x,y}";
            return false;
        }
        s[0] = r[2];
        s[1] = r[3];
        if (dict.find("sourceSize") && !numbers(dict, "sourceSize", s, 2)) {
            why = "has no readable \"sourceSize\" {w,h}";
            return false;
        }
        const PlistValue* rotated = dict.find("rotated");
        def.rotated = rotated && rotated->asBool();
    } else {
        if (!number(dict, "x", r[0]) || !number(dict, "y", r[1]) || !number(dict, "width", r[2]) ||
            !number(dict, "height", r[3])) {
            why = "has neither \"frame\" nor finite \"x\", \"y\", \"width\" and \"height\"";
            return false;
        }
        o[0] = o[1] = 0;
        s[0] = r[2];
        s[1] = r[3];
        if (!optionalNumber(dict, "offsetX", o[0]) || !optionalNumber(dict, "offsetY", o[1]) ||
            !optionalNumber(dict, "originalWidth", s[0]) || !optionalNumber(dict, "originalHeight", s[1])) {
            why = "has an offset or original size that is not a finite number";
            return false;
        }
        // Some tools write the original size negative.
        s[0] = std::fabs(s[0]);
        s[1] = std::fabs(s[1]);
    }
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || s[0] < r[2] || s[1] < r[3]) {
        why = "has an empty rectangle or one larger than its original size";
        return false;
    }
    def.rect = {r[0], r[1], r[2], r[3]};
    def.offset = {o[0], o[1]};
    def.originalSize = {s[0], s[1]};
    return true;
}

std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string sheetNameFor(const PlistValue& root, const std::string& plistPath)
{
    if (const PlistValue* metadata = root.find("metadata"))
        if (const PlistValue* name = metadata->find("textureFileName");
            name && name->getType() == PlistValue::Type::String && !name->asString().empty())
            return name->asString();
    std::string file = plistPath.substr(plistPath.find_last_of('/') + 1);
    std::size_t dot = file.find_last_of('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Never destroyed, like the other caches.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty() || !FileUtils::getInstance()->isFileExist(fullPath)) {
        VE_LOGE(kTag, "cannot find the atlas \"%s\"", plist.c_str());
        return false;
    }
    if (m_mLoadedAtlases.count(fullPath))
        return true;
    PlistValue root;
    if (!PlistValue::readFile(fullPath, root))
        return false; // the reader has said why
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDictionary()) {
        VE_LOGE(kTag, "the atlas \"%s\" has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    std::vector<FrameDef> defs;
    defs.reserve(frames->entries().size());
    for (const auto& [name, dict] : frames->entries()) {
        FrameDef def;
        std::string why;
        if (!readFrame(dict, def, why)) {
            VE_LOGE(kTag, "the atlas \"%s\": frame \"%s\" %s", plist.c_str(), name.c_str(), why.c_str());
            return false;
        }
        def.name = name;
        defs.push_back(def);
    }
    Texture2D* sheet = TextureCache::getInstance()->addImage(folderOf(fullPath) + sheetNameFor(root, fullPath));
    if (!sheet)
        return false; // the texture cache has said why
    for (const FrameDef& def : defs) {
        // A rotated frame is stored turned: its region in the sheet is as wide as the picture is high.
        Size stored = def.rotated ? Size{def.rect.size.height, def.rect.size.width} : def.rect.size;
        if (def.rect.origin.x + stored.width > static_cast<float>(sheet->getPixelsWide()) ||
            def.rect.origin.y + stored.height > static_cast<float>(sheet->getPixelsHigh())) {
            VE_LOGE(kTag, "the atlas \"%s\": frame \"%s\" lies outside its %d x %d sheet", plist.c_str(),
                    def.name.c_str(), sheet->getPixelsWide(), sheet->getPixelsHigh());
            return false;
        }
    }

    std::vector<std::string>& names = m_mLoadedAtlases[fullPath];
    for (const FrameDef& def : defs) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, def.rect, def.rotated, def.offset, def.originalSize);
        addSpriteFrame(frame, def.name);
        names.push_back(def.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    return !fullPath.empty() && m_mLoadedAtlases.count(fullPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto it = m_mLoadedAtlases.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (it == m_mLoadedAtlases.end())
        return;
    std::vector<std::string> names = std::move(it->second);
    m_mLoadedAtlases.erase(it);
    for (const std::string& name : names)
        removeSpriteFrameByName(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    if (frame->getName().empty())
        frame->setName(name);
    frame->retain();
    auto [it, inserted] = m_mFrames.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_mFrames.find(name);
    if (it == m_mFrames.end())
        return;
    SpriteFrame* frame = it->second;
    m_mFrames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrames()
{
    auto frames = std::move(m_mFrames);
    m_mFrames.clear();
    m_mLoadedAtlases.clear();
    for (auto& entry : frames)
        entry.second->release();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_mFrames.find(name);
    return it == m_mFrames.end() ? nullptr : it->second;
}

} // namespace ve
