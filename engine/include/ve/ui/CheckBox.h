#pragma once
// A check box: a box picture with a cross picture over it while selected. A tap that ends inside toggles it
// and then reports SELECTED or UNSELECTED to its one selection handler; setSelected changes it silently. The
// content size is the box picture's.
#include "ve/ui/Widget.h"

#include <functional>
#include <string>

namespace ve {
class Sprite;
}

namespace ve::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    // Pictures are files found through the search paths; one that cannot be loaded shows nothing.
    static CheckBox* create(const std::string& background, const std::string& cross);

    void loadTextures(const std::string& background, const std::string& cross);
    const std::string& getBackgroundFile() const { return m_strBackground; }

    bool isSelected() const { return m_bSelected; }
    void setSelected(bool selected);
    // One handler; a new one replaces the old, an empty one removes it.
    void addEventListener(EventCallback callback) { m_fnEvent = std::move(callback); }

    Sprite* getBackgroundSprite() const { return m_pBackground; }
    Sprite* getCrossSprite() const { return m_pCross; }

    void setContentSize(const Size& size) override;
    std::string getContentDescription() const override { return m_strBackground; }

    bool init() override;

protected:
    CheckBox() = default;
    void releaseUpEvent() override;

private:
    Sprite* replacePicture(Sprite* old, const std::string& file);

    Sprite* m_pBackground = nullptr;
    Sprite* m_pCross = nullptr;
    std::string m_strBackground;
    EventCallback m_fnEvent;
    bool m_bSelected = false;
};

} // namespace ve::ui
