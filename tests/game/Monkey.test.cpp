// Seeded monkeys: thousands of frames of hostile touch input on each place the menu leads to, through the
// headless host as a player's fingers. Taps, long presses, drags and circles, up to ten fingers at once,
// fingers that never lift, cancels, taps during the fades, the app leaving in the middle of a drag, home
// pressed with another button right after it, the menu's buttons mashed. The run must stay free of sanitizer
// reports, the game must still answer afterwards, and once back on the menu with the game state reset every
// object made on the way must be gone again.
//
// Each case is deterministic (the game's clock is fixed, its frames are the fixed 1/60 s). To explore more,
// VELMORA_MONKEY_SEED=<n> replaces every case's seed, VELMORA_MONKEY_FRAMES=<n> its length, and
// VELMORA_MONKEY_TRACE=1 prints each gesture to stderr.
#include "TableFixture.h"

#include "CateScene.h"
#include "Control.h"
#include "JuiceScene.h"
#include "MainScene.h"
#include "PaiScene.h"
#include "TurkeyScene.h"

#include "ve/base/Log.h"
#include "ve/base/Ref.h"
#include "ve/events/EventDispatcher.h"
#include "ve/render/AnimationCache.h"
#include "ve/render/SpriteFrameCache.h"
#include "ve/render/TextureCache.h"
#include "ve/scene/TransitionFade.h"
#include "ve/ui/MenuItemImage.h"
#include "ve/ui/Widget.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kFingers = 10;
// The host numbers SDL's fingers from 1 up, at most 32 of them.
constexpr int kHostTouchIds = 32;
constexpr float kPi = 3.14159265358979f;
// The monkey may wander off (home, a plate, a menu button); after this long on another scene it is led back.
constexpr int kFramesAwayAllowed = 10;
// Far beyond any case's run under the sanitizers on a slow machine: only a frame that never returns gets here.
constexpr std::chrono::seconds kHangLimit{240};
constexpr int kErrorsShown = 10;

enum MenuTag {
    MenuEat = 13,
    MenuMusic = 16,
    MenuChinese = 17,
    MenuEnglish = 18,
    MenuCate = 19,
    MenuJuice = 20,
    MenuPai = 21,
    MenuTurkey = 22,
};
constexpr int kMenuButtons[] = {MenuEat, MenuMusic, MenuChinese, MenuEnglish, MenuCate, MenuJuice, MenuPai, MenuTurkey};

struct MonkeyCase {
    const char* name;
    // The menu button that leads to the place; the menu itself is the place when this is MenuMusic.
    int menuButton;
    // The table served with a roasted turkey with pieces and pepper, a pie, a cake and juice.
    bool fullTable;
    std::uint32_t seed;
    int frames;
};

std::ostream& operator<<(std::ostream& out, const MonkeyCase& c)
{
    return out << c.name;
}

