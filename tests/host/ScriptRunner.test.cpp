/*
 * Checks the host's script language and its effect on a running demo. The first test parses text
 * alone, without a host. The error tests start a fresh headless host for each script and compare
 * the return code, the error text and the log. The last test lets the host run a script file from
 * start to end and then examines the JSON dump and the PNG picture it wrote. The runs share the
 * singleton director, so the frame count is read while that run's host still exists.
 */
#include "DemoApp.h"
#include "LogCapture.h"
#include "TempDir.h"

#include "DesktopHost.h"
#include "ScriptRunner.h"
#include "ve/render/Image.h"
#include "ve/scene/Director.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace ve;
using Kind = ScriptCommand::Kind;

namespace {

// The options hold the folder's path, so the TempDir passed in has to live as long as the host
// that uses them.
HostOptions headlessDemo(const TempDir& assets)
{
    HostOptions options;
    options.headless = true;
    options.assetsDir = assets.path(); // empty: the demo draws its coloured quads
    return options;
}

// A file that cannot be opened gives an empty string rather than an error; the JSON parse of the
// dump then reports it as discarded.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Searches depth first, testing a node before its children, and returns the first match or null.
// The pointer leads into the caller's document, which must stay alive and unchanged while it is
// used. A node without a tag counts as -1, so -1 is no use as a search key. Each node visited
// needs a "children" entry, because operator[] on a const json object requires the key to exist.
const nlohmann::json* findTag(const nlohmann::json& node, int tag)
{
    if (node.value("tag", -1) == tag)
        return &node;
    for (const nlohmann::json& child : node["children"])
        if (const nlohmann::json* found = findTag(child, tag))
            return found;
    return nullptr;
}

} // namespace

TEST(ScriptRunner, ReadsEveryCommand)
{
    // Besides the twelve commands, the text mixes in what the parser has to tolerate: a comment
    // line, a blank line, a comment after a command, a CRLF ending, leading spaces, a negative
    // number and an exponent.
    const char* text = "# a comment\n"
                       "\n"
                       "tap 10 20   # after a command\r\n"
                       "down 1.5 2\n"
                       "move -3 4e2\n"
                       "up 5 6\n"
                       "  drag 1 2 3 4 0.5\n"
                       "wait 0.25\n"
                       "frames 12\n"
                       "shot out/a.png\n"
                       "dump b.json\n"
                       "background\n"
                       "foreground\n"
                       "quit\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ScriptRunner::parse(text, commands, error)) << error;
    // Same order as the commands in the text, since the loop compares them index by index.
    const Kind kinds[] = {Kind::Tap,    Kind::Down, Kind::Move, Kind::Up,         Kind::Drag,       Kind::Wait,
                          Kind::Frames, Kind::Shot, Kind::Dump, Kind::Background, Kind::Foreground, Kind::Quit};
    ASSERT_EQ(commands.size(), std::size(kinds));
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(commands[i].kind, kinds[i]) << i;
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].from, (Vec2{10, 20}));
    EXPECT_EQ(commands[2].from, (Vec2{-3, 400}));
    EXPECT_EQ(commands[4].from, (Vec2{1, 2}));
    EXPECT_EQ(commands[4].to, (Vec2{3, 4}));
    EXPECT_FLOAT_EQ(commands[4].seconds, 0.5f);
    EXPECT_FLOAT_EQ(commands[5].seconds, 0.25f);
    EXPECT_EQ(commands[6].frames, 12);
    EXPECT_EQ(commands[7].path, "out/a.png");
    EXPECT_EQ(commands[8].path, "b.json");
}

// A line that cannot be read stops the run before its first frame; a command that cannot be carried out stops it
// there. Either way the run exits with 2 and logs the line's number and what is wrong.
TEST(ScriptRunner, ABadLineOrACommandThatCannotBeCarriedOutStopsTheRunWithItsNumber)
{
    // framesRun is the director's frame total when the run stops, which tells a script refused
    // while being read from one that failed on the way.
    struct Case {
        const char* script;
        const char* error;
        unsigned framesRun;
    };
    // A syntax error gives 0 frames even behind a good line: "frames 2" followed by a bad tap runs
    // nothing, because the whole script is read first. "frames 2" followed by a move with no touch
    // down reads well, so its 2 frames run before the stop. The limit of 10000000 frames at 60 a
    // second is 166666.67 seconds, shown without its fraction.
    const Case cases[] = {
        {"jump 1 2", "script:1: unknown command 'jump'", 0},
        {"# fine\n\ntap 1", "script:3: expected 'tap X Y'", 0},
        {"frames 2\ntap 1 2 3", "script:2: expected 'tap X Y'", 0},
        {"down x 2", "script:1: 'x' is not a number in 'down X Y'", 0},
        {"move 1 nan", "script:1: 'nan' is not a number in 'move X Y'", 0},
        {"drag 1 2 3 4", "script:1: expected 'drag X1 Y1 X2 Y2 SECONDS'", 0},
        {"wait -1", "script:1: a duration cannot be negative", 0},
        {"frames -1e30", "script:1: a duration cannot be negative", 0},
        {"wait 1s", "script:1: '1s' is not a number in 'wait SECONDS'", 0},
        {"frames 2.5", "script:1: frames wants a whole number up to 10000000", 0},
        {"wait 1e9", "script:1: a duration is limited to 10000000 frames (166666 seconds)", 0},
        {"drag 1 2 3 4 1e30", "script:1: a duration is limited to 10000000 frames (166666 seconds)", 0},
        {"shot", "script:1: expected 'shot FILE.png'", 0},
        {"dump a.json b.json", "script:1: expected 'dump FILE.json'", 0},
        {"quit now", "script:1: expected 'quit'", 0},
        {"TAP 1 2", "script:1: unknown command 'TAP'", 0},
        {"frames 2\nmove 1 2\nframes 5", "script:2: no touch is down", 2},
        {"up 1 2", "script:1: no touch is down", 0},
        {"down 1 2\nframes 1\ndown 3 4", "script:3: the touch is already down", 1},
        {"down 1 2\ntap 3 4", "script:2: the touch is already down", 0},
        {"frames 1\nbackground\ntap 3 4", "script:3: the application is in the background", 1},
        {"frames 1\nshot /proc/velmora.png", "script:2: cannot write the picture /proc/velmora.png", 1},
    };
    TempDir assets;
    for (const Case& c : cases) {
        // A new capture for each script keeps the count of "host" records below to this run alone.
        LogCapture log;
        DemoApp app;
        DesktopHost host(headlessDemo(assets));
        ASSERT_TRUE(host.start(app));
        ScriptRunner runner(host);
        EXPECT_EQ(runner.runText(c.script), 2) << c.script;
        EXPECT_EQ(runner.getError(), c.error);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), c.framesRun) << c.script;
        // Fatal on purpose: with no record at all, back() on the next line would read from an
        // empty list.
        ASSERT_EQ(log.countTag("host"), 1u) << c.script;
        EXPECT_EQ(log.records().back().message, c.error);
    }
}

