// The pictures of the puzzle room "JailCell", the constable's coffee machine upstairs at the
// village police station, by the cell, into GameData/_Locations/Puzzles/JailCell/Images/ where
// the room's image list names them:
//
//   background.png     the room, 845 x 768: a whitewashed brick wall; on the left an enamel basin
//                      under a brass tap, on the right the iron bars of the cell with its bench
//                      behind; below, the deal table the machine stands on
//   machine.png        the drip coffee machine with its lid shut, 220 x 420: the glass tank on
//                      top, the black head, the column on the right, the base with its hotplate
//                      and its button unlit
//   machine_open.png   the lid raised over the open tank, 220 x 110
//   inlet.png          the open tank's mouth, 140 x 16
//   basin_water.png    the water standing in the basin, 160 x 28
//   pot_place.png      the pot's place on the hotplate, a faint chalked pot, 120 x 190
//   pot_empty.png,     the glass pot, 120 x 190 (the pot in the lower 150, steam room above it):
//   pot_water.png,     empty, with water, and full of coffee with its steam
//   pot_coffee.png
//   filters.png        a box of paper filters, 120 x 70
//   coffee.png         the coffee tin, lid off, 90 x 110
//   holder.png         the filter holder on the table, 180 x 80: a bakelite cone with a handle,
//                      seen a little from above
//   holder_filter.png  a paper filter in it, and the coffee on the filter (layers over the
//   holder_grounds.png holder, in the same 180 x 80)
//   holder_full.png    the three together as one picture, to be carried
//   holder_fitted.png  the holder fitted under the machine's head, seen from the front, 170 x 50
//   button_lit.png     the machine's button lit green, 30 x 30
//
// Where they lie is the room's objects.ini. Computed from formulas, so the same build always
// writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// Signed distance to a box with corners rounded by r.
double jailBox(double x, double y, double x0, double y0, double x1, double y1, double r = 0)
{
    const double qx = std::abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r);
    const double qy = std::abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// Signed distance (roughly, in pixels) to an ellipse.
double jailEllipse(double x, double y, double cx, double cy, double rx, double ry)
{
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}

// A cone from a top edge (y0, x0..x1) down to a narrower bottom edge (y1, middle the same).
double cone(double x, double y, double mid, double y0, double halfTop, double y1, double halfBottom)
{
    const double t = std::clamp((y - y0) / (y1 - y0), 0.0, 1.0);
    const double half = halfTop + (halfBottom - halfTop) * t;
    return std::max({std::abs(x - mid) - half, y0 - y, y - y1});
}

// Every pixel of the picture laid over by what the painter gives there (colour and share).
void jailPaint(Picture& p, const std::function<std::uint32_t(double, double, int, int)>& at)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = over(p.at(x, y), at(x + 0.5, y + 0.5, x, y));
}

// A shape of colour c over what is there.
void layer(Picture& p, const std::function<double(double, double)>& shape, const std::function<std::uint32_t(double, double)>& colour)
{
    jailPaint(p, [&](double x, double y, int, int) {
        const double cover = inside(shape(x, y));
        return cover > 0 ? withAlpha(colour(x, y), cover * tone::channel(colour(x, y), 24) / 255.0) : 0u;
    });
}

// Black plastic with a soft light from the left.
std::uint32_t plastic(double x, double x0, double x1)
{
    return mix(rgba(64, 64, 70), rgba(22, 22, 26), smooth(x0, x1, x));
}

// Bakelite of the filter holder, a dark red-brown, lit from the upper left.
std::uint32_t bakelite(double x, double y, double x0, double x1)
{
    return mix(rgba(150, 62, 40), rgba(72, 26, 18), smooth(x0, x1, x) * 0.8 + 0.2 * smooth(0, 80, y));
}

// ---------------------------------------------------------------------------------------------
// The room

constexpr int kJailTableY = 560, kJailTableFront = 730, kJailTableX = 230;
constexpr int kBarsX0 = 600, kBarsY0 = 30;
// The basin on the wall: its rim's middle and half sizes, the tap over it.
constexpr double kJailBasinX = 120, kJailBasinY = 436, kJailBasinRx = 82, kJailBasinRy = 13;

