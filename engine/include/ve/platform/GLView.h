#pragma once
// The view: the frame (window or surface) in pixels and the design resolution the game lays out in.
// The platform's view (desktop window, phone surface, headless surface) derives from it.
#include "ve/base/Ref.h"
#include "ve/math/Rect.h"

#include <functional>
#include <string>

namespace ve {

enum class ResolutionPolicy {
    ExactFit,    // both axes stretched to the frame
    NoBorder,    // uniform scale filling the frame, cropping one axis
    ShowAll,     // uniform scale showing the whole design, with borders
    FixedHeight, // the design height spans the frame; the width follows the frame's aspect ratio
    FixedWidth,  // the design width spans the frame; the height follows
};

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView : public Ref {
public:
    // A view with no window: for tests and platforms that give the engine a surface of this size.
    static GLView* create(const Size& frameSize);

    // How the platform makes the window's view. The host installs it before launching the application, which
    // then asks for its view without knowing the platform.
    using Factory = std::function<GLView*(const std::string& title, Rect rect, float frameZoom)>;
    static void setFactory(Factory factory);
    // A view titled `title` of rect.size * frameZoom pixels, from the installed factory (the platform may size it
    // otherwise). Null (with one log line) when no factory is installed or it could not make the view.
    static GLView* createWithRect(const std::string& title, Rect rect, float frameZoom = 1.0f);

    const Size& getFrameSize() const { return m_szFrame; }
    virtual void setFrameSize(const Size& size);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_szDesign; }
    // Under the fixed-height policy the width in points follows the frame only between these bounds; a frame
    // of another shape keeps the nearer bound and shows bars beside (or above and below) the picture, centred.
    // Zero for either bound removes it.
    void setVisibleWidthRange(float minWidth, float maxWidth);
    ResolutionPolicy getResolutionPolicy() const { return m_ePolicy; }
    // The window in design points (what the director reports as the window size).
    const Size& getWindowSizeInPoints() const { return m_szWindow; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    // The frame's pixels per inch, for thresholds given in inches.
    virtual float getDPI() const { return m_fDPI; }
    void setDPI(float dpi) { m_fDPI = dpi; }
    // Window pixels (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 convertFramePixelsToPoints(Vec2 pixels) const;
    // Design-point rectangle to a pixel rectangle of the GL surface (origin bottom left).
    Rect convertPointsToPixels(const Rect& points) const;
    // And back.
    Rect convertPixelsToPoints(const Rect& pixels) const;

    // The scissor test of the window's surface, in design points, for drawing code that clips while the
    // renderer runs its commands. The state is GL's own, so nested users can read it, intersect it and put it
    // back. Edges are rounded to whole pixels.
    void setScissorInPoints(float x, float y, float width, float height);
    void setScissorEnabled(bool enabled);
    bool isScissorEnabled() const;
    Rect getScissorRect() const;

    virtual bool isOpenGLReady() const { return true; }
    virtual void swapBuffers() {}
    // Asks the platform to close the window and end the loop.
    virtual void end() {}
    virtual void setViewName(const std::string& name) { m_strName = name; }
    const std::string& getViewName() const { return m_strName; }

protected:
    GLView() = default;
    void updateDesignResolution();

    Size m_szFrame;
    Size m_szDesign;
    Size m_szWindow;
    ResolutionPolicy m_ePolicy = ResolutionPolicy::ShowAll;
    float m_fMinVisibleWidth = 0;
    float m_fMaxVisibleWidth = 0;
    float m_fScaleX = 1;
    float m_fScaleY = 1;
    Vec2 m_ptViewportOrigin;
    float m_fDPI = 96;
    std::string m_strName;
};

} // namespace ve
