/*
 * Builds a scrolling column of item pictures inside a view laid over a background, then answers
 * touches against it. build() must succeed before the rest has anything to work on: until then
 * fill() returns an empty result, the hit tests miss and highlight() does nothing. fill() puts the
 * same sprites into the column and into the scene's array, and itemAt() and highlight() walk that
 * array, so an item's index there is its number.
 */
#include "ItemPicker.h"

#include "SceneHelpers.h"

#include "ve/base/Array.h"
#include "ve/ui/Scale9Sprite.h"

bool ItemPicker::build(ve::Node* parent, const Layout& layout, const std::function<ve::Vec2(const ve::Size&)>& place,
                       ve::Array* items)
{
    // The background and the view are created before anything is attached, so a null parent or a
    // failed creation returns with the parent untouched.
    ve::Sprite* background = parent ? ve::Sprite::create(layout.pBackground) : nullptr;
    ScrollViewS* scroll = background ? ScrollViewS::create() : nullptr;
    if (!scroll)
        return false;
    m_layout = layout;
    m_pItems = items;
    const ve::Size& bgSize = background->getContentSize();
    background->setPosition(place(bgSize));
    if (layout.bWiderOnEnlargedScreens && isEnlargedScreen())
        background->setScaleX(1.2f);
    parent->addChild(background, 1);
    m_pBackground = background;

    ve::Size viewSize(bgSize.width, bgSize.height - layout.fViewCut);
    scroll->setContentSize(viewSize);
    scroll->setViewSize(viewSize);
    scroll->setTouchEnabled(false);
    scroll->ignoreAnchorPointForPosition(false);
    scroll->setAnchorPoint(ve::Vec2(0.5f, 0.5f));
    scroll->setPosition(background->getPositionX(), background->getPositionY() - 5);
    parent->addChild(scroll, 2, layout.nScrollTag);
    m_pScroll = scroll;

    ve::Node* column = ve::Node::create();
    column->setContentSize(bgSize);
    column->setPosition(0, 0);
    scroll->addChild(column, layout.nColumnZ, layout.nColumnTag);
    m_pColumn = column;
    return true;
}

ItemPicker::Filled ItemPicker::fill(const Items& items)
{
    Filled filled;
    if (!m_pColumn || !m_pItems)
        return filled;
    m_pColumn->removeAllChildrenWithCleanup(true);
    m_pColumn->setPosition(0, 0);
    m_pItems->removeAllObjects();
    const ve::Size& columnSize = m_pColumn->getContentSize();
    ve::Node* previous = nullptr;
    for (int i = 0; i < items.nCount; ++i) {
        ve::Sprite* item = items.fnMake ? items.fnMake(i) : nullptr;
        if (!item && items.bStopAtMissing) {
            filled.bComplete = false;
            break;
        }
        if (!item)
            item = ve::Sprite::create();
        const ve::Size& size = item->getContentSize();
        // Positions are centres, so each step down is half the previous height, the gap and half
        // the new height. In a column 400 high with items of 100 and a gap of 10, the centres are
        // 330, then 220.
        if (previous)
            item->setPosition(columnSize.width / 2, previous->getPositionY() - previous->getContentSize().height / 2 -
                                                        m_layout.fGap - size.height / 2);
        else
            item->setPosition(columnSize.width / 2, columnSize.height - size.height / 2 - 20);
        m_pColumn->addChild(item, m_layout.nItemZ);
        if (ve::Scale9Sprite* frame = ve::Scale9Sprite::create("selected.png")) {
            frame->setContentSize(
                ve::Size(size.width + items.szHighlightGrowth.width, size.height + items.szHighlightGrowth.height));
            frame->setPosition(size.width / 2, size.height / 2);
            frame->setVisible(i == 0);
            item->addChild(frame, 0, m_layout.nHighlightTag);
        }
        m_pItems->addObject(item);
        filled.fHeights += size.height;
        filled.fLastHeight = size.height;
        ++filled.nCount;
        previous = item;
    }
    return filled;
}

bool ItemPicker::contains(ve::Vec2 world) const
{
    // The view's bounding box is in its parent's coordinates, so the world point is converted into
    // that space and not into the view's own.
    ve::Node* parent = m_pScroll ? m_pScroll->getParent() : nullptr;
    return parent && m_pScroll->getBoundingBox().containsPoint(parent->convertToNodeSpace(world));
}

int ItemPicker::itemAt(ve::Vec2 world) const
{
    if (!m_pItems || !contains(world))
        return -1;
    ve::Vec2 inColumn = m_pColumn->convertToNodeSpace(world);
    int hit = -1;
    for (std::size_t i = 0; i < m_pItems->count(); ++i)
        if (static_cast<ve::Node*>(m_pItems->objectAtIndex(i))->getBoundingBox().containsPoint(inColumn))
            hit = static_cast<int>(i);
    return hit;
}

ItemPicker::Scroll ItemPicker::scroll(ve::Vec2 world, float dy, float bound) const
{
    if (!m_pColumn || !contains(world))
        return Scroll::Outside;
    float y = m_pColumn->getPositionY();
    // With a bound of 200, a column at 195 moved by 10 goes to 205 and reports Moved; the next
    // move puts it back to 199. From there it is inside both limits, so the move after that is
    // followed again.
    if (y >= bound) {
        m_pColumn->setPositionY(bound - 1);
        return Scroll::Bounded;
    }
    if (y <= 0) {
        m_pColumn->setPositionY(1);
        return Scroll::Bounded;
    }
    m_pColumn->setPositionY(y + dy);
    return Scroll::Moved;
}

void ItemPicker::highlight(int index) const
{
    if (index < 0 || !m_pItems)
        return;
    // An index past the last item hides every highlight, and an item whose frame picture was
    // missing is skipped.
    for (std::size_t i = 0; i < m_pItems->count(); ++i)
        if (ve::Node* frame = static_cast<ve::Node*>(m_pItems->objectAtIndex(i))->getChildByTag(m_layout.nHighlightTag))
            frame->setVisible(static_cast<int>(i) == index);
}
