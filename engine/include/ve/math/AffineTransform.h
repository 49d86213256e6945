#pragma once
// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include "ve/math/Float4.h"
#include "ve/math/Rect.h"

#include <cstddef>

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
    // parent.concat(*this), spared under a parent that only moves (a = d = 1, b = c = 0, as the scene and most
    // layers do): then the product is this transform with its offset moved, the numbers concat gives (but for
    // the sign of a zero).
    AffineTransform concatUnder(const AffineTransform& parent) const
    {
        if (anyOf(loadFloat4(&parent.a) != Float4{1, 0, 0, 1}))
            return parent.concat(*this);
        return {a, b, c, d, tx + parent.tx, ty + parent.ty};
    }
    AffineTransform inverse() const;
    bool operator==(const AffineTransform&) const = default;
};
// a, b, c and d are read as one Float4 (concatUnder, SpriteQuad::place).
static_assert(offsetof(AffineTransform, d) == offsetof(AffineTransform, a) + 3 * sizeof(float));

} // namespace ve
