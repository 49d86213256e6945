/*
 * Sizes and places a node inside its parent by margins, percentages and one rule per axis.
 * Stretching runs first, since aligning to an edge measures the bounding box that the new size
 * produces.
 */
#include "ve/ui/LayoutParameter.h"

#include "ve/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace ve::ui {

LayoutParameter* LayoutParameter::create()
{
    auto* parameter = new LayoutParameter();
    parameter->autorelease();
    return parameter;
}

void LayoutParameter::apply(Node* node, const Size& parentSize) const
{
    if (!node)
        return;
    if (m_bStretchWidth || m_bStretchHeight) {
        Size size = node->getContentSize();
        // A node scaled to nothing cannot be stretched to a width.
        const float sx = std::fabs(node->getScaleX()), sy = std::fabs(node->getScaleY());
        // The content size is unscaled, so the free space is divided by the scale: parent 200,
        // margins 10 and 10 and scale 2 give 90, which shows as 180.
        if (m_bStretchWidth && sx > 0)
            size.width = std::max(0.0f, parentSize.width - m_margin.left - m_margin.right) / sx;
        if (m_bStretchHeight && sy > 0)
            size.height = std::max(0.0f, parentSize.height - m_margin.bottom - m_margin.top) / sy;
        node->setContentSize(size);
    }

    const Rect box = node->getBoundingBox();
    Vec2 position = node->getPosition();
    switch (m_eHorizontal) {
    case Horizontal::None: break;
    case Horizontal::Left: position.x += m_margin.left - box.getMinX(); break;
    // Moves by the gap between the box's edge and its target, so the anchor does not matter:
    // parent 200, margin 10 and an edge at 150 add 40 to x.
    case Horizontal::Right: position.x += parentSize.width - m_margin.right - box.getMaxX(); break;
    // This sets the node's position, not the middle of its box; the left margin serves as an
    // offset.
    case Horizontal::Center: position.x = parentSize.width / 2 + m_margin.left; break;
    case Horizontal::Percent: position.x = parentSize.width * m_ptPercent.x; break;
    }
    switch (m_eVertical) {
    case Vertical::None: break;
    case Vertical::Bottom: position.y += m_margin.bottom - box.getMinY(); break;
    case Vertical::Top: position.y += parentSize.height - m_margin.top - box.getMaxY(); break;
    case Vertical::Center: position.y = parentSize.height / 2 + m_margin.bottom; break;
    case Vertical::Percent: position.y = parentSize.height * m_ptPercent.y; break;
    }
    node->setPosition(position);
}

} // namespace ve::ui