Picture jailBackground()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Whitewashed brick: courses of 24, headers staggered, the mortar a little darker.
            const int course = y / 24;
            const int bx = (x + (course % 2) * 38) % 76;
            std::uint32_t c = scaled(rgba(226, 222, 208), 0.95 + 0.05 * hash01((x + (course % 2) * 38) / 76, course));
            if (y % 24 < 3 || bx < 3)
                c = rgba(196, 190, 174);
            c = scaled(c, 0.98 + 0.02 * hash01(x / 2, y / 2));
            // The cell: dark stone behind the bars, its bench low along the back.
            if (x >= kBarsX0 && y >= kBarsY0 && y < kJailTableY) {
                c = scaled(rgba(92, 90, 88), 0.9 + 0.1 * hash01(x / 9, y / 6));
                if (y > 400 && y < 420 && x > kBarsX0 + 20)
                    c = rgba(112, 80, 52);
                if (y >= 420 && y < 470 && x > kBarsX0 + 20 && (x - kBarsX0) % 110 < 10)
                    c = rgba(80, 58, 38);
            }
            // The bars: round iron uprights, two flat bands across.
            if (x >= kBarsX0 - 8 && y >= kBarsY0 - 8 && y < kJailTableY) {
                const double u = std::fmod(px - kBarsX0 + 14, 34.0) - 14;
                if (std::abs(u) < 5)
                    c = mix(rgba(70, 72, 78), rgba(18, 18, 22), (u + 5) / 10);
                if (std::abs(py - 110) < 7 || std::abs(py - 430) < 7 || std::abs(py - kBarsY0 + 2) < 7)
                    c = mix(rgba(60, 62, 66), rgba(26, 26, 30), smooth(-7, 7, py - 110 > 200 ? py - 430 : py - 110));
            }
            // The floor boards to the left of the table.
            if (y >= kJailTableY + 40 && x < kJailTableX)
                c = mix(rgba(96, 70, 48), rgba(70, 50, 34), 0.5 + 0.5 * std::sin(px * 0.9 + (x / 60) * 1.7));
            // The table: deal scrubbed pale, its boards along it, its front edge darker.
            if (y >= kJailTableY && x >= kJailTableX) {
                const double grain = 0.5 + 0.5 * std::sin(py * 0.45 + 2 * std::sin(px / 47.0));
                c = mix(rgba(206, 174, 128), rgba(186, 150, 104), grain);
                if ((y - kJailTableY) % 58 == 0)
                    c = rgba(150, 116, 78);
                if (y >= kJailTableFront)
                    c = mix(rgba(150, 112, 74), rgba(110, 80, 52), smooth(kJailTableFront, 768, py));
                if (x < kJailTableX + 3)
                    c = rgba(120, 88, 58);
            }
            p.at(x, y) = c;
        }
    // The basin: white enamel with a dark rim, its bowl below the rim, its inside grey, on an
    // iron bracket.
    layer(p, [](double x, double y) { return jailBox(x, y, kJailBasinX - 6, 470, kJailBasinX + 6, 540); },
        [](double x, double) { return plastic(x, kJailBasinX - 6, kJailBasinX + 6); });
    layer(p, [](double x, double y) { return std::max(jailEllipse(x, y, kJailBasinX, kJailBasinY + 20, kJailBasinRx, 52), kJailBasinY - y); },
        [](double x, double) { return mix(rgba(246, 246, 240), rgba(190, 192, 188), smooth(kJailBasinX - 80, kJailBasinX + 80, x)); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, kJailBasinX, kJailBasinY, kJailBasinRx + 4, kJailBasinRy + 3); },
        [](double, double) { return rgba(40, 60, 90); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, kJailBasinX, kJailBasinY, kJailBasinRx, kJailBasinRy); },
        [](double, double y) { return mix(rgba(150, 154, 156), rgba(220, 222, 218), smooth(kJailBasinY - kJailBasinRy, kJailBasinY + kJailBasinRy, y)); });
    // The tap: a brass pipe out of the wall, turned down over the basin, its cross handle.
    const auto brass = [](double x, double) { return mix(rgba(236, 196, 110), rgba(140, 96, 40), smooth(-6, 6, x)); };
    layer(p, [](double x, double y) { return jailBox(x, y, 96, 352, 136, 364, 5); },
        [](double, double y) { return mix(rgba(236, 196, 110), rgba(140, 96, 40), smooth(352, 364, y)); });
    layer(p, [](double x, double y) { return jailBox(x, y, 126, 352, 138, 404, 5); },
        [&](double x, double y) { return brass(x - 132, y); });
    layer(p, [](double x, double y) { return jailBox(x, y, 102, 334, 112, 352, 3); },
        [&](double x, double y) { return brass(x - 107, y); });
    layer(p, [](double x, double y) { return jailBox(x, y, 90, 328, 124, 336, 3); },
        [&](double x, double y) { return brass(x - 107, y); });
    // A framed notice on the wall behind the machine, its lines of print in grey.
    layer(p, [](double x, double y) { return jailBox(x, y, 250, 60, 400, 160); },
        [](double, double) { return rgba(92, 62, 40); });
    layer(p, [](double x, double y) { return jailBox(x, y, 258, 68, 392, 152); },
        [](double x, double y) {
            const bool line = static_cast<int>(y - 80) % 14 < 4 && y < 140 && x > 270 && x < 380 - (static_cast<int>(y) % 3) * 12;
            return line ? rgba(110, 106, 100) : rgba(236, 230, 212);
        });
    return p;
}

