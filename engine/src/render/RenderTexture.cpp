/*
 * Lets drawing go into a texture, which a vertically flipped sprite then shows. begin() and end()
 * only queue commands around a renderer group; onBegin() and onEnd() do the GL work when the
 * renderer reaches them, switching framebuffer, viewport and projection and later putting the
 * saved ones back. Each begin needs its end before the next begin. Outside a frame end() renders
 * at once, while inside one the drawing waits for the frame's own rendering. GL names count only
 * for the context generation they were made in.
 */
#include "ve/render/RenderTexture.h"

#include "ve/base/Log.h"
#include "ve/base/RefPtr.h"
#include "ve/platform/FileUtils.h"
#include "ve/render/Image.h"
#include "ve/render/RenderCommand.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"
#include "ve/render/Texture2D.h"
#include "ve/scene/Director.h"

#include <cstring>

namespace ve {

namespace {

const char* kTag = "render";

// The extension list can be null, which counts as not having the extension.
bool hasExtension(const char* name)
{
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, name) != nullptr;
}

// Binds a framebuffer for a short read or clear and puts the previous one back when it goes.
class FramebufferBinding {
public:
    explicit FramebufferBinding(GLuint framebuffer)
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nPrevious);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    ~FramebufferBinding() { glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nPrevious)); }
    // A copy would put the previous framebuffer back a second time.
    FramebufferBinding(const FramebufferBinding&) = delete;
    FramebufferBinding& operator=(const FramebufferBinding&) = delete;

private:
    GLint m_nPrevious = 0;
};

} // namespace

// Returns an autoreleased target, or null when the size or the driver rules it out; the destructor
// then frees whatever initWithSize() had already made.
RenderTexture* RenderTexture::create(int width, int height, Stencil stencil)
{
    auto* target = new RenderTexture();
    if (!target->initWithSize(width, height, stencil)) {
        delete target;
        return nullptr;
    }
    target->autorelease();
    return target;
}

// Draws into storage when it is given, retaining it, and into a new texture otherwise. Success
// does not imply a framebuffer: without a GL context it also returns true.
bool RenderTexture::initWithSize(int width, int height, Stencil stencil, Texture2D* storage)
{
    if (width < 1 || height < 1) {
        VE_LOGE(kTag, "cannot make a %d x %d render texture", width, height);
        return false;
    }
    m_nWidth = width;
    m_nHeight = height;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({static_cast<float>(width), static_cast<float>(height)});

    if (!isGLContextCurrent()) {
        static bool s_bLogged = false;
        if (!s_bLogged)
            VE_LOGW(kTag, "no GL context: render textures draw nothing");
        s_bLogged = true;
        // An empty sprite of the right size stands in, so layout still works. m_pTexture stays
        // null, which is what draw() checks.
        m_pSprite = Sprite::create();
        m_pSprite->setContentSize(getContentSize());
        m_pSprite->retain();
        return true;
    }

    m_pTexture = storage ? storage : Texture2D::createWithData(nullptr, width, height, true);
    if (!m_pTexture)
        return false;
    m_pTexture->retain();

    // The stencil buffer is packed with depth where the driver can.
    bool packed = hasExtension("GL_OES_packed_depth_stencil");
    if (stencil == Stencil::Kept) {
        // The renderbuffer binding is put back afterwards, so code that had one bound does not
        // notice.
        GLint previousRenderbuffer = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
        glGenRenderbuffers(1, &m_uDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8_OES : GL_STENCIL_INDEX8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    }

    glGenFramebuffers(1, &m_uFramebuffer);
    // Noted before the completeness check: if the driver refuses, the destructor needs a matching
    // generation to delete the names just made.
    m_uGeneration = getGLGeneration();
    {
        // The scope puts the previous framebuffer back before the sprite is made, and on the early
        // return too.
        FramebufferBinding binding(m_uFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
        // A packed buffer holds both depth and stencil, so the same renderbuffer is attached at
        // both points.
        if (packed && m_uDepthStencil)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencil);
        if (m_uDepthStencil)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthStencil);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            VE_LOGE(kTag, "the driver refused a %d x %d render texture (status 0x%x)", width, height, status);
            return false;
        }
    }
    VE_CHECK_GL("making a render texture");

    m_pSprite = Sprite::createWithTexture(m_pTexture);
    if (!m_pSprite)
        return false;
    m_pSprite->retain();
    // GL stores the bottom row of the drawing first, so the sprite is flipped to show it upright.
    m_pSprite->setFlippedY(true);
    m_pSprite->setPosition(width / 2.0f, height / 2.0f);
    // A new texture is created without pixels; this gives it its first defined contents, fully
    // transparent.
    clear(0, 0, 0, 0);
    prepareDrawingIntoTargets();
    return true;
}

void RenderTexture::prepareDrawingIntoTargets()
{
    // A target's pixels are laid out unlike the screen's, and the driver makes its drawing code for each
    // layout at the first draw: the first target made has that done for every target, so that the first
    // picture drawn into one (a cream stroke's first dab) does not.
    static unsigned s_uPreparedGeneration = 0;
    // A new GL context brings a new generation, and the preparation is then done again.
    if (s_uPreparedGeneration == getGLGeneration())
        return;
    s_uPreparedGeneration = getGLGeneration();
    // Going through begin() and end() makes the command run with this target bound, which is the
    // layout to prepare for.
    begin();
    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addCommand(CustomCommand{[renderer]() { renderer->prepareSpriteDrawing(); }});
    end();
}

