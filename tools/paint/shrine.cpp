// The pictures of the puzzle room "Shrine", the little wall shrine in the corner of the parlour of
// 7 Wren Lane seen close up with the candle stand before it, into
// GameData/_Locations/Puzzles/Shrine/Images/ where the room's image list names them, and the
// shrine as it hangs on the parlour's wall, into the parlour's Images folder:
//
//   background.png      the room, 845 x 768: dark oak panelling; the walnut shrine high in the
//                       middle, its two doors shut on a gilt cross split down the middle; below
//                       it a stand of five steps, each with five brass drip pans in a row, the
//                       back step narrowest; a stone floor and, on it right of the stand, an
//                       open candle box
//   candle0..4.png      an unlit candle standing in a pan of step 0 (back) to 4 (front), each a
//                       little larger than the one behind it, its wick at the top
//   fire.png            a candle's flame, 14 x 30, its foot at the bottom middle
//   glow.png            the warm light round a flame, 80 x 80
//   smoke.png           a thin wisp of smoke above a flame, 16 x 36
//   reflect.png         a flame's gleam in the brass pan below it, 48 x 12
//   dusk.png            the dusk of the corner over everything, 845 x 768, clear in the middle
//   candle_cursor.png   a candle carried, 64 x 64, standing on the bottom middle of its picture
//   match.png           a match carried, 40 x 40, its head at the top left
//   shrine_open.png     the completion: the doors swung open on red velvet, a painted saint in
//                       a gilt oval and a pawn ticket tucked into its frame, 355 x 200
//   zoom_glow.png       the warm light inside the open shrine once the view has drawn near
//   icandle.png         a candle as the inventory carries it, lying aslant, 36 x 36
//   matchbox.png        the box of matches as the inventory carries it, 36 x 24
//   (WrenParlour) wall_shrine.png  the shrine on the parlour's wall, its doors shut, 64 x 64
//
// The stand's pans lie where the room's [CandlePosition] puts its candles (its room.ini): step r
// has its pans' surface at y 368 + 84 r and its five pans 92 + 8 r apart about x 422; a candle of
// step r is 22 + 2 r wide and 52 + 5 r high and stands with its foot on the surface. Computed
// from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kShrineRows = 5, kShrineColumns = 5;
// The middle of the stand and of the shrine.
constexpr int kMiddle = 422;
// The candle box on the floor right of the stand: its sides, the top of its lid leant back, the
// top of its rim, the top of its front board, its foot.
constexpr double kBoxX0 = 722, kBoxX1 = 838, kBoxLid = 666, kBoxTop = 700, kBoxFront = 730, kBoxBottom = 752;

// Light pine, its grain along x.
std::uint32_t shrinePine(double px, double py)
{
    const double grain = 0.5 + 0.5 * std::sin(py * 1.1 + 2 * std::sin(px * 0.04 + py * 0.2));
    return mix(rgba(214, 172, 112), rgba(176, 132, 80), 0.7 * grain + 0.3 * hash01(static_cast<int>(px / 5), static_cast<int>(py)));
}

// Step r's pan surface, the distance between its pans, its candles' size, the middle of its
// pan c.
int surfaceY(int r) { return 368 + 84 * r; }
int pitch(int r) { return 92 + 8 * r; }
int candleWidth(int r) { return 22 + 2 * r; }
int candleHeight(int r) { return 52 + 5 * r; }
int panX(int r, int c) { return kMiddle + (c - 2) * pitch(r); }

// The shrine: its outer frame, the doors inside it.
constexpr int kShrineX0 = 297, kShrineX1 = 547, kShrineY0 = 70, kShrineY1 = 270;
constexpr int kDoorsX0 = 307, kDoorsX1 = 537, kDoorsY0 = 78, kDoorsY1 = 262;
// Where the completion lies in the room (its objects.ini).
constexpr int kShrineOpenX = 245, kShrineOpenY = 70;

// Walnut with a wavy grain running down, k its brightness.
std::uint32_t shrineWalnut(double x, double y, double k = 1.0)
{
    const double grain = 0.5 + 0.5 * std::sin(x * 0.45 + 3 * std::sin(y / 43.0) + 1.4 * std::sin(y / 11.0 + x / 31.0));
    return scaled(mix(rgba(98, 62, 38), rgba(68, 40, 24), grain * grain), k);
}

