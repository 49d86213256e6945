/*
 * Pushes a run of empty batches through the GL driver so that it lets go of what earlier batches
 * held. releaseHeld clears two tiny framebuffers in turn, then flushes, and leaves the caller's
 * framebuffer, colour mask and scissor test as they were. The targets are made on first use and
 * again whenever the GL generation has changed.
 */
#include "ve/render/DriverBatches.h"

namespace ve {

DriverBatches::~DriverBatches()
{
    // Names from an earlier generation may belong to other objects by now, and deleting needs a
    // current context.
    if (m_uGeneration != getGLGeneration() || !isGLContextCurrent())
        return;
    glDeleteFramebuffers(2, m_uFramebuffers);
    glDeleteRenderbuffers(2, m_uRenderbuffers);
}

bool DriverBatches::prepare()
{
    if (m_uGeneration == getGLGeneration())
        return true;
    if (!isGLContextCurrent())
        return false;
    // Two single-pixel targets in turn: the driver starts a new batch only when the target changes.
    GLint previousRenderbuffer = 0;
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGenRenderbuffers(2, m_uRenderbuffers);
    glGenFramebuffers(2, m_uFramebuffers);
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_uRenderbuffers[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 1, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffers[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_uRenderbuffers[i]);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    // Recorded only after the targets are made, so a call without a context leaves the next one
    // free to try again.
    m_uGeneration = getGLGeneration();
    VE_CHECK_GL("making the empty batches' targets");
    return true;
}

void DriverBatches::releaseHeld()
{
    if (!prepare())
        return;
    GLint previousFramebuffer = 0;
    GLboolean colorMask[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // A clear that writes nothing would make no batch.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The scissor box also limits clears and might miss the single pixel.
    glDisable(GL_SCISSOR_TEST);
    for (int i = 0; i < kBatches; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffers[i % 2]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glFlush();
    // The mask goes back only after the last clear, since it applies to whichever framebuffer is
    // bound.
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    VE_CHECK_GL("releasing what the driver's batches held");
}

} // namespace ve
