#pragma once
// The draw commands that a visit hands to the renderer, which runs them in the order they came.
#include "ve/math/AffineTransform.h"
#include "ve/render/BlendFunc.h"
#include "ve/render/GL.h"
#include "ve/render/Vertex.h"

#include <cstddef>
#include <functional>

namespace ve {

class GLProgram;

// Quads of one texture, program and blend function. The renderer copies the vertices at once, so the quads
// need not outlive the call. Consecutive quad commands with the same texture, program and blend go out as
// one draw call.
struct QuadCommand {
    // 0 for an untextured program.
    GLuint textureId = 0;
    // Null: the renderer's position-texture-colour program, or position-colour when textureId is 0.
    GLProgram* program = nullptr;
    BlendFunc blendFunc;
    const V2F_C4B_T2F_Quad* quads = nullptr;
    std::size_t quadCount = 0;
    // Takes the quads from node space to world space; null when they are in world space already.
    const AffineTransform* modelView = nullptr;
    // The size in pixels of a linearly filtered texture, or 0. With it, a batch whose every quad lays the
    // texture's pixels one for one onto whole pixels of the target samples the nearest texel instead: the same
    // colours (each pixel's centre is a texel's), and a third cheaper for a software rasteriser.
    int textureWide = 0;
    int textureHigh = 0;
};

// A sprite's quad (see SpriteQuad), its corners placed by the model-view transform as the renderer takes them;
// batched like a quad command of one quad. The quad need not outlive the call.
struct SpriteQuadCommand {
    GLuint textureId = 0;
    GLProgram* program = nullptr; // null: the built-in one, as for a quad command
    BlendFunc blendFunc;
    const SpriteQuad* quad = nullptr;
    bool rotated = false; // the quad's texture region
    const AffineTransform* modelView = nullptr;
    int textureWide = 0; // as in QuadCommand
    int textureHigh = 0;
};

// GL work of its own at its place in the order (stencil, scissor, framebuffer switches). It ends the batch
// before it; afterwards the renderer sets its own GL state again, so the function may change any of it.
// It must not add commands.
struct CustomCommand {
    std::function<void()> func;
};

} // namespace ve
