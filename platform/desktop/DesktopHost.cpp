/*
 * Runs an application on the desktop: it prepares folders, clock, window and director, then drives
 * frames from a script, the monkey or a live loop. Window events go through handleEvent into a
 * touch queue that runFrame empties before the director's main loop, while scripts call the touch
 * methods directly; both ways meet in dispatch. start must succeed before frames are run, and
 * shutdown undoes what start set up. Going to the background cancels the open touches and tells
 * the application. Each drawn frame is measured into the statistics.
 */
#include "DesktopHost.h"

#include "GLViewDesktop.h"
#include "Monkey.h"
#include "SceneStats.h"
#include "ScriptRunner.h"
#include "StatsDisplay.h"
#include "TouchQueue.h"
#include "ve/base/Clock.h"
#include "ve/base/CpuTime.h"
#include "ve/base/Log.h"
#include "ve/events/EventDispatcher.h"
#include "ve/events/Touch.h"
#include "ve/platform/Application.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/FreeMemory.h"
#include "ve/platform/UserDefault.h"
#include "ve/render/GL.h"
#include "ve/render/Image.h"
#include "ve/render/Renderer.h"
#include "ve/scene/Director.h"
#include "ve/scene/Scene.h"
#include "ve/scene/SceneDump.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#ifndef VELMORA_DEFAULT_ASSETS_DIR
#define VELMORA_DEFAULT_ASSETS_DIR "assets"
#endif
#ifndef VELMORA_ASSETS_FROM_BINDIR
#define VELMORA_ASSETS_FROM_BINDIR "../share/velmora/assets"
#endif

namespace ve {

namespace {

const char* kTag = "host";
constexpr std::size_t kMaxFingers = 32;
// A frame that took longer than this (a breakpoint, a suspended laptop) is not replayed as one big step.
constexpr double kMaxFrameSeconds = 0.1;
// The remembered window, kept in the settings beside the game's own.
const char* kWindowWidthKey = "windowWidth";
const char* kWindowHeightKey = "windowHeight";
const char* kFullscreenKey = "fullscreen";
// A remembered size outside these bounds (a corrupt or hand-edited file) is not used.
constexpr int kMinRememberedSide = 200;
constexpr int kMaxRememberedSide = 16384;

DesktopHost* g_current = nullptr;
// The signal handler does no more than set this flag, since little else is allowed in one; isEnded
// reads it.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

// Beside the executable in a build tree, under the prefix's data folder once installed, else the build's own.
std::string defaultAssetsDir()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const char* relative : {"assets", VELMORA_ASSETS_FROM_BINDIR}) {
            // With the default setting, /usr/local/bin/velmora leads to
            // /usr/local/share/velmora/assets, the ".." being folded away in the text.
            std::filesystem::path candidate = (exe.parent_path() / relative).lexically_normal();
            if (std::filesystem::is_directory(candidate, ec))
                return candidate.string();
        }
    }
    return VELMORA_DEFAULT_ASSETS_DIR;
}

// Null before a view exists and also when the view is of another class, so callers test the
// result.
GLViewDesktop* desktopView()
{
    return dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
}

} // namespace

// Draw calls and CPU time keep a total, a maximum and the last value. Wall time keeps only its
// maximum and quads only the last value.
void FrameStats::record(double cpuMs, unsigned drawCalls, unsigned quads, double wallMs)
{
    ++frames;
    totalCpuMs += cpuMs;
    maxCpuMs = std::max(maxCpuMs, cpuMs);
    lastCpuMs = cpuMs;
    maxWallMs = std::max(maxWallMs, wallMs);
    totalDrawCalls += drawCalls;
    maxDrawCalls = std::max(maxDrawCalls, drawCalls);
    lastDrawCalls = drawCalls;
    lastQuads = quads;
}

std::string FrameStats::summary() const
{
    // snprintf cuts a longer text off at the buffer's end instead of overrunning it.
    char line[160];
    std::snprintf(line, sizeof line, "frames %u, frame CPU avg %.3f ms, max %.3f ms, draw calls avg %.1f, max %u",
                  frames, averageCpuMs(), maxCpuMs, averageDrawCalls(), maxDrawCalls);
    return line;
}

DesktopHost::DesktopHost(HostOptions options)
    : m_options(std::move(options)), m_pQueue(std::make_unique<TouchQueue>()),
      m_pSceneStats(std::make_unique<SceneStats>())
{
    VE_ASSERT(g_current == nullptr, "a second desktop host replaces the first");
    g_current = this;
    mapLargeBlocksApart();
}

