/*
 * Helpers the scenes call while building themselves: sound, pictures, buttons, screen measures and
 * node lookups. They keep no state of their own and work through the engine's singletons and the
 * settings in shared. Those that create a node return null when its picture is missing; the
 * background is attached to its parent here, while buttons are returned for the caller to add and
 * place.
 */
#include "SceneHelpers.h"

#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/render/PictureAtlas.h"
#include "ve/render/Sprite.h"
#include "ve/render/SpriteFrame.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Director.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

#include <cstdio>

void startSceneMusic(const char* track, bool releaseOld)
{
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopBackgroundMusic(releaseOld);
    audio->playBackgroundMusic(track, true);
}

void preloadSceneEffects(std::initializer_list<const char*> effects)
{
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    for (const char* effect : effects)
        audio->preloadEffect(effect);
}

ve::Texture2D* startLoadingPicture(const char* file)
{
    if (ve::SpriteFrame* frame = ve::PictureAtlas::getInstance()->frameFor(file))
        return frame->getTexture();
    return ve::TextureCache::getInstance()->addImage(file);
}

ve::Sprite* addWindowBackground(ve::Node* parent, const char* picture)
{
    ve::Sprite* background = ve::Sprite::create(picture);
    if (!background)
        return nullptr;
    ve::Size win = ve::Director::getInstance()->getWinSize();
    const ve::Size& size = background->getContentSize();
    background->setPosition(win.width / 2, win.height / 2);
    // Width and height scale separately, so the window is always filled but the proportions may
    // change: 1000 x 500 in a 2000 x 1500 window gets 2 and 3.
    background->setScale(win.width / size.width, win.height / size.height);
    parent->addChild(background, 0);
    return background;
}

std::string numberedName(const char* pattern, int n)
{
    // Longer results are cut to 63 characters; the pattern must take exactly one int.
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
    // The step is the item's own width, so place buttons from right to left. With a visible area
    // of 1000 x 700, a 100 x 80 item goes to (900, 660) and a 120 wide one beside it to (780,
    // 660).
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
    // Either match is enough to say no: 1024 x 768 and 2048 x 1536 give false, 1136 x 640 gives
    // true.
    return visible.height != 768 && visible.width != 2048;
}

ve::Node* findByTag(ve::Node* root, int tag)
{
    if (!root)
        return nullptr;
    // A child's whole branch is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child. The root's own tag is not tested.
    for (ve::Node* child : root->getChildren()) {
        if (child->getTag() == tag)
            return child;
        if (ve::Node* found = findByTag(child, tag))
            return found;
    }
    return nullptr;
}

ve::Vec2 worldCentre(const ve::Node* node)
{
    const ve::Size& size = node->getContentSize();
    return node->convertToWorldSpace(ve::Vec2(size.width / 2, size.height / 2));
}
