/*
 * Measures elapsed time from a stored start, using either the millisecond tick count or the
 * high-resolution counter, as chosen at construction. Each reading subtracts the start from the
 * current value and leaves the timer running; reset moves the start.
 */
#include "ox3k/util/a_timer.h"

#include "ox3k/platform/clock.h"

namespace {
i64 g_counterFrequency = 0;
}

aTimer::aTimer(bool useTimeGetTime)
    : m_useTimeGetTime(useTimeGetTime)
{
    // The frequency is shared by all timers and fetched by the first that needs it.
    if (!m_useTimeGetTime && g_counterFrequency == 0)
        g_counterFrequency = platform::counterFrequency();
    reset();
}

void aTimer::reset()
{
    if (m_useTimeGetTime)
        m_startTime = platform::tickCountMs();
    else
        m_startCount = platform::counter();
}

float aTimer::getSeconds() const
{
    if (m_useTimeGetTime)
        return static_cast<float>(static_cast<u32>(platform::tickCountMs() - m_startTime) / 1000.0);
    return static_cast<float>(static_cast<double>(platform::counter() - m_startCount) / static_cast<double>(g_counterFrequency));
}

u32 aTimer::getMilliseconds() const
{
    if (m_useTimeGetTime)
        return platform::tickCountMs() - m_startTime;
    return static_cast<u32>(getSeconds() * 1000.0f);
}

u64 aTimer::getElapsedMilliseconds() const
{
    if (m_useTimeGetTime)
        return platform::tickCountMs() - m_startTime;
    const i64 ticks = platform::counter() - m_startCount;
    if (ticks <= 0)
        return 0;
    // Whole seconds and the rest are converted separately, so the full tick count is never
    // multiplied by 1000: 25000000 ticks at 10000000 per second give 2000 + 500.
    return static_cast<u64>(ticks / g_counterFrequency) * 1000u
        + static_cast<u64>((ticks % g_counterFrequency) * 1000 / g_counterFrequency);
}

u32 aTimer::tickCount() { return platform::tickCountMs(); }

u64 aTimer::processorMicroseconds() { return static_cast<u64>(platform::threadCpuMicroseconds()); }

void aTimer::wait(u32 milliseconds) const { platform::sleepMs(milliseconds); }
