/*
 * Creates a second OpenGL ES context that shares textures and other objects with an existing one,
 * and keeps a texture's storage alive through an EGL image. current() notes the handles on the
 * thread where the source context is current, create() builds on them, and makeCurrent() and
 * release() begin and end the new context's use on a thread.
 */
#include "ve/platform/SharedContext.h"

#include "ExtensionList.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdint>

namespace ve {

namespace {

// The extensions' calls, looked up once.
struct ExtensionCalls {
    PFNEGLCREATEIMAGEKHRPROC createImage = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroyImage = nullptr;
};

const ExtensionCalls& extensionCalls()
{
    static const ExtensionCalls calls{
        reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR")),
        reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR")),
    };
    return calls;
}

} // namespace

// The handles are borrowed: the source context must still exist when create() uses them.
SharedContext::Source SharedContext::current()
{
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
        return {};
    return {eglGetCurrentDisplay(), context};
}

std::unique_ptr<SharedContext> SharedContext::create(const Source& source)
{
    EGLDisplay dpy = static_cast<EGLDisplay>(source.display);
    EGLContext current = static_cast<EGLContext>(source.context);
    if (dpy == EGL_NO_DISPLAY || current == EGL_NO_CONTEXT)
        return nullptr;
    eglBindAPI(EGL_OPENGL_ES_API);
    const char* extensions = eglQueryString(dpy, EGL_EXTENSIONS);
    // makeCurrent() binds the context without a surface, which needs this extension.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return nullptr;
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint configId = 0;
    // The new context takes the source's own config, found by its ID, so that the two can share.
    // An ID of 0 means the source has no config; config then stays EGL_NO_CONFIG_KHR, which needs
    // one of the two extensions below.
    if (eglQueryContext(dpy, current, EGL_CONFIG_ID, &configId) && configId != 0) {
        const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(dpy, wanted, &config, 1, &count) || count != 1)
            return nullptr;
    } else if (!hasExtension(extensions, "EGL_KHR_no_config_context") &&
               !hasExtension(extensions, "EGL_MESA_configless_context")) {
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // Passing current as the share context is what makes the objects common to both.
    EGLContext context = eglCreateContext(dpy, config, current, attributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    std::unique_ptr<SharedContext> shared(new SharedContext());
    shared->m_pDisplay = dpy;
    shared->m_pContext = context;
    return shared;
}

bool SharedContext::makeCurrent()
{
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglMakeCurrent(static_cast<EGLDisplay>(m_pDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(m_pContext));
}

void SharedContext::release()
{
    eglMakeCurrent(static_cast<EGLDisplay>(m_pDisplay), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// If the context is still current on a thread, EGL puts off the real destruction until it is
// released there.
SharedContext::~SharedContext()
{
    eglDestroyContext(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLContext>(m_pContext));
}

std::unique_ptr<StorageHold> StorageHold::take(unsigned int texture)
{
    EGLDisplay dpy = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    const ExtensionCalls& calls = extensionCalls();
    // A looked-up address does not prove support, as eglGetProcAddress may return one for a call
    // the display lacks; hence the extension check as well.
    if (dpy == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT || !calls.createImage || !calls.destroyImage ||
        !hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_gl_texture_2D_image"))
        return nullptr;
    // An image of the texture holds its storage, not the texture object.
    EGLImageKHR image =
        calls.createImage(dpy, context, EGL_GL_TEXTURE_2D_KHR,
                          reinterpret_cast<EGLClientBuffer>(static_cast<std::uintptr_t>(texture)), nullptr);
    if (image == EGL_NO_IMAGE_KHR)
        return nullptr;
    std::unique_ptr<StorageHold> hold(new StorageHold());
    hold->m_pDisplay = dpy;
    hold->m_pImage = image;
    return hold;
}

StorageHold::~StorageHold()
{
    // take() made sure that destroyImage is there before it created the hold.
    extensionCalls().destroyImage(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLImageKHR>(m_pImage));
}

} // namespace ve
