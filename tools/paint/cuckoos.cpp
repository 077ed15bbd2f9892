// The pictures of the puzzle room "Cuckoos", the wall of cuckoo clocks in the parlour of 7 Wren
// Lane seen close up, into GameData/_Locations/Puzzles/Cuckoos/Images/ where the room's image list
// names them:
//
//   background.png   the room, 845 x 768: a wall papered in dark green stripes above a walnut
//                    sideboard; three carved cuckoo clocks hanging on it side by side, the
//                    middle one a little higher, each with its gabled roof, the dark arch of the
//                    bird's opening under the gable, a cream dial, a pendulum and two pine-cone
//                    weights on their chains
//   door.png         a clock's little door shut over the opening, 40 x 48
//   stand.png        the door swung open and the perch coming out, eight frames of 72 x 60 in a
//                    row: the opening dark, the door folded back to its left, the perch sliding
//                    out along the opening's foot (the sprite animation of each clock's stand)
//   cuckoo.png       the bird on its perch, facing right, its tail at the left, in the open
//                    doorway it stands in: 52 x 56, the bird's 48 x 40 at its lower right
//   key.png          a small brass key, 36 x 36
//   note.png         a note rolled up and tied with thread, 36 x 36
//   ticket.png       a railway ticket, 36 x 36
//
// Clock n (0 to 2) has its middle at x clockX(n) and its roof's top at y clockTop(n); its opening
// (and its door) is 40 x 48 at (clockX - 20, clockTop + 66). The room's room.ini places the stand
// and the bird with their bottom-right corners 12 right of and 8 below the door's: the stand's
// opening lies over the door, the bird sits on the perch and pokes out to the right, and the
// bird's picture reaches up and left over the whole opening. Computed from formulas, so the same
// build always writes the same bytes.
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

int clockX(int n) { return 162 + 260 * n; }
int clockTop(int n) { return n == 1 ? 40 : 70; }
// The opening, as the door covers it.
constexpr int kDoorWidth = 40, kDoorHeight = 48, kDoorDrop = 66;
// The sideboard's top, where the things from the clocks come to lie.
constexpr int kBoardTop = 600;

// Carved limewood stained dark, its grain running down; k its brightness.
std::uint32_t wood(double x, double y, double k = 1.0)
{
    const double grain = 0.5 + 0.5 * std::sin(x * 0.35 + 1.5 * std::sin(y / 37.0) + 0.5 * std::sin(y / 9.0 + x / 23.0));
    return scaled(mix(rgba(112, 72, 40), rgba(86, 52, 28), grain * grain), k);
}

