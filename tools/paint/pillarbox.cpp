// The pictures of the puzzle room "PillarBox", the red pillar box on the pavement of Wren Lane
// seen close up, into GameData/_Locations/Puzzles/PillarBox/Images/ where the room's image list
// names them:
//
//   background.png      the box, 845 x 768: a red cast-iron pillar on a black foot, its domed
//                       cap, the posting slot under its hood, the enamel plate of collection
//                       times and the locked door with its keyhole on the right; a wall of
//                       yellow stock brick behind, the flagstones of the pavement below
//   door.png            the door shut, 220 x 260, as the background shows it: what takes the key
//   key_turn.png        the postman's key standing in the keyhole and turning half a turn: six
//                       frames of 80 x 80 in a row, the keyhole at (28, 24) of each; the last
//                       frame and a seventh would look alike, so the turn starts over seamlessly
//   key.png             the postman's brass key lying on the pavement, 88 x 32
//   key_held.png        the same key held by its bow, its tip to the upper left, 72 x 72: the
//                       picture the mouse carries
//   door_ajar.png, door_half.png, door_open.png
//                       the door unlocked and swinging out on its hinges on the left, a little,
//                       half way and wide open on the letters inside, 316 x 312 each from
//                       (224, 334) of the box: each covers the one before it whole
//   sealed_letter.png   the letter on top of the evening's post, sealed in black wax, 96 x 60
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The box: a cylinder about x 422 of radius 190, from the cap's rim down to its black foot.
constexpr double kBoxX = 422, kBoxR = 190, kCapRimY = 150, kFootY = 650, kPavementY = 700;
// The door: its rectangle, the corners' radius, and the keyhole on its right.
constexpr int kDoorX0 = 312, kDoorY0 = 360, kPillarBoxDoorW = 220, kPillarBoxDoorH = 260;
constexpr double kDoorCorner = 16;
constexpr double kKeyholeX = 501, kKeyholeY = 490;
// The opening door's pictures cover this part of the box.
constexpr int kPillarBoxFrameX0 = 224, kPillarBoxFrameY0 = 334, kPillarBoxFrameW = 316, kPillarBoxFrameH = 312;

