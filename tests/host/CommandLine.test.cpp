/*
 * Feeds argument lists to parseCommandLine and checks the CommandLine that comes back: filled
 * options for a good list, or exitNow with an exit code and a message. The lists pass through
 * parse(), which puts a program path in front, so a test holds just what a user would type. The
 * tests share no state and can run in any order.
 */
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ve;

namespace {

CommandLine parse(std::vector<const char*> args)
{
    // The first slot of argv belongs to the program path, so an empty list still gives an argc of
    // 1. The vector is the function's own copy, so the caller's table is unchanged.
    args.insert(args.begin(), "/opt/velmora/velmora");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

} // namespace

TEST(CommandLine, ReadsEveryOptionInBothForms)
{
    // Mixes a value in the next argument with a value after an equals sign. The -5 shows that a
    // value may start with a dash without being read as an option.
    CommandLine cl =
        parse({"--headless", "--size", "800x600", "--assets=/a", "--data-dir", "/d", "--pictures-dir=/p",
               "--script=s.txt", "--clock", "-5", "--stats", "--first-frame-exit", "--fullscreen", "--paced"});
    ASSERT_FALSE(cl.exitNow) << cl.message;
    const HostOptions& o = cl.options;
    EXPECT_TRUE(o.headless && o.stats && o.firstFrameExit && o.fullscreen && o.paced);
    EXPECT_EQ(o.windowSize, (Size{800, 600}));
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.picturesDir, "/p");
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.clockSeconds, -5);

    CommandLine plain = parse({});
    EXPECT_FALSE(plain.exitNow);
    // clockSeconds is an optional, so this asks whether a clock was given, not whether it is zero.
    EXPECT_FALSE(plain.options.headless || plain.options.clockSeconds || plain.options.paced);
    EXPECT_EQ(plain.options.windowSize, Size{});
}

TEST(CommandLine, OnlyAnInteractiveWindowRemembersItsSize)
{
    struct Case {
        std::vector<const char*> args;
        bool remembers;
    };
    for (const Case& c : std::vector<Case>{{{}, true},
                                           {{"--size", "900x600", "--fullscreen"}, true},
                                           {{"--headless"}, false},
                                           {{"--script", "s.txt"}, false},
                                           {{"--first-frame-exit"}, false}}) {
        CommandLine cl = parse(c.args);
        ASSERT_FALSE(cl.exitNow) << cl.message;
        EXPECT_EQ(cl.options.rememberWindow, c.remembers) << (c.args.empty() ? "(no arguments)" : c.args[0]);
    }
}

TEST(CommandLine, HelpAndVersionExitAtOnceWithZero)
{
    // The unknown --bogus comes after --help and must not turn the result into an error.
    CommandLine help = parse({"--headless", "--help", "--bogus"});
    EXPECT_TRUE(help.exitNow);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("Usage: velmora"), std::string::npos);
    EXPECT_NE(help.message.find("drag X1 Y1 X2 Y2 SECONDS"), std::string::npos);

    CommandLine version = parse({"--version"});
    EXPECT_TRUE(version.exitNow);
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(version.message.rfind("velmora ", 0), 0u);
}

TEST(CommandLine, BadArgumentsExitWithTwoAndSayWhy)
{
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // A zero width, a third dimension and a width of 99999 must fail just like a missing height,
    // and an empty value after the equals sign counts as no value.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"}, {{"--size"}, "--size needs a value"},
        {{"--size", "800"}, "WIDTHxHEIGHT"},         {{"--size", "0x600"}, "WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "WIDTHxHEIGHT"},   {{"--size", "99999x10"}, "WIDTHxHEIGHT"},
        {{"--clock", "soon"}, "whole seconds"},      {{"--clock", "1.5"}, "whole seconds"},
        {{"--script="}, "--script needs a value"},   {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        CommandLine cl = parse(c.args);
        EXPECT_TRUE(cl.exitNow) << c.says;
        EXPECT_EQ(cl.exitCode, 2) << c.says;
        EXPECT_NE(cl.message.find(c.says), std::string::npos) << cl.message;
    }
}
