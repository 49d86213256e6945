#pragma once
// The layer that holds menu items and turns touches into item presses. It spans the window and ignores
// its anchor point; the game puts it at (0, 0).
//
// A touch that begins on an enabled, visible item (the top-most one under the finger) is claimed and
// swallowed, and the item becomes selected. While the finger moves, whichever item is under it is selected
// (none when it is over no item). On release the item under the finger, if any, is unselected and
// activated; a cancelled touch only unselects. A touch that begins on no item is not claimed, and so goes
// on to the listeners below. A disabled or hidden menu (or one inside a hidden parent) claims nothing.
#include "ve/base/RefPtr.h"
#include "ve/base/Vector.h"
#include "ve/scene/Layer.h"
#include "ve/ui/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace ve {

class Menu : public Layer {
public:
    static Menu* create();
    // Null items are skipped, so a list may end in nullptr.
    static Menu* create(std::initializer_list<MenuItem*> items);
    template <class... Items> static Menu* create(MenuItem* item, Items... more)
    {
        return createWithItems(std::vector<MenuItem*>{item, more...});
    }
    static Menu* createWithArray(const Vector<MenuItem>& items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    // The item held by the finger, or null.
    MenuItem* getSelectedItem() const { return m_pSelectedItem.get(); }

    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Menu() = default;

private:
    // The top-most enabled, visible item under a world point.
    MenuItem* itemForTouch(const Touch* touch);
    void select(MenuItem* item);

    // Retained: an item removed while held stays safe to unselect.
    RefPtr<MenuItem> m_pSelectedItem;
    bool m_bEnabled = true;
    bool m_bTracking = false;
};

} // namespace ve
