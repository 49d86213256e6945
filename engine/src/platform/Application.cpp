/*
 * Keeps the running application object and the GL context attributes in file-level state, so the
 * attributes can be set before an application exists.
 */
#include "ve/platform/Application.h"

#include "ve/base/Log.h"

namespace ve {

namespace {
Application* g_instance = nullptr;
GLContextAttrs g_contextAttrs;
} // namespace

Application* Application::getInstance()
{
    return g_instance;
}

Application::Application()
{
    VE_ASSERT(g_instance == nullptr, "a second application object replaces the first");
    g_instance = this;
}

Application::~Application()
{
    // An object that is no longer the registered one must not clear its successor's pointer.
    if (g_instance == this)
        g_instance = nullptr;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs)
{
    g_contextAttrs = attrs;
}

const GLContextAttrs& Application::getGLContextAttrs()
{
    return g_contextAttrs;
}

} // namespace ve