// Old gilding: warm gold, a little worn.
std::uint32_t gilt(double x, double y)
{
    return mix(rgba(214, 172, 84), rgba(168, 126, 52), hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 2) * 0.6);
}

// The gilt cross on the closed doors, in room pixels: a bar down the middle and one across its
// upper third.
bool onCross(double x, double y)
{
    return (std::abs(x - kMiddle) < 7 && y > 104 && y < 236) || (std::abs(y - 140) < 7 && std::abs(x - kMiddle) < 52);
}

// The closed shrine at room pixel (x, y) over colour c: a gable roof, the walnut body, the two
// doors with their sunk panels and the gilt cross across them, the shelf it stands on.
std::uint32_t shrine(double x, double y, std::uint32_t c)
{
    // The gable: a triangle from the body's top up to its apex at y 26, its edge gilt.
    const double half = 140 * (y - 26) / 44.0;
    if (y >= 26 && y < kShrineY0 && std::abs(x - kMiddle) < half + 10) {
        const double edge = std::abs(x - kMiddle) - half;
        c = mix(shrineWalnut(x, y, 0.95), rgba(40, 24, 14), smooth(-6, 10, edge));
        if (edge > -4)
            c = mix(c, gilt(x, y), 0.7 * inside(edge - 6));
    }
    if (x >= kShrineX0 && x < kShrineX1 && y >= kShrineY0 && y < kShrineY1)
        c = shrineWalnut(x, y, 0.85);
    if (x >= kDoorsX0 && x < kDoorsX1 && y >= kDoorsY0 && y < kDoorsY1) {
        // Each door's sunk panel, its edge a little lighter.
        const bool left = x < kMiddle;
        const double px0 = left ? kDoorsX0 + 14 : kMiddle + 14, px1 = left ? kMiddle - 14 : kDoorsX1 - 14;
        const double inset = std::min({x - px0, px1 - x, y - (kDoorsY0 + 16), (kDoorsY1 - 16) - y});
        c = shrineWalnut(x, y, inset > 0 ? 0.78 : 1.0);
        if (std::abs(inset) < 2)
            c = scaled(c, inset > 0 ? 0.6 : 1.25);
        if (onCross(x, y))
            c = gilt(x, y);
        // The doors meet down the middle.
        if (std::abs(x - kMiddle + 0.5) < 1.5)
            c = rgba(24, 14, 8);
        // Two small brass knobs either side of the meeting line.
        if (std::hypot(x - (kMiddle - 10), y - 180) < 4 || std::hypot(x - (kMiddle + 10), y - 180) < 4)
            c = rgba(206, 170, 90);
    }
    // The shelf it stands on.
    if (x >= kShrineX0 - 20 && x < kShrineX1 + 20 && y >= kShrineY1 && y < kShrineY1 + 18)
        c = shrineWalnut(x, y, y < kShrineY1 + 4 ? 1.2 : 0.8);
    return c;
}

// ---------------------------------------------------------------------------------------------
// The room.

