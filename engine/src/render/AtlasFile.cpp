/*
 * Reads a sprite atlas description from a plist into frame definitions and the path of its sheet
 * image. Each entry of the "frames" dictionary goes through readFrame, which accepts two layouts:
 * strings such as "{{x,y},{w,h}}", or separate number keys. Both end in the same range check, so
 * later code sees one form. A single bad frame fails the whole atlas, with the reason logged.
 */
#include "ve/render/AtlasFile.h"

#include "ve/base/Log.h"
#include "ve/platform/PlistValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace ve {

namespace {

constexpr const char* kTag = "spriteframe";

// A number a frame can hold: finite as a double and still finite once narrowed to a float.
bool toFrameNumber(double value, float& out)
{
    // The range is checked while the value is still a double: 1e39 is finite there but does not
    // fit a float, and converting it would be undefined.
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
        // Braces, commas and spaces are skipped wherever they stand, so only the count of numbers
        // is checked, not the nesting: "{{2,3},{10,20}}" and "2,3,10,20" both give four.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double value = std::strtod(p, &end);
        // The count is tested before out[found] is touched, so a surplus number fails instead of
        // being written past the array.
        if (end == p || found == count || !toFrameNumber(value, out[found]))
            return false;
        ++found;
        p = end;
    }
    return found == count;
}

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
    // Only white space may follow the number: "12 " is read as 12, "12px" is refused.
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
bool readFrame(const PlistValue& dict, AtlasFrameDef& def, std::string& why)
{
    if (!dict.isDictionary()) {
        why = "is not a dictionary";
        return false;
    }
    float r[4], o[2], s[2];
    // The presence of "frame" alone picks the layout; if it is there but unreadable, the separate
    // keys are not tried instead.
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
        // Without a "sourceSize" the frame counts as untrimmed, its original size being that of
        // its rectangle. numbers may have overwritten part of these defaults when it fails, which
        // does no harm as the frame is then refused.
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
        // The defaults set just above stay for keys that are absent; a key that is present but
        // unreadable fails the frame.
        if (!optionalNumber(dict, "offsetX", o[0]) || !optionalNumber(dict, "offsetY", o[1]) ||
            !optionalNumber(dict, "originalWidth", s[0]) || !optionalNumber(dict, "originalHeight", s[1])) {
            why = "has an offset or original size that is not a finite number";
            return false;
        }
        // Some tools write the original size negative.
        s[0] = std::fabs(s[0]);
        s[1] = std::fabs(s[1]);
    }
    // The original size must hold the rectangle in both directions: a 30x20 rectangle fits an
    // original of 32x24, but not one of 32x16, since 16 < 20.
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || s[0] < r[2] || s[1] < r[3]) {
        why = "has an empty rectangle or one larger than its original size";
        return false;
    }
    def.rect = {r[0], r[1], r[2], r[3]};
    def.offset = {o[0], o[1]};
    def.originalSize = {s[0], s[1]};
    return true;
}

// The slash is kept so that a file name can be appended directly: "a/b/x.plist" gives "a/b/", and
// a bare file name gives an empty folder.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A non-empty "textureFileName" string in the metadata wins; otherwise the name comes from the
// plist's own, "ui.v2.plist" giving "ui.v2.png" because only the last extension is cut.
std::string sheetNameFor(const PlistValue& root, const std::string& plistPath)
{
    if (const PlistValue* metadata = root.find("metadata"))
        if (const PlistValue* name = metadata->find("textureFileName");
            name && name->getType() == PlistValue::Type::String && !name->asString().empty())
            return name->asString();
    // With no slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole path is
    // taken.
    std::string file = plistPath.substr(plistPath.find_last_of('/') + 1);
    std::size_t dot = file.find_last_of('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + ".png";
}

} // namespace

// The result counts only when this returns true: after a bad frame, out already holds the frames
// read before it, while sheetPath is not yet set. The name is used for log messages only; the
// sheet is sought beside fullPath, and its existence is not checked here.
bool AtlasFile::read(const std::string& fullPath, const std::string& name, AtlasFile& out)
{
    PlistValue root;
    if (!PlistValue::readFile(fullPath, root))
        return false; // the reader has said why
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDictionary()) {
        VE_LOGE(kTag, "the atlas \"%s\" has no \"frames\" dictionary", name.c_str());
        return false;
    }
    out.frames.clear();
    out.frames.reserve(frames->entries().size());
    for (const auto& [frameName, dict] : frames->entries()) {
        AtlasFrameDef def;
        std::string why;
        if (!readFrame(dict, def, why)) {
            VE_LOGE(kTag, "the atlas \"%s\": frame \"%s\" %s", name.c_str(), frameName.c_str(), why.c_str());
            return false;
        }
        def.name = frameName;
        out.frames.push_back(def);
    }
    out.sheetPath = folderOf(fullPath) + sheetNameFor(root, fullPath);
    return true;
}

} // namespace ve
