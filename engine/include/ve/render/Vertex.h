#pragma once
// The vertex format of all batched drawing: a position in design points, a colour (premultiplied when the
// texture is) and texture coordinates; the quad of four such vertices; and a sprite's quad in its short form.
#include "ve/math/Color.h"
#include "ve/math/Vec2.h"

#include <cstdint>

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
    float left = 0, right = 0, top = 0, bottom = 0; // texture coordinates
    Color4B color;

    // The four corners bl, br, tl, tr in node space.
    void corners(Vec2* out) const
    {
        out[0] = {x0, y0};
        out[1] = {x1, y0};
        out[2] = {x0, y1};
        out[3] = {x1, y1};
    }
    // The four vertices with the corners placed at `placed` (bl, br, tl, tr).
    void write(V2F_C4B_T2F* out, const Vec2* placed, bool rotated) const
    {
        for (int k = 0; k < 4; ++k) {
            out[k].vertices = placed[k];
            out[k].colors = color;
        }
        if (rotated) {
            out[0].texCoords = {left, top};
            out[1].texCoords = {left, bottom};
            out[2].texCoords = {right, top};
            out[3].texCoords = {right, bottom};
        } else {
            out[0].texCoords = {left, bottom};
            out[1].texCoords = {right, bottom};
            out[2].texCoords = {left, top};
            out[3].texCoords = {right, top};
        }
    }
};

} // namespace ve
