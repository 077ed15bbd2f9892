// a_wholeNumber: a float truncated toward zero to an int, pinned to the int range. A plain
// conversion of a float outside that range (or of a NaN) is undefined; floats worked out from
// saved records, data or unbounded sums (a clock's penalties, a fade's steps) may lie anywhere in
// the float range.
#pragma once

#include <climits>
#include <cmath>

// NaN gives 0; a value at or beyond +-2^31 gives INT_MAX or INT_MIN.
inline int a_wholeNumber(float value)
{
    if (std::isnan(value))
        return 0;
    // INT_MAX itself is no float; 2^31 is the first float past it.
    constexpr float kPastMax = 2147483648.0f;
    if (value >= kPastMax)
        return INT_MAX;
    if (value <= -kPastMax)
        return INT_MIN;
    return static_cast<int>(value);
}
