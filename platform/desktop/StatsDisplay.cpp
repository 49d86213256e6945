/*
 * Sums up frame figures and draws them as text over the finished frame. record collects frames
 * over a window of game time and rebuilds the three lines when it is full; draw turns the current
 * lines into quads textured from one small atlas, which ensureTexture builds from kFont. A
 * character is found by its position in kGlyphs, so kFont must keep the same order. The background
 * box uses a solid glyph of the same atlas, so box and text fit in one quad command.
 */
#include "StatsDisplay.h"

#include "DesktopHost.h"
#include "ve/platform/GLView.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ve {

namespace {

// One row of five bytes per glyph of kGlyphs, then the solid block the background is drawn with.
constexpr unsigned char kFont[][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, // 0-4
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, // 5-9
    {0, 0, 0, 0, 2}, {0, 0, 0, 0, 0},                                                    // . and space
    {7, 4, 6, 4, 4}, {6, 5, 6, 4, 4}, {3, 4, 2, 1, 6}, {6, 5, 5, 5, 6}, {3, 4, 4, 4, 3}, // F P S D C
    {5, 7, 7, 5, 5},                                                                     // M
    {7, 7, 7, 7, 7},                                                                     // block
};
constexpr int kGlyphCount = static_cast<int>(sizeof kFont / sizeof kFont[0]);
// The block is the last row of kFont and has no character in kGlyphs. A new glyph must go before
// it, at the same place in both.
constexpr int kBlockCell = kGlyphCount - 1;
// Each glyph sits in a cell with a clear border so that neighbours never bleed into it.
constexpr int kCellWidth = StatsDisplay::kGlyphWidth + 2;
constexpr int kCellHeight = StatsDisplay::kGlyphHeight + 2;
constexpr float kRefreshSeconds = 0.5f;

// strchr also finds the terminating zero, so '\0' is tested apart; it would otherwise give 18, the
// cell of the block.
int cellOf(char c)
{
    const char* found = std::strchr(StatsDisplay::kGlyphs, c);
    return c != '\0' && found ? static_cast<int>(found - StatsDisplay::kGlyphs) : 11; // 11: space
}

} // namespace

const unsigned char* StatsDisplay::glyphRows(char c)
{
    return kFont[cellOf(c)];
}

void StatsDisplay::record(const FrameStats& stats, float dt)
{
    ++m_nWindowFrames;
    m_dWindowCpuMs += stats.lastCpuMs;
    m_fWindowGameTime += dt;
    if (m_fWindowGameTime < kRefreshSeconds)
        return;
    auto now = std::chrono::steady_clock::now();
    // The window is closed by game time but the rate is measured in real time: 30 frames that took
    // 0.6 s show as FPS 50.0. The frame count is at least 1 here, so the mean below has no zero
    // divisor. The draw calls are those of the last frame, not a mean.
    double real = std::chrono::duration<double>(now - m_tWindowStart).count();
    char fps[32], ms[32], dc[32];
    std::snprintf(fps, sizeof fps, "FPS %.1f", real > 0 ? m_nWindowFrames / real : 0.0);
    std::snprintf(ms, sizeof ms, "MS %.2f", m_dWindowCpuMs / m_nWindowFrames);
    std::snprintf(dc, sizeof dc, "DC %u", stats.lastDrawCalls);
    m_vLines = {fps, ms, dc};
    m_tWindowStart = now;
    m_fWindowGameTime = 0;
    m_nWindowFrames = 0;
    m_dWindowCpuMs = 0;
}

