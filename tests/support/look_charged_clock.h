// A clock that moves on only when the tick count is read, by the same milliseconds at every look:
// whatever counts its budget in looks at the clock (a loading step) holds the same work on every
// machine, so what a test checks of it is exact. It starts where the real clock stands, at its
// frequency, so that timers begun before it went on read on sensibly; sleeps and waits move it on
// at once. Install it with platform::ScopedClock (or the like) for the test's span.
#pragma once

#include "ox3k/platform/clock.h"

#include <atomic>

namespace testing_support {

class LookChargedClock final : public platform::ClockSource {
public:
    explicit LookChargedClock(i64 msPerLook)
        : m_now(platform::clock().counter())
        , m_frequency(platform::clock().counterFrequency())
        , m_step(msPerLook * m_frequency / 1000)
    {
    }
    i64 counter() override { return m_now.load(); }
    i64 counterFrequency() override { return m_frequency; }
    i64 tickCounter() override { return m_now.fetch_add(m_step) + m_step; }
    void sleepMs(u32 ms) override { m_now.fetch_add(static_cast<i64>(ms) * m_frequency / 1000); }
    bool waitUntil(i64 deadline, std::stop_token stop) override
    {
        i64 now = m_now.load();
        while (now < deadline && !m_now.compare_exchange_weak(now, deadline)) {
        }
        return !stop.stop_requested();
    }

private:
    std::atomic<i64> m_now;
    i64 m_frequency;
    i64 m_step;
};

} // namespace testing_support
