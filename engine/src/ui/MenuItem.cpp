/*
 * A menu entry with a callback, an enabled flag and a selected flag that can tint itself while
 * pressed. selected and unselected only change the look and the flag; the callback runs from
 * activate, and only if the item is enabled.
 */
#include "ve/ui/MenuItem.h"

#include "ve/actions/IntervalActions.h"

namespace ve {

MenuItem* MenuItem::create(const MenuCallback& callback)
{
    MenuItem* item = finishCreate(new MenuItem());
    if (item)
        item->setCallback(callback);
    return item;
}

bool MenuItem::init()
{
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate()
{
    if (!m_bEnabled || !m_fnCallback)
        return;
    // The callback may remove the item from its menu; it stays alive until the call returns.
    retain();
    // A copy is called because the callback may set another one on this item while it runs.
    MenuCallback callback = m_fnCallback;
    callback(this);
    release();
}

void MenuItem::selected()
{
    m_bSelected = true;
    if (m_bPressTint)
        runPressTint(kPressTintColor);
}

void MenuItem::unselected()
{
    m_bSelected = false;
    if (m_bPressTint)
        runPressTint(Color3B::white());
}

void MenuItem::runPressTint(const Color3B& color)
{
    // Stops a tint still under way, so that a quick press and release do not leave two actions
    // changing the colour.
    stopActionByTag(kPressTintActionTag);
    Action* tint = TintTo::create(kPressTintDuration, color.r, color.g, color.b);
    tint->setTag(kPressTintActionTag);
    runAction(tint);
}

void MenuItem::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

} // namespace ve
