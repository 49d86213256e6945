#pragma once
// The director owns the frame loop: the running scene, the scheduler, the action manager, the event
// dispatcher and the renderer.
//
// One frame (mainLoop): input has been dispatched by the host; the scheduler ticks (actions, updates,
// interval callbacks, queued main-thread functions); the after-update event is raised; a pending scene
// change takes effect; the scene is visited into draw commands and rendered; the autorelease pool drains.
#include "ve/math/Rect.h"

#include <memory>

namespace ve {

class ActionManager;
class DriverBatches;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return m_pScheduler.get(); }
    ActionManager* getActionManager() const { return m_pActionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_pEventDispatcher.get(); }
    Renderer* getRenderer() const { return m_pRenderer.get(); }

    GLView* getOpenGLView() const { return m_pView; }
    void setOpenGLView(GLView* view);

    // The first scene; it becomes the running scene at the next frame.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame; the old one is exited, cleaned up and released. A
    // transition scene carries the change itself.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_pRunningScene; }
    Scene* getNextScene() const { return m_pNextScene; }

    // The window and visible area in design points.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(float seconds) { m_fAnimationInterval = seconds; }
    float getAnimationInterval() const { return m_fAnimationInterval; }
    void setDisplayStats(bool on) { m_bDisplayStats = on; }
    bool isDisplayStats() const { return m_bDisplayStats; }

    // The host stops calling mainLoop while the animation is stopped (in the background).
    void stopAnimation() { m_bAnimating = false; }
    void startAnimation() { m_bAnimating = true; }
    bool isAnimating() const { return m_bAnimating; }
    // Asks the host to end the game loop after this frame.
    void end();
    bool isEndRequested() const { return m_bEndRequested; }

    // One frame of dt seconds; when stopped (background), nothing happens.
    void mainLoop(float dt);
    unsigned getTotalFrames() const { return m_nTotalFrames; }
    float getDeltaTime() const { return m_fDeltaTime; }

    // Called by a transition when it ends: makes its in scene the running scene.
    void finishTransition(Scene* inScene);

    // Drops every scene, schedule, action and listener and forgets the view: a clean slate for tests and
    // for shutting down.
    void reset();

private:
    Director();
    void setNextScene();
    // Once a scene has gone: the textures nothing draws any more leave the cache, and in the next frame the
    // driver's batches, and their memory the heap.
    void releaseUnusedPictures();

    std::unique_ptr<Scheduler> m_pScheduler;
    std::unique_ptr<ActionManager> m_pActionManager;
    std::unique_ptr<EventDispatcher> m_pEventDispatcher;
    std::unique_ptr<Renderer> m_pRenderer;
    std::unique_ptr<DriverBatches> m_pDriverBatches;
    GLView* m_pView = nullptr;
    Scene* m_pRunningScene = nullptr;
    Scene* m_pNextScene = nullptr;
    float m_fAnimationInterval = 1.0f / 60;
    float m_fDeltaTime = 0;
    unsigned m_nTotalFrames = 0;
    bool m_bDisplayStats = false;
    bool m_bDriverBatchesToRelease = false;
    bool m_bAnimating = true;
    bool m_bEndRequested = false;
    bool m_bSceneLeft = false;            // a scene went this frame: its pictures are released after the drain
    bool m_bFadeDrawingToPrepare = false; // in the first fade after a launch that readied the sprites
};

} // namespace ve