// Signed distance to a rounded rectangle (negative inside).
double pillarBoxRoundedBox(double px, double py, double x0, double y0, double w, double h, double r)
{
    const double qx = std::abs(px - (x0 + w / 2)) - (w / 2 - r);
    const double qy = std::abs(py - (y0 + h / 2)) - (h / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// The box's red paint on the cylinder at x, lit from the front left, with a soft gleam.
std::uint32_t redPaint(double px, double k = 1.0)
{
    const double nx = std::clamp((px - kBoxX) / kBoxR, -1.0, 1.0);
    const double nz = std::sqrt(1 - nx * nx);
    const double lambert = std::max(0.0, -0.38 * nx + 0.92 * nz);
    const double gleam = std::pow(std::max(0.0, 1 - std::abs(nx + 0.35) * 5), 2);
    std::uint32_t c = scaled(rgba(200, 30, 34), std::clamp((0.3 + 0.75 * lambert) * k, 0.0, 1.2));
    return mix(c, rgba(255, 150, 140), 0.35 * gleam * k);
}

// The wall of yellow stock brick behind the box and the pavement's flagstones.
std::uint32_t pillarBoxStreet(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    if (py >= kPavementY) {
        // Flagstones in rows going away, their joints darker.
        const double depth = (py - kPavementY) / (768 - kPavementY);
        const double across = (px - 422) / (0.8 + depth) + 422;
        const double stone = hash01(static_cast<int>(across) / 120, static_cast<int>(py - kPavementY) / 30);
        std::uint32_t c = mix(rgba(150, 146, 138), rgba(124, 120, 114), stone);
        if (std::fmod(across + 1200, 120.0) < 2.5 || std::fmod(py - kPavementY, 30.0) < 1.5)
            c = rgba(88, 84, 80);
        return c;
    }
    constexpr int kW = 56, kH = 20;
    const int row = y / kH;
    const int shift = row % 2 == 0 ? 0 : kW / 2;
    const int u = (x + shift) % kW, v = y % kH;
    if (u >= kW - 3 || v >= kH - 3)
        return rgba(150, 140, 120);
    const double shade = hash01((x + shift) / kW, row);
    return mix(rgba(206, 180, 122), rgba(170, 142, 92), shade * 0.8 + hash01(x / 3, y / 3) * 0.2);
}

// The box as the background shows it at (x, y), the door included.
std::uint32_t boxAt(int x, int y, bool withDoor);

// The closed door's face at (px, py) of the box, or 0 outside it.
std::uint32_t closedDoor(double px, double py)
{
    const double d = pillarBoxRoundedBox(px, py, kDoorX0, kDoorY0, kPillarBoxDoorW, kPillarBoxDoorH, kDoorCorner);
    if (d > 0.5)
        return 0;
    std::uint32_t c = redPaint(px, 1.02);
    // Its raised rim: light on the upper left, shadow on the lower right.
    const double rim = -d;
    if (rim < 5) {
        const bool lit = (px - kDoorX0) + (py - kDoorY0) < (kDoorX0 + kPillarBoxDoorW - px) + (kDoorY0 + kPillarBoxDoorH - py);
        c = lit ? mix(c, rgba(255, 140, 130), 0.35) : scaled(c, 0.6);
    }
    // The sunk panel inside the rim.
    const double panel = pillarBoxRoundedBox(px, py, kDoorX0 + 22, kDoorY0 + 24, kPillarBoxDoorW - 44, kPillarBoxDoorH - 48, 10);
    if (std::abs(panel) < 2)
        c = panel < 0 ? scaled(c, 0.7) : mix(c, rgba(255, 140, 130), 0.25);
    // The keyhole's brass escutcheon, its slot dark.
    const double esc = std::hypot(px - kKeyholeX, py - kKeyholeY);
    if (esc < 15) {
        c = mix(rgba(214, 172, 86), rgba(140, 100, 40), smooth(6, 15, esc) * 0.6 + (py - kKeyholeY + 15) / 60);
        if (esc > 13.5)
            c = rgba(90, 62, 24);
        const bool round = std::hypot(px - kKeyholeX, py - kKeyholeY + 3) < 4.2;
        const bool slot = round || (std::abs(px - kKeyholeX) < 2 && py > kKeyholeY - 3 && py < kKeyholeY + 9);
        if (slot)
            c = rgba(16, 10, 8);
    }
    return tone::withAlpha(c, inside(d));
}

std::uint32_t boxAt(int x, int y, bool withDoor)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = pillarBoxStreet(x, y);
    const double dx = px - kBoxX;
    // The box's shadow on the wall to its right and on the pavement.
    if (py < kPavementY && dx > kBoxR - 10 && dx < kBoxR + 50 && py > 120)
        c = scaled(c, 0.7 + 0.3 * smooth(kBoxR - 10, kBoxR + 50, dx));
    if (py >= kPavementY && std::hypot(dx / (kBoxR + 40), (py - kPavementY - 8) / 30) < 1)
        c = scaled(c, 0.6);
    // The black foot, a little wider, sunk into the pavement.
    if (std::abs(dx) < kBoxR + 8 && py >= kFootY && py < kPavementY + 6) {
        const double nx = dx / (kBoxR + 8);
        c = scaled(rgba(46, 44, 44), 0.6 + 0.6 * std::sqrt(1 - nx * nx) * (1 - 0.2 * nx));
        if (py < kFootY + 4)
            c = rgba(90, 88, 86);
    }
    // The pillar.
    if (std::abs(dx) < kBoxR && py >= kCapRimY && py < kFootY)
        c = redPaint(px);
    // The cap's rim, wider, and the dome over it.
    if (std::abs(dx) < kBoxR + 14 && py >= kCapRimY - 4 && py < kCapRimY + 22) {
        c = redPaint(kBoxX + dx * kBoxR / (kBoxR + 14), py < kCapRimY + 4 ? 1.2 : 0.95);
        if (py > kCapRimY + 18)
            c = scaled(c, 0.6);
    }
    const double dome = std::hypot(dx / (kBoxR + 4), (py - kCapRimY) / 100);
    if (dome < 1 && py < kCapRimY - 4) {
        const double ny = (py - kCapRimY) / 100;
        c = redPaint(kBoxX + dx * kBoxR / (kBoxR + 4), 0.8 + 0.45 * (-ny) * (1 - dome * 0.6));
        c = withAlpha(c, 1.0);
        c = tone::over(pillarBoxStreet(x, y), c, inside((dome - 1) * 100));
    }
    // The hood over the posting slot and the slot's dark mouth.
    if (std::abs(dx) < 76 && py >= 194 && py < 204)
        c = redPaint(px, 1.25);
    if (std::abs(dx) < 70 && py >= 204 && py < 222)
        c = mix(rgba(14, 8, 8), rgba(40, 14, 14), (py - 204) / 18);
    // The enamel plate of collection times: white with black lines of lettering.
    if (std::abs(dx) < 66 && py >= 244 && py < 316) {
        c = std::abs(dx) > 63 || py < 247 || py > 312 ? rgba(40, 40, 44) : rgba(238, 236, 228);
        const int line = static_cast<int>(py - 256) / 12;
        if (py >= 256 && py < 304 && static_cast<int>(py - 256) % 12 < 4 && std::abs(dx) < 46 - line * 4 &&
            hash01(static_cast<int>(px) / 5, line) > 0.25)
            c = rgba(30, 30, 34);
    }
    // The cypher's raised ring below the plate.
    const double cypher = std::hypot(dx, py - 338);
    if (std::abs(cypher - 14) < 2)
        c = mix(redPaint(px), rgba(255, 150, 140), 0.3);
    // The door's hinges on the left.
    for (const double hy : {392.0, 588.0})
        if (px >= kDoorX0 - 8 && px < kDoorX0 + 4 && std::abs(py - hy) < 12)
            c = scaled(redPaint(px), px < kDoorX0 - 4 ? 0.6 : 0.85);
    if (withDoor) {
        const std::uint32_t door = closedDoor(px, py);
        if (door != 0)
            c = tone::over(c, door);
    }
    return c;
}

Picture background()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = boxAt(x, y, true);
    return p;
}

