// Strokes for the data tools' lettering and marks: segments and circular arcs, drawn by the
// distance of a pixel's centre to the nearest one, so that their edges come out smooth at any
// size and the same on every run.
#pragma once

#include <vector>

namespace ox3k_tools {

// A segment from (x0, y0) to (x1, y1), or with arc set the arc of radius r about (x0, y0) from
// angle a0 to a1 (radians, a0 < a1, clockwise on the screen where y grows downwards).
struct Stroke {
    double x0, y0, x1, y1;
    bool arc = false;
    double r = 0, a0 = 0, a1 = 0;
};

// The arc of radius r about (cx, cy) from angle a0 to a1.
Stroke arc(double cx, double cy, double r, double a0, double a1);

// The distance from (px, py) to the stroke's centre line.
double distance(double px, double py, const Stroke& s);

// The distance from (px, py) to the nearest of the strokes; a very large number when there are none.
double distance(double px, double py, const std::vector<Stroke>& strokes);

} // namespace ox3k_tools
