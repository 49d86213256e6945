#pragma once
// A cream stroke on a dish: an off-screen canvas (a render target) a little larger than the dish, its child
// and centred on it, into which a brush picture is drawn once per finger move, at the finger. Nothing is drawn
// between two moves, so a fast finger leaves separate dabs. The pie's cream and the cake's cream draw their
// strokes with it, each with its own brush animation and scale.
#include "ve/base/RefPtr.h"
#include "ve/math/Vec2.h"
#include "ve/render/RenderTexture.h"

#include <cmath>
#include <cstddef>
#include <vector>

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

    // Canvases made ahead, in a frame with time to spare, for strokes to take: making one has the driver clear
    // (and the system fault in) its storage, about a megabyte, more than the frame of the touch that begins a
    // stroke has time for.
    class Spares {
    public:
        // Makes canvases for a dish of `dish` size until `count` wait.
        void make(ve::Size dish, std::size_t count);
        std::size_t count() const { return m_vCanvases.size(); }
        void clear() { m_vCanvases.clear(); }

    private:
        friend class StrokeCanvas;
        std::vector<ve::RefPtr<StrokeCanvas>> m_vCanvases;
    };

    // A canvas of (dish.w + 20) x (dish.h + 20) whole points, added to the dish at its centre: a spare of that
    // size where one waits, a new one otherwise. Null, with one log line, without a dish or when the render
    // target cannot be made.
    static StrokeCanvas* addTo(ve::Node* dish, int z, int tag, Spares* spares = nullptr);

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
    // A canvas for a dish of `dish` size, in no parent (autoreleased); null when the render target cannot be
    // made.
    static StrokeCanvas* create(ve::Size dish);
    static int side(float dish) { return static_cast<int>(std::trunc(dish + 2 * kMargin)); }

    int m_nDabs = 0;
};
