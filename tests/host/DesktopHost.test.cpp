/*
 * Drives a DesktopHost with hand-made SDL events and direct calls, then reads the effect from what
 * ProbeApp recorded, the director's counters, the view, the log and the pixels. A test builds its
 * options from headless(), starts the host with the app, feeds handleEvent() and calls step() to
 * run frames, because mouse and finger input waits for the next frame. Director, FileUtils and
 * UserDefault are singletons shared by the whole process, so some tests reset what they changed.
 * The app is declared before the host, so it is still alive while the host is destroyed.
 */
#include "LogCapture.h"
#include "ProbeApp.h"
#include "TempDir.h"

#include "DesktopHost.h"
#include "GLViewDesktop.h"
#include "ve/platform/FileUtils.h"
#include "ve/platform/UserDefault.h"
#include "ve/scene/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace ve;

namespace {

// With no size given, windowSize stays empty and the host picks its own, which the tests below
// expect to be 1334 by 750. That is the design size, so one point is then one pixel.
HostOptions headless(Size size = {})
{
    HostOptions options;
    options.headless = true;
    options.windowSize = size;
    options.assetsDir = std::filesystem::temp_directory_path().string(); // exists, holds no pictures
    return options;
}

// The defaults describe a left button on an ordinary mouse. Passing SDL_TOUCH_MOUSEID as which
// makes the event look like the mouse copy that SDL creates for a finger.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse. On a 667 by 375 frame, x 0.5 is pixel 333.5, which is 667 points at a scale of 0.5.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Locations have been through a floating-point scale, so they are compared with a small tolerance,
// while phase and id must match exactly.
void expectTouch(const TouchRecord& r, char phase, int id, Vec2 at)
{
    EXPECT_EQ(r.phase, phase);
    EXPECT_EQ(r.id, id);
    EXPECT_NEAR(r.location.x, at.x, 1e-3);
    EXPECT_NEAR(r.location.y, at.y, 1e-3);
}

} // namespace

TEST(DesktopHost, LaunchesTheApplicationHeadlessAtTheRequestedSize)
{
    TempDir data;
    ProbeApp app;
    HostOptions options = headless({667, 375});
    options.dataDir = data.path() + "settings";
    DesktopHost host(options);
    ASSERT_TRUE(host.start(app));
    EXPECT_EQ(FileUtils::getInstance()->getApplicationName(), "probe");
    EXPECT_EQ(app.contextAttrCalls, 1);
    EXPECT_EQ(FileUtils::getInstance()->getResourceRoot().rfind(options.assetsDir, 0), 0u);
    // dataDir was given without a trailing slash, and the host is expected to add one.
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), options.dataDir + "/");
    auto* view = dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isHeadless());
    EXPECT_EQ(view->getFrameSize(), (Size{667, 375}));
    // Fixed height: 750 points span 375 pixels, the width follows.
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{1334, 750}));
    host.step(3);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    EXPECT_EQ(host.getStats().frames, 3u);
    // The path is held by the FileUtils singleton, so without this line the folder of this test
    // would carry over into the next one.
    FileUtils::getInstance()->setWritablePath("");
}

// An assets folder given relative to the working folder finds its files by name and by their full paths.
TEST(DesktopHost, ARelativeAssetsFolderResolvesAgainstTheWorkingFolder)
{
    TempDir work;
    std::filesystem::create_directories(work.path() + "assets/sound");
    std::ofstream(work.path() + "assets/sound/ding.mp3") << "x";
    // Changes the working folder for the length of the test. The member initialiser saves the old
    // folder before the constructor body changes it, and the destructor puts it back even when a
    // failed ASSERT returns early. Being declared after the TempDir, it is destroyed first, so the
    // process has left the folder before the TempDir goes away.
    struct InFolder {
        std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::string& dir) { std::filesystem::current_path(dir); }
        ~InFolder() { std::filesystem::current_path(before); }
    } inWork(work.path());
    ProbeApp app;
    HostOptions options = headless({667, 375});
    options.assetsDir = "assets";
    DesktopHost host(options);
    ASSERT_TRUE(host.start(app));
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename("sound/ding.mp3");
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.front(), '/');
    EXPECT_TRUE(files->isFileExist(full));
}

