/*
 * Turns a finger's path around a centre into a value. onTouchBegan stores the touch location, each
 * onTouchMoved adds the angle turned since the stored location and then replaces it, and
 * onTouchEnded restores the idle look. Drags, range changes and the first setup all pass through
 * setValue, which clamps, redraws and then notifies. The progress timer's position is the centre
 * for both the hit test and the angles.
 */
#include "ControlPotentiometer.h"

#include "ve/events/Touch.h"
#include "ve/render/ProgressTimer.h"
#include "ve/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The thumb while a finger holds the knob.
constexpr ve::Color3B kPressedColor{166, 166, 166};
constexpr std::uint8_t kDisabledOpacity = 128;

} // namespace

ControlPotentiometer* ControlPotentiometer::create(const std::string& trackFile, const std::string& progressFile,
                                                   const std::string& thumbFile)
{
    auto* knob = new ControlPotentiometer();
    // The sprites log what they could not load.
    ve::Sprite* track = ve::Sprite::create(trackFile);
    ve::Sprite* thumb = ve::Sprite::create(thumbFile);
    ve::Sprite* progressPicture = ve::Sprite::create(progressFile);
    ve::ProgressTimer* progress = progressPicture ? ve::ProgressTimer::create(progressPicture) : nullptr;
    if (track && thumb && progress && knob->initWithTrackSprite_ProgressTimer_ThumbSprite(track, progress, thumb)) {
        knob->autorelease();
        return knob;
    }
    // The knob has not been autoreleased on this path, so it is deleted directly.
    delete knob;
    return nullptr;
}

ControlPotentiometer::~ControlPotentiometer()
{
    // Balances the references taken by setThumbSprite and setProgressTimer, which are held besides
    // the child links.
    ve::safeRelease(m_pThumbSprite);
    ve::safeRelease(m_pProgressTimer);
}

bool ControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(ve::Sprite* track, ve::ProgressTimer* progress,
                                                                         ve::Sprite* thumb)
{
    if (!Control::init() || !track || !progress || !thumb)
        return false;
    setProgressTimer(progress);
    setThumbSprite(thumb);
    thumb->setPosition(progress->getPosition());
    // The z orders, not the order of adding, put the track at the bottom, the progress above it
    // and the thumb on top.
    addChild(thumb, 2);
    addChild(progress, 1);
    addChild(track);
    // isTouchInside derives its radius from this size, so the track picture decides how large the
    // touch area is.
    setContentSize(track->getContentSize());
    // The bounds are assigned directly and before setValue: both start at 0, and setValue divides
    // by their difference.
    m_fMinimumValue = 0;
    m_fMaximumValue = 1;
    setValue(0);
    return true;
}

void ControlPotentiometer::setValue(float value)
{
    // Needs a maximum above the minimum, which the two bound setters restore when a new bound
    // would break it. In a range of 2 to 6, the value 3 gives part 0.25: 25 per cent progress and
    // a thumb at 90 degrees.
    value = std::min(std::max(value, m_fMinimumValue), m_fMaximumValue);
    m_fValue = value;
    float part = (value - m_fMinimumValue) / (m_fMaximumValue - m_fMinimumValue);
    if (m_pProgressTimer)
        m_pProgressTimer->setPercentage(part * 100);
    if (m_pThumbSprite)
        m_pThumbSprite->setRotation(part * 360);
    // Comes last so that handlers find the value and both sprites already updated. A handler that
    // calls setValue on the same knob is entered again from inside this call.
    sendActionsForControlEvents(ValueChanged);
}

void ControlPotentiometer::setMinimumValue(float minimum)
{
    // With a range of 0 to 1, a minimum of 5 pushes the maximum to 6 and the value to 6. When both
    // bounds are changed, the later call decides the value: minimum last leaves it at the maximum,
    // maximum last at the minimum.
    m_fMinimumValue = minimum;
    if (m_fMinimumValue >= m_fMaximumValue)
        m_fMaximumValue = m_fMinimumValue + 1;
    setValue(m_fMaximumValue);
}

void ControlPotentiometer::setMaximumValue(float maximum)
{
    m_fMaximumValue = maximum;
    if (m_fMaximumValue <= m_fMinimumValue)
        m_fMinimumValue = m_fMaximumValue - 1;
    setValue(m_fMinimumValue);
}

void ControlPotentiometer::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    // Control::init calls this override before the thumb is set, hence the check.
    if (m_pThumbSprite)
        m_pThumbSprite->setOpacity(enabled ? 255 : kDisabledOpacity);
}

