/*
 * Sends seeded random input into a DesktopHost and steps it frame by frame, counting what happens.
 * The loop in run switches between tour stops, where the guide drives the game through the
 * MonkeyHands methods, and storm frames, where gestures are started, moved on and ended before the
 * host steps. Held fingers live in one map carried from frame to frame; liftEveryFinger empties it
 * before the guide takes over and at the end of the run. Random choices come from one generator,
 * so adding, removing or reordering a draw changes the rest of the run for a given seed.
 */
#include "Monkey.h"

#include "DesktopHost.h"

#include "ve/base/AutoreleasePool.h"
#include "ve/base/Log.h"
#include "ve/base/Ref.h"
#include "ve/platform/GLView.h"
#include "ve/render/Sprite.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/TransitionScene.h"
#include "ve/ui/MenuItem.h"
#include "ve/ui/Widget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace ve {

namespace {

// Size of the number range for host touches (0..9) and, separately, for SDL fingers; the mouse
// adds one more.
constexpr int kFingers = 10;
// The host numbers SDL's fingers from 1 up, at most 32 of them.
constexpr int kHostTouchIds = 32;
constexpr float kPi = 3.14159265358979f;
constexpr std::size_t kErrorsKept = 10;
// Events between two places of the guide's tour, at most; a short run visits its places sooner, so that its
// tour still goes round once.
constexpr long long kTourEventsMin = 600;
constexpr long long kTourEventsMax = 2500;
constexpr long long kProgressEvents = 100000;
// Frames a guide's place may be left before the monkey asks to be led back (for guides that keep it there).
constexpr int kFramesAstrayAllowed = 10;

enum class Path { Still, Line, Circle };
// Never keeps a finger held until liftEveryFinger turns its end into a lift.
enum class End { Lift, Cancel, Never };
// The ways input enters the host: its own touch calls, SDL finger events and SDL mouse events.
enum class Channel { Host, SdlFinger, Mouse };

// A gesture planned in full when it starts. Its place follows from age alone, so moving it means
// raising age and asking at() again.
struct Finger {
    Channel channel = Channel::Host;
    int id = 0;             // the host's touch id, for Channel::Host
    SDL_FingerID sdlId = 0; // for Channel::SdlFinger
    Path path = Path::Still;
    End end = End::Lift;
    Vec2 from, to; // a circle goes round `to`, starting at `from`
    int frames = 0;
    int age = 0;

    Vec2 at() const
    {
        // Runs from 0 to 1 over the planned frames and stays at 1 afterwards, so a finger that
        // never lifts rests at its end. Zero frames count as finished, which also avoids a
        // division by zero.
        float t = frames > 0 ? std::min(1.0f, static_cast<float>(age) / static_cast<float>(frames)) : 1.0f;
        switch (path) {
        case Path::Still: return from;
        case Path::Line: return Vec2::lerp(from, to, t);
        case Path::Circle: {
            // Turns the arm from centre to start by a negative angle, clockwise with y pointing
            // up. With an arm of (0, 50) and t = 0.25 the angle is -90 degrees and the finger is
            // at to + (50, 0); at t = 1 it is back at its start.
            Vec2 arm = from - to;
            float angle = -2 * kPi * t;
            return to + Vec2(arm.x * std::cos(angle) - arm.y * std::sin(angle),
                             arm.x * std::sin(angle) + arm.y * std::cos(angle));
        }
        }
        return from;
    }
};

// Keys of the fingers held: host ids 0..9, SDL fingers kSdlKey + 0..9, the mouse kMouseKey.
constexpr int kSdlKey = 100;
constexpr int kMouseKey = 99;

bool inTransition()
{
    // Also false when no scene is running, since dynamic_cast of a null pointer gives null.
    return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
}

Vec2 worldCentre(const Node* node)
{
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

} // namespace

std::string MonkeyReport::summary(std::uint32_t seed) const
{
    // Holds the lines of fixed shape; state names, tags and error texts go straight into the
    // string, so their length is not bound by this buffer.
    char line[512];
    std::string out;
    std::snprintf(line, sizeof line,
                  "monkey: seed %u, %lld events in %lld frames (%lld taps, %lld holds, %lld drags, %lld circles, %lld "
                  "button presses, %lld app switches, %lld tour stops)\n",
                  seed, events, frames, taps, holds, drags, circles, buttonPresses, appSwitches, tours);
    out += line;
    out += "monkey: states visited (frames):";
    for (const auto& [state, count] : framesByState)
        out += "\n  " + state + ": " + std::to_string(count);
    out += "\nmonkey: log lines:";
    for (const auto& [tag, count] : logLinesByTag)
        out += " " + tag + " " + std::to_string(count);
    std::snprintf(line, sizeof line, "\nmonkey: %zu live objects at the end, %lld errors logged\n", liveObjectsAtEnd,
                  errors);
    out += line;
    for (const std::string& error : firstErrors)
        out += "  " + error + "\n";
    if (!missedPlaces.empty()) {
        out += "monkey: places of the tour not reached:";
        for (const auto& [place, count] : missedPlaces)
            out += " " + place + " (" + std::to_string(count) + " times)";
        out += "\n";
    }
    return out;
}

// Is itself the MonkeyHands given to the guide, so the guide's touches and waits go through the
// same event, frame and state counters as the storm.
class Monkey::Impl : public MonkeyHands {
public:
    Impl(DesktopHost& host, MonkeyGuide* guide, std::uint32_t seed) : m_host(host), m_pGuide(guide), m_nSeed(seed)
    {
        m_rng.seed(seed);
    }

