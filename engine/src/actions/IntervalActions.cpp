/*
 * Actions that change a node's position, scale, rotation, opacity or colour over a duration.
 * startWithTarget records the node's present value, and update computes the value for progress t
 * from it, so the base class must be started before any update. The "To" actions write absolute
 * values and override what others do to the same property meanwhile. MoveBy, BezierBy and RotateBy
 * instead add up with outside changes, by comparing the node's value with the one they last wrote.
 */
#include "ve/actions/IntervalActions.h"

#include "ve/scene/Node.h"

#include <cmath>

namespace ve {

namespace {
Vec2 mix(Vec2 from, Vec2 to, float t)
{
    return {ActionInterval::interpolate(from.x, to.x, t), ActionInterval::interpolate(from.y, to.y, t)};
}

// Rounds to the nearest whole number rather than cutting off, so that 127.5 becomes 128 and a
// value just under the end does not lose a step.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(
        std::lround(ActionInterval::interpolate(static_cast<float>(from), static_cast<float>(to), t)));
}

// The cubic Bézier through p0..p3; exactly p3 at t = 1, since every other term is then 0.
Vec2 bezier(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t)
{
    // The weights u³, 3u²t, 3ut² and t³ add up to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and
    // 0.125.
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}
} // namespace

// Moves ---------------------------------------------------------------------------------------------------

void RelativeMove::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both begin at the node's position, so the first moveToOffset sees no outside movement unless
    // the node was moved after the start.
    m_ptStart = m_ptPrevious = target->getPosition();
}

void RelativeMove::moveToOffset(const Vec2& offset)
{
    // Whatever moved the node since the last call shifts the start too, so several relative moves
    // can run together. With start 0 and previous 10, a node found at 13 moves the start to 3; an
    // offset of 20 then puts it at 23, not 20.
    m_ptStart += m_pTarget->getPosition() - m_ptPrevious;
    m_ptPrevious = m_ptStart + offset;
    m_pTarget->setPosition(m_ptPrevious);
}

