#pragma once
// A cream stroke on a dish: an off-screen canvas (a render target) a little larger than the dish, its child
// and centred on it, into which a brush picture is drawn once per finger move, at the finger. Nothing is drawn
// between two moves, so a fast finger leaves separate dabs. The pie's cream and the cake's cream draw their
// strokes with it, each with its own brush animation and scale.
#include "ve/math/Vec2.h"
#include "ve/render/RenderTexture.h"

#include <cstddef>

namespace ve {
class Sprite;
} // namespace ve

class StrokeCanvas : public ve::RenderTexture {
public:
    // The canvas reaches this far beyond each side of the dish.
    static constexpr float kMargin = 10;
    // The finger paints once it is more than this from where the stroke began.
    static constexpr float kMinDistance = 5;
    // A stroke whose finger never moved and that ended closer than this to its start was a tap.
    static constexpr float kTapDistance = 10;

    // A canvas of (dish.w + 20) x (dish.h + 20) whole points, added to the dish at its centre. Null, with one
    // log line, without a dish or when the render target cannot be made.
    static StrokeCanvas* addTo(ve::Node* dish, int z, int tag);

    // Whether a finger at `at` paints, in a stroke that began at `began`.
    static bool reaches(ve::Vec2 began, ve::Vec2 at) { return began.distance(at) > kMinDistance; }

    // One dab: the brush shows frame `frame` of the animation at `scale`, centred on `inDish` (a point in the
    // dish's own coordinates), and is drawn once into the canvas. The brush belongs to no parent.
    void dab(ve::Sprite* brush, const char* animation, std::size_t frame, float scale, ve::Vec2 inDish);
    int getDabCount() const { return m_nDabs; }

    // The stroke's end. A tap (no move, ended within 10 points) or a stroke that painted nothing leaves the dish
    // and the answer is false; a painted stroke takes `finishedTag` and stays.
    bool finish(bool moved, float distance, int finishedTag);

private:
    StrokeCanvas() = default;

    int m_nDabs = 0;
};
