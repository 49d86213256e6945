/*
 * Runs the application on a desktop host with the parsed options, or prints the parser's message
 * and returns its exit code at once.
 */
#include "DesktopHost.h"

#include <cstdio>

namespace ve {

int runApplication(Application& app, int argc, char** argv)
{
    CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.exitNow) {
        std::fputs(commandLine.message.c_str(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    DesktopHost host(commandLine.options);
    return host.run(app);
}

} // namespace ve