// ---------------------------------------------------------------------------------------------
// The machine, in its own 220 x 420 picture: tank, head, column, base, hotplate, button.

Picture machine()
{
    Picture p(220, 420);
    // The column up the right, the head across the top, the base below.
    layer(p, [](double x, double y) { return jailBox(x, y, 150, 100, 210, 380, 6); },
        [](double x, double) { return plastic(x, 150, 210); });
    layer(p, [](double x, double y) { return jailBox(x, y, 10, 96, 210, 160, 14); },
        [](double x, double y) { return scaled(plastic(x, 10, 210), 1.0 + 0.2 * smooth(130, 96, y)); });
    layer(p, [](double x, double y) { return jailBox(x, y, 0, 364, 220, 420, 12); },
        [](double x, double) { return plastic(x, 0, 220); });
    // The hotplate: a steel disc on the base.
    layer(p, [](double x, double y) { return jailEllipse(x, y, 90, 368, 64, 8); },
        [](double x, double) { return mix(rgba(170, 172, 178), rgba(70, 72, 78), smooth(30, 150, x)); });
    // The tank: thick glass on top of the head, its scale of cups up the side, the lid shut.
    layer(p, [](double x, double y) { return jailBox(x, y, 30, 30, 190, 100, 6); },
        [](double x, double) { return withAlpha(mix(rgba(220, 234, 240), rgba(150, 170, 180), smooth(30, 190, x)), 0.75); });
    layer(p, [](double x, double y) { return jailBox(x, y, 176, 40, 180, 92); }, [](double, double y) {
        return static_cast<int>(y) % 10 < 2 ? rgba(60, 70, 80) : rgba(0, 0, 0, 0);
    });
    layer(p, [](double x, double y) { return jailBox(x, y, 24, 18, 196, 32, 5); },
        [](double x, double) { return plastic(x, 24, 196); });
    // The drip spout under the head; the button on the base, unlit.
    layer(p, [](double x, double y) { return jailBox(x, y, 82, 156, 98, 166, 3); },
        [](double, double) { return rgba(30, 30, 34); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, 185, 395, 10, 10); },
        [](double, double) { return rgba(30, 30, 34); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, 185, 395, 8, 8); },
        [](double x, double y) { return mix(rgba(60, 90, 64), rgba(24, 40, 28), smooth(-8, 8, x - 185 + y - 395)); });
    return p;
}

