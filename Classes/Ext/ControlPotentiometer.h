#pragma once
// The rotary knob: a track, a radial progress fill and a thumb stacked on the knob's origin, the dial's
// centre. Dragging a finger around the centre changes the value by the angle it turns through (a full
// clockwise turn adds the whole range); the value turns the thumb (0 to 360 degrees over the range), fills the
// progress (0 to 100 per cent) and raises ValueChanged on every change.
#include "Control.h"

#include <string>

namespace ve {
class ProgressTimer;
class Sprite;
} // namespace ve

class ControlPotentiometer : public Control {
public:
    // Null when a picture cannot be loaded.
    static ControlPotentiometer* create(const std::string& trackFile, const std::string& progressFile,
                                        const std::string& thumbFile);
    ~ControlPotentiometer() override;

    bool initWithTrackSprite_ProgressTimer_ThumbSprite(ve::Sprite* track, ve::ProgressTimer* progress,
                                                       ve::Sprite* thumb);

    // Clamped to the range; raises ValueChanged on every call, also when nothing changed.
    void setValue(float value);
    float getValue() const { return m_fValue; }
    // Moves the value to the new upper bound, widening the range to 1 when it would be empty.
    void setMinimumValue(float minimum);
    float getMinimumValue() const { return m_fMinimumValue; }
    // Moves the value to the new lower bound, widening the range to 1 when it would be empty.
    void setMaximumValue(float maximum);
    float getMaximumValue() const { return m_fMaximumValue; }

    // Also dims the thumb to half opacity while disabled.
    void setEnabled(bool enabled) override;
    // Strictly inside the circle of the smaller half-extent of the track around the centre.
    bool isTouchInside(ve::Touch* touch) const override;

    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;
    void onTouchEnded(ve::Touch* touch, ve::Event* event) override;

    virtual ve::Sprite* getThumbSprite() const { return m_pThumbSprite; }
    virtual void setThumbSprite(ve::Sprite* sprite);
    virtual ve::ProgressTimer* getProgressTimer() const { return m_pProgressTimer; }
    virtual void setProgressTimer(ve::ProgressTimer* timer);
    virtual ve::Vec2 getPreviousLocation() const { return m_ptPreviousLocation; }
    virtual void setPreviousLocation(ve::Vec2 location) { m_ptPreviousLocation = location; }

    float distanceBetweenPointAndPoint(ve::Vec2 p1, ve::Vec2 p2) const;
    // Degrees from line B to line A, each measured clockwise from straight up; positive when A lies clockwise
    // of B.
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(ve::Vec2 beginLineA, ve::Vec2 endLineA,
                                                                             ve::Vec2 beginLineB,
                                                                             ve::Vec2 endLineB) const;
    void potentiometerBegan(ve::Vec2 location);
    void potentiometerMoved(ve::Vec2 location);
    void potentiometerEnded(ve::Vec2 location);

protected:
    ControlPotentiometer() = default;

    float m_fValue = 0;
    float m_fMinimumValue = 0;
    float m_fMaximumValue = 0;
    ve::Sprite* m_pThumbSprite = nullptr;          // retained
    ve::ProgressTimer* m_pProgressTimer = nullptr; // retained
    ve::Vec2 m_ptPreviousLocation;
};
