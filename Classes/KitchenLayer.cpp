/*
 * Runs the parts that the step-by-step kitchens share. initKitchen lays down the step nodes and
 * the background, and buildOven later puts the oven into one of those nodes. From then on control
 * passes through two timers: update watches the knob each frame until it is set, then hands over
 * to countDown, which ends in the derived kitchen's rotateDone. The remaining methods slide
 * finished steps away and build and serve the corner buttons.
 */
#include "KitchenLayer.h"

#include "EatScene.h"
#include "MainScene.h"
#include "SceneHelpers.h"
#include "shared.h"

#include "ve/actions/ActionComposition.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/scene/Director.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/MenuItemToggle.h"

void KitchenLayer::onEnter()
{
    Layer::onEnter();
    startSceneMusic(m_pMusic, false);
}

void KitchenLayer::rotateValueChanged(ve::Ref*, Control::EventType)
{
    m_oven.clampKnob();
}

void KitchenLayer::update(float)
{
    // False keeps the watch running into the next frame. True swaps the timers, so update stops
    // itself here and the knob is not watched during the countdown.
    if (!m_oven.watchKnob())
        return;
    schedule(&KitchenLayer::countDown, Oven::kTickInterval);
    unscheduleUpdate();
    m_oven.switchOn();
}

void KitchenLayer::countDown(float)
{
    // The check comes before the run-down, so a tick judges the time left by the ticks before it.
    if (m_oven.isTimeUp()) {
        unschedule(&KitchenLayer::countDown);
        rotateDone();
    }
    m_oven.runDown();
}

void KitchenLayer::buildOven(ve::Node* step)
{
    // The cast is needed because the handler is a member of this class while the oven stores the
    // base type's pointer. The lambda leaves the moment of starting update to the oven's build.
    m_oven.build(step, this, static_cast<Control::Handler>(&KitchenLayer::rotateValueChanged),
                 [this] { scheduleUpdate(); });
}

bool KitchenLayer::initKitchen()
{
    if (!Layer::init())
        return false;
    // Steps 1, 2 and 3 get tags 10, 11 and 12. The nodes start empty and share z 1, which keeps
    // them above the background although they are added first.
    for (int step = 1; step <= kStepCount; ++step)
        addChild(ve::Node::create(), 1, kFirstStepTag + step - 1);

    addWindowBackground(this, "kitchen.png");
    // The oven comes in a later step, built in the frame its step arrives: its pictures go up with the
    // kitchen's during the fade, as making a texture that large inside a scene would hold that frame up.
    m_oven.startLoading();
    return true;
}

ve::Node* KitchenLayer::getStepNode(int step) const
{
    if (step < 1 || step > kStepCount)
        return nullptr;
    return getChildByTag(kFirstStepTag + step - 1);
}

void KitchenLayer::slideStep(ve::Node* node, float widths, const std::function<void()>& then, bool remove)
{
    // Without a node nothing is scheduled, so `then` does not run either.
    if (!node)
        return;
    float width = ve::Director::getInstance()->getWinSize().width;
    // Negative x is left: with a window 960 wide and `widths` 1 the node moves by -960.
    ve::MoveBy* slide = ve::MoveBy::create(kSlideDuration, ve::Vec2(-widths * width, 0));
    ve::CallFunc* rebuild = ve::CallFunc::create(then);
    // The removal comes last, so `then` runs while the node is still in the layer and may still
    // look it up.
    if (remove)
        node->runAction(ve::Sequence::create({slide, rebuild, ve::RemoveSelf::create()}));
    else
        node->runAction(ve::Sequence::create({slide, rebuild}));
}

KitchenLayer::CornerButtons KitchenLayer::createCornerButtons(const ve::MenuCallback& onMusic,
                                                              const ve::MenuCallback& onHome) const
{
    CornerButtons corner;
    corner.pMusic = createMusicToggle(onMusic);
    if (corner.pMusic)
        placeLeftOf(corner.pMusic, nullptr);
    corner.pHome = createPictureButton("btn/main_btn.png", onHome);
    // If the switch is missing, pMusic is null here and home takes the corner itself.
    if (corner.pHome)
        placeLeftOf(corner.pHome, corner.pMusic);
    return corner;
}

ve::Node* KitchenLayer::leftmostOf(const CornerButtons& corner)
{
    if (corner.pHome)
        return corner.pHome;
    return corner.pMusic;
}

void KitchenLayer::switchMusic(ve::Ref* toggle)
{
    if (auto* item = dynamic_cast<ve::MenuItemToggle*>(toggle))
        shared::getInstance()->openMusic(item->getSelectedIndex() == 0);
}

void KitchenLayer::goHome()
{
    // Stopped before the fade starts, or a long effect would sound on into the menu.
    ve::SimpleAudioEngine::getInstance()->stopAllEffects();
    ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, MainScene::scene()));
}

void KitchenLayer::goToTable()
{
    ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, EatScene::scene()));
}
