#include "DesktopHost.h"

#include "ve/platform/Application.h"
#include "ve/platform/LaunchHeap.h"

int main(int argc, char** argv)
{
    ve::prepareLaunchHeap();
    // Lives as long as the process; a static keeps it reachable for the leak checker.
    static ve::Application* application = ve::createApplication();
    return application ? ve::runApplication(*application, argc, argv) : 1;
}
