/*
 * Builds a view on one of two surfaces, an SDL window with its own GL context or a
 * HeadlessContext, and the methods tell them apart by which of m_pWindow and m_pHeadless is set.
 * Creation, resizing and full-screen changes all end in onWindowResized, which measures the real
 * surface and passes its pixels to GLView::setFrameSize. The application's context attributes have
 * to be in place before a window is created, because initWindow reads them at that moment.
 */
#include "GLViewDesktop.h"

#include "ve/base/Log.h"
#include "ve/platform/Application.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/render/GL.h"

#include <SDL.h>

#include <cmath>

namespace ve {

namespace {
const char* kTag = "host";
}

GLViewDesktop* GLViewDesktop::createWithRect(const std::string& title, Rect rect, float frameZoom,
                                             const HostOptions& options)
{
    // A zoom of zero or less counts as 1: a 960 x 640 rect gives 480 x 320 at zoom 0.5 and stays
    // 960 x 640 at zoom 0. The options' size replaces this only when both of its sides are
    // positive.
    Size size = rect.size * (frameZoom > 0 ? frameZoom : 1.0f);
    if (options.windowSize.width > 0 && options.windowSize.height > 0)
        size = options.windowSize;
    // Rounding comes before the check, so a side of 0.4 becomes 0 and is refused, while 0.5
    // becomes 1 and passes.
    size = {std::round(size.width), std::round(size.height)};
    if (size.width < 1 || size.height < 1) {
        VE_LOGE(kTag, "cannot open a view of %g x %g pixels", size.width, size.height);
        return nullptr;
    }

    auto* view = new GLViewDesktop();
    bool made = options.headless ? view->initHeadless(size) : view->initWindow(title, size, options.fullscreen);
    if (!made) {
        // The view is not in the autorelease pool yet, so it is deleted directly; the destructor
        // copes with a window that never got a context.
        delete view;
        return nullptr;
    }
    view->m_strName = title;
    view->m_bFullscreen = options.fullscreen;
    // The surface may differ from the size asked for, so the first frame size is measured before
    // the view reports itself ready.
    view->onWindowResized();
    view->m_bReady = true;
    view->autorelease();
    return view;
}

GLViewDesktop::~GLViewDesktop()
{
    m_pHeadless.reset();
    // The order matters: GL objects can be released only while their context is current, the
    // context is unbound before it is deleted, and the window it was created for goes last.
    if (m_pContext) {
        // The engine's textures, buffers and programs go with the context.
        SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext));
        releaseGLResources();
        SDL_GL_MakeCurrent(m_pWindow, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_pContext));
    }
    if (m_pWindow)
        SDL_DestroyWindow(m_pWindow);
}

bool GLViewDesktop::initWindow(const std::string& title, Size size, bool fullscreen)
{
    const GLContextAttrs& attrs = Application::getGLContextAttrs();
    // SDL keeps these attributes globally and uses them when it creates the window and the
    // context, so they are reset and set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (!m_pWindow) {
        VE_LOGE(kTag, "cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_pContext = SDL_GL_CreateContext(m_pWindow);
    if (!m_pContext) {
        VE_LOGE(kTag, "cannot create an OpenGL ES 2.0 context (RGBA %d%d%d%d, depth %d, stencil %d): %s", attrs.redBits,
                attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits, attrs.stencilBits, SDL_GetError());
        // The window stays in m_pWindow here; createWithRect deletes the failed view, and its
        // destructor closes the window.
        return false;
    }
    SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext));
    return true;
}

bool GLViewDesktop::initHeadless(Size size)
{
    // The off-screen surface always has the buffers the game asks for (RGBA 8, depth 24, stencil 8).
    m_pHeadless = HeadlessContext::create(static_cast<int>(size.width), static_cast<int>(size.height));
    return m_pHeadless != nullptr;
}

void GLViewDesktop::swapBuffers()
{
    if (m_pWindow) {
        SDL_GL_SwapWindow(m_pWindow);
    } else if (m_pHeadless) {
        // Nothing presents an off-screen frame, so nothing would make a software driver catch up: it would
        // keep every queued frame, and the storage of every texture deleted since, until a read-back. The
        // frame is finished here as a window's swap finishes it.
        glFinish();
    }
}

void GLViewDesktop::setViewName(const std::string& name)
{
    GLView::setViewName(name);
    if (m_pWindow)
        SDL_SetWindowTitle(m_pWindow, name.c_str());
}

void GLViewDesktop::setFrameSize(const Size& size)
{
    int w = static_cast<int>(std::round(size.width)), h = static_cast<int>(std::round(size.height));
    if (w < 1 || h < 1)
        return;
    if (m_pHeadless)
        m_pHeadless->resize(w, h);
    else if (m_pWindow)
        SDL_SetWindowSize(m_pWindow, w, h);
    onWindowResized();
}

void GLViewDesktop::onWindowResized()
{
    Size frame;
    if (m_pHeadless) {
        frame = {static_cast<float>(m_pHeadless->getWidth()), static_cast<float>(m_pHeadless->getHeight())};
    } else if (m_pWindow) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &w, &h);
        frame = {static_cast<float>(w), static_cast<float>(h)};
    }
    if (frame.width < 1 || frame.height < 1)
        return; // a minimised window reports nothing useful; keep the last frame
    // The base method is named explicitly because this class's override resizes the surface and
    // calls onWindowResized again, which would recurse without end.
    GLView::setFrameSize(frame);
}

void GLViewDesktop::makeCurrent()
{
    if (m_pHeadless)
        m_pHeadless->makeCurrent();
    else if (m_pWindow)
        SDL_GL_MakeCurrent(m_pWindow, static_cast<SDL_GLContext>(m_pContext));
}

bool GLViewDesktop::setFullscreen(bool fullscreen)
{
    // SDL returns 0 on success. A refusal leaves before m_bFullscreen changes, so the flag keeps
    // describing the actual state.
    if (m_pWindow && SDL_SetWindowFullscreen(m_pWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        VE_LOGE(kTag, "cannot %s full screen: %s", fullscreen ? "go" : "leave", SDL_GetError());
        return false;
    }
    m_bFullscreen = fullscreen;
    onWindowResized();
    return true;
}

Size GLViewDesktop::getWindowSize() const
{
    if (!m_pWindow)
        return m_szFrame;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_pWindow, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GLViewDesktop::windowToFramePixels(Vec2 windowPosition) const
{
    return windowToFramePixels(windowPosition, getWindowSize(), m_szFrame);
}

Vec2 GLViewDesktop::windowToFramePixels(Vec2 windowPosition, Size windowSize, Size drawableSize)
{
    // A window without area would divide by zero, so the point is returned unscaled. Otherwise
    // each axis scales by itself: in an 800 x 600 window with a 1600 x 1200 drawable, (400, 150)
    // becomes (800, 300).
    if (windowSize.width <= 0 || windowSize.height <= 0)
        return windowPosition;
    return {windowPosition.x * drawableSize.width / windowSize.width,
            windowPosition.y * drawableSize.height / windowSize.height};
}

} // namespace ve
