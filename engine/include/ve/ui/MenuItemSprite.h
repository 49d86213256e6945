#pragma once
// A menu item shown by pictures: the normal one, one while selected (pressed) and one while disabled. A
// missing selected picture leaves the normal one showing while pressed; a missing disabled picture leaves
// the normal one showing while disabled. The item takes the normal picture's content size.
#include "ve/ui/MenuItem.h"

namespace ve {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback);
    // A null normal picture makes the factory fail.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    Node* getNormalImage() const { return m_pNormalImage; }
    Node* getSelectedImage() const { return m_pSelectedImage; }
    Node* getDisabledImage() const { return m_pDisabledImage; }
    // Each picture becomes a child at the item's origin (anchor (0, 0)); the one it replaces is removed.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The picture on show.
    std::string getContentDescription() const override;

protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();
    Node* shownImage() const;

    // Children of the item; the item's child list owns them.
    Node* m_pNormalImage = nullptr;
    Node* m_pSelectedImage = nullptr;
    Node* m_pDisabledImage = nullptr;
};

} // namespace ve
