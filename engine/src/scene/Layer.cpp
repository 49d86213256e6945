/*
 * Gives a window-sized node that can pass touches to its own virtual handlers. While touch is on,
 * the layer holds a listener whose callbacks carry a bare pointer to the layer, so the destructor
 * switches touch off before the layer is gone.
 */
#include "ve/scene/Layer.h"

#include "ve/events/EventDispatcher.h"
#include "ve/events/EventListener.h"
#include "ve/scene/Director.h"

namespace ve {

Layer* Layer::create()
{
    return finishCreate(new Layer());
}

Layer::~Layer()
{
    setTouchEnabled(false);
}

bool Layer::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The size is read once, here. Without a view the Director reports an empty size, so the view
    // has to be set first.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (m_pTouchListener) {
            dispatcher->removeEventListener(m_pTouchListener);
            safeRelease(m_pTouchListener);
        }
        return;
    }
    // Enabling twice keeps the one listener; a second would deliver each touch twice.
    if (m_pTouchListener)
        return;
    m_pTouchListener = EventListenerTouchOneByOne::create();
    m_pTouchListener->retain();
    m_pTouchListener->setSwallowTouches(m_bSwallowsTouches);
    m_pTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_pTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_pTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

void Layer::setSwallowsTouches(bool swallow)
{
    // Remembered even without a listener, so it can be set before touch is enabled.
    m_bSwallowsTouches = swallow;
    if (m_pTouchListener)
        m_pTouchListener->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*)
{
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

} // namespace ve
