#pragma once
// The engine's own demo, run by the executable until the game brings its application: a few pictures drift
// and turn over a backdrop, and a touch drags the player piece to where the finger is. It uses the generated
// pictures when the assets folder has them and plain coloured quads when it does not, so that the host, the
// drawing and scripted runs can be seen and tested on their own.
#include "ve/platform/Application.h"
#include "ve/scene/Layer.h"

class DemoLayer : public ve::Layer {
public:
    static constexpr int kTagBackdrop = 1;
    static constexpr int kTagFirstMover = 10;
    static constexpr int kMoverCount = 5;
    static constexpr int kTagPlayer = 100;

    static DemoLayer* create() { return finishCreate(new DemoLayer()); }
    static ve::Scene* scene();

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(ve::Touch* touch, ve::Event* event) override;
    void onTouchMoved(ve::Touch* touch, ve::Event* event) override;

private:
    DemoLayer() = default;
    float m_fTime = 0;
};

class DemoApp : public ve::Application {
public:
    std::string getName() const override { return "velmora_demo"; }
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