// Aborts the process with the case and the frame reached when a run stops making progress: a hang is
// reported as such instead of as a CI timeout with nothing to go on.
class Watchdog {
public:
    Watchdog(std::string name, const std::atomic<int>& frame)
        : m_thread([this, name = std::move(name), &frame] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, kHangLimit, [this] { return m_bStopped; })) {
                  std::fprintf(stderr, "monkey %s: no end after %lld s, stuck at frame %d\n", name.c_str(),
                               static_cast<long long>(kHangLimit.count()), frame.load());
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

class MonkeyTest : public TableFixture, public ::testing::WithParamInterface<MonkeyCase> {
protected:
    void SetUp() override
    {
        // Thousands of ignored touches each log a line; the monkey counts them instead of printing them. With
        // all the content there, touches alone must never bring an error or a failed assertion.
        m_previousSink = ve::setLogSink([this](const ve::LogRecord& record) {
            ++m_mLogLines[record.tag];
            if (record.priority >= ve::LogPriority::Error && ++m_nErrors <= kErrorsShown)
                m_vErrors.push_back("frame " + std::to_string(m_nFrame.load()) + ": " + record.tag + ": " +
                                    record.message);
        });
        TableFixture::SetUp();
        m_case = GetParam();
        if (const char* seed = std::getenv("VELMORA_MONKEY_SEED"))
            m_case.seed = static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
        if (const char* frames = std::getenv("VELMORA_MONKEY_FRAMES"))
            m_case.frames = std::atoi(frames);
        m_bTrace = std::getenv("VELMORA_MONKEY_TRACE") != nullptr;
        m_rng.seed(m_case.seed);
    }

    // A quarter of the usual screen each way, for speed: the same 750 points high and 1333 wide, a sixteenth
    // of the pixels to fill.
    void configure(ve::HostOptions& options) override { options.windowSize = ve::Size(334, 188); }

    void TearDown() override
    {
        TableFixture::TearDown();
        ve::setLogSink(std::move(m_previousSink));
    }

    // Randomness -------------------------------------------------------------------------------------------

    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    template <class T> const T& oneOf(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }

    void trace(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (!m_bTrace)
            return;
        std::fprintf(stderr, "[%s %5d] ", m_case.name, m_nFrame.load());
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
    }

    // What is on the screen ---------------------------------------------------------------------------------

    static bool inTransition()
    {
        return dynamic_cast<ve::TransitionScene*>(ve::Director::getInstance()->getRunningScene());
    }

    bool onPlace() const
    {
        switch (m_case.menuButton) {
        case MenuMusic: return runningLayer<MainScene>() != nullptr;
        case MenuTurkey: return runningLayer<TurkeyScene>() != nullptr;
        case MenuPai: return runningLayer<PaiScene>() != nullptr;
        case MenuCate: return runningLayer<CateScene>() != nullptr;
        case MenuJuice: return runningLayer<JuiceScene>() != nullptr;
        case MenuEat: return runningLayer<EatScene>() != nullptr;
        default: return false;
        }
    }

    // The world centres of what a player would aim at: buttons, controls and pictures that show. During a
    // fade the targets of the last scene shown stay, as a player's finger does.
    void collectTargets()
    {
        ve::Scene* scene = ve::Director::getInstance()->getRunningScene();
        if (!scene || inTransition())
            return;
        m_vButtons.clear();
        m_vPictures.clear();
        m_bHasHome = false;
        const ve::Size win = ve::Director::getInstance()->getWinSize();
        std::function<void(ve::Node*)> walk = [&](ve::Node* node) {
            for (ve::Node* child : node->getChildren()) {
                if (!child->isVisible())
                    continue;
                auto* picture = dynamic_cast<ve::MenuItemImage*>(child);
                bool button = dynamic_cast<ve::MenuItem*>(child) || dynamic_cast<ve::ui::Widget*>(child) ||
                              dynamic_cast<Control*>(child);
                bool aimed = button || dynamic_cast<ve::Sprite*>(child);
                ve::Vec2 centre = worldCentre(child);
                bool home = picture && picture->getNormalImage() &&
                            picture->getNormalImage()->getContentDescription() == "btn/main_btn.png";
                if (home) {
                    // Pressed on purpose only (homeThenAnother), or the monkey would spend its run on the menu.
                    m_ptHome = centre;
                    m_bHasHome = true;
                } else if (aimed && centre.x >= 0 && centre.y >= 0 && centre.x <= win.width && centre.y <= win.height) {
                    (button ? m_vButtons : m_vPictures).push_back(centre);
                }
                walk(child);
            }
        };
        walk(scene);
    }

    ve::Vec2 aimPoint()
    {
        // Buttons first: they are what moves a scene on.
        ve::Vec2 jitter(between(-12.0f, 12.0f), between(-12.0f, 12.0f));
        if (!m_vButtons.empty() && chance(0.45))
            return oneOf(m_vButtons) + jitter;
        if (!m_vPictures.empty() && chance(0.4))
            return oneOf(m_vPictures) + jitter;
        // Anywhere, the edges and a little beyond them included; now and then far off, as a mouse dragged out
        // of the window reports.
        const ve::Size win = ve::Director::getInstance()->getWinSize();
        float margin = chance(0.05) ? 5000 : 40;
        return {between(-margin, win.width + margin), between(-margin, win.height + margin)};
    }

    ve::Vec2 menuButtonCentre(int tag) const
    {
        MainScene* menu = runningLayer<MainScene>();
        ve::Node* button = menu ? findByTag(menu, tag) : nullptr;
        return button ? worldCentre(button) : ve::Vec2(-1, -1);
    }

    // Fingers -----------------------------------------------------------------------------------------------
    //
    // A finger reaches the game by one of three ways: straight to the host's touch calls (with an id of its
    // choosing, and cancels), as SDL finger events (numbered by the host, queued until the next frame), or as
    // the mouse's left button. Mixing them mixes their numbers too, as a touchscreen laptop would.

    enum class Path { Still, Line, Circle };
    enum class End { Lift, Cancel, Never };
    enum class Channel { Host, SdlFinger, Mouse };
    struct Finger {
        Channel channel = Channel::Host;
        int id = 0;             // the host's touch id, for Channel::Host
        SDL_FingerID sdlId = 0; // for Channel::SdlFinger
        Path path = Path::Still;
        End end = End::Lift;
        ve::Vec2 from, to; // a circle goes round `to` starting at `from`
        int frames = 0;
        int age = 0;
        ve::Vec2 at() const
        {
            float t = frames > 0 ? std::min(1.0f, static_cast<float>(age) / static_cast<float>(frames)) : 1.0f;
            switch (path) {
            case Path::Still: return from;
            case Path::Line: return ve::Vec2::lerp(from, to, t);
            case Path::Circle: {
                ve::Vec2 arm = from - to;
                float angle = -2 * kPi * t; // clockwise, as the oven's knob turns up
                return to + ve::Vec2(arm.x * std::cos(angle) - arm.y * std::sin(angle),
                                     arm.x * std::sin(angle) + arm.y * std::cos(angle));
            }
            }
            return from;
        }
    };
    // Keys of m_mFingers: host ids are 0..9, SDL fingers kSdlKey + 0..9, the mouse kMouseKey.
    static constexpr int kSdlKey = 100;
    static constexpr int kMouseKey = 99;

    // A design point as the window reports it: the fraction of the window from its top left corner.
    static ve::Vec2 windowFraction(ve::Vec2 point)
    {
        const ve::Size win = ve::Director::getInstance()->getWinSize();
        return {point.x / win.width, 1 - point.y / win.height};
    }

    void sendFinger(Uint32 type, const Finger& finger, ve::Vec2 point)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger.sdlId;
        ve::Vec2 at = windowFraction(point);
        event.tfinger.x = at.x;
        event.tfinger.y = at.y;
        host().handleEvent(event);
    }

    void sendMouse(Uint32 type, ve::Vec2 point)
    {
        ve::Vec2 at = windowFraction(point);
        ve::Size frame = ve::Director::getInstance()->getOpenGLView()->getFrameSize();
        int x = static_cast<int>(std::lround(std::clamp(at.x, -10.0f, 10.0f) * frame.width));
        int y = static_cast<int>(std::lround(std::clamp(at.y, -10.0f, 10.0f) * frame.height));
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        host().handleEvent(event);
    }

    // A free key for a new finger of the channel, or -1.
    int freeKey(Channel channel)
    {
        if (channel == Channel::Mouse)
            return m_mFingers.count(kMouseKey) ? -1 : kMouseKey;
        std::vector<int> free;
        for (int n = 0; n < kFingers; ++n) {
            int key = channel == Channel::Host ? n : kSdlKey + n;
            if (!m_mFingers.count(key) && !(channel == Channel::Host && host().isTouchDown(n)))
                free.push_back(key);
        }
        return free.empty() ? -1 : oneOf(free);
    }

    void press(int key, Finger finger)
    {
        switch (finger.channel) {
        case Channel::Host:
            finger.id = key;
            host().touchDown(key, finger.from);
            if (!host().isTouchDown(key))
                return; // in the background, or over the host's limit
            break;
        case Channel::SdlFinger:
            // Phones number fingers in all sorts of ways; now and then a huge number.
            finger.sdlId = chance(0.1) ? static_cast<SDL_FingerID>(m_rng()) << 20 : key;
            sendFinger(SDL_FINGERDOWN, finger, finger.from);
            break;
        case Channel::Mouse:
            if (finger.end == End::Cancel)
                finger.end = End::Lift; // no such thing for a mouse
            sendMouse(SDL_MOUSEBUTTONDOWN, finger.from);
            break;
        }
        if (finger.frames == 0 && finger.end != End::Never) {
            finish(finger);
            return;
        }
        m_mFingers[key] = finger;
    }

    void move(const Finger& finger)
    {
        switch (finger.channel) {
        case Channel::Host: host().touchMove(finger.id, finger.at()); break;
        case Channel::SdlFinger: sendFinger(SDL_FINGERMOTION, finger, finger.at()); break;
        case Channel::Mouse: sendMouse(SDL_MOUSEMOTION, finger.at()); break;
        }
    }

    // SDL fingers have no cancel of their own: theirs is a lift.
    void finish(const Finger& finger)
    {
        switch (finger.channel) {
        case Channel::Host:
            if (finger.end == End::Cancel)
                host().touchCancel(finger.id);
            else
                host().touchUp(finger.id, finger.at());
            break;
        case Channel::SdlFinger: sendFinger(SDL_FINGERUP, finger, finger.at()); break;
        case Channel::Mouse: sendMouse(SDL_MOUSEBUTTONUP, finger.at()); break;
        }
    }

    void tapNow(ve::Vec2 point)
    {
        int key = freeKey(Channel::Host);
        if (key < 0)
            return;
        Finger tap;
        tap.from = point;
        press(key, tap);
    }

    void startGesture()
    {
        int way = between(0, 99);
        Channel channel = way < 50 ? Channel::Host : way < 85 ? Channel::SdlFinger : Channel::Mouse;
        int key = freeKey(channel);
        if (key < 0) {
            // Every finger is down: a finger lands again where one already is, which must be ignored.
            host().touchDown(between(0, kFingers - 1), aimPoint());
            return;
        }
        Finger finger;
        finger.channel = channel;
        finger.from = aimPoint();
        finger.to = finger.from;
        int kind = between(0, 99);
        if (kind < 40) {
            finger.frames = between(0, 3); // a tap, some within one frame
        } else if (kind < 52) {
            finger.frames = between(30, 120); // a long press
        } else if (kind < 74) {
            finger.path = Path::Line;
            finger.to =
                chance(0.5) ? aimPoint() : finger.from + ve::Vec2(between(-60.0f, 60.0f), between(-60.0f, 60.0f));
            finger.frames = between(2, 45);
        } else if (kind < 84) {
            finger.path = Path::Circle;
            finger.to = finger.from;
            finger.from = finger.to + ve::Vec2(0, between(20.0f, 90.0f));
            finger.frames = between(10, 60);
        } else if (kind < 88) {
            finger.end = End::Never;
            finger.path = chance(0.5) ? Path::Line : Path::Still;
            finger.to = aimPoint();
            finger.frames = between(5, 60);
        } else {
            finger.end = End::Cancel;
            finger.path = chance(0.5) ? Path::Line : Path::Still;
            finger.to = aimPoint();
            finger.frames = between(0, 30);
        }
        trace("%s %d %s from %.0f,%.0f to %.0f,%.0f over %d frames%s",
              channel == Channel::Host        ? "touch"
              : channel == Channel::SdlFinger ? "SDL finger"
                                              : "mouse",
              key,
              finger.path == Path::Still  ? "press"
              : finger.path == Path::Line ? "drag"
                                          : "circle",
              finger.from.x, finger.from.y, finger.to.x, finger.to.y, finger.frames,
              finger.end == End::Never    ? ", never lifted"
              : finger.end == End::Cancel ? ", cancelled"
                                          : "");
        press(key, finger);
    }

    void moveFingers()
    {
        for (auto it = m_mFingers.begin(); it != m_mFingers.end();) {
            Finger& finger = it->second;
            if (finger.channel == Channel::Host && !host().isTouchDown(finger.id)) {
                // Taken away (the app left): its last move and lift still arrive, as a stale system would send.
                host().touchMove(finger.id, finger.at());
                host().touchUp(finger.id, finger.at());
                it = m_mFingers.erase(it);
                continue;
            }
            // SDL's fingers and the mouse carry on after the app has left and come back: the host forgets
            // them, and what they send after is stale.
            ++finger.age;
            if (finger.path != Path::Still)
                move(finger);
            if (finger.age >= finger.frames && finger.end != End::Never) {
                finish(finger);
                it = m_mFingers.erase(it);
                continue;
            }
            ++it;
        }
    }

    // Hostile moments ---------------------------------------------------------------------------------------

    void sendWindow(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        host().handleEvent(event);
    }

    // The app leaves while fingers are down (often mid-drag), stays away a while and comes back: through the
    // host's calls or as the window reports it, sometimes twice over.
    void leaveAndComeBack()
    {
        trace("background with %zu fingers down", m_mFingers.size());
        bool window = chance(0.5);
        for (int i = chance(0.2) ? 2 : 1; i > 0; --i) {
            if (window)
                sendWindow(chance(0.5) ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_HIDDEN);
            else
                host().background();
        }
        int away = between(0, 20);
        for (int i = 0; i < away; ++i) {
            if (chance(0.3))
                host().touchDown(between(0, kFingers - 1), aimPoint()); // ignored while away
            if (chance(0.3))
                startGesture();
            moveFingers();
            step(1);
            ++m_nFrame;
        }
        for (int i = chance(0.2) ? 2 : 1; i > 0; --i) {
            if (window)
                sendWindow(chance(0.5) ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_SHOWN);
            else
                host().foreground();
        }
        trace("foreground after %d frames", away);
    }

    // Home, then another button before the fade can start (the same frame) or just after.
    void homeThenAnother()
    {
        trace("home at %.0f,%.0f then another button", m_ptHome.x, m_ptHome.y);
        tapNow(m_ptHome);
        if (chance(0.5)) {
            step(1);
            ++m_nFrame;
        }
        if (!m_vButtons.empty())
            tapNow(oneOf(m_vButtons));
    }

    // Scene buttons of the menu pressed in a burst, several in one frame or in quick succession.
    void mashMenu()
    {
        int presses = between(2, 6);
        trace("mashing %d menu buttons", presses);
        for (int i = 0; i < presses; ++i) {
            int tag = kMenuButtons[between(0, static_cast<int>(std::size(kMenuButtons)) - 1)];
            ve::Vec2 centre = menuButtonCentre(tag);
            if (centre.x >= 0)
                tapNow(centre);
            if (chance(0.4)) {
                step(1);
                ++m_nFrame;
            }
        }
    }

    // Leading back ------------------------------------------------------------------------------------------

    // What the kitchens would have left for a full table, served again once the table has eaten it.
    void serveFullTable()
    {
        shared* state = shared::getInstance();
        if (!state->m_pPaiSprite)
            serveSnapshot(shared::PaiNode, {300, 220}, {210, 150, 60, 255});
        if (!state->m_pCateSprite)
            serveSnapshot(shared::CateNode, {260, 260}, {240, 200, 220, 255});
        if (!state->m_bTurkeyDone)
            serveTurkey(6, 7);
        if (state->m_nJuiceIndex < 0)
            serveJuice(2, {100, 60, 20});
    }

    // A fade straight to the place, as its menu button or a home button would: a finger held on a menu can
    // keep those from answering for a long time.
    void leadBack()
    {
        if (m_case.fullTable)
            serveFullTable();
        trace("led back");
        ve::Director::getInstance()->replaceScene(ve::TransitionFade::create(0.6f, placeScene()));
    }

    ve::Scene* placeScene() const
    {
        switch (m_case.menuButton) {
        case MenuTurkey: return TurkeyScene::scene();
        case MenuPai: return PaiScene::scene();
        case MenuCate: return CateScene::scene();
        case MenuJuice: return JuiceScene::scene();
        case MenuEat: return EatScene::scene();
        default: return MainScene::scene();
        }
    }

    // The run ----------------------------------------------------------------------------------------------

    void frame()
    {
        collectTargets();
        bool fading = inTransition();
        bool onMenu = runningLayer<MainScene>() != nullptr;
        if (chance(fading ? 0.5 : 0.14))
            startGesture();
        if (chance(0.04))
            for (int i = between(2, 5); i > 0; --i)
                startGesture(); // several fingers land together
        if (onMenu && chance(m_case.menuButton == MenuMusic ? 0.06 : 0.01))
            mashMenu();
        if (m_bHasHome && !fading && chance(0.003))
            homeThenAnother();
        if (chance(m_mFingers.empty() ? 0.002 : 0.008))
            leaveAndComeBack(); // mostly in the middle of a gesture

        moveFingers();
        step(1);
        ++m_nFrame;

        if (inTransition())
            return;
        ++m_nFramesShowing;
        std::string showing = runningLayerName();
        if (showing != m_strShowing)
            trace("now on %s", showing.c_str());
        m_strShowing = showing;
        if (TurkeyScene* kitchen = runningLayer<TurkeyScene>()) {
            if (kitchen->m_nStage > m_nTurkeyStage)
                trace("turkey step %d", kitchen->m_nStage);
            m_nTurkeyStage = std::max(m_nTurkeyStage, kitchen->m_nStage);
        }
        if (onPlace()) {
            ++m_nFramesOnPlace;
            m_nFramesAway = 0;
        } else if (++m_nFramesAway > kFramesAwayAllowed) {
            m_nFramesAway = 0;
            leadBack();
        }
    }

    void liftEveryFinger()
    {
        for (const auto& [key, finger] : m_mFingers)
            finish(finger);
        m_mFingers.clear();
        host().foreground();
        step(1);
        // What the channels mixed up: a touch left down under a number the monkey did not choose.
        for (int id = 0; id <= kHostTouchIds; ++id)
            if (host().isTouchDown(id))
                host().touchUp(id, ve::Vec2());
        step(1);
    }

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
    std::mt19937 m_rng;
    bool m_bTrace = false;
    std::atomic<int> m_nFrame{0};
    int m_nFramesShowing = 0; // frames without a fade under way
    int m_nFramesOnPlace = 0;
    int m_nTurkeyStage = 0; // the furthest step of the turkey kitchen reached
    std::string m_strShowing;
    int m_nFramesAway = 0;
    std::map<int, Finger> m_mFingers;
    std::vector<ve::Vec2> m_vButtons;  // menu items, widgets and controls
    std::vector<ve::Vec2> m_vPictures; // sprites
    ve::Vec2 m_ptHome;
    bool m_bHasHome = false;
    std::map<std::string, int> m_mLogLines;
    int m_nErrors = 0;
    std::vector<std::string> m_vErrors; // the first kErrorsShown
    ve::LogSink m_previousSink;
};

