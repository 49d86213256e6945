/*
 * Opens an OpenGL ES 2.0 context through EGL without a window and gives it a framebuffer object to
 * draw into and read pixels from. create() runs the display, context and framebuffer steps in that
 * order, since each needs what the one before it made. s_pCurrent remembers which object was last
 * made current here, which is how prepareStencil() finds its target. The depth and stencil buffer
 * is added only when first asked for, and resize() keeps it at the colour buffer's size from then
 * on.
 */
#include "ve/platform/HeadlessContext.h"

#include "ExtensionList.h"

#include "ve/base/Log.h"
#include "ve/render/GL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstring>

namespace ve {

namespace {

constexpr const char* kTag = "headless";

EGLDisplay display(void* p)
{
    return static_cast<EGLDisplay>(p);
}

// Does not own the object: the caller of create() does, and the destructor clears this pointer.
HeadlessContext* s_pCurrent = nullptr;

} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height)
{
    if (width <= 0 || height <= 0) {
        VE_LOGE(kTag, "cannot make an off-screen surface of %d x %d pixels", width, height);
        return nullptr;
    }
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    // The first step to fail ends the chain, and the destructor then releases whatever the earlier
    // steps stored. s_pCurrent is set only after all three succeed.
    if (!context->initDisplay() || !context->initContext() || !context->initFramebuffer(width, height))
        return nullptr;
    s_pCurrent = context.get();
    return context;
}

bool HeadlessContext::initDisplay()
{
    EGLDisplay found = EGL_NO_DISPLAY;
    // Asking without a display lists the client extensions. An EGL that does not support the
    // question answers null, which hasExtension() takes as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // eglGetProcAddress can return a pointer for a function the driver does not support, so the
    // extension name has to be there too.
    if (getPlatformDisplay && hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        found = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (found != EGL_NO_DISPLAY && !eglInitialize(found, nullptr, nullptr))
            found = EGL_NO_DISPLAY;
    }
    // Also reached when the surfaceless display exists but does not initialise.
    if (found == EGL_NO_DISPLAY) {
        found = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (found != EGL_NO_DISPLAY && !eglInitialize(found, nullptr, nullptr))
            found = EGL_NO_DISPLAY;
    }
    if (found == EGL_NO_DISPLAY) {
        VE_LOGE(kTag, "no EGL display: neither Mesa's surfaceless platform nor a default display (EGL error 0x%x)",
                eglGetError());
        return false;
    }
    // The display stays initialised for the life of the process: terminating it would unload the driver,
    // which the next context (the next test) would have to load again.
    m_pDisplay = found;
    return true;
}

