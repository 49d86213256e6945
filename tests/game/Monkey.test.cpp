// Seeded monkeys on each place the menu leads to: the game's own monkey (--monkey), kept on one place by a
// guide that leads it back whenever it strays, through the headless host as a player's fingers. Taps, long
// presses, drags and circles, up to ten fingers at once through touches, SDL fingers and the mouse, fingers
// that never lift, cancels, taps during the fades, bursts of button presses (home among them, the menu's
// buttons mashed), the app leaving in the middle of a drag. The run must stay free of sanitizer reports and
// logged errors, the game must still answer afterwards, and once back on the menu with the game state reset
// every object made on the way must be gone again.
//
// Each case is deterministic (the game's clock is fixed, its frames are the fixed 1/60 s). To explore more,
// VELMORA_MONKEY_SEED=<n> replaces every case's seed and VELMORA_MONKEY_EVENTS=<n> its length.
#include "GameFixture.h"

#include "MainScene.h"
#include "MonkeyTour.h"
#include "TurkeyScene.h"

#include "Monkey.h"
#include "ve/base/Log.h"
#include "ve/base/Ref.h"
#include "ve/events/EventDispatcher.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Far beyond any case's run under the sanitizers on a slow machine: only a frame that never returns gets here.
constexpr std::chrono::seconds kHangLimit{240};

struct MonkeyCase {
    const char* name;
    // The place of the game's tour the case stays on.
    const char* place;
    std::uint32_t seed;
    long long events;
};

std::ostream& operator<<(std::ostream& out, const MonkeyCase& c)
{
    return out << c.name;
}

// The game's tour narrowed to one place: the monkey is led there first, and back there whenever the game has
// left it (the place's name begins the state the tour describes).
class OnePlaceGuide : public ve::MonkeyGuide {
public:
    explicit OnePlaceGuide(std::string place) : m_strPlace(std::move(place)), m_strScene(sceneOf(m_strPlace)) {}

    std::string describeState() override { return m_tour.describeState(); }
    std::vector<std::string> places() override { return {m_strPlace}; }
    bool leadTo(const std::string& place, ve::MonkeyHands& hands) override { return m_tour.leadTo(place, hands); }
    bool isButton(const ve::Node* node) const override { return m_tour.isButton(node); }
    bool isWayOut(const ve::Node* node) const override { return m_tour.isWayOut(node); }
    bool isAstray() override
    {
        std::string state = describeState();
        return !state.empty() && state.rfind(m_strScene, 0) != 0;
    }
    // Whether a state of the report is one of the place's scene.
    bool onPlace(const std::string& state) const { return state.rfind(m_strScene, 0) == 0; }

private:
    // "meal table: full" is a state of "meal table".
    static std::string sceneOf(const std::string& place) { return place.substr(0, place.find(':')); }

    MonkeyTour m_tour;
    std::string m_strPlace;
    std::string m_strScene;
};

// Aborts the process with the case's name when a run stops making progress: a hang is reported as such instead
// of as a CI timeout with nothing to go on.
class Watchdog {
public:
    explicit Watchdog(std::string name)
        : m_thread([this, name = std::move(name)] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, kHangLimit, [this] { return m_bStopped; })) {
                  std::fprintf(stderr, "monkey %s: no end after %lld s\n", name.c_str(),
                               static_cast<long long>(kHangLimit.count()));
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStopped = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bStopped = false;
    std::thread m_thread; // last: it starts once the members it waits on exist
};

} // namespace