TEST_P(MonkeyTest, SurvivesAStormOfInputAndLeavesNothingBehind)
{
    Watchdog watchdog(m_case.name, m_nFrame);
    step(2);
    const std::size_t atFirstMenu = liveObjectsWithoutCaches();

    if (m_case.menuButton != MenuMusic) {
        if (m_case.fullTable)
            serveFullTable();
        tap(menuButtonCentre(m_case.menuButton));
        advance(0.7f);
        ASSERT_TRUE(onPlace()) << m_case.name << " not reached from the menu";
    }

    while (m_nFrame < m_case.frames)
        frame();
    EXPECT_FALSE(host().isEnded());
    std::string errors;
    for (const std::string& error : m_vErrors)
        errors += "\n  " + error;
    EXPECT_EQ(m_nErrors, 0) << m_case.name << ", seed " << m_case.seed << errors;
    // Of the frames a scene showed (not a fade), the place it was sent to had a good share; the menu's monkey
    // leaves it with every button it mashes.
    EXPECT_GT(m_nFramesOnPlace, m_nFramesShowing / 3) << m_case.name;

    liftEveryFinger();
    backToTheMenu();
    ASSERT_NE(runningLayer<MainScene>(), nullptr);
    resetGameState();
    m_pKitchenNode = nullptr;
    m_vPieces.clear();
    step(1);
    EXPECT_EQ(liveObjectsWithoutCaches(), atFirstMenu) << m_case.name << ", seed " << m_case.seed;

    // The storm left the game answering: touches reach the menu, and its button leads on.
    EXPECT_TRUE(ve::Director::getInstance()->getEventDispatcher()->isEnabled());
    tap(menuButtonCentre(MenuTurkey));
    advance(0.7f);
    EXPECT_NE(runningLayer<TurkeyScene>(), nullptr) << "after the " << m_case.name;

    std::string logged;
    for (const auto& [tag, lines] : m_mLogLines)
        logged += " " + tag + ":" + std::to_string(lines);
    std::printf("monkey %s: seed %u, %d frames, %d showing a scene, %d of them the place, turkey step %d; log "
                "lines%s\n",
                m_case.name, m_case.seed, m_nFrame.load(), m_nFramesShowing, m_nFramesOnPlace, m_nTurkeyStage,
                logged.c_str());
}

// The turkey kitchen's seed is one whose monkey gets through frying and stuffing, roasts in the oven and takes the
// eat button to the table; the summary line shows the furthest step of each run.
INSTANTIATE_TEST_SUITE_P(Places, MonkeyTest,
                         ::testing::Values(MonkeyCase{"menu", MenuMusic, false, 1, 2000},
                                           MonkeyCase{"turkey_kitchen", MenuTurkey, false, 17, 3000},
                                           MonkeyCase{"pie_kitchen", MenuPai, false, 3, 1200},
                                           MonkeyCase{"cake_studio", MenuCate, false, 4, 1200},
                                           MonkeyCase{"juice_bar", MenuJuice, false, 5, 1200},
                                           MonkeyCase{"table", MenuEat, false, 6, 2000},
                                           MonkeyCase{"full_table", MenuEat, true, 7, 2500}),
                         [](const auto& info) { return std::string(info.param.name); });
