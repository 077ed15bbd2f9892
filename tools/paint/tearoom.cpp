// The pictures of the puzzle room "TeaRoom", the village tea room on Wren Street seen from its
// door, into GameData/_Locations/Puzzles/TeaRoom/Images/ where the room's image list names them:
//
//   background.png   the room, 845 x 768: striped wallpaper; the bay window at the back onto the
//                    street, half hidden by a net curtain; the chalked board of the day's teas;
//                    the oak dresser at the left with its shelves, caddies and a willow plate;
//                    the counter at the right; the round table in front under a rose cloth with
//                    a lace hem; a boarded floor
//   cup.png          a china cup with a blue band, 56 x 40 (on the dresser's upper shelf)
//   jug.png          the cream milk jug with blue stripes, 44 x 56 (on its lower shelf)
//   teapot.png       the brown glazed teapot, 100 x 80 (on the counter)
//   cake.png         a Victoria sponge, 64 x 40 (on the counter)
//   saucer.png       an empty saucer, 72 x 20            } laid on the table, each waiting for
//   trivet.png       a tiled trivet in a brass rim, 84 x 24 } its own thing; once it is there
//   plate.png        the cake plate on its foot, 96 x 24   } the room shows the next four
//   doily.png        a lace doily, 88 x 28                 }
//   saucerr.png      the cup on its saucer, 72 x 60
//   trivett.png      the teapot on its trivet, 104 x 100
//   platee.png       the sponge on its plate, 96 x 68
//   doilyy.png       the jug on its doily, 88 x 80
//
// Each thing is painted once as a function of its own pixels, and the four pictures of a thing in
// its place lay the same two things together: the place where the table's picture has it (the
// room's objects.ini), the thing standing on it. Computed from formulas, so the same build always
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

// A thing: its size and its colour (with alpha) at a point of its own pixels.
struct Thing {
    int width, height;
    std::function<std::uint32_t(double, double)> paint;
};

// The thing laid with its top left at (ox, oy) of the picture, over what the picture holds.
void lay(Picture& p, const Thing& thing, int ox, int oy)
{
    for (int y = 0; y < thing.height; ++y)
        for (int x = 0; x < thing.width; ++x) {
            const int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= p.width || py >= p.height)
                continue;
            const std::uint32_t c = thing.paint(x + 0.5, y + 0.5);
            if (c >> 24)
                p.at(px, py) = over(p.at(px, py), c);
        }
}

Picture alone(const Thing& thing)
{
    Picture p(thing.width, thing.height);
    lay(p, thing, 0, 0);
    return p;
}

// Glazed white china, u from -1 (left) to 1 (right) across a round body: light from the upper
// left.
std::uint32_t china(double u)
{
    const double round = std::sqrt(std::max(0.0, 1 - u * u));
    return scaled(rgba(246, 244, 238), 0.7 + 0.3 * round - 0.12 * std::max(0.0, u));
}

// ---------------------------------------------------------------------------------------------
// The things carried.

// A teacup, 56 x 40: its rim an ellipse about (23, 7), its body narrowing to the foot at y 38, a
// blue band below the rim, the handle at the right.
Thing cup()
{
    return {56, 40, [](double x, double y) -> std::uint32_t {
                std::uint32_t c = 0;
                // The handle, a ring at the right, behind nothing.
                const double ring = std::hypot(x - 42, (y - 21) / 1.25);
                if (x > 38 && ring < 9.5)
                    c = withAlpha(china(0.3), inside(ring - 9) * inside(5 - ring));
                const double half = 19 - 4 * (y - 7) / 31;
                const double u = (x - 23) / half;
                const double d = std::max({std::abs(x - 23) - half, 7 - y, y - 38});
                if (d < 0.5) {
                    std::uint32_t body = china(u);
                    if (y > 11 && y < 15)
                        body = scaled(rgba(62, 96, 176), 0.75 + 0.25 * std::sqrt(std::max(0.0, 1 - u * u)));
                    if (y > 36)
                        body = scaled(body, 0.85);
                    c = over(c, body, inside(d));
                }
                // The rim seen from a little above: the inside shaded, the lip bright.
                const double e = std::hypot((x - 23) / 19, (y - 7) / 3.5);
                if (e < 1.05) {
                    const std::uint32_t inner = mix(rgba(214, 208, 196), rgba(238, 234, 226), (x - 4) / 38);
                    c = over(c, e > 0.82 ? rgba(252, 252, 248) : inner, inside((e - 1) * 3.5));
                }
                return c;
            }};
}