Picture shrineRoom()
{
    Picture p(845, 768);
    constexpr int kFloor = 730;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Oak boards 64 wide with a dark joint, the grain running down.
            const int board = x / 64;
            const double grain = 0.5 + 0.5 * std::sin(px * 0.3 + 4 * std::sin(py / 70.0 + board * 1.3) + board);
            std::uint32_t c = mix(rgba(66, 46, 30), rgba(54, 36, 24), grain * 0.8 + 0.2 * hash01(board, y / 4));
            if (x % 64 < 2)
                c = rgba(30, 20, 12);
            // The shrine's soft shadow on the panelling, down and to the right.
            const double shade = std::min({px - (kShrineX0 - 10), (kShrineX1 + 30) - px, py - 50, (kShrineY1 + 36) - py});
            c = scaled(c, 1 - 0.35 * smooth(0, 16, shade));
            c = shrine(px, py, c);
            // The stand: five steps of dark wood, the back one highest and narrowest, each with a
            // brass rail along its edge and its sides down to the floor.
            for (int r = 0; r < kShrineRows; ++r) {
                const double top = surfaceY(r), reach = 2 * pitch(r) + 44;
                if (py >= top - 4 && py < top + 30 && std::abs(px - kMiddle) < reach) {
                    c = py < top + 4 ? shrineWalnut(px, py, 1.15) : shrineWalnut(px, py, 0.6 - 0.008 * (py - top));
                    if (std::abs(py - top - 5) < 2)
                        c = mix(rgba(196, 156, 76), rgba(120, 88, 40), (py - top - 3) / 4);
                }
                if (py >= top + 30 && py < kFloor && std::abs(std::abs(px - kMiddle) - reach + 6) < 6)
                    c = shrineWalnut(px, py, 0.5);
            }
            // The stone floor.
            if (py >= kFloor)
                c = mix(rgba(86, 82, 76), rgba(70, 66, 62), hash01(x / 5, y / 5));
            // The pans: a brass dish on each step, a spike in the middle for the candle.
            for (int r = 0; r < kShrineRows; ++r)
                for (int col = 0; col < kShrineColumns; ++col) {
                    const double dx = px - panX(r, col), dy = py - surfaceY(r);
                    const double rx = candleWidth(r) / 2.0 + 9, ry = 5;
                    const double e = std::hypot(dx / rx, dy / ry);
                    if (e < 1.0) {
                        c = mix(rgba(210, 172, 88), rgba(130, 94, 40), smooth(0.2, 1.0, e) * (dy < 0 ? 0.5 : 1.0));
                        if (dy < 0 && e < 0.7)
                            c = rgba(92, 66, 30);  // the dish's hollow
                    }
                    if (std::abs(dx) < 1.5 && dy > -10 && dy < 0)
                        c = rgba(150, 150, 156);
                }
            // The candle box on the floor right of the stand, clear of the corner where a room's
            // way back stands: an open pine box seen from a little above, its lid leant back
            // against the panelling with a brass hasp, the rim of its sides and back round its
            // inside (the back's inner face lit, the bottom dark), its front board with a brass
            // escutcheon; its shadow falls to the right. Each face is lighter than the panelling
            // and the floor, so that the box shows as a box in the corner's dusk.
            if (px >= kBoxX1 && px < kBoxX1 + 6 && py >= kBoxLid + 6 && py < kBoxBottom)
                c = scaled(c, 0.6);
            const double slant = (kBoxTop - py) * 0.12;
            if (py >= kBoxLid && py < kBoxTop && px >= kBoxX0 + slant && px < kBoxX1 - slant) {
                c = scaled(shrinePine(px, py), 0.8 + 0.25 * (py - kBoxLid) / (kBoxTop - kBoxLid));
                if (std::fmod(px - kBoxX0, 29.0) < 1.2)
                    c = scaled(c, 0.7);  // the lid's boards
                if (std::abs(px - (kBoxX0 + kBoxX1) / 2) < 5 && py < kBoxLid + 12)
                    c = rgba(206, 168, 90);  // its hasp
            }
            if (px >= kBoxX0 && px < kBoxX1 && py >= kBoxTop && py < kBoxBottom) {
                if (py >= kBoxFront) {
                    c = scaled(shrinePine(px, py), py < kBoxFront + 2 ? 1.2 : 1.0 - 0.2 * (py - kBoxFront) / (kBoxBottom - kBoxFront));
                    if (std::hypot(px - (kBoxX0 + kBoxX1) / 2, py - kBoxFront - 10) < 5)
                        c = std::hypot(px - (kBoxX0 + kBoxX1) / 2, py - kBoxFront - 10) < 1.5 ? rgba(30, 20, 10) : rgba(206, 168, 90);
                } else if (std::min({px - kBoxX0, kBoxX1 - px, py - kBoxTop}) < 4) {
                    c = scaled(shrinePine(px, py), 1.1);
                } else if (py < kBoxTop + 14) {
                    c = scaled(shrinePine(px, py), 0.62);  // the back's inner face
                } else {
                    c = mix(rgba(64, 44, 26), rgba(40, 26, 14), (py - kBoxTop - 14) / (kBoxFront - kBoxTop - 14));
                }
            }
            // Lamplight from the shrine above, the corners dim.
            const double light = std::exp(-std::hypot((px - kMiddle) / 1.3, py - 200) / 520.0);
            c = mix(rgba(0, 0, 0), c, 0.5 + 0.7 * light);
            p.at(x, y) = c;
        }
    }
    return p;
}

