#pragma once
// The vertex format of all batched drawing: a position in design points, a colour (premultiplied when the
// texture is) and texture coordinates; and the quad of four such vertices that sprites are made of.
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

} // namespace ve