// The milk jug, 44 x 56: a round-bellied body about x 20 from its rim at y 9 to its foot at y 54,
// a pouring lip at the upper left, a handle at the right, two blue stripes.
Thing jug()
{
    return {44, 56, [](double x, double y) -> std::uint32_t {
                std::uint32_t c = 0;
                const double ring = std::hypot((x - 33) / 0.7, (y - 28) / 1.3);
                if (x > 30 && ring < 12)
                    c = withAlpha(rgba(236, 226, 200), inside(ring - 11.5) * inside(7.5 - ring));
                const double half = 12 + 5 * std::sin(kPi * std::clamp((y - 9) / 45, 0.0, 1.0));
                const double d = std::max({std::abs(x - 20) - half, 9 - y, y - 54});
                if (d < 0.5) {
                    const double u = (x - 20) / half;
                    const double round = std::sqrt(std::max(0.0, 1 - u * u));
                    std::uint32_t body = scaled(rgba(242, 232, 206), 0.72 + 0.3 * round - 0.1 * std::max(0.0, u));
                    if ((y > 21 && y < 25) || (y > 40 && y < 44))
                        body = scaled(rgba(70, 110, 190), 0.7 + 0.3 * round);
                    c = over(c, body, inside(d));
                }
                // The lip, a little spout drawn out to the left of the rim.
                if (y > 5 && y < 12 && x > 2 && x < 14 && (y - 5) > (14 - x) * 0.45)
                    c = over(c, rgba(236, 226, 200));
                // The rim from above, the milk inside.
                const double e = std::hypot((x - 20) / 12, (y - 9) / 3);
                if (e < 1.05)
                    c = over(c, e > 0.75 ? rgba(248, 242, 224) : rgba(252, 252, 246), inside((e - 1) * 3));
                return c;
            }};
}

// The brown teapot, 100 x 80: its round body about (50, 46), the lid and its knob on top, the
// spout curving up to the left, the handle at the right; a gleam on the glaze.
Thing teapot()
{
    return {100, 80, [](double x, double y) -> std::uint32_t {
                const auto glaze = [](double k) { return scaled(rgba(110, 56, 26), k); };
                std::uint32_t c = 0;
                // The handle.
                const double ring = std::hypot((x - 82) / 0.7, (y - 44) / 1.1);
                if (x > 76 && ring < 18)
                    c = withAlpha(glaze(0.8), inside(ring - 17.5) * inside(12 - ring));
                // The spout: round dots along a curve from the belly up to its tip at (5, 26),
                // thinning as they go.
                double spout = 1e9;
                for (int i = 0; i <= 40; ++i) {
                    const double t = i / 40.0;
                    const double sx = (1 - t) * (1 - t) * 26 + 2 * t * (1 - t) * 8 + t * t * 5;
                    const double sy = (1 - t) * (1 - t) * 56 + 2 * t * (1 - t) * 54 + t * t * 26;
                    spout = std::min(spout, std::hypot(x - sx, y - sy) - (7 - 4 * t));
                }
                if (spout < 0.5)
                    c = over(c, glaze(0.85 + 0.1 * (y < 40 ? 1 : 0)), inside(spout));
                // The body, flattened at its foot.
                const double e = std::hypot((x - 50) / 34, (y - 46) / 28);
                if (e < 1.04 && y < 74) {
                    const double light = std::max(0.0, 1 - std::hypot((x - 38) / 30, (y - 34) / 24));
                    std::uint32_t body = glaze(0.55 + 0.45 * std::sqrt(std::max(0.0, 1 - e * e)) + 0.3 * light);
                    // The gleam of the window on the glaze.
                    if (std::hypot((x - 36) / 6, (y - 32) / 3.5) < 1)
                        body = mix(body, rgba(250, 236, 214), 0.8);
                    c = over(c, body, inside((e - 1) * 28) * inside(y - 73.5));
                }
                // The lid and its knob.
                const double lid = std::hypot((x - 50) / 20, (y - 20) / 5);
                if (lid < 1.05)
                    c = over(c, glaze(lid > 0.8 ? 0.7 : 0.95), inside((lid - 1) * 5));
                const double knob = std::hypot(x - 50, (y - 12) * 1.2);
                if (knob < 5.5)
                    c = over(c, glaze(0.8 + 0.25 * (x < 49 ? 1 : 0)), inside(knob - 5));
                return c;
            }};
}

