#include "ve/scene/Director.h"

#include "ve/actions/ActionManager.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/base/AutoreleasePool.h"
#include "ve/base/Scheduler.h"
#include "ve/events/EventDispatcher.h"
#include "ve/platform/FreeMemory.h"
#include "ve/platform/GLView.h"
#include "ve/platform/HeadlessContext.h"
#include "ve/platform/LaunchHeap.h"
#include "ve/render/DriverBatches.h"
#include "ve/render/ImageDecoder.h"
#include "ve/render/Renderer.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionScene.h"

namespace ve {

Director* Director::getInstance()
{
    // Never destroyed: nodes that die during static destruction still reach their managers.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_pScheduler(std::make_unique<Scheduler>()), m_pActionManager(std::make_unique<ActionManager>()),
      m_pEventDispatcher(std::make_unique<EventDispatcher>()), m_pRenderer(std::make_unique<Renderer>()),
      m_pDriverBatches(std::make_unique<DriverBatches>())
{
    m_pScheduler->setFirstStep([manager = m_pActionManager.get()](float dt) { manager->update(dt); });
}

void Director::setOpenGLView(GLView* view)
{
    assignRetained(m_pView, view);
    m_pRenderer->setView(view);
}

void Director::runWithScene(Scene* scene)
{
    if (!scene)
        return;
    if (m_pRunningScene || m_pNextScene) {
        replaceScene(scene);
        return;
    }
    assignRetained(m_pNextScene, scene);
    m_bAnimating = true;
    // The first frame waits for the first scene's pictures; the sprites' shader compiles while they decode
    // instead of after them. The fades' program, which the first frame does not draw with, waits for the first
    // fade.
    if (TextureCache::getInstance()->getDecodingCount() > 0) {
        m_pRenderer->prepareSpriteDrawing();
        m_bFadeDrawingToPrepare = true;
    }
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    assignRetained(m_pNextScene, scene);
}

Size Director::getWinSize() const
{
    return m_pView ? m_pView->getWindowSizeInPoints() : Size{};
}

Size Director::getVisibleSize() const
{
    return m_pView ? m_pView->getVisibleSize() : Size{};
}

Vec2 Director::getVisibleOrigin() const
{
    return m_pView ? m_pView->getVisibleOrigin() : Vec2{};
}

void Director::end()
{
    m_bEndRequested = true;
    if (m_pView)
        m_pView->end();
}

void Director::setNextScene()
{
    Scene* next = m_pNextScene;
    m_pNextScene = nullptr; // its reference moves to m_pRunningScene
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    Scene* old = m_pRunningScene;
    m_pRunningScene = next;
    m_pEventDispatcher->setSceneRoot(next);
    // A transition takes the old scene over and exits it itself.
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    next->onEnter();
    if (!nextIsTransition)
        next->onEnterTransitionDidFinish();
    safeRelease(old);
    // A transition holds the old scene on; without one it goes now.
    if (old && !nextIsTransition)
        m_bSceneLeft = true;
}

void Director::releaseUnusedPictures()
{
    TextureCache::getInstance()->removeUnusedTextures();
    // The frame that ends a fade already lets a scene's pictures go; the driver's kept batches, and the heap the
    // driver then gives back, wait for the frame after it.
    m_bDriverBatchesToRelease = true;
}

void Director::finishTransition(Scene* inScene)
{
    Scene* transition = m_pRunningScene;
    inScene->retain();
    m_pRunningScene = inScene;
    m_pEventDispatcher->setSceneRoot(inScene);
    if (transition) {
        transition->onExitTransitionDidStart();
        transition->onExit();
        transition->cleanup();
        transition->release();
        m_bSceneLeft = true;
    }
}

void Director::mainLoop(float dt)
{
    bool switchStarted = false;
    if (m_bAnimating) {
        // The effects the game preloaded decode once its first frame is on screen, not before it, and the
        // headless window's stencil is made then (2.5 ms; a clipping node drawn before makes it itself): the
        // first scene's second frame has the time for it, a scene switch's frames less so. The launch's room ends
        // after it. The uploading thread makes its context then too (on that thread), before the first switch.
        if (m_nTotalFrames > 0) {
            SimpleAudioEngine::decodePreloadedEffects();
            HeadlessContext::prepareStencil();
            endLaunchHeap();
            ImageDecoder::getInstance()->prepareUploads();
        }
        m_fDeltaTime = dt;
        m_pScheduler->update(dt);
        m_pEventDispatcher->dispatchCustomEvent(EventDispatcher::kEventAfterUpdate);
        const bool sceneChanged = m_pNextScene != nullptr;
        switchStarted = sceneChanged;
        if (sceneChanged)
            setNextScene();
        // Pictures decoded in the background since the last frame are uploaded before anything is drawn. A
        // fade between scenes draws little and leaves the frame its time; a scene's own frames keep theirs.
        bool switching = dynamic_cast<TransitionScene*>(m_pRunningScene) != nullptr;
        if (switching && !sceneChanged && m_bFadeDrawingToPrepare) {
            // The fades' program compiles in the first fade's second frame, the first to draw the fade, which
            // uploads nothing in exchange: the scene's own frames (the menu's) have no time for it, the frame
            // that builds the next scene has enough to do, and the launch would count it in its start.
            m_bFadeDrawingToPrepare = false;
            m_pRenderer->prepareFadeDrawing();
        } else {
            TextureCache::getInstance()->uploadDecoded(switching ? TextureCache::kSwitchUploadBudgetBytes
                                                                 : TextureCache::kUploadBudgetBytes);
        }
        m_pRenderer->beginFrame();
        // What lies wholly outside the window is not drawn.
        if (Size win = getWinSize(); win.width > 0 && win.height > 0)
            m_pRenderer->setCullRect({Vec2{}, win});
        if (m_pRunningScene)
            m_pRunningScene->visit(*m_pRenderer, AffineTransform::identity(), false);
        m_pRenderer->render();
        ++m_nTotalFrames;
    }
    AutoreleasePool::current().drain();
    // After the drain: the last of a scene that left this frame may have been waiting in the pool.
    if (m_bDriverBatchesToRelease) {
        m_bDriverBatchesToRelease = false;
        m_pDriverBatches->releaseHeld();
        returnFreeMemory();
    }
    // After that release: the pictures let go in the frame before are freed on the uploading thread.
    ImageDecoder::getInstance()->handOverDeletedTextures();
    ImageDecoder::getInstance()->handOverDecoded(switchStarted);
    if (m_bSceneLeft) {
        m_bSceneLeft = false;
        releaseUnusedPictures();
    }
}

void Director::reset()
{
    if (Scene* running = m_pRunningScene) {
        m_pRunningScene = nullptr;
        m_pEventDispatcher->setSceneRoot(nullptr);
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        running->release();
    }
    safeRelease(m_pNextScene);
    m_pScheduler->unscheduleAll();
    m_pActionManager->removeAllActions();
    m_pEventDispatcher->removeAllEventListeners();
    m_pEventDispatcher->setEnabled(true);
    AutoreleasePool::current().drain();
    setOpenGLView(nullptr);
    m_fAnimationInterval = 1.0f / 60;
    m_nTotalFrames = 0;
    m_bFadeDrawingToPrepare = false;
    m_bDisplayStats = false;
    m_bAnimating = true;
    m_bEndRequested = false;
    m_bSceneLeft = false;
}

} // namespace ve
