#pragma once
// The vertex format of all batched drawing: a position in design points, a colour (premultiplied when the
// texture is) and texture coordinates; and the quad of four such vertices that sprites are made of.
#include "ve/math/Color.h"
#include "ve/math/Vec2.h"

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

// Corners bottom left, bottom right, top left, top right; drawn as the triangles (bl, br, tl) and (tl, br, tr).
// A triangle is a quad whose top right repeats its top left.
struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

} // namespace ve