// A Victoria sponge, 64 x 40: a short round cake about x 32, its top an ellipse about y 10 dusted
// with sugar, its side golden with a layer of cream and jam, its foot an ellipse about y 30.
Thing cake()
{
    return {64, 40, [](double x, double y) -> std::uint32_t {
                const double u = (x - 32) / 30;
                if (std::abs(u) >= 1.03)
                    return 0;
                const double round = std::sqrt(std::max(0.0, 1 - u * u));
                const double side = std::abs(x - 32) - 30;
                std::uint32_t c = 0;
                const double foot = 30 + 8 * round;
                if (y > 10 && y < foot + 0.5) {
                    std::uint32_t sponge = scaled(rgba(224, 172, 92), 0.7 + 0.3 * round - 0.1 * std::max(0.0, u));
                    const double layer = y - (20 + 8 * round * 0.5);
                    if (std::abs(layer) < 2.2)
                        sponge = layer < 0 ? rgba(248, 242, 228) : rgba(176, 30, 44);
                    c = withAlpha(sponge, inside(side) * inside(y - foot));
                }
                const double e = std::hypot(u, (y - 10) / 8);
                if (e < 1.04) {
                    std::uint32_t top = mix(rgba(244, 230, 196), rgba(226, 196, 140), smooth(0.6, 1.0, e));
                    if (hash01(static_cast<int>(x), static_cast<int>(y) + 91) > 0.8)
                        top = rgba(255, 255, 250);
                    c = over(c, top, inside((e - 1) * 8));
                }
                return c;
            }};
}

// ---------------------------------------------------------------------------------------------
// Their places on the table.

// A saucer, 72 x 20: an ellipse about (36, 10) seen from above, its well a little shaded, a blue
// line round its rim.
Thing saucer()
{
    return {72, 20, [](double x, double y) -> std::uint32_t {
                const double e = std::hypot((x - 36) / 35, (y - 10) / 9);
                if (e >= 1.05)
                    return 0;
                std::uint32_t c = rgba(246, 244, 238);
                if (e < 0.45)
                    c = rgba(226, 224, 220);
                if (e > 0.84 && e < 0.9)
                    c = rgba(62, 96, 176);
                if (y > 10 && e > 0.9)
                    c = scaled(c, 0.82);
                return withAlpha(c, inside((e - 1) * 9));
            }};
}

// A trivet, 84 x 24: a round tile of blue and white in a brass rim, about (42, 10), on three small
// feet.
Thing trivet()
{
    return {84, 24, [](double x, double y) -> std::uint32_t {
                std::uint32_t c = 0;
                for (const double fx : {12.0, 42.0, 72.0})
                    if (std::abs(x - fx) < 3 && y > 14 && y < 23)
                        c = rgba(150, 112, 48);
                // The rim's side, seen below the top.
                const double sideE = std::hypot((x - 42) / 40, (y - 13) / 9);
                if (sideE < 1.04)
                    c = over(c, rgba(132, 96, 40), inside((sideE - 1) * 9));
                const double e = std::hypot((x - 42) / 40, (y - 10) / 9);
                if (e < 1.04) {
                    std::uint32_t top = rgba(240, 240, 236);
                    const double angle = std::atan2((y - 10) / 9, (x - 42) / 40);
                    if (e > 0.5 && e < 0.66)
                        top = rgba(40, 80, 160);
                    if (e < 0.34 && std::cos(6 * angle) > 0.2 + e * 1.6)
                        top = rgba(40, 80, 160);
                    if (e > 0.86)
                        top = mix(rgba(214, 176, 88), rgba(160, 120, 50), (y - 4) / 12);
                    c = over(c, top, inside((e - 1) * 9));
                }
                return c;
            }};
}