// The clock of middle cx and top ty at (x, y) over colour c: the roof and its carved leaves, the
// case, the opening, the dial and its hands, the bracket below, the chains, the pendulum and the
// weights.
std::uint32_t clock(double x, double y, int cx, int ty, std::uint32_t c)
{
    const double dx = x - cx, ay = std::abs(dx);
    // The chains down from the case to the weights, and the weights: pine cones 30 wide.
    for (const int side : {-26, 26}) {
        if (std::abs(dx - side) < 1.5 && y > ty + 236 && y < ty + 400)
            c = (static_cast<int>(y) / 3) % 2 ? rgba(150, 122, 70) : rgba(96, 76, 42);
        const double wy = (y - (ty + 400)) / 64.0;
        if (wy >= 0 && wy < 1 && std::abs(dx - side) < 15 * std::sin(kPi * std::min(1.0, wy * 1.6 + 0.2))) {
            const double scale = std::sin((y - ty) * 0.9 + std::abs(dx - side) * 0.8);
            c = scaled(rgba(122, 86, 44), 0.75 + 0.25 * scale);
        }
    }
    // The pendulum: a rod and a carved leaf for a bob.
    if (std::abs(dx) < 1.5 && y > ty + 236 && y < ty + 330)
        c = rgba(70, 48, 28);
    if (std::hypot(dx / 18.0, (y - (ty + 340)) / 24.0) < 1)
        c = wood(x, y, 1.15 - 0.3 * smooth(0, 24, std::hypot(dx, y - (ty + 334))));
    // The roof: a gable from the top down to y ty + 60, its eaves overhanging the case, a row of
    // carved leaves along each edge.
    const double roofHalf = 22 + (y - ty) * 70.0 / 60.0;
    if (y >= ty && y < ty + 64 && ay < roofHalf) {
        const double edge = ay - roofHalf;
        c = wood(x, y, 0.92);
        if (edge > -9) {
            const double leaf = 0.5 + 0.5 * std::sin((y - ty) * 0.7 + ay * 0.3);
            c = mix(rgba(64, 82, 36), rgba(96, 120, 52), leaf);
        }
    }
    // A carved bird on the roof's top.
    if (std::hypot(dx / 14.0, (y - (ty - 6)) / 8.0) < 1)
        c = wood(x, y, 1.2);
    // The case.
    if (y >= ty + 60 && y < ty + 230 && ay < 70) {
        c = wood(x, y);
        if (ay > 62)
            c = wood(x, y, 0.7);
    }
    // The opening under the gable: a dark arch, the door's frame round it.
    const double ox = dx, oy = y - (ty + kDoorDrop);
    if (std::abs(ox) < kDoorWidth / 2 + 4 && oy > -4 && oy < kDoorHeight + 4)
        c = wood(x, y, 1.3);
    if (std::abs(ox) < kDoorWidth / 2 && oy > 0 && oy < kDoorHeight)
        c = rgba(20, 12, 8);
    // The dial: cream with twelve marks, the hands at ten past eight.
    const double fx = dx, fy = y - (ty + 170);
    const double r = std::hypot(fx, fy);
    if (r < 46)
        c = rgba(132, 96, 44);
    if (r < 42) {
        c = rgba(236, 224, 196);
        const double angle = std::atan2(fx, -fy);
        const double mark = std::fmod(angle + 2 * kPi + kPi / 12, kPi / 6) - kPi / 12;
        if (r > 32 && r < 39 && std::abs(mark) * r < 1.6)
            c = rgba(40, 30, 24);
        // A hand along angle a, length l, half-width w.
        const auto hand = [&](double a, double l, double w) {
            const double along = fx * std::sin(a) - fy * std::cos(a);
            const double across = fx * std::cos(a) + fy * std::sin(a);
            return along > -3 && along < l && std::abs(across) < w;
        };
        if (hand(8.17 / 12 * 2 * kPi, 22, 2.2) || hand(10.0 / 60 * 2 * kPi, 32, 1.4) || r < 3)
            c = rgba(30, 24, 20);
    }
    // The bracket under the case.
    if (y >= ty + 230 && y < ty + 246 && ay < 70 - (y - ty - 230) * 2)
        c = wood(x, y, 0.85);
    return c;
}

// ---------------------------------------------------------------------------------------------
// The room.

Picture clockWallRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The wallpaper: dark green stripes 30 wide with a thin gold line between them, a
            // faint mottle, darker towards the corners.
            const int stripe = x / 30;
            std::uint32_t c = stripe % 2 ? rgba(44, 70, 52) : rgba(38, 60, 46);
            if (x % 30 < 2)
                c = rgba(120, 104, 60);
            c = scaled(c, 0.92 + 0.08 * hash01(x / 3, y / 3) - 0.25 * smooth(300, 560, std::hypot(px - 422, py - 300)));
            // The dado rail and the panelling below it.
            if (y >= 540 && y < kBoardTop)
                c = y < 548 ? wood(px, py, 1.1) : scaled(wood(px, py), 0.6);
            for (int n = 0; n < 3; ++n)
                c = clock(px, py, clockX(n), clockTop(n), c);
            // The sideboard: its top with a lighter edge, the front with two doors and their
            // knobs, the floor below.
            if (y >= kBoardTop && y < 700) {
                c = wood(px, py, y < kBoardTop + 22 ? 1.25 - 0.015 * (y - kBoardTop) : 0.85);
                if (y >= kBoardTop + 36 && (std::abs(x - 220) < 160 || std::abs(x - 624) < 160) && y < 680)
                    c = wood(px, py, std::abs(x - 220) < 150 || std::abs(x - 624) < 150 ? 0.75 : 1.0);
                if (std::hypot(px - 370, py - 650) < 6 || std::hypot(px - 474, py - 650) < 6)
                    c = rgba(204, 168, 92);
            }
            if (y >= 700)
                c = scaled(rgba(86, 58, 40), 0.8 + 0.2 * std::sin(px * 0.05 + py * 0.4));
            p.at(x, y) = c;
        }
    }
    return p;
}

