/*
 * A menu item that steps through a list of sub-items, one at each activation. m_vSubItems holds
 * them all, but just the selected one is attached as a child, and it gives the toggle its size.
 * Pressing is passed on to that one, enabling to the whole list.
 */
#include "ve/ui/MenuItemToggle.h"

#include "ve/base/Log.h"

namespace ve {

MenuItemToggle* MenuItemToggle::createWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items)
{
    auto* toggle = new MenuItemToggle();
    if (!toggle->init()) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    toggle->setCallback(callback);
    for (MenuItem* item : items)
        toggle->addSubItem(item);
    // addSubItem skips nulls, so a list of nothing but nulls fails here too. The toggle is already
    // autoreleased and must not be deleted.
    if (toggle->m_vSubItems.size() == 0) {
        VE_LOGE("menu", "a toggle item needs at least one item");
        return nullptr;
    }
    return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item)
        return;
    m_vSubItems.pushBack(item);
    if (m_vSubItems.size() == 1)
        setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index)
{
    MenuItem* next = m_vSubItems.at(index);
    if (!next)
        return;
    // Has to be fetched before the index changes, or the old item would stay attached.
    MenuItem* current = getSelectedItem();
    if (current && current->getParent() == this && current != next)
        removeChild(current, false);
    m_nSelectedIndex = index;
    if (next->getParent() != this)
        addChild(next);
    const Size& size = next->getContentSize();
    setContentSize(size);
    next->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::activate()
{
    if (!isEnabled())
        return;
    // Wraps at the end, so with three items 2 is followed by 0. The step comes before the
    // callback, which therefore sees the new item.
    setSelectedIndex((m_nSelectedIndex + 1) % static_cast<unsigned>(m_vSubItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem())
        item->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem())
        item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    // Detached items are included, so that one shown later has the right state.
    for (MenuItem* item : m_vSubItems)
        item->setEnabled(enabled);
}

std::string MenuItemToggle::getContentDescription() const
{
    MenuItem* item = getSelectedItem();
    return item ? item->getContentDescription() : std::string();
}

} // namespace ve
