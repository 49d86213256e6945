#pragma once
// Lines of text in the engine's built-in 5 x 7 pixel font (printable ASCII; any other byte shows as '?'),
// made without any file: for messages that must show even when none of the game's content can be read.
// Each font pixel is `pixelSize` points; the content size is the text's extent with the lines centred on
// each other, and the anchor is the middle. The node's colour and opacity tint the text (white by default).
#include "ve/base/RefPtr.h"
#include "ve/render/Texture2D.h"
#include "ve/render/Vertex.h"
#include "ve/scene/Node.h"

#include <string>

namespace ve::ui {

class TextLabel : public Node {
public:
    static TextLabel* create(const std::string& text, float pixelSize);
    bool initWithText(const std::string& text, float pixelSize);

    // '\n' starts a new line.
    void setString(const std::string& text);
    const std::string& getString() const { return m_strText; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // The 5 x 7 bitmap of a character: seven rows, top first, of five bits with the highest (0x10) leftmost.
    static const unsigned char* glyphRows(char c);

protected:
    TextLabel() = default;
    void onDisplayedColorChanged() override;

private:
    bool ensureTexture();
    void updateQuad();

    std::string m_strText;
    float m_fPixelSize = 1;
    int m_nColumns = 0; // font pixels of the text's bitmap, its one-pixel border included
    int m_nRows = 0;
    RefPtr<Texture2D> m_pTexture;
    V2F_C4B_T2F_Quad m_quad{};
};

} // namespace ve::ui
