#pragma once
// How a drawn colour mixes with what is already there (glBlendFunc's source and destination factors).
#include "ve/render/GL.h"

namespace ve {

struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    // Colours premultiplied by their alpha: the engine's textures and vertex colours.
    static constexpr BlendFunc alphaPremultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    // Straight alpha, for textures that are not premultiplied.
    static constexpr BlendFunc alphaNonPremultiplied() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
};

} // namespace ve