// The lid raised on its hinge at the back, and the tank's rim open under it, 220 x 110 (its
// top left 80 above the machine's).
Picture machineOpen()
{
    Picture p(220, 110);
    layer(p, [](double x, double y) { return jailBox(x, y, 28, 4, 192, 84, 6); },
        [](double x, double y) { return scaled(plastic(x, 28, 192), 1.15 - 0.3 * smooth(4, 84, y)); });
    layer(p, [](double x, double y) { return jailBox(x, y, 24, 84, 196, 90, 3); },
        [](double, double) { return rgba(18, 18, 20); });
    // The open rim, where the shut lid was.
    layer(p, [](double x, double y) { return jailBox(x, y, 24, 90, 196, 106, 5); },
        [](double x, double) { return mix(rgba(120, 124, 130), rgba(60, 62, 68), smooth(24, 196, x)); });
    return p;
}

// The open tank's mouth, 140 x 16: dark, with a gleam of the light on the glass.
Picture inlet()
{
    Picture p(140, 16);
    layer(p, [](double x, double y) { return jailEllipse(x, y, 70, 8, 68, 7); },
        [](double x, double y) {
            const double gleam = std::exp(-std::pow((x - 40) / 14, 2) - std::pow((y - 6) / 2.0, 2));
            return mix(rgba(26, 30, 40), rgba(180, 200, 220), gleam);
        });
    return p;
}

// The water standing in the basin, 160 x 28: blue-grey, lighter where the window falls on it.
Picture jailBasinWater()
{
    Picture p(160, 28);
    layer(p, [](double x, double y) { return jailEllipse(x, y, 80, 14, 78, 11); },
        [](double x, double y) {
            const double light = std::exp(-std::pow((x - 56) / 20, 2) - std::pow((y - 12) / 3.0, 2));
            return mix(rgba(70, 120, 170), rgba(200, 226, 240), light);
        });
    return p;
}

// ---------------------------------------------------------------------------------------------
// The glass pot, in a 120 x 190 picture whose lower 150 it fills: a round-bellied carafe with a
// black lid and handle and a lip on the left.

constexpr double kPotTop = 40;

double potGlass(double x, double y)
{
    const double belly = std::max(jailEllipse(x, y, 56, kPotTop + 100, 48, 50), y - (kPotTop + 146));
    const double neck = jailBox(x, y, 30, kPotTop + 24, 82, kPotTop + 70, 4);
    const double lip = jailBox(x, y, 14, kPotTop + 20, 40, kPotTop + 30, 3);
    return std::min({belly, neck, lip});
}

enum class Fill { Empty, Water, Coffee };

Picture jailPot(Fill fill)
{
    Picture p(120, 190);
    // The handle behind, then the glass, the liquid in its belly, the glass's edge and gleam, the
    // lid.
    layer(p,
        [](double x, double y) {
            return std::max(jailBox(x, y, 82, kPotTop + 40, 112, kPotTop + 124, 6), -jailBox(x, y, 82, kPotTop + 52, 100, kPotTop + 112, 3));
        },
        [](double x, double) { return plastic(x, 92, 112); });
    layer(p, potGlass, [](double x, double) { return withAlpha(mix(rgba(226, 238, 242), rgba(170, 190, 200), smooth(8, 104, x)), 0.45); });
    if (fill != Fill::Empty) {
        const double level = fill == Fill::Water ? kPotTop + 74 : kPotTop + 66;
        layer(p, [level](double x, double y) { return std::max(potGlass(x, y) + 4, level - y); },
            [fill, level](double x, double y) {
                if (fill == Fill::Water)
                    return withAlpha(mix(rgba(150, 196, 236), rgba(70, 130, 200), smooth(level, kPotTop + 146, y)), 0.85);
                const double gleam = std::exp(-std::pow((x - 30) / 8, 2));
                return mix(rgba(74, 38, 18), rgba(150, 96, 60), 0.5 * gleam * smooth(level + 30, level, y));
            });
    }
    layer(p, [](double x, double y) { return std::abs(potGlass(x, y) + 1.2) - 1.2; },
        [](double, double) { return rgba(110, 130, 140, 220); });
    layer(p, [](double x, double y) { return std::max(jailBox(x, y, 20, kPotTop + 70, 27, kPotTop + 130, 3), potGlass(x, y)); },
        [](double, double) { return rgba(255, 255, 255, 150); });
    layer(p, [](double x, double y) { return jailBox(x, y, 28, kPotTop + 12, 84, kPotTop + 24, 5); },
        [](double x, double) { return plastic(x, 28, 84); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, 56, kPotTop + 10, 8, 5); },
        [](double x, double) { return plastic(x, 48, 64); });
    if (fill == Fill::Coffee) {
        // Steam: three soft wisps curling up from the lip.
        jailPaint(p, [](double x, double y, int, int) {
            if (y > kPotTop + 20)
                return 0u;
            double a = 0;
            for (int w = 0; w < 3; ++w) {
                const double cx = 22 + 16 * w + 7 * std::sin(y / 7.0 + w * 2.1);
                a += 0.35 * std::exp(-std::pow((x - cx) / 3.5, 2)) * smooth(0, 16, y) * smooth(kPotTop + 22, kPotTop + 8, y);
            }
            return withAlpha(rgba(250, 250, 250), std::min(a, 0.6));
        });
    }
    return p;
}

