#include "ox3k/platform/clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>
#include <thread>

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

// A thread's processor time counts its own work only: not its sleep, nor another thread's work.
TEST(Clock, ThreadProcessorTimeCountsTheThreadsOwnWork)
{
    const auto busyMs = [](int ms) {
        const i64 end = platform::threadCpuMicroseconds() + ms * 1000;
        volatile unsigned sink = 0;
        while (platform::threadCpuMicroseconds() < end)
            sink = sink + 1;
    };
    i64 start = platform::threadCpuMicroseconds();
    busyMs(30);
    EXPECT_GE(platform::threadCpuMicroseconds() - start, 30000);

    start = platform::threadCpuMicroseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::thread other([&busyMs] { busyMs(50); });
    other.join();
    EXPECT_LT(platform::threadCpuMicroseconds() - start, 25000) << "sleeping and another thread's work";
}

TEST(Clock, TickCountWrapsAt32Bits)
{
    platform::FakeClock fake;
    platform::ScopedClock installed(fake);
    const u32 t0 = platform::tickCountMs();
    fake.advanceMs(4294967296.0 + 5); // 2^32 ms later
    EXPECT_EQ(platform::tickCountMs() - t0, 5u);
}

// A thread waiting on a clock until a deadline, reporting how the wait ended.
class Waiter {
public:
    Waiter(platform::ClockSource& clock, i64 deadline)
        : m_thread([this, &clock, deadline](std::stop_token stop) {
            m_reached = clock.waitUntil(deadline, stop);
            m_done = true;
        })
    {
    }
    // Waits in real time, up to limit, for the waiter to return.
    bool returnsWithin(std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!m_done) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool stillWaits() const { return !returnsWithin(std::chrono::milliseconds(30)); }
    bool reached() const { return m_reached; }
    void stop() { m_thread.request_stop(); }

private:
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_reached{false};
    std::jthread m_thread;
};

// Clocks moved by hand wake a waiter once they are moved to its deadline, and not before.
TEST(Clock, ManualClocksWakeAWaiterWhenMovedToItsDeadline)
{
    platform::FakeClock fake;
    platform::SteppedClock stepped;
    struct Case {
        const char* name;
        platform::ClockSource& clock;
        std::function<void(double ms)> move;
    };
    const Case cases[] = {
        {"fake", fake, [&fake](double ms) { fake.advanceMs(ms); }},
        {"stepped", stepped, [&stepped](double ms) { stepped.step(ms / 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const i64 deadline = c.clock.counter() + c.clock.counterFrequency() / 50;  // 20 ms on
        Waiter waiter(c.clock, deadline);
        EXPECT_TRUE(waiter.stillWaits());  // real time does not move it
        c.move(19);
        EXPECT_TRUE(waiter.stillWaits());
        c.move(1);
        ASSERT_TRUE(waiter.returnsWithin(std::chrono::seconds(5)));
        EXPECT_TRUE(waiter.reached());
        // A deadline that has passed already returns at once.
        Waiter late(c.clock, deadline);
        ASSERT_TRUE(late.returnsWithin(std::chrono::seconds(5)));
        EXPECT_TRUE(late.reached());
    }
}

// A stop request ends a wait at once, on every kind of clock, however far off its deadline.
TEST(Clock, AStopRequestEndsAWaitAtOnce)
{
    platform::FakeClock fake;
    platform::SteppedClock stepped;
    for (platform::ClockSource* clock : {&platform::clock(), static_cast<platform::ClockSource*>(&fake),
                                          static_cast<platform::ClockSource*>(&stepped)}) {
        const i64 deadline = clock->counter() + 60 * clock->counterFrequency();  // a minute on
        Waiter waiter(*clock, deadline);
        EXPECT_TRUE(waiter.stillWaits());
        waiter.stop();
        ASSERT_TRUE(waiter.returnsWithin(std::chrono::seconds(5)));
        EXPECT_FALSE(waiter.reached());
    }
}

TEST(Clock, TheRealClockWaitsUntilItsDeadline)
{
    platform::ClockSource& real = platform::clock();
    const i64 start = real.counter();
    const i64 deadline = start + real.counterFrequency() * 30 / 1000;  // 30 ms on
    EXPECT_TRUE(real.waitUntil(deadline, std::stop_token()));
    EXPECT_GE(real.counter(), deadline);
}

} // namespace