// shutdown may already have run at the end of run; the second call finds nothing left to undo.
DesktopHost::~DesktopHost()
{
    shutdown();
    if (g_current == this)
        g_current = nullptr;
}

bool DesktopHost::start(Application& app)
{
    // After a launch that failed, m_pApp is still set, so another call answers false without
    // launching again until shutdown clears it.
    if (m_pApp)
        return m_bStarted;
    FileUtils* files = FileUtils::getInstance();
    std::string assets = m_options.assetsDir.empty() ? defaultAssetsDir() : m_options.assetsDir;
    // Full paths must stay full: a relative root would be joined to itself again when a full path is looked up.
    std::error_code error;
    if (std::filesystem::path absolute = std::filesystem::absolute(assets, error); !error)
        assets = absolute.lexically_normal().string();
    // Only a warning, because the game can still run without its pictures.
    if (!std::filesystem::is_directory(assets))
        VE_LOGW(kTag, "no assets folder at %s: pictures and sounds will be missing", assets.c_str());
    files->setResourceRoot(assets);
    if (!m_options.dataDir.empty())
        files->setWritablePath(m_options.dataDir);
    if (!m_options.picturesDir.empty())
        files->setPicturesPath(m_options.picturesDir);
    else if (m_options.monkeyEvents > 0)
        files->setPicturesPath(files->getWritablePath() + "monkey-pictures"); // not the player's own photos
    // A clock given by the caller wins. Scripted and monkey runs otherwise get the fixed default,
    // so that what depends on the time of day repeats; an ordinary run keeps the real clock.
    // shutdown tests the same conditions to take the clock away again.
    if (m_options.clockSeconds)
        Clock::inject(m_options.clockSeconds);
    else if (!m_options.scriptPath.empty() || m_options.monkeyEvents > 0)
        Clock::inject(HostOptions::kDefaultScriptClock);

    // A headless run has no one to listen: sound goes to SDL's silent driver, unless the caller chose one.
    if (m_options.headless)
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    if (!m_options.headless) {
        // Fingers stay fingers and the mouse stays the mouse; neither is copied into the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // OpenGL ES through EGL, as on a phone: the engine calls libGLESv2, which does not reach GLX contexts.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        bool initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // Remembered apart from m_pApp, so that shutdown also closes the video system when start
        // fails right after this.
        m_bVideoInitialised = initialised;
        // Without a display SDL falls back to drivers that show nothing; only a user who asks for one gets it.
        const char* driver = initialised ? SDL_GetCurrentVideoDriver() : nullptr;
        bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                         !SDL_getenv("SDL_VIDEODRIVER");
        if (!initialised || invisible) {
            VE_LOGE(kTag, "no display to open a window on (%s); to run without one: velmora --headless [--script FILE]",
                    initialised ? driver : SDL_GetError());
            return false;
        }
    }

    // The settings, the remembered window among them, live in the folder named after the application.
    files->setApplicationName(app.getName());
    // Has to come before the view factory below, which copies the options: a remembered size or
    // full-screen choice filled in later would not reach the window.
    if (m_options.rememberWindow)
        recallWindow();

    // The host borrows the application and does not delete it. From here on shutdown has an
    // application to undo, even if the launch below fails.
    m_pApp = &app;
    // The application asks the engine for its view; the engine asks the host, which knows the window's options.
    GLView::setFactory([options = m_options](const std::string& title, Rect rect, float frameZoom) -> GLView* {
        return GLViewDesktop::createWithRect(title, rect, frameZoom, options);
    });
    // Called ahead of the launch, in which the application may create its view, so that the
    // context attributes are known by then.
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) {
        VE_LOGE(kTag, "the application did not finish launching");
        return false;
    }
    if (!Director::getInstance()->getOpenGLView()) {
        VE_LOGE(kTag, "the application's launch left the director without a view");
        return false;
    }
    // Stepped frames run as fast as they can; the interactive loop chooses vsync for itself.
    if (GLViewDesktop* view = desktopView(); view && !view->isHeadless())
        SDL_GL_SetSwapInterval(0);
    // When the game starts in full screen the view's size is the screen's, so the size asked for
    // is kept as the windowed one. rememberWindow saves this value.
    if (GLViewDesktop* view = desktopView())
        m_szWindowed = view->isFullscreen() ? m_options.windowSize : view->getWindowSize();
    m_bStarted = true;
    return true;
}

