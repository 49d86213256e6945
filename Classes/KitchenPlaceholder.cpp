#include "KitchenPlaceholder.h"

#include "MainScene.h"
#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Menu.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

bool KitchenPlaceholder::initWithMusic(const char* track)
{
    if (!Layer::init())
        return false;
    m_pMusic = track;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    if (ve::Sprite* bg = ve::Sprite::create("kitchen.png")) {
        bg->setPosition(win.width / 2, win.height / 2);
        bg->setScale(win.width / bg->getContentSize().width, win.height / bg->getContentSize().height);
        addChild(bg, 0);
    }

    auto* on = ve::MenuItemImage::create("btn/music_on.png", "btn/music_on.png");
    auto* off = ve::MenuItemImage::create("btn/music_off.png", "btn/music_off.png");
    auto* music = ve::MenuItemToggle::createWithCallback(
        [](ve::Ref* sender) {
            auto* toggle = static_cast<ve::MenuItemToggle*>(sender);
            shared::getInstance()->openMusic(toggle->getSelectedIndex() == 0);
        },
        {on, off});
    auto* home = ve::MenuItemImage::create("btn/main_btn.png", "btn/main_btn.png", [](ve::Ref*) {
        ve::SimpleAudioEngine::getInstance()->stopAllEffects();
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
    });
    if (!music || !home)
        return true;
    if (!shared::getInstance()->getMusicEnable())
        music->setSelectedIndex(1);
    music->setPosition(visible.width - music->getContentSize().width,
                       visible.height - music->getContentSize().height / 2);
    home->setPressTint(true);
    home->setPosition(music->getPositionX() - home->getContentSize().width, music->getPositionY());
    ve::Menu* menu = ve::Menu::create({music, home});
    menu->setPosition(0, 0);
    addChild(menu, 4);
    return true;
}

void KitchenPlaceholder::onEnter()
{
    Layer::onEnter();
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic(m_pMusic, true);
}
