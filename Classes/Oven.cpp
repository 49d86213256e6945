/*
 * Builds an oven out of sprites and a timer knob, and holds the steps of its countdown. The knob's
 * value is the remaining time: a kitchen watches it until the player lets go, switches the oven
 * on, then at each tick asks whether time is up and otherwise winds the knob back. At the end the
 * done sound replaces the working one and the door opens. Parts are found by tag under the oven
 * sprite on each use, so a part whose picture is missing is simply skipped.
 */
#include "Oven.h"

#include "AnimatePacker.h"
#include "AppDelegate.h"
#include "ControlPotentiometer.h"
#include "SceneHelpers.h"

#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/Log.h"
#include "ve/events/EventDispatcher.h"
#include "ve/render/Animate.h"
#include "ve/scene/Director.h"

namespace {

constexpr const char* kLogTag = "oven";

constexpr const char* kTurningSound = "sound/kaoxiang_ningkai.mp3";
constexpr const char* kWorkingSound = "sound/kaoxiang_work.mp3";
constexpr const char* kCountdownSound = "sound/kaoxiang_countdown.mp3";
constexpr const char* kDoneSound = "sound/kaoxiang_done.mp3";

constexpr const char* kOvenPicture = "kaoxiang/kaoxiang.png";
constexpr const char* kLightAnimation = "onoff";
constexpr const char* kDoorAnimation = "doorOpen";

// A sprite showing one frame of a cached animation; it stays empty (the sprite logs why) when the animation
// or the frame is missing.
ve::Sprite* spriteWithAnimationFrame(const char* animation, std::size_t frame)
{
    // Made empty first and given its frame afterwards, so a missing animation still yields a
    // sprite that can be placed and tagged.
    ve::Sprite* sprite = ve::Sprite::create();
    if (sprite)
        sprite->setDisplayFrameWithAnimationName(animation, frame);
    return sprite;
}

} // namespace

void Oven::startLoading()
{
    m_pPictures = startLoadingPicture(kOvenPicture);
}

// The values follow the field order of Config: the tags of oven, tray, knob, light and door, then
// the build order and the step. A quarter turn of 0.25 lasts about 63 ticks in the turkey's oven
// and 32 in the pie's.
const Oven::Config Oven::kTurkey{34, 27, 37, 35, 36, true, 0.004f};
const Oven::Config Oven::kPie{23, 24, 25, 26, 27, false, 0.008f};

// The parts hang on the oven sprite, not on the step node, so they move and go with it. The z
// values are the same in both build orders: knob and light 0, tray 1, door 4.
ve::Sprite* Oven::build(ve::Node* stepNode, ve::Ref* target, Control::Handler onKnobChanged,
                        const std::function<void()>& scheduleStep)
{
    ve::Sprite* oven = ve::Sprite::create(kOvenPicture);
    if (!oven || !stepNode) {
        VE_LOGE(kLogTag, "no oven: its picture or its step node is missing");
        return nullptr;
    }
    ve::Size win = ve::Director::getInstance()->getWinSize();
    oven->setPosition(win.width / 2, win.height / 2);
    stepNode->addChild(oven, 2, m_config.nOvenTag);
    m_pOven = oven;
    // Has to follow the assignment of m_pOven, because the listener is bound to that sprite.
    listenForForeground();

    if (m_config.bTrayFirst) {
        addTray();
        addKnob(target, onKnobChanged);
        addLight();
        scheduleStep();
        addDoor();
    } else {
        addKnob(target, onKnobChanged);
        scheduleStep();
        addDoor();
        addTray();
        addLight();
    }
    return oven;
}

Oven::~Oven()
{
    // The listener's callback holds a plain pointer to this oven, so it must be gone before the
    // oven is.
    ve::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pForegroundListener.get());
}

void Oven::listenForForeground()
{
    ve::EventDispatcher* dispatcher = ve::Director::getInstance()->getEventDispatcher();
    // Drops the listener of an earlier build, so that building twice does not start the working
    // sound twice on returning to the app.
    dispatcher->removeEventListener(m_pForegroundListener.get());
    m_pForegroundListener = ve::EventListenerCustom::create(AppDelegate::kEventForeground, [this](ve::EventCustom*) {
        if (m_bWorking)
            ve::SimpleAudioEngine::getInstance()->playEffect(kWorkingSound, true);
    });
    // Bound to the oven sprite: it hears nothing while the oven is off the screen, and goes with it.
    dispatcher->addEventListenerWithSceneGraphPriority(m_pForegroundListener.get(), m_pOven.get());
}

// The tray is two pictures, a back and a front, at the same z. The back one alone carries the tray
// tag, so getTray() returns it, and a dish added to it shares its 0.6 scale.
void Oven::addTray()
{
    const ve::Size& oven = m_pOven->getContentSize();
    if (ve::Sprite* back = ve::Sprite::create("kaoxiang/kaopan1.png")) {
        back->setScale(0.6f);
        back->setPosition(oven.width / 2 - 50, oven.height / 2);
        m_pOven->addChild(back, 1, m_config.nTrayTag);
    }
    if (ve::Sprite* front = ve::Sprite::create("kaoxiang/kaopan2.png")) {
        front->setScale(0.6f);
        // The front is set lower by half its unscaled height less 20: one 100 high stands 30 below
        // the oven's middle.
        front->setPosition(oven.width / 2 - 50, oven.height / 2 - front->getContentSize().height / 2 + 20);
        m_pOven->addChild(front, 1);
    }
}

