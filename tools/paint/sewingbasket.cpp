// The pictures of the puzzle room "SewingBasket", the parlour's sewing basket seen from above on
// its table, into GameData/_Locations/Puzzles/SewingBasket/Images/ where the room's image list
// names them:
//
//   background.png     the room, 845 x 768: a dark oak table; on it at the left the open wicker
//                      basket, lined with quilted rose cotton, three spools of thread and a few
//                      buttons in it; at the right, bare table where the pin cushion sits
//   cushion.png        a tomato pin cushion seen from above, 180 x 160, its felt leaves on top
//   needle.png         a darning needle lying aslant, 64 x 64, its eye at the top right
//   pin_red.png, pin_blue.png, pin_pearl.png   pins lying aslant, 64 x 64, their glass or pearl
//                      heads at the top right
//   hatpin.png         a long hatpin lying aslant, 96 x 96, its jet bead at the top right
//   in_needle.png, in_red.png, in_blue.png, in_pearl.png, in_hatpin.png   each of them pushed
//                      into the cushion: its head and the little of it that stands out, 24 x 48
//                      (the hatpin's 28 x 64), leaning a little each its own way
//
// Every thing lying in the basket casts a soft shadow, wide enough to be taken up by. Computed
// from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

using tone::hash01;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The basket: an ellipse about its middle, its wicker rim this wide.
constexpr double kBasketX = 290, kBasketY = 420, kBasketRx = 260, kBasketRy = 230, kSewingRim = 30;

// What lies in the basket for the player to take, and each thing as it stands in the cushion.
struct Pin {
    const char* name;
    std::uint32_t head;  // the head's colour; 0 for the needle, which has an eye instead
    int size;            // the picture lying in the basket, square
    double headRadius;
    double lean;         // radians from upright, as it stands in the cushion
};
constexpr Pin kPins[] = {
    {"needle", 0, 64, 0, -0.12},
    {"red", 0xFFC8202Cu, 64, 6, 0.18},
    {"blue", 0xFF2848B8u, 64, 6, -0.22},
    {"pearl", 0xFFF2ECDEu, 64, 6.5, 0.06},
    {"hatpin", 0xFF18161Au, 96, 8, 0.26},
};

// Dark polished oak, its grain running across.
std::uint32_t sewingOak(double x, double y)
{
    const double grain = 0.5 + 0.5 * std::sin(y * 0.21 + 5 * std::sin(x / 90.0) + 2 * std::sin(y / 23.0));
    return mix(rgba(74, 46, 28), rgba(56, 34, 20), grain * 0.8 + 0.2 * hash01(static_cast<int>(x) / 5, static_cast<int>(y)));
}

// Distance from a point to a segment.
double toSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