    int run(long long events)
    {
        // Thousands of ignored touches each log a line: they are counted, not printed. Errors still show.
        LogSink previous;
        // The lambda holds this and the local previous by reference, so it must be taken out again
        // before run returns. previous gets its value once setLogSink is back; until then it is
        // empty and an error would go to stderr.
        previous = setLogSink([this, &previous](const LogRecord& record) {
            ++m_report.logLinesByTag[record.tag];
            if (record.priority < LogPriority::Error)
                return;
            // The count goes on past ten while the texts stop, so the list keeps the earliest
            // errors.
            if (++m_report.errors <= static_cast<long long>(kErrorsKept))
                m_report.firstErrors.push_back("frame " + std::to_string(m_report.frames) + ", " + describe() + ": " +
                                               record.tag + ": " + record.message);
            if (previous)
                previous(record);
            else
                std::fprintf(stderr, "E/%s: %s\n", record.tag.c_str(), record.message.c_str());
        });

        std::vector<std::string> places = m_pGuide ? m_pGuide->places() : std::vector<std::string>();
        std::size_t nextPlace = 0;
        std::string place;
        long long nextTour = 0;
        // The events are shared out over the places plus one, then clamped. With 10000 events and
        // 9 places this gives 1000, so the next stop comes 250 to 1000 events later; a run of 2000
        // events would get 200 and is raised to 600.
        const int tourMax = static_cast<int>(
            std::clamp(events / static_cast<long long>(places.size() + 1), kTourEventsMin, kTourEventsMax));
        long long nextProgress = kProgressEvents;
        while (m_report.events < events && !m_host.isEnded()) {
            if (m_report.events >= nextProgress) {
                // A long run says how far it has got.
                std::printf("monkey: %lld events, %lld frames, %lld errors\n", m_report.events, m_report.frames,
                            m_report.errors);
                std::fflush(stdout);
                nextProgress += kProgressEvents;
            }
            // nextTour starts at 0, so a run with places begins at the first of them, and the
            // modulo takes the tour round again. The guide's touches have already raised the event
            // count when the next stop is set, and continue tests the event limit again before a
            // storm frame.
            if (!places.empty() && m_report.events >= nextTour) {
                place = places[nextPlace++ % places.size()];
                lead(place);
                nextTour = m_report.events + between(tourMax / 4, tourMax);
                continue;
            }
            frame();
            // Counts checks in a row, one per storm frame, that find the game astray; the eleventh
            // leads it back. A storm frame with a burst or an app switch in it may step the host
            // several times yet counts once here.
            m_nFramesAstray = m_pGuide && m_pGuide->isAstray() ? m_nFramesAstray + 1 : 0;
            if (m_nFramesAstray > kFramesAstrayAllowed)
                lead(place);
        }
        // The order matters for the live object count: fingers go up, the guide brings the game
        // back to its first place, two more steps run, and the pool is drained so that objects
        // merely waiting for their release are not counted.
        liftEveryFinger();
        if (m_pGuide && !m_host.isEnded())
            m_pGuide->leadTo(places.empty() ? std::string() : places.front(), *this);
        m_host.step(2);
        AutoreleasePool::current().drain();
        m_report.liveObjectsAtEnd = Ref::liveObjectCount();
        setLogSink(std::move(previous));
        std::fputs(m_report.summary(m_nSeed).c_str(), stdout);
        std::fflush(stdout);
        return m_report.errors > 0 || !m_report.missedPlaces.empty() ? kExitFailed : 0;
    }

