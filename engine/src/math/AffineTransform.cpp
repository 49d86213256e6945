/*
 * Builds, applies and inverts 2D affine transforms, where x becomes a*x + c*y + tx and y becomes
 * b*x + d*y + ty.
 */
#include "ve/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ve {

AffineTransform AffineTransform::rotation(float radians)
{
    float s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation can push any corner to an extreme, so all four are mapped: a unit square turned 45
    // degrees gets a box about 1.41 wide.
    Vec2 p[4] = {apply(Vec2{r.getMinX(), r.getMinY()}), apply(Vec2{r.getMaxX(), r.getMinY()}),
                 apply(Vec2{r.getMinX(), r.getMaxY()}), apply(Vec2{r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverse() const
{
    float det = a * d - b * c;
    // A zero scale, for one, cannot be undone.
    if (det == 0)
        return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace ve
