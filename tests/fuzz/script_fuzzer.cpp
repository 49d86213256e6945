// Feeds arbitrary text to the reader of scripted runs. A script it accepts holds only commands a run can carry
// out: finite points, durations from 0 to the limit, whole frame counts, files named, lines in order.
#include "FuzzSupport.h"

#include "DesktopHost.h"
#include "ScriptRunner.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::countLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Kind = ve::ScriptCommand::Kind;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ve::ScriptCommand> commands;
    std::string error;
    if (!ve::ScriptRunner::parse(text, commands, error)) {
        fuzz::check(error.rfind("script:", 0) == 0, "a refusal names the line");
        return 0;
    }
    fuzz::check(error.empty(), "no error for an accepted script");
    int previousLine = 0;
    for (const ve::ScriptCommand& c : commands) {
        fuzz::check(c.line > previousLine, "commands in line order");
        previousLine = c.line;
        fuzz::check(std::isfinite(c.from.x) && std::isfinite(c.from.y) && std::isfinite(c.to.x) &&
                        std::isfinite(c.to.y),
                    "finite points");
        fuzz::check(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds / ve::DesktopHost::kFixedStep <= 1e7f,
                    "a duration from 0 to 10000000 frames");
        fuzz::check(c.frames >= 0 && c.frames <= 10000000, "a frame count from 0 to 10000000");
        if (c.kind == Kind::Shot || c.kind == Kind::Dump)
            fuzz::check(!c.path.empty(), "a file to write");
    }
    return 0;
}
