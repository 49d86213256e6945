#pragma once
// Scripted runs: a text file of commands that drive a DesktopHost, one a line, points in design
// coordinates with the origin at the bottom left. '#' begins a comment; blank lines are fine.
//
//   tap X Y                    down, one frame, up, one frame
//   down X Y | move X Y | up X Y   one phase of touch 0, no frame
//   drag X1 Y1 X2 Y2 SECONDS   down and a frame, a move and a frame for each frame of SECONDS, up and a frame
//   wait SECONDS               frames for that long on the fixed 1/60 s clock
//   frames N                   N frames
//   shot FILE.png              the last frame as a picture
//   dump FILE.json             the running scene as JSON
//   background | foreground    the application's notices
//   quit                       ends the run
//
// Relative files are relative to the current directory; missing folders are created. The whole script is
// read before anything runs, so a line that cannot be read stops the run before its first frame. A command
// that cannot be carried out (a move with no touch down, a touch while the application is in the background,
// a picture that cannot be written) stops it there. Either way the run ends with "script:LINE: message" in
// the log and exit code 2.
#include "ve/math/Vec2.h"

#include <string>
#include <vector>

namespace ve {

class DesktopHost;

struct ScriptCommand {
    enum class Kind { Tap, Down, Move, Up, Drag, Wait, Frames, Shot, Dump, Background, Foreground, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    Vec2 from;
    Vec2 to;
    float seconds = 0;
    int frames = 0;
    std::string path;
};

class ScriptRunner {
public:
    static constexpr int kExitBadScript = 2;
    // The touch the script's down, move, up, tap and drag use (the mouse's).
    static constexpr int kTouchId = 0;

    // Reads a whole script; false with the error ("script:LINE: message") on the first bad line.
    static bool parse(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

    explicit ScriptRunner(DesktopHost& host) : m_host(host) {}
    // 0 when the script ran to its end, quit, or the director ended the game; 2 for a bad script.
    int runFile(const std::string& path);
    int runText(const std::string& text);
    const std::string& getError() const { return m_strError; }

private:
    // Records and logs the error of a line; false, so that execute can return it.
    bool fail(int line, const std::string& message);
    bool execute(const ScriptCommand& command);

    DesktopHost& m_host;
    std::string m_strError;
};

} // namespace ve
