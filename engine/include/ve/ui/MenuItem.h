#pragma once
// A button inside a Menu: it can be enabled or not, is selected while a finger holds it, and calls its
// callback when the menu activates it (the finger was lifted on it).
//
// With press tint on, selecting stops the previous press tint and tints the item to grey (166, 166, 166) over
// 0.1 s; unselecting tints it back to white over 0.1 s. The item cascades its colour and opacity to its
// pictures, so a tint or fade of the item shows on them.
#include "ve/scene/Node.h"

#include <functional>

namespace ve {

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    // The tag of the press-tint action on the item.
    static constexpr int kPressTintActionTag = 0x7e470;
    static constexpr Color3B kPressTintColor{166, 166, 166};
    static constexpr float kPressTintDuration = 0.1f;

    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool init() override;

    void setCallback(const MenuCallback& callback) { m_fnCallback = callback; }
    // Calls the callback with the item as sender, when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_bSelected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }

    void setPressTint(bool on) { m_bPressTint = on; }
    bool isPressTint() const { return m_bPressTint; }

    // The item's content rectangle in its parent's space (its bounding box).
    Rect rect() const { return getBoundingBox(); }
    // Whether a world point lies on the item's content, edges included; follows scale and rotation.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

private:
    void runPressTint(const Color3B& color);

    MenuCallback m_fnCallback;
    bool m_bSelected = false;
    bool m_bEnabled = true;
    bool m_bPressTint = false;
};

} // namespace ve
