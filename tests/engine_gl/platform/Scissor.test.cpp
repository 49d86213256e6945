#include "ve/platform/GLView.h"
#include "ve/render/RenderCommand.h"
#include "ve/scene/LayerColor.h"

#include "GLFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ve;

namespace {

// Clips its children to a rectangle the way the scroll view does: inside another clipping user the scissor
// becomes the intersection and is put back afterwards; otherwise it is switched on and off again.
class ScissorBox : public Node {
public:
    static ScissorBox* create(const Rect& rect)
    {
        ScissorBox* box = finishCreate(new ScissorBox());
        box->m_rcClip = rect;
        return box;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override
    {
        renderer.addCommand(CustomCommand{[this] { clipOn(); }});
        Node::visit(renderer, parentTransform, parentDirty);
        renderer.addCommand(CustomCommand{[this] { clipOff(); }});
    }

    // What the box found when its drawing began.
    bool sawScissor = false;
    Rect sawRect;

private:
    GLView* view() const { return Director::getInstance()->getOpenGLView(); }
    void clipOn()
    {
        sawScissor = view()->isScissorEnabled();
        m_bRestore = sawScissor;
        if (sawScissor) {
            m_rcSaved = sawRect = view()->getScissorRect();
            Rect r = m_rcClip.intersection(m_rcSaved);
            view()->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
        } else {
            view()->setScissorEnabled(true);
            view()->setScissorInPoints(m_rcClip.origin.x, m_rcClip.origin.y, m_rcClip.size.width, m_rcClip.size.height);
        }
    }
    void clipOff()
    {
        if (m_bRestore)
            view()->setScissorInPoints(m_rcSaved.origin.x, m_rcSaved.origin.y, m_rcSaved.size.width,
                                       m_rcSaved.size.height);
        else
            view()->setScissorEnabled(false);
    }

    Rect m_rcClip;
    Rect m_rcSaved;
    bool m_bRestore = false;
};

using ScissorTest = GLFixture;

TEST_F(ScissorTest, NestedRectanglesIntersectAndAreRestoredAtEveryViewScale)
{
    // Points per pixel: 1, and 2 (a design twice the surface's size), so the view's conversion counts.
    for (float k : {1.0f, 2.0f}) {
        scene()->removeAllChildren();
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(kWidth * k, kHeight * k,
                                                                          ResolutionPolicy::ExactFit);
        ScissorBox* outer = ScissorBox::create({20 * k, 20 * k, 100 * k, 80 * k});
        ScissorBox* inner = ScissorBox::create({60 * k, 40 * k, 80 * k, 60 * k});
        inner->addChild(LayerColor::create(kRed));
        outer->addChild(inner);
        // After the inner box: the outer rectangle again.
        LayerColor* strip = LayerColor::create(kGreen, 160 * k, 20 * k);
        strip->setPosition(0, 20 * k);
        outer->addChild(strip);
        scene()->addChild(outer);
        // After both: no scissor.
        LayerColor* corner = LayerColor::create(kBlue, 10 * k, 10 * k);
        scene()->addChild(corner);
        drawFrame();

        EXPECT_FALSE(outer->sawScissor);
        EXPECT_TRUE(inner->sawScissor);
        EXPECT_EQ(inner->sawRect, Rect(20 * k, 20 * k, 100 * k, 80 * k));
        struct Case {
            int x, y;
            Color4B expected;
        } cases[] = {
            {61, 41, kRed},    {119, 99, kRed},   {59, 50, kBlack}, {121, 50, kBlack},
            {70, 101, kBlack}, {70, 39, kGreen},  {21, 21, kGreen}, {21, 35, kGreen},
            {10, 25, kBlack},  {121, 30, kBlack}, {5, 5, kBlue},
        };
        for (const Case& c : cases)
            EXPECT_EQ(pixel(c.x, c.y), c.expected) << "scale " << k << " at " << c.x << ", " << c.y;
        EXPECT_FALSE(Director::getInstance()->getOpenGLView()->isScissorEnabled());
    }
}

} // namespace
