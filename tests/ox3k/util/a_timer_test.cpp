#include "ox3k/util/a_timer.h"

#include "ox3k/platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(aTimer, CounterModeFollowsTheClock)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    aTimer timer(false);
    EXPECT_EQ(timer.getSeconds(), 0.0f);
    fake.advanceMs(1500.7);
    EXPECT_FLOAT_EQ(timer.getSeconds(), 1.5007f);
    EXPECT_EQ(timer.getMilliseconds(), 1500u);
    EXPECT_EQ(timer.getElapsedMilliseconds(), 1500u);
    timer.reset();
    EXPECT_EQ(timer.getMilliseconds(), 0u);
}

TEST(aTimer, TickCountModeSurvivesTheWrap)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    // Start 10 ms before the 32-bit millisecond count wraps.
    fake.advanceMs(static_cast<double>(0xFFFFFFFFu - platform::tickCountMs()) - 9);
    aTimer timer(true);
    fake.advanceMs(30);
    EXPECT_EQ(timer.getMilliseconds(), 30u);
    EXPECT_FLOAT_EQ(timer.getSeconds(), 0.03f);
}

// The absolute tick count is the one a loading step measures its budget against: the engine
// clock's milliseconds, wrapping with it.
TEST(aTimer, TickCountIsTheEngineClocksMilliseconds)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    const u32 start = aTimer::tickCount();
    EXPECT_EQ(start, platform::tickCountMs());
    fake.advanceMs(250);
    EXPECT_EQ(aTimer::tickCount() - start, 250u);
    fake.advanceMs(static_cast<double>(0xFFFFFFFFu - aTimer::tickCount()) + 5);
    EXPECT_EQ(aTimer::tickCount(), 4u);
}

TEST(aTimer, SinglePrecisionCoarsensOverLongRuns)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    aTimer timer(false);
    fake.advanceMs(4.5 * 3600 * 1000 + 1);
    // 16200.001 s is not representable in a float; the exact count still is.
    EXPECT_NE(timer.getSeconds() * 1000.0, 16200001.0);
    EXPECT_EQ(timer.getElapsedMilliseconds(), 16200001u);
}

TEST(aTimer, WaitTakesItsTimeOnTheEngineClock)
{
    {
        aTimer timer(false);
        aTimer measure(false);
        timer.wait(3);
        EXPECT_GE(measure.getSeconds(), 0.003f);
    }
    {
        platform::FakeClock fake;
        platform::ScopedClock use(fake);
        aTimer measure(false);
        aTimer(false).wait(5);
        EXPECT_EQ(measure.getElapsedMilliseconds(), 5u);
    }
    {
        // A stepped clock stands still inside a frame: a wait must return instead of spinning
        // for ever, and leave the clock where it was.
        platform::SteppedClock stepped;
        platform::ScopedClock use(stepped);
        aTimer measure(false);
        aTimer(false).wait(1000);
        EXPECT_EQ(measure.getElapsedMilliseconds(), 0u);
    }
}

} // namespace

namespace {

// Under a fixed frame time the tick count is what the frames make it, whenever the run began:
// two stepped clocks made at different real times read the same tick counts after the same
// steps (a puzzle that reseeds from the tick count then draws the same on every replay), while
// a timer started on the real clock reads on across the change without a jump.
TEST(aTimer, ASteppedClocksTickCountIsTheSameOnEveryRun)
{
    const aTimer before(false);
    u32 ticks[2] = {};
    for (u32& t : ticks) {
        {
            platform::SteppedClock stepped;
            platform::ScopedClock use(stepped);
            for (int frame = 0; frame < 3; ++frame)
                stepped.step(0.02);
            t = aTimer::tickCount();
            EXPECT_GE(before.getElapsedMilliseconds(), 60u);
            EXPECT_LT(before.getElapsedMilliseconds(), 60000u);
        }
        // Real time passes before the next run begins.
        platform::sleepMs(3);
    }
    EXPECT_EQ(ticks[0], 60u);
    EXPECT_EQ(ticks[1], 60u);
}

} // namespace
