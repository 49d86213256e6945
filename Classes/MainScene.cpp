/*
 * Builds the menu from its layout file and routes its input by node tag. init hooks one listener
 * to the buttons and one to the check boxes; menuCallback then changes scene through goToScene or
 * switches the language, and menuToggleCallback sets the music. The stored settings live in
 * `shared`, so the menu reads them back whenever it is built. When the layout can't be loaded,
 * m_pRootNode stays null and a message takes the menu's place.
 */
#include "MainScene.h"

#include "CateScene.h"
#include "EatScene.h"
#include "GoogleAdmob.h"
#include "JuiceScene.h"
#include "PaiScene.h"
#include "PluginManager.h"
#include "SceneHelpers.h"
#include "TurkeyScene.h"
#include "shared.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/Helper.h"
#include "ve/ui/LayoutReader.h"
#include "ve/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLayoutFile = "mainScene/MainLayer.csb";

// These must equal the tags in the layout file. A button whose tag is not listed falls through to
// the default case and does nothing.
enum Tag {
    TagTitle = 11,
    TagEat = 13,
    TagMusic = 16,
    TagChinese = 17,
    TagEnglish = 18,
    TagCate = 19,
    TagJuice = 20,
    TagPai = 21,
    TagTurkey = 22,
};

} // namespace

ve::Scene* MainScene::scene()
{
    return createSceneWithLayer<MainScene>();
}

MainScene* MainScene::create()
{
    return finishCreate(new MainScene());
}

bool MainScene::init()
{
    if (!Layer::init())
        return false;
    // Every menu applies the stored music volume, also one whose layout is missing.
    bool musicOn = shared::getInstance()->getMusicEnable();
    shared::getInstance()->openMusic(musicOn);
    m_pRootNode = ve::ui::LayoutReader::createNodeWithFile(kLayoutFile);
    if (!m_pRootNode) {
        // The reader has logged why; the player is told on screen, where a black menu would leave them stuck.
        showLayoutMessage();
        // Still a success, so that the scene is created and the message is seen.
        return true;
    }
    // The size has to be set before doLayout, which arranges the children relative to it.
    m_pRootNode->setContentSize(ve::Director::getInstance()->getVisibleSize());
    ve::ui::Helper::doLayout(m_pRootNode);
    addChild(m_pRootNode);

    Tool::addButtonTouchEventListener(
        m_pRootNode, [this](ve::Ref* sender, ve::ui::Widget::TouchEventType type) { menuCallback(sender, type); });
    Tool::addCheckBoxTouchEventListener(
        m_pRootNode, [this](ve::Ref* sender, ve::ui::CheckBox::EventType type) { menuToggleCallback(sender, type); });

    // The box is inverted: ticked means music off, so with music on it starts unticked.
    // menuToggleCallback reads it the same way.
    if (auto* musicBox = dynamic_cast<ve::ui::CheckBox*>(m_pRootNode->getChildByName("CheckBox_1")))
        musicBox->setSelected(!musicOn);
    return true;
}

void MainScene::onEnter()
{
    Layer::onEnter();
    startSceneMusic("sound/main_bgmusic.mp3", true);
    if (GoogleAdmob* admob = PluginManager::getIntance()->getGoogleAdmob())
        admob->showBanneAd();
}

void MainScene::goToScene(ve::Scene* (*factory)())
{
    GoogleAdmob* admob = PluginManager::getIntance()->getGoogleAdmob();
    // The factory is called inside the lambda, so the next scene is built only when the change
    // happens, not while the ad is showing. The lambda captures just the function pointer and
    // needs nothing from this layer.
    auto change = [factory] { ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, factory())); };
    if (admob)
        admob->showInterstitialAd(change);
    else
        change();
}

void MainScene::menuCallback(ve::Ref* sender, ve::ui::Widget::TouchEventType type)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    // A button reports several phases of one touch; acting on ENDED alone gives one scene change
    // per tap and ignores a touch that is cancelled.
    if (type != ve::ui::Widget::TouchEventType::ENDED || !node)
        return;
    switch (node->getTag()) {
    case TagEat: goToScene(&EatScene::scene); break;
    case TagChinese:
        shared::getInstance()->setLanguage(shared::Chinese);
        setTileSprite();
        break;
    case TagEnglish:
        shared::getInstance()->setLanguage(shared::English);
        setTileSprite();
        break;
    case TagCate: goToScene(&CateScene::scene); break;
    case TagJuice: goToScene(&JuiceScene::scene); break;
    case TagPai: goToScene(&PaiScene::scene); break;
    case TagTurkey: goToScene(&TurkeyScene::scene); break;
    default: break;
    }
}

void MainScene::menuToggleCallback(ve::Ref* sender, ve::ui::CheckBox::EventType type)
{
    auto* node = dynamic_cast<ve::Node*>(sender);
    if (!node || node->getTag() != TagMusic)
        return;
    // SELECTED is the ticked state and turns the music off.
    shared::getInstance()->openMusic(type != ve::ui::CheckBox::EventType::SELECTED);
}

void MainScene::showLayoutMessage()
{
    const ve::Size visible = ve::Director::getInstance()->getVisibleSize();
    addChild(ve::LayerColor::create({24, 24, 40, 255}, visible.width, visible.height));
    std::string text = std::string("The menu cannot be shown: its layout\n\"") + kLayoutFile +
                       "\"\nis missing or damaged.\n\nThe game's content must be rebuilt\n(./play.sh rebuilds it), "
                       "then start the game again.";
    ve::ui::TextLabel* message = ve::ui::TextLabel::create(text, 4);
    // Without a label the plain coloured layer stays as the whole screen.
    if (!message)
        return;
    // Fits any screen's width; the font stays whole pixels wide on the usual ones.
    message->setScale(std::min(1.0f, visible.width * 0.9f / message->getContentSize().width));
    message->setPosition(visible.width / 2, visible.height / 2);
    message->setName(kLayoutMessageName);
    addChild(message);
}

void MainScene::setTileSprite()
{
    // The title is looked up among the root's direct children only. A missing layout, a missing
    // node or one that is not a sprite leaves the language setting changed and the picture as it
    // was.
    auto* title = m_pRootNode ? dynamic_cast<ve::Sprite*>(m_pRootNode->getChildByTag(TagTitle)) : nullptr;
    if (!title)
        return;
    const char* file =
        shared::getInstance()->getLanguage() == shared::Chinese ? "mainScene/ch_title.png" : "mainScene/en_title.png";
    // Loads the new picture into the existing sprite, so the node keeps its place in the layout.
    title->initWithFile(file);
}
