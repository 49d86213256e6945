#pragma once
// A cream stroke on a dish: an off-screen canvas (a render target) a little larger than the dish, its child
// and centred on it, into which a brush picture is drawn once per finger move, at the finger. Nothing is drawn
// between two moves, so a fast finger leaves separate dabs. The pie's cream and the cake's cream draw their
// strokes with it, each with its own brush animation and scale.
#include "ve/base/RefPtr.h"
#include "ve/math/Vec2.h"
#include "ve/render/RenderTexture.h"
#include "ve/render/Texture2D.h"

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

    // Canvases made ahead for strokes to take: making one has the driver clear (and the system fault in) its
    // storage, about a megabyte, more than the frame of the touch that begins a stroke has time for. Where the
    // decoder's uploading thread runs, it makes their storage, each canvas taken is asked for again there, and
    // a stroke's end turns one made storage into a canvas, so that no stroke of a visit makes its own; elsewhere
    // they are made here, in a frame with time to spare.
    class Spares {
    public:
        // Keeps `count` canvases for a dish of `dish` size waiting or being made; the first is made here, which
        // readies drawing into targets too.
        void make(ve::Size dish, std::size_t count);
        // Turns one storage the uploading thread has made into a canvas, in a frame with time to spare.
        void prepare();
        std::size_t count() const { return m_vCanvases.size() + m_vStorage.size(); }
        void clear();

    private:
        friend class StrokeCanvas;
        // A canvas for a dish of `dish` size: one that waits, else one of the storage asked for first (waiting
        // for it, which is done long before a finger comes); null when none waits.
        ve::RefPtr<StrokeCanvas> take(ve::Size dish);
        void askForStorage();
        // Takes the first storage over (with `wait`, once it is made) as a canvas that waits; false when there
        // is none or it is not made yet.
        bool adopt(bool wait);

        ve::Size m_dish;
        std::size_t m_uCount = 0;
        std::vector<ve::RefPtr<StrokeCanvas>> m_vCanvases;
        std::vector<ve::RefPtr<ve::Texture2D>> m_vStorage; // being made on the uploading thread, oldest first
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
    // A canvas for a dish of `dish` size, in no parent (autoreleased), drawing into `storage` where given;
    // null when the render target cannot be made.
    static StrokeCanvas* create(ve::Size dish, ve::Texture2D* storage = nullptr);
    static bool fits(ve::Size dish, int wide, int high)
    {
        return wide == side(dish.width) && high == side(dish.height);
    }
    static int side(float dish) { return static_cast<int>(std::trunc(dish + 2 * kMargin)); }

    int m_nDabs = 0;
};
