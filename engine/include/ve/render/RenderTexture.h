#pragma once
// An off-screen picture to draw into (a render target), w x h design points with one pixel per point.
//
// Between begin() and end(), whatever is visited is drawn into the texture instead of the screen, with the
// texture's bottom-left pixel at the world origin: a node visited with visit() lands at its own position,
// scale and rotation. What earlier begin/end pairs drew stays unless a begin clears. Outside a frame (in a
// touch handler, a callback or an update) end() draws at once; inside a frame the drawing happens in its
// place among the frame's commands.
//
// The texture holds the bottom row first, as GL draws: a sprite made from it shows the picture upside down
// and must be flipped vertically to stand upright. The render texture's own sprite is flipped already; it is
// what the node draws, centred on the node's position (anchor (0.5, 0.5), content size w x h).
//
// Without a GL context (logged once) the node keeps its size but draws and keeps nothing, and its texture is
// null. A target whose context has gone (see GL.h) keeps nothing either: what it is given to draw goes nowhere.
#include "ve/math/Color.h"
#include "ve/math/Mat4.h"
#include "ve/render/GL.h"
#include "ve/scene/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ve {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Clipping nodes drawn into the target need its stencil buffer; a target that only ever takes sprites and
    // shapes can do without, and costs half as much to make.
    enum class Stencil { Kept, None };
    // Null, with one log line, for a size below one point or above the driver's texture limit.
    static RenderTexture* create(int width, int height, Stencil stencil = Stencil::Kept);
    ~RenderTexture() override;

    void begin();
    // Begins and clears the texture to the colour (components 0..1, straight alpha).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the texture to the colour at once.
    void clear(float r, float g, float b, float a);

    // The upright sprite the node draws; its texture is getTexture().
    Sprite* getSprite() const { return m_pSprite; }
    Texture2D* getTexture() const { return m_pTexture; }
    int getPixelsWide() const { return m_nWidth; }
    int getPixelsHigh() const { return m_nHeight; }

    // The texture's pixels as they are now: RGBA with premultiplied alpha, bottom row first; empty without a
    // texture.
    std::vector<std::uint8_t> readPixels() const;
    // Writes the picture as a PNG file, upright and with straight alpha; a relative path is taken under the
    // writable directory. False, with one log line, when there is nothing to save or it cannot be written.
    bool saveToFile(const std::string& path) const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;
    std::string getContentDescription() const override;

protected:
    RenderTexture() = default;
    // With `storage`, a texture of that size whose storage is made already, drawn into instead of a new one.
    bool initWithSize(int width, int height, Stencil stencil = Stencil::Kept, Texture2D* storage = nullptr);

private:
    struct SavedState {
        GLint framebuffer = 0;
        GLint viewport[4] = {0, 0, 0, 0};
        Mat4 projection;
        bool scissor = false;
        bool stencil = false;
        GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    };
    void beginWith(bool clear, const Color4F& color);
    void onBegin(Renderer& renderer, bool clear, const Color4F& color);
    void onEnd(Renderer& renderer);
    bool hasFramebuffer() const;
    void prepareDrawingIntoTargets();

    Texture2D* m_pTexture = nullptr; // retained
    Sprite* m_pSprite = nullptr;     // retained
    GLuint m_uFramebuffer = 0;
    GLuint m_uDepthStencil = 0;
    unsigned m_uGeneration = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bBegun = false;
    SavedState m_saved;
};

} // namespace ve