TEST(DesktopHost, MouseAndFingersBecomeTouchesInDesignPoints)
{
    ProbeApp app;
    DesktopHost host(headless({667, 375}));
    ASSERT_TRUE(host.start(app));
    host.step(1);

    host.handleEvent(mouseMotion(5, 5));                                             // no button: no touch
    host.handleEvent(mouseButton(true, 10, 10, SDL_BUTTON_RIGHT));                   // not the touch button
    host.handleEvent(mouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // SDL's copy of a finger
    host.handleEvent(mouseButton(true, 100, 75));
    host.handleEvent(mouseMotion(110, 75));
    host.handleEvent(mouseMotion(120, 95)); // the last move of a frame is the one delivered
    host.handleEvent(finger(SDL_FINGERDOWN, 555, 0.5f, 0.25f));
    host.handleEvent(finger(SDL_FINGERDOWN, 777, 0.0f, 1.0f));
    EXPECT_TRUE(app.touches.empty()) << "input waits for the next frame";
    host.step(1);
    host.handleEvent(finger(SDL_FINGERUP, 555, 0.5f, 0.5f));
    host.handleEvent(mouseButton(false, 120, 95));
    host.step(1);
    // Both the mouse (0) and finger 555 (1) were released in the frame before, yet this finger is
    // expected to get 1: the mouse's number is not handed to a finger. 777 still holds 2.
    host.handleEvent(finger(SDL_FINGERDOWN, 999, 1.0f, 0.0f)); // takes the lowest free number again
    host.step(1);

    // Pixels (origin top left) to points: x / 0.5, (375 - y) / 0.5.
    ASSERT_EQ(app.touches.size(), 7u);
    expectTouch(app.touches[0], 'b', 0, {200, 600});
    expectTouch(app.touches[1], 'm', 0, {240, 560});
    expectTouch(app.touches[2], 'b', 1, {667, 562.5f});
    expectTouch(app.touches[3], 'b', 2, {0, 0});
    expectTouch(app.touches[4], 'e', 1, {667, 375});
    expectTouch(app.touches[5], 'e', 0, {240, 560});
    expectTouch(app.touches[6], 'b', 1, {1334, 750});

    // On a high-density screen SDL's window coordinates are half the drawable's pixels.
    EXPECT_EQ(GLViewDesktop::windowToFramePixels({100, 50}, {800, 600}, {1600, 1200}), (Vec2{200, 100}));
}

TEST(DesktopHost, ResizingAppliesTheDesignPolicyAgain)
{
    ProbeApp app;
    DesktopHost host(headless());
    ASSERT_TRUE(host.start(app));
    GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{1334, 750}));

    view->setFrameSize({1000, 500});
    host.step(1);
    EXPECT_EQ(view->getFrameSize(), (Size{1000, 500}));
    EXPECT_FLOAT_EQ(view->getScaleY(), 500.0f / 750);
    // The height stays at 750 points, so the scale is 500 / 750 and the width becomes 1000 / (2/3)
    // = 1500 points.
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{1500, 750}));
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(host.readPixels(rgba, w, h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 500);

    // A touch at the top right of the smaller frame is the top right of the wider design window.
    host.touchDown(0, view->convertFramePixelsToPoints({1000, 0}));
    // There is no step() in between: touchDown() reaches the game at once, unlike mouse and finger
    // events given to handleEvent().
    ASSERT_EQ(app.touches.size(), 1u);
    expectTouch(app.touches[0], 'b', 0, {1500, 750});
}

TEST(DesktopHost, BackgroundAndForegroundNoticesAlternate)
{
    // A pair of window events that take the app out of the foreground and bring it back.
    struct Case {
        Uint8 leave, back;
    };
    for (Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                   Case{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
                   Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}}) {
        // A new host for each pair starts the director's frame count afresh, which the totals of 2
        // and 3 below depend on.
        ProbeApp app;
        DesktopHost host(headless());
        ASSERT_TRUE(host.start(app));
        host.step(2);
        host.handleEvent(windowEvent(c.back)); // already in front: no notice
        host.touchDown(3, {10, 10});
        host.handleEvent(windowEvent(c.leave));
        // The repeated event must not produce a second notice, so the count below stays at 1.
        host.handleEvent(windowEvent(c.leave));
        EXPECT_EQ(app.backgrounds, 1);
        EXPECT_TRUE(host.isInBackground());
        ASSERT_EQ(app.touches.size(), 2u);
        EXPECT_EQ(app.touches[1].phase, 'c') << "a finger down when the app left is cancelled";
        host.step(5);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 2u) << "the game stopped its animation";
        host.handleEvent(windowEvent(c.back));
        host.handleEvent(windowEvent(c.back));
        EXPECT_EQ(app.foregrounds, 1);
        host.step(1);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    }
}

