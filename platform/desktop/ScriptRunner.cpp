/*
 * Turns script text into a list of commands and plays them on a DesktopHost. Each line goes
 * through parseLine, which checks the word and its arguments against the kSyntax table and stops
 * at the first bad one; commands run only once the whole text has parsed. execute asks the host
 * whether touch 0 is down and whether the application is in the background, so the runner keeps no
 * state of its own but the last error. Errors of parsing and of running share the "script:LINE:
 * message" form and the exit code 2.
 */
#include "ScriptRunner.h"

#include "DesktopHost.h"
#include "ve/base/Log.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ve {

namespace {

using Kind = ScriptCommand::Kind;

// A run of over 46 hours of game time is a typing mistake; a longer one would also overflow the frame count.
constexpr float kMaxFrames = 1e7f;

// A command takes either numbers or one path. parseLine relies on that: it reads a path from token
// 1 and returns before it looks at numbers.
struct Syntax {
    const char* word;
    Kind kind;
    int numbers; // numeric arguments
    bool wantsPath;
};

// A row may ask for at most five numbers, the size of the array parseLine reads them into. A kind
// without its own case there has its first two numbers taken as a point.
constexpr Syntax kSyntax[] = {
    {"tap", Kind::Tap, 2, false},
    {"down", Kind::Down, 2, false},
    {"move", Kind::Move, 2, false},
    {"up", Kind::Up, 2, false},
    {"drag", Kind::Drag, 5, false},
    {"wait", Kind::Wait, 1, false},
    {"frames", Kind::Frames, 1, false},
    {"shot", Kind::Shot, 0, true},
    {"dump", Kind::Dump, 0, true},
    {"background", Kind::Background, 0, false},
    {"foreground", Kind::Foreground, 0, false},
    {"quit", Kind::Quit, 0, false},
};

std::string lineError(int line, const std::string& message)
{
    return "script:" + std::to_string(line) + ": " + message;
}

// Accepts a token only if all of it is one finite number. from_chars stops at the first character
// that does not fit, so "12px" leaves ptr short of the end; "inf" and "nan" do convert and are
// refused by isfinite.
bool parseNumber(const std::string& token, float& out)
{
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string usage(const Syntax& s)
{
    switch (s.kind) {
    case Kind::Drag: return "drag X1 Y1 X2 Y2 SECONDS";
    case Kind::Wait: return "wait SECONDS";
    case Kind::Frames: return "frames N";
    case Kind::Shot: return "shot FILE.png";
    case Kind::Dump: return "dump FILE.json";
    default: return s.numbers ? std::string(s.word) + " X Y" : std::string(s.word);
    }
}

bool parseLine(const std::string& raw, int line, std::vector<ScriptCommand>& commands, std::string& error)
{
    // Without a '#', find returns npos and substr keeps the whole line. The mark counts anywhere
    // and tokens split at white space, so a path can hold neither a '#' nor a blank.
    std::string text = raw.substr(0, raw.find('#'));
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    if (tokens.empty())
        return true;

    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (tokens[0] == s.word)
            syntax = &s;
    if (!syntax) {
        error = lineError(line, "unknown command '" + tokens[0] + "'");
        return false;
    }
    ScriptCommand command;
    command.kind = syntax->kind;
    command.line = line;
    // The command word is a token too: drag needs 1 + 5 = 6 tokens, shot needs 1 + 0 + 1 = 2.
    std::size_t expected = 1 + static_cast<std::size_t>(syntax->numbers) + (syntax->wantsPath ? 1 : 0);
    if (tokens.size() != expected) {
        error = lineError(line, "expected '" + usage(*syntax) + "'");
        return false;
    }
    if (syntax->wantsPath) {
        command.path = tokens[1];
        commands.push_back(command);
        return true;
    }
    float n[5] = {};
    for (int i = 0; i < syntax->numbers; ++i) {
        if (!parseNumber(tokens[1 + static_cast<std::size_t>(i)], n[i])) {
            error = lineError(line, "'" + tokens[1 + static_cast<std::size_t>(i)] + "' is not a number in '" +
                                        usage(*syntax) + "'");
            return false;
        }
    }
    switch (syntax->kind) {
    case Kind::Drag:
        command.from = {n[0], n[1]};
        command.to = {n[2], n[3]};
        command.seconds = n[4];
        break;
    case Kind::Wait: command.seconds = n[0]; break;
    case Kind::Frames:
        // The limit has to be tested before the cast below, as converting a float that does not
        // fit an int is undefined. A float holds whole numbers exactly up to 16777216, so none
        // below the limit is rounded.
        if (n[0] != std::floor(n[0]) || n[0] > kMaxFrames) {
            error = lineError(line, "frames wants a whole number up to 10000000");
            return false;
        }
        // A count far below zero does not fit an int: any negative one is refused below.
        command.frames = n[0] < 0 ? -1 : static_cast<int>(n[0]);
        break;
    default: command.from = command.to = {n[0], n[1]}; break;
    }
    // Fields a command does not set keep their default of 0, so one check serves the kinds with
    // and without a duration.
    if (command.seconds < 0 || command.frames < 0) {
        error = lineError(line, "a duration cannot be negative");
        return false;
    }
    // At 60 frames a second, "wait 200000" would be 12000000 frames and is refused.
    if (command.seconds / DesktopHost::kFixedStep > kMaxFrames) {
        error = lineError(line, "a duration is limited to 10000000 frames (166666 seconds)");
        return false;
    }
    commands.push_back(command);
    return true;
}

// A bare file name has an empty parent and needs no folder. A folder that already exists is no
// error to create_directories and leaves ec clear.
bool prepareOutput(const std::string& path)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    return !ec;
}

} // namespace

