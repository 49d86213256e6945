/*
 * Independent static helpers without shared state. The two colour conversions form a pair:
 * HSVfromRGB marks colours without a hue by special h values, and RGBfromHSV relies on those marks
 * to restore them.
 */
#include "ControlUtils.h"

#include "ve/render/Sprite.h"

#include <algorithm>
#include <cmath>

ve::Sprite* ControlUtils::addSpriteToTargetWithPosAndAnchor(const std::string& spriteFrameName, ve::Node* target,
                                                            ve::Vec2 position, ve::Vec2 anchor)
{
    // The target is touched only once the sprite exists, so a missing frame leaves it unchanged.
    ve::Sprite* sprite = ve::Sprite::createWithSpriteFrameName(spriteFrameName);
    if (!sprite)
        return nullptr;
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    target->addChild(sprite);
    return sprite;
}

HSV ControlUtils::HSVfromRGB(RGBA value)
{
    HSV out;
    // For (0.2, 0.4, 0.6), delta is 0.4, s is 2/3 and v is 0.6; blue is largest, so h is 4 - 0.5 =
    // 3.5 sectors, or 210 degrees.
    double min = std::min({value.r, value.g, value.b});
    double max = std::max({value.r, value.g, value.b});
    out.v = max;
    // Black leaves here, before the division by max.
    if (!(max > 0)) {
        out.s = 0;
        out.h = -1;
        return out;
    }
    double delta = max - min;
    out.s = delta / max;
    // A grey has no hue: delta 0 makes it NaN, which RGBfromHSV reads back as that grey.
    if (value.r >= max)
        out.h = (value.g - value.b) / delta;
    else if (value.g >= max)
        out.h = 2 + (value.b - value.r) / delta;
    else
        out.h = 4 + (value.r - value.g) / delta;
    out.h *= 60;
    // Happens when red is largest and blue exceeds green: (1, 0, 0.5) gives -30, stored as 330.
    if (out.h < 0)
        out.h += 360;
    return out;
}

RGBA ControlUtils::RGBfromHSV(HSV value)
{
    RGBA out;
    out.a = 1;
    if (value.s <= 0) {
        double grey = std::isnan(value.h) ? value.v : 0;
        out.r = out.g = out.b = grey;
        return out;
    }
    // A hue of 360 or more counts as 0; it is not wrapped.
    double hh = value.h >= 360 ? 0 : value.h;
    hh /= 60;
    // The whole part picks the 60 degree sector and f is the position within it. For h 210, s 2/3,
    // v 0.6: i = 3, f = 0.5, p = 0.2, q = 0.4, giving back (0.2, 0.4, 0.6).
    auto i = static_cast<long>(hh);
    double f = hh - static_cast<double>(i);
    double p = value.v * (1 - value.s);
    double q = value.v * (1 - value.s * f);
    double t = value.v * (1 - value.s * (1 - f));
    switch (i) {
    case 0: out.r = value.v, out.g = t, out.b = p; break;
    case 1: out.r = q, out.g = value.v, out.b = p; break;
    case 2: out.r = p, out.g = value.v, out.b = t; break;
    case 3: out.r = p, out.g = q, out.b = value.v; break;
    case 4: out.r = t, out.g = p, out.b = value.v; break;
    default: out.r = value.v, out.g = p, out.b = q; break;
    }
    return out;
}

ve::Rect ControlUtils::RectUnion(const ve::Rect& a, const ve::Rect& b)
{
    // The result also covers any gap: spans 0 to 10 and 20 to 30 join to 0 to 30.
    float x1 = std::min(a.getMinX(), b.getMinX());
    float y1 = std::min(a.getMinY(), b.getMinY());
    float x2 = std::max(a.getMaxX(), b.getMaxX());
    float y2 = std::max(a.getMaxY(), b.getMaxY());
    return {x1, y1, x2 - x1, y2 - y1};
}
