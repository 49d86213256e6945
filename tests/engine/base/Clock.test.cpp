/*
 * Checks that the wall clock can be fixed to a given second and released again.
 */
#include "ve/base/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace ve;

TEST(ClockTest, AnInjectedTimeHoldsUntilCleared)
{
    Clock::inject(1700000000);
    EXPECT_EQ(Clock::wallSeconds(), 1700000000);
    EXPECT_EQ(Clock::wallSeconds(), 1700000000);
    // Zero is a time like any other; only nullopt releases the clock.
    Clock::inject(0);
    EXPECT_EQ(Clock::wallSeconds(), 0);

    Clock::inject(std::nullopt);
    // Readings on both sides allow for a second that turns over in between.
    std::int64_t before = std::time(nullptr);
    std::int64_t now = Clock::wallSeconds();
    std::int64_t after = std::time(nullptr);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}