// An unlit candle w x h: ivory wax shaded round, its top rim a little melted, a black wick
// standing 6 pixels above the wax.
Picture shrineCandle(int w, int h)
{
    Picture p(w, h);
    constexpr int kWick = 6;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double u = (px - w / 2.0) / (w / 2.0);  // -1 .. 1 across
            std::uint32_t c = 0;
            if (py >= kWick && std::abs(u) < 1.0) {
                const double round = std::sqrt(std::max(0.0, 1 - u * u));
                c = scaled(mix(rgba(236, 226, 196), rgba(250, 244, 222), round), 0.62 + 0.4 * round - 0.1 * (u > 0 ? u : 0));
                if (py < kWick + 3)
                    c = mix(c, rgba(255, 250, 236), 0.5);  // the melted rim
                c = withAlpha(c, inside(std::abs(u) * w / 2.0 - w / 2.0 + 0.5));
            }
            if (std::abs(px - w / 2.0) < 1.0 && py < kWick + 1)
                c = rgba(30, 24, 20);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A candle's flame, 14 x 30: a drop of light, white at the core, gold, then orange at the rim,
// its foot blue, at the bottom middle of the picture.
Picture fire()
{
    Picture p(14, 30);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // A drop: round at the foot (centre y 23, radius 6), pointed at the top.
            const double t = std::clamp((23 - py) / 22.0, 0.0, 1.0);
            const double radius = py > 23 ? std::sqrt(std::max(0.0, 36 - (py - 23) * (py - 23))) : 6 * std::pow(1 - t, 0.7);
            if (radius <= 0)
                continue;
            const double d = std::abs(px - 7) / radius;
            if (d >= 1.0)
                continue;
            std::uint32_t c = mix(rgba(255, 252, 230), rgba(255, 196, 70), smooth(0.2, 0.7, d));
            c = mix(c, rgba(236, 110, 30), smooth(0.7, 1.0, d));
            if (py > 25)
                c = mix(c, rgba(90, 110, 220), smooth(25, 29, py) * 0.8);
            p.at(x, y) = withAlpha(c, (1 - smooth(0.75, 1.0, d)) * (py > 25 ? 0.7 : 1.0));
        }
    }
    return p;
}

// A soft round light of colour c filling the width x height picture, its alpha the peak at the
// middle falling to nothing at the rim.
Picture glowDisc(int width, int height, std::uint32_t c, double peak)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot((x + 0.5 - width / 2.0) / (width / 2.0), (y + 0.5 - height / 2.0) / (height / 2.0));
            const double a = peak * std::pow(std::max(0.0, 1 - d), 2);
            // In steps, so that the picture packs small.
            p.at(x, y) = withAlpha(c, std::floor(a * 48) / 48);
        }
    return p;
}

// A thin wisp of smoke, 16 x 36, rising from the bottom middle and wavering, fading as it goes.
Picture smoke()
{
    Picture p(16, 36);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double py = y + 0.5, rise = (36 - py) / 36.0;
            const double centre = 8 + 3.5 * std::sin(py / 5.0) * rise;
            const double d = std::abs(x + 0.5 - centre) / (1.2 + 2.5 * rise);
            p.at(x, y) = withAlpha(rgba(190, 186, 180), 0.35 * std::max(0.0, 1 - d) * (1 - rise * 0.8));
        }
    return p;
}

// The dusk of the corner, 845 x 768: nothing over the middle, darkening towards the edges.
Picture dusk()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot((x - 422.0) / 460.0, (y - 330.0) / 470.0);
            p.at(x, y) = withAlpha(rgba(8, 4, 2), std::floor(smooth(0.75, 1.35, d) * 0.55 * 32) / 32);
        }
    return p;
}