// The closed door alone, its rectangle cut from the box.
Picture door()
{
    Picture p(kPillarBoxDoorW, kPillarBoxDoorH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = closedDoor(kDoorX0 + x + 0.5, kDoorY0 + y + 0.5);
    return p;
}

// Brass lit by how squarely a face turns to the light (0 to 1).
std::uint32_t pillarBoxBrass(double lit) { return mix(rgba(96, 66, 22), rgba(246, 214, 120), std::clamp(lit, 0.0, 1.0)); }

// The key in the lock turned to angle a (radians) about its shank, which comes straight out of
// the door towards the viewer, seen a little from the upper left: its bow, a flat ring at the
// shank's end, rotates with it. Drawn three times over and averaged down.
Picture keyFrame(double angle)
{
    constexpr int kSize = 80, kScale = 3;
    constexpr double kHoleX = 28, kHoleY = 24;
    // How a point at depth z (towards the viewer) moves on the screen.
    constexpr double kDepthX = 0.35, kDepthY = 0.45;
    constexpr double kBowDepth = 30, kBowR = 15, kBowHole = 6, kShankR = 3.5;
    std::vector<std::uint32_t> fine(kSize * kScale * kSize * kScale, 0);
    std::vector<double> depth(fine.size(), -1e9);
    const auto splat = [&](double x, double y, double z, std::uint32_t c) {
        const int ix = static_cast<int>((kHoleX + x + kDepthX * z) * kScale);
        const int iy = static_cast<int>((kHoleY + y + kDepthY * z) * kScale);
        if (ix < 0 || iy < 0 || ix >= kSize * kScale || iy >= kSize * kScale)
            return;
        const std::size_t at = static_cast<std::size_t>(iy) * kSize * kScale + static_cast<std::size_t>(ix);
        if (z >= depth[at]) {
            depth[at] = z;
            fine[at] = c;
        }
    };
    const double ux = std::cos(angle), uy = std::sin(angle);
    // The shank: a round rod from the keyhole to the bow.
    for (double z = 0; z <= kBowDepth - kBowR + 1; z += 0.2)
        for (double t = 0; t < 2 * std::numbers::pi; t += 0.05) {
            const double lit = 0.5 + 0.5 * std::cos(t + 2.3);
            splat(kShankR * std::cos(t), kShankR * std::sin(t), z, pillarBoxBrass(lit * 0.9));
        }
    // The bow: a ring in the plane of the shank and the direction (ux, uy), 3 thick; its faces
    // lit by how squarely they turn to the viewer, its rim darker.
    const double face = std::abs(-uy * kDepthX + ux * kDepthY) * 0.8 + std::abs(uy * 0.3) + 0.25;
    for (double a = -kBowR; a <= kBowR; a += 0.2)
        for (double b = -kBowR; b <= kBowR; b += 0.2) {
            const double r = std::hypot(a, b);
            if (r > kBowR || r < kBowHole)
                continue;
            const bool rim = r > kBowR - 1.2 || r < kBowHole + 1.2;
            for (double t = -1.5; t <= 1.5; t += 0.5) {
                const double x = b * ux - t * uy, y = b * uy + t * ux, z = kBowDepth + a;
                splat(x, y, z, pillarBoxBrass(rim ? face * 0.6 : std::min(1.0, face + 0.1 * (a / kBowR))));
            }
        }
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int count = 0;
            std::array<double, 4> sum{};
            for (int sy = 0; sy < kScale; ++sy)
                for (int sx = 0; sx < kScale; ++sx) {
                    const std::size_t row = static_cast<std::size_t>(y * kScale + sy) * kSize * kScale;
                    const std::uint32_t c = fine[row + static_cast<std::size_t>(x * kScale + sx)];
                    if (c == 0)
                        continue;
                    ++count;
                    for (int i = 0; i < 3; ++i)
                        sum[static_cast<std::size_t>(i)] += tone::channel(c, 16 - 8 * i);
                }
            if (count == 0)
                continue;
            p.at(x, y) = rgba(static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count),
                255 * count / (kScale * kScale));
        }
    return p;
}