Picture sewingRoom()
{
    Picture p(845, 768);
    // Spools of thread (middle, radius, colour) and buttons (middle, radius, colour) in the basket.
    struct Round {
        double x, y, r;
        std::uint32_t c;
    };
    const Round spools[] = {{200, 560, 38, rgba(40, 70, 140)}, {420, 540, 34, rgba(180, 150, 60)}, {440, 330, 30, rgba(60, 120, 70)}};
    const Round buttons[] = {{120, 520, 11, rgba(220, 214, 200)}, {260, 380, 9, rgba(30, 30, 34)}, {470, 440, 12, rgba(150, 60, 50)},
        {300, 640, 10, rgba(120, 100, 80)}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = sewingOak(px, py);
            // The basket's shadow on the table, down and to the right.
            const double shadow = std::hypot((px - kBasketX - 14) / (kBasketRx + 6), (py - kBasketY - 18) / (kBasketRy + 6));
            if (shadow < 1)
                c = scaled(c, 0.55 + 0.45 * smooth(0.85, 1.0, shadow));
            // The pin cushion's shadow.
            if (std::hypot((px - 686) / 90.0, (py - 356) / 78.0) < 1)
                c = scaled(c, 0.6);
            const double e = std::hypot((px - kBasketX) / kBasketRx, (py - kBasketY) / kBasketRy);
            if (e < 1) {
                // How far in from the outer edge, in pixels (near enough for an ellipse this round).
                const double in = (1 - e) * std::min(kBasketRx, kBasketRy);
                if (in < kSewingRim) {
                    // Wicker: strands woven over and under round the rim.
                    const double a = std::atan2((py - kBasketY) / kBasketRy, (px - kBasketX) / kBasketRx);
                    const double along = a * 120, across = in / kSewingRim * 5;
                    const bool over1 = (static_cast<int>(std::floor(along)) + static_cast<int>(std::floor(across))) % 2 == 0;
                    const double strand = std::sin((over1 ? along : across) * std::numbers::pi);
                    c = mix(rgba(150, 112, 62), rgba(206, 166, 102), 0.3 + 0.7 * std::abs(strand));
                    c = scaled(c, 0.75 + 0.25 * std::sin(in / kSewingRim * std::numbers::pi));
                } else {
                    // The lining: dusky rose cotton quilted in diamonds, darker towards the rim.
                    const double u = (px + py) / 40.0, v = (px - py) / 40.0;
                    const double seam = std::min(std::abs(u - std::round(u)), std::abs(v - std::round(v)));
                    c = mix(rgba(150, 84, 92), rgba(196, 128, 132), smooth(0, 0.5, seam));
                    c = scaled(c, 0.7 + 0.3 * smooth(kSewingRim, kSewingRim + 60, in));
                    for (const Round& s : spools) {
                        const double d = std::hypot(px - s.x, py - s.y);
                        if (d < s.r + 4 && d >= s.r - 1)
                            c = scaled(c, 0.6);
                        if (d < s.r) {
                            // Wound thread in rings, a wooden core with its hole.
                            c = scaled(s.c, 0.8 + 0.2 * std::sin(d * 1.7));
                            if (d < s.r * 0.4)
                                c = rgba(196, 160, 110);
                            if (d < s.r * 0.15)
                                c = rgba(40, 26, 16);
                        }
                    }
                    for (const Round& b : buttons) {
                        const double d = std::hypot(px - b.x, py - b.y);
                        if (d < b.r) {
                            c = scaled(b.c, d > b.r - 2 ? 0.8 : 1.0);
                            for (const auto& [hx, hy] : {std::array<double, 2>{-3, -3}, {3, -3}, {-3, 3}, {3, 3}})
                                if (std::hypot(px - b.x - hx, py - b.y - hy) < 1.3)
                                    c = scaled(b.c, 0.4);
                        }
                    }
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The tomato pin cushion from above, 180 x 160: red segments bulging between their seams, a
// highlight at the top left, the green felt leaves in the middle.
Picture cushion()
{
    Picture p(180, 160);
    constexpr double cx = 90, cy = 80, rx = 86, ry = 74;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double e = std::hypot((px - cx) / rx, (py - cy) / ry);
            if (e >= 1)
                continue;
            const double a = std::atan2(py - cy, px - cx);
            // Eight segments: darker at their seams.
            const double seam = std::abs(std::cos(a * 4));
            std::uint32_t c = mix(rgba(120, 18, 22), rgba(204, 40, 40), std::pow(seam, 0.3) * (1 - 0.5 * e * e));
            // The light from the top left.
            const double light = std::hypot(px - cx + 30, py - cy + 26);
            c = mix(c, rgba(240, 120, 110), 0.35 * (1 - smooth(0, 40, light)));
            // The felt leaves: a five-pointed star of green in the middle.
            const double r = std::hypot(px - cx, py - cy);
            const double leaf = 18 + 10 * std::cos(5 * a);
            if (r < leaf)
                c = mix(rgba(40, 96, 40), rgba(70, 130, 56), hash01(x, y) * 0.5);
            if (r < 5)
                c = rgba(30, 70, 30);
            // Its edge softened.
            p.at(x, y) = withAlpha(c, std::clamp((1 - e) * 60, 0.0, 1.0));
        }
    }
    return p;
}

// A pin's head or a needle's eye end at (hx, hy), its point at (tx, ty): the steel shaft with
// a lit edge, a soft shadow under it all (when shadowed), the head a ball with a highlight.
void pin(Picture& p, const Pin& kind, double hx, double hy, double tx, double ty, bool shadowed)
{
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = p.at(x, y);
            if (shadowed) {
                const double d = std::min(toSegment(px - 3, py - 4, hx, hy, tx, ty), std::hypot(px - 3 - hx, py - 4 - hy) - kind.headRadius);
                if (d < 6)
                    c = over(c, withAlpha(rgba(20, 10, 10), 0.35 * (1 - d / 6)));
            }
            const double shaft = toSegment(px, py, hx, hy, tx, ty);
            const double along = std::hypot(px - hx, py - hy) / std::hypot(tx - hx, ty - hy);
            // The shaft narrows to its point.
            const double half = 1.4 * (1 - 0.6 * std::clamp(along, 0.0, 1.0)) + (kind.head ? 0 : 0.4);
            if (shaft < half + 0.5)
                c = over(c, mix(rgba(150, 156, 166), rgba(236, 240, 246), shaft < half * 0.4 ? 1.0 : 0.3), std::clamp(half + 0.5 - shaft, 0.0, 1.0));
            if (kind.head) {
                const double d = std::hypot(px - hx, py - hy);
                if (d < kind.headRadius + 0.5) {
                    const double lit = std::hypot(px - hx + kind.headRadius * 0.35, py - hy + kind.headRadius * 0.35);
                    std::uint32_t ball = mix(tone::scaled(kind.head, 0.7), kind.head, 1 - d / kind.headRadius);
                    ball = mix(ball, rgba(255, 255, 255), 0.8 * (1 - smooth(0, kind.headRadius * 0.45, lit)));
                    c = over(c, ball, std::clamp(kind.headRadius + 0.5 - d, 0.0, 1.0));
                }
            } else {
                // The needle's eye: a slot near its blunt end.
                const double ex = hx + (tx - hx) * 0.11, ey = hy + (ty - hy) * 0.11;
                if (toSegment(px, py, ex, ey, hx + (tx - hx) * 0.05, hy + (ty - hy) * 0.05) < 0.7)
                    c = rgba(40, 30, 30, 0);
            }
            p.at(x, y) = c;
        }
    }
}

// Lying in the basket: the head at the top right, the point at the bottom left.
Picture lying(const Pin& kind)
{
    Picture p(kind.size, kind.size);
    const double n = kind.size;
    pin(p, kind, n - 12, 12, 8, n - 8, true);
    return p;
}

// Pushed into the cushion: the head near the top, a third of the pin standing out and leaning.
Picture sewingStanding(const Pin& kind)
{
    const bool hat = kind.size > 64;
    Picture p(hat ? 28 : 24, hat ? 64 : 48);
    const double length = p.height - 14;
    const double bx = p.width / 2.0, by = p.height - 2.0;
    pin(p, kind, bx + std::sin(kind.lean) * length, by - std::cos(kind.lean) * length, bx, by, false);
    return p;
}

} // namespace

bool paintSewingBasket(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/SewingBasket/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", sewingRoom());
    ok = writePng(images + "cushion.png", cushion()) && ok;
    for (const Pin& kind : kPins) {
        const std::string name = kind.name;
        const std::string lyingName = name == "needle" || name == "hatpin" ? name : "pin_" + name;
        ok = writePng(images + lyingName + ".png", lying(kind)) && ok;
        ok = writePng(images + "in_" + name + ".png", sewingStanding(kind)) && ok;
    }
    return ok;
}
