#pragma once
// The action that plays a frame animation on a sprite: each frame shows for the animation's delay, the whole
// list as many times as the animation loops. When the animation is set to restore the original frame, the
// sprite shows the frame it had before once the action ends. On a target that is not a sprite it does nothing
// (one log line).
#include "ve/actions/Action.h"

namespace ve {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null when the animation is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return m_pAnimation; }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Animate(Animation* animation);

    Animation* m_pAnimation;                 // retained
    Sprite* m_pSprite = nullptr;             // the target, while running
    SpriteFrame* m_pOriginalFrame = nullptr; // retained while running, when the frame is restored at the end
    long m_nShownStep = -1;                  // loop * frames + frame of the frame on show
};

} // namespace ve
