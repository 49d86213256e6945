/*
 * Covers the outgoing scene with a colour layer during the first half and uncovers the incoming
 * one during the second, so the scenes are swapped while the layer is opaque. Progress comes from
 * TransitionScene; this class only turns it into a picture.
 */
#include "ve/scene/TransitionFade.h"

#include "ve/scene/LayerColor.h"

#include <algorithm>
#include <cmath>

namespace ve {

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionFade::~TransitionFade()
{
    safeRelease(m_pLayer);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene))
        return false;
    m_pLayer = LayerColor::create({color.r, color.g, color.b, 0});
    if (!m_pLayer)
        return false;
    // The layer is drawn by hand and is nobody's child, so this reference keeps it alive until the
    // destructor.
    m_pLayer->retain();
    return true;
}

void TransitionFade::drawTransition(Renderer& renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    bool firstHalf = m_fProgress < 0.5f;
    Scene* shown = firstHalf ? m_pOutScene : m_pInScene;
    if (shown)
        shown->visit(renderer, parentTransform, parentDirty);
    // Rises to 1 at the middle and falls again: progress 0.25 and 0.75 both give 0.5, which rounds
    // to opacity 128.
    float cover = firstHalf ? m_fProgress * 2 : (1 - m_fProgress) * 2;
    m_pLayer->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
    m_pLayer->visit(renderer, parentTransform, parentDirty);
}

} // namespace ve
