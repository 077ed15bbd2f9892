// The pictures of the puzzle room "VillageHall", the row of busts in the village hall of Wren
// Lane, into GameData/_Locations/Puzzles/VillageHall/Images/ where the room's image list names
// them:
//
//   background.png      the hall, 845 x 768: sage distemper above a brown dado, a picture rail,
//                       two gas brackets, the floorboards; three oak plinths in a row along the
//                       wall, each with a brass name plate; a small trestle table at the front
//                       left
//   bust_vicar.png      the Reverend's plaster bust, 140 x 220, bald, in his clerical bands
//   bust_poet.png       the poet's bust, 140 x 220, curly-headed, a loose bow at his throat
//   bust_founder.png    the foundress's bust, 140 x 220, a lace collar; her head broken off at
//                       the neck, which gapes dark and hollow
//   spectacles.png      the Reverend's steel spectacles, 140 x 80
//   wreath.png          the poet's gilt laurel wreath, 140 x 80
//   head.png            the foundress's plaster head, hair in a bun, 140 x 115
//   embers.png          the red glow in the hollow neck, 30 x 12
//   glint_strip.png     a golden gleam sweeping over the head once it sits again: six frames
//                       of 80 x 100 in a row, the first one empty
//   minute_book.png     the plinth's drawer pulled out on the Society's minute book, its edges
//                       burnt, 96 x 46
//
// The pieces and the busts share one frame: a piece's picture laid with its top left on its
// bust's top left sits where it belongs (the spectacles on the eyes, the wreath on the brow, the
// head on the neck), which is also where the room shows a piece's faint preview. Computed from
// formulas, so the same build always writes the same bytes.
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

// The plinths' middles, the top of a bust's picture on its plinth (the room's objects.ini).
constexpr int kPlinthX[3] = {180, 422, 664};
constexpr int kPlinthTop = 345, kPlinthFoot = 606;
// The bust's frame: its head's middle and radii, the neck's half width.
constexpr double kHeadX = 70, kHeadY = 60, kHeadRx = 30, kHeadRy = 38, kNeck = 17;
// The floor meets the wall here.
constexpr int kVillageHallFloorY = 560;

// Plaster lit from the upper left, for a surface whose normal leans (nx, ny) (each -1 to 1).
std::uint32_t plaster(double nx, double ny, double k = 1.0)
{
    const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    const double lambert = std::max(0.0, -0.45 * nx - 0.55 * ny + 0.7 * nz);
    return scaled(rgba(236, 230, 216), std::clamp((0.5 + 0.55 * lambert) * k, 0.0, 1.0));
}

// Oak of the plinths and the table, the grain running across, k its brightness.
std::uint32_t villageHallOak(double x, double y, double k = 1.0)
{
    const double grain = 0.5 + 0.5 * std::sin(y * 0.5 + 2.5 * std::sin(x / 37.0) + std::sin(x / 9.0 + y / 23.0));
    return scaled(mix(rgba(132, 92, 54), rgba(104, 70, 40), grain), k);
}

// The plaster of an ellipsoid (centre, radii) at a point, or nothing outside it; out is the
// pixel's cover.
std::uint32_t ellipsoid(double px, double py, double cx, double cy, double rx, double ry, double& cover)
{
    const double nx = (px - cx) / rx, ny = (py - cy) / ry;
    const double d = std::hypot(nx, ny);
    cover = inside((d - 1) * std::min(rx, ry));
    return plaster(nx * 0.9, ny * 0.9);
}

// A face's features cut into the plaster about the head's middle: the brows, the eyes' hollows,
// the nose's shade and the mouth.
std::uint32_t features(double px, double py, std::uint32_t c)
{
    const double dx = std::abs(px - kHeadX);
    if (dx > 6 && dx < 17 && std::abs(py - (kHeadY - 8) + 0.02 * (dx - 11) * (dx - 11)) < 1.2)
        c = scaled(c, 0.72);  // the brows
    if (std::hypot((dx - 12) / 5.0, (py - kHeadY + 1) / 2.5) < 1)
        c = scaled(c, 0.8);  // the eyes' hollows
    if (px > kHeadX + 1 && px < kHeadX + 5 && py > kHeadY && py < kHeadY + 14)
        c = scaled(c, 0.82);  // the nose's shade
    if (dx < 7 && std::abs(py - (kHeadY + 21) + 0.04 * dx * dx) < 1.0)
        c = scaled(c, 0.7);  // the mouth
    return c;
}