// A clock's little door, shut: carved wood with a sunk panel and a brass knob at the right.
Picture clockWallDoor()
{
    Picture p(kDoorWidth, kDoorHeight);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double inset = std::min({x - 5.0, kDoorWidth - 6.0 - x, y - 5.0, kDoorHeight - 6.0 - y});
            std::uint32_t c = wood(x * 1.7, y * 1.3, inset > 0 ? 0.95 : 1.2);
            if (std::abs(inset) < 1.2)
                c = scaled(c, 0.6);
            if (std::hypot(x - 32.5, y - 26.5) < 3)
                c = rgba(214, 178, 96);
            p.at(x, y) = c;
        }
    return p;
}

// The stand: eight frames of 72 x 60. The opening (x 20 to 60, y 4 to 52 of a frame) is dark, the
// door folded back to its left stands at x 6 to 20, and the perch, a rod along the foot of the
// opening, slides out to the right over the first three frames.
Picture stand()
{
    constexpr int kFrames = 8, kWidth = 72, kHeight = 60;
    Picture p(kWidth * kFrames, kHeight);
    for (int f = 0; f < kFrames; ++f) {
        const int perch = std::min(42, 18 + 12 * f);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t c = 0;
                if (x >= 20 && x < 60 && y >= 4 && y < 52)
                    c = mix(rgba(20, 12, 8), rgba(46, 30, 18), smooth(4, 52, y) * 0.6);
                // The door folded back, seen aslant: narrower at its free edge.
                const double slant = (20 - x) / 14.0;
                if (x >= 6 && x < 20 && y >= 4 + 4 * slant && y < 52 - 4 * slant)
                    c = wood(x * 1.7, y * 1.3, 0.8 + 0.3 * slant);
                // The perch and the peg under its tip.
                if (y >= 50 && y < 55 && x >= 26 && x < 26 + perch)
                    c = y == 50 ? rgba(176, 132, 80) : rgba(120, 84, 48);
                p.at(f * kWidth + x, y) = c;
            }
    }
    return p;
}

// The bird, 48 x 40, facing right on the perch along its foot: a grey-brown body with a barred
// cream breast, a darker wing, a long tail down to the left, a yellow beak wide open and a black
// eye. Its picture is 52 x 56, the bird at its lower right, and reaches over the whole opening it
// stands in (40 x 48 at its top left): a click anywhere in the open doorway catches the bird. The
// doorway is all but clear there (an alpha of 8, above the game's click threshold of 6), its own
// dark showing through.
constexpr int kCuckooLeft = 4, kCuckooTop = 16;
Picture cuckoo()
{
    Picture p(kCuckooLeft + 48, kCuckooTop + 40);
    for (int y = 0; y < kDoorHeight; ++y)
        for (int x = 0; x < kDoorWidth; ++x)
            p.at(x, y) = rgba(20, 12, 8, 8);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            double cover = 0;
            // The tail, down to the left.
            const double tx = px - 4, ty = py - 30;
            const double along = (tx * 0.8 + ty * 0.6), across = (-tx * 0.6 + ty * 0.8);
            if (along > -2 && along < 18 && std::abs(across) < 4)
                c = rgba(84, 74, 66), cover = 1;
            // The body.
            const double body = std::hypot((px - 22) / 15.0, (py - 26) / 11.0);
            if (body < 1) {
                c = rgba(118, 106, 92);
                if (py > 26 && px > 20)
                    c = (static_cast<int>(py) / 2) % 2 ? rgba(226, 214, 186) : rgba(92, 80, 66);
                if (std::hypot((px - 18) / 10.0, (py - 23) / 6.0) < 1)
                    c = rgba(78, 66, 54);
                cover = inside((body - 1) * 12);
            }
            // The head.
            const double head = std::hypot(px - 34, py - 13) - 8;
            if (head < 0.5) {
                c = rgba(124, 112, 98);
                cover = std::max(cover, inside(head));
                if (std::hypot(px - 36.5, py - 11.5) < 2)
                    c = rgba(16, 12, 10);
            }
            // The beak, wide open: two yellow wedges to the right.
            const double bx = px - 41;
            if (bx >= 0 && bx < 7 && ((py > 10 - bx * 0.5 && py < 13 - bx * 0.2) || (py > 14 + bx * 0.2 && py < 16 + bx * 0.4)))
                c = rgba(232, 184, 52), cover = 1;
            // The feet on the perch.
            if (y >= 36 && (std::abs(px - 20) < 1.5 || std::abs(px - 26) < 1.5))
                c = rgba(196, 140, 60), cover = 1;
            if (cover > 0)
                p.at(kCuckooLeft + x, kCuckooTop + y) = tone::over(p.at(kCuckooLeft + x, kCuckooTop + y), tone::withAlpha(c, cover));
        }
    return p;
}

