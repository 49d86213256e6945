#pragma once
// The whole game for each test: the real AppDelegate launched by a headless desktop host on the build's
// generated assets, settings in a fresh temporary folder, SDL's dummy sound driver, the wall clock fixed,
// and the game state as a new process would have it. The main menu is running after SetUp.
//
// Frames are drawn at half the game's window size (kSmallFrame: the same aspect, so the same design points and
// window size in points) because software GL under the sanitizers spends most of a test drawing. A test that
// reads pixels back or checks the frame size asks for the game's own window size by overriding surface().
#include "TempDir.h"

#include "AppDelegate.h"
#include "PluginManager.h"
#include "SceneHelpers.h"
#include "shared.h"

#include "DesktopHost.h"
#include "ve/audio/SimpleAudioEngine.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/UserDefault.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef VELMORA_ASSETS_DIR
#error "game tests need VELMORA_ASSETS_DIR, the build's generated assets"
#endif
#ifndef VELMORA_TEST_OUTPUT_DIR
#error "game tests need VELMORA_TEST_OUTPUT_DIR, where screenshots go"
#endif

class GameFixture : public ::testing::Test {
protected:
    // The wall clock the game sees (it seeds the random draws).
    static constexpr std::int64_t kClockSeconds = 1700000000;
    // The window size the game asks for, and the one game tests draw at unless they ask for it.
    static constexpr ve::Size kFullFrame{1334, 750};
    static constexpr ve::Size kSmallFrame{667, 375};

    enum class Surface { Small, Full };

    void SetUp() override
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_options.headless = true;
        m_options.assetsDir = VELMORA_ASSETS_DIR;
        m_options.dataDir = m_dataDir.path();
        // The table's camera never writes into the pictures folder of whoever runs the tests.
        m_options.picturesDir = m_picturesDir.path();
        m_options.clockSeconds = kClockSeconds;
        configure(m_options);
        if (m_options.windowSize.width <= 0 || m_options.windowSize.height <= 0)
            m_options.windowSize = surface() == Surface::Full ? kFullFrame : kSmallFrame;
        launch();
    }

    void TearDown() override { shutDown(); }

    // Changes the host's options before the first launch; a window size set here wins over surface().
    virtual void configure(ve::HostOptions&) {}
    // Surface::Full for a test that reads pixels back or checks the frame size.
    virtual Surface surface() const { return Surface::Small; }

    // Ends the game and launches it again with the same options and data folder, as a player who closes and
    // reopens the app.
    void restart()
    {
        shutDown();
        launch();
    }

    ve::DesktopHost& host() { return *m_pHost; }
    void step(int frames = 1) { m_pHost->step(frames); }
    void advance(float seconds) { m_pHost->advance(seconds); }
    void tap(ve::Vec2 point) { m_pHost->tap(point); }

    // Replaces the running scene at once, without a transition, and runs the frame that makes it current.
    void runScene(ve::Scene* scene)
    {
        ve::Director::getInstance()->replaceScene(scene);
        step(1);
    }

    // Writes the last frame to the test output folder as <name>.png and returns its path.
    std::string screenshot(const std::string& name)
    {
        std::filesystem::create_directories(VELMORA_TEST_OUTPUT_DIR);
        std::string path = std::string(VELMORA_TEST_OUTPUT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(m_pHost->screenshot(path)) << path;
        return path;
    }

    ve::AudioState audio() const { return ve::SimpleAudioEngine::getInstance()->state(); }

    // The folder the game keeps its settings in, the same across restarts.
    const TempDir& dataDir() const { return m_dataDir; }

private:
    void launch()
    {
        forgetProcessState();
        m_pHost = std::make_unique<ve::DesktopHost>(m_options);
        m_pApp = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_pHost->start(*m_pApp));
        step(1);
    }

    void shutDown()
    {
        m_pHost.reset();
        m_pApp.reset();
        PluginManager::releaseIntance();
        ve::SimpleAudioEngine::end();
    }

    // What a new process starts with: no settings read yet, no search paths and a fresh game state. The
    // engine's picture caches go with the previous test's GL context.
    static void forgetProcessState()
    {
        ve::UserDefault::destroyInstance();
        ve::FileUtils::destroyInstance();
        shared* state = shared::getInstance();
        state->initTurkeyData();
        state->resetTextureData();
        state->resetJuiceData(true);
    }

    TempDir m_dataDir;
    TempDir m_picturesDir;
    ve::HostOptions m_options;
    std::unique_ptr<ve::DesktopHost> m_pHost;
    std::unique_ptr<AppDelegate> m_pApp;
};

// A scene fixture whose game starts with an empty assets folder: no picture, atlas, animation or layout to read.
template <class SceneFixture> class WithoutContent : public SceneFixture {
protected:
    void configure(ve::HostOptions& options) override { options.assetsDir = m_emptyAssets.path(); }
    TempDir m_emptyAssets;
};