enum class VillageHallSitter { Vicar, Poet, Founder };

// A plaster bust, 140 x 220: a round socle, the shoulders and chest, the neck and (but for the
// foundress, broken off) the head with its sitter's hair and dress.
Picture bust(VillageHallSitter who)
{
    Picture p(140, 220);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The socle: a short round foot, wider at the bottom.
            if (py >= 192 && py < 219) {
                const double half = 26 + (py - 192) * 0.4;
                const double u = (px - 70) / half;
                if (std::abs(u) < 1)
                    c = withAlpha(plaster(u * 0.8, (py > 214 ? 0.6 : -0.1), 0.9), inside(std::abs(px - 70) - half));
            }
            // The shoulders and chest: the top of a wide ellipsoid, cut level above the socle.
            double cover = 0;
            if (py < 194) {
                const std::uint32_t chest = ellipsoid(px, py, 70, 166, 66, 54, cover);
                if (cover > 0)
                    c = tone::over(c, withAlpha(chest, cover));
            }
            // The neck: a column, its top hidden in the head (or broken off).
            const double neckTop = who == VillageHallSitter::Founder ? 100 + 3 * std::sin(px * 0.9) + 2 * std::sin(px * 2.3) : 80;
            if (std::abs(px - 70) < kNeck + 0.5 && py >= neckTop && py < 124) {
                const double u = (px - 70) / kNeck;
                c = tone::over(c, withAlpha(plaster(u * 0.85, -0.05, 0.95), inside(std::abs(px - 70) - kNeck)));
            }
            if (who == VillageHallSitter::Founder) {
                // The break gapes: a dark hollow inside the neck's rim.
                if (std::hypot((px - 70) / 13.0, (py - 101) / 4.0) < 1)
                    c = rgba(40, 28, 24);
                // A lace collar round the base of the neck: a scalloped band.
                const double band = 122 + 3 * std::cos((px - 70) * 0.6);
                if (std::abs(px - 70) < 40 && py > 112 && py < band && cover > 0)
                    c = mix(c, scaled(c, 0.8), 0.5 + 0.5 * std::sin(px * 1.3) * std::sin(py * 1.3));
            } else {
                // The head.
                double head = 0;
                std::uint32_t face = ellipsoid(px, py, kHeadX, kHeadY, kHeadRx, kHeadRy, head);
                if (head > 0) {
                    face = features(px, py, face);
                    if (who == VillageHallSitter::Vicar && py < kHeadY - 4 && std::abs(px - kHeadX) > 22)
                        face = scaled(face, 0.85 + 0.1 * std::sin(py * 1.7));  // hair above the ears
                    c = tone::over(c, withAlpha(face, head));
                }
                if (who == VillageHallSitter::Poet) {
                    // Curls all over the crown: small round knobs along the top of the head.
                    for (int k = 0; k < 9; ++k) {
                        const double a = 3.14159265 * (0.1 + 0.8 * k / 8.0);
                        const double cx = kHeadX - std::cos(a) * (kHeadRx - 2), cy = kHeadY - 12 - std::sin(a) * (kHeadRy - 4);
                        double curl = 0;
                        const std::uint32_t knob = ellipsoid(px, py, cx, cy, 9, 8, curl);
                        if (curl > 0)
                            c = tone::over(c, withAlpha(scaled(knob, 0.92), curl));
                    }
                    // A loose bow at his throat.
                    const double bx = std::abs(px - 70), by = py - 117;
                    if (bx < 16 && std::abs(by) < 3 + bx * 0.35)
                        c = plaster((px - 70) / 30, by / 12, 0.9);
                } else if (who == VillageHallSitter::Vicar) {
                    // His bands: two short tabs hanging from the collar.
                    if (py > 114 && py < 140 && std::abs(std::abs(px - 70) - 5) < 4)
                        c = plaster(0.3 * ((px - 70) > 0 ? 1 : -1), 0.1, 1.05);
                    if (py > 106 && py < 115 && std::abs(px - 70) < 19)
                        c = plaster((px - 70) / 30.0, -0.3, 0.9);  // the collar
                }
            }
            p.at(x, y) = c;
        }
    return p;
}

