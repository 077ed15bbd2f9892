// The pictures of the puzzle room "NumberNine", the neighbours' parlour at 9 Wren Lane, into
// GameData/_Locations/Puzzles/NumberNine/Images/ where the room's image list names them:
//
//   background.png      the parlour, 845 x 768: rose-striped paper, the brick chimney breast it
//                       shares with number 7 next door, its mantelshelf with a small clock and
//                       the cold grate below, a stone hearth, a green carpet, an armchair on the
//                       left and a birdcage on its stand on the right
//   gap.png             the hole in the chimney breast where a brick has come out, sooty and
//                       lit red from the flue behind, 44 x 22
//   hole_spot.png       the same brick's place as a plain mask, 48 x 26: what the room takes the
//                       brick on, never drawn
//   brick.png           the loose brick, 44 x 22
//   canary_strip.png    the canary on its perch: five frames of 48 x 40 in a row, sitting, then
//                       lifting its head and singing with a note above it
//
// The brick's place in the chimney breast is a brick of its coursing (the room's objects.ini
// puts the gap, the mask and the brick set back there). Computed from formulas, so the same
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
using tone::withAlpha;

// The chimney breast and its bricks: 44 x 22 with their joints, every other course half a
// brick along (the missing brick is the one at 462, 242, in the twelfth course).
constexpr int kBreastX0 = 290, kBreastX1 = 570, kMantelY = 380, kFloorY = 570;
constexpr int kBrickW = 44, kBrickH = 22;

// A brick's face at (u, v) inside it (0 .. w, 0 .. h), its own shade from its number.
std::uint32_t brickFace(double u, double v, int number)
{
    const std::uint32_t base = mix(rgba(164, 74, 52), rgba(128, 56, 42), hash01(number, 17));
    const double edge = std::min({u, v, kBrickW - 2 - u, kBrickH - 2 - v});
    return scaled(mix(base, rgba(110, 50, 38), hash01(static_cast<int>(u) / 3 + number, static_cast<int>(v) / 3) * 0.35), 0.85 + 0.15 * smooth(0, 3, edge));
}

// The brickwork of the chimney breast at (x, y): mortar joints 2 wide between bricks.
std::uint32_t brickwork(int x, int y)
{
    const int row = y / kBrickH;
    const int shift = row % 2 == 0 ? 0 : kBrickW / 2;
    const int u = (x + shift) % kBrickW, v = y % kBrickH;
    if (u >= kBrickW - 2 || v >= kBrickH - 2)
        return rgba(176, 164, 146);
    return brickFace(u, v, row * 31 + (x + shift) / kBrickW);
}

// The parlour.
Picture numberNineParlour()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Rose-striped paper: pale stripes and dusky ones, a small sprig on the pale.
            const bool pale = (x / 18) % 2 == 0;
            std::uint32_t c = pale ? rgba(224, 196, 190) : rgba(196, 152, 150);
            if (pale && std::hypot(std::fmod(px, 36.0) - 9, std::fmod(py + (x / 36 % 2) * 24, 48.0) - 24) < 3)
                c = rgba(170, 110, 116);
            // The skirting board.
            if (py >= kFloorY - 24 && py < kFloorY)
                c = mix(rgba(96, 64, 44), rgba(72, 46, 30), (py - (kFloorY - 24)) / 24);
            // The green carpet with a border of dark red.
            if (py >= kFloorY) {
                c = mix(rgba(54, 92, 64), rgba(44, 78, 54), hash01(x / 4, y / 4));
                const double border = std::min(py - kFloorY, 845 - px);
                if (std::abs(border - 18) < 6)
                    c = rgba(120, 40, 40);
            }
            // The chimney breast in brick, up to the ceiling.
            if (px >= kBreastX0 && px < kBreastX1 && py < kFloorY)
                c = brickwork(x, y);
            // The cold grate under the mantel: a black opening, bars of iron, grey ash.
            if (px >= 350 && px < 510 && py >= 430 && py < kFloorY) {
                c = mix(rgba(24, 20, 20), rgba(40, 34, 32), (py - 430) / 140);
                if (py > 500 && py < 540 && std::fmod(px, 14.0) < 4)
                    c = rgba(60, 58, 60);
                if (py >= 540 && py < 556)
                    c = mix(rgba(150, 146, 140), rgba(110, 106, 100), hash01(x / 2, y / 2));
            }
            // The mantelshelf, its edge catching the light, and the little clock on it.
            if (px >= kBreastX0 - 14 && px < kBreastX1 + 14 && py >= kMantelY && py < kMantelY + 16)
                c = mix(rgba(236, 230, 220), rgba(180, 172, 160), (py - kMantelY) / 16);
            const double clock = std::hypot(px - 430, py - 350);
            if (px >= 410 && px < 450 && py >= 340 && py < kMantelY)
                c = rgba(92, 58, 36);
            if (clock < 14)
                c = clock < 12 ? rgba(244, 238, 220) : rgba(200, 160, 76);
            if (clock < 11 && ((std::abs(px - 430) < 1 && py < 350 && py > 341) || (std::abs(py - 350) < 1 && px > 430 && px < 437)))
                c = rgba(30, 26, 24);
            // The stone hearth in front of the grate.
            if (px >= 320 && px < 540 && py >= kFloorY && py < kFloorY + 40)
                c = mix(rgba(190, 184, 172), rgba(150, 144, 134), hash01(x / 6, y / 6) * 0.6 + (py - kFloorY) / 80);
            // The armchair on the left: its back, its arms, its seat, in worn red plush.
            const std::uint32_t plush = mix(rgba(150, 48, 52), rgba(120, 36, 40), hash01(x / 3, y / 3));
            if (std::hypot((px - 140) / 90, (py - 420) / 80) < 1 && py < 470)
                c = scaled(plush, 0.9);
            if (px >= 50 && px < 230 && py >= 470 && py < 560)
                c = plush;
            for (const int ax : {60, 220})
                if (std::abs(px - ax) < 22 && py >= 440 && py < 560)
                    c = scaled(plush, 1.1 - 0.004 * (py - 440));
            if (py >= 560 && py < 640 && (std::abs(px - 70) < 5 || std::abs(px - 210) < 5))
                c = rgba(70, 44, 28);
            // The birdcage's stand: a brass pole on a round foot.
            if (std::abs(px - 702) < 3 && py > 390 && py < 660)
                c = rgba(190, 150, 70);
            if (std::hypot((px - 702) / 40, (py - 662) / 8) < 1)
                c = rgba(170, 130, 60);
            // The cage: a brass ring at the foot, a dome of thin bars over a pale back.
            const double cageX = px - 702;
            if (py >= 250 && py < 390 && std::abs(cageX) < 60) {
                const double top = 250 + 60 - std::sqrt(std::max(0.0, 3600 - cageX * cageX));
                if (py >= top) {
                    if (std::fmod(px - 642, 10.0) < 1.5 || py > 382)
                        c = rgba(196, 158, 76);
                    else
                        c = mix(c, rgba(250, 244, 220), 0.25);
                }
            }
            // The perch across the cage.
            if (py >= 338 && py < 342 && std::abs(cageX) < 50)
                c = rgba(120, 84, 50);
            // Lamplight from the right, the corners dim.
            const double light = std::exp(-std::hypot((px - 600) / 1.2, py - 300) / 700.0);
            c = mix(rgba(0, 0, 0), c, 0.55 + 0.55 * light);
            p.at(x, y) = c;
        }
    return p;
}

