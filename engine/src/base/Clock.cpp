/*
 * Gives wall time in whole seconds from the system, or a fixed injected value until an empty
 * optional is injected.
 */
#include "ve/base/Clock.h"

#include <ctime>

namespace ve {

namespace {
std::optional<std::int64_t> g_injected;
}

std::int64_t Clock::wallSeconds()
{
    if (g_injected)
        return *g_injected;
    return static_cast<std::int64_t>(std::time(nullptr));
}

void Clock::inject(std::optional<std::int64_t> seconds)
{
    g_injected = seconds;
}

} // namespace ve
