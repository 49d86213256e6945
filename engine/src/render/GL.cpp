#include "ve/render/GL.h"

#include "ve/base/Log.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/Renderer.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"

#include <EGL/egl.h>

namespace ve {

unsigned g_glGeneration = 1;

bool isGLContextCurrent()
{
    // Asked of EGL, which every context of ours is made through (the headless one and the window's): a GL call
    // with no context current is undefined.
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void releaseGLResources()
{
    ImageDecoder::getInstance()->stopUploads();
    Renderer::releaseAllGLObjects();
    AnimationCache::getInstance()->removeAllAnimations();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    ++g_glGeneration;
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