// When several modes are asked for, the first frame exit goes before the script and the script
// before the monkey. The result is 1 when start fails, the runner's or the monkey's own code in
// their modes, and 0 otherwise. The statistics are logged before shutdown, also after a failed
// start.
int DesktopHost::run(Application& app)
{
    int code = 0;
    if (!start(app)) {
        code = 1;
    } else if (m_options.firstFrameExit) {
        step(1);
    } else if (!m_options.scriptPath.empty()) {
        code = ScriptRunner(*this).runFile(m_options.scriptPath);
    } else if (m_options.monkeyEvents > 0) {
        code = Monkey(*this, app.getMonkeyGuide(), m_options.monkeySeed).run(m_options.monkeyEvents);
    } else {
        runLoop();
    }
    if (m_options.stats) {
        VE_LOGI(kTag, "stats: %s", m_stats.summary().c_str());
        for (const std::string& line : m_pSceneStats->lines())
            VE_LOGI(kTag, "stats: %s", line.c_str());
    }
    shutdown();
    return code;
}

// An end can come from the window system, from an interrupt, from the game through the director,
// or from the view itself. The stepping and looping methods ask here before each frame.
bool DesktopHost::isEnded() const
{
    if (m_bCloseRequested || g_interrupted || Director::getInstance()->isEndRequested())
        return true;
    GLViewDesktop* view = desktopView();
    return view && view->isCloseRequested();
}

// Runs up to the given number of frames with a fixed time step, whatever the real time is, and
// stops early once an end is requested. Scripts, tap, drag and advance all go through it.
void DesktopHost::step(int frames)
{
    GLViewDesktop* view = desktopView();
    bool windowed = view && !view->isHeadless();
    for (int i = 0; i < frames && !isEnded(); ++i) {
        // A scripted run ignores the real mouse and the window's comings and goings so that it plays the same
        // every time; it only follows the window's size (a full screen arrives after the first frame) and
        // listens for being closed.
        if (windowed) {
            // The queue is emptied even though most events are dropped, so that they do not pile
            // up during a long run.
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (event.type == SDL_QUIT)
                    m_bCloseRequested = true;
                else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    view->onWindowResized();
            }
        }
        if (m_options.paced)
            waitForFrameSlot();
        runFrame(kFixedStep, true);
    }
}

void DesktopHost::waitForFrameSlot()
{
    using clock = std::chrono::steady_clock;
    float interval = Director::getInstance()->getAnimationInterval();
    auto slot = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(interval > 0 ? interval : kFixedStep));
    clock::time_point now = clock::now();
    // A frame that overran starts the next slot at once rather than making up for it with a burst.
    m_tNextFrame = m_tNextFrame + slot < now ? now : m_tNextFrame + slot;
    std::this_thread::sleep_until(m_tNextFrame);
}

void DesktopHost::advance(float seconds)
{
    // Rounds to the nearest whole frame, so less than half a step runs none; zero and negative
    // times are ignored.
    if (seconds > 0)
        step(static_cast<int>(std::lround(seconds / kFixedStep)));
}

void DesktopHost::runFrame(float dt, bool present)
{
    // Runs before the timers start, because dispatch does its own timing and the sums are added
    // below; inside the timed part it would count twice.
    deliverQueuedInput();
    Director* director = Director::getInstance();
    // Read before the main loop, since the game may stop or start the animation during it. A frame
    // that began stopped is neither presented nor recorded.
    bool drawing = director->isAnimating();
    auto begin = std::chrono::steady_clock::now();
    double cpuBegin = threadCpuMilliseconds();
    director->mainLoop(dt);
    // The input of the frame counts with it, whether it came through the queue or straight from a script.
    double cpuMs = threadCpuMilliseconds() - cpuBegin + m_fInputCpuMs;
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() + m_fInputWallMs;
    // Cleared before the early return too, so that input handled while stopped does not weigh on a
    // later frame.
    m_fInputCpuMs = m_fInputWallMs = 0;
    if (!drawing)
        return;
    // Copied before the statistics display draws, so that its own draw calls stay out of the
    // figures.
    const RenderStats rendered = director->getRenderer()->getFrameStats();
    // This frame is recorded only further down, so the display shows the totals up to the frame
    // before.
    drawStatsDisplay(dt);
    if (present)
        if (GLView* view = director->getOpenGLView()) {
            // The driver hands the frame to its rasteriser in the swap, on this thread: that CPU is the frame's.
            // The wall time leaves the swap out, since a window's swap waits for the display.
            double swapBegin = threadCpuMilliseconds();
            view->swapBuffers();
            cpuMs += threadCpuMilliseconds() - swapBegin;
        }
    m_stats.record(cpuMs, rendered.drawCalls, rendered.quads, wallMs);
    m_pSceneStats->recordFrame(cpuMs, wallMs, rendered.drawCalls, rendered.quads);
}