TEST(ScriptRunner, AScriptFileThatCannotBeReadStopsTheRun)
{
    TempDir assets;
    // Two ways to be unreadable: a path with no file behind it, and a path that names a folder.
    for (const std::string& path : {assets.file("absent.txt"), assets.path()}) {
        LogCapture log;
        DemoApp app;
        DesktopHost host(headlessDemo(assets));
        ASSERT_TRUE(host.start(app));
        ScriptRunner runner(host);
        EXPECT_EQ(runner.runFile(path), 2) << path;
        // The line number is 0 because the failure comes before any line of the script has been
        // read.
        EXPECT_EQ(runner.getError(), "script:0: cannot read " + path);
        EXPECT_EQ(log.countTag("host"), 1u) << path;
    }
}

TEST(ScriptRunner, DrivesTheDemoAndWritesAPictureAndADump)
{
    TempDir dir;
    TempDir assets;
    std::string shot = dir.file("shots/demo.png");
    std::string dump = dir.file("dumps/demo.json");
    dir.write("demo.txt", "frames 2\n"
                          "tap 300 200\n"              // 2 frames
                          "drag 300 200 900 500 0.5\n" // 1 + 30 + 1 frames
                          "background\n"
                          "wait 1\n" // the demo stops its animation in the background
                          "foreground\n"
                          "wait 0.25\n" // 15 frames
                          "shot " +
                              shot +
                              "\n"
                              "dump " +
                              dump +
                              "\n"
                              "quit\n"
                              "frames 100\n");
    DemoApp app;
    HostOptions options = headlessDemo(assets);
    // With a script path in the options, run() carries out the script and returns its result, so
    // the test needs no ScriptRunner of its own.
    options.scriptPath = dir.file("demo.txt");
    DesktopHost host(options);
    ASSERT_EQ(host.run(app), 0);
    EXPECT_EQ(host.getStats().maxDrawCalls, 1u) << "the coloured squares share one texture";

    // The false turns exceptions off: malformed or empty text yields a discarded value, which the
    // assertion below reports as an ordinary test failure.
    nlohmann::json scene = nlohmann::json::parse(readFile(dump), nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    // 51 in total. The wait in the background adds nothing because the animation is stopped, and
    // the 100 frames after quit are never reached.
    EXPECT_EQ(scene["frame"], 2 + 2 + 32 + 15);
    EXPECT_EQ(scene["winSize"], nlohmann::json::array({1334, 750}));
    const nlohmann::json* player = findTag(scene["scene"], DemoLayer::kTagPlayer);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->at("position"), nlohmann::json::array({900, 500})) << "the drag ends where it was let go";
    EXPECT_EQ(player->at("name"), "player");
    EXPECT_EQ(player->at("class"), "ve::Sprite");
    for (int i = 0; i < DemoLayer::kMoverCount; ++i) {
        // The movers carry consecutive tags starting at kTagFirstMover, so the index is enough to
        // find each one.
        const nlohmann::json* mover = findTag(scene["scene"], DemoLayer::kTagFirstMover + i);
        ASSERT_NE(mover, nullptr) << i;
        EXPECT_EQ(mover->at("actions"), 1) << "each mover keeps turning";
    }

    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    ASSERT_EQ(picture.getWidth(), 1334);
    ASSERT_EQ(picture.getHeight(), 750);
    auto pixel = [&](int x, int y) { // design points: one a pixel, origin bottom left
        // Rows are stored top first, so y is flipped: (900, 500) is row 749 - 500 = 249, and its
        // four bytes start at (249 * 1334 + 900) * 4 = 1332264. The constants hold because the
        // picture's size was asserted above.
        const std::uint8_t* p = picture.getData().data() + (static_cast<std::size_t>(749 - y) * 1334 + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(900, 500), (Color4B{70, 140, 230, 255})) << "the player's square";
    EXPECT_EQ(pixel(1300, 30), (Color4B{40, 48, 72, 255})) << "the backdrop";
}