MoveBy::MoveBy(float duration, const Vec2& delta) : m_ptDelta(delta)
{
    initWithDuration(duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return finish(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const
{
    return create(m_fDuration, m_ptDelta);
}

MoveBy* MoveBy::reverse() const
{
    return create(m_fDuration, -m_ptDelta);
}

void MoveBy::update(float t)
{
    // The offset is counted from the start, not from the last update, so uneven steps of t add no
    // error of their own.
    moveToOffset(m_ptDelta * t);
}

MoveTo::MoveTo(float duration, const Vec2& position) : m_ptEnd(position)
{
    initWithDuration(duration);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return finish(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const
{
    return create(m_fDuration, m_ptEnd);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read when the action starts, not when it is created, so a move that follows another begins
    // where that one ended.
    m_ptStart = target->getPosition();
}

void MoveTo::update(float t)
{
    m_pTarget->setPosition(mix(m_ptStart, m_ptEnd, t));
}

// Scale -----------------------------------------------------------------------------------------------------

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : m_fEndX(scaleX), m_fEndY(scaleY)
{
    initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return finish(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const
{
    return create(m_fDuration, m_fEndX, m_fEndY);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_fStartX = target->getScaleX();
    m_fStartY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    m_pTarget->setScale(interpolate(m_fStartX, m_fEndX, t), interpolate(m_fStartY, m_fEndY, t));
}

// The factors pass through ScaleTo's end fields only until startWithTarget replaces them with real
// end scales. They are kept separately so that clone, reverse and a new start still have them.
ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY), m_fFactorX(scaleX), m_fFactorY(scaleY)
{
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY)
{
    return finish(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const
{
    return create(m_fDuration, m_fFactorX, m_fFactorY);
}

ScaleBy* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse, so the result is null and callers must be ready for that.
    // Otherwise a factor of 2 reverses to 0.5.
    if (m_fFactorX == 0 || m_fFactorY == 0)
        return nullptr;
    return create(m_fDuration, 1 / m_fFactorX, 1 / m_fFactorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Relies on ScaleTo having just read the start scales: a node at 1.5 with a factor of 2 ends
    // at 3. ScaleTo's update then does the rest.
    m_fEndX = m_fStartX * m_fFactorX;
    m_fEndY = m_fStartY * m_fFactorY;
}

// Rotation --------------------------------------------------------------------------------------------------

RotateTo::RotateTo(float duration, float degrees) : m_fEnd(degrees)
{
    initWithDuration(duration);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return finish(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const
{
    return create(m_fDuration, m_fEnd);
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The turn below depends on this value: from 350 to 10 degrees the difference of -340 becomes
    // a turn of 20.
    m_fStart = target->getRotation();
    // The shorter way: a turn in [-180, 180].
    m_fTurn = std::remainder(m_fEnd - m_fStart, 360.0f);
}

void RotateTo::update(float t)
{
    // The last step writes the requested angle itself. Starting at 350 with a turn of 20, the sum
    // would leave the node at 370 instead of 10.
    m_pTarget->setRotation(t >= 1 ? m_fEnd : m_fStart + m_fTurn * t);
}

RotateBy::RotateBy(float duration, float degrees) : m_fAngle(degrees)
{
    initWithDuration(duration);
}

RotateBy* RotateBy::create(float duration, float degrees)
{
    return finish(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const
{
    return create(m_fDuration, m_fAngle);
}

RotateBy* RotateBy::reverse() const
{
    // Unlike RotateTo, the angle is used as given, so 720 means two full turns and its reverse two
    // turns back.
    return create(m_fDuration, -m_fAngle);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_fStart = m_fPrevious = target->getRotation();
}

void RotateBy::update(float t)
{
    // The same bookkeeping as in moveToOffset: a rotation made by others since the last update
    // moves the start, so both turns add up.
    m_fStart += m_pTarget->getRotation() - m_fPrevious;
    m_fPrevious = m_fStart + m_fAngle * t;
    m_pTarget->setRotation(m_fPrevious);
}

// Opacity and colour ----------------------------------------------------------------------------------------

FadeTo::FadeTo(float duration, std::uint8_t opacity) : m_nEnd(opacity)
{
    initWithDuration(duration);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity)
{
    return finish(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const
{
    return create(m_fDuration, m_nEnd);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The fade runs from the opacity found at the start, so a half-faded node does not jump.
    m_nStart = target->getOpacity();
}

void FadeTo::update(float t)
{
    m_pTarget->setOpacity(mix(m_nStart, m_nEnd, t));
}

FadeIn* FadeIn::create(float duration)
{
    return finish(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const
{
    return create(m_fDuration);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(m_fDuration);
}

FadeOut* FadeOut::create(float duration)
{
    return finish(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const
{
    return create(m_fDuration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(m_fDuration);
}

TintTo::TintTo(float duration, const Color3B& color) : m_colorEnd(color)
{
    initWithDuration(duration);
}

TintTo* TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return finish(new TintTo(duration, {red, green, blue}));
}

TintTo* TintTo::clone() const
{
    return create(m_fDuration, m_colorEnd.r, m_colorEnd.g, m_colorEnd.b);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_colorStart = target->getColor();
}

void TintTo::update(float t)
{
    // Each channel is mixed and rounded by itself.
    m_pTarget->setColor({mix(m_colorStart.r, m_colorEnd.r, t), mix(m_colorStart.g, m_colorEnd.g, t),
                         mix(m_colorStart.b, m_colorEnd.b, t)});
}

// Bézier moves ----------------------------------------------------------------------------------------------

BezierBy::BezierBy(float duration, const BezierConfig& config) : m_config(config)
{
    initWithDuration(duration);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return finish(new BezierBy(duration, config));
}

BezierBy* BezierBy::clone() const
{
    return create(m_fDuration, m_config);
}

BezierBy* BezierBy::reverse() const
{
    // The points are offsets from the start of the curve. Travelling back starts at the old end,
    // so the control points swap places and are measured from there: controls (1,2) and (3,2) with
    // end (4,0) become (-1,2) and (-3,2) with end (-4,0).
    const Vec2& end = m_config.endPosition;
    return create(m_fDuration, {m_config.controlPoint2 - end, m_config.controlPoint1 - end, -end});
}

void BezierBy::update(float t)
{
    // The curve begins at the zero offset, and moveToOffset adds the start position.
    moveToOffset(bezier({}, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t));
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : m_config(config)
{
    initWithDuration(duration);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return finish(new BezierTo(duration, config));
}

BezierTo* BezierTo::clone() const
{
    return create(m_fDuration, m_config);
}

void BezierTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_ptStart = target->getPosition();
}

void BezierTo::update(float t)
{
    // Here the control points are positions in the same space as the node's own, not offsets from
    // its start as in BezierBy.
    m_pTarget->setPosition(bezier(m_ptStart, m_config.controlPoint1, m_config.controlPoint2, m_config.endPosition, t));
}

// Delay -------------------------------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    return finish(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(m_fDuration);
}

} // namespace ve
