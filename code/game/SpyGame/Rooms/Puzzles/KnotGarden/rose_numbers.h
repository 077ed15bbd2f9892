// Float-to-integer conversion shared by the rose garden's drawing and generation: truncated
// towards zero, as the drawing takes its rows and rectangles. A value that is not a number
// counts as 0 and one beyond the int range is held at its edge: a loaded record may hold any
// bits, and converting those plainly is undefined.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

namespace rose {

inline int truncated(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace rose