    const MonkeyReport& report() const { return m_report; }

    void lead(const std::string& place)
    {
        // The storm's fingers go up first, so that none of them is held while the guide works.
        // tours counts attempts, including those that bring a strayed game back.
        liftEveryFinger();
        ++m_report.tours;
        if (!m_pGuide->leadTo(place, *this))
            ++m_report.missedPlaces[place];
        m_nFramesAstray = 0;
    }

    // The guide's hands ------------------------------------------------------------------------------------

    void down(Vec2 point) override
    {
        m_host.touchDown(kGuideTouch, point);
        ++m_report.events;
    }
    void move(Vec2 point) override
    {
        m_host.touchMove(kGuideTouch, point);
        ++m_report.events;
    }
    void up(Vec2 point) override
    {
        m_host.touchUp(kGuideTouch, point);
        ++m_report.events;
    }
    void tap(Vec2 point) override
    {
        down(point);
        // A frame passes between down and up so that the game runs once with the finger held; the
        // frame after the lift lets it react before the guide goes on.
        stepFrames(1);
        up(point);
        stepFrames(1);
    }
    // Rounds to whole frames: with a step of 1/60 s, 0.5 s becomes 30 frames, and less than half a
    // frame becomes none.
    void wait(float seconds) override { stepFrames(static_cast<int>(std::lround(seconds / DesktopHost::kFixedStep))); }

private:
    // The guide's finger: above every number the storm uses, so that the two never share a touch.
    static constexpr int kGuideTouch = kFingers;

    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    // Both ends can be drawn, and lo must not exceed hi.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    // v must not be empty: the range would become 0 to -1, which the distribution does not allow.
    // The callers test for that first.
    template <class T> const T& oneOf(const std::vector<T>& v)
    {
        return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }

    std::string describe() const
    {
        // An empty name means that stepFrames books the frame under no state, so the state counts
        // can add up to less than the frames.
        if (m_pGuide)
            return m_pGuide->describeState();
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || inTransition() || scene->getChildren().empty())
            return "";
        return scene->getChildren().at(0)->getTypeName();
    }

    void stepFrames(int frames)
    {
        // Stops early once the host has ended, so callers can ask for a number of frames without
        // testing that themselves. The state is read after the step, as the frame left it.
        for (int i = 0; i < frames && !m_host.isEnded(); ++i) {
            m_host.step(1);
            ++m_report.frames;
            if (std::string state = describe(); !state.empty())
                ++m_report.framesByState[state];
        }
    }

    // What is on screen ------------------------------------------------------------------------------------

