#pragma once
// A menu item that steps through two or more items (its states), showing the selected one. Activating it
// moves to the next state first and then calls its callback, so the callback reads the new index.
#include "ve/base/Vector.h"
#include "ve/ui/MenuItem.h"

#include <vector>

namespace ve {

class MenuItemToggle : public MenuItem {
public:
    // Null items are skipped, so a list may end in nullptr; fails without items.
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, const std::vector<MenuItem*>& items);
    template <class... Items>
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, MenuItem* item, Items... more)
    {
        return createWithCallback(callback, std::vector<MenuItem*>{item, more...});
    }

    // Shows the item at the index; an index out of range is ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return m_nSelectedIndex; }
    MenuItem* getSelectedItem() const { return m_vSubItems.at(m_nSelectedIndex); }
    const Vector<MenuItem>& getSubItems() const { return m_vSubItems; }
    void addSubItem(MenuItem* item);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getContentDescription() const override;

protected:
    MenuItemToggle() = default;

private:
    Vector<MenuItem> m_vSubItems;
    unsigned m_nSelectedIndex = 0;
};

} // namespace ve
