#pragma once
// A scene that carries the change from the running scene to the next one over a duration.
//
// When it starts, the old scene gets exit-transition-start and the new scene gets enter; touches are off.
// When it ends, the old scene gets exit and is released, the director runs the new scene, and the new
// scene gets enter-transition-finished. A scene change that comes before the end cuts the transition short:
// both of its scenes then exit with it, and the newest change is what ends up running. Subclasses draw the
// effect from m_fProgress (0 to 1).
#include "ve/scene/Scene.h"

namespace ve {

class TransitionScene : public Scene {
public:
    // The progress from which the new scene is drawn in place of the old one.
    static constexpr float kInSceneShownAt = 0.5f;

    ~TransitionScene() override;
    Scene* getInScene() const { return m_pInScene; }
    Scene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    // From 0 when it starts to 1 when it ends.
    float getProgress() const { return m_fProgress; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    void update(float dt) override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float duration, Scene* inScene);
    // Draws the scenes and the effect; the default shows the out scene for the first half, the in scene after.
    virtual void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty);
    void finish();

    Scene* m_pInScene = nullptr;
    Scene* m_pOutScene = nullptr;
    float m_fDuration = 0;
    float m_fElapsed = 0;
    float m_fProgress = 0;
    bool m_bFinished = false;
};

} // namespace ve
