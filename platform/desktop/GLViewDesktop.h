#pragma once
// The desktop's view: an SDL window with an OpenGL ES 2.0 context of the attributes the application asked
// for, or, under a headless host, an off-screen surface of the window's size. The frame is the drawable's
// size in pixels; resizing the window applies the design-resolution policy again.
#include "HostOptions.h"

#include "ve/platform/GLView.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace ve {

class HeadlessContext;

class GLViewDesktop : public GLView {
public:
    // A window titled `title` of rect.size * frameZoom pixels; the options' window size replaces that size and
    // their full screen fills the screen. Headless options give an off-screen surface of that size. Null (with
    // one log line) when no window or GL context can be made. The host installs this as the engine's factory.
    static GLViewDesktop* createWithRect(const std::string& title, Rect rect, float frameZoom,
                                         const HostOptions& options);
    ~GLViewDesktop() override;

    bool isHeadless() const { return m_pHeadless != nullptr; }
    SDL_Window* getWindow() const { return m_pWindow; }

    bool isOpenGLReady() const override { return m_bReady; }
    void swapBuffers() override;
    // Asks the host's loop to end after this frame.
    void end() override { m_bCloseRequested = true; }
    bool isCloseRequested() const { return m_bCloseRequested; }
    void setViewName(const std::string& name) override;
    // Resizes the window (or the off-screen surface) to this many pixels and applies the policy again.
    void setFrameSize(const Size& size) override;
    // The window changed size: its drawable becomes the frame and the policy is applied again.
    void onWindowResized();
    // Makes this view's context current and binds its framebuffer.
    void makeCurrent();
    // Full screen at the desktop's resolution, or back to the window. A headless surface only keeps the
    // choice. False (with one log line) when the window refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const { return m_bFullscreen; }

    // SDL's window coordinates to frame pixels (both origin top left); they differ on high-density screens.
    Vec2 windowToFramePixels(Vec2 windowPosition) const;
    static Vec2 windowToFramePixels(Vec2 windowPosition, Size windowSize, Size drawableSize);
    // The pixels of the window as SDL sizes it (equal to the frame when headless).
    Size getWindowSize() const;

private:
    GLViewDesktop() = default;
    bool initWindow(const std::string& title, Size size, bool fullscreen);
    bool initHeadless(Size size);

    SDL_Window* m_pWindow = nullptr;
    void* m_pContext = nullptr; // SDL_GLContext
    std::unique_ptr<HeadlessContext> m_pHeadless;
    bool m_bReady = false;
    bool m_bCloseRequested = false;
    bool m_bFullscreen = false;
};

} // namespace ve