// After a context change the names no longer belong to this target and may name other objects, so
// they are deleted only in their own generation. Deleting a depth and stencil name of 0 does
// nothing.
RenderTexture::~RenderTexture()
{
    if (hasFramebuffer()) {
        glDeleteFramebuffers(1, &m_uFramebuffer);
        glDeleteRenderbuffers(1, &m_uDepthStencil);
    }
    safeRelease(m_pSprite);
    safeRelease(m_pTexture);
}

bool RenderTexture::hasFramebuffer() const
{
    return m_uFramebuffer != 0 && m_uGeneration == getGLGeneration();
}

void RenderTexture::begin()
{
    beginWith(false, {});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    beginWith(true, {r, g, b, a});
}

// A second begin is ignored altogether, its clear included, so the group stack stays balanced with
// the one end() that is accepted.
void RenderTexture::beginWith(bool clear, const Color4F& color)
{
    if (m_bBegun) {
        VE_LOGE(kTag, "render texture begun twice without end");
        return;
    }
    m_bBegun = true;
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The commands keep the target alive until they have run, even if it is dropped right after end().
    RefPtr<RenderTexture> self(this);
    // Added before the group is pushed, so the target is bound before anything drawn into the
    // group runs.
    renderer->addCommand(CustomCommand{[self, renderer, clear, color]() { self->onBegin(*renderer, clear, color); }});
    renderer->pushGroup();
    // What is drawn into the target is seen through the target's own rectangle, not the window's.
    renderer->setCullRect({0, 0, static_cast<float>(m_nWidth), static_cast<float>(m_nHeight)});
}

void RenderTexture::end()
{
    if (!m_bBegun) {
        VE_LOGE(kTag, "render texture ended without begin");
        return;
    }
    m_bBegun = false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    // The group is closed first, so the command that restores the state comes after everything
    // drawn into it.
    renderer->popGroup();
    RefPtr<RenderTexture> self(this);
    renderer->addCommand(CustomCommand{[self, renderer]() { self->onEnd(*renderer); }});
    // No frame is under way to run the queued commands, so they are run here. A clear() outside a
    // frame has therefore taken effect when it returns.
    if (!renderer->isFrameInProgress()) {
        renderer->render();
        if (m_pTexture)
            renderer->markTargetDrawnOutsideFrame(m_pTexture->getName());
    }
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

// Runs as a queued command. The state is saved before the framebuffer check, so onEnd() can
// restore it in either case. Each target keeps its own copy, so a target begun inside another
// returns to the outer one's framebuffer.
void RenderTexture::onBegin(Renderer& renderer, bool clear, const Color4F& color)
{
    SavedState& s = m_saved;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.projection = renderer.getProjection();
    s.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    s.stencil = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask);
    if (!hasFramebuffer()) {
        // The framebuffer bound now is someone else's (the screen's): the target's drawing must not land there.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    glViewport(0, 0, m_nWidth, m_nHeight);
    renderer.setProjection(
        Mat4::orthographic(0, static_cast<float>(m_nWidth), 0, static_cast<float>(m_nHeight), -1024, 1024));
    // The screen's clipping does not apply to the target.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    if (clear) {
        // The texture holds premultiplied colours.
        glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
        // glClear obeys the write masks; a channel left masked by earlier drawing would keep its
        // old contents.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

// Undoes onBegin(), including the colour mask it closes when there is no framebuffer. Scissor and
// stencil tests are turned on again only if they were on before.
void RenderTexture::onEnd(Renderer& renderer)
{
    const SavedState& s = m_saved;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(s.framebuffer));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    renderer.setProjection(s.projection);
    glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
    if (s.scissor)
        glEnable(GL_SCISSOR_TEST);
    if (s.stencil)
        glEnable(GL_STENCIL_TEST);
}

// Returns four bytes per pixel, bottom row first, or nothing when there is no framebuffer or
// context. It sees only what has been rendered: commands still queued are not in the result.
std::vector<std::uint8_t> RenderTexture::readPixels() const
{
    if (!hasFramebuffer() || !isGLContextCurrent())
        return {};
    // Widened before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_nWidth) * m_nHeight * 4);
    FramebufferBinding binding(m_uFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    VE_CHECK_GL("reading a render texture");
    return pixels;
}

// A relative path is taken as lying under the writable directory.
bool RenderTexture::saveToFile(const std::string& path) const
{
    std::vector<std::uint8_t> pixels = readPixels();
    if (pixels.empty()) {
        VE_LOGE(kTag, "render texture has no pixels to save to %s", path.c_str());
        return false;
    }
    std::string full = FileUtils::isAbsolutePath(path) ? path : FileUtils::getInstance()->getWritablePath() + path;
    return Image::saveToPNG(full, pixels.data(), m_nWidth, m_nHeight, true, true);
}

// The sprite is visited by hand with the target's own transform. Without a texture there is
// nothing to show.
void RenderTexture::draw(Renderer& renderer, const AffineTransform& transform)
{
    if (m_pTexture)
        m_pSprite->visit(renderer, transform, true);
}

std::string RenderTexture::getContentDescription() const
{
    return "render texture " + std::to_string(m_nWidth) + "x" + std::to_string(m_nHeight);
}

} // namespace ve