// The pot's place: the same pot chalked faintly, its outline dashed, its glass a breath of white.
Picture potPlace()
{
    Picture p(120, 190);
    layer(p, potGlass, [](double, double) { return rgba(255, 255, 255, 36); });
    layer(p, [](double x, double y) { return std::abs(potGlass(x, y) + 1) - 1.2; }, [](double x, double y) {
        return static_cast<int>((x + y) / 6) % 2 == 0 ? rgba(255, 255, 255, 200) : rgba(255, 255, 255, 0);
    });
    return p;
}

// ---------------------------------------------------------------------------------------------
// The things on the table

// A box of paper filters, 120 x 70: a blue carton, its top torn open on white cones.
Picture filters()
{
    Picture p(120, 70);
    layer(p, [](double x, double y) { return jailBox(x, y, 4, 22, 116, 68, 3); },
        [](double x, double y) {
            std::uint32_t c = mix(rgba(70, 110, 180), rgba(40, 70, 130), smooth(4, 116, x));
            if (std::abs(y - 46) < 6 && x > 20 && x < 100)
                c = rgba(236, 232, 214);
            return c;
        });
    layer(p, [](double x, double y) { return std::max(jailBox(x, y, 10, 6, 110, 24, 2), -jailEllipse(x, y, 60, 2, 64, 8)); },
        [](double x, double) { return static_cast<int>(x) % 8 < 1 ? rgba(212, 208, 196) : rgba(246, 244, 236); });
    return p;
}

// The coffee tin, lid off, 90 x 110: red with a gold band, dark grounds at its mouth, the lid
// leaning on it.
Picture coffee()
{
    Picture p(90, 110);
    layer(p, [](double x, double y) { return std::min(jailBox(x, y, 10, 14, 74, 106, 4), jailEllipse(x, y, 42, 14, 32, 7)); },
        [](double x, double y) {
            std::uint32_t c = mix(rgba(200, 50, 40), rgba(110, 24, 20), smooth(10, 74, x));
            if (std::abs(y - 60) < 9)
                c = mix(rgba(240, 200, 90), rgba(150, 110, 40), smooth(10, 74, x));
            return c;
        });
    layer(p, [](double x, double y) { return jailEllipse(x, y, 42, 14, 28, 5); },
        [](double x, double y) { return scaled(rgba(70, 40, 22), 0.8 + 0.4 * hash01(static_cast<int>(x), static_cast<int>(y))); });
    layer(p, [](double x, double y) { return jailBox(x, y, 72, 40, 86, 106, 4); },
        [](double x, double) { return mix(rgba(240, 200, 90), rgba(150, 110, 40), smooth(72, 86, x)); });
    return p;
}

// The holder on the table, 180 x 80: its cone (mouth at y 22, 50 across), its handle to the
// right.
constexpr double kCupMid = 70, kJailMouthY = 22;

