// The physics sprite against a real Box2D world through the real director: the pose read from and written to
// the body, the per-frame copy into the sprite's transform after the frame's updates, and its listener's life.
#include "PhysicsSprite.h"
#include "EngineFixture.h"
#include "LogCapture.h"

#include "ve/events/EventDispatcher.h"
#include "ve/scene/Scene.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Steps the world in its per-frame update, as the juice bar does.
class StepperLayer : public ve::Node {
public:
    static StepperLayer* create(b2World* world)
    {
        auto* layer = new StepperLayer(world);
        layer->autorelease();
        layer->scheduleUpdate();
        return layer;
    }
    void update(float dt) override { m_pWorld->Step(dt, 8, 1); }

private:
    explicit StepperLayer(b2World* world) : m_pWorld(world) {}
    b2World* m_pWorld;
};

class PhysicsSpriteTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_pWorld = std::make_unique<b2World>(b2Vec2(0, -9.8f));
        m_pScene = runEmptyScene();
        m_pLayer = StepperLayer::create(m_pWorld.get());
        m_pScene->addChild(m_pLayer);
    }
    void TearDown() override
    {
        m_pScene->removeAllChildren();
        EngineFixture::TearDown();
        m_pWorld.reset();
    }

    b2Body* body(b2Vec2 metres, float angle = 0, b2BodyType type = b2_staticBody)
    {
        b2BodyDef def;
        def.type = type;
        def.position = metres;
        def.angle = angle;
        return m_pWorld->CreateBody(&def);
    }
    // A 32 x 32 sprite bound to the body at ratio 32, added to the running scene.
    PhysicsSprite* sprite(b2Body* bound, bool inScene = true)
    {
        PhysicsSprite* s = PhysicsSprite::create();
        s->setContentSize(ve::Size(32, 32));
        s->setB2Body(bound);
        s->setPTMRatio(32);
        if (inScene)
            m_pLayer->addChild(s);
        return s;
    }
    static std::size_t listeners() { return ve::Director::getInstance()->getEventDispatcher()->listenerCount(); }

    std::unique_ptr<b2World> m_pWorld;
    ve::Scene* m_pScene = nullptr;
    StepperLayer* m_pLayer = nullptr;
};

TEST_F(PhysicsSpriteTest, RotationIsTheBodysAngleInDegreesWithTheSameSign)
{
    b2Body* b = body({1, 1}, kHalfPi);
    PhysicsSprite* s = sprite(b);
    EXPECT_NEAR(s->getRotation(), 90.0f, 1e-4f);
    s->setRotation(-45);
    EXPECT_NEAR(b->GetAngle(), -kHalfPi / 2, 1e-6f);
    s->setRotation(90);
    EXPECT_NEAR(b->GetAngle(), kHalfPi, 1e-6f);
    EXPECT_EQ(b->GetPosition(), b2Vec2(1, 1));
    // The sprite's own rotation is never touched.
    EXPECT_EQ(s->ve::Sprite::getRotation(), 0.0f);
}

TEST_F(PhysicsSpriteTest, IgnoringBodyRotationKeepsTheRotationPropertyButDrawsTheBodysAngle)
{
    b2Body* b = body({2, 2}, kHalfPi);
    PhysicsSprite* s = sprite(b);
    s->setIgnoreBodyRotation(true);
    s->setRotation(30);
    EXPECT_EQ(s->getRotation(), 30.0f);
    EXPECT_NEAR(b->GetAngle(), kHalfPi, 1e-6f);
    step();
    // A quarter turn counter-clockwise: the sprite's x axis now points up.
    const ve::AffineTransform& t = s->getNodeToParentTransform();
    EXPECT_NEAR(t.a, 0, 1e-5f);
    EXPECT_NEAR(t.b, 1, 1e-5f);
    EXPECT_EQ(s->getRotation(), 30.0f);
}

TEST_F(PhysicsSpriteTest, PositionIsReadFromAndWrittenToTheBodyInPoints)
{
    b2Body* b = body({2, 3}, 0.25f);
    PhysicsSprite* s = sprite(b);
    EXPECT_EQ(s->getPosition(), ve::Vec2(64, 96));
    s->setPositionX(100);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 3.125f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(b->GetAngle(), 0.25f);
    s->setPositionY(48);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 1.5f);
    s->setPosition3D({32, 64, 7});
    EXPECT_EQ(s->getPosition3D().x, 32.0f);
    EXPECT_EQ(s->getPosition3D().y, 64.0f);
    EXPECT_EQ(s->getPosition3D().z, 0.0f);
    // The node's own stored position is never written: a plain node read of it still says (0, 0).
    EXPECT_EQ(s->ve::Node::getPosition(), ve::Vec2());

    float x = -1, y = -1;
    s->getPosition(&x, nullptr);
    s->getPosition(nullptr, &y);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, -1.0f);
    s->getPosition(&x, &y);
    EXPECT_EQ(x, 32.0f);
    EXPECT_EQ(y, 64.0f);
}

