/*
 * Checks HeadlessContext on a real GL driver: clears paint known colours, and the pixels are read
 * back as four bytes each, red first. A test creates its context and then calls GL directly, which
 * works because create leaves the context current and its framebuffer bound. Besides drawing, the
 * tests cover the depth and stencil that are added on request, resizing, refused sizes and what is
 * left after destruction.
 */
#include "LogCapture.h"

#include "ve/platform/HeadlessContext.h"
#include "ve/render/GL.h"

#include <gtest/gtest.h>

namespace {

// glClear obeys the scissor test, so this fills the whole framebuffer or, with the test on, just
// the scissor rectangle.
void clearTo(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace

TEST(HeadlessContext, DrawsIntoAFramebufferOfItsSizeAndReadsRowsInBothOrders)
{
    auto context = ve::HeadlessContext::create(8, 4);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(ve::isGLContextCurrent());
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), context->getFramebuffer());

    // Bottom row red, the rest blue.
    clearTo(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom, so y 0 with height 1 is the bottom row.
    glScissor(0, 0, 8, 1);
    clearTo(1, 0, 0, 1);
    glDisable(GL_SCISSOR_TEST);

    std::vector<std::uint8_t> bottomUp = context->readPixels(0, 0, 8, 4);
    std::vector<std::uint8_t> topDown = context->readPixelsTopDown(0, 0, 8, 4);
    ASSERT_EQ(bottomUp.size(), 8u * 4 * 4);
    ASSERT_EQ(topDown.size(), bottomUp.size());
    // Byte 0 is the first pixel's red and byte 2 its blue. Bottom-up starts in the red row,
    // top-down in a blue one.
    EXPECT_EQ(bottomUp[0], 255);
    EXPECT_EQ(bottomUp[2], 0);
    EXPECT_EQ(topDown[0], 0);
    EXPECT_EQ(topDown[2], 255);
    // Three rows of eight pixels at four bytes each are skipped: byte 96 starts the fourth row.
    EXPECT_EQ(topDown[(3 * 8) * 4], 255) << "the last row of the top-down copy is the bottom row";

    // Columns 6 to 9 are asked for, but the surface ends at 7. The read is refused as a whole, not
    // cut to fit.
    EXPECT_TRUE(context->readPixels(6, 0, 4, 1).empty()) << "a rectangle leaving the surface reads nothing";
}

TEST(HeadlessContext, GetsTheDepthAndStencilTheGameAsksForWhenFirstNeeded)
{
    auto context = ve::HeadlessContext::create(4, 4);
    ASSERT_NE(context, nullptr);
    // GL answers these queries for the framebuffer bound at the time, so the context's own has to
    // be bound when this is called.
    auto bits = [](GLenum which) {
        GLint value = 0;
        glGetIntegerv(which, &value);
        return value;
    };
    EXPECT_EQ(bits(GL_RED_BITS), 8);
    EXPECT_EQ(bits(GL_ALPHA_BITS), 8);
    EXPECT_EQ(bits(GL_STENCIL_BITS), 0) << "nothing has asked for a stencil yet";

    // Asked for while another framebuffer is bound (a render target's), the window's gets it and the binding stays.
    GLuint other = 0, color = 0;
    glGenFramebuffers(1, &other);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 2, 2);
    glBindFramebuffer(GL_FRAMEBUFFER, other);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ve::HeadlessContext::prepareStencil();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other);
    // Bound again before the queries below, which would otherwise describe the other framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, context->getFramebuffer());
    glDeleteFramebuffers(1, &other);
    glDeleteRenderbuffers(1, &color);
    // Asking for the stencil brought the depth along.
    EXPECT_EQ(bits(GL_DEPTH_BITS), 24);
    EXPECT_EQ(bits(GL_STENCIL_BITS), 8);

    ASSERT_TRUE(context->resize(16, 8));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
        << "the stencil grows with the colour";
    EXPECT_EQ(bits(GL_STENCIL_BITS), 8);
}

TEST(HeadlessContext, ResizesAndRefusesImpossibleSizes)
{
    LogCapture log;
    EXPECT_EQ(ve::HeadlessContext::create(0, 10), nullptr);
    EXPECT_EQ(log.countTag("headless"), 1u);

    auto context = ve::HeadlessContext::create(4, 4);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->resize(32, 16));
    EXPECT_EQ(context->getWidth(), 32);
    clearTo(0, 1, 0, 1);
    // The last pixel of the new 32 x 16 surface, far outside the old 4 x 4 one: it can be read as
    // green only if the storage really grew.
    std::vector<std::uint8_t> corner = context->readPixels(31, 15, 1, 1);
    ASSERT_EQ(corner.size(), 4u);
    EXPECT_EQ(corner[1], 255);

    // Cleared so that the count below covers this one refusal.
    log.clear();
    EXPECT_FALSE(context->resize(1 << 20, 4));
    EXPECT_EQ(log.countTag("headless"), 1u);
    EXPECT_EQ(context->getWidth(), 32) << "a refused size keeps the old one";
}

TEST(HeadlessContext, LeavesNoContextCurrentWhenDestroyed)
{
    {
        // The inner block ends the context's life before the check after it.
        auto context = ve::HeadlessContext::create(4, 4);
        ASSERT_NE(context, nullptr);
    }
    EXPECT_FALSE(ve::isGLContextCurrent());
}
