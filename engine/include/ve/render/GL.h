#pragma once
// OpenGL ES 2.0 as the engine uses it: the headers, error checks in debug builds, and the lifetime of the GL
// objects that the renderer and the caches keep from frame to frame.
//
// GL names belong to the context they were made in. Every object that holds one remembers the GL generation
// it was made in; releaseGLResources() starts a new generation, after which older names are never used or
// deleted again (a new context may hand out the same numbers for its own objects).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace ve {

// Whether a GL context is current on this thread; without one the engine draws and loads nothing.
bool isGLContextCurrent();

// The generation now; read for every sprite drawn, so inline.
extern unsigned g_glGeneration;
inline unsigned getGLGeneration()
{
    return g_glGeneration;
}

// Call while the context that is going away is still current: deletes the renderer's buffers and programs and
// drops every cached texture, sprite frame and animation (their pixels die with the context). Sprites that
// still hold a texture of the old generation draw nothing.
void releaseGLResources();

// Logs one line per pending GL error, naming `where`. Use VE_CHECK_GL, which is free in release builds.
void checkGLError(const char* where);

} // namespace ve

#ifdef NDEBUG
#define VE_CHECK_GL(where) ((void)0)
#else
#define VE_CHECK_GL(where) ::ve::checkGLError(where)
#endif