// The cake plate, 96 x 24: white china about (48, 9) with a gilt rim, on a low foot.
Thing plate()
{
    return {96, 24, [](double x, double y) -> std::uint32_t {
                std::uint32_t c = 0;
                const double footHalf = 12 + (y - 14) * 0.6;
                if (y > 12 && y < 22.5 && std::abs(x - 48) < footHalf + 0.5)
                    c = withAlpha(china((x - 48) / (footHalf + 1)), inside(std::abs(x - 48) - footHalf) * inside(y - 22));
                const double e = std::hypot((x - 48) / 46, (y - 9) / 8);
                if (e < 1.04) {
                    std::uint32_t top = rgba(246, 244, 238);
                    if (e < 0.6)
                        top = rgba(232, 232, 230);
                    if (e > 0.88)
                        top = rgba(206, 166, 72);
                    c = over(c, top, inside((e - 1) * 8));
                }
                return c;
            }};
}

// A lace doily, 88 x 28: an ivory oval about (44, 14) with a scalloped edge and a ring of holes
// where the cloth shows through; its heart is whole.
Thing doily()
{
    return {88, 28, [](double x, double y) -> std::uint32_t {
                const double dx = (x - 44) / 43, dy = (y - 14) / 13;
                const double e = std::hypot(dx, dy), angle = std::atan2(dy, dx);
                const double edge = 1 - 0.07 * (0.5 + 0.5 * std::cos(18 * angle));
                if (e >= edge + 0.04)
                    return 0;
                if (e > 0.62 && e < 0.78 && std::cos(28 * angle) > 0.3)
                    return 0;
                std::uint32_t c = rgba(248, 244, 232);
                if (e > 0.4 && e < 0.46)
                    c = rgba(226, 218, 200);
                return withAlpha(c, inside((e - edge) * 13));
            }};
}