TEST_F(PhysicsSpriteTest, EveryPhysicsSpriteReadsThroughOneSharedSlot)
{
    PhysicsSprite* first = sprite(body({1, 1}));
    PhysicsSprite* second = sprite(body({2, 2}));
    const ve::Vec2& slot = first->getPosition();
    EXPECT_EQ(&slot, &second->getPosition());
    EXPECT_EQ(slot, ve::Vec2(64, 64));
}

TEST_F(PhysicsSpriteTest, TheMatrixIsTheBodysPoseCorrectedForTheAnchor)
{
    PhysicsSprite* s = sprite(body({2, 3}));
    step();
    const ve::AffineTransform& t = s->getNodeToParentTransform();
    EXPECT_FLOAT_EQ(t.tx, 64 - 16);
    EXPECT_FLOAT_EQ(t.ty, 96 - 16);
    EXPECT_FLOAT_EQ(t.a, 1);
    EXPECT_FLOAT_EQ(t.d, 1);

    // Scaled 2 x 3 and turned a quarter: the anchor correction follows both.
    s->setScale(2, 3);
    s->getB2Body()->SetTransform(b2Vec2(2, 3), kHalfPi);
    step();
    const ve::AffineTransform& turned = s->getNodeToParentTransform();
    EXPECT_NEAR(turned.tx, 64 + 16 * 3, 1e-3f);
    EXPECT_NEAR(turned.ty, 96 - 16 * 2, 1e-3f);
    EXPECT_NEAR(turned.b, 2, 1e-5f);
    EXPECT_NEAR(turned.c, -3, 1e-5f);

    // Ignoring the anchor for positioning adds it back first.
    s->setScale(1);
    s->ignoreAnchorPointForPosition(true);
    s->getB2Body()->SetTransform(b2Vec2(2, 3), 0);
    step();
    EXPECT_FLOAT_EQ(s->getNodeToParentTransform().tx, 64);
    EXPECT_FLOAT_EQ(s->getNodeToParentTransform().ty, 96);
}

TEST_F(PhysicsSpriteTest, FollowsAFallingBodyOnlyWhileInTheRunningScene)
{
    b2Body* falling = body({5, 10}, 0, b2_dynamicBody);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    falling->CreateFixture(&box, 1.0f);
    std::size_t before = listeners();
    PhysicsSprite* s = sprite(falling);
    EXPECT_EQ(listeners(), before + 1);
    step(10);
    // The copy runs after the frame's step: the drawn place is where the body is now.
    EXPECT_LT(falling->GetPosition().y, 10.0f);
    EXPECT_FLOAT_EQ(s->getNodeToParentTransform().ty, falling->GetPosition().y * 32 - 16);

    s->retain();
    s->removeFromParent();
    EXPECT_EQ(listeners(), before);
    float drawnY = s->getNodeToParentTransform().ty;
    float bodyY = falling->GetPosition().y;
    step(10);
    EXPECT_LT(falling->GetPosition().y, bodyY);
    EXPECT_EQ(s->getNodeToParentTransform().ty, drawnY);

    // Back in the scene it follows again, with one listener as before.
    m_pLayer->addChild(s);
    s->release();
    EXPECT_EQ(listeners(), before + 1);
    step();
    EXPECT_FLOAT_EQ(s->getNodeToParentTransform().ty, falling->GetPosition().y * 32 - 16);
}

TEST_F(PhysicsSpriteTest, TheQuadIsAlwaysDirtyAndTheOtherBindingOnlyReports)
{
    PhysicsSprite* s = sprite(body({0, 0}));
    s->setDirty(false);
    EXPECT_TRUE(s->isDirty());

    LogCapture log;
    EXPECT_EQ(s->getCPBody(), nullptr);
    s->setCPBody(nullptr);
    ASSERT_EQ(log.countTag("assert"), 2u);
    EXPECT_NE(log.records()[0].message.find("Can't call chipmunk methods when Chipmunk is disabled"),
              std::string::npos);
    EXPECT_NE(log.records()[0].message.find("getCPBody"), std::string::npos);
    EXPECT_NE(log.records()[1].message.find("setCPBody"), std::string::npos);
}

TEST_F(PhysicsSpriteTest, FactoriesGiveNullForAMissingPicture)
{
    LogCapture log;
    EXPECT_EQ(PhysicsSprite::create("no/such/picture.png"), nullptr);
    EXPECT_EQ(PhysicsSprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    EXPECT_EQ(PhysicsSprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(PhysicsSprite::createWithSpriteFrame(nullptr), nullptr);
    PhysicsSprite* empty = PhysicsSprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getB2Body(), nullptr);
    EXPECT_EQ(empty->getPTMRatio(), 0.0f);
    EXPECT_FALSE(empty->isIgnoreBodyRotation());
}

} // namespace
