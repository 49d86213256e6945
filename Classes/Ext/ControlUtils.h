#pragma once
// Helpers of the control widgets: placing a sprite of the sprite-frame cache, converting colours between RGB
// and HSV, and the union of two rectangles.
#include "ve/math/Rect.h"
#include "ve/math/Vec2.h"

#include <string>

namespace ve {
class Node;
class Sprite;
} // namespace ve

// Each channel 0 to 1.
struct RGBA {
    double r = 0, g = 0, b = 0, a = 0;
};

// h in degrees, 0 to 360: -1 for black and NaN for a grey, whose hue is undefined; s and v 0 to 1.
struct HSV {
    double h = 0, s = 0, v = 0;
};

class ControlUtils {
public:
    // A sprite of the named frame, placed and added to `target`; null when the cache has no such frame.
    static ve::Sprite* addSpriteToTargetWithPosAndAnchor(const std::string& spriteFrameName, ve::Node* target,
                                                         ve::Vec2 position, ve::Vec2 anchor);
    static HSV HSVfromRGB(RGBA value);
    // Alpha comes back as 1.
    static RGBA RGBfromHSV(HSV value);
    static ve::Rect RectUnion(const ve::Rect& a, const ve::Rect& b);
};
