#pragma once
// A clean engine for each test: a windowless view of the game's frame, design resolution applied, and
// everything the previous test left behind dropped.
#include "ve/base/AutoreleasePool.h"
#include "ve/platform/GLView.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ve::Director* director = ve::Director::getInstance();
        director->reset();
        director->setOpenGLView(ve::GLView::create({1334, 750}));
        director->getOpenGLView()->setDesignResolutionSize(2334, 750, ve::ResolutionPolicy::FixedHeight);
    }
    void TearDown() override { ve::Director::getInstance()->reset(); }

    // An empty scene, running from the next frame on (one frame has been stepped).
    ve::Scene* runEmptyScene()
    {
        ve::Scene* scene = ve::Scene::create();
        ve::Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    // One fixed 1/60 s frame.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            ve::Director::getInstance()->mainLoop(1.0f / 60);
    }
};
