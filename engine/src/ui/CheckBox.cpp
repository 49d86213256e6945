/*
 * A check box made of two stacked sprites, a background and a cross whose visibility follows the
 * selected flag. Loading textures replaces both sprites and takes the box's size from the
 * background. releaseUpEvent flips the flag and then reports the new state to the callback.
 */
#include "ve/ui/CheckBox.h"

#include "ve/base/RefPtr.h"
#include "ve/render/Sprite.h"

namespace ve::ui {

CheckBox* CheckBox::create()
{
    return finishCreate(new CheckBox());
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross)
{
    CheckBox* box = create();
    if (box)
        box->loadTextures(background, cross);
    return box;
}

bool CheckBox::init()
{
    if (!Widget::init())
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // An empty name gives a sprite without a picture, so both pointers are set before any texture
    // is loaded.
    m_pBackground = replacePicture(nullptr, "");
    m_pCross = replacePicture(nullptr, "");
    m_pCross->setVisible(false);
    setTouchEnabled(true);
    return true;
}

Sprite* CheckBox::replacePicture(Sprite* old, const std::string& file)
{
    if (old)
        old->removeFromParent();
    Sprite* sprite = file.empty() ? nullptr : Sprite::create(file);
    if (!sprite)
        sprite = Sprite::create();
    sprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Behind anything the game adds to the box; the cross over the box.
    addChild(sprite, -1);
    return sprite;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross)
{
    m_strBackground = background;
    m_pBackground = replacePicture(m_pBackground, background);
    m_pCross = replacePicture(m_pCross, cross);
    m_pCross->setVisible(m_bSelected);
    // Comes last so that both new sprites, placed by the old size, are centred again in the new
    // one.
    setContentSize(m_pBackground->getContentSize());
}

void CheckBox::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    for (Sprite* sprite : {m_pBackground, m_pCross})
        if (sprite)
            sprite->setPosition(size.width / 2, size.height / 2);
}

void CheckBox::setSelected(bool selected)
{
    m_bSelected = selected;
    if (m_pCross)
        m_pCross->setVisible(selected);
}

void CheckBox::releaseUpEvent()
{
    setSelected(!m_bSelected);
    if (!m_fnEvent)
        return;
    // The callback may drop the last other reference to the box, or install another callback, so
    // both the box and the function are held here.
    RefPtr<CheckBox> keepAlive(this);
    EventCallback callback = m_fnEvent;
    callback(this, m_bSelected ? EventType::SELECTED : EventType::UNSELECTED);
}

} // namespace ve::ui
