/*
 * Turns the program's arguments into a CommandLine: either options to run with, or a message and
 * an exit code with exitNow set. parseCommandLine walks the arguments once, splits off a value
 * written after an equals sign, and hands numbers and sizes to the small parsers, which report
 * failure by returning false. The first bad argument ends the walk through fail, whose fresh
 * result drops the options gathered so far. When an option is repeated, the later value wins.
 */
#include "HostOptions.h"

#include <charconv>
#include <cstring>
#include <filesystem>

#ifndef VELMORA_VERSION
// Has to be a string literal, since the version message joins it to its neighbours at compile
// time.
#define VELMORA_VERSION "0"
#endif

namespace ve {

namespace {

constexpr int kUsageError = 2;
constexpr int kMaxWindowSide = 16384;

// The whole text must be one decimal number: "12" and "-3" pass, while "12x", "+3", " 3" and the
// empty string fail, as does a number too large for long long.
bool parseInt(const std::string& text, long long& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool parseSize(const std::string& text, Size& out)
{
    // For "1280x720" the split is at index 4, giving 1280 and 720. A missing side leaves an empty
    // text and a second x stays in the height's text, so parseInt refuses both "1280x" and
    // "1280x720x2".
    std::size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h))
        return false;
    // Checked before the conversion: whole numbers up to this limit are exact in a float.
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide)
        return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

CommandLine fail(const std::string& program, const std::string& message)
{
    CommandLine result;
    result.exitNow = true;
    result.exitCode = kUsageError;
    result.message = program + ": " + message + "\nTry '" + program + " --help'.\n";
    return result;
}

} // namespace

// The default clock is taken from HostOptions, so the help shows the same number the host injects.
// The option list itself is plain text and has to be kept in step with parseCommandLine by hand.
std::string commandLineUsage(const std::string& program)
{
    return "Usage: " + program +
           " [options]\n"
           "  --help               show this text and exit\n"
           "  --version            show the version and exit\n"
           "  --fullscreen         fill the screen\n"
           "  --size WxH           window size in pixels instead of the game's own\n"
           "  --headless           no display: draw into an off-screen surface of the window size\n"
           "  --assets DIR         resource root (default: the assets folder next to the executable)\n"
           "  --data-dir DIR       where the settings are written\n"
           "  --pictures-dir DIR   where the table's photos go, in DIR/Velmora/ (default: the pictures folder)\n"
           "  --script FILE        run the commands in FILE instead of waiting for input, then exit\n"
           "  --clock SECONDS      wall-clock seconds the game sees (scripted runs default to " +
           std::to_string(HostOptions::kDefaultScriptClock) +
           ")\n"
           "  --stats              log frame-time and draw-call figures at exit\n"
           "  --first-frame-exit   draw the first frame and exit\n"
           "  --paced              scripted frames keep to the frame interval instead of running flat out\n"
           "  --monkey EVENTS      send EVENTS random touches, presses and app switches over every scene and\n"
           "                       exit (3 when the game logged an error or a place was not reached)\n"
           "  --seed N             the monkey's random seed (default 1)\n"
           "\n"
           "Script commands, one a line, points in design coordinates with the origin at the bottom left:\n"
           "  tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 SECONDS | wait SECONDS | frames N\n"
           "  shot FILE.png | dump FILE.json | background | foreground | quit      (# begins a comment)\n"
           "Relative files of shot and dump are relative to the current directory.\n";
}

CommandLine parseCommandLine(int argc, const char* const* argv)
{
    // "/usr/bin/velmora" becomes "velmora"; the fixed name stands in when the caller passes no
    // program name.
    std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "velmora";
    CommandLine result;
    HostOptions& options = result.options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        std::string value;
        bool hasValue = false;
        // Only the first equals sign splits, so "--data-dir=a=b" yields the value "a=b". Arguments
        // without the leading "--" are left whole.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Moves the loop's own index when it takes the following argument, so that argument is not
        // read again as an option. It is taken whatever it looks like, even with leading dashes.
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= argc || !argv[i + 1])
                return false;
            value = argv[++i];
            return true;
        };
        // The target is set even when a value was wrongly attached; that does no harm, because the
        // caller then returns a fail result without these options.
        auto flag = [&](bool& target) -> bool {
            target = true;
            return !hasValue;
        };

        if (arg == "--help" || arg == "-h") {
            result.exitNow = true;
            result.message = commandLineUsage(program);
            return result;
        }
        if (arg == "--version") {
            result.exitNow = true;
            result.message = program + " " VELMORA_VERSION "\n";
            return result;
        }
        if (arg == "--fullscreen" || arg == "--headless" || arg == "--stats" || arg == "--first-frame-exit" ||
            arg == "--paced") {
            // The last arm stands for --first-frame-exit without naming it, so a flag added to the
            // condition above needs its own arm here or it would set firstFrameExit.
            bool& target = arg == "--fullscreen" ? options.fullscreen
                           : arg == "--headless" ? options.headless
                           : arg == "--stats"    ? options.stats
                           : arg == "--paced"    ? options.paced
                                                 : options.firstFrameExit;
            if (!flag(target))
                return fail(program, arg + " takes no value");
            continue;
        }
        if (arg == "--size" || arg == "--assets" || arg == "--data-dir" || arg == "--pictures-dir" ||
            arg == "--script" || arg == "--clock" || arg == "--monkey" || arg == "--seed") {
            // The second test catches "--size=" and an empty following argument.
            if (!takeValue() || value.empty())
                return fail(program, arg + " needs a value");
            if (arg == "--size") {
                if (!parseSize(value, options.windowSize))
                    return fail(program, "--size wants WIDTHxHEIGHT in pixels (1 to 16384), not '" + value + "'");
            } else if (arg == "--clock") {
                long long seconds = 0;
                if (!parseInt(value, seconds))
                    return fail(program, "--clock wants whole seconds, not '" + value + "'");
                options.clockSeconds = seconds;
            } else if (arg == "--monkey") {
                long long events = 0;
                if (!parseInt(value, events) || events < 1)
                    return fail(program, "--monkey wants a number of events (1 or more), not '" + value + "'");
                options.monkeyEvents = events;
            } else if (arg == "--seed") {
                long long seed = 0;
                // The upper bound is the largest 32-bit unsigned number, so the cast below loses
                // nothing.
                if (!parseInt(value, seed) || seed < 0 || seed > 0xffffffffLL)
                    return fail(program, "--seed wants a whole number from 0 to 4294967295, not '" + value + "'");
                options.monkeySeed = static_cast<std::uint32_t>(seed);
            } else {
                (arg == "--assets"         ? options.assetsDir
                 : arg == "--data-dir"     ? options.dataDir
                 : arg == "--pictures-dir" ? options.picturesDir
                                           : options.scriptPath) = value;
            }
            continue;
        }
        return fail(program, "unknown argument '" + arg + "'");
    }
    // A player's own window keeps its size and full-screen choice from one run to the next; a scripted or
    // headless run must play the same whatever the last player did.
    options.rememberWindow =
        !options.headless && options.scriptPath.empty() && !options.firstFrameExit && options.monkeyEvents == 0;
    return result;
}

} // namespace ve