// Six frames of the half turn in a row.
Picture pillarBoxKeyTurn()
{
    constexpr int kFrames = 6, kSize = 80;
    Picture strip(kSize * kFrames, kSize);
    for (int f = 0; f < kFrames; ++f) {
        const Picture frame = keyFrame(std::numbers::pi / 2 + std::numbers::pi * f / kFrames);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                strip.at(f * kSize + x, y) = frame.argb[static_cast<std::size_t>(y * kSize + x)];
    }
    return strip;
}

// The key in profile at (u, v) of its own frame: the ring of its bow about (14, 0), the shank
// along v = 0 to u 72, the bit below its end. The alpha share and the colour.
std::uint32_t keyProfile(double u, double v)
{
    const double bow = std::hypot(u - 14, v);
    double d = std::abs(bow - 9.5) - 4.5;
    d = std::min(d, std::max({u - 74, 22 - u, std::abs(v) - 3}));
    d = std::min(d, std::max({u - 76, 60 - u, v - 11, -v}));
    // Two notches cut in the bit.
    if (v > 5 && (std::abs(u - 65) < 2 || std::abs(u - 71) < 1.5))
        d = std::max(d, 0.5);
    if (d > 0.5)
        return 0;
    const double lit = 0.75 - 0.05 * v + 0.25 * (d > -1.5 ? -1 : 0);
    return withAlpha(pillarBoxBrass(lit), inside(d));
}

Picture keyLying()
{
    Picture p(88, 32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Its shadow on the flagstones, down and to the right, under the key.
            const double shadow = tone::channel(keyProfile(px - 5, py - 17), 24) / 255.0;
            p.at(x, y) = tone::over(withAlpha(rgba(20, 16, 12), 0.4 * shadow), keyProfile(px - 2, py - 14));
        }
    return p;
}

// The key held by its bow, the tip of its bit to the upper left: the key along the diagonal.
Picture keyHeld()
{
    Picture p(72, 72);
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // From the picture's corner, back along the key's length.
            const double dx = 66 - (x + 0.5), dy = 66 - (y + 0.5);
            const double u = dx * c + dy * s, v = -dx * s + dy * c;
            p.at(x, y) = keyProfile(u, v);
        }
    return p;
}

// The box's inside behind the door: dark iron, the evening's letters in a heap on its floor.
std::uint32_t insideBox(double px, double py)
{
    std::uint32_t c = mix(rgba(26, 14, 12), rgba(58, 32, 26), (py - kDoorY0) / kPillarBoxDoorH);
    c = scaled(c, 0.75 + 0.5 * smooth(kDoorX0, kDoorX0 + 80, px));
    // The letters: envelopes lying askew, each its own shade of cream or blue.
    for (int i = 0; i < 9; ++i) {
        const double cx = kDoorX0 + 30 + 22 * i + 12 * hash01(i, 3), cy = 590 - 22 * hash01(i, 5) - (i % 3) * 9;
        const double a = (hash01(i, 7) - 0.5) * 0.6;
        const double u = (px - cx) * std::cos(a) + (py - cy) * std::sin(a);
        const double v = -(px - cx) * std::sin(a) + (py - cy) * std::cos(a);
        if (std::abs(u) < 34 && std::abs(v) < 18) {
            const std::uint32_t cream = mix(rgba(240, 232, 210), rgba(218, 204, 176), hash01(i, 9));
            const std::uint32_t paper = i % 4 == 1 ? rgba(190, 206, 226) : cream;
            c = scaled(paper, 0.55 + 0.35 * smooth(kDoorY0 + 120, kDoorY0 + kPillarBoxDoorH, py));
            if (std::abs(v) > 16.5 || std::abs(u) > 32.5)
                c = scaled(c, 0.7);
        }
    }
    return c;
}

