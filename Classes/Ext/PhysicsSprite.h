#pragma once
// A sprite whose position and rotation belong to a Box2D body. It simulates nothing: its owner creates the
// body, steps the world and destroys the body. Position and rotation reads come from the body, writes go to
// it, and once a frame, after every update of that frame, the sprite copies the body's pose into its own
// transform so that it is drawn where the body is.
//
// Screen points = body metres x the ratio. Rotation is degrees on the sprite and radians on the body, with the
// same sign. A body must be bound (and, before a position is written, a non-zero ratio set) before the pose is
// read or written and before a frame passes with the sprite in the running scene.
#include "ve/render/Sprite.h"

#include <string>

class b2Body;
struct cpBody;

namespace ve {
class EventCustom;
class EventListenerCustom;
class SpriteFrame;
class Texture2D;
} // namespace ve

class PhysicsSprite : public ve::Sprite {
public:
    // One factory for each way a sprite can be made; null when the picture cannot be had.
    static PhysicsSprite* create();
    static PhysicsSprite* createWithTexture(ve::Texture2D* texture);
    static PhysicsSprite* createWithTexture(ve::Texture2D* texture, const ve::Rect& rect);
    static PhysicsSprite* createWithSpriteFrame(ve::SpriteFrame* frame);
    static PhysicsSprite* createWithSpriteFrameName(const std::string& name);
    static PhysicsSprite* create(const std::string& filename);
    static PhysicsSprite* create(const std::string& filename, const ve::Rect& rect);
    ~PhysicsSprite() override;

    // The bound body; not owned.
    b2Body* getB2Body() const { return m_pB2Body; }
    void setB2Body(b2Body* body) { m_pB2Body = body; }
    float getPTMRatio() const { return m_fPTMRatio; }
    void setPTMRatio(float ratio) { m_fPTMRatio = ratio; }
    // When on, the rotation property is the sprite's own and leaves the body alone; the drawn orientation
    // still follows the body.
    bool isIgnoreBodyRotation() const { return m_bIgnoreBodyRotation; }
    void setIgnoreBodyRotation(bool ignore) { m_bIgnoreBodyRotation = ignore; }

    // The body's position in points, in one slot shared by every physics sprite: valid until the next read on
    // any of them, so callers copy it at once. Reads allocate nothing.
    const ve::Vec2& getPosFromPhysics() const;

    const ve::Vec2& getPosition() const override;
    void setPosition(const ve::Vec2& position) override;
    void setPosition(float x, float y) override;
    void getPosition(float* x, float* y) const override;
    float getPositionX() const override;
    void setPositionX(float x) override;
    float getPositionY() const override;
    void setPositionY(float y) override;
    ve::Vec3 getPosition3D() const override;
    void setPosition3D(const ve::Vec3& position) override;
    float getRotation() const override;
    void setRotation(float degrees) override;

    // Follows the body from entering the running scene until leaving it.
    void onEnter() override;
    void onExit() override;
    // Always: the quad is rebuilt every frame.
    bool isDirty() const override { return true; }

    // Builds the local transform from the body's pose.
    virtual void syncPhysicsTransform() const;
    // The per-frame handler of the after-update event.
    void afterUpdate(ve::EventCustom* event);

    // The other physics binding is not built in: both report a non-fatal assertion and do nothing.
    cpBody* getCPBody() const;
    void setCPBody(cpBody* body);

private:
    PhysicsSprite() = default;
    template <class Init> static PhysicsSprite* createWith(Init init);

    bool m_bIgnoreBodyRotation = false;
    b2Body* m_pB2Body = nullptr;
    float m_fPTMRatio = 0.0f;
    ve::EventListenerCustom* m_pSyncTransformListener = nullptr; // retained while registered
};