// The Reverend's spectacles, 140 x 80: two steel rims about the eyes' places, a bridge and the
// sides running back to the ears; the glass barely tinted.
Picture spectacles()
{
    Picture p(140, 80);
    const std::uint32_t steel = rgba(52, 54, 64);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            for (const double ex : {kHeadX - 12, kHeadX + 12}) {
                const double d = std::hypot(px - ex, py - (kHeadY - 1));
                if (d < 8.5)
                    c = withAlpha(rgba(210, 226, 250), 0.3);
                if (std::abs(d - 9) < 1.5)
                    c = withAlpha(steel, inside(std::abs(d - 9) - 1.0));
            }
            // The bridge over the nose.
            if (std::abs(px - kHeadX) < 3.5 && std::abs(py - (kHeadY - 4) - 0.15 * (px - kHeadX) * (px - kHeadX)) < 1.0)
                c = steel;
            // The sides, back to the ears.
            const double side = std::abs(px - kHeadX);
            if (side > 20.5 && side < 32 && std::abs(py - (kHeadY - 2) + (side - 21) * 0.15) < 1.0)
                c = steel;
            p.at(x, y) = c;
        }
    return p;
}

// The poet's laurel wreath, 140 x 80: gilt leaves round the brow, their points running back
// from the middle of the forehead, each leaf shaded along its vein.
Picture wreath()
{
    Picture p(140, 80);
    constexpr double kCx = kHeadX, kCy = kHeadY - 24, kRx = 36, kRy = 11;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // Leaves along the front half of the ring and a little round the sides, in pairs.
            for (int k = 0; k <= 18; ++k) {
                const double t = -0.35 + (3.14159265 + 0.7) * k / 18.0;
                const double lx = kCx + kRx * std::cos(t), ly = kCy + kRy * std::sin(t);
                for (const double side : {-1.0, 1.0}) {
                    // Each leaf leans out from the ring, pointing away from the forehead's middle.
                    const double tx = -std::sin(t) * kRx, ty = std::cos(t) * kRy;
                    const double tl = std::hypot(tx, ty);
                    double ux = tx / tl, uy = ty / tl;
                    if (std::cos(t) > 0) {
                        ux = -ux;
                        uy = -uy;
                    }
                    const double ox = lx + side * 3 * -uy, oy = ly + side * 3 * ux;
                    const double along = (px - ox) * ux + (py - oy) * uy;
                    const double across = -(px - ox) * uy + (py - oy) * ux - side * 2;
                    const double e = std::hypot(along / 7.0, across / 2.8);
                    if (e < 1) {
                        const std::uint32_t leaf = mix(rgba(232, 196, 96), rgba(150, 110, 40), std::abs(across) / 2.8 * 0.7 + 0.3 * (side > 0));
                        c = withAlpha(leaf, inside((e - 1) * 2.8));
                    }
                }
            }
            p.at(x, y) = c;
        }
    return p;
}

// The foundress's head, 140 x 115: plaster, her hair drawn back into a bun on the crown, the
// broken neck below it ragged where it matches the bust's.
Picture head()
{
    Picture p(140, 115);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // Down over the bust's broken rim, so that nothing of the hollow shows once it sits.
            const double neckBottom = 110 + 3 * std::sin(px * 0.9) + 2 * std::sin(px * 2.3);
            if (std::abs(px - 70) < kNeck + 0.5 && py > 80 && py < neckBottom) {
                const double u = (px - 70) / kNeck;
                c = withAlpha(plaster(u * 0.85, -0.05, 0.95), inside(std::abs(px - 70) - kNeck));
            }
            double cover = 0;
            std::uint32_t face = ellipsoid(px, py, kHeadX, kHeadY, kHeadRx - 1, kHeadRy - 1, cover);
            if (cover > 0) {
                face = features(px, py, face);
                // The hair drawn back in waves over the top of the head.
                if (py < kHeadY - 14 || std::abs(px - kHeadX) > 24)
                    face = scaled(face, 0.88 + 0.08 * std::sin((px - kHeadX) * 0.8 + py * 0.3));
                c = tone::over(c, withAlpha(face, cover));
            }
            double bun = 0;
            const std::uint32_t knot = ellipsoid(px, py, kHeadX, kHeadY - 38, 15, 12, bun);
            if (bun > 0 && py < kHeadY - 30)
                c = tone::over(c, withAlpha(scaled(knot, 0.93 + 0.06 * std::sin(px * 1.1 + py)), bun));
            p.at(x, y) = c;
        }
    return p;
}