TEST(DesktopHost, AMinimisedWindowResumesOnlyOnceItIsBackAndFocused)
{
    ProbeApp app;
    DesktopHost host(headless());
    ASSERT_TRUE(host.start(app));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Losing the focus has already sent the app to the background, so minimising adds a second
    // reason to stay there but no second notice. Both reasons have to be gone before the app
    // returns.
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(app.backgrounds, 1);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(host.isInBackground()) << "restored but another window has the focus";
    EXPECT_EQ(app.foregrounds, 0);
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(host.isInBackground());
    EXPECT_EQ(app.foregrounds, 1);
}

TEST(DesktopHost, F11AndAltEnterToggleFullScreen)
{
    ProbeApp app;
    DesktopHost host(headless());
    ASSERT_TRUE(host.start(app));
    auto* view = dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
    ASSERT_NE(view, nullptr);
    // The repeat field is non-zero for the events SDL sends while a key is held down. Those must
    // not toggle, or holding F11 would make the window flicker between the two modes.
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    };
    bool fullscreen = false;
    for (Case c : {Case{SDLK_F11, KMOD_NONE, 0, true}, Case{SDLK_F11, KMOD_NONE, 1, false},
                   Case{SDLK_RETURN, KMOD_LALT, 0, true}, Case{SDLK_KP_ENTER, KMOD_RALT, 0, true},
                   Case{SDLK_RETURN, KMOD_NONE, 0, false}, Case{SDLK_F10, KMOD_NONE, 0, false}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.key;
        e.key.keysym.mod = c.mod;
        e.key.repeat = c.repeat;
        host.handleEvent(e);
        // The expected state carries over from one case to the next, so the order of the table
        // matters. It runs true, true, false, true, true, true.
        fullscreen ^= c.toggles;
        EXPECT_EQ(view->isFullscreen(), fullscreen)
            << SDL_GetKeyName(c.key) << " mod " << c.mod << " repeat " << int(c.repeat);
    }
}

TEST(DesktopHost, TheWindowKeepsItsSizeAndFullScreenInTheSettingsBesideTheGames)
{
    TempDir data;
    HostOptions options = headless();
    options.dataDir = data.path();
    options.rememberWindow = true;
    {
        ProbeApp app;
        DesktopHost host(options);
        ASSERT_TRUE(host.start(app));
        // Stands for a setting of the game itself. It shares the store with the window's values
        // and must survive the host saving its own.
        UserDefault::getInstance()->setBoolForKey("musicEnable", false);
        UserDefault::getInstance()->flush();
        auto* view = dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
        view->setFrameSize({1000, 600});
        // The event is sent by hand to tell the host about the new size. At 600 pixels high the
        // scale is 0.8, so 1000 pixels show 1250 points.
        host.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
        EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{1250, 750})) << "the visible width follows the window";
        EXPECT_TRUE(host.toggleFullscreen());
        // Full screen resizes the window again; the size to come back to is the one before.
        view->setFrameSize({1920, 1080});
        host.handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED));
    }
    // The host's scope has closed by now. Dropping the instance makes the checks below read what
    // was saved instead of values still held in memory.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("windowWidth"), 1000);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("windowHeight"), 600);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("fullscreen"));
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("musicEnable", true)) << "the game's settings stay";
    UserDefault::destroyInstance();

    // An empty commandLine means that no --size was given. The field opens is the frame size
    // expected after start, and warnings is the number of log lines tagged host.
    struct Case {
        const char* what;
        int width, height;
        Size commandLine;
        Size opens;
        int warnings;
    };
    // The saved size is used unless the command line names one. A saved size of -5 by 99999 is
    // refused with one warning, and the window opens at the default size. Full screen was saved by
    // the block above and no case changes it, so it is expected every time.
    for (Case c : {Case{"the last size", 1000, 600, {}, {1000, 600}, 0},
                   Case{"--size wins", 1000, 600, {854, 480}, {854, 480}, 0},
                   Case{"a size no window can have", -5, 99999, {}, {1334, 750}, 1}}) {
        UserDefault::getInstance()->setIntegerForKey("windowWidth", c.width);
        UserDefault::getInstance()->setIntegerForKey("windowHeight", c.height);
        // The values have to be flushed before the instance is dropped, so that the host starts
        // from the stored settings as a new run would.
        UserDefault::getInstance()->flush();
        UserDefault::destroyInstance();
        HostOptions again = options;
        again.windowSize = c.commandLine;
        LogCapture log;
        ProbeApp app;
        DesktopHost host(again);
        ASSERT_TRUE(host.start(app)) << c.what;
        auto* view = dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
        EXPECT_EQ(view->getFrameSize(), c.opens) << c.what;
        EXPECT_TRUE(view->isFullscreen()) << c.what;
        EXPECT_EQ(log.countTag("host"), static_cast<std::size_t>(c.warnings)) << c.what;
    }

    // A run that does not remember (scripted, headless) neither follows nor changes them.
    UserDefault::destroyInstance();
    {
        HostOptions scripted = options;
        // The settings still hold full screen and a width of -5 at this point, so a default-sized
        // window that is not full screen shows that they were not applied.
        scripted.rememberWindow = false;
        ProbeApp app;
        DesktopHost host(scripted);
        ASSERT_TRUE(host.start(app));
        auto* view = dynamic_cast<GLViewDesktop*>(Director::getInstance()->getOpenGLView());
        EXPECT_EQ(view->getFrameSize(), (Size{1334, 750}));
        EXPECT_FALSE(view->isFullscreen());
        host.toggleFullscreen();
    }
    UserDefault::destroyInstance();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("fullscreen"));
    // The -5 was stored by the last case of the table above. Finding it here shows that this run
    // saved no width of its own, so reordering the table would change the expected value.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("windowWidth"), -5);
}

