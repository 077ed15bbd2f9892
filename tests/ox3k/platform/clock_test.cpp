#include "ox3k/platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, RealCounterIsMonotonicAndSleepWaits)
{
    const i64 a = platform::counter();
    platform::sleepMs(2);
    const i64 b = platform::counter();
    EXPECT_GE(b - a, platform::counterFrequency() * 2 / 1000);
}

TEST(Clock, FakeClockMovesOnlyWhenTold)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    const u32 t0 = platform::tickCountMs();
    EXPECT_EQ(platform::tickCountMs(), t0);
    fake.advanceMs(250);
    EXPECT_EQ(platform::tickCountMs() - t0, 250u);
    platform::sleepMs(16);
    EXPECT_EQ(platform::tickCountMs() - t0, 266u);
    EXPECT_EQ(fake.sleepCount(), 1u);
    EXPECT_EQ(fake.lastSleepMs(), 16u);
}

TEST(Clock, TickCountWrapsAt32Bits)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    const u32 t0 = platform::tickCountMs();
    fake.advanceMs(4294967296.0 + 5); // 2^32 ms later
    EXPECT_EQ(platform::tickCountMs() - t0, 5u);
}

} // namespace
