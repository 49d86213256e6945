/*
 * Gives a kitchen without steps a screen with music and a way out: initWithMusic builds the
 * background and buttons and keeps the track, which onEnter then starts, so it has to run before
 * the scene is entered.
 */
#include "KitchenPlaceholder.h"

#include "MainScene.h"
#include "SceneHelpers.h"
#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/scene/Director.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

bool KitchenPlaceholder::initWithMusic(const char* track)
{
    if (!Layer::init())
        return false;
    // Only the pointer is kept, so the text must outlive the layer, as a string literal does.
    m_pMusic = track;
    addWindowBackground(this, "kitchen.png");

    ve::Menu* menu = ve::Menu::create();
    menu->setPosition(0, 0);
    ve::MenuItemToggle* music = createMusicToggle([](ve::Ref* sender) {
        shared::getInstance()->openMusic(static_cast<ve::MenuItemToggle*>(sender)->getSelectedIndex() == 0);
    });
    if (music) {
        placeLeftOf(music, nullptr);
        menu->addChild(music);
    }
    auto goHome = [](ve::Ref*) {
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
    };
    if (ve::MenuItemImage* home = createPictureButton("btn/main_btn.png", goHome)) {
        // With no switch, `music` is null and home moves into the corner.
        placeLeftOf(home, music);
        menu->addChild(home);
    }
    addChild(menu, 4);
    return true;
}

void KitchenPlaceholder::onEnter()
{
    Layer::onEnter();
    startSceneMusic(m_pMusic, true);
}
