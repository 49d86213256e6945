#include "SceneHelpers.h"

#include "shared.h"

#include <cstdio>

#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

void addKitchenBackground(ve::Node* layer)
{
    ve::Sprite* background = ve::Sprite::create("kitchen.png");
    if (!background)
        return;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    background->setPosition(win.width / 2, win.height / 2);
    const ve::Size& size = background->getContentSize();
    background->setScale(win.width / size.width, win.height / size.height);
    layer->addChild(background, 0);
}

std::string numberedName(const char* pattern, int n)
{
    char name[64];
    std::snprintf(name, sizeof(name), pattern, n);
    return name;
}

ve::MenuItemToggle* createMusicToggle(const ve::MenuCallback& callback)
{
    ve::MenuItemImage* on = ve::MenuItemImage::create("btn/music_on.png", "btn/music_on.png");
    ve::MenuItemImage* off = ve::MenuItemImage::create("btn/music_off.png", "btn/music_off.png");
    if (!on || !off)
        return nullptr;
    ve::MenuItemToggle* toggle = ve::MenuItemToggle::createWithCallback(callback, {on, off});
    if (toggle && !shared::getInstance()->getMusicEnable())
        toggle->setSelectedIndex(1);
    return toggle;
}

ve::MenuItemImage* createPictureButton(const char* file, const ve::MenuCallback& callback)
{
    ve::MenuItemImage* button = ve::MenuItemImage::create(file, file, callback);
    if (button)
        button->setPressTint(true);
    return button;
}

void placeLeftOf(ve::Node* item, const ve::Node* neighbour)
{
    const ve::Size& size = item->getContentSize();
    if (neighbour) {
        item->setPosition(neighbour->getPositionX() - size.width, neighbour->getPositionY());
        return;
    }
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    item->setPosition(visible.width - size.width, visible.height - size.height / 2);
}

bool isEnlargedScreen()
{
    ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    return visible.height != 768 && visible.width != 2048;
}
