#pragma once
// The item picker of the kitchens: a background picture, a scroll view on it whose own touch handling is off,
// and in the view a column of numbered item pictures stacked from the top, each with a nine-slice
// "selected.png" highlight. The scene keeps the items, the selection and the scroll limit (its own rule of
// the column's extent), and drives the picker from its own touch handlers: a hit test on touch began, the
// scrolling rule on touch moved, the tap rule on touch ended.
//
// The picker holds its nodes (retained) so that it stays safe after the scene dropped the node it was built in.
#include "ScrollViewS.h"

#include "ve/base/RefPtr.h"
#include "ve/math/Size.h"
#include "ve/math/Vec2.h"
#include "ve/render/Sprite.h"

#include <functional>

namespace ve {
class Array;
class Node;
} // namespace ve

class ItemPicker {
public:
    // A touch that ends closer than this to where it began is a tap, not a scroll.
    static constexpr float kTapDistance = 30;

    struct Layout {
        const char* pBackground = "scrollBG.png";
        int nScrollTag = 0;
        int nColumnTag = 0;
        int nHighlightTag = 0;
        // The view is (bg.w, bg.h - fViewCut), 5 points below the background's centre.
        float fViewCut = 16;
        int nColumnZ = 0;
        int nItemZ = 0;
        // Between one picture and the next.
        float fGap = 0;
        // The background is 1.2 times as wide on the enlarged screens.
        bool bWiderOnEnlargedScreens = true;
    };

    // How the items of one fill are made and highlighted.
    struct Items {
        int nCount = 0;
        // Item i, or null when its picture is missing.
        std::function<ve::Sprite*(int index)> fnMake;
        // The highlight is the item's size grown by this.
        ve::Size szHighlightGrowth{10, 10};
        // A missing picture ends the column there; otherwise an empty item keeps its place, so that every
        // index keeps its meaning.
        bool bStopAtMissing = false;
    };

    // What a fill put into the column, for the scene's scroll limit.
    struct Filled {
        int nCount = 0;
        // Sum of the items' heights.
        float fHeights = 0;
        float fLastHeight = 0;
        // False when a missing picture ended the column early.
        bool bComplete = true;
    };

    static bool isTap(ve::Vec2 began, ve::Vec2 ended) { return began.distance(ended) < kTapDistance; }

    // The background goes into `parent` at z 1, placed where `place` says for its size, and the view at z 2
    // with the column in it. False (nothing built) when the background picture is missing. `items` is the
    // scene's retained array of the column's items, which the picker fills.
    bool build(ve::Node* parent, const Layout& layout, const std::function<ve::Vec2(const ve::Size&)>& place,
               ve::Array* items);

    // Empties the column and the items, puts the column back at its top, and stacks the new items from the top
    // (the first 20 points below the column's top edge), with only the first one highlighted.
    Filled fill(const Items& items);

    // The last item whose box holds the world point, when the point is in the view; -1 otherwise.
    int itemAt(ve::Vec2 world) const;
    bool contains(ve::Vec2 world) const;

    enum class Scroll { Outside, Bounded, Moved };
    // The scrolling rule of a move at `world` by `dy`: outside the view nothing happens; a column at the bound
    // or above is put at bound - 1, one at 0 or below at 1 (Bounded: the scene ends this move's handling);
    // otherwise the column follows the finger (Moved). The bounds hold one event late.
    Scroll scroll(ve::Vec2 world, float dy, float bound) const;

    // Only the highlight of that item shows; nothing for a negative index.
    void highlight(int index) const;

    ScrollViewS* getScrollView() const { return m_pScroll.get(); }
    ve::Node* getColumn() const { return m_pColumn.get(); }
    ve::Sprite* getBackground() const { return m_pBackground.get(); }

private:
    Layout m_layout;
    ve::RefPtr<ve::Sprite> m_pBackground;
    ve::RefPtr<ScrollViewS> m_pScroll;
    ve::RefPtr<ve::Node> m_pColumn;
    ve::RefPtr<ve::Array> m_pItems;
};
