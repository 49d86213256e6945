#pragma once
// An atlas's property list as read: each frame's name, its rectangle in the sheet, whether it is stored turned,
// how it was trimmed, and the sheet picture beside it. Both layouts that atlas tools write are read:
// "frame" / "offset" / "rotated" / "sourceSize" / "sourceColorRect" and the older "x" / "y" / "width" /
// "height" / "offsetX" / "offsetY" / "originalWidth" / "originalHeight". The sheet is the metadata's
// "textureFileName" beside the property list (else the list's own name ending in ".png").
#include "ve/math/Rect.h"

#include <string>
#include <vector>

namespace ve {

struct AtlasFrameDef {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasFile {
    std::string sheetPath; // full path
    std::vector<AtlasFrameDef> frames;

    // Reads the atlas at `fullPath`; false, with one log line naming `name`, when it is unreadable, has no
    // "frames" dictionary or a frame that is not one.
    static bool read(const std::string& fullPath, const std::string& name, AtlasFile& out);
};

} // namespace ve
