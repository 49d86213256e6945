// One frame of the engine core at the size of a busy scene: a 5,000-node tree with 1,000 running actions
// and 200 scheduled callbacks, through the scheduler tick (actions, updates, timers) and the transform
// pass. Before the timings it replaces the running scene 100 times and prints the live-object count
// before and after; the program fails if the count grew.
#include "ve/actions/ActionComposition.h"
#include "ve/actions/ActionManager.h"
#include "ve/actions/InstantActions.h"
#include "ve/actions/IntervalActions.h"
#include "ve/base/Scheduler.h"
#include "ve/platform/GLView.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionFade.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace ve;

namespace {

constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 49; // with the branches, 5,000 nodes under the scene
constexpr int kActions = 1000;
constexpr int kCallbacks = 200;
constexpr float kFrame = 1.0f / 60;

class Ticker : public Node {
public:
    static Ticker* create() { return finishCreate(new Ticker()); }
    void update(float dt) override { m_fTotal += dt; }

private:
    float m_fTotal = 0;
};

// The kinds of action the game's scenes run, each repeated for ever so that the tree stays busy.
Action* makeAction(int i, int* calls)
{
    switch (i % 5) {
    case 0:
        return RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})}));
    case 1: return RepeatForever::create(RotateBy::create(1, 90));
    case 2: return RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1)}));
    case 3:
        return RepeatForever::create(Sequence::create({FadeTo::create(0.4f, 100), TintTo::create(0.4f, 166, 166, 166),
                                                       FadeIn::create(0.2f), TintTo::create(0.2f, 255, 255, 255)}));
    default: {
        BezierBy* curve = BezierBy::create(0.6f, {{20, 40}, {60, 40}, {80, 0}});
        return RepeatForever::create(Spawn::create(
            {Sequence::create({curve, curve->reverse()}),
             Sequence::create({DelayTime::create(0.3f), CallFunc::create([calls] { ++*calls; }), Show::create()})}));
    }
    }
}

Scene* buildScene(int* calls)
{
    Scene* scene = Scene::create();
    std::vector<Node*> nodes;
    nodes.reserve(kBranches * (kLeavesPerBranch + 1));
    for (int b = 0; b < kBranches; ++b) {
        Node* branch = Node::create();
        branch->setPosition(static_cast<float>(b % 10) * 200, static_cast<float>(b / 10) * 70);
        scene->addChild(branch, b % 4);
        nodes.push_back(branch);
        for (int l = 0; l < kLeavesPerBranch; ++l) {
            Node* leaf = (l % 25 == 1) ? Ticker::create() : Node::create();
            leaf->setContentSize({40, 40});
            leaf->setAnchorPoint({0.5f, 0.5f});
            leaf->setPosition(static_cast<float>(l % 7) * 25, static_cast<float>(l / 7) * 10);
            branch->addChild(leaf, l % 3 - 1);
            nodes.push_back(leaf);
        }
    }
    // Every fifth node runs an action; the branches among them move their whole subtree.
    for (int i = 0; i < kActions; ++i)
        nodes[static_cast<std::size_t>(i) * 5]->runAction(makeAction(i, calls));
    // Half the callbacks are per-frame updates, half interval timers.
    for (int i = 0; i < kCallbacks; ++i) {
        Node* n = nodes[static_cast<std::size_t>(i) * 25 + 1];
        if (i % 2 == 0)
            n->scheduleUpdate();
        else
            n->schedule([calls](float) { ++*calls; }, "tick", 0.1f);
    }
    return scene;
}

void startEngine()
{
    Director* director = Director::getInstance();
    director->reset();
    director->setOpenGLView(GLView::create({1334, 750}));
    director->getOpenGLView()->setDesignResolutionSize(2334, 750, ResolutionPolicy::FixedHeight);
}

int g_calls = 0;

// The busy scene, running, a few frames in.
Scene* startBusyScene()
{
    startEngine();
    Director* director = Director::getInstance();
    director->runWithScene(buildScene(&g_calls));
    for (int i = 0; i < 3; ++i)
        director->mainLoop(kFrame);
    return director->getRunningScene();
}

void reportCounts(benchmark::State& state)
{
    Director* director = Director::getInstance();
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    state.counters["timers"] = static_cast<double>(director->getScheduler()->timerCount());
}

void BM_Frame(benchmark::State& state)
{
    startBusyScene();
    Director* director = Director::getInstance();
    for (auto _ : state)
        director->mainLoop(kFrame);
    reportCounts(state);
    director->reset();
}

void BM_SchedulerTick(benchmark::State& state)
{
    startBusyScene();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    for (auto _ : state)
        scheduler->update(kFrame);
    reportCounts(state);
    Director::getInstance()->reset();
}

// The transform pass alone, with the transforms that a frame of actions dirties.
void BM_TransformPass(benchmark::State& state)
{
    Scene* scene = startBusyScene();
    Director* director = Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        director->getScheduler()->update(kFrame);
        state.ResumeTiming();
        scene->visit(*director->getRenderer(), AffineTransform::identity(), false);
    }
    director->reset();
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformPass)->Unit(benchmark::kMicrosecond);

// 100 replacements of the busy scene, every other one through a short fade, each run for a few frames.
bool replacementsLeaveNothingBehind()
{
    startBusyScene();
    Director* director = Director::getInstance();
    std::size_t before = Ref::liveObjectCount();
    for (int i = 0; i < 100; ++i) {
        Scene* next = buildScene(&g_calls);
        director->replaceScene(i % 2 ? static_cast<Scene*>(TransitionFade::create(0.05f, next)) : next);
        for (int f = 0; f < 6; ++f)
            director->mainLoop(kFrame);
    }
    std::size_t after = Ref::liveObjectCount();
    std::printf("live objects with the busy scene running: %zu before 100 scene replacements, %zu after\n", before,
                after);
    director->reset();
    return after <= before;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bool clean = replacementsLeaveNothingBehind();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return clean ? 0 : 1;
}
