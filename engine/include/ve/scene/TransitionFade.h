#pragma once
// The scene change through a colour (black by default): over the first half of the duration the colour fades
// in over the old scene, over the second half it fades away over the new one. At the midpoint the screen is
// the colour alone.
#include "ve/math/Color.h"
#include "ve/scene/TransitionScene.h"

namespace ve {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    // Null when the scene is null.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

protected:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    LayerColor* m_pLayer = nullptr; // retained
};

} // namespace ve
