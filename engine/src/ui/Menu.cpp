/*
 * A layer that follows one touch at a time over its menu items. A touch that begins on an item
 * starts tracking, moves shift the selection to the item under it, and its end activates the item
 * it is then over. While tracking, the selected item is null whenever the touch is over no usable
 * item.
 */
#include "ve/ui/Menu.h"

#include "ve/events/Touch.h"

namespace ve {

Menu* Menu::create()
{
    return finishCreate(new Menu());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items)
{
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const Vector<MenuItem>& items)
{
    return createWithItems(std::vector<MenuItem*>(items.begin(), items.end()));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items)
{
    Menu* menu = create();
    if (!menu)
        return nullptr;
    for (MenuItem* item : items) {
        if (item)
            menu->addChild(item);
    }
    return menu;
}

bool Menu::init()
{
    if (!Layer::init())
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch)
{
    // The search runs from the last child back, so the order must be current for the frontmost of
    // overlapping items to win.
    sortAllChildren();
    const Vector<Node>& children = getChildren();
    Vec2 location = touch->getLocation();
    for (auto it = children.end(); it != children.begin();) {
        auto* item = dynamic_cast<MenuItem*>(*--it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item)
{
    // Without this, each move within one item would unselect and select it again and restart its
    // tint.
    if (item == m_pSelectedItem.get())
        return;
    if (m_pSelectedItem)
        m_pSelectedItem->unselected();
    m_pSelectedItem = item;
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    // A second touch is refused while the first is tracked.
    if (m_bTracking || !m_bEnabled || !isVisible())
        return false;
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        if (!parent->isVisible())
            return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    m_bTracking = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (m_bTracking)
        select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*)
{
    if (!m_bTracking)
        return;
    // The callback may remove the menu or replace the scene.
    RefPtr<Menu> keep(this);
    select(itemForTouch(touch));
    // The item is held and the tracking state cleared before the callback runs, so the callback
    // finds the menu ready for a new touch.
    RefPtr<MenuItem> item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    m_bTracking = false;
    if (item) {
        // Must come before activate: a toggle switches its sub-item there, and the one that was
        // pressed would stay selected.
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (!m_bTracking)
        return;
    select(nullptr);
    m_bTracking = false;
}

void Menu::onExit()
{
    // A touch held across the exit never ends here: let go of the item so it does not stay pressed.
    if (m_bTracking) {
        select(nullptr);
        m_bTracking = false;
    }
    Layer::onExit();
}

} // namespace ve
