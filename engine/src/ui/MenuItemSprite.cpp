/*
 * A menu item that shows one of up to three child nodes, for its normal, selected and disabled
 * states. Changes of state and of picture end in updateImagesVisibility, which shows the node
 * chosen by shownImage and hides the others. The normal picture is required at creation and gives
 * the item its size.
 */
#include "ve/ui/MenuItemSprite.h"

#include "ve/base/Log.h"

namespace ve {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback)
{
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback)
{
    if (!normal) {
        VE_LOGE("menu", "a picture menu item needs a normal picture");
        return false;
    }
    if (!MenuItem::init())
        return false;
    setCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// slot refers to one of the three image members, so assigning to it changes the member itself.
// That has to happen before the visibility update, which reads all three.
void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    if (slot == image)
        return;
    if (image) {
        // Lines the picture's lower left corner up with the item's origin, where the touch area
        // also starts.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        if (image->getParent() != this)
            addChild(image);
    }
    if (slot)
        removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_pNormalImage, image);
    // Without a normal picture the item keeps its last size.
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_pSelectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_pDisabledImage, image);
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

Node* MenuItemSprite::shownImage() const
{
    // A disabled item with no disabled picture falls back to the normal one, even while it is
    // selected.
    if (!isEnabled() && m_pDisabledImage)
        return m_pDisabledImage;
    if (isEnabled() && isSelected() && m_pSelectedImage)
        return m_pSelectedImage;
    return m_pNormalImage;
}

void MenuItemSprite::updateImagesVisibility()
{
    Node* shown = shownImage();
    for (Node* image : {m_pNormalImage, m_pSelectedImage, m_pDisabledImage}) {
        if (image)
            image->setVisible(image == shown);
    }
}

std::string MenuItemSprite::getContentDescription() const
{
    Node* shown = shownImage();
    return shown ? shown->getContentDescription() : std::string();
}

} // namespace ve
