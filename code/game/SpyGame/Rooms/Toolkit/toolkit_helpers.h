// Small helpers that several files of the room toolkit share.
#pragma once

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_log.h"

#include <climits>
#include <cmath>

namespace toolkit_helpers {

// Logs a cut saved record of the named toolkit piece; false, for the loader to return.
inline bool refused(const char* what, const aByteReader& in)
{
    a_log("%s: the saved record is cut (%s), nothing loaded", what, in.error());
    return false;
}

// A float truncated toward zero to a whole number, pinned to the int range (one that is not a
// number is 0): what is worked out from a saved record's floats may lie anywhere in the float
// range, far outside the int one.
inline int wholeNumber(float value)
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

} // namespace toolkit_helpers