// A candle carried, 64 x 64: the front step's candle, 56 high, standing on the bottom middle.
Picture candleCursor()
{
    const Picture one = shrineCandle(26, 56);
    Picture p(64, 64);
    for (int y = 0; y < one.height; ++y)
        for (int x = 0; x < one.width; ++x)
            p.at(19 + x, 8 + y) = one.argb[static_cast<std::size_t>(y * one.width + x)];
    return p;
}

// A match, 40 x 40: a pale stick from the bottom right up to a red head at the top left, where
// the mouse holds it; its flame is the room's.
Picture match()
{
    Picture p(40, 40);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Distance from the stick's line (4, 4) to (36, 36).
            const double along = std::clamp((px - 4 + py - 4) / 2.0, 0.0, 32.0);
            const double d = std::hypot(px - 4 - along, py - 4 - along);
            std::uint32_t c = 0;
            if (d < 2.0)
                c = withAlpha(mix(rgba(232, 206, 150), rgba(196, 160, 100), along / 32), inside(d - 1.5));
            const double head = std::hypot(px - 5, py - 5);
            if (head < 4.5)
                c = withAlpha(mix(rgba(60, 20, 14), rgba(150, 40, 28), inside(head - 3)), inside(head - 4));
            p.at(x, y) = c;
        }
    return p;
}

// The completion, 355 x 200, laid at (245, 70) of the room: the doors swung out to either side,
// their inner faces lit, and inside the shrine red velvet, a painted saint in a gilt oval and,
// tucked into the frame's foot, a pawn ticket.
Picture shrineOpen()
{
    Picture p(355, 200);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double rx = x + 0.5 + kShrineOpenX, ry = y + 0.5 + kShrineOpenY;  // room pixels
            std::uint32_t c = 0;
            if (rx >= kDoorsX0 && rx < kDoorsX1 && ry >= kDoorsY0 && ry < kDoorsY1) {
                // Red velvet, deeper at the back and the sides.
                const double depth = std::min({rx - kDoorsX0, kDoorsX1 - rx, ry - kDoorsY0}) / 30.0;
                c = scaled(mix(rgba(120, 20, 30), rgba(150, 34, 42), hash01(static_cast<int>(rx) / 2, static_cast<int>(ry))),
                    0.45 + 0.55 * std::min(1.0, depth));
                // The saint: a gilt oval frame, blue within, a dark robe, a pale face and a gold
                // halo.
                const double e = std::hypot((rx - kMiddle) / 56.0, (ry - 166) / 74.0);
                if (e < 1.0) {
                    c = e > 0.86 ? gilt(rx, ry) : mix(rgba(70, 96, 150), rgba(40, 56, 100), (ry - 92) / 148);
                    if (e <= 0.86) {
                        const double halo = std::hypot(rx - kMiddle, ry - 128);
                        if (halo < 20 && halo > 15)
                            c = rgba(232, 196, 96);
                        if (std::hypot((rx - kMiddle) / 10.0, (ry - 130) / 13.0) < 1)
                            c = rgba(226, 196, 164);  // the face
                        if (ry > 146 && std::abs(rx - kMiddle) < 10 + (ry - 146) * 0.45)
                            c = rgba(52, 34, 60);  // the robe
                    }
                }
                // The pawn ticket, pale card with printed lines, aslant at the frame's foot.
                const double u = rx - 452, v = ry - 222 + 0.3 * (rx - 452);
                if (u >= 0 && u < 34 && v >= 0 && v < 20) {
                    c = rgba(230, 222, 196);
                    if (static_cast<int>(v) % 5 == 2 && u > 4 && u < 30)
                        c = rgba(70, 60, 60);
                }
            }
            // The doors swung open: the left one from its hinge at x 307 out to x 251, the right
            // one from x 537 out to x 593, narrowing away from the hinge as seen.
            for (int side = 0; side < 2; ++side) {
                const double hinge = side == 0 ? kDoorsX0 : kDoorsX1, out = side == 0 ? -56 : 56;
                const double t = (rx - hinge) / out;  // 0 at the hinge, 1 at the outer edge
                if (t < 0 || t >= 1)
                    continue;
                const double y0 = kDoorsY0 + 18 * t, y1 = kDoorsY1 - 18 * t;
                if (ry < y0 || ry >= y1)
                    continue;
                c = shrineWalnut(rx, ry, 1.05 - 0.3 * t);
                const double inset = std::min({t * 56 - 8, (1 - t) * 56 - 8, ry - y0 - 14, y1 - ry - 14});
                if (inset > 0)
                    c = scaled(c, 0.82);
                if (std::abs(inset) < 1.5)
                    c = scaled(c, 1.3);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The shrine on the parlour's wall, 64 x 64: the room's shrine in small, the room's square
// (272, 20) to (572, 320) drawn into it, with a small bracket under its shelf.
Picture wallShrine()
{
    Picture p(64, 64);
    constexpr double kScale = 300.0 / 64.0;  // room pixels per picture pixel
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double rx = 272 + (x + 0.5) * kScale, ry = 20 + (y + 0.5) * kScale;
            const bool bracket = ry >= kShrineY1 + 18 && std::abs(rx - kMiddle) < 30 - (ry - kShrineY1 - 18) * 0.6;
            p.at(x, y) = bracket ? shrineWalnut(rx, ry, 0.7) : shrine(rx, ry, 0);
        }
    return p;
}

// A candle as the inventory carries it, 36 x 36: the candle of 10 x 32 lying aslant, its foot at
// the bottom left and its wick at the top right, so that it fills its cell of the strip.
Picture inventoryCandle()
{
    const Picture one = shrineCandle(10, 32);
    Picture p(36, 36);
    const double k = std::sqrt(0.5);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Along the axis from the foot (4, 32) up to the wick, and across it.
            const double dx = x + 0.5 - 4, dy = y + 0.5 - 32;
            const double along = (dx - dy) * k, across = (dx + dy) * k;
            const int u = static_cast<int>(std::floor(across + 5)), v = static_cast<int>(std::floor(32 - along));
            if (u >= 0 && u < one.width && v >= 0 && v < one.height)
                p.at(x, y) = one.argb[static_cast<std::size_t>(v * one.width + u)];
        }
    return p;
}

