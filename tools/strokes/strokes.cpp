/*
 * Measures how far a point lies from a stroke's centre line, choosing the segment or arc formula
 * by the stroke's flag; a list of strokes yields its smallest distance.
 */
#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace ox3k_tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

double segmentDistance(double px, double py, const Stroke& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    // Projection onto the line as a fraction of its length; clamping makes points beyond an end
    // measure to that end.
    const double t = std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

double arcDistance(double px, double py, const Stroke& s)
{
    double a = std::atan2(py - s.y0, px - s.x0);
    // atan2 gives -π to π, so with a0 = 3 and a1 = 4 a direction of -2.5 becomes 3.78, inside the
    // sweep.
    while (a < s.a0)
        a += 2 * kPi;
    if (a <= s.a1)
        return std::abs(std::hypot(px - s.x0, py - s.y0) - s.r);
    const auto end = [&](double angle) {
        return std::hypot(px - (s.x0 + s.r * std::cos(angle)), py - (s.y0 + s.r * std::sin(angle)));
    };
    return std::min(end(s.a0), end(s.a1));
}

} // namespace

Stroke arc(double cx, double cy, double r, double a0, double a1)
{
    return Stroke{cx, cy, 0, 0, true, r, a0, a1};
}

double distance(double px, double py, const Stroke& s)
{
    return s.arc ? arcDistance(px, py, s) : segmentDistance(px, py, s);
}

double distance(double px, double py, const std::vector<Stroke>& strokes)
{
    double nearest = 1e9;
    for (const Stroke& s : strokes)
        nearest = std::min(nearest, distance(px, py, s));
    return nearest;
}

} // namespace ox3k_tools