// A small brass key, 36 x 36, lying aslant: a ring bow at the top left, the shank down to the
// bottom right and its bit.
Picture clockWallKey()
{
    Picture p(36, 36);
    const double k = std::sqrt(0.5);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double ring = std::abs(std::hypot(px - 9, py - 9) - 5.5);
            const double along = (px - 9 + py - 9) * k, across = (px - py) * k;
            bool on = ring < 2.2 || (along > 5 && along < 34 && std::abs(across) < 1.8);
            on = on || (along > 24 && along < 31 && across > 1 && across < 7);
            if (on)
                p.at(x, y) = mix(rgba(226, 184, 84), rgba(150, 108, 40), 0.5 + 0.5 * std::sin(along * 0.4 + across));
        }
    return p;
}

// A note rolled up and tied with red thread, 36 x 36: a cream roll lying aslant, its end curling.
Picture clockWallNote()
{
    Picture p(36, 36);
    const double k = std::sqrt(0.5);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double along = (px - 4 + py - 32) * k, across = (px - 4 - (py - 32)) * k;
            // Along the roll from (4, 32) to the top right, 9 across.
            if (along > -20 && along < 20 && std::abs(across - 22) < 6) {
                const double shade = 0.75 + 0.25 * std::cos((across - 22) / 6 * kPi / 2);
                std::uint32_t c = scaled(rgba(240, 228, 200), shade);
                if (std::abs(along) < 2)
                    c = rgba(184, 40, 36);
                // The writing showing through at the roll's end.
                if (along > 14 && (static_cast<int>(across * 2) % 3) == 0)
                    c = rgba(80, 64, 70);
                p.at(x, y) = c;
            }
        }
    return p;
}

// A railway ticket, 36 x 36: a buff card 32 x 20 with a green band, a punched hole and printing.
Picture ticket()
{
    Picture p(36, 36);
    for (int y = 8; y < 28; ++y)
        for (int x = 2; x < 34; ++x) {
            std::uint32_t c = rgba(222, 200, 150);
            if (y >= 12 && y < 17)
                c = rgba(60, 120, 84);
            if ((y == 20 || y == 23) && x > 7 && x < 28 && (x / 3) % 3 != 2)
                c = rgba(70, 56, 42);
            if (std::hypot(x - 29.5, y - 23.5) < 2)
                c = 0;
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintCuckoos(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Cuckoos/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", clockWallRoom());
    ok = writePng(images + "door.png", clockWallDoor()) && ok;
    ok = writePng(images + "stand.png", stand()) && ok;
    ok = writePng(images + "cuckoo.png", cuckoo()) && ok;
    ok = writePng(images + "key.png", clockWallKey()) && ok;
    ok = writePng(images + "note.png", clockWallNote()) && ok;
    ok = writePng(images + "ticket.png", ticket()) && ok;
    return ok;
}
