#pragma once
// The on-screen frame statistics: frames per second, frame CPU milliseconds and draw calls, drawn in the
// bottom-left corner of the visible area over the finished frame with a built-in 3x5 pixel font. The
// figures change twice a second of game time so that they can be read; one draw call.
#include "ve/base/RefPtr.h"
#include "ve/render/Texture2D.h"
#include "ve/render/Vertex.h"

#include <chrono>
#include <string>
#include <vector>

namespace ve {

class GLView;
class Renderer;
struct FrameStats;

class StatsDisplay {
public:
    // Glyphs of the built-in font, in atlas order; any other character draws as a space.
    static constexpr const char* kGlyphs = "0123456789. FPSDCM";
    static constexpr int kGlyphWidth = 3;
    static constexpr int kGlyphHeight = 5;

    // Takes in the frame just drawn (dt seconds of game time).
    void record(const FrameStats& stats, float dt);
    // Draws the text over what the renderer drew last, without clearing. Needs a current GL context.
    void draw(Renderer& renderer, const GLView& view);
    // The lines shown, top first.
    const std::vector<std::string>& getLines() const { return m_vLines; }

    // The 3x5 bitmap of a glyph: five rows of three bits, top row first, the highest bit leftmost. Blank
    // for characters the font lacks.
    static const unsigned char* glyphRows(char c);

private:
    bool ensureTexture();
    void addQuad(float x, float y, float w, float h, int cell, Color4B color);

    RefPtr<Texture2D> m_pTexture;
    std::vector<V2F_C4B_T2F_Quad> m_vQuads;
    std::vector<std::string> m_vLines = {"FPS", "MS", "DC"};
    std::chrono::steady_clock::time_point m_tWindowStart = std::chrono::steady_clock::now();
    float m_fWindowGameTime = 0;
    unsigned m_nWindowFrames = 0;
    double m_dWindowCpuMs = 0;
};

} // namespace ve
