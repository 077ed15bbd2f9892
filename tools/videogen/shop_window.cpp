#include "shop_window.h"

#include "colour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace videogen {

namespace {

Colour mix(Colour a, Colour b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A fixed value in [0, 1) for a pair of integers.
double hash01(int a, int b)
{
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

// Share of a pixel inside an edge at signed distance d (pixels, inside negative).
double edgeCover(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// The distance from (x, y) to the segment from (x0, y0) to (x1, y1).
double toSegment(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy);
}

// The street beyond the glass: the night sky, the house across with its lit window, the lamp
// and its glow, the wet road shining under it.
Colour street(double x, double y)
{
    Colour c = mix({18, 22, 46}, {40, 42, 70}, y / 70);
    const double roof = 30 + 6 * std::abs(std::sin(x * 0.05));
    if (y > roof)
        c = {30, 26, 34};  // the house across the street
    if (x > 96 && x < 112 && y > 44 && y < 60)
        c = {236, 184, 96};  // its lit window
    if (y > 92)
        c = mix({34, 34, 44}, {60, 58, 66}, (y - 92) / 40);  // the road
    const double glow = std::hypot(x - 40, (y - 40) * 0.8);
    c = mix(c, {250, 210, 130}, 0.7 * std::exp(-glow * glow / 300));
    if (std::abs(x - 40) < 1.5 && y > 40 && y < 96)
        c = {20, 20, 26};  // the lamp's post
    if (y > 96)
        c = mix(c, {180, 150, 100}, 0.4 * std::exp(-std::pow((x - 40) / 8, 2)));
    return c;
}

// A clock face of radius r about (cx, cy) with a case of the colour given, its hands at a
// quarter past nine; the colour under it kept outside the case.
Colour clock(Colour under, double x, double y, double cx, double cy, double r, Colour caseColour)
{
    const double d = std::hypot(x - cx, y - cy);
    Colour c = mix(under, caseColour, edgeCover(d - r - 2));
    c = mix(c, {238, 230, 206}, edgeCover(d - r));
    const double hour = 9.25 / 12 * 2 * kPi;
    const double hand = std::min(toSegment(x, y, cx, cy, cx + 0.55 * r * std::sin(hour), cy - 0.55 * r * std::cos(hour)),
        toSegment(x, y, cx, cy, cx + 0.85 * r, cy));
    return mix(c, {30, 24, 20}, edgeCover(hand - 0.7));
}

} // namespace

Rgb shopWindowAt(int frame, int frames, int px, int py, int width, int height)
{
    // The layout's point at the middle of the pixel.
    const double x = (px + 0.5) * 160.0 / width, y = (py + 0.5) * 128.0 / height;
    Colour c = street(x, y);

    // The rain on the glass: thin streaks in lanes, each running down three or four times over
    // the video, so that the last frame runs on into the first.
    const double phase = frames > 0 ? static_cast<double>(frame) / frames : 0;
    const int lane = static_cast<int>(x / 5);
    const double runs = 3 + static_cast<int>(hash01(lane, 1) * 2);
    const double head = std::fmod(hash01(lane, 2) * 128 + phase * runs * 160, 160) - 16;
    const double along = head - y;
    if (std::abs(x - (lane * 5 + 2.5)) < 0.6 && along > 0 && along < 10 + 8 * hash01(lane, 3))
        c = mix(c, {190, 200, 220}, 0.55 * (1 - along / 18));

    // The display: two shelves, each with its clocks standing on it.
    const Colour wood{96, 62, 34}, brass{196, 156, 70}, walnut{84, 52, 30};
    if (y > 60 && y < 65)
        c = y < 61.5 ? Colour{130, 90, 52} : wood;
    if (y > 112 && y < 117)
        c = y < 113.5 ? Colour{130, 90, 52} : wood;
    // On the upper shelf: two round alarm clocks on little feet, and a carriage clock.
    for (const double cx : {34.0, 82.0}) {
        if (y > 54 && y < 61 && (std::abs(x - cx + 7) < 1.5 || std::abs(x - cx - 7) < 1.5))
            c = {40, 36, 36};
        c = clock(c, x, y, cx, 46, 9, cx < 50 ? Colour{170, 40, 36} : Colour{60, 90, 130});
        if (std::hypot(x - cx, y - 33) < 3.5)
            c = brass;  // its bell
    }
    if (x > 116 && x < 140 && y > 36 && y < 61) {
        c = brass;  // the carriage clock's case
        if (x > 120 && x < 136 && y > 40 && y < 58)
            c = clock({200, 190, 170}, x, y, 128, 49, 6.5, brass);
    }
    if (y > 31 && y < 36 && x > 124 && x < 132)
        c = brass;  // its handle
    // On the lower shelf: a mantel clock under its rounded top, and a tall bracket clock.
    const bool mantel = (y > 86 && y < 113 && x > 20 && x < 76) || (y <= 86 && std::hypot((x - 48) / 28, (y - 86) / 16) < 1);
    if (mantel)
        c = clock(walnut, x, y, 48, 90, 11, walnut);
    if (x > 96 && x < 130 && y > 70 && y < 113) {
        c = walnut;
        if (y > 100 && x > 104 && x < 122)
            c = {60, 36, 20};
        c = clock(c, x, y, 113, 85, 10, brass);
    }

    // The window's frame and its glazing bars over all.
    if (x < 5 || x > 155 || y < 5 || y > 123 || std::abs(x - 80) < 2 || std::abs(y - 20) < 1.5)
        c = {56, 38, 24};
    return {static_cast<int>(std::lround(c.r)), static_cast<int>(std::lround(c.g)), static_cast<int>(std::lround(c.b))};
}

} // namespace videogen
