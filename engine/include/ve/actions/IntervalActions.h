#pragma once
// The timed actions that change one property of their target: position (straight or along a cubic
// Bézier curve), scale, rotation, opacity and colour, plus a plain delay.
//
// "To" actions go from the value the target has when the action starts to the given value and end exactly
// on it. "By" actions add to the value at start. Moves and rotations by are stackable: a change that something
// else makes to the position or rotation while they run is kept, so two of them at once add up.
#include "ve/actions/Action.h"
#include "ve/math/Color.h"
#include "ve/math/Vec2.h"

#include <cstdint>

namespace ve {

// What the relative moves (MoveBy, BezierBy) share: the offset from the position at start, which keeps
// what else moved the target meanwhile.
class RelativeMove : public ActionInterval {
public:
    void startWithTarget(Node* target) override;

protected:
    RelativeMove() = default;
    void moveToOffset(const Vec2& offset);

private:
    Vec2 m_ptStart;
    Vec2 m_ptPrevious;
};

class MoveBy : public RelativeMove {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& delta);
    Vec2 m_ptDelta;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position);
    Vec2 m_ptEnd;
    Vec2 m_ptStart;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);
    float m_fEndX, m_fEndY;
    float m_fStartX = 1, m_fStartY = 1;
};

// Multiplies the scale at start.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    // Null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ScaleBy(float duration, float scaleX, float scaleY);
    float m_fFactorX, m_fFactorY;
};

// Degrees, clockwise positive; takes the shorter way round to the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees);
    float m_fEnd;
    float m_fStart = 0;
    float m_fTurn = 0;
};

// Degrees, clockwise positive.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees);
    float m_fAngle;
    float m_fStart = 0;
    float m_fPrevious = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity);
    std::uint8_t m_nEnd;
    std::uint8_t m_nStart = 255;
};

// Fades from the opacity at start to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades from the opacity at start to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color);
    Color3B m_colorEnd;
    Color3B m_colorStart;
};

// A cubic Bézier curve: the start, two control points and the end.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves along a curve given relative to the position at start.
class BezierBy : public RelativeMove {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    // The same curve walked backwards from where this one ends.
    BezierBy* reverse() const override;
    void update(float t) override;
    const BezierConfig& getConfig() const { return m_config; }

private:
    BezierBy(float duration, const BezierConfig& config);
    BezierConfig m_config;
};

// Moves along a curve given in the parent's space. Its reverse would need the start, which only the run
// knows, so it has none; reverse a BezierBy instead.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierTo(float duration, const BezierConfig& config);
    BezierConfig m_config;
    Vec2 m_ptStart;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
    void update(float) override {}

private:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

} // namespace ve