TEST(DesktopHost, TouchesHeldWhenTheAppLeftDoNotHoldUpLaterOnes)
{
    ProbeApp app;
    DesktopHost host(headless({667, 375}));
    ASSERT_TRUE(host.start(app));
    host.step(1);
    // The window goes while the mouse button and a finger are down; neither release ever arrives.
    host.handleEvent(mouseButton(true, 100, 75));
    host.handleEvent(finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f));
    host.step(1);
    // Leaving must cancel both held touches and also free the mouse button and the finger number.
    // If the host still thought they were down, the presses after the return would be lost or get
    // other ids.
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    // Back in front, new presses are touches of their own (the system may reuse the finger's number).
    host.handleEvent(mouseButton(true, 200, 75));
    host.handleEvent(finger(SDL_FINGERDOWN, 555, 0.25f, 0.5f));
    host.step(1);
    // Two touches begin, two are cancelled and two begin again with the same ids 0 and 1. For the
    // cancelled pair only the phase is checked, so their order is left open.
    ASSERT_EQ(app.touches.size(), 6u);
    expectTouch(app.touches[0], 'b', 0, {200, 600});
    expectTouch(app.touches[1], 'b', 1, {667, 375});
    EXPECT_EQ(app.touches[2].phase, 'c');
    EXPECT_EQ(app.touches[3].phase, 'c');
    expectTouch(app.touches[4], 'b', 0, {400, 600});
    expectTouch(app.touches[5], 'b', 1, {333.5f, 375});
}

TEST(DesktopHost, ClosingTheWindowOrEndingTheDirectorEndsTheRun)
{
    // The first pass closes the window through SDL, the second ends the director directly. Either
    // way the host must report the end and run no further frames, so the total stays at 1 after
    // step(10).
    for (bool close : {true, false}) {
        ProbeApp app;
        DesktopHost host(headless());
        ASSERT_TRUE(host.start(app));
        host.step(1);
        if (close) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            host.handleEvent(quit);
        } else {
            Director::getInstance()->end();
        }
        EXPECT_TRUE(host.isEnded());
        host.step(10);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 1u);
        host.runLoop(); // returns at once
    }
}

TEST(DesktopHost, TooManyFingersAtOnceAreIgnoredNotFatal)
{
    LogCapture log;
    ProbeApp app;
    DesktopHost host(headless());
    ASSERT_TRUE(host.start(app));
    host.step(1);
    for (int id = 0; id < 500; ++id)
        host.touchDown(id, {1, 1});
    for (int id = 0; id < 500; ++id)
        host.touchUp(id, {2, 2});
    host.step(1);
    long began = std::count_if(app.touches.begin(), app.touches.end(), [](auto& t) { return t.phase == 'b'; });
    long ended = std::count_if(app.touches.begin(), app.touches.end(), [](auto& t) { return t.phase == 'e'; });
    // Ten touches are accepted at a time. The other 490 presses are dropped, and their releases
    // must be dropped too, since no touch began for them. The log gets one line for the lot, not
    // one per finger.
    EXPECT_EQ(began, 10);
    EXPECT_EQ(ended, 10);
    EXPECT_EQ(log.countTag("host"), 1u);
}

