#pragma once
// How the desktop host runs the application, as given on the command line of the executable.
#include "ve/math/Size.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ve {

struct HostOptions {
    // No display: the frame is drawn into an off-screen surface of the window size.
    bool headless = false;
    bool fullscreen = false;
    // Overrides the window size the application asks for; zero keeps it.
    Size windowSize;
    // The resource root; empty means the "assets" folder next to the executable.
    std::string assetsDir;
    // Where settings are written; empty leaves the choice to FileUtils.
    std::string dataDir;
    // The pictures folder photos are saved under; empty leaves the choice to FileUtils.
    std::string picturesDir;
    // Commands to run instead of the interactive loop.
    std::string scriptPath;
    // Wall-clock seconds the game sees; scripted and monkey runs get kDefaultScriptClock when this is unset.
    std::optional<std::int64_t> clockSeconds;
    // Logs a frame-time and draw-call summary at exit.
    bool stats = false;
    // Draws one frame and exits with 0.
    bool firstFrameExit = false;
    // Stepped frames (scripts) keep to the director's frame interval instead of running as fast as they can,
    // so that work on other threads gets the time a player's frames would give it.
    bool paced = false;
    // The window opens at the size and full-screen state of the last run (unless --size or --fullscreen say
    // otherwise) and leaves them in the settings at the end; the command line sets it for interactive runs.
    bool rememberWindow = false;
    // Runs the monkey (random input over every place of the game) for this many events instead of the
    // interactive loop; zero runs no monkey. Its random draws start from the seed.
    long long monkeyEvents = 0;
    std::uint32_t monkeySeed = 1;

    static constexpr std::int64_t kDefaultScriptClock = 1000000000; // 2001-09-09, any fixed value does
};

// The outcome of reading the command line: either options to run with, or an exit at once (after --help,
// --version or a bad argument) with the text to print and the exit code.
struct CommandLine {
    HostOptions options;
    bool exitNow = false;
    int exitCode = 0;
    std::string message;
};

CommandLine parseCommandLine(int argc, const char* const* argv);
std::string commandLineUsage(const std::string& program);

} // namespace ve