void holderBody(Picture& p)
{
    layer(p, [](double x, double y) { return jailBox(x, y, 112, 14, 176, 30, 7); },
        [](double x, double y) { return bakelite(x, y, 112, 176); });
    layer(p, [](double x, double y) { return std::min(cone(x, y, kCupMid, kJailMouthY, 50, 70, 22), jailEllipse(x, y, kCupMid, 72, 22, 5)); },
        [](double x, double y) { return bakelite(x, y, kCupMid - 50, kCupMid + 50); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, kCupMid, kJailMouthY, 52, 12); },
        [](double x, double y) { return bakelite(x, y + 10, kCupMid - 52, kCupMid + 52); });
    layer(p, [](double x, double y) { return jailEllipse(x, y, kCupMid, kJailMouthY + 1, 45, 9); },
        [](double, double y) { return mix(rgba(40, 14, 10), rgba(90, 34, 22), smooth(kJailMouthY - 9, kJailMouthY + 9, y)); });
}

void filterLayer(Picture& p)
{
    // White paper, pleated, standing a little proud of the rim.
    layer(p, [](double x, double y) { return std::max(jailEllipse(x, y, kCupMid, kJailMouthY - 2, 46, 12), y - (kJailMouthY + 9)); },
        [](double x, double) { return static_cast<int>(x) % 7 < 1 ? rgba(214, 210, 198) : rgba(248, 246, 238); });
}

void groundsLayer(Picture& p)
{
    layer(p, [](double x, double y) { return jailEllipse(x, y, kCupMid, kJailMouthY - 1, 34, 7); },
        [](double x, double y) {
            return scaled(rgba(84, 48, 26), 0.7 + 0.5 * hash01(static_cast<int>(x) + 5, static_cast<int>(y) + 9));
        });
}

Picture holder(bool body, bool filter, bool grounds)
{
    Picture p(180, 80);
    if (body)
        holderBody(p);
    if (filter)
        filterLayer(p);
    if (grounds)
        groundsLayer(p);
    return p;
}

// The holder fitted under the head, 170 x 50: the cone seen from the front, its top against the
// head, its handle out to the right.
Picture holderFitted()
{
    Picture p(170, 50);
    layer(p, [](double x, double y) { return jailBox(x, y, 112, 2, 166, 16, 7); },
        [](double x, double y) { return bakelite(x, y, 112, 166); });
    layer(p, [](double x, double y) { return cone(x, y, kCupMid, 0, 50, 44, 22); },
        [](double x, double y) { return bakelite(x, y, kCupMid - 50, kCupMid + 50); });
    layer(p, [](double x, double y) { return jailBox(x, y, 0, 0, 140, 4); }, [](double, double) { return rgba(16, 16, 18); });
    return p;
}

// The button lit, 30 x 30: a green lamp and its glow.
Picture buttonLit()
{
    Picture p(30, 30);
    jailPaint(p, [](double x, double y, int, int) {
        const double d = std::hypot(x - 15, y - 15);
        if (d < 8)
            return mix(rgba(200, 255, 190), rgba(40, 200, 60), d / 8);
        return withAlpha(rgba(90, 255, 110), 0.5 * smooth(15, 8, d));
    });
    return p;
}

} // namespace

bool paintJailCell(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/JailCell/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", jailBackground());
    ok = writePng(images + "machine.png", machine()) && ok;
    ok = writePng(images + "machine_open.png", machineOpen()) && ok;
    ok = writePng(images + "inlet.png", inlet()) && ok;
    ok = writePng(images + "basin_water.png", jailBasinWater()) && ok;
    ok = writePng(images + "pot_place.png", potPlace()) && ok;
    ok = writePng(images + "pot_empty.png", jailPot(Fill::Empty)) && ok;
    ok = writePng(images + "pot_water.png", jailPot(Fill::Water)) && ok;
    ok = writePng(images + "pot_coffee.png", jailPot(Fill::Coffee)) && ok;
    ok = writePng(images + "filters.png", filters()) && ok;
    ok = writePng(images + "coffee.png", coffee()) && ok;
    ok = writePng(images + "holder.png", holder(true, false, false)) && ok;
    ok = writePng(images + "holder_filter.png", holder(false, true, false)) && ok;
    ok = writePng(images + "holder_grounds.png", holder(false, false, true)) && ok;
    ok = writePng(images + "holder_full.png", holder(true, true, true)) && ok;
    ok = writePng(images + "holder_fitted.png", holderFitted()) && ok;
    ok = writePng(images + "button_lit.png", buttonLit()) && ok;
    return ok;
}
