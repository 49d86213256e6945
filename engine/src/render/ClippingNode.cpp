#include "ve/render/ClippingNode.h"

#include "ve/base/Log.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/render/GLProgram.h"
#include "ve/render/RenderCommand.h"
#include "ve/render/Renderer.h"
#include "ve/render/Sprite.h"

namespace ve {

namespace {

const char* kTag = "render";

// The stencil layer of the innermost clipping node whose commands are running; -1 outside all.
int s_nCurrentLayer = -1;

} // namespace

ClippingNode* ClippingNode::create()
{
    return finishCreate(new ClippingNode());
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    ClippingNode* node = create();
    if (node)
        node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode()
{
    if (m_pStencil && m_pStencil->isRunning())
        m_pStencil->onExit();
    safeRelease(m_pStencil);
    safeRelease(m_pAlphaTestProgram);
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_pStencil)
        return;
    safeRetain(stencil);
    if (m_pStencil && m_pStencil->isRunning())
        m_pStencil->onExit();
    safeRelease(m_pStencil);
    m_pStencil = stencil;
    if (m_pStencil && isRunning() && !m_pStencil->isRunning())
        m_pStencil->onEnter();
}

void ClippingNode::setAlphaThreshold(float threshold)
{
    m_fAlphaThreshold = threshold;
    if (threshold < 1 && !m_pAlphaTestProgram) {
        m_pAlphaTestProgram = GLProgram::create(GLProgram::Type::PositionTextureColorAlphaTest);
        m_pAlphaTestProgram->retain();
    }
    if (m_pAlphaTestProgram)
        m_pAlphaTestProgram->setAlphaThreshold(threshold);
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_pStencil && !m_pStencil->isRunning())
        m_pStencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (m_pStencil)
        m_pStencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart()
{
    if (m_pStencil)
        m_pStencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
    if (m_pStencil && m_pStencil->isRunning())
        m_pStencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (m_pStencil)
        m_pStencil->cleanup();
    Node::cleanup();
}

void ClippingNode::applyAlphaTest(Node* node)
{
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        GLProgram* wanted = m_fAlphaThreshold < 1 ? m_pAlphaTestProgram : nullptr;
        GLProgram* current = sprite->getGLProgram();
        if (current != wanted && (!current || current == m_pAlphaTestProgram))
            sprite->setGLProgram(wanted);
    }
    for (Node* child : node->getChildren())
        applyAlphaTest(child);
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible())
        return;
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted)
            Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    applyAlphaTest(m_pStencil);
    renderer.pushGroup();
    renderer.addCommand(
        CustomCommand{[this, &renderer, inverted = m_bInverted]() { onBeforeStencil(renderer, inverted); }});
    m_pStencil->visit(renderer, parentTransform.concat(getNodeToParentTransform()), true);
    renderer.addCommand(CustomCommand{[this]() { onAfterStencil(); }});
    Node::visit(renderer, parentTransform, parentDirty);
    renderer.addCommand(CustomCommand{[this]() { onAfterContent(); }});
    renderer.popGroup();
}

void ClippingNode::onBeforeStencil(Renderer& renderer, bool inverted)
{
    HeadlessContext::prepareStencil();
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (s_nCurrentLayer + 1 >= bits) {
        static bool s_bLogged = false;
        if (!s_bLogged)
            VE_LOGE(kTag, "clipping nodes nest deeper than the %d stencil bits: drawn unclipped", bits);
        s_bLogged = true;
        m_nLayer = -1;
        // Nothing may reach the stencil buffer; the content is drawn as it is.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    m_nLayer = ++s_nCurrentLayer;

    StencilState& s = m_savedState;
    s.enabled = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &s.func);
    glGetIntegerv(GL_STENCIL_REF, &s.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.pass);

    // This layer's bit starts set everywhere when inverted (the stencil then clears it), clear otherwise.
    auto mask = static_cast<GLuint>(1u << m_nLayer);
    glEnable(GL_STENCIL_TEST);
    // The outermost node owns the whole buffer (the tests below look at the bits up to their own layer only):
    // clearing all of it is a plain clear, where clearing one bit has the driver draw a quad, and make the
    // code for that in the first frame it does.
    glStencilMask(m_nLayer == 0 ? 0xffu : mask);
    glClearStencil(inverted ? static_cast<GLint>(mask) : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    glStencilMask(mask);
    // The stencil's fragments never reach the colour buffer; failing the test is what writes the bit.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, static_cast<GLint>(mask), mask);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    // The stencil's pictures may come long after the node is first drawn (a bite at the table): its program
    // is readied for this state now, so that their first frame does not build it.
    if (!m_bStencilDrawingReady) {
        m_bStencilDrawingReady = true;
        renderer.prepareDrawing(m_pAlphaTestProgram ? m_pAlphaTestProgram
                                                    : renderer.getProgram(GLProgram::Type::PositionTextureColor));
    }
}

void ClippingNode::onAfterStencil()
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m_nLayer < 0)
        return;
    // The content passes where this layer's bit and those of every enclosing clipping node are set.
    auto upToLayer = static_cast<GLuint>((1u << (m_nLayer + 1)) - 1);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(upToLayer), upToLayer);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterContent()
{
    if (m_nLayer < 0)
        return;
    const StencilState& s = m_savedState;
    glStencilFunc(static_cast<GLenum>(s.func), s.ref, static_cast<GLuint>(s.valueMask));
    glStencilOp(static_cast<GLenum>(s.fail), static_cast<GLenum>(s.depthFail), static_cast<GLenum>(s.pass));
    glStencilMask(static_cast<GLuint>(s.writeMask));
    if (!s.enabled)
        glDisable(GL_STENCIL_TEST);
    --s_nCurrentLayer;
    m_nLayer = -1;
}

} // namespace ve