// The hole where the brick came out, 44 x 22: the mortar bed broken, soot round the rim, the flue
// behind it dark and lit red from below.
Picture gap()
{
    Picture p(kBrickW, kBrickH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double edge = std::min({px, py, kBrickW - 2 - px, kBrickH - 2 - py});
            std::uint32_t c = mix(rgba(40, 20, 16), rgba(120, 40, 20), smooth(6, 22, py) * 0.8);
            c = mix(rgba(18, 14, 14), c, smooth(0, 5, edge));
            p.at(x, y) = withAlpha(c, inside(-edge - 0.5 + 1));
        }
    return p;
}

// The brick's place as a mask, 48 x 26: one solid colour, a little larger than the brick.
Picture holeSpot()
{
    Picture p(kBrickW + 4, kBrickH + 4);
    for (auto& px : p.argb)
        px = rgba(128, 128, 128);
    return p;
}

// The loose brick, 44 x 22, mortar still on two of its edges.
Picture brick()
{
    Picture p(kBrickW, kBrickH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            std::uint32_t c = brickFace(u, v, 7);
            // Its mortar on the right and bottom edges, where the breast's own joints lie.
            if (u > kBrickW - 2 || v > kBrickH - 2)
                c = rgba(176, 164, 146);
            p.at(x, y) = c;
        }
    return p;
}

// The canary on its perch, 5 frames of 48 x 40 side by side: a yellow bird facing left, its
// head rising frame by frame and its beak opening, a note floating up beside it.
Picture canaryStrip()
{
    constexpr int kW = 48, kH = 40;
    Picture p(kW * 5, kH);
    for (int f = 0; f < 5; ++f)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double lift = 1.5 * f;
                std::uint32_t c = 0;
                // The body, the tail behind it, the head.
                if (std::hypot((px - 26) / 11, (py - 28) / 8) < 1)
                    c = mix(rgba(250, 220, 60), rgba(220, 180, 30), (py - 20) / 16);
                if (px > 33 && px < 44 && std::abs(py - 31 - (px - 33) * 0.3) < 2)
                    c = rgba(200, 160, 30);
                const double hx = 18, hy = 20 - lift;
                if (std::hypot(px - hx, py - hy) < 7)
                    c = rgba(252, 226, 70);
                if (std::hypot(px - (hx - 2), py - (hy - 1)) < 1.3)
                    c = rgba(20, 20, 20);
                // The beak, opening as the song rises.
                const double open = 0.5 * f;
                if (px > hx - 12 && px < hx - 6) {
                    const double t = (hx - 6 - px) / 6;
                    if (std::abs(py - (hy + 1) + open * t * 2) < 1.2 * (1 - t) + 0.3 || std::abs(py - (hy + 1) - open * t * 2) < 1.2 * (1 - t) + 0.3)
                        c = rgba(236, 150, 60);
                }
                // The feet on the perch at the bottom.
                if (py > 35 && py < 38 && (std::abs(px - 24) < 1 || std::abs(px - 29) < 1))
                    c = rgba(200, 130, 90);
                // A note rising in the later frames.
                if (f >= 2) {
                    const double nx = 6, ny = 14 - 3 * (f - 2);
                    if (std::hypot((px - nx) / 2.5, (py - ny) / 2) < 1 || (std::abs(px - nx - 2) < 0.8 && py > ny - 9 && py < ny))
                        c = rgba(60, 50, 70);
                }
                p.at(f * kW + x, y) = c;
            }
    return p;
}

} // namespace

bool paintNumberNine(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/NumberNine/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", numberNineParlour());
    ok = writePng(images + "gap.png", gap()) && ok;
    ok = writePng(images + "hole_spot.png", holeSpot()) && ok;
    ok = writePng(images + "brick.png", brick()) && ok;
    ok = writePng(images + "canary_strip.png", canaryStrip()) && ok;
    return ok;
}