bool StatsDisplay::ensureTexture()
{
    // GL gives no texture the name 0, so a texture with that name has nothing behind it and the
    // atlas is built again.
    if (m_pTexture && m_pTexture->getName() != 0)
        return true;
    int width = kCellWidth * kGlyphCount;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * kCellHeight * 4, 0);
    for (int g = 0; g < kGlyphCount; ++g)
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col)
                if (kFont[g][row] & (4 >> col)) {
                    // The highest of the three bits is the left column: a row of 6, binary 110,
                    // lights columns 0 and 1. The + 1 steps over the clear border, so glyph 2
                    // starts at x = 2 * 5 + 1 = 11, y = 1.
                    std::size_t at = (static_cast<std::size_t>(row + 1) * width + g * kCellWidth + col + 1) * 4;
                    std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(at), 4, 255);
                }
    m_pTexture = Texture2D::createWithData(rgba.data(), width, kCellHeight);
    if (!m_pTexture)
        return false;
    m_pTexture->setNearestFiltering(); // sharp pixels when the font is scaled up
    return true;
}

void StatsDisplay::addQuad(float x, float y, float w, float h, int cell, Color4B color)
{
    float texWidth = static_cast<float>(kCellWidth * kGlyphCount);
    // The atlas is 5 * 19 = 95 pixels wide, so cell 2 spans u from 11/95 to 14/95. Its first row
    // is the top of the glyph while y grows upwards on screen, hence the larger v1 at the bottom
    // corners.
    float u0 = static_cast<float>(cell * kCellWidth + 1) / texWidth;
    float u1 = u0 + kGlyphWidth / texWidth;
    float v0 = 1.0f / kCellHeight; // the glyph's top row
    float v1 = v0 + static_cast<float>(kGlyphHeight) / kCellHeight;
    V2F_C4B_T2F_Quad quad;
    quad.bl = {{x, y}, color, {u0, v1}};
    quad.br = {{x + w, y}, color, {u1, v1}};
    quad.tl = {{x, y + h}, color, {u0, v0}};
    quad.tr = {{x + w, y + h}, color, {u1, v0}};
    m_vQuads.push_back(quad);
}

void StatsDisplay::draw(Renderer& renderer, const GLView& view)
{
    if (!ensureTexture())
        return;
    // Three screen pixels to a font pixel on a 750-pixel-high window, more on bigger ones.
    float pixels = std::max(2.0f, std::round(view.getFrameSize().height / 250));
    // Dividing by the view's scale turns screen pixels into design units, so the text keeps its
    // pixel size whatever the design resolution. The lower bound keeps the divisor from being
    // zero.
    float unit = pixels / std::max(view.getScaleY(), 1e-3f);
    float advance = (kGlyphWidth + 1) * unit;
    float lineHeight = (kGlyphHeight + 2) * unit;
    std::size_t longest = 0;
    for (const std::string& line : m_vLines)
        longest = std::max(longest, line.size());
    Vec2 origin = view.getVisibleOrigin();

    m_vQuads.clear();
    float boxWidth = static_cast<float>(longest) * advance + unit;
    float boxHeight = static_cast<float>(m_vLines.size()) * lineHeight + unit;
    // Added first so that the glyphs are drawn over it.
    addQuad(origin.x, origin.y, boxWidth, boxHeight, kBlockCell, {0, 0, 0, 160});
    for (std::size_t i = 0; i < m_vLines.size(); ++i) {
        // Lines are stored top first and y grows upwards, so the first of three lines is raised by
        // two line heights and the last by none.
        float y = origin.y + unit * 2 + static_cast<float>(m_vLines.size() - 1 - i) * lineHeight;
        float x = origin.x + unit;
        for (char c : m_vLines[i]) {
            if (c != ' ')
                addQuad(x, y, kGlyphWidth * unit, kGlyphHeight * unit, cellOf(c), {255, 255, 255, 255});
            x += advance;
        }
    }
    QuadCommand command;
    command.textureId = m_pTexture->getName();
    command.blendFunc = BlendFunc::alphaPremultiplied();
    // Taken after the last addQuad, as a further push_back could move the storage this points to.
    command.quads = m_vQuads.data();
    command.quadCount = m_vQuads.size();
    renderer.addCommand(command);
    renderer.render();
}

} // namespace ve
