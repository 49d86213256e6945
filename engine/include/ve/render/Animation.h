#pragma once
// A frame animation: sprite frames shown one after the other for the same delay each, played a number of
// times, and optionally putting the sprite's earlier frame back when it ends. Run it with Animate.
#include "ve/base/Ref.h"
#include "ve/base/Vector.h"
#include "ve/render/SpriteFrame.h"

namespace ve {

class Animation : public Ref {
public:
    static Animation* create();
    // Null frames in the list are left out.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame) { m_vFrames.pushBack(frame); }
    const Vector<SpriteFrame>& getFrames() const { return m_vFrames; }
    // Seconds each frame shows.
    float getDelayPerUnit() const { return m_fDelayPerUnit; }
    void setDelayPerUnit(float delay) { m_fDelayPerUnit = delay; }
    unsigned getLoops() const { return m_nLoops; }
    void setLoops(unsigned loops) { m_nLoops = loops; }
    bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    // One pass over the frames, in seconds.
    float getDuration() const { return m_fDelayPerUnit * static_cast<float>(m_vFrames.size()); }

    Animation* clone() const;

private:
    Animation() = default;

    Vector<SpriteFrame> m_vFrames;
    float m_fDelayPerUnit = 0;
    unsigned m_nLoops = 1;
    bool m_bRestoreOriginalFrame = false;
};

} // namespace ve
