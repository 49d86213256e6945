// The oven as either kitchen builds it: the order of its parts, its tags, and how fast each kitchen's timer
// runs down. A small layer stands in for the kitchen, wiring the oven's four steps as the kitchens do.
#include "GameFixture.h"

#include "AnimatePacker.h"
#include "ControlPotentiometer.h"
#include "Oven.h"

#include "ve/scene/Layer.h"
#include "ve/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OvenKitchen : public ve::Layer {
public:
    static OvenKitchen* create(const Oven::Config& config) { return finishCreate(new OvenKitchen(config)); }

    bool init() override
    {
        if (!Layer::init())
            return false;
        AnimatePacker::getInstance()->loadAnimations("animations/animations.xml");
        m_pStep = ve::Node::create();
        addChild(m_pStep, 1);
        m_oven.build(m_pStep, this, static_cast<Control::Handler>(&OvenKitchen::rotateValueChanged), [this] {
            m_nPartsBeforeStep = m_oven.getOven()->getChildrenCount();
            scheduleUpdate();
        });
        return true;
    }
    void rotateValueChanged(ve::Ref*, Control::EventType) { m_oven.clampKnob(); }
    void update(float) override
    {
        if (!m_oven.watchKnob())
            return;
        schedule(&OvenKitchen::countDown, Oven::kTickInterval);
        unscheduleUpdate();
        m_oven.switchOn();
    }
    void countDown(float)
    {
        if (m_oven.isTimeUp()) {
            unschedule(&OvenKitchen::countDown);
            m_oven.playDoneSound();
            m_oven.openDoor();
            m_bDone = true;
        }
        m_oven.runDown();
    }

    Oven m_oven;
    ve::Node* m_pStep = nullptr;
    std::size_t m_nPartsBeforeStep = 0;
    bool m_bDone = false;

private:
    explicit OvenKitchen(const Oven::Config& config) : m_oven(config) {}
};

class OvenTest : public GameFixture {
protected:
    OvenKitchen* open(const Oven::Config& config)
    {
        ve::Scene* scene = ve::Scene::create();
        OvenKitchen* kitchen = OvenKitchen::create(config);
        scene->addChild(kitchen);
        runScene(scene);
        return kitchen;
    }
};

TEST_F(OvenTest, EachKitchenBuildsTheSameOvenInItsOwnOrderWithItsOwnTags)
{
    struct Case {
        const Oven::Config* config;
        std::vector<int> tags; // the oven's children in drawing order; -1 is the tray front
        // How many parts stand when the kitchen schedules its per-frame step: the orders differ only there.
        std::size_t partsBeforeStep;
    };
    const Case cases[] = {{&Oven::kTurkey, {37, 35, 27, -1, 36}, 4}, {&Oven::kPie, {25, 26, 24, -1, 27}, 1}};
    for (const Case& c : cases) {
        OvenKitchen* kitchen = open(*c.config);
        ve::Sprite* oven = kitchen->m_oven.getOven();
        ASSERT_NE(oven, nullptr);
        EXPECT_EQ(oven->getTag(), c.config->nOvenTag);
        EXPECT_EQ(oven->getLocalZOrder(), 2);
        std::vector<int> tags;
        for (ve::Node* child : oven->getChildren())
            tags.push_back(child->getTag());
        EXPECT_EQ(tags, c.tags) << c.config->nOvenTag;
        EXPECT_EQ(kitchen->m_nPartsBeforeStep, c.partsBeforeStep) << c.config->nOvenTag;
        EXPECT_EQ(kitchen->m_oven.getDoor()->getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(kitchen->m_oven.getTray()->getScale(), 0.6f);
    }
}

TEST_F(OvenTest, TheLongestSettingLastsTwelveAndAHalfSecondsForTheTurkeyAndHalfThatForThePie)
{
    struct Case {
        const Oven::Config* config;
        float secondsToZero;
    };
    for (const Case& c : {Case{&Oven::kTurkey, 12.5f}, Case{&Oven::kPie, 6.25f}}) {
        OvenKitchen* kitchen = open(*c.config);
        ControlPotentiometer* knob = kitchen->m_oven.getKnob();
        ASSERT_NE(knob, nullptr);
        knob->setValue(0.8f);
        EXPECT_FLOAT_EQ(knob->getValue(), Oven::kLongestSetting);
        int frames = 0;
        while (knob->getValue() > 0 && frames < 60 * 20) {
            step(1);
            ++frames;
        }
        // One frame starts the countdown; then a tick every 0.1 s until the value is gone.
        EXPECT_NEAR(frames / 60.0f, c.secondsToZero, 0.1f) << c.config->nOvenTag;
        EXPECT_FALSE(kitchen->m_bDone);
        advance(0.1f);
        EXPECT_TRUE(kitchen->m_bDone) << c.config->nOvenTag;
    }
}

} // namespace
