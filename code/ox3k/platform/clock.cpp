#include "ox3k/platform/clock.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

class SteadyClock final : public ClockSource {
public:
    i64 counter() override
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    i64 counterFrequency() override { return 1'000'000'000; }
    void sleepMs(u32 ms) override
    {
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
    bool waitUntil(i64 deadline, std::stop_token stop) override
    {
        // A timed wait that nothing notifies but stop requests. Every waiter shares the one
        // condition variable, made at the first wait, since making one allocates and a thread
        // that waits every tick must not: a stop request wakes all the waiters, and each of the
        // others goes back to waiting for its own deadline. (Not a member: the clock itself is
        // read by other objects' static initialisers, so it must need no initialising code.)
        static std::mutex mutex;
        static std::condition_variable_any stopped;
        std::unique_lock lock(mutex);
        const std::chrono::steady_clock::time_point at{std::chrono::nanoseconds(deadline)};
        while (!stop.stop_requested() && counter() < deadline)
            stopped.wait_until(lock, stop, at, [] { return false; });
        return !stop.stop_requested();
    }
};

SteadyClock g_steady;
ClockSource* g_source = &g_steady;

} // namespace

ClockSource& clock() { return *g_source; }

void setClock(ClockSource* source) { g_source = source ? source : &g_steady; }

i64 threadCpuMicroseconds()
{
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return static_cast<i64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

u32 tickCountMs()
{
    ClockSource& c = clock();
    const i64 f = c.counterFrequency();
    const i64 t = c.tickCounter();
    // Split to avoid overflowing t * 1000 for large counters.
    const i64 ms = (t / f) * 1000 + (t % f) * 1000 / f;
    return static_cast<u32>(static_cast<u64>(ms));
}

FakeClock::FakeClock()
    : m_now(g_steady.counter())
    , m_frequency(g_steady.counterFrequency())
{
}

SteppedClock::SteppedClock()
    : m_now(g_steady.counter())
    , m_start(m_now.load())
    , m_frequency(g_steady.counterFrequency())
{
}

void SteppedClock::step(double seconds) { m_now.add(std::llround(seconds * static_cast<double>(m_frequency))); }

void FakeClock::sleepMs(u32 ms)
{
    ++m_sleeps;
    m_sleptMs += ms;
    m_lastSleep = ms;
    advanceMs(ms);
}

void FakeClock::advanceMs(double ms)
{
    m_now.add(static_cast<i64>(std::llround(ms * static_cast<double>(m_frequency) / 1000.0)));
}

void ManualCounter::add(i64 ticks)
{
    {
        // Under the waiters' lock, so a waiter that has just found the counter short of its
        // deadline is already waiting when the notification comes.
        std::lock_guard lock(m_mutex);
        m_now.fetch_add(ticks, std::memory_order_acq_rel);
    }
    m_moved.notify_all();
}

bool ManualCounter::waitUntil(i64 deadline, std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    m_moved.wait(lock, stop, [&] { return load() >= deadline; });
    return !stop.stop_requested();
}

} // namespace platform
