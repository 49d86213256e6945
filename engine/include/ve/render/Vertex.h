#pragma once
// The vertex format of all batched drawing: a position in design points, a colour (premultiplied when the
// texture is) and texture coordinates; the quad of four such vertices; and a sprite's quad in its short form.
#include "ve/math/AffineTransform.h"
#include "ve/math/Color.h"
#include "ve/math/Float4.h"
#include "ve/math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ve {

struct Tex2F {
    float u = 0, v = 0;
    constexpr bool operator==(const Tex2F&) const = default;
};

struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// The colour vertices carry for a displayed colour and opacity: multiplied by the opacity when the texture's
// colours are premultiplied (the engine's always are), as they are otherwise.
inline Color4B vertexColor(const Color3B& color, unsigned opacity, bool premultiplied = true)
{
    auto channel = [&](unsigned value) {
        return static_cast<std::uint8_t>(premultiplied ? value * opacity / 255 : value);
    };
    return {channel(color.r), channel(color.g), channel(color.b), static_cast<std::uint8_t>(opacity)};
}

// Corners bottom left, bottom right, top left, top right; drawn as the triangles (bl, br, tl) and (tl, br, tr).
// A triangle is a quad whose top right repeats its top left.
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// A sprite's quad as it keeps it, 36 bytes instead of 80: an upright rectangle in node space (flipping swaps its
// sides), one colour and the sides of the texture's region. A region stored turned clockwise (`rotated`) runs the
// picture's top edge down its right side.
struct SpriteQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;           // where the bottom-left and top-right corners stand
    float left = 0, bottom = 0, right = 0, top = 0; // texture coordinates
    Color4B color;

    // Corners as pairs (x, y): bl and br in `lower`, tl and tr in `upper`; `box` is their hull (min x, min y,
    // max x, max y).
    struct Placed {
        Float4 lower, upper, box;
    };
    // The corners as AffineTransform::apply places them, and their hull. The hull's least x is that of the least
    // a x and the least c y (rounding keeps the order of sums), and so on, which spares comparing the corners.
    Placed place(const AffineTransform& t) const
    {
        const Float4 m = loadFloat4(&t.a); // a, b, c, d
        const Float4 r = loadFloat4(&x0);  // x0, y0, x1, y1
        const Float4 shift = {t.tx, t.ty, t.tx, t.ty};
        const Float4 ax = __builtin_shufflevector(m, m, 0, 1, 0, 1) * __builtin_shufflevector(r, r, 0, 0, 2, 2);
        const Float4 cy = __builtin_shufflevector(m, m, 2, 3, 2, 3) * __builtin_shufflevector(r, r, 1, 1, 3, 3);
        const Float4 axSwapped = __builtin_shufflevector(ax, ax, 2, 3, 0, 1);
        const Float4 cySwapped = __builtin_shufflevector(cy, cy, 2, 3, 0, 1);
        const Float4 axRange = __builtin_shufflevector(min4(ax, axSwapped), max4(ax, axSwapped), 0, 1, 6, 7);
        const Float4 cyRange = __builtin_shufflevector(min4(cy, cySwapped), max4(cy, cySwapped), 0, 1, 6, 7);
        return {(ax + __builtin_shufflevector(cy, cy, 0, 1, 0, 1)) + shift,
                (ax + __builtin_shufflevector(cy, cy, 2, 3, 2, 3)) + shift, (axRange + cyRange) + shift};
    }
    // The corners where they stand, without their hull.
    Placed unplaced() const
    {
        const Float4 r = loadFloat4(&x0);
        return {__builtin_shufflevector(r, r, 0, 1, 2, 1), __builtin_shufflevector(r, r, 0, 3, 2, 3), Float4{}};
    }
    // The four vertices bl, br, tl, tr with their corners from `placed`.
    void write(V2F_C4B_T2F* out, const Placed& placed, bool rotated) const
    {
        storeHalf<0>(&out[0].vertices.x, placed.lower);
        storeHalf<1>(&out[1].vertices.x, placed.lower);
        storeHalf<0>(&out[2].vertices.x, placed.upper);
        storeHalf<1>(&out[3].vertices.x, placed.upper);
        std::uint32_t c;
        std::memcpy(&c, &color, sizeof c);
        for (int k = 0; k < 4; ++k)
            std::memcpy(static_cast<void*>(&out[k].colors), &c, sizeof c);
        const Float4 region = loadFloat4(&left);                                    // (l, b), (r, t)
        const Float4 crossed = __builtin_shufflevector(region, region, 2, 1, 0, 3); // (r, b), (l, t)
        if (rotated) {
            storeHalf<1>(&out[0].texCoords.u, crossed);
            storeHalf<0>(&out[1].texCoords.u, region);
            storeHalf<1>(&out[2].texCoords.u, region);
            storeHalf<0>(&out[3].texCoords.u, crossed);
        } else {
            storeHalf<0>(&out[0].texCoords.u, region);
            storeHalf<0>(&out[1].texCoords.u, crossed);
            storeHalf<1>(&out[2].texCoords.u, crossed);
            storeHalf<1>(&out[3].texCoords.u, region);
        }
    }
};
// The corners and the texture region are each read as one Float4.
static_assert(offsetof(SpriteQuad, y1) == offsetof(SpriteQuad, x0) + 3 * sizeof(float) &&
              offsetof(SpriteQuad, top) == offsetof(SpriteQuad, left) + 3 * sizeof(float));

} // namespace ve
