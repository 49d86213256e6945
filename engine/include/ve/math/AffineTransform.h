#pragma once
// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include "ve/math/Rect.h"

namespace ve {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by the angle in radians (the usual mathematical sense, y up).
    static AffineTransform rotation(float radians);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned hull of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this ∘ other: applies other first, then this.
    AffineTransform concat(const AffineTransform& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const;
    bool operator==(const AffineTransform&) const = default;
};

} // namespace ve
