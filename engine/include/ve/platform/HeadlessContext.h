#pragma once
// An OpenGL ES 2.0 context that needs no display: EGL on Mesa's surfaceless platform (or a pbuffer where that
// is missing) with a framebuffer object of a given pixel size standing in for the window. Headless runs and
// the drawing tests render into it and read its pixels back.
#include <cstdint>
#include <memory>
#include <vector>

namespace ve {

class HeadlessContext {
public:
    // A context whose framebuffer (RGBA8 colour; 24-bit depth and 8-bit stencil once asked for) is current
    // and bound. Null, with one log line, when EGL or the GL driver cannot provide it.
    static std::unique_ptr<HeadlessContext> create(int width, int height);
    // Gives the framebuffer of the headless context made current last its depth and stencil, if it has none
    // yet; does nothing when there is no such context (a window has its own). Most frames test neither, and
    // the driver clears the storage it makes: the menu's launch need not pay for 4 MB it never reads.
    static void prepareStencil();
    // Releases the engine's GL resources of this context (releaseGLResources) and the context itself.
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    // Makes the context current and binds its framebuffer.
    bool makeCurrent();
    // The framebuffer that stands for the window. Code that switches framebuffers restores the one that
    // was bound before (this one), never framebuffer 0.
    unsigned int getFramebuffer() const { return m_uFramebuffer; }
    // New storage of this size (contents undefined until drawn); false, keeping the old size, on failure.
    bool resize(int width, int height);

    // RGBA bytes of the rectangle (origin bottom left), bottom row first as GL reads them. Finishes the
    // drawing first. Empty when the rectangle is not inside the framebuffer.
    std::vector<std::uint8_t> readPixels(int x, int y, int width, int height);
    // The same with the top row first, as picture files store them.
    std::vector<std::uint8_t> readPixelsTopDown(int x, int y, int width, int height);

private:
    HeadlessContext() = default;
    bool initDisplay();
    bool initContext();
    bool initFramebuffer(int width, int height);
    void deleteFramebuffer();
    void attachDepthStencil();

    void* m_pDisplay = nullptr; // EGLDisplay
    void* m_pContext = nullptr; // EGLContext
    void* m_pSurface = nullptr; // EGLSurface: a 1x1 pbuffer where surfaceless contexts are missing
    unsigned int m_uFramebuffer = 0;
    unsigned int m_uColorBuffer = 0;
    unsigned int m_uDepthStencilBuffer = 0; // 0 until prepareStencil
    bool m_bStencilAsked = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

} // namespace ve