// The glow of the smoulder deep in the hollow neck, 30 x 12.
Picture embers()
{
    Picture p(30, 12);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot((x + 0.5 - 15) / 13.0, (y + 0.5 - 6) / 4.5);
            const double flicker = 0.8 + 0.2 * hash01(x / 2, y / 2);
            p.at(x, y) = withAlpha(mix(rgba(255, 170, 60), rgba(200, 40, 10), smooth(0.0, 0.9, d)), std::max(0.0, 1 - d) * flicker);
        }
    return p;
}

// A gleam running down over the mended head, 6 frames of 80 x 100 side by side: frame 0 is
// empty, then a soft golden band slants across the head from top left to bottom right.
Picture glintStrip()
{
    constexpr int kW = 80, kH = 100;
    Picture p(kW * 6, kH);
    for (int f = 1; f < 6; ++f)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // Inside the head's outline (the frame lies over it, 30 left and 10 up of its
                // middle's place in the bust's frame less the head's radii).
                const double d = std::hypot((px - 40) / (kHeadRx - 2), (py - 50) / (kHeadRy - 2));
                if (d >= 1)
                    continue;
                const double band = (px + py) - (-20 + 36.0 * f);
                const double a = std::max(0.0, 1 - std::abs(band) / 12.0) * 0.7 * (1 - d * d);
                // Warm, so that it shows on the white plaster.
                p.at(f * kW + x, y) = withAlpha(rgba(255, 206, 110), std::floor(a * 32) / 32);
            }
    return p;
}

// The plinth's drawer pulled out, 96 x 46: its oak front at the bottom and, lying in it, the
// Society's minute book, its edges burnt black and brown.
Picture minuteBook()
{
    Picture p(96, 46);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The drawer's sides and its inside, seen from a little above.
            if (py >= 8 && py < 30)
                c = std::abs(px - 48) > 44 ? villageHallOak(px, py, 0.8) : rgba(58, 40, 24);
            // The book: dark green cloth, its top edge burnt ragged, the pages' edge showing.
            const double burnt = 12 + 3 * std::sin(px * 0.7) + 2 * hash01(x, 3);
            if (px > 16 && px < 80 && py > burnt && py < 30) {
                c = mix(rgba(44, 70, 52), rgba(30, 50, 36), hash01(x / 3, y / 3));
                if (py < burnt + 3)
                    c = mix(rgba(30, 18, 12), rgba(180, 80, 20), hash01(x, y) * 0.6);
                if (px > 74)
                    c = rgba(214, 204, 176);
            }
            // The drawer's front with its brass knob.
            if (py >= 30 && py < 46) {
                c = villageHallOak(px, py, py < 32 ? 1.2 : 0.9);
                if (std::hypot(px - 48, py - 38) < 3.5)
                    c = rgba(200, 160, 76);
            }
            p.at(x, y) = c;
        }
    return p;
}

