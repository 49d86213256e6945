#include "ve/render/GL.h"

#include "ve/base/Log.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/Renderer.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"

#include <EGL/egl.h>

namespace ve {

namespace {
unsigned g_generation = 1;
} // namespace

bool isGLContextCurrent()
{
    // Asked of EGL, which every context of ours is made through (the headless one and the window's): a GL call
    // with no context current is undefined.
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

unsigned getGLGeneration()
{
    return g_generation;
}

void releaseGLResources()
{
    Renderer::releaseAllGLObjects();
    AnimationCache::getInstance()->removeAllAnimations();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    ++g_generation;
}

void releaseDeletedTextures()
{
    if (!isGLContextCurrent())
        return;
    GLint framebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    GLuint target = 0, colour = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 1, 1);
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &colour);
    VE_CHECK_GL("releasing deleted textures");
}

void checkGLError(const char* where)
{
    // A lost context can report errors for ever; a handful is enough to see what went wrong.
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            return;
        VE_LOGE("gl", "GL error 0x%04x after %s", error, where);
    }
}

} // namespace ve
