// The --stats figures per scene and per switch, through a headless host running real scenes and a real fade.
#include "SceneStats.h"
#include "ProbeApp.h"

#include "DesktopHost.h"
#include "ve/scene/Director.h"
#include "ve/scene/LayerColor.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ve;

namespace {

// The tests expect this scene to be reported as ve::LayerColor, the class of its one child, and to
// cost one draw call.
Scene* colourScene()
{
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({40, 80, 120, 255}));
    return scene;
}

class SceneStatsTest : public ::testing::Test {
protected:
    // A failed start is a fatal failure here, and gtest then skips the test body, so the tests can
    // use the host without checking it.
    void SetUp() override
    {
        HostOptions options;
        options.headless = true;
        options.assetsDir = std::filesystem::temp_directory_path().string();
        m_pHost = std::make_unique<DesktopHost>(options);
        ASSERT_TRUE(m_pHost->start(m_app));
    }
    const SceneStats& stats() const { return m_pHost->getSceneStats(); }

    // Declared before the host because members are destroyed in reverse order: the host, which was
    // started with this application, goes first.
    ProbeApp m_app;
    std::unique_ptr<DesktopHost> m_pHost;
};

} // namespace

TEST_F(SceneStatsTest, AFadeCountsAsOneSwitchFromItsRequestToItsEndAndTheScenesKeepTheirOwnFrames)
{
    // These three frames come before the request and are the whole total later expected for
    // RecordingLayer.
    m_pHost->step(3);
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, colourScene()));
    m_pHost->step(40);

    ASSERT_EQ(stats().getSwitches().size(), 1u);
    const SceneStats::SwitchEntry& change = stats().getSwitches().front();
    EXPECT_EQ(change.from, "RecordingLayer");
    EXPECT_EQ(change.to, "ve::LayerColor");
    // 30 frames of fade; the new scene shows from its midpoint, 15 frames in, counted from the request's frame.
    EXPECT_EQ(change.figures.frames, 31u);
    EXPECT_EQ(change.framesToFirst, 16u);
    EXPECT_TRUE(change.shown);
    EXPECT_GT(change.figures.maxCpuMs, 0.0);

    ASSERT_EQ(stats().getScenes().size(), 2u);
    EXPECT_EQ(stats().getScenes()[0].name, "RecordingLayer");
    EXPECT_EQ(stats().getScenes()[0].figures.frames, 3u);
    EXPECT_EQ(stats().getScenes()[1].name, "ve::LayerColor");
    // Of the 40 frames stepped after the request, 31 belong to the switch, which leaves 9 for the
    // new scene: no frame is counted twice.
    EXPECT_EQ(stats().getScenes()[1].figures.frames, 40u - 31u);
    EXPECT_EQ(stats().getScenes()[1].figures.maxDrawCalls, 1u);
}

TEST_F(SceneStatsTest, AChangeWithoutATransitionIsASwitchOfOneFrameAndEveryLineIsLogged)
{
    m_pHost->step(2);
    Director::getInstance()->replaceScene(colourScene());
    m_pHost->step(2);

    ASSERT_EQ(stats().getSwitches().size(), 1u);
    const SceneStats::SwitchEntry& change = stats().getSwitches().front();
    // The four frames stepped split into 2 for the old scene, 1 for the switch and 1 for the new
    // scene.
    EXPECT_EQ(change.figures.frames, 1u);
    EXPECT_EQ(change.framesToFirst, 1u);
    std::vector<std::string> lines = stats().lines();
    ASSERT_EQ(lines.size(), 3u);
    // CPU times differ from run to run, so rfind with position 0 tests just that the line begins
    // with its predictable part.
    EXPECT_EQ(lines[0].rfind("scene RecordingLayer: frames 2, CPU per frame avg ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("scene ve::LayerColor: frames 1, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("switch RecordingLayer -> ve::LayerColor: worst frame CPU ", 0), 0u) << lines[2];
}
