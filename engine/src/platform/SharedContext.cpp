#include "ve/platform/SharedContext.h"

#include "ExtensionList.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <GLES2/gl2.h>

#include <cstdint>

namespace ve {

namespace {

struct ImageCalls {
    PFNEGLCREATEIMAGEKHRPROC create = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroy = nullptr;
};

const ImageCalls& imageCalls()
{
    static const ImageCalls calls{
        reinterpret_cast<PFNEGLCREATEIMAGEKHRPROC>(eglGetProcAddress("eglCreateImageKHR")),
        reinterpret_cast<PFNEGLDESTROYIMAGEKHRPROC>(eglGetProcAddress("eglDestroyImageKHR")),
    };
    return calls;
}

struct FenceCalls {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
};

const FenceCalls& fenceCalls()
{
    static const FenceCalls calls{
        reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR")),
        reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR")),
        reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR")),
    };
    return calls;
}

} // namespace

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
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context"))
        return nullptr;
    EGLConfig config = EGL_NO_CONFIG_KHR;
    EGLint configId = 0;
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

SharedContext::~SharedContext()
{
    eglDestroyContext(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLContext>(m_pContext));
}

std::unique_ptr<CommandFence> CommandFence::insert()
{
    EGLDisplay dpy = eglGetCurrentDisplay();
    const FenceCalls& calls = fenceCalls();
    EGLSyncKHR sync = EGL_NO_SYNC_KHR;
    if (dpy != EGL_NO_DISPLAY && calls.create && calls.wait && calls.destroy &&
        hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_fence_sync"))
        sync = calls.create(dpy, EGL_SYNC_FENCE_KHR, nullptr);
    if (sync == EGL_NO_SYNC_KHR) {
        glFinish();
        return nullptr;
    }
    // Waiting with EGL_SYNC_FLUSH_COMMANDS_BIT_KHR would flush the waiter's context, not this one.
    glFlush();
    std::unique_ptr<CommandFence> fence(new CommandFence());
    fence->m_pDisplay = dpy;
    fence->m_pSync = sync;
    return fence;
}

bool CommandFence::hasPassed(bool wait)
{
    EGLint result = fenceCalls().wait(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLSyncKHR>(m_pSync), 0,
                                      wait ? EGL_FOREVER_KHR : 0);
    // A failed wait (a display gone) has nothing more to wait for.
    return result != EGL_TIMEOUT_EXPIRED_KHR;
}

CommandFence::~CommandFence()
{
    fenceCalls().destroy(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLSyncKHR>(m_pSync));
}

std::unique_ptr<StorageHold> StorageHold::take(unsigned int texture)
{
    EGLDisplay dpy = eglGetCurrentDisplay();
    EGLContext context = eglGetCurrentContext();
    const ImageCalls& calls = imageCalls();
    if (dpy == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT || !calls.create || !calls.destroy ||
        !hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_gl_texture_2D_image"))
        return nullptr;
    // An image of the texture holds its storage, not the texture object.
    EGLImageKHR image = calls.create(dpy, context, EGL_GL_TEXTURE_2D_KHR,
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
    imageCalls().destroy(static_cast<EGLDisplay>(m_pDisplay), static_cast<EGLImageKHR>(m_pImage));
}

} // namespace ve