    // The world centres of what a player would aim at. During a fade the targets of the last scene stay, as a
    // player's finger does.
    void collectTargets()
    {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene || inTransition())
            return;
        // The lists hold points, not nodes, so what is kept over a fade stays usable when the old
        // scene's nodes are gone.
        m_vButtons.clear();
        m_vPictures.clear();
        m_vWaysOut.clear();
        const Size win = Director::getInstance()->getWinSize();
        std::function<void(Node*)> walk = [&](Node* node) {
            for (Node* child : node->getChildren()) {
                // Leaves out the whole subtree, since the children of a hidden node are not shown
                // either.
                if (!child->isVisible())
                    continue;
                bool button = dynamic_cast<MenuItem*>(child) || dynamic_cast<ui::Widget*>(child) ||
                              (m_pGuide && m_pGuide->isButton(child));
                Vec2 centre = worldCentre(child);
                bool onScreen = centre.x >= 0 && centre.y >= 0 && centre.x <= win.width && centre.y <= win.height;
                // The way out is tested first, so a node that is also a button is pressed at the
                // rare odds of a way out. Sprites come last, so a button that is a sprite too is
                // not listed twice.
                if (onScreen && m_pGuide && m_pGuide->isWayOut(child))
                    m_vWaysOut.push_back(centre);
                else if (onScreen && button)
                    m_vButtons.push_back(centre);
                else if (onScreen && dynamic_cast<Sprite*>(child))
                    m_vPictures.push_back(centre);
                // Goes down whatever the node itself counted as: a container centred off screen
                // can still have children on it.
                walk(child);
            }
        };
        walk(scene);
    }

    Vec2 aimPoint(bool& atButton)
    {
        // With all three lists filled, about 0.4% of the points go to a way out, 45% to a button,
        // 22% to a picture and 33% anywhere. An empty list passes its share on to the choices
        // after it.
        Vec2 jitter(between(-12.0f, 12.0f), between(-12.0f, 12.0f));
        atButton = false;
        if (!m_vWaysOut.empty() && chance(0.004)) {
            atButton = true;
            return oneOf(m_vWaysOut);
        }
        if (!m_vButtons.empty() && chance(0.45)) {
            atButton = true;
            return oneOf(m_vButtons) + jitter;
        }
        if (!m_vPictures.empty() && chance(0.4))
            return oneOf(m_vPictures) + jitter;
        // Anywhere, the edges and a little beyond included; now and then far off, as a mouse dragged out of the
        // window reports.
        const Size win = Director::getInstance()->getWinSize();
        float margin = chance(0.05) ? 5000 : 40;
        return {between(-margin, win.width + margin), between(-margin, win.height + margin)};
    }
    Vec2 aimPoint()
    {
        bool atButton = false;
        return aimPoint(atButton);
    }

    // Fingers ----------------------------------------------------------------------------------------------

    // A design point as the window reports it: the fraction of the window from its top left corner.
    static Vec2 windowFraction(Vec2 point)
    {
        const Size win = Director::getInstance()->getWinSize();
        // Design points count y from the bottom, the window from the top, so y is turned over: in
        // a design size of 480 by 320, (120, 240) becomes (0.25, 0.25).
        return {point.x / win.width, 1 - point.y / win.height};
    }

    void sendFinger(Uint32 type, const Finger& finger, Vec2 point)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger.sdlId;
        Vec2 at = windowFraction(point);
        event.tfinger.x = at.x;
        event.tfinger.y = at.y;
        m_host.handleEvent(event);
        ++m_report.events;
    }

    void sendMouse(Uint32 type, Vec2 point)
    {
        Vec2 at = windowFraction(point);
        GLView* view = Director::getInstance()->getOpenGLView();
        Size frame = view ? view->getFrameSize() : Size(1, 1);
        // Limits far-off points to ten window sizes before rounding: x = 5000 in a design 320 wide
        // is the fraction 15.6, which becomes 10 and, in a frame of 800 pixels, x = 8000.
        int x = static_cast<int>(std::lround(std::clamp(at.x, -10.0f, 10.0f) * frame.width));
        int y = static_cast<int>(std::lround(std::clamp(at.y, -10.0f, 10.0f) * frame.height));
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union with separate layouts for motion and buttons, so the type decides
        // which member is filled.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        m_host.handleEvent(event);
        ++m_report.events;
    }

    int freeKey(Channel channel)
    {
        if (channel == Channel::Mouse)
            return m_mFingers.count(kMouseKey) ? -1 : kMouseKey;
        // Host numbers are checked against the host as well as the map, because SDL fingers get
        // host numbers too and the map does not show which. The result is -1 when nothing is free.
        std::vector<int> free;
        for (int n = 0; n < kFingers; ++n) {
            int key = channel == Channel::Host ? n : kSdlKey + n;
            if (!m_mFingers.count(key) && !(channel == Channel::Host && m_host.isTouchDown(n)))
                free.push_back(key);
        }
        return free.empty() ? -1 : oneOf(free);
    }

    // Works on a copy, so the ids and the end settled here go into the map with the finger; its
    // later moves and its lift must carry the same id as its down. The map key stays the small
    // number even when the SDL id is huge.
    void press(int key, Finger finger)
    {
        switch (finger.channel) {
        case Channel::Host:
            finger.id = key;
            m_host.touchDown(key, finger.from);
            ++m_report.events;
            // A touch the host did not take is not stored, or moveFingers would treat it as one
            // taken away and send its stale move and lift.
            if (!m_host.isTouchDown(key))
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
        // Goes down and up with no step in between and never enters the map.
        if (finger.frames == 0 && finger.end != End::Never) {
            finish(finger);
            return;
        }
        m_mFingers[key] = finger;
    }

    void moveFinger(const Finger& finger)
    {
        switch (finger.channel) {
        case Channel::Host:
            m_host.touchMove(finger.id, finger.at());
            ++m_report.events;
            break;
        case Channel::SdlFinger: sendFinger(SDL_FINGERMOTION, finger, finger.at()); break;
        case Channel::Mouse: sendMouse(SDL_MOUSEMOTION, finger.at()); break;
        }
    }

    // SDL fingers have no cancel of their own: theirs is a lift.
    void finish(const Finger& finger)
    {
        // Leaves the map alone: moveFingers and liftEveryFinger call this while going through it
        // and drop the finger themselves.
        switch (finger.channel) {
        case Channel::Host:
            if (finger.end == End::Cancel)
                m_host.touchCancel(finger.id);
            else
                m_host.touchUp(finger.id, finger.at());
            ++m_report.events;
            break;
        case Channel::SdlFinger: sendFinger(SDL_FINGERUP, finger, finger.at()); break;
        case Channel::Mouse: sendMouse(SDL_MOUSEBUTTONUP, finger.at()); break;
        }
    }

    void startGesture()
    {
        // Of 100 gestures, 50 go through the host's touches, 35 through SDL fingers and 15 through
        // the mouse.
        int way = between(0, 99);
        Channel channel = way < 50 ? Channel::Host : way < 85 ? Channel::SdlFinger : Channel::Mouse;
        int key = freeKey(channel);
        if (key < 0) {
            // Every finger is down: a finger lands again where one already is, which must be ignored.
            m_host.touchDown(between(0, kFingers - 1), aimPoint());
            ++m_report.events;
            return;
        }
        Finger finger;
        finger.channel = channel;
        bool atButton = false;
        finger.from = aimPoint(atButton);
        finger.to = finger.from;
        // Shares in 100: 40 taps, 12 long presses, 22 drags, 10 circles, 4 that never lift and 12
        // that end cancelled. The last two kinds are counted as holds and drags, whichever path
        // they take.
        int kind = between(0, 99);
        if (kind < 40) {
            finger.frames = between(0, 3); // a tap, some within one frame
            ++(atButton ? m_report.buttonPresses : m_report.taps);
        } else if (kind < 52) {
            finger.frames = between(30, 120); // a long press
            ++m_report.holds;
        } else if (kind < 74) {
            finger.path = Path::Line;
            finger.to = chance(0.5) ? aimPoint() : finger.from + Vec2(between(-60.0f, 60.0f), between(-60.0f, 60.0f));
            finger.frames = between(2, 45);
            ++m_report.drags;
        } else if (kind < 84) {
            finger.path = Path::Circle;
            // The aimed point becomes the centre, and the start moves 20 to 90 units above it,
            // which is the radius at() works with.
            finger.to = finger.from;
            finger.from = finger.to + Vec2(0, between(20.0f, 90.0f));
            finger.frames = between(10, 60);
            ++m_report.circles;
        } else if (kind < 88) {
            finger.end = End::Never;
            finger.path = chance(0.5) ? Path::Line : Path::Still;
            finger.to = aimPoint();
            finger.frames = between(5, 60);
            ++m_report.holds;
        } else {
            finger.end = End::Cancel;
            finger.path = chance(0.5) ? Path::Line : Path::Still;
            finger.to = aimPoint();
            finger.frames = between(0, 30);
            ++m_report.drags;
        }
        press(key, finger);
    }

    void moveFingers()
    {
        for (auto it = m_mFingers.begin(); it != m_mFingers.end();) {
            Finger& finger = it->second;
            if (finger.channel == Channel::Host && !m_host.isTouchDown(finger.id)) {
                // Taken away (the app left): its last move and lift still arrive, as a stale system would send.
                m_host.touchMove(finger.id, finger.at());
                m_host.touchUp(finger.id, finger.at());
                m_report.events += 2;
                it = m_mFingers.erase(it);
                continue;
            }
            // Age rises before the place is read, so a line of three frames sends 1/3, 2/3 and the
            // full way, and lifts in that last pass. As frame() starts gestures before it moves
            // them, a finger planned for one frame can lift before the host steps, just like one
            // planned for none.
            ++finger.age;
            if (finger.path != Path::Still)
                moveFinger(finger);
            if (finger.age >= finger.frames && finger.end != End::Never) {
                finish(finger);
                it = m_mFingers.erase(it);
                continue;
            }
            ++it;
        }
    }

    void liftEveryFinger()
    {
        for (auto& [key, finger] : m_mFingers) {
            // Overrides Cancel and Never, so that finish sends a lift whatever the gesture had
            // planned.
            finger.end = End::Lift;
            finish(finger);
        }
        m_mFingers.clear();
        // Touches are ignored while the app is away, so it has to be back before the guide or the
        // storm goes on.
        if (m_host.isInBackground()) {
            m_host.foreground();
            ++m_report.events;
        }
        stepFrames(1);
        // What the channels mixed up: a touch left down under a number the monkey did not choose.
        for (int id = 0; id <= kHostTouchIds; ++id)
            if (m_host.isTouchDown(id)) {
                m_host.touchUp(id, Vec2());
                ++m_report.events;
            }
        stepFrames(1);
    }

    // Buttons pressed in a burst, several in one frame or in quick succession, the way out among them now and
    // then: the scene change one of them starts must not be disturbed by the next.
    void pressBurst()
    {
        // The oneOf call below needs a filled list.
        if (m_vButtons.empty())
            return;
        for (int presses = between(2, 6); presses > 0; --presses) {
            bool wayOut = !m_vWaysOut.empty() && chance(0.15);
            Vec2 at = wayOut ? oneOf(m_vWaysOut) : oneOf(m_vButtons);
            int key = freeKey(Channel::Host);
            if (key < 0)
                return;
            // The defaults make this a still host finger of zero frames: press sends down and up
            // at once and stores nothing, so its number can serve again in the same frame. Targets
            // are not collected anew during the burst, so later presses land where the buttons
            // were before the first one.
            Finger tap;
            tap.from = tap.to = at;
            ++m_report.buttonPresses;
            press(key, tap);
            if (chance(0.4))
                stepFrames(1);
        }
    }

    // The app leaves while fingers are down (often mid-drag), stays away a while and comes back: through the
    // host's calls or as the window reports it, sometimes twice over.
    void leaveAndComeBack()
    {
        ++m_report.appSwitches;
        // Chosen once for the whole absence, so that leaving and coming back are reported by the
        // same route.
        bool window = chance(0.5);
        auto notice = [&](Uint8 windowEvent, bool away) {
            if (window) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = windowEvent;
                m_host.handleEvent(event);
            } else if (away) {
                m_host.background();
            } else {
                m_host.foreground();
            }
            ++m_report.events;
        };
        for (int i = chance(0.2) ? 2 : 1; i > 0; --i)
            notice(chance(0.5) ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_HIDDEN, true);
        // Frames go on while the app is away, 0 to 20 of them, with new gestures tried and held
        // ones moved; this is when fingers the host has dropped send their stale moves and lifts.
        for (int i = between(0, 20); i > 0; --i) {
            if (chance(0.3)) {
                m_host.touchDown(between(0, kFingers - 1), aimPoint()); // ignored while away
                ++m_report.events;
            }
            if (chance(0.3))
                startGesture();
            moveFingers();
            stepFrames(1);
        }
        for (int i = chance(0.2) ? 2 : 1; i > 0; --i)
            notice(chance(0.5) ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_SHOWN, false);
    }

    void frame()
    {
        // Comes first, so that this frame's gestures aim at where things stand after the last
        // step.
        collectTargets();
        bool fading = inTransition();
        // Gestures are started more often during a fade, one frame in two instead of one in five,
        // while bursts are held back until it is over.
        if (chance(fading ? 0.5 : 0.2))
            startGesture();
        if (chance(0.04))
            for (int i = between(2, 5); i > 0; --i)
                startGesture(); // several fingers land together
        if (!fading && chance(0.01))
            pressBurst();
        if (chance(m_mFingers.empty() ? 0.002 : 0.006))
            leaveAndComeBack(); // mostly in the middle of a gesture
        moveFingers();
        stepFrames(1);
    }

    DesktopHost& m_host;
    MonkeyGuide* m_pGuide;
    std::uint32_t m_nSeed;
    std::mt19937 m_rng;
    // Its event count is also the clock of the run: the end, the tour stops and the progress lines
    // are measured in it, so input sent without counting would shift them.
    MonkeyReport m_report;
    // An ordered map, so held fingers are moved and lifted in key order and a seed gives the same
    // sequence again.
    std::map<int, Finger> m_mFingers;
    std::vector<Vec2> m_vButtons;
    std::vector<Vec2> m_vPictures;
    std::vector<Vec2> m_vWaysOut;
    int m_nFramesAstray = 0;
};

Monkey::Monkey(DesktopHost& host, MonkeyGuide* guide, std::uint32_t seed)
    : m_pImpl(std::make_unique<Impl>(host, guide, seed))
{
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Monkey::~Monkey() = default;

int Monkey::run(long long events)
{
    return m_pImpl->run(events);
}

const MonkeyReport& Monkey::getReport() const
{
    // The reference points into the Impl and is good for as long as the Monkey lives.
    return m_pImpl->report();
}

} // namespace ve
