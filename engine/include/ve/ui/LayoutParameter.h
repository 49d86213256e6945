#pragma once
// How a node keeps its place when its parent is resized: stuck to an edge with a margin, centred, or at a
// fraction of the parent's size, on each axis; optionally stretched with the parent. Layout files attach one
// to a node (Node::setLayoutParameter) and ui::Helper::doLayout follows them.
#include "ve/base/Ref.h"
#include "ve/math/Size.h"
#include "ve/math/Vec2.h"

namespace ve {
class Node;
}

namespace ve::ui {

// Distances from the parent's edges to the node's bounding box, in points.
struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

class LayoutParameter : public Ref {
public:
    // Left and Right keep the margin of the bounding box to that edge; Center keeps the anchor at the parent's
    // centre shifted by the left margin; Percent puts the anchor at a fraction of the parent's width.
    enum class Horizontal { None, Left, Right, Center, Percent };
    // The same upwards: Center shifts by the bottom margin.
    enum class Vertical { None, Bottom, Top, Center, Percent };

    static LayoutParameter* create();

    Horizontal getHorizontal() const { return m_eHorizontal; }
    void setHorizontal(Horizontal rule) { m_eHorizontal = rule; }
    Vertical getVertical() const { return m_eVertical; }
    void setVertical(Vertical rule) { m_eVertical = rule; }
    const Margin& getMargin() const { return m_margin; }
    void setMargin(const Margin& margin) { m_margin = margin; }
    // Fractions of the parent's size for the Percent rules.
    const Vec2& getPercent() const { return m_ptPercent; }
    void setPercent(const Vec2& percent) { m_ptPercent = percent; }
    // The node's width (height) becomes the parent's less the left and right (bottom and top) margins.
    bool isStretchWidth() const { return m_bStretchWidth; }
    void setStretchWidth(bool on) { m_bStretchWidth = on; }
    bool isStretchHeight() const { return m_bStretchHeight; }
    void setStretchHeight(bool on) { m_bStretchHeight = on; }

    // Resizes (when stretching) and moves `node` for a parent of `parentSize`; scale and rotation are
    // respected through the node's bounding box.
    void apply(Node* node, const Size& parentSize) const;

private:
    LayoutParameter() = default;

    Horizontal m_eHorizontal = Horizontal::None;
    Vertical m_eVertical = Vertical::None;
    Margin m_margin;
    Vec2 m_ptPercent{0.5f, 0.5f};
    bool m_bStretchWidth = false;
    bool m_bStretchHeight = false;
};

} // namespace ve::ui
