// What the videos' painters share: π and a colour of floating-point channels (0..255) to blend
// in before it is rounded into a frame's Rgb.
#pragma once

namespace videogen {

inline constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r, g, b;
};

} // namespace videogen
