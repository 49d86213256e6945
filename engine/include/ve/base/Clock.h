#pragma once
// Wall-clock seconds for seeding the game's random numbers. Tests and scripted runs inject a fixed value
// so that every run can be reproduced.
#include <cstdint>
#include <optional>

namespace ve {

class Clock {
public:
    // Seconds since the epoch, or the injected value.
    static std::int64_t wallSeconds();
    static void inject(std::optional<std::int64_t> seconds);
};

} // namespace ve
