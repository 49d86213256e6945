/*
 * Maps between the pixels of the frame and the points a scene is laid out in.
 * updateDesignResolution() derives the scales, the window size in points and the viewport origin
 * from the frame size, the design size and the policy; the conversions and the scissor calls read
 * those results. A setter that changes one of the inputs therefore has to run it again.
 */
#include "ve/platform/GLView.h"

#include "ve/base/Log.h"
#include "ve/render/GL.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ve {

namespace {
// A function-local static is built on first use, so a factory can be installed even during static
// initialisation.
GLView::Factory& installedFactory()
{
    static GLView::Factory factory;
    return factory;
}
} // namespace

GLView* GLView::create(const Size& frameSize)
{
    auto* view = new GLView();
    view->m_szFrame = frameSize;
    view->m_szDesign = frameSize;
    view->updateDesignResolution();
    view->autorelease();
    return view;
}

void GLView::setFactory(Factory factory)
{
    installedFactory() = std::move(factory);
}

GLView* GLView::createWithRect(const std::string& title, Rect rect, float frameZoom)
{
    const Factory& factory = installedFactory();
    if (!factory) {
        VE_LOGE("GLView", "no platform view to open \"%s\" in: the host installs one before launching", title.c_str());
        return nullptr;
    }
    return factory(title, rect, frameZoom);
}

void GLView::setFrameSize(const Size& size)
{
    m_szFrame = size;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0)
        return;
    m_szDesign = {width, height};
    m_ePolicy = policy;
    updateDesignResolution();
}

void GLView::setVisibleWidthRange(float minWidth, float maxWidth)
{
    m_fMinVisibleWidth = std::max(minWidth, 0.0f);
    // A maximum of zero or less means no upper bound; a positive one is raised to the minimum, so
    // the range never inverts.
    m_fMaxVisibleWidth = maxWidth > 0 ? std::max(maxWidth, m_fMinVisibleWidth) : 0;
    updateDesignResolution();
}

void GLView::updateDesignResolution()
{
    // Keeps the last scales when a side is zero, as these sizes are divisors here and the scales
    // are divisors in the conversions.
    if (m_szDesign.width <= 0 || m_szDesign.height <= 0 || m_szFrame.width <= 0 || m_szFrame.height <= 0)
        return;
    float sx = m_szFrame.width / m_szDesign.width;
    float sy = m_szFrame.height / m_szDesign.height;
    m_szWindow = m_szDesign;
    switch (m_ePolicy) {
    case ResolutionPolicy::ExactFit: break;
    // The larger ratio fills the frame on both axes and lets one overflow; ShowAll takes the
    // smaller, so everything fits.
    case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
    case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
    case ResolutionPolicy::FixedHeight:
        // A 2000x1000 frame with an 800x500 design gives scale 2 and width 1000. A maximum of 900
        // leaves 100 pixels at each side; a minimum of 1250 lowers the scale to 1.6 and leaves 100
        // above and below.
        sx = sy;
        // Rounded up so that a fraction of a point leaves no uncovered strip at the edge.
        m_szWindow.width = std::ceil(m_szFrame.width / sx);
        if (m_fMaxVisibleWidth > 0 && m_szWindow.width > m_fMaxVisibleWidth) {
            m_szWindow.width = m_fMaxVisibleWidth; // bars at the sides
        } else if (m_fMinVisibleWidth > 0 && m_szWindow.width < m_fMinVisibleWidth) {
            m_szWindow.width = m_fMinVisibleWidth; // bars above and below
            sx = sy = m_szFrame.width / m_szWindow.width;
        }
        break;
    case ResolutionPolicy::FixedWidth:
        sy = sx;
        m_szWindow.height = std::ceil(m_szFrame.height / sy);
        break;
    }
    m_fScaleX = sx;
    m_fScaleY = sy;
    // Centre what is drawn inside the frame (ShowAll and a bounded fixed height leave borders; NoBorder crops).
    m_ptViewportOrigin = {(m_szFrame.width - m_szWindow.width * sx) / 2,
                          (m_szFrame.height - m_szWindow.height * sy) / 2};
}

Size GLView::getVisibleSize() const
{
    if (m_ePolicy == ResolutionPolicy::NoBorder)
        return {m_szFrame.width / m_fScaleX, m_szFrame.height / m_fScaleY};
    return m_szWindow;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (m_ePolicy == ResolutionPolicy::NoBorder) {
        Size visible = getVisibleSize();
        // A 1600x900 frame with an 800x600 design has scale 2 and shows 800x450 points, starting
        // at (0, 75).
        return {(m_szWindow.width - visible.width) / 2, (m_szWindow.height - visible.height) / 2};
    }
    return {};
}

Vec2 GLView::convertFramePixelsToPoints(Vec2 pixels) const
{
    // Frame pixels count y down from the top and points count it up, so y is flipped before the
    // border is taken off. The rectangle conversions do not flip: their pixels count from the
    // bottom, as GL's do.
    return {(pixels.x - m_ptViewportOrigin.x) / m_fScaleX,
            (m_szFrame.height - pixels.y - m_ptViewportOrigin.y) / m_fScaleY};
}

Rect GLView::convertPointsToPixels(const Rect& points) const
{
    return {points.origin.x * m_fScaleX + m_ptViewportOrigin.x, points.origin.y * m_fScaleY + m_ptViewportOrigin.y,
            points.size.width * m_fScaleX, points.size.height * m_fScaleY};
}

Rect GLView::convertPixelsToPoints(const Rect& pixels) const
{
    return {(pixels.origin.x - m_ptViewportOrigin.x) / m_fScaleX, (pixels.origin.y - m_ptViewportOrigin.y) / m_fScaleY,
            pixels.size.width / m_fScaleX, pixels.size.height / m_fScaleY};
}

void GLView::setScissorInPoints(float x, float y, float width, float height)
{
    Rect pixels = convertPointsToPixels({x, y, width, height});
    // Rounds the edges, not the size, so neighbouring rectangles share an edge. At scale 1.5 with
    // no border, points 0 to 1 and 1 to 2 become pixels 0 to 2 and 2 to 3.
    long left = std::lround(pixels.getMinX()), bottom = std::lround(pixels.getMinY());
    long right = std::lround(pixels.getMaxX()), top = std::lround(pixels.getMaxY());
    // GL rejects a negative width or height, so such a rectangle becomes an empty one.
    glScissor(static_cast<GLint>(left), static_cast<GLint>(bottom), static_cast<GLsizei>(std::max(right - left, 0L)),
              static_cast<GLsizei>(std::max(top - bottom, 0L)));
}

void GLView::setScissorEnabled(bool enabled)
{
    if (enabled)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
}

bool GLView::isScissorEnabled() const
{
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

Rect GLView::getScissorRect() const
{
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // GL holds whole pixels, so this can differ by a fraction from the points that were set.
    return convertPixelsToPoints({static_cast<float>(box[0]), static_cast<float>(box[1]), static_cast<float>(box[2]),
                                  static_cast<float>(box[3])});
}

} // namespace ve
