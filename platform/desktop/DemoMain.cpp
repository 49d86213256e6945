/*
 * Makes the demo the application that the createApplication hook returns.
 */
#include "DemoApp.h"

ve::Application* ve::createApplication()
{
    return new DemoApp();
}
