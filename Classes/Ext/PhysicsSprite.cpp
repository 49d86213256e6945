/*
 * Makes a Box2D body the owner of a sprite's position: the getters scale the body's metres by
 * m_fPTMRatio, and the setters divide by it and move the body. Rotation takes the same route
 * unless m_bIgnoreBodyRotation is set. Between onEnter and onExit a listener rebuilds the node's
 * matrix from the body after each update. The body and a nonzero ratio must be in place before the
 * position is read or set or the sprite is updated.
 */
#include "PhysicsSprite.h"

#include "ve/base/Log.h"
#include "ve/events/EventDispatcher.h"
#include "ve/math/Mat4.h"
#include "ve/scene/Director.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr const char* kNoChipmunk = "Can't call chipmunk methods when Chipmunk is disabled";

} // namespace

template <class Init> PhysicsSprite* PhysicsSprite::createWith(Init init)
{
    // Shared by all the factories. The init callable runs before this function returns, so the
    // lambdas may capture their arguments by reference. On failure, release gives up the only
    // reference and the caller gets null.
    auto* sprite = new PhysicsSprite();
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

PhysicsSprite* PhysicsSprite::create()
{
    return createWith([](PhysicsSprite* s) { return s->init(); });
}

PhysicsSprite* PhysicsSprite::createWithTexture(ve::Texture2D* texture)
{
    return createWith([texture](PhysicsSprite* s) { return s->initWithTexture(texture); });
}

PhysicsSprite* PhysicsSprite::createWithTexture(ve::Texture2D* texture, const ve::Rect& rect)
{
    return createWith([texture, &rect](PhysicsSprite* s) { return s->initWithTexture(texture, rect); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrame(ve::SpriteFrame* frame)
{
    return createWith([frame](PhysicsSprite* s) { return s->initWithSpriteFrame(frame); });
}

PhysicsSprite* PhysicsSprite::createWithSpriteFrameName(const std::string& name)
{
    return createWith([&name](PhysicsSprite* s) { return s->initWithSpriteFrameName(name); });
}

PhysicsSprite* PhysicsSprite::create(const std::string& filename)
{
    return createWith([&filename](PhysicsSprite* s) { return s->initWithFile(filename); });
}

PhysicsSprite* PhysicsSprite::create(const std::string& filename, const ve::Rect& rect)
{
    return createWith([&filename, &rect](PhysicsSprite* s) { return s->initWithFile(filename, rect); });
}

PhysicsSprite::~PhysicsSprite() = default;

// Position ---------------------------------------------------------------------------------------------------

const ve::Vec2& PhysicsSprite::getPosFromPhysics() const
{
    // Static because the getters return a reference. It is shared by all sprites, so the next
    // position read on any of them overwrites it; copy the result before reading another.
    static ve::Vec2 s_position;
    const b2Vec2& metres = m_pB2Body->GetPosition();
    s_position = ve::Vec2(metres.x * m_fPTMRatio, metres.y * m_fPTMRatio);
    return s_position;
}

const ve::Vec2& PhysicsSprite::getPosition() const
{
    return getPosFromPhysics();
}

void PhysicsSprite::getPosition(float* x, float* y) const
{
    // With either pointer null, neither value is written.
    if (!x || !y)
        return;
    const ve::Vec2& position = getPosFromPhysics();
    *x = position.x;
    *y = position.y;
}

float PhysicsSprite::getPositionX() const
{
    return getPosFromPhysics().x;
}

float PhysicsSprite::getPositionY() const
{
    return getPosFromPhysics().y;
}

ve::Vec3 PhysicsSprite::getPosition3D() const
{
    const ve::Vec2& position = getPosFromPhysics();
    return {position.x, position.y, 0};
}

void PhysicsSprite::setPosition(float x, float y)
{
    // SetTransform sets position and angle together, so the current angle is passed back in. With
    // a ratio of 32, x = 64 places the body at 2 metres. Box2D does not allow this call while the
    // world is stepping, for instance from a contact callback.
    float angle = m_pB2Body->GetAngle();
    m_pB2Body->SetTransform(b2Vec2(x / m_fPTMRatio, y / m_fPTMRatio), angle);
}

void PhysicsSprite::setPosition(const ve::Vec2& position)
{
    setPosition(position.x, position.y);
}

void PhysicsSprite::setPositionX(float x)
{
    // The other coordinate is read back from the body, because the body takes only whole
    // positions.
    setPosition(x, getPositionY());
}

void PhysicsSprite::setPositionY(float y)
{
    setPosition(getPositionX(), y);
}

void PhysicsSprite::setPosition3D(const ve::Vec3& position)
{
    // The body is flat, so z is dropped, and getPosition3D reports 0 for it.
    setPosition(position.x, position.y);
}

// Rotation ---------------------------------------------------------------------------------------------------

float PhysicsSprite::getRotation() const
{
    if (m_bIgnoreBodyRotation)
        return Sprite::getRotation();
    return m_pB2Body->GetAngle() * kRadiansToDegrees;
}

void PhysicsSprite::setRotation(float degrees)
{
    if (m_bIgnoreBodyRotation) {
        Sprite::setRotation(degrees);
        return;
    }
    // Turns the body about its own origin, leaving its position as it is.
    m_pB2Body->SetTransform(m_pB2Body->GetPosition(), degrees * kDegreesToRadians);
}

// Following the body -----------------------------------------------------------------------------------------

void PhysicsSprite::syncPhysicsTransform() const
{
    const b2Vec2& metres = m_pB2Body->GetPosition();
    float x = metres.x * m_fPTMRatio;
    float y = metres.y * m_fPTMRatio;
    ve::Vec2 anchor = getAnchorPointInPoints();
    // In this mode the position means the sprite's lower left corner, so the anchor offset is
    // added here to offset the shift below.
    if (isIgnoreAnchorPointForPosition()) {
        x += anchor.x;
        y += anchor.y;
    }
    float radians = m_pB2Body->GetAngle();
    float c = std::cos(radians), s = std::sin(radians);
    float sx = getScaleX(), sy = getScaleY();
    // Moves the origin so that the anchor, once scaled and rotated, lands on the body. With the
    // body at (100, 50), anchor (10, 20), scale 1 and a quarter turn (c = 0, s = 1), the origin
    // becomes (120, 40), and the anchor maps back to (100, 50).
    if (anchor != ve::Vec2()) {
        x += (-anchor.x * c * sx) + (anchor.y * s * sy);
        y += (-anchor.x * s * sx) + (-anchor.y * c * sy);
    }
    ve::Mat4 matrix;
    // Column by column: the scaled and rotated x axis, the y axis, an unchanged z axis, then the
    // translation in elements 12 and 13.
    const float values[16] = {c * sx, s * sx, 0, 0, -s * sy, c * sy, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    std::copy(std::begin(values), std::end(values), std::begin(matrix.m));
    // The node keeps the matrix set here instead of rebuilding it from its own position, rotation and scale.
    const_cast<PhysicsSprite*>(this)->setNodeToParentTransform(matrix.toAffine());
}

void PhysicsSprite::afterUpdate(ve::EventCustom*)
{
    syncPhysicsTransform();
    // Follows the sync because the new matrix also moves everything attached below the sprite.
    setDirtyRecursively(true);
}

void PhysicsSprite::onEnter()
{
    Sprite::onEnter();
    ve::EventDispatcher* dispatcher = ve::Director::getInstance()->getEventDispatcher();
    // The lambda holds a bare this, so onExit has to remove the listener before the sprite can go
    // away.
    m_pSyncTransformListener = dispatcher->addCustomEventListener(
        ve::EventDispatcher::kEventAfterUpdate, [this](ve::EventCustom* event) { afterUpdate(event); });
    // Keeps the listener alive until onExit, whatever the dispatcher does with its own reference.
    m_pSyncTransformListener->retain();
}

void PhysicsSprite::onExit()
{
    // Removal comes before release because it still needs the listener. Clearing the pointer makes
    // a second onExit skip this block.
    if (m_pSyncTransformListener) {
        ve::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pSyncTransformListener);
        m_pSyncTransformListener->release();
        m_pSyncTransformListener = nullptr;
    }
    Sprite::onExit();
}

// The other binding ------------------------------------------------------------------------------------------

cpBody* PhysicsSprite::getCPBody() const
{
    // Only Box2D is bound here: both accessors report the misuse, and this one then returns null.
    ve::reportAssert(__func__, __FILE__, __LINE__, kNoChipmunk);
    return nullptr;
}

void PhysicsSprite::setCPBody(cpBody*)
{
    ve::reportAssert(__func__, __FILE__, __LINE__, kNoChipmunk);
}
