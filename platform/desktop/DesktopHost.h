#pragma once
// Runs an application on the desktop: in an SDL window, or headless into an off-screen surface. The
// executable's loop, the script runner and the game's tests all drive the application through this one
// type, so that what a test does is what a player's input does.
//
// Input arrives as touches in design points (origin bottom left): the mouse is touch 0 while its button is
// down; touchscreen fingers are touches 1, 2, ... (the lowest free number when a finger lands). Each frame
// delivers the input gathered since the previous one, runs Director::mainLoop, draws the statistics display
// when the director's is on, and presents.
#include "HostOptions.h"
#include "ve/math/Vec2.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace ve {

class Application;
class GLView;
class SceneStats;
class StatsDisplay;
class Touch;
class TouchQueue;

// Frame figures of a run: the main thread's CPU time of each frame (its input, Director::mainLoop: visit,
// batching, submission; not the rasteriser's threads) and the renderer's draw calls.
struct FrameStats {
    unsigned frames = 0;
    double totalCpuMs = 0;
    double maxCpuMs = 0;
    double lastCpuMs = 0;
    double maxWallMs = 0;
    std::uint64_t totalDrawCalls = 0;
    unsigned maxDrawCalls = 0;
    unsigned lastDrawCalls = 0;
    unsigned lastQuads = 0;

    void record(double cpuMs, unsigned drawCalls, unsigned quads, double wallMs = 0);
    double averageCpuMs() const { return frames ? totalCpuMs / frames : 0; }
    double averageDrawCalls() const { return frames ? static_cast<double>(totalDrawCalls) / frames : 0; }
    // One line: "frames N, frame CPU avg A ms, max M ms, draw calls avg D, max X".
    std::string summary() const;
};

class DesktopHost {
public:
    static constexpr float kFixedStep = 1.0f / 60;

    explicit DesktopHost(HostOptions options = {});
    // Ends the run: the director is reset, the view and its GL context are released.
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    const HostOptions& getOptions() const { return m_options; }

    // Sets the resource root, the writable path and the application's name in FileUtils, installs the view
    // factory (GLView::createWithRect makes this host's window or headless surface), asks the application for
    // its context attributes and runs its launch. False (with one log line) when there is no display, launching failed,
    // or the launch left the director without a view.
    bool start(Application& app);
    bool isStarted() const { return m_bStarted; }

    // The whole run as the executable does it: start, then the first frame, the script or the interactive
    // loop; logs the statistics with --stats. The process exit code.
    int run(Application& app);

    // Frames on the fixed 1/60 s clock, as fast as the machine allows; stops early once the director ends.
    void step(int frames = 1);
    // Frames for a span of time on the fixed clock (rounded to whole frames).
    void advance(float seconds);
    // The window loop: frames at the director's animation interval until the window closes or the
    // director ends. Headless, it paces the same way until the director ends or the process is interrupted.
    void runLoop();
    bool isEnded() const;

    // Touch input in design points, delivered at once (before the next frame); ignored in the background.
    void touchDown(int id, Vec2 point);
    void touchMove(int id, Vec2 point);
    void touchUp(int id, Vec2 point);
    void touchCancel(int id);
    bool isTouchDown(int id) const { return m_mTouches.count(id) != 0; }
    // Down, one frame, up, one frame.
    void tap(Vec2 point);
    // Down at `from`, moves spread over the frames of `seconds`, up at `to`, one frame.
    void drag(Vec2 from, Vec2 to, float seconds);

    // A window event as SDL reports it: mouse and finger input is queued for the next frame; F11 and
    // Alt+Enter toggle full screen; resizing applies the design policy again; being minimised, hidden or
    // losing the focus sends the background notice, and the foreground notice follows once the window is
    // both back and focused again; closing ends the loop.
    void handleEvent(const SDL_Event& event);
    // Full screen or back to the window; false when there is no view or the window refuses.
    bool toggleFullscreen();

    // The background notice once, until the next foreground notice (and the other way round).
    void background();
    void foreground();
    bool isInBackground() const { return m_bBackground; }

    // The last frame, top row first, RGBA with the alpha made opaque (as the screen shows it).
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // The last frame as a PNG file; false (with one log line) when it cannot be read or written.
    bool screenshot(const std::string& pngPath);
    // The running scene and the registered sections as JSON (see SceneDump.h).
    std::string dumpScene() const;
    bool dumpScene(const std::string& jsonPath) const;

    const FrameStats& getStats() const { return m_stats; }
    // The same figures per scene and per scene switch (logged with --stats).
    const SceneStats& getSceneStats() const { return *m_pSceneStats; }

private:
    void runFrame(float dt, bool present);
    // Sleeps until the next frame's slot of the director's interval (paced scripted runs).
    void waitForFrameSlot();
    void deliverQueuedInput();
    void dispatch(int phase, Touch* touch);
    void drawStatsDisplay(float dt);
    int fingerTouchId(std::int64_t finger, bool create);
    void setWindowAway(bool& reason, bool away);
    // The window size and full-screen choice of the last run, from the settings, unless the command line
    // gave them; and back into the settings at the end of the run.
    void recallWindow();
    void rememberWindow();
    void shutdown();

    HostOptions m_options;
    Application* m_pApp = nullptr; // from the start of launching until shutdown
    bool m_bStarted = false;
    bool m_bVideoInitialised = false;
    bool m_bBackground = false;
    bool m_bMinimised = false;
    bool m_bUnfocused = false;
    bool m_bCloseRequested = false;
    Size m_szWindowed;                // the window's size when it last was not full screen
    std::map<int, Touch*> m_mTouches; // retained
    std::unique_ptr<TouchQueue> m_pQueue;
    std::map<std::int64_t, int> m_mFingerIds;
    bool m_bTouchCapLogged = false;
    std::unique_ptr<StatsDisplay> m_pStatsDisplay;
    FrameStats m_stats;
    std::unique_ptr<SceneStats> m_pSceneStats;
    // Input dispatched since the last frame, which counts with the next one.
    double m_fInputCpuMs = 0;
    double m_fInputWallMs = 0;
    std::chrono::steady_clock::time_point m_tNextFrame;
};

// The executable's whole run: reads the command line (printing the help, the version or the error and
// returning at once where it says so), then runs the application on a host with those options. The process
// exit code.
int runApplication(Application& app, int argc, char** argv);

} // namespace ve