// The interactive loop: it takes window events, runs a frame with the real time passed, then waits
// for vsync or sleeps until the next slot. While the director is stopped it only idles.
void DesktopHost::runLoop()
{
    using clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    GLViewDesktop* view = desktopView();
    bool windowed = view && !view->isHeadless();
    // Put back when the loop ends, so that an interrupt regains its earlier effect.
    void (*previousHandler)(int) = SIG_DFL;
    g_interrupted = 0;
    if (!windowed)
        previousHandler = std::signal(SIGINT, onInterrupt); // SDL turns it into a quit event for windows

    // No real interval is negative, so the first pass always sets up the pacing.
    float vsyncInterval = -1;
    bool vsync = false;
    clock::time_point last = clock::now();
    clock::time_point next = last;
    while (!isEnded()) {
        if (windowed) {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                handleEvent(event);
        }
        // The events just handled may have asked for the end; without this test one more frame
        // would run.
        if (isEnded())
            break;
        if (!director->isAnimating()) {
            // Stopped (in the background): nothing to draw and no one to touch; wait for the window to come back.
            m_pQueue->take();
            director->mainLoop(0);
            // With a null pointer SDL leaves the event in its queue, where the poll at the top of
            // the loop picks it up. The wait thus ends early when the window comes back.
            if (windowed)
                SDL_WaitEventTimeout(nullptr, 100);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Without this the first frame after the pause would get the whole pause as its time,
            // up to the limit, and the schedule would lie in the past.
            last = next = clock::now();
            continue;
        }
        float interval = director->getAnimationInterval() > 0 ? director->getAnimationInterval() : kFixedStep;
        // Looked at again only when the game changes its interval, not on each frame.
        if (windowed && interval != vsyncInterval) {
            // Vsync paces the loop when the screen refreshes at the game's rate; otherwise we sleep.
            vsyncInterval = interval;
            SDL_DisplayMode mode;
            int display = SDL_GetWindowDisplayIndex(view->getWindow());
            // The product is the number of refreshes per frame, and it may be off by less than a
            // tenth. At an interval of 1/60, 60 Hz gives 1 and 59 Hz about 0.98, so both match;
            // 144 Hz gives 2.4 and the loop sleeps instead.
            bool matches = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0 &&
                           std::abs(mode.refresh_rate * interval - 1) < 0.1f;
            vsync = matches && SDL_GL_SetSwapInterval(1) == 0;
            if (!vsync)
                SDL_GL_SetSwapInterval(0);
        }
        clock::time_point now = clock::now();
        // After ten seconds in a debugger the game still sees a step of 0.1 seconds.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
        last = now;
        runFrame(static_cast<float>(dt), true);
        if (!vsync) {
            // Adding to the planned time rather than to the present one keeps small sleeping
            // errors from adding up. A loop that has fallen behind starts afresh from now.
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            if (next < clock::now())
                next = clock::now();
            std::this_thread::sleep_until(next);
        }
    }
    if (!windowed)
        std::signal(SIGINT, previousHandler);
}

void DesktopHost::deliverQueuedInput()
{
    using Phase = EventTouch::Phase;
    for (const TouchQueue::Op& op : m_pQueue->take()) {
        switch (op.phase) {
        case Phase::Began: touchDown(op.id, op.point); break;
        case Phase::Moved: touchMove(op.id, op.point); break;
        case Phase::Ended: touchUp(op.id, op.point); break;
        case Phase::Cancelled: touchCancel(op.id); break;
        }
    }
}

