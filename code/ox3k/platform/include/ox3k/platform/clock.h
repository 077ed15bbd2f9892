// Monotonic time and sleeping, behind one replaceable source so tests can drive time by hand.
//
// Everything in the engine that reads time (timers, the log's time stamps, frame pacing, the
// tick count used to seed the random generator) goes through here. A thread that works to the
// engine's time (the music fades) waits on a source with waitUntil, so a clock driven by hand
// drives that thread too.
#pragma once

#include "ox3k/platform/types.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Ticks of a monotonic counter; never goes backwards.
    virtual i64 counter() = 0;
    // Ticks per second of counter(); constant for the life of the source.
    virtual i64 counterFrequency() = 0;
    // Blocks the calling thread for about ms milliseconds.
    virtual void sleepMs(u32 ms) = 0;
    // Blocks the calling thread until counter() reaches deadline (ticks of counter()) or a stop is
    // requested on stop, whichever comes first; a stop request ends the wait at once. False when
    // a stop has been requested, true when the deadline is reached. Any thread may wait while another reads or moves the clock.
    virtual bool waitUntil(i64 deadline, std::stop_token stop) = 0;
    // The ticks the tick count (tickCountMs) is made from: the counter itself, unless the source
    // counts them from a start of its own.
    virtual i64 tickCounter() { return counter(); }
};

// The current source: the real steady clock unless a test installed another.
ClockSource& clock();
// Installs a source (not owned); nullptr restores the real clock. Main thread, before use.
void setClock(ClockSource* source);

inline i64 counter() { return clock().counter(); }
inline i64 counterFrequency() { return clock().counterFrequency(); }
inline void sleepMs(u32 ms) { clock().sleepMs(ms); }
// Milliseconds of the source's tick counter, as a 32-bit value that wraps like the Windows tick count.
u32 tickCountMs();
// The processor time the calling thread has used, in microseconds: what its own work cost,
// whatever the machine and the process's other threads do meanwhile. 0 where it cannot be read.
i64 threadCpuMicroseconds();

// The counter of a clock that moves only when told to. Other threads may read it and wait on it
// while the owner's thread moves it.
class ManualCounter {
public:
    explicit ManualCounter(i64 start) : m_now(start) {}
    ManualCounter(const ManualCounter&) = delete;
    ManualCounter& operator=(const ManualCounter&) = delete;

    i64 load() const { return m_now.load(std::memory_order_acquire); }
    // Moves it on by ticks and wakes every waiter.
    void add(i64 ticks);
    // As ClockSource::waitUntil.
    bool waitUntil(i64 deadline, std::stop_token stop);

private:
    std::atomic<i64> m_now;
    std::mutex m_mutex;
    std::condition_variable_any m_moved;
};

// A clock that moves only when told to. It starts at the real clock's current value with the
// same frequency, so timers started earlier on the real clock keep counting sensibly.
// sleepMs advances it and records the request. Threads waiting on it wake when it is advanced
// past their deadline.
class FakeClock final : public ClockSource {
public:
    FakeClock();
    i64 counter() override { return m_now.load(); }
    i64 counterFrequency() override { return m_frequency; }
    void sleepMs(u32 ms) override;
    bool waitUntil(i64 deadline, std::stop_token stop) override { return m_now.waitUntil(deadline, stop); }

    void advanceMs(double ms);
    // The sleep records are for the thread that sleeps on the clock.
    u32 sleepCount() const { return m_sleeps; }
    u64 sleptMs() const { return m_sleptMs; }
    u32 lastSleepMs() const { return m_lastSleep; }

private:
    ManualCounter m_now;
    i64 m_frequency;
    u32 m_sleeps = 0;
    u64 m_sleptMs = 0;
    u32 m_lastSleep = 0;
};

// A clock that moves by whole steps, for exact replays: the application steps it once per frame
// by a fixed frame time, so every timer sees the same times on every run. Sleeping does not
// move it (and does not wait); threads waiting on it wake when a step passes their deadline.
// Its tick count starts at 0 and moves only with the steps, so that what reads the tick count
// itself (a puzzle that reseeds the random generator from it) reads the same on every run.
class SteppedClock final : public ClockSource {
public:
    // Starts at the real clock's current value, with its frequency, like FakeClock (so that
    // timers started on the real clock before it went on read on without a jump).
    SteppedClock();
    i64 counter() override { return m_now.load(); }
    i64 tickCounter() override { return m_now.load() - m_start; }
    i64 counterFrequency() override { return m_frequency; }
    void sleepMs(u32) override {}
    bool waitUntil(i64 deadline, std::stop_token stop) override { return m_now.waitUntil(deadline, stop); }
    void step(double seconds);

private:
    ManualCounter m_now;
    i64 m_start;
    i64 m_frequency;
};

// Installs a source for the lifetime of the guard.
class ScopedClock {
public:
    explicit ScopedClock(ClockSource& source) { setClock(&source); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