// The box with its door swung out by angle a (radians) on its hinges at the door's left edge:
// the door's near edge grows as it comes towards the viewer; past a right angle its inner face
// shows, to the left of the hinges.
std::uint32_t openedAt(int x, int y, double a)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = boxAt(x, y, false);
    const double hole = pillarBoxRoundedBox(px, py, kDoorX0, kDoorY0, kPillarBoxDoorW, kPillarBoxDoorH, kDoorCorner);
    if (hole < 0.5)
        c = tone::over(c, withAlpha(insideBox(px, py), inside(hole)));
    const double width = kPillarBoxDoorW * std::cos(a);
    const double u = (px - kDoorX0) / width;
    if (u < 0 || u > 1 || std::abs(width) < 1)
        return c;
    const double grow = 1 + 0.18 * std::sin(a) * u;
    const double midY = kDoorY0 + kPillarBoxDoorH / 2.0;
    const double dy = (py - midY) / grow;
    // The door's own coordinates, as if shut.
    const double doorX = kDoorX0 + u * kPillarBoxDoorW, doorY = midY + dy;
    const double d = pillarBoxRoundedBox(doorX, doorY, kDoorX0, kDoorY0, kPillarBoxDoorW, kPillarBoxDoorH, kDoorCorner);
    if (d > 0.5)
        return c;
    std::uint32_t face;
    if (width > 0) {
        face = scaled(closedDoor(doorX, doorY), 0.55 + 0.45 * std::cos(a));
    } else {
        // The inner face: bare iron, the lock's box where the keyhole is.
        face = mix(rgba(92, 80, 76), rgba(70, 60, 58), hash01(static_cast<int>(doorX) / 4, static_cast<int>(doorY) / 4) * 0.4);
        if (std::abs(doorX - kKeyholeX) < 18 && std::abs(doorY - kKeyholeY) < 30)
            face = rgba(60, 50, 46);
        face = scaled(face, 0.7 + 0.3 * u);
    }
    // The door's thickness along its free edge, seen as it swings.
    if (u > 1 - 8 * std::abs(std::sin(a)) / std::abs(width))
        face = scaled(redPaint(px), 0.5);
    return tone::over(c, withAlpha(face, inside(d)));
}

Picture doorFrame(double degrees)
{
    Picture p(kPillarBoxFrameW, kPillarBoxFrameH);
    const double a = degrees * std::numbers::pi / 180;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = openedAt(kPillarBoxFrameX0 + x, kPillarBoxFrameY0 + y, a) | 0xFF000000u;
    return p;
}

// The letter on top of the heap: a cream envelope, an address in a slanting hand, sealed in
// black wax.
Picture sealedLetter()
{
    Picture p(96, 60);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = pillarBoxRoundedBox(px, py, 2, 4, 92, 52, 2);
            if (d > 0.5)
                continue;
            std::uint32_t c = mix(rgba(246, 238, 214), rgba(226, 214, 186), py / 60);
            // Three lines of the address, slanting.
            for (int line = 0; line < 3; ++line) {
                const double base = 24 + 9 * line - (px - 30) * 0.04;
                if (px > 26 + 6 * line && px < 84 - 10 * line && std::abs(py - base) < 1.1 + 0.8 * std::sin(px * 0.9 + line))
                    c = rgba(40, 36, 60);
            }
            // The black wax seal, a little glossy.
            const double seal = std::hypot(px - 16, py - 16);
            if (seal < 9) {
                c = mix(rgba(30, 28, 30), rgba(10, 8, 10), seal / 9);
                if (std::hypot(px - 13, py - 13) < 2.5)
                    c = rgba(120, 118, 124);
            }
            if (d > -1.5)
                c = scaled(c, 0.8);
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

} // namespace

bool paintPillarBox(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/PillarBox/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", background());
    ok = writePng(images + "door.png", door()) && ok;
    ok = writePng(images + "key_turn.png", pillarBoxKeyTurn()) && ok;
    ok = writePng(images + "key.png", keyLying()) && ok;
    ok = writePng(images + "key_held.png", keyHeld()) && ok;
    ok = writePng(images + "door_ajar.png", doorFrame(16)) && ok;
    ok = writePng(images + "door_half.png", doorFrame(58)) && ok;
    ok = writePng(images + "door_open.png", doorFrame(114)) && ok;
    ok = writePng(images + "sealed_letter.png", sealedLetter()) && ok;
    return ok;
}
