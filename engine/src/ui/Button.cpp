/*
 * Shows one of three sprites, for the normal, pressed and disabled states. They sit together in
 * m_pPictures, a node centred in the button, so the press zoom scales the pictures without
 * touching the button's own size or the children added by the game. State changes arrive through
 * the two change callbacks and end in showState.
 */
#include "ve/ui/Button.h"

#include "ve/actions/IntervalActions.h"
#include "ve/render/Sprite.h"

namespace ve::ui {

Button* Button::create()
{
    return finishCreate(new Button());
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled)
{
    Button* button = create();
    if (button)
        button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init()
{
    if (!Widget::init())
        return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_pPictures = Node::create();
    m_pPictures->setCascadeColorEnabled(true);
    m_pPictures->setCascadeOpacityEnabled(true);
    // Behind anything the game adds to the button.
    addChild(m_pPictures, -1);
    // Empty sprites fill all three places from the start, so showState works before textures are
    // loaded.
    m_pNormal = replacePicture(nullptr, "", nullptr);
    m_pPressed = replacePicture(nullptr, "", nullptr);
    m_pDisabled = replacePicture(nullptr, "", nullptr);
    setTouchEnabled(true);
    showState();
    return true;
}

// Tries the file, then the fallback's frame, then an empty sprite, so a missing picture still
// leaves something to show and hide.
Sprite* Button::replacePicture(Sprite* old, const std::string& file, Sprite* fallback)
{
    if (old)
        old->removeFromParent();
    Sprite* sprite = file.empty() ? nullptr : Sprite::create(file);
    // The fallback's picture is shared rather than loaded again, so a missing picture is reported once.
    if (!sprite && fallback && fallback->getTexture())
        sprite = Sprite::createWithSpriteFrame(fallback->getSpriteFrame());
    if (!sprite)
        sprite = Sprite::create();
    m_pPictures->addChild(sprite);
    return sprite;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled)
{
    m_strNormal = normal;
    // Loaded first, because the other two fall back on it.
    m_pNormal = replacePicture(m_pNormal, normal, nullptr);
    m_pPressed = replacePicture(m_pPressed, pressed, m_pNormal);
    m_pDisabled = replacePicture(m_pDisabled, disabled, m_pNormal);
    setContentSize(m_pNormal->getContentSize());
    showState();
}

void Button::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    // The node does not exist until init has made it, and a size may be set earlier.
    if (m_pPictures)
        m_pPictures->setPosition(size.width / 2, size.height / 2);
}

void Button::setPressedActionEnabled(bool enabled)
{
    m_bPressedActionEnabled = enabled;
    // Switching off in mid-zoom would otherwise leave the pictures enlarged.
    if (!enabled) {
        m_pPictures->stopActionByTag(kZoomActionTag);
        m_pPictures->setScale(1);
    }
}

void Button::onPressStateChanged()
{
    showState();
    if (!m_bPressedActionEnabled)
        return;
    // A quick press and release would otherwise leave two zooms pulling at the same scale.
    m_pPictures->stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(kZoomDuration, isHighlighted() ? 1 + m_fZoomScale : 1.0f);
    zoom->setTag(kZoomActionTag);
    m_pPictures->runAction(zoom);
}

void Button::onEnabledChanged()
{
    showState();
}

void Button::showState()
{
    // Disabled wins over highlighted, so exactly one of the three sprites is visible.
    const bool pressed = isEnabled() && isHighlighted();
    m_pNormal->setVisible(isEnabled() && !pressed);
    m_pPressed->setVisible(pressed);
    m_pDisabled->setVisible(!isEnabled());
}

} // namespace ve::ui