// On failure the commands read before the bad line are still in the list, so a caller must look at
// the result before using them. Blank and comment lines are counted as well, which keeps the
// numbers in messages equal to those of the file.
bool ScriptRunner::parse(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error)
{
    commands.clear();
    std::istringstream in(text);
    int line = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++line;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (!parseLine(raw, line, commands, error))
            return false;
    }
    return true;
}

bool ScriptRunner::fail(int line, const std::string& message)
{
    m_strError = lineError(line, message);
    VE_LOGE("host", "%s", m_strError.c_str());
    return false;
}

int ScriptRunner::runFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A folder opens like a file and reads as nothing, which would pass for an empty script.
    std::error_code error;
    bool readable = file && !std::filesystem::is_directory(path, error);
    std::ostringstream text;
    if (readable)
        text << file.rdbuf();
    if (!readable || !file) {
        m_strError = "script:0: cannot read " + path;
        VE_LOGE("host", "%s", m_strError.c_str());
        return kExitBadScript;
    }
    return runText(text.str());
}

int ScriptRunner::runText(const std::string& text)
{
    m_strError.clear();
    std::vector<ScriptCommand> commands;
    if (!parse(text, commands, m_strError)) {
        VE_LOGE("host", "%s", m_strError.c_str());
        return kExitBadScript;
    }
    for (const ScriptCommand& command : commands) {
        // Asked before each command, since the one before may have ended the game; the rest of the
        // script is then skipped and the run still counts as a success.
        if (m_host.isEnded() || command.kind == Kind::Quit)
            break;
        if (!execute(command))
            return kExitBadScript;
    }
    return 0;
}

bool ScriptRunner::execute(const ScriptCommand& c)
{
    // Tap and drag press and release the touch themselves, so they need it up just as down does.
    // Wait and frames have no such condition, which lets a script hold a touch: down, wait, up.
    bool down = m_host.isTouchDown(kTouchId);
    switch (c.kind) {
    case Kind::Tap:
    case Kind::Drag:
    case Kind::Down:
        if (down)
            return fail(c.line, "the touch is already down");
        if (m_host.isInBackground())
            return fail(c.line, "the application is in the background");
        if (c.kind == Kind::Tap)
            m_host.tap(c.from);
        else if (c.kind == Kind::Drag)
            m_host.drag(c.from, c.to, c.seconds);
        else
            m_host.touchDown(kTouchId, c.from);
        return true;
    case Kind::Move:
    case Kind::Up:
        if (!down)
            return fail(c.line, "no touch is down");
        if (c.kind == Kind::Move)
            m_host.touchMove(kTouchId, c.from);
        else
            m_host.touchUp(kTouchId, c.from);
        return true;
    case Kind::Wait: m_host.advance(c.seconds); return true;
    case Kind::Frames: m_host.step(c.frames); return true;
    case Kind::Shot:
        if (!prepareOutput(c.path) || !m_host.screenshot(c.path))
            return fail(c.line, "cannot write the picture " + c.path);
        return true;
    case Kind::Dump:
        if (!prepareOutput(c.path) || !m_host.dumpScene(c.path))
            return fail(c.line, "cannot write the dump " + c.path);
        return true;
    case Kind::Background: m_host.background(); return true;
    case Kind::Foreground: m_host.foreground(); return true;
    case Kind::Quit: return true;
    }
    return true;
}

} // namespace ve
