#pragma once
// Getting the software driver to let go of deleted textures.
//
// The driver records each frame's drawing, and each drawing into a render target, as a batch that keeps every
// texture and target it drew with until the driver takes that batch's slot again. It takes the first slot whose
// batch is done, so slots it needed only at a busy moment (a dish's snapshot, a stroke, a frame still rasterising
// when the next one began) keep what they last drew, deleted textures included, until another busy moment:
// after a kitchen 13 to 20 MB for the rest of the run. Empty batches queued behind a frame that is still being
// rasterised find every earlier slot busy and so take each idle one in turn, which lets go of what it kept.
#include "ve/render/GL.h"

namespace ve {

class DriverBatches {
public:
    DriverBatches() = default;
    DriverBatches(const DriverBatches&) = delete;
    DriverBatches& operator=(const DriverBatches&) = delete;
    ~DriverBatches();

    // Call once textures were deleted, after a frame has been drawn and before it is swapped (the frame is the
    // batch the empty ones queue behind). Leaves the bound framebuffer and the GL state as they were.
    void releaseHeld();

private:
    bool prepare();

    // How many empty batches: the driver uses up to five slots in the play-through; the spares cost a few pages.
    static constexpr int kBatches = 8;
    GLuint m_uFramebuffers[2] = {};
    GLuint m_uRenderbuffers[2] = {};
    unsigned m_uGeneration = 0;
};

} // namespace ve