// The box of matches as the inventory carries it, 36 x 24: a red label with a small flame on a
// buff box, a strip of striking paper along its foot.
Picture shrineMatchbox()
{
    Picture p(36, 24);
    for (int y = 2; y < 22; ++y)
        for (int x = 1; x < 35; ++x) {
            std::uint32_t c = rgba(214, 190, 140);
            if (x >= 7 && x < 29 && y >= 6 && y < 18)
                c = rgba(176, 36, 30);
            if (x >= 15 && x < 21 && y >= 9 && y < 15)
                c = rgba(236, 200, 80);
            if (y >= 19)
                c = rgba(96, 64, 46);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintShrine(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Shrine/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour))
        return false;
    bool ok = writePng(images + "background.png", shrineRoom());
    for (int r = 0; r < kShrineRows; ++r)
        ok = writePng(images + "candle" + std::to_string(r) + ".png", shrineCandle(candleWidth(r), candleHeight(r))) && ok;
    ok = writePng(images + "fire.png", fire()) && ok;
    ok = writePng(images + "glow.png", glowDisc(80, 80, rgba(255, 206, 120), 0.55)) && ok;
    ok = writePng(images + "smoke.png", smoke()) && ok;
    ok = writePng(images + "reflect.png", glowDisc(48, 12, rgba(255, 226, 150), 0.8)) && ok;
    ok = writePng(images + "dusk.png", dusk()) && ok;
    ok = writePng(images + "candle_cursor.png", candleCursor()) && ok;
    ok = writePng(images + "match.png", match()) && ok;
    ok = writePng(images + "shrine_open.png", shrineOpen()) && ok;
    ok = writePng(images + "zoom_glow.png", glowDisc(230, 190, rgba(255, 220, 150), 0.5)) && ok;
    ok = writePng(images + "icandle.png", inventoryCandle()) && ok;
    ok = writePng(images + "matchbox.png", shrineMatchbox()) && ok;
    ok = writePng(parlour + "wall_shrine.png", wallShrine()) && ok;
    return ok;
}