// Adds its time to the input sums, which the next runFrame takes into its frame and clears.
void DesktopHost::dispatch(int phase, Touch* touch)
{
    auto begin = std::chrono::steady_clock::now();
    double cpuBegin = threadCpuMilliseconds();
    EventTouch event(static_cast<EventTouch::Phase>(phase), {touch});
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(&event);
    m_fInputCpuMs += threadCpuMilliseconds() - cpuBegin;
    m_fInputWallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// Opens a touch. Background, an id already down and a full set are refused, and later moves and
// ends of a refused id find no entry and are dropped.
void DesktopHost::touchDown(int id, Vec2 point)
{
    if (m_bBackground) {
        VE_LOGW(kTag, "touch %d ignored: the application is in the background", id);
        return;
    }
    if (m_mTouches.count(id)) {
        VE_LOGW(kTag, "touch %d is already down", id);
        return;
    }
    if (m_mTouches.size() >= TouchQueue::kMaxActiveTouches) {
        if (!m_bTouchCapLogged)
            VE_LOGW(kTag, "more than %zu touches at once: the others are ignored", TouchQueue::kMaxActiveTouches);
        // Logged once for the life of the host, so that a hand laid on the screen does not flood
        // the log.
        m_bTouchCapLogged = true;
        return;
    }
    Touch* touch = Touch::create(id, point);
    // The map's own reference. touchUp, touchCancel and shutdown each give it back when they drop
    // the entry.
    touch->retain();
    m_mTouches[id] = touch;
    dispatch(static_cast<int>(EventTouch::Phase::Began), touch);
}

void DesktopHost::touchMove(int id, Vec2 point)
{
    auto it = m_mTouches.find(id);
    // Quietly ignored, because this is ordinary: the mouse also moves with no button held.
    if (it == m_mTouches.end())
        return;
    it->second->moveTo(point);
    dispatch(static_cast<int>(EventTouch::Phase::Moved), it->second);
}

void DesktopHost::touchUp(int id, Vec2 point)
{
    auto it = m_mTouches.find(id);
    if (it == m_mTouches.end())
        return;
    Touch* touch = it->second;
    // Removed before the handlers run, so that a handler that opens a touch with this id or sends
    // the application to the background does not meet the finished one. The reference is kept
    // until the dispatch is over.
    m_mTouches.erase(it);
    touch->moveTo(point);
    dispatch(static_cast<int>(EventTouch::Phase::Ended), touch);
    touch->release();
}

void DesktopHost::touchCancel(int id)
{
    auto it = m_mTouches.find(id);
    if (it == m_mTouches.end())
        return;
    Touch* touch = it->second;
    m_mTouches.erase(it);
    dispatch(static_cast<int>(EventTouch::Phase::Cancelled), touch);
    touch->release();
}

// The frame between press and release lets the game see the finger down, and the last one lets it
// react to the release.
void DesktopHost::tap(Vec2 point)
{
    touchDown(ScriptRunner::kTouchId, point);
    step(1);
    touchUp(ScriptRunner::kTouchId, point);
    step(1);
}

void DesktopHost::drag(Vec2 from, Vec2 to, float seconds)
{
    // At least one, so that even a drag of no length in time moves to its end and does not divide
    // by zero.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / kFixedStep)));
    touchDown(ScriptRunner::kTouchId, from);
    step(1);
    for (int i = 1; i <= frames && !isEnded(); ++i) {
        // With 4 frames the finger is at a quarter, a half, three quarters and then exactly at the
        // end.
        touchMove(ScriptRunner::kTouchId, Vec2::lerp(from, to, static_cast<float>(i) / frames));
        step(1);
    }
    // Sent even when the loop was cut short, so that the touch does not stay open.
    touchUp(ScriptRunner::kTouchId, to);
    step(1);
}

// Gives the small touch number for an SDL finger, or -1. Only a finger going down may get a new
// number, so motion from a finger forgotten by background is ignored.
int DesktopHost::fingerTouchId(std::int64_t finger, bool create)
{
    auto it = m_mFingerIds.find(finger);
    if (it != m_mFingerIds.end())
        return it->second;
    if (!create || m_mFingerIds.size() >= kMaxFingers)
        return -1;
    // The lowest free number, as phones number their fingers; 0 is the mouse.
    int id = 1;
    while (
        std::any_of(m_mFingerIds.begin(), m_mFingerIds.end(), [id](const auto& entry) { return entry.second == id; }))
        ++id;
    m_mFingerIds[finger] = id;
    return id;
}

void DesktopHost::handleEvent(const SDL_Event& event)
{
    using Phase = EventTouch::Phase;
    GLViewDesktop* view = desktopView();
    GLView* plainView = Director::getInstance()->getOpenGLView();
    // Mouse positions come in window units and pass through frame pixels to the game's points;
    // without a view they stay as they are.
    auto toPoints = [&](Vec2 windowPosition) {
        Vec2 pixels = view ? view->windowToFramePixels(windowPosition) : windowPosition;
        return plainView ? plainView->convertFramePixelsToPoints(pixels) : pixels;
    };
    // SDL gives finger positions as fractions from 0 to 1 of the window, so they are scaled to the
    // frame's pixels first.
    auto fingerToPoints = [&](float x, float y) {
        Size frame = plainView ? plainView->getFrameSize() : Size{};
        Vec2 pixels{x * frame.width, y * frame.height};
        return plainView ? plainView->convertFramePixelsToPoints(pixels) : pixels;
    };

    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL makes out of touches are skipped, since the finger events already
        // deliver them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        m_pQueue->push(event.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended, 0,
                       toPoints({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
        // Sent with or without a button held; touchMove drops it when touch 0 is not down.
        m_pQueue->push(Phase::Moved, 0,
                       toPoints({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int id = fingerTouchId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0)
            break;
        Phase phase = event.type == SDL_FINGERDOWN ? Phase::Began
                      : event.type == SDL_FINGERUP ? Phase::Ended
                                                   : Phase::Moved;
        m_pQueue->push(phase, id, fingerToPoints(event.tfinger.x, event.tfinger.y));
        // Done after the push, which still needs the number; from now on another finger may have
        // it.
        if (event.type == SDL_FINGERUP)
            m_mFingerIds.erase(event.tfinger.fingerId);
        break;
    }
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT);
        // Key repeat is left out, or holding the key down would flip the window back and forth.
        if (!event.key.repeat && (key == SDLK_F11 || altEnter))
            toggleFullscreen();
        break;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (view) {
                view->onWindowResized();
                // A full-screen size must not replace the one to return to and to remember.
                if (!view->isFullscreen())
                    m_szWindowed = view->getWindowSize();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setWindowAway(m_bMinimised, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setWindowAway(m_bMinimised, false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: setWindowAway(m_bUnfocused, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setWindowAway(m_bUnfocused, false); break;
        case SDL_WINDOWEVENT_CLOSE: m_bCloseRequested = true; break;
        default: break;
        }
        break;
    case SDL_QUIT: m_bCloseRequested = true; break;
    default: break;
    }
}

// The flag comes by reference, so one method serves both reasons. background and foreground do
// nothing when the state already holds, so repeated events are harmless.
void DesktopHost::setWindowAway(bool& reason, bool away)
{
    reason = away;
    // Restored but still without focus (or focused but still minimised) stays in the background.
    if (m_bMinimised || m_bUnfocused)
        background();
    else
        foreground();
}

bool DesktopHost::toggleFullscreen()
{
    GLViewDesktop* view = desktopView();
    return view && view->setFullscreen(!view->isFullscreen());
}

void DesktopHost::recallWindow()
{
    UserDefault* settings = UserDefault::getInstance();
    // A size from the command line goes before the remembered one.
    if (m_options.windowSize.width <= 0 || m_options.windowSize.height <= 0) {
        int width = settings->getIntegerForKey(kWindowWidthKey, 0);
        int height = settings->getIntegerForKey(kWindowHeightKey, 0);
        auto fits = [](int side) { return side >= kMinRememberedSide && side <= kMaxRememberedSide; };
        // Both sides must fit: 150 by 800 is refused with a warning. Two zeros mean that nothing
        // was stored, which needs none.
        if (fits(width) && fits(height))
            m_options.windowSize = {static_cast<float>(width), static_cast<float>(height)};
        else if (width != 0 || height != 0)
            VE_LOGW(kTag, "the remembered window size %d x %d is not used", width, height);
    }
    if (!m_options.fullscreen)
        m_options.fullscreen = settings->getBoolForKey(kFullscreenKey, false);
}

void DesktopHost::rememberWindow()
{
    GLViewDesktop* view = desktopView();
    if (!view)
        return;
    UserDefault* settings = UserDefault::getInstance();
    // Without a known windowed size the stored one is left alone.
    if (m_szWindowed.width >= 1 && m_szWindowed.height >= 1) {
        settings->setIntegerForKey(kWindowWidthKey, static_cast<int>(m_szWindowed.width));
        settings->setIntegerForKey(kWindowHeightKey, static_cast<int>(m_szWindowed.height));
    }
    settings->setBoolForKey(kFullscreenKey, view->isFullscreen());
    settings->flush();
}

void DesktopHost::background()
{
    if (m_bBackground)
        return;
    // Set first, so that a handler reacting to the cancelled touches cannot open a new one.
    m_bBackground = true;
    // A finger that was down when the app left never comes back up.
    std::vector<int> down;
    // The ids are copied because touchCancel erases from the map, which would upset a loop over
    // it.
    for (const auto& [id, touch] : m_mTouches)
        down.push_back(id);
    for (int id : down)
        touchCancel(id);
    // What is still queued belongs to fingers that have just been cancelled, and their numbers
    // start over too.
    m_pQueue->clear();
    m_mFingerIds.clear();
    if (m_pApp)
        m_pApp->applicationDidEnterBackground();
}

void DesktopHost::foreground()
{
    if (!m_bBackground)
        return;
    m_bBackground = false;
    if (m_pApp)
        m_pApp->applicationWillEnterForeground();
}

void DesktopHost::drawStatsDisplay(float dt)
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    // Drawing needs a current context, so the display is also created only once there is one.
    if (!director->isDisplayStats() || !view || !isGLContextCurrent())
        return;
    if (!m_pStatsDisplay)
        m_pStatsDisplay = std::make_unique<StatsDisplay>();
    m_pStatsDisplay->record(m_stats, dt);
    m_pStatsDisplay->draw(*director->getRenderer(), *view);
}

// Fills rgba with the frame, top row first, four bytes a pixel and fully opaque. On failure it
// returns false after logging. A headless surface is read as it stands.
bool DesktopHost::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height)
{
    GLView* view = Director::getInstance()->getOpenGLView();
    GLViewDesktop* desktop = desktopView();
    if (!view || !desktop || !view->isOpenGLReady()) {
        VE_LOGE(kTag, "no GL surface to read the frame from");
        return false;
    }
    desktop->makeCurrent();
    if (!desktop->isHeadless()) {
        // A window's back buffer is undefined once presented: draw the frame again, without advancing time.
        Director* director = Director::getInstance();
        Renderer* renderer = director->getRenderer();
        renderer->beginFrame();
        if (Scene* scene = director->getRunningScene())
            scene->visit(*renderer, AffineTransform::identity(), false);
        renderer->render();
        if (director->isDisplayStats() && m_pStatsDisplay)
            m_pStatsDisplay->draw(*renderer, *view);
    }
    width = static_cast<int>(view->getFrameSize().width);
    height = static_cast<int>(view->getFrameSize().height);
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    // Rows are packed without padding, so that each is exactly width times 4 bytes, as the copy
    // below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        VE_LOGE(kTag, "cannot read the frame back");
        return false;
    }
    std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    // OpenGL gives the bottom row first: with a height of 3, rows 0, 1 and 2 are copied from 2, 1
    // and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    // The alpha left by blending would otherwise show as holes in the saved picture.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool DesktopHost::screenshot(const std::string& pngPath)
{
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Nothing is written when the frame cannot be read.
    return readPixels(rgba, width, height) && Image::saveToPNG(pngPath, rgba.data(), width, height, false, false);
}

std::string DesktopHost::dumpScene() const
{
    return dumpRunningSceneText();
}

bool DesktopHost::dumpScene(const std::string& jsonPath) const
{
    return writeSceneDump(jsonPath);
}

// Undoes start in whatever state it stopped, and may be called more than once. Open touches are
// released without telling the game.
void DesktopHost::shutdown()
{
    for (auto& [id, touch] : m_mTouches)
        touch->release();
    m_mTouches.clear();
    m_pStatsDisplay.reset();
    if (m_pApp) {
        // Before the director is reset, because rememberWindow gets the view from it.
        if (m_options.rememberWindow)
            rememberWindow();
        Director::getInstance()->reset();
        GLView::setFactory(nullptr);
        m_pApp = nullptr;
        m_bStarted = false;
    }
    // Outside the block above, since start sets the clock before there is an application and may
    // fail in between.
    if (m_options.clockSeconds || !m_options.scriptPath.empty() || m_options.monkeyEvents > 0)
        Clock::inject(std::nullopt);
    if (m_bVideoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_bVideoInitialised = false;
    }
}

} // namespace ve