// A thing in its place: the place laid at (placeX, placeY) of a width x height picture and the
// thing at (thingX, thingY) over it.
Picture together(int width, int height, const Thing& place, int placeX, int placeY, const Thing& thing, int thingX, int thingY)
{
    Picture p(width, height);
    lay(p, place, placeX, placeY);
    lay(p, thing, thingX, thingY);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The room.

constexpr int kTeaRoomWidth = 845, kTeaRoomHeight = 768;
// The wall meets the skirting at y 588, the floor begins at 600.
constexpr int kTeaRoomSkirting = 588, kTeaRoomFloor = 600;
// The table's top, an ellipse, and the hem of its cloth.
constexpr double kTableX = 420, kTableY = 590, kTableRx = 290, kTableRy = 100, kTeaRoomHem = 740;

// Oak, k its brightness, the grain along x or y.
std::uint32_t oak(double x, double y, double k, bool across = false)
{
    const double a = across ? y : x, b = across ? x : y;
    const double grain = 0.5 + 0.5 * std::sin(a * 0.5 + 3 * std::sin(b / 37.0) + std::sin(b / 9.0 + a / 23.0));
    return scaled(mix(rgba(140, 96, 56), rgba(110, 72, 40), grain * grain), k);
}

// The wallpaper: cream with stripes of sage and a small rosebud in every other stripe.
std::uint32_t wallpaper(double x, double y)
{
    const int stripe = static_cast<int>(x) / 28;
    std::uint32_t c = stripe % 2 == 0 ? rgba(236, 228, 204) : rgba(206, 214, 186);
    if (stripe % 2 == 1) {
        const double bx = stripe * 28 + 14, by = std::floor(y / 48) * 48 + 24 + (stripe % 4 == 1 ? 24 : 0);
        const double bud = std::hypot(x - bx, y - by);
        if (bud < 3.5)
            c = rgba(196, 96, 110);
        else if (std::abs(x - bx) < 1 && y > by && y < by + 9)
            c = rgba(110, 140, 96);
    }
    return c;
}

// The view through the window: a pale sky over the brick fronts across the street, their windows
// dark.
std::uint32_t teaRoomStreet(double x, double y)
{
    std::uint32_t c = mix(rgba(196, 214, 230), rgba(228, 232, 232), (y - 90) / 140);
    // Houses 66 wide, each with a parapet of its own height.
    const int house = static_cast<int>(x) / 66;
    const double roof = 176 + 26 * hash01(house, 17);
    if (y > roof) {
        c = mix(rgba(156, 84, 62), rgba(136, 72, 54), hash01(static_cast<int>(x) / 9, static_cast<int>(y) / 4) * 0.7);
        if (static_cast<int>(y) % 4 == 0)
            c = scaled(c, 0.85);
        // A sash window in the middle of each front, its top a little below the parapet.
        const double across = std::fmod(x, 66.0);
        if (across > 22 && across < 44 && y > roof + 18 && y < roof + 58)
            c = std::abs(across - 33) < 1 || std::abs(y - roof - 38) < 1 ? rgba(220, 216, 204) : rgba(52, 58, 70);
        if (across < 2)
            c = rgba(120, 64, 48);
    }
    return c;
}

Picture room()
{
    Picture p(kTeaRoomWidth, kTeaRoomHeight);
    for (int y = 0; y < kTeaRoomHeight; ++y) {
        for (int x = 0; x < kTeaRoomWidth; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = wallpaper(px, py);
            // A picture rail of dark wood.
            if (py >= 60 && py < 68)
                c = oak(px, py, 0.6);
            // The window: a white frame, its panes onto the street, two bars, the net curtain over
            // the lower half, the sill.
            if (px >= 300 && px < 560 && py >= 90 && py < 330) {
                const double frame = std::min({px - 300, 560 - px, py - 90, 330 - py});
                const bool bar = std::abs(px - 430) < 4 || std::abs(py - 210) < 4;
                c = frame < 10 || bar ? rgba(236, 232, 220) : teaRoomStreet(px, py);
                const double netTop = 240 + 6 * std::cos((px - 300) / 8.0);
                if (frame >= 10 && py > netTop) {
                    const bool thread = static_cast<int>(px) % 3 == 0 || static_cast<int>(py) % 3 == 0;
                    c = mix(c, rgba(250, 250, 246), thread ? 0.85 : 0.6);
                }
            }
            if (px >= 290 && px < 570 && py >= 330 && py < 342)
                c = scaled(rgba(236, 232, 220), py < 334 ? 1.0 : 0.85);
            // The board of the day's teas: slate in an oak frame, chalked lines.
            if (px >= 610 && px < 790 && py >= 110 && py < 250) {
                const double frame = std::min({px - 610, 790 - px, py - 110, 250 - py});
                c = frame < 8 ? oak(px, py, 0.8) : mix(rgba(44, 52, 50), rgba(54, 62, 60), hash01(x / 3, y / 3));
                const int line = (static_cast<int>(py) - 126) / 18;
                const double inLine = std::fmod(py - 126, 18.0);
                const double length = 60 + 80 * hash01(line, 5);
                if (frame >= 8 && line >= 0 && line < 7 && inLine > 5 && inLine < 8 && px > 628 && px < 628 + length
                    && hash01(x / 4, line) > 0.25)
                    c = rgba(226, 228, 220);
            }
            // The dresser at the left: a cornice, the back boards behind three shelves, the
            // cupboard below with its two doors.
            if (px >= 16 && px < 232 && py >= 100 && py < kTeaRoomFloor) {
                c = oak(px, py, 0.55);
                if (py < 116)
                    c = oak(px, py, 0.85, true);
                for (const double shelf : {200.0, 290.0, 450.0})
                    if (py >= shelf && py < shelf + 10)
                        c = oak(px, py, py < shelf + 3 ? 1.05 : 0.8, true);
                if (py >= 460) {
                    c = oak(px, py, 0.78);
                    const bool door = (px > 28 && px < 118) || (px > 130 && px < 220);
                    if (door && py > 476 && py < 586)
                        c = oak(px, py, 0.68);
                    if (std::hypot(px - 112, py - 530) < 4 || std::hypot(px - 136, py - 530) < 4)
                        c = rgba(200, 164, 88);
                }
                if (px < 22 || px >= 226)
                    c = oak(px, py, 0.7);
            }
            // On the top shelf: tea caddies, red and green, standing in a row.
            for (int k = 0; k < 5; ++k) {
                const double cx = 46 + 38 * k;
                if (std::abs(px - cx) < 13 && py >= 160 && py < 200) {
                    c = k % 2 == 0 ? rgba(170, 40, 36) : rgba(40, 110, 70);
                    c = scaled(c, 0.75 + 0.25 * std::sqrt(std::max(0.0, 1 - std::pow((px - cx) / 13, 2))));
                    if (py < 166)
                        c = rgba(196, 160, 80);
                }
            }
            // A willow-pattern plate stood at the back of the upper shelf.
            const double willow = std::hypot(px - 178, py - 256);
            if (willow < 32) {
                c = willow > 28 ? rgba(40, 70, 150) : rgba(232, 236, 240);
                if (willow < 20 && hash01(x / 2, y / 2) > 0.55)
                    c = rgba(60, 96, 170);
            }
            // A stack of bowls on the lower shelf.
            for (int k = 0; k < 3; ++k) {
                const double by = 444 - 12 * k, half = 34 - 3 * k;
                if (std::abs(px - 74) < half && py >= by - 10 && py < by)
                    c = scaled(rgba(232, 230, 222), 0.8 + 0.2 * (1 - std::abs(px - 74) / half));
            }
            // The counter at the right: its top, its panelled front.
            if (px >= 660 && py >= 372 && py < kTeaRoomFloor) {
                c = py < 386 ? oak(px, py, py < 376 ? 1.15 : 0.95, true) : oak(px, py, 0.62);
                const double panel = std::fmod(px - 660, 62.0);
                if (py >= 400 && py < 580 && panel > 10 && panel < 54)
                    c = oak(px, py, 0.52);
            }
            // The skirting and the floorboards.
            if (py >= kTeaRoomSkirting && py < kTeaRoomFloor)
                c = oak(px, py, 0.5, true);
            if (py >= kTeaRoomFloor) {
                const int board = static_cast<int>(py - kTeaRoomFloor) / 24;
                c = oak(px + board * 137, py, 0.72 + 0.1 * hash01(board, static_cast<int>(px + board * 53) / 160), true);
                if (static_cast<int>(py - kTeaRoomFloor) % 24 < 2)
                    c = rgba(60, 40, 24);
            }
            // The table: the cloth's skirt hanging in folds to its lace hem, then its top.
            const double half = kTableRx * std::sqrt(std::max(0.0, 1 - std::pow((py - kTableY) / kTableRy, 2)));
            const double hem = kTeaRoomHem + 5 * std::sin(px / 13.0);
            if (std::abs(px - kTableX) < kTableRx && py >= kTableY && py < hem) {
                const double fold = std::cos((px - kTableX) / 9.0);
                c = scaled(rgba(176, 64, 74), 0.7 + 0.14 * fold - 0.1 * std::abs(px - kTableX) / kTableRx);
                if (py > hem - 12)
                    c = (static_cast<int>(px) % 4 < 2) != (static_cast<int>(py) % 4 < 2) ? rgba(246, 240, 226) : scaled(c, 0.8);
            }
            if (std::abs(px - kTableX) < half) {
                c = mix(rgba(186, 72, 82), rgba(166, 58, 68), (py - (kTableY - kTableRy)) / (2 * kTableRy));
                // A faint check woven into the cloth.
                if (static_cast<int>(px) / 24 % 2 == 0 || static_cast<int>(py) / 12 % 2 == 0)
                    c = scaled(c, 0.94);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintTeaRoom(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/TeaRoom/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", room());
    ok = writePng(images + "cup.png", alone(cup())) && ok;
    ok = writePng(images + "jug.png", alone(jug())) && ok;
    ok = writePng(images + "teapot.png", alone(teapot())) && ok;
    ok = writePng(images + "cake.png", alone(cake())) && ok;
    ok = writePng(images + "saucer.png", alone(saucer())) && ok;
    ok = writePng(images + "trivet.png", alone(trivet())) && ok;
    ok = writePng(images + "plate.png", alone(plate())) && ok;
    ok = writePng(images + "doily.png", alone(doily())) && ok;
    // The things in their places; each place lies where the table has it alone (the saucer at
    // (226, 566) of the room, its picture here from (226, 526)).
    ok = writePng(images + "saucerr.png", together(72, 60, saucer(), 0, 40, cup(), 8, 12)) && ok;
    ok = writePng(images + "trivett.png", together(104, 100, trivet(), 10, 76, teapot(), 2, 10)) && ok;
    ok = writePng(images + "platee.png", together(96, 68, plate(), 0, 44, cake(), 16, 16)) && ok;
    ok = writePng(images + "doilyy.png", together(88, 80, doily(), 0, 52, jug(), 22, 12)) && ok;
    return ok;
}