// The hall.
Picture hall()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Sage distemper, a little mottled, darker towards the ceiling.
            std::uint32_t c = scaled(mix(rgba(160, 174, 146), rgba(146, 160, 134), hash01(x / 6, y / 6)), 0.85 + 0.15 * smooth(0, 300, py));
            if (std::abs(py - 84) < 5)
                c = villageHallOak(px, py, 0.8);  // the picture rail
            // The dado: a rail, then boards standing side by side down to the floor.
            if (py >= 470 && py < kVillageHallFloorY) {
                c = villageHallOak(py * 3, px, 0.75);
                if (x % 46 < 2)
                    c = rgba(60, 40, 24);
                if (py < 478)
                    c = villageHallOak(px, py, 1.05);
            }
            // Two gas brackets on the wall between the plinths: a brass arm and a frosted globe.
            for (const int gx : {301, 543}) {
                if (std::abs(px - gx) < 3 && py > 150 && py < 200)
                    c = rgba(170, 130, 60);
                const double g = std::hypot(px - gx, py - 140);
                if (g < 15)
                    c = mix(rgba(250, 246, 226), rgba(214, 206, 180), g / 15);
                else if (g < 80)
                    c = mix(c, rgba(250, 240, 200), 0.25 * (1 - g / 80));
            }
            // The floorboards, narrowing towards the wall.
            if (py >= kVillageHallFloorY) {
                const double depth = (py - kVillageHallFloorY) / (768.0 - kVillageHallFloorY);
                const int board = static_cast<int>(std::sqrt(py - kVillageHallFloorY) * 2.2);
                c = scaled(mix(rgba(120, 84, 52), rgba(100, 68, 40), hash01(board, x / 90)), 0.8 + 0.2 * depth);
                if (std::fmod(std::sqrt(py - kVillageHallFloorY) * 2.2, 1.0) < 0.08)
                    c = rgba(64, 44, 28);
            }
            // The plinths: a moulded cap, a panelled body, a plinth foot, each with its plate.
            for (const int cx : kPlinthX) {
                const double dx = std::abs(px - cx);
                if (py >= kPlinthTop && py < kPlinthTop + 16 && dx < 66)
                    c = villageHallOak(px, py, py < kPlinthTop + 4 ? 1.25 : 0.95);
                else if (py >= kPlinthTop + 16 && py < kPlinthFoot - 16 && dx < 55) {
                    c = villageHallOak(px, py, 0.85 - 0.25 * (dx / 55) * (dx / 55));
                    if (std::abs(dx - 42) < 1.5 || std::abs(py - (kPlinthTop + 32)) < 1.5 || std::abs(py - (kPlinthFoot - 32)) < 1.5)
                        if (dx < 43.5 && py > kPlinthTop + 30 && py < kPlinthFoot - 30)
                            c = villageHallOak(px, py, 0.55);
                } else if (py >= kPlinthFoot - 16 && py < kPlinthFoot && dx < 64)
                    c = villageHallOak(px, py, 0.7);
                // The brass name plate, its engraving a row of small dark strokes.
                if (dx < 36 && py >= 400 && py < 418) {
                    c = mix(rgba(206, 168, 84), rgba(160, 120, 50), (py - 400) / 18);
                    if (dx < 30 && py > 405 && py < 413 && hash01(x / 3, cx) > 0.45)
                        c = rgba(90, 64, 30);
                }
                // The bust's shadow on the wall behind.
                if (py > 150 && py < kPlinthTop && dx < 70) {
                    const double s = std::hypot((px - cx - 14) / 62.0, (py - 290) / 150.0);
                    if (s < 1)
                        c = scaled(c, 1 - 0.18 * (1 - s));
                }
            }
            // The trestle table at the front left: its top, its apron and two legs.
            if (px >= 60 && px < 330) {
                if (py >= 636 && py < 648)
                    c = villageHallOak(px, py, py < 639 ? 1.3 : 1.05);
                else if (py >= 648 && py < 662)
                    c = villageHallOak(px, py, 0.7);
                else if (py >= 662 && py < 764 && (std::abs(px - 82) < 7 || std::abs(px - 308) < 7))
                    c = villageHallOak(py, px, 0.75);
            }
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintVillageHall(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/VillageHall/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", hall());
    ok = writePng(images + "bust_vicar.png", bust(VillageHallSitter::Vicar)) && ok;
    ok = writePng(images + "bust_poet.png", bust(VillageHallSitter::Poet)) && ok;
    ok = writePng(images + "bust_founder.png", bust(VillageHallSitter::Founder)) && ok;
    ok = writePng(images + "spectacles.png", spectacles()) && ok;
    ok = writePng(images + "wreath.png", wreath()) && ok;
    ok = writePng(images + "head.png", head()) && ok;
    ok = writePng(images + "embers.png", embers()) && ok;
    ok = writePng(images + "glint_strip.png", glintStrip()) && ok;
    ok = writePng(images + "minute_book.png", minuteBook()) && ok;
    return ok;
}