bool ControlPotentiometer::isTouchInside(ve::Touch* touch) const
{
    // Works in the knob's own space, where the centre is also given. A track of 200 by 160 has a
    // radius of 80, and a touch exactly 80 away misses.
    ve::Vec2 location = getTouchLocation(touch);
    const ve::Size& size = getContentSize();
    float radius = std::min(size.width / 2, size.height / 2);
    ve::Vec2 centre = m_pProgressTimer ? m_pProgressTimer->getPosition() : ve::Vec2{};
    return distanceBetweenPointAndPoint(centre, location) < radius;
}

bool ControlPotentiometer::onTouchBegan(ve::Touch* touch, ve::Event*)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible())
        return false;
    // Must be stored before the first move, which measures its angle from here.
    m_ptPreviousLocation = getTouchLocation(touch);
    potentiometerBegan(m_ptPreviousLocation);
    return true;
}

void ControlPotentiometer::onTouchMoved(ve::Touch* touch, ve::Event*)
{
    // No inside test here: once claimed, a finger may leave the circle and still turn the knob.
    potentiometerMoved(getTouchLocation(touch));
}

void ControlPotentiometer::onTouchEnded(ve::Touch*, ve::Event*)
{
    potentiometerEnded({0, 0});
}

void ControlPotentiometer::setThumbSprite(ve::Sprite* sprite)
{
    // Swaps only the retained pointer. Adding the sprite as a child and placing it is up to the
    // caller, as the init method does.
    if (sprite != m_pThumbSprite)
        ve::assignRetained(m_pThumbSprite, sprite);
}

void ControlPotentiometer::setProgressTimer(ve::ProgressTimer* timer)
{
    if (timer != m_pProgressTimer)
        ve::assignRetained(m_pProgressTimer, timer);
}

float ControlPotentiometer::distanceBetweenPointAndPoint(ve::Vec2 p1, ve::Vec2 p2) const
{
    float dx = p1.x - p2.x;
    float dy = p1.y - p2.y;
    return std::sqrt(dx * dx + dy * dy);
}

float ControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(ve::Vec2 beginLineA,
                                                                                               ve::Vec2 endLineA,
                                                                                               ve::Vec2 beginLineB,
                                                                                               ve::Vec2 endLineB) const
{
    // For example, A pointing right has bearing 90 and B pointing up has 0, so the result is 90.
    // The raw difference can reach nearly 360 either way; potentiometerMoved folds it back.
    float a = endLineA.x - beginLineA.x;
    float b = endLineA.y - beginLineA.y;
    float c = endLineB.x - beginLineB.x;
    float d = endLineB.y - beginLineB.y;
    // x first: each bearing is measured from straight up towards the right.
    auto bearingA = static_cast<float>(std::atan2(static_cast<double>(a), static_cast<double>(b)));
    auto bearingB = static_cast<float>(std::atan2(static_cast<double>(c), static_cast<double>(d)));
    return static_cast<float>((bearingA - bearingB) * 180 / std::numbers::pi);
}

void ControlPotentiometer::potentiometerBegan(ve::Vec2)
{
    // Only the look and the flag change, so a tap without a drag keeps the value.
    setSelected(true);
    if (m_pThumbSprite)
        m_pThumbSprite->setColor(kPressedColor);
}

void ControlPotentiometer::potentiometerMoved(ve::Vec2 location)
{
    ve::Vec2 centre = m_pProgressTimer ? m_pProgressTimer->getPosition() : ve::Vec2{};
    float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre,
                                                                                     m_ptPreviousLocation);
    // The bearing jumps from +180 to -180 at 6 o'clock; a drag across it turns by the small angle.
    if (angle > 180)
        angle -= 360;
    else if (angle < -180)
        angle += 360;
    // From bearing 170 to -170 the raw angle is -340, folded to 20, which adds 20/360 of the
    // range.
    setValue(m_fValue + angle / 360 * (m_fMaximumValue - m_fMinimumValue));
    // Advances even when setValue clamped, so turning beyond the end is not saved up: at the
    // maximum, 30 degrees further and 30 back ends 30/360 of the range below it.
    m_ptPreviousLocation = location;
}

void ControlPotentiometer::potentiometerEnded(ve::Vec2)
{
    if (m_pThumbSprite)
        m_pThumbSprite->setColor(ve::Color3B::white());
    setSelected(false);
}
