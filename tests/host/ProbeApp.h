/*
 * Supplies the application and the touch-recording layer that host tests hand to a host. Launching
 * applies the view settings and runs a scene holding one RecordingLayer. That layer appends to the
 * application's touches vector through a raw pointer, so a test reads the results straight from
 * the application. The switches failLaunch and displayStats are read during launch and must be set
 * before it.
 */
#pragma once
// An application for host tests: launches like the game (a 1334 x 750 desktop view, design 2334 x 750 with
// the fixed-height policy), runs a scene whose full-window layer records every touch it gets, and counts the
// host's notices.
#include "ve/base/Clock.h"
#include "ve/events/Touch.h"
#include "ve/platform/Application.h"
#include "ve/platform/GLView.h"
#include "ve/scene/Director.h"
#include "ve/scene/Layer.h"
#include "ve/scene/Scene.h"

#include <string>
#include <vector>

struct TouchRecord {
    char phase; // 'b'egan, 'm'oved, 'e'nded, 'c'ancelled
    int id;
    ve::Vec2 location;
};

class RecordingLayer : public ve::Layer {
public:
    // The layer borrows records and writes to it from its touch handlers, so the vector must
    // outlive the layer.
    static RecordingLayer* create(std::vector<TouchRecord>* records)
    {
        auto* layer = finishCreate(new RecordingLayer());
        layer->m_pRecords = records;
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(ve::Touch* t, ve::Event*) override
    {
        record('b', t);
        return true;
    }
    void onTouchMoved(ve::Touch* t, ve::Event*) override { record('m', t); }
    void onTouchEnded(ve::Touch* t, ve::Event*) override { record('e', t); }
    void onTouchCancelled(ve::Touch* t, ve::Event*) override { record('c', t); }

private:
    RecordingLayer() = default;
    void record(char phase, ve::Touch* t) { m_pRecords->push_back({phase, t->getId(), t->getLocation()}); }
    std::vector<TouchRecord>* m_pRecords = nullptr;
};

class ProbeApp : public ve::Application {
public:
    std::string getName() const override { return "probe"; }
    void initGLContextAttrs() override
    {
        ++contextAttrCalls;
        setGLContextAttrs({8, 8, 8, 8, 24, 8});
    }
    bool applicationDidFinishLaunching() override
    {
        // Taken before the failLaunch check, so a refused launch still leaves its time here.
        launchClock = ve::Clock::wallSeconds();
        if (failLaunch)
            return false;
        ve::Director* director = ve::Director::getInstance();
        // A view that is already set is kept. The 1334 x 750 one is made just when there is none,
        // and the launch fails if that cannot be done.
        if (!director->getOpenGLView()) {
            ve::GLView* view = ve::GLView::createWithRect("Probe", {0, 0, 1334, 750}, 1.0f);
            if (!view)
                return false;
            director->setOpenGLView(view);
        }
        director->getOpenGLView()->setDesignResolutionSize(2334, 750, ve::ResolutionPolicy::FixedHeight);
        director->setDisplayStats(displayStats);
        ve::Scene* scene = ve::Scene::create();
        // Hands out the address of a member, so the application has to stay in place for as long
        // as the scene can get touches.
        scene->addChild(RecordingLayer::create(&touches));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override
    {
        ++backgrounds;
        ve::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override
    {
        ++foregrounds;
        ve::Director::getInstance()->startAnimation();
    }

    bool failLaunch = false;
    bool displayStats = false;
    int contextAttrCalls = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    std::int64_t launchClock = 0;
    std::vector<TouchRecord> touches;
};
