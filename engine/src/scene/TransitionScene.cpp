#include "ve/scene/TransitionScene.h"

#include "ve/base/Log.h"
#include "ve/base/Scheduler.h"
#include "ve/events/EventDispatcher.h"
#include "ve/scene/Director.h"

#include <algorithm>

namespace ve {

TransitionScene::~TransitionScene()
{
    safeRelease(m_pInScene);
    safeRelease(m_pOutScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene)
{
    if (!inScene) {
        // A scene factory that failed: without this line the change would just not happen.
        VE_LOGE("scene", "%s: no scene to change to", getTypeName().c_str());
        return false;
    }
    if (!Scene::init())
        return false;
    m_fDuration = std::max(duration, 0.0f);
    m_pInScene = inScene;
    m_pInScene->retain();
    m_pOutScene = Director::getInstance()->getRunningScene();
    safeRetain(m_pOutScene);
    return true;
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (m_pOutScene)
        m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt)
{
    if (m_bFinished)
        return;
    m_fElapsed += dt;
    m_fProgress = m_fDuration > 0 ? std::min(m_fElapsed / m_fDuration, 1.0f) : 1.0f;
    if (m_fProgress >= 1.0f)
        finish();
}

void TransitionScene::finish()
{
    unscheduleUpdate();
    // A scene change that came while this one ran (another transition, whose out scene this is) has taken
    // the screen over: handing the in scene to the director now would undo it.
    if (Director::getInstance()->getRunningScene() != this)
        return;
    m_bFinished = true;
    Scene* inScene = m_pInScene;
    inScene->retain();
    Director::getInstance()->finishTransition(inScene);
    inScene->release();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (m_pOutScene) {
        m_pOutScene->onExit();
        m_pOutScene->cleanup();
        safeRelease(m_pOutScene);
    }
    if (!m_pInScene)
        return;
    if (m_bFinished) {
        m_pInScene->onEnterTransitionDidFinish();
        return;
    }
    // Cut short by another scene change (or a reset): the in scene never takes over, so it leaves with
    // this one instead of staying entered after its last owner lets it go.
    m_pInScene->onExitTransitionDidStart();
    m_pInScene->onExit();
    m_pInScene->cleanup();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    if (m_pOutScene)
        m_pOutScene->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    drawTransition(renderer, parentTransform, parentDirty);
}

void TransitionScene::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (m_fProgress < kInSceneShownAt && m_pOutScene)
        m_pOutScene->visit(renderer, parentTransform, parentDirty);
    else
        m_pInScene->visit(renderer, parentTransform, parentDirty);
    Scene::visit(renderer, parentTransform, parentDirty);
}

} // namespace ve