TEST(DesktopHost, RunExitsWithTheOutcomeAndLogsStatistics)
{
    {
        LogCapture log;
        ProbeApp app;
        HostOptions options = headless();
        options.firstFrameExit = true;
        options.stats = true;
        DesktopHost host(options);
        EXPECT_EQ(host.run(app), 0);
        EXPECT_EQ(host.getStats().frames, 1u);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << "the run cleans up after itself";
        // Looks for a record that starts with the statistics text. The comma after the 1 keeps a
        // count such as 10 from matching.
        auto stats = std::find_if(log.records().begin(), log.records().end(),
                                  [](const LogRecord& r) { return r.message.rfind("stats: frames 1,", 0) == 0; });
        EXPECT_NE(stats, log.records().end());
    }
    {
        LogCapture log;
        ProbeApp app;
        // Makes the launch fail. start() must then return false and leave the host not started,
        // and run() must turn the failure into exit code 1. One host line is expected in the log
        // across both calls.
        app.failLaunch = true;
        DesktopHost host(headless());
        EXPECT_FALSE(host.start(app));
        EXPECT_FALSE(host.isStarted());
        EXPECT_EQ(host.run(app), 1);
        EXPECT_EQ(log.countTag("host"), 1u);
    }
}

TEST(DesktopHost, ScriptedRunsSeeAFixedClockUnlessOneIsGiven)
{
    struct Case {
        std::optional<std::int64_t> clock;
        bool scripted;
        std::int64_t seen;
    };
    // A script without a clock gets the default script clock. A clock that was given is used as it
    // stands, with a script (7) or without one (42).
    const Case cases[] = {{std::nullopt, true, HostOptions::kDefaultScriptClock}, {42, false, 42}, {7, true, 7}};
    for (const Case& c : cases) {
        ProbeApp app;
        HostOptions options = headless();
        options.clockSeconds = c.clock;
        // The clock depends on a script path being set, not on the file, so start() is expected to
        // succeed with a path that leads nowhere.
        if (c.scripted)
            options.scriptPath = "/nonexistent/script.txt";
        {
            // The host has its own scope because the real clock is checked after its destructor
            // has run.
            DesktopHost host(options);
            ASSERT_TRUE(host.start(app));
            // The app noted this value during launch, so the clock must already be replaced before
            // the application starts.
            EXPECT_EQ(app.launchClock, c.seen);
        }
        EXPECT_NE(Clock::wallSeconds(), c.seen) << "the host puts the real clock back";
    }
}

TEST(DesktopHost, StatisticsDisplayDrawsInTheCornerOnlyWhenOn)
{
    for (bool on : {true, false}) {
        ProbeApp app;
        app.displayStats = on;
        DesktopHost host(headless());
        ASSERT_TRUE(host.start(app));
        host.step(40);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(host.readPixels(rgba, w, h));
        // Counts pixels whose red byte is 255 in a rectangle that leaves out its right and bottom
        // edges. Four bytes make a pixel, and rows are stored from the top.
        auto bright = [&](int x0, int y0, int x1, int y1) {
            int count = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    count += rgba[(static_cast<std::size_t>(y) * w + x) * 4] == 255;
            return count;
        };
        // The scene is empty (black); the figures sit in the bottom-left corner, rows counted from the top.
        EXPECT_EQ(bright(0, h - 80, 150, h) > 0, on);
        // Holds with the display on or off: nothing may be drawn from column 200 rightwards, at
        // any height.
        EXPECT_EQ(bright(200, 0, w, h), 0);
        if (!on)
            continue;
        // Three pixels to a font pixel on a 750-pixel-high frame; the top line starts with the F (rows 111, 100,
        // 110, 100, 100) whose bottom edge is 48 pixels up and left edge 3 pixels in.
        auto fontPixel = [&](int col, int row) {
            // The + 1 aims at the middle of a 3 by 3 block, away from its edges. The top left
            // block of the F (col 0, row 0) gives x = 4 and yUp = 48 + 12 + 1 = 61, which in a
            // buffer of 750 rows counted from the top is row 688.
            int x = 3 + col * 3 + 1, yUp = 48 + (4 - row) * 3 + 1;
            return rgba[(static_cast<std::size_t>(h - 1 - yUp) * w + x) * 4] == 255;
        };
        // Dark blocks are checked as well as lit ones, so a solid rectangle or a shifted letter
        // would fail.
        const char* f[5] = {"111", "100", "110", "100", "100"};
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_EQ(fontPixel(col, row), f[row][col] == '1') << "F at " << col << "," << row;
    }
}