class MonkeyTest : public GameFixture, public ::testing::WithParamInterface<MonkeyCase> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_case = GetParam();
        if (const char* seed = std::getenv("VELMORA_MONKEY_SEED"))
            m_case.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
        if (const char* events = std::getenv("VELMORA_MONKEY_EVENTS"))
            m_case.events = std::atoll(events);
    }

    // A quarter of the usual screen each way, for speed: the same 750 points high and 1333 wide, a sixteenth
    // of the pixels to fill.
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(334, 188); }

    // Back on a new menu with no fade under way, every object of the run released.
    void backToTheMenu()
    {
        ve::Director::getInstance()->replaceScene(MainScene::scene());
        step(1);
        advance(0.7f); // a fade the scene change cut short winds down
        step(2);
    }

    static void resetGameState()
    {
        shared* state = shared::getInstance();
        state->initTurkeyData();
        state->resetTextureData();
        state->resetJuiceData(true);
    }

    // Objects alive with the caches of pictures, atlases and animations emptied, which keep what a scene
    // loaded for the next one on purpose.
    static std::size_t liveObjectsWithoutCaches()
    {
        ve::AnimationCache::getInstance()->removeAllAnimations();
        ve::SpriteFrameCache::getInstance()->removeSpriteFrames();
        ve::TextureCache::getInstance()->removeUnusedTextures();
        return ve::Ref::liveObjectCount();
    }

    MonkeyCase m_case{};
};

TEST_P(MonkeyTest, SurvivesAStormOfInputAndLeavesNothingBehind)
{
    Watchdog watchdog(m_case.name);
    step(2);
    const std::size_t atFirstMenu = liveObjectsWithoutCaches();

    OnePlaceGuide guide(m_case.place);
    ve::Monkey monkey(host(), &guide, m_case.seed);
    int code = monkey.run(m_case.events);
    const ve::MonkeyReport& report = monkey.getReport();
    std::string errors;
    for (const std::string& error : report.firstErrors)
        errors += "\n  " + error;
    EXPECT_EQ(report.errors, 0) << m_case.name << ", seed " << m_case.seed << errors;
    EXPECT_TRUE(report.missedPlaces.empty()) << m_case.place << " not reached";
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(host().isEnded());
    // Of the frames a scene showed (not a fade), the place had a good share; the menu's monkey leaves it with
    // every button it mashes.
    long long showing = 0, onPlace = 0;
    for (const auto& [state, frames] : report.framesByState) {
        showing += frames;
        onPlace += guide.onPlace(state) ? frames : 0;
    }
    EXPECT_GT(onPlace, showing / 3) << m_case.name;

    backToTheMenu();
    ASSERT_NE(runningLayer<MainScene>(), nullptr);
    resetGameState();
    step(1);
    EXPECT_EQ(liveObjectsWithoutCaches(), atFirstMenu) << m_case.name << ", seed " << m_case.seed;

    // The storm left the game answering: touches reach the menu, and its button leads on.
    EXPECT_TRUE(ve::Director::getInstance()->getEventDispatcher()->isEnabled());
    ve::Node* turkeyButton = findByTag(runningLayer<MainScene>(), 22);
    ASSERT_NE(turkeyButton, nullptr);
    tap(worldCentre(turkeyButton));
    advance(0.7f);
    EXPECT_NE(runningLayer<TurkeyScene>(), nullptr) << "after the " << m_case.name;
}

// The turkey kitchen's case reaches the roasted turkey through the tour's own road and storms it there.
INSTANTIATE_TEST_SUITE_P(Places, MonkeyTest,
                         ::testing::Values(MonkeyCase{"menu", "menu", 1, 6000},
                                           MonkeyCase{"turkey_kitchen", "turkey kitchen", 17, 6000},
                                           MonkeyCase{"roasted_turkey", "turkey kitchen: roasted", 18, 4000},
                                           MonkeyCase{"pie_kitchen", "pie kitchen", 3, 3600},
                                           MonkeyCase{"cake_studio", "cake studio: decorated", 4, 3600},
                                           MonkeyCase{"juice_bar", "juice bar", 5, 3600},
                                           MonkeyCase{"table", "meal table", 6, 6000},
                                           MonkeyCase{"full_table", "meal table: full", 7, 7500}),
                         [](const auto& info) { return std::string(info.param.name); });