void Oven::addKnob(ve::Ref* target, Control::Handler onKnobChanged)
{
    ControlPotentiometer* knob =
        ControlPotentiometer::create("kaoxiang/time.png", "kaoxiang/rotate.png", "kaoxiang/rotate.png");
    if (!knob) {
        VE_LOGE(kLogTag, "no timer knob: its pictures are missing");
        return;
    }
    const ve::Size& oven = m_pOven->getContentSize();
    const ve::Size& size = knob->getContentSize();
    knob->setPosition(oven.width - size.width / 2 - 20, oven.height - size.height - 50);
    m_pOven->addChild(knob, 0, m_config.nKnobTag);
    // The handler runs on changes made by code as well as by the finger, so the countdown's own
    // setValue() calls reach it too.
    knob->addTargetWithActionForControlEvents(target, onKnobChanged, Control::ValueChanged);
}

void Oven::addLight()
{
    // Frame 0 is the light switched off; switchOn() shows frame 1.
    ve::Sprite* light = spriteWithAnimationFrame(kLightAnimation, 0);
    if (!light)
        return;
    const ve::Size& oven = m_pOven->getContentSize();
    light->setPosition(oven.width / 2 - 50, oven.height / 2 - light->getContentSize().height - 15);
    m_pOven->addChild(light, 0, m_config.nLightTag);
}

void Oven::addDoor()
{
    ve::Sprite* door = spriteWithAnimationFrame(kDoorAnimation, 0);
    if (!door)
        return;
    const ve::Size& oven = m_pOven->getContentSize();
    door->setPosition(oven.width / 2, oven.height / 2);
    m_pOven->addChild(door, 4, m_config.nDoorTag);
}

ve::Sprite* Oven::getTray() const
{
    return m_pOven ? dynamic_cast<ve::Sprite*>(m_pOven->getChildByTag(m_config.nTrayTag)) : nullptr;
}

ControlPotentiometer* Oven::getKnob() const
{
    // Null before building and when the knob's pictures were missing; the timer methods below each
    // test for it.
    return m_pOven ? dynamic_cast<ControlPotentiometer*>(m_pOven->getChildByTag(m_config.nKnobTag)) : nullptr;
}

ve::Sprite* Oven::getLight() const
{
    return m_pOven ? dynamic_cast<ve::Sprite*>(m_pOven->getChildByTag(m_config.nLightTag)) : nullptr;
}

ve::Sprite* Oven::getDoor() const
{
    return m_pOven ? dynamic_cast<ve::Sprite*>(m_pOven->getChildByTag(m_config.nDoorTag)) : nullptr;
}

void Oven::clampKnob()
{
    ControlPotentiometer* knob = getKnob();
    // Setting the value raises the change again; the second call finds it in range and stops there.
    if (knob && knob->getValue() > kLongestSetting)
        knob->setValue(kLongestSetting);
}

bool Oven::watchKnob()
{
    ControlPotentiometer* knob = getKnob();
    if (!knob)
        return false;
    if (knob->isSelected() && knob->getValue() <= 0) {
        ve::SimpleAudioEngine::getInstance()->playEffect(kTurningSound);
        return false;
    }
    return !knob->isSelected() && knob->getValue() > kStartThreshold;
}

void Oven::switchOn()
{
    if (ve::Sprite* light = getLight())
        light->setDisplayFrameWithAnimationName(kLightAnimation, 1);
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    // Ends the turning sound from watchKnob(). It must come before the two sounds below, or it
    // would silence them as well.
    audio->stopAllEffects();
    audio->playEffect(kWorkingSound, true);
    audio->playEffect(kCountdownSound);
    m_bWorking = true;
}

// A missing knob gives false, so without one the time never runs out.
bool Oven::isTimeUp()
{
    ControlPotentiometer* knob = getKnob();
    if (!knob || knob->getValue() > 0)
        return false;
    knob->setValue(0);
    return true;
}

// One tick takes a turkey setting of 0.25 to 0.246.
void Oven::runDown()
{
    if (ControlPotentiometer* knob = getKnob())
        knob->setValue(knob->getValue() - m_config.fCountdownStep);
}

void Oven::playDoneSound()
{
    // Cleared so that returning to the app after this point does not bring the working sound back.
    m_bWorking = false;
    ve::SimpleAudioEngine* audio = ve::SimpleAudioEngine::getInstance();
    audio->stopAllEffects();
    audio->playEffect(kDoneSound);
}

void Oven::openDoor()
{
    if (ve::Sprite* light = getLight())
        light->setDisplayFrameWithAnimationName(kLightAnimation, 0);
    ve::Sprite* door = getDoor();
    // The door is left on the animation's last frame because nothing here resets it.
    ve::Animate* opening = AnimatePacker::getInstance()->getAnimate(kDoorAnimation);
    if (door && opening)
        door->runAction(opening);
}
