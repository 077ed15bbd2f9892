// The widgets' placement arithmetic shared by the picture widgets and windows. Internal to the
// GUI library.
#pragma once

#include "ox3k/platform/types.h"

#include <algorithm>
#include <limits>

namespace GUI {

// Positions are ints while the drawing rectangles hold 16 bits: a widget far off screen stays
// off screen instead of wrapping round onto it.
inline i16 toI16(int value)
{
    return static_cast<i16>(std::clamp<int>(value, std::numeric_limits<i16>::min(), std::numeric_limits<i16>::max()));
}

} // namespace GUI
