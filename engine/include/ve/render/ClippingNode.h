#pragma once
// A node whose children are drawn only where its stencil node marks the screen, or only where it does not
// when inverted.
//
// The stencil node is drawn, in the clipping node's space, into the stencil buffer only. With an alpha
// threshold below 1, only the stencil pictures' pixels whose alpha is above the threshold mark; at 1 (the
// default) every pixel of their rectangles does. Clipping nodes nest: an inner one clips within what the outer
// ones let through, up to the stencil buffer's 8 levels (deeper ones draw unclipped, with one log line).
// Without a stencil, or with a hidden one, an inverted node draws its children everywhere and a plain one
// draws nothing.
//
// The stencil is retained and is no child: it is entered and exited with the clipping node.
#include "ve/scene/Node.h"

namespace ve {

class GLProgram;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return m_pStencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool inverted) { m_bInverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    ClippingNode() = default;

private:
    struct StencilState {
        bool enabled = false;
        int writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, depthFail = 0, pass = 0;
    };
    // Gives the stencil's sprites the alpha-test program (or takes it away again at threshold 1).
    void applyAlphaTest(Node* node);
    void onBeforeStencil(Renderer& renderer, bool inverted);
    void onAfterStencil();
    void onAfterContent();

    Node* m_pStencil = nullptr;
    GLProgram* m_pAlphaTestProgram = nullptr; // retained
    float m_fAlphaThreshold = 1;
    bool m_bInverted = false;
    bool m_bStencilDrawingReady = false;
    // While its commands run: the layer it uses (-1 when it clips nothing) and the state it replaced.
    int m_nLayer = -1;
    StencilState m_savedState;
};

} // namespace ve
