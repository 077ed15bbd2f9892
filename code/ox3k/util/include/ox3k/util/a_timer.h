// aTimer: seconds and milliseconds since its last reset, on the high-resolution counter or on
// the millisecond tick count.
#pragma once

#include "ox3k/platform/types.h"

class aTimer {
public:
    // useTimeGetTime: the millisecond tick count (wraps after 49.7 days, harmlessly);
    // otherwise the high-resolution counter, whose frequency is read once per process.
    explicit aTimer(bool useTimeGetTime = false);

    // Takes the current time as the start.
    void reset();
    // Time since the last reset, rounded to single precision (its resolution coarsens as the
    // time grows: about 2 ms after four and a half hours).
    float getSeconds() const;
    // Tick-count mode: exact milliseconds; counter mode: getSeconds() x 1000, truncated.
    u32 getMilliseconds() const;
    // Whole milliseconds since the last reset, from one exact reading of the clock.
    u64 getElapsedMilliseconds() const;
    // The tick count: milliseconds of the engine's clock as a 32-bit value that wraps (what a
    // loading step of aBaseManager starts from). On a clock stepped frame by frame it stands still
    // within a frame.
    static u32 tickCount();
    // The processor time the calling thread has used, in microseconds: what its own work cost,
    // whatever else the machine runs meanwhile (0 where it cannot be read).
    static u64 processorMicroseconds();
    // Waits the milliseconds on the engine's clock; does not reset. The real clock sleeps; a
    // clock driven by hand moves by them (a fake one) or, stepped frame by frame, returns at once
    // (no time passes inside a frame there, so a wait for it could never end).
    void wait(u32 milliseconds) const;

private:
    bool m_useTimeGetTime;
    u32 m_startTime = 0;
    i64 m_startCount = 0;
};