bool HeadlessContext::initContext()
{
    EGLDisplay dpy = display(m_pDisplay);
    // The bound API decides which kind of context eglCreateContext makes on this thread.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        VE_LOGE(kTag, "EGL cannot bind OpenGL ES (EGL error 0x%x)", eglGetError());
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const char* extensions = eglQueryString(dpy, EGL_EXTENSIONS);
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // Both abilities are needed: one to make the context current without a surface, the other to
    // create it without a config.
    if (hasExtension(extensions, "EGL_KHR_surfaceless_context") &&
        (hasExtension(extensions, "EGL_KHR_no_config_context") ||
         hasExtension(extensions, "EGL_MESA_configless_context"))) {
        context = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    } else {
        // Without surfaceless contexts a 1x1 pbuffer makes the context current; drawing still goes to the
        // framebuffer object.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_NONE};
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig succeeds even when nothing matches, so the count has to be checked as
        // well.
        if (eglChooseConfig(dpy, configAttributes, &config, 1, &count) && count > 0) {
            surface = eglCreatePbufferSurface(dpy, config, pbufferAttributes);
            if (surface != EGL_NO_SURFACE)
                context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttributes);
        }
    }
    // Stored before the failure returns below, so the destructor can still destroy the pbuffer;
    // the context is likewise stored before it is made current.
    m_pSurface = surface;
    if (context == EGL_NO_CONTEXT) {
        VE_LOGE(kTag, "EGL cannot create an OpenGL ES 2.0 context (EGL error 0x%x)", eglGetError());
        return false;
    }
    m_pContext = context;
    if (!eglMakeCurrent(dpy, surface, surface, context)) {
        VE_LOGE(kTag, "EGL cannot make the context current (EGL error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

bool HeadlessContext::initFramebuffer(int width, int height)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Core OpenGL ES 2.0 promises neither format for render buffers. Packed depth-stencil is
    // checked here although its buffer comes later, so a driver without it fails in create() and
    // not in the middle of drawing.
    if (!hasExtension(extensions, "GL_OES_rgb8_rgba8") || !hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        VE_LOGE(kTag, "the GL driver lacks RGBA8 or packed depth-stencil render buffers");
        return false;
    }
    glGenFramebuffers(1, &m_uFramebuffer);
    glGenRenderbuffers(1, &m_uColorBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    // Gives the colour buffer its storage, without which the completeness check below would fail.
    // The framebuffer stays bound afterwards, so drawing goes to it.
    if (!resize(width, height))
        return false;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uColorBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        VE_LOGE(kTag, "the off-screen framebuffer is incomplete (status 0x%x)", status);
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

bool HeadlessContext::resize(int width, int height)
{
    // The colour buffer is zero before initFramebuffer() and after deleteFramebuffer().
    if (width <= 0 || height <= 0 || !m_uColorBuffer) {
        VE_LOGE(kTag, "cannot resize the off-screen surface to %d x %d pixels", width, height);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        VE_LOGE(kTag, "an off-screen surface of %d x %d pixels exceeds the driver's %d", width, height, maxSize);
        return false;
    }
    // New storage under the same names keeps the attachments valid, but the old pixels are lost.
    // The viewport is left as it was.
    glBindRenderbuffer(GL_RENDERBUFFER, m_uColorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    if (m_uDepthStencilBuffer) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthStencilBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        VE_LOGE(kTag, "the driver refused %d x %d pixel render buffers (GL error 0x%x)", width, height, error);
        return false;
    }
    // readPixels() checks its bounds against this size, and attachDepthStencil() gives its buffer
    // the same one.
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void HeadlessContext::prepareStencil()
{
    if (s_pCurrent && !s_pCurrent->m_bStencilAsked && s_pCurrent->m_uFramebuffer)
        s_pCurrent->attachDepthStencil();
}

void HeadlessContext::attachDepthStencil()
{
    // Set before the attempt, so a driver that refuses is asked, and logged, only once.
    m_bStencilAsked = true;
    GLint previous = 0;
    // The request may come while another framebuffer is bound, so that binding is put back on both
    // ways out.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &m_uDepthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, m_nWidth, m_nHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    // OpenGL ES 2.0 has no combined attachment point, so the one packed buffer is attached twice.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencilBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencilBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR)
        return;
    VE_LOGE(kTag, "the driver refused a depth and stencil buffer for the off-screen surface (status 0x%x)", status);
    // Detaching both makes the framebuffer colour-only again, so drawing can go on without a
    // stencil. The zeroed name tells resize() and deleteFramebuffer() to pass over the buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteRenderbuffers(1, &m_uDepthStencilBuffer);
    m_uDepthStencilBuffer = 0;
}

HeadlessContext::~HeadlessContext()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    EGLDisplay dpy = display(m_pDisplay);
    if (m_pContext) {
        EGLSurface surface = static_cast<EGLSurface>(m_pSurface);
        // GL names belong to a context, so deleting them while another is current could hit that
        // one's objects. If the switch fails they are left to go with the context, which shares
        // them with no other.
        if (eglMakeCurrent(dpy, surface, surface, static_cast<EGLContext>(m_pContext))) {
            releaseGLResources();
            deleteFramebuffer();
        }
        // EGL puts off destroying a context that is still current, so it is released first.
        // Afterwards the thread has no current context, and another HeadlessContext needs
        // makeCurrent() before more GL calls.
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(dpy, static_cast<EGLContext>(m_pContext));
    }
    if (m_pSurface)
        eglDestroySurface(dpy, static_cast<EGLSurface>(m_pSurface));
}

void HeadlessContext::deleteFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_uFramebuffer);
    glDeleteRenderbuffers(1, &m_uColorBuffer);
    if (m_uDepthStencilBuffer)
        glDeleteRenderbuffers(1, &m_uDepthStencilBuffer);
    m_uFramebuffer = m_uColorBuffer = m_uDepthStencilBuffer = 0;
}

bool HeadlessContext::makeCurrent()
{
    EGLSurface surface = static_cast<EGLSurface>(m_pSurface);
    if (!eglMakeCurrent(display(m_pDisplay), surface, surface, static_cast<EGLContext>(m_pContext))) {
        VE_LOGE(kTag, "EGL cannot make the context current (EGL error 0x%x)", eglGetError());
        return false;
    }
    // The binding is part of the context's state and may have been left on another framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    s_pCurrent = this;
    return true;
}

std::vector<std::uint8_t> HeadlessContext::readPixels(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> pixels;
    // A rectangle that is empty or reaches outside the surface is not clipped: the result is an
    // empty vector.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_nWidth || y + height > m_nHeight)
        return pixels;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    // Leaves no padding between rows, so each takes exactly width * 4 bytes, as
    // readPixelsTopDown() assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    VE_CHECK_GL("reading the off-screen pixels");
    return pixels;
}

// GL returns the bottom row first, so rows are swapped in pairs from the outside in: of five, 0
// goes with 4, 1 with 3, and 2 stays. Only the order of the result changes; y still counts from
// the bottom of the surface.
std::vector<std::uint8_t> HeadlessContext::readPixelsTopDown(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> pixels = readPixels(x, y, width, height);
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // A rejected read comes back empty and has no rows to swap.
    for (int top = 0, bottom = height - 1; top < bottom && !pixels.empty(); ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    return pixels;
}

} // namespace ve
