// The pictures of the puzzle room "HedgeDoor", the overgrown wicket in the rose garden's wall of
// 7 Wren Lane seen close up, into GameData/_Locations/Puzzles/HedgeDoor/Images/ where the room's
// image list names them:
//
//   background.png      the wall, 845 x 768: old brick under the hedge that has grown over its
//                       top and both sides, a round-arched stone frame round the doorway, grass
//                       and a flagstone path below, a nail in the brick right of the frame
//   door1..4.png        the doorway, 260 x 440, its arch clear: the oak wicket shut with its
//                       strap hinges, ring and escutcheon; then swung a third, two thirds and all
//                       the way open onto the sunny back lane behind the wall
//   branch1..3.png      three hedge branches grown across the door: over its arch, across its
//                       lock, and down over the nail on the right
//   keyhole.png         the wicket's escutcheon, 36 x 56, as the shut door shows it
//   key.png             the wicket's brass key hanging by its bow, 30 x 76
//   key_turn.png        the key in the keyhole seen from the front, four frames of 72 x 72 in a
//                       row, the keyhole in each middle: its bow up, then turned a third, two
//                       thirds and a quarter turn clockwise
//   paraffin_can.png    a red paraffin can lying in the lane outside, 96 x 64
//   hedgedoor_arrow.png the way back into the garden
//   (RoseGarden) wicket_open.png  the garden's wicket once this room has opened it, 70 x 140
//   (RoseGarden) wicket_shut.png  a clear picture, what the open wicket shows until then
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::channel;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::noise;
using tone::over;
using tone::scaled;
using tone::segment;
using tone::smooth;
using tone::withAlpha;

// The doorway in the wall: 260 x 440 from (292, 180), its top a half circle of radius 130.
constexpr int kDoorX = 292, kDoorY = 180, kDoorW = 260, kDoorH = 440;
constexpr double kArch = 130;
// The keyhole's round top in the room's picture (the middle of the key's frames).
constexpr int kHedgeDoorKeyholeX = 502, kHedgeDoorKeyholeY = 424;
// The nail the key hangs on, right of the stone frame.
constexpr int kHedgeDoorNailX = 641, kHedgeDoorNailY = 372;

// How far inside the doorway's outline a point of the doorway (u, v from its top left) lies;
// negative outside.
double insideDoorway(double u, double v)
{
    const double sides = std::min(u, kDoorW - u);
    const double bottom = kDoorH - v;
    if (v >= kArch)
        return std::min(sides, bottom);
    return std::min(kArch - std::hypot(u - kArch, v - kArch), bottom);
}

// Hedge leaves at (x, y): small dark leaves catching the light here and there.
std::uint32_t hedgeLeaves(double x, double y, int seed)
{
    const double n = 0.55 * noise(x, y, 9, seed) + 0.3 * noise(x, y, 4, seed + 5) + 0.15 * hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 2 + seed);
    std::uint32_t c = mix(rgba(22, 46, 22), rgba(70, 116, 48), std::floor(n * 6) / 6);
    if (n > 0.74)
        c = rgba(120, 160, 78);
    return c;
}

// The old brick of the wall at (x, y): 48 x 20 bricks, every other course half a brick along,
// weathered, with pale mortar.
std::uint32_t hedgeDoorBrick(int x, int y)
{
    const int row = y / 20;
    const int shift = row % 2 == 0 ? 0 : 24;
    const int u = (x + shift) % 48, v = y % 20;
    if (u >= 46 || v >= 18)
        return mix(rgba(168, 158, 140), rgba(140, 130, 114), std::floor(hash01(x / 3, y / 2) * 3) / 3);
    const int number = row * 31 + (x + shift) / 48;
    const std::uint32_t base = mix(rgba(150, 72, 52), rgba(118, 62, 48), hash01(number, 5));
    // The weathering in a few even steps, so that the picture packs small.
    const double weathered = std::floor(noise(x, y, 5, number) * 4) / 4;
    return mix(base, rgba(96, 86, 70), 0.5 * weathered * (0.4 + 0.6 * hash01(number, 9)));
}

// The sunny back lane behind the wall at (u, v) of the doorway: sky over a far hedge, a cart
// track of pale earth with grass down its middle.
std::uint32_t lane(double u, double v)
{
    const double far = 150 + 20 * noise(u, 0, 30, 4);
    if (v < far)
        return mix(rgba(214, 228, 236), rgba(236, 238, 224), v / far);
    if (v < 300)
        return mix(hedgeLeaves(u + 400, v, 3), rgba(150, 190, 110), 0.35);
    std::uint32_t c = mix(rgba(206, 184, 142), rgba(184, 160, 118), noise(u, v, 6, 8));
    if (std::abs(u - 130) < 5 + (v - 300) * 0.12 && noise(u, v, 4, 9) > 0.35)
        c = mix(c, rgba(126, 160, 80), 0.7);
    return c;
}

// The wall, 845 x 768.
Picture wall()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = hedgeDoorBrick(x, y);
            // The dressed stone round the doorway, 24 wide, in blocks.
            const double u = px - kDoorX, v = py - kDoorY;
            const double d = insideDoorway(u, v);
            if (d < 0 && d > -24 && v < kDoorH) {
                const double along = v >= kArch ? v : kArch - std::atan2(kArch - v, u - kArch) * 60;
                const int block = static_cast<int>(std::floor(along / 44 + (u > kDoorW / 2 ? 0.5 : 0)));
                c = mix(rgba(200, 184, 150), rgba(168, 152, 120), hash01(block, u > kDoorW / 2 ? 3 : 1) * 0.6 + 0.3 * noise(px, py, 6, 3));
                if (std::fmod(along + (u > kDoorW / 2 ? 22 : 0), 44.0) < 2)
                    c = rgba(130, 120, 100);
                c = scaled(c, 0.8 + 0.2 * smooth(-24, -16, d));
            }
            // Through the doorway, the lane behind the wall: what shows while the wicket's
            // pictures cross-fade.
            if (d >= 0)
                c = scaled(lane(u, v), 0.9);
            // The sill stone at the doorway's foot.
            if (py >= kDoorY + kDoorH && py < kDoorY + kDoorH + 14 && px > kDoorX - 30 && px < kDoorX + kDoorW + 30)
                c = mix(rgba(190, 176, 146), rgba(150, 138, 112), (py - kDoorY - kDoorH) / 14);
            // The grass at the wall's foot, and the flagstone path to the door.
            const double ground = 634 + 6 * std::sin(px / 37.0);
            if (py >= ground && !(py < kDoorY + kDoorH + 14 && px > kDoorX - 30 && px < kDoorX + kDoorW + 30)) {
                c = mix(rgba(58, 102, 40), rgba(104, 148, 60), std::floor((noise(px, py, 3, 11) * 0.7 + 0.3 * hash01(x / 2, y / 3)) * 5) / 5);
                const double t = (py - 634) / 134;
                const double left = kDoorX - 10 - 90 * t, right = kDoorX + kDoorW + 10 + 90 * t;
                if (px > left && px < right) {
                    const int stone = static_cast<int>((px - left) / ((right - left) / 3)) + 3 * static_cast<int>((py - 634) / 44);
                    c = mix(rgba(160, 156, 146), rgba(124, 120, 112), hash01(stone, 21) * 0.7 + 0.3 * noise(px, py, 5, 2));
                    if (std::fmod(px - left, (right - left) / 3) < 2 || std::fmod(py - 634, 44.0) < 2)
                        c = rgba(70, 90, 50);
                }
            }
            // The nail in the brick, the key's bow hangs on it.
            const double nail = std::hypot(px - kHedgeDoorNailX, py - kHedgeDoorNailY);
            if (nail < 3.5)
                c = nail < 2 ? rgba(120, 116, 110) : rgba(58, 52, 48);
            // The hedge over the wall's top and down both its sides, a shadow on the brick under it.
            const double top = 96 + 50 * noise(px, 0, 40, 7) + 14 * noise(px, 0, 9, 8);
            const double leftEdge = 104 + 60 * noise(0, py, 50, 9) + 14 * noise(0, py, 10, 10);
            const double rightEdge = 740 - 60 * noise(0, py, 50, 12) - 14 * noise(0, py, 10, 13);
            const double into = -std::min({py - top, px - leftEdge, rightEdge - px});
            if (into > 0 && py < ground + 20)
                c = hedgeLeaves(px, py, 1);
            else if (into > -18 && py < ground)
                c = scaled(c, 0.7 + 0.3 * smooth(0, 18, -into));
            // Afternoon light from the upper right.
            c = scaled(c, 0.85 + 0.2 * (px / 845.0) * (1 - py / 1400.0));
            p.at(x, y) = c;
        }
    return p;
}

// Oak planks at (u, v) of a leaf w wide: five vertical planks with dark joints and grain.
std::uint32_t planks(double u, double v, double w, double shade)
{
    const double plankW = w / 5;
    const int plank = std::clamp(static_cast<int>(u / plankW), 0, 4);
    const double inPlank = u - plank * plankW;
    std::uint32_t c = mix(rgba(122, 84, 50), rgba(96, 64, 38), hash01(plank, 17) * 0.7);
    const double grain = std::sin(inPlank * 0.9 + noise(u, v, 30, plank) * 8 + v * 0.02);
    c = mix(c, rgba(78, 52, 30), 0.25 * (0.5 + 0.5 * grain));
    if (inPlank < std::max(1.0, 2.5 * plankW / 52))
        c = rgba(44, 30, 20);
    return scaled(c, shade);
}

// The iron of a strap hinge on the shut door: a bar 12 high from the left edge to 150, ending
// in a round.
double hingeShare(double u, double v, double y)
{
    const double bar = std::max(std::abs(v - y) - 6, u - 140);
    const double round = std::hypot(u - 142, v - y) - 9;
    return inside(std::min(bar, round));
}

// The escutcheon at (x, y) around the keyhole (kx, ky): its iron plate, a shield 28 x 46 with a
// bevelled rim, and the keyhole through it, black. The plate's share comes back in share.
std::uint32_t escutcheon(double x, double y, double kx, double ky, double& share)
{
    const double dx = x - kx, dy = y - (ky + 6);
    const double plate = std::hypot(dx / 14, dy / 23) - 1;
    share = inside(plate * 14);
    std::uint32_t c = mix(rgba(66, 60, 56), rgba(36, 32, 30), smooth(-0.3, 0, plate));
    if (dx < -4 && dy < -6)
        c = mix(c, rgba(110, 104, 96), 0.5);
    const double hole = std::min(std::hypot(x - kx, y - ky) - 4.5, std::max(std::abs(x - kx) - 2.5, std::max(ky - y, y - (ky + 16))));
    if (hole < 0.5)
        c = mix(c, rgba(8, 6, 6), inside(hole));
    return c;
}

// The shut wicket, 260 x 440.
Picture doorShut()
{
    Picture p(kDoorW, kDoorH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            const double d = insideDoorway(u, v);
            if (d < -0.5)
                continue;
            std::uint32_t c = planks(u, v, kDoorW, 1.0);
            // The hinges' iron straps and their nails.
            for (const double hy : {100.0, 360.0}) {
                const double s = hingeShare(u, v, hy);
                if (s > 0)
                    c = mix(c, mix(rgba(40, 36, 34), rgba(70, 64, 60), smooth(hy - 6, hy + 6, 2 * hy - v)), s);
                for (const double nx : {20.0, 70.0, 120.0})
                    if (std::hypot(u - nx, v - hy) < 2.5)
                        c = rgba(96, 90, 84);
            }
            // The ring to pull it by, hanging from its stud under the escutcheon.
            const double ringU = kHedgeDoorKeyholeX - kDoorX, ringV = kHedgeDoorKeyholeY - kDoorY + 62;
            const double ring = std::abs(std::hypot(u - ringU, v - ringV) - 13);
            if (ring < 2.5)
                c = mix(c, rgba(46, 42, 40), inside(ring - 2));
            if (std::hypot(u - ringU, v - (ringV - 14)) < 4)
                c = rgba(60, 56, 52);
            double share = 0;
            const std::uint32_t iron = escutcheon(u + kDoorX, v + kDoorY, kHedgeDoorKeyholeX, kHedgeDoorKeyholeY, share);
            c = mix(c, iron, share);
            // The frame's shadow on the door's top and left.
            c = scaled(c, 0.6 + 0.4 * smooth(0, 14, d));
            p.at(x, y) = withAlpha(c, inside(-d));
        }
    return p;
}

// The wicket swung open by that angle (radians) from shut, away from the viewer on its left
// hinges: the lane behind, the leaf foreshortened to w cos(angle), its free edge nearer the
// middle of the view, its far end a little smaller.
Picture doorOpen(double angle)
{
    Picture p(kDoorW, kDoorH);
    const double edge = kDoorW * std::cos(angle);
    const double shrink = 26 * std::sin(angle);
    const double shade = 0.9 - 0.35 * std::sin(angle);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            const double d = insideDoorway(u, v);
            if (d < -0.5)
                continue;
            std::uint32_t c = lane(u, v);
            // The leaf: its top and bottom drawn in towards the free edge.
            const double t = edge > 0 ? u / edge : 1;
            const double topV = shrink * t, bottomV = kDoorH - shrink * t;
            if (u < edge && v > topV && v < bottomV) {
                const double along = u / std::max(1.0, edge) * kDoorW;
                c = planks(along, (v - topV) / (bottomV - topV) * kDoorH, kDoorW, shade);
                for (const double hy : {100.0, 360.0}) {
                    const double hv = topV + hy / kDoorH * (bottomV - topV);
                    if (std::abs(v - hv) < 5 && along < 150)
                        c = rgba(40, 36, 34);
                }
                // The leaf's thickness at its free edge, lit.
                if (u > edge - 5)
                    c = mix(rgba(170, 130, 88), rgba(140, 104, 66), (u - edge + 5) / 5);
            }
            c = scaled(c, 0.65 + 0.35 * smooth(0, 14, d));
            p.at(x, y) = withAlpha(c, inside(-d));
        }
    return p;
}

// Paints an ellipse about (cx, cy), half axes a along `turn` and b across it, with the colour
// from the place inside it (along, across, each -1 to 1).
template <typename Colour>
void hedgeDoorEllipse(Picture& p, double cx, double cy, double a, double b, double turn, Colour colour)
{
    const double ca = std::cos(turn), sa = std::sin(turn);
    const int r = static_cast<int>(std::ceil(std::max(a, b))) + 1;
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double along = (dx * ca + dy * sa) / a, across = (-dx * sa + dy * ca) / b;
            const double dist = std::hypot(along, across);
            const double share = std::clamp((1 - dist) * std::min(a, b) + 0.5, 0.0, 1.0);
            if (share > 0)
                p.at(x, y) = over(p.at(x, y), colour(along, across), share);
        }
}

// A hedge branch w x h along the polyline given: a woody stem 6 wide, side twigs off it both
// ways, and small dark leaves in pairs all along them.
Picture branch(int w, int h, const std::vector<std::array<double, 2>>& stem, int seed)
{
    Picture p(w, h);
    const std::uint32_t wood = rgba(92, 74, 56);
    struct Twig {
        double x0, y0, x1, y1, halfWidth;
    };
    std::vector<Twig> twigs;
    for (std::size_t i = 0; i + 1 < stem.size(); ++i) {
        const auto& a = stem[i];
        const auto& b = stem[i + 1];
        twigs.push_back({a[0], a[1], b[0], b[1], 3.0});
        // Three twigs off every stretch, to one side, the other and the first again.
        for (int k = 1; k <= 3; ++k) {
            const double mx = a[0] + (b[0] - a[0]) * k / 4, my = a[1] + (b[1] - a[1]) * k / 4;
            const double dir = std::atan2(b[1] - a[1], b[0] - a[0]) + ((k + static_cast<int>(i)) % 2 == 0 ? 0.75 : -0.75);
            const double len = 36 + 30 * hash01(seed * 5 + k, static_cast<int>(i));
            twigs.push_back({mx, my, mx + len * std::cos(dir), my + len * std::sin(dir), 1.5});
        }
    }
    // The wood first, then the leaves over it, two layers of them.
    for (const Twig& t : twigs)
        segment(p, t.x0, t.y0, t.x1, t.y1, t.halfWidth, wood);
    for (int pass = 0; pass < 2; ++pass) {
        int n = 0;
        for (const Twig& t : twigs) {
            const double len = std::hypot(t.x1 - t.x0, t.y1 - t.y0);
            const double dir = std::atan2(t.y1 - t.y0, t.x1 - t.x0);
            for (double s = 3 + pass * 4; s < len + 4; s += 8, ++n) {
                const double x = t.x0 + (t.x1 - t.x0) * s / len, y = t.y0 + (t.y1 - t.y0) * s / len;
                const double side = n % 2 == 0 ? 1 : -1;
                const double turn = dir + side * (0.5 + 0.6 * hash01(seed + n, pass));
                const double leafLen = 12 + 6 * hash01(n, seed);
                const double lx = x + std::cos(turn) * leafLen * 0.8, ly = y + std::sin(turn) * leafLen * 0.8;
                const std::uint32_t base = mix(rgba(30, 70, 28), rgba(74, 120, 46), hash01(n * 3, seed + pass));
                hedgeDoorEllipse(p, lx, ly, leafLen, 5.5 + 2.5 * hash01(n, seed + 7), turn, [&](double along, double across) {
                    std::uint32_t c = scaled(base, 0.85 + 0.25 * (-across));
                    if (std::abs(across) < 0.12 && along > -0.8)
                        c = mix(c, rgba(140, 170, 90), 0.5);
                    return c;
                });
            }
        }
    }
    // The stem itself shows between the leaves at its stretches' joints.
    for (std::size_t i = 0; i + 1 < stem.size(); ++i)
        segment(p, stem[i][0], stem[i][1], stem[i][0] + (stem[i + 1][0] - stem[i][0]) * 0.08,
            stem[i][1] + (stem[i + 1][1] - stem[i][1]) * 0.08, 3.0, wood);
    return p;
}

// The escutcheon alone, 36 x 56, its keyhole where the shut door's is.
Picture keyhole()
{
    Picture p(36, 56);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double share = 0;
            const std::uint32_t c = escutcheon(x + 0.5, y + 0.5, 18, 22, share);
            p.at(x, y) = withAlpha(c, share);
        }
    return p;
}

// Brass, lit by the share given (0 dark to 1 bright).
std::uint32_t hedgeDoorBrass(double light) { return mix(rgba(120, 84, 24), rgba(236, 196, 90), std::clamp(light, 0.0, 1.0)); }

// The key hanging by its bow, 30 x 76: the bow a ring about (15, 13), the shank down from it, the
// bit at its foot to the right.
Picture key()
{
    Picture p(30, 76);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double ring = std::abs(std::hypot(px - 15, py - 13) - 9) - 3.5;
            const double shank = std::max(std::abs(px - 15) - 2.5, std::max(22 - py, py - 70));
            const double bit = std::max(std::max(15 - px, px - 25), std::max(56 - py, py - 68));
            const double notch = std::max(std::max(19 - px, px - 25), std::max(61 - py, py - 63));
            const double d = std::min({ring, shank, std::max(bit, -notch)});
            if (d > 0.5)
                continue;
            p.at(x, y) = withAlpha(hedgeDoorBrass(0.75 - 0.4 * (px - 11) / 14), inside(d));
        }
    return p;
}

// The key in the keyhole seen from the front, four frames of 72 x 72 in a row: the shank's end
// round in the keyhole at each frame's middle, the bow a ring on its stem 22 out from it, up
// and then a third, two thirds and a whole quarter turn clockwise.
Picture keyTurn()
{
    constexpr int kFrame = 72;
    Picture p(kFrame * 4, kFrame);
    for (int f = 0; f < 4; ++f) {
        const double turn = f * kPi / 6;
        const double ux = std::sin(turn), uy = -std::cos(turn);
        for (int y = 0; y < kFrame; ++y)
            for (int x = 0; x < kFrame; ++x) {
                const double px = x + 0.5 - 36, py = y + 0.5 - 36;
                const double along = px * ux + py * uy, across = -px * uy + py * ux;
                const double ring = std::abs(std::hypot(along - 22, across) - 8) - 4;
                const double stem = std::max(std::abs(across) - 3, std::max(-along, along - 13));
                const double collar = std::hypot(px, py) - 6;
                const double d = std::min({ring, stem, collar});
                if (d > 0.5)
                    continue;
                // Lit from the upper left, whichever way it points.
                const double light = 0.65 - 0.012 * (px + py) + (collar < 0 ? 0.1 : 0);
                p.at(f * kFrame + x, y) = withAlpha(hedgeDoorBrass(light), inside(d));
            }
    }
    return p;
}

// A red paraffin can lying on its side in the lane, 96 x 64, its cap gone and a dark stain
// spread from its spout.
Picture paraffinCan()
{
    Picture p(96, 64);
    hedgeDoorEllipse(p, 34, 52, 34, 9, 0, [](double, double) { return rgba(60, 48, 36, 170); });
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The body, a rounded block from (24, 12) to (88, 52), lit along its top.
            const double bx = std::max(24 - px, px - 88), by = std::max(12 - py, py - 52);
            const double body = std::hypot(std::max(bx + 6, 0.0), std::max(by + 6, 0.0)) + std::min(std::max(bx, by) + 6, 0.0) - 6;
            // The spout's neck out of its left end, and its handle along the top.
            const double spout = std::max(std::abs(py - 22) - 5, std::max(10 - px, px - 26));
            const double handle = std::abs(std::hypot((px - 56) / 22, (py - 12) / 8) - 1) * 8 - 2;
            std::uint32_t c = 0;
            double share = 0;
            if (body < 0.5) {
                c = mix(rgba(214, 44, 36), rgba(130, 20, 20), smooth(12, 52, py));
                if (std::abs(py - 32) < 2)
                    c = scaled(c, 0.8);
                share = inside(body);
            } else if (spout < 0.5) {
                c = hedgeDoorBrass(0.5);
                share = inside(spout);
            } else if (handle < 0.5 && py < 14) {
                c = rgba(150, 26, 24);
                share = inside(handle);
            }
            if (share > 0)
                p.at(x, y) = over(p.at(x, y), withAlpha(c, 1.0), share);
        }
    return p;
}

Picture hedgeDoorArrow() { return leftArrowPlate(rgba(24, 40, 26, 210), rgba(190, 150, 80), rgba(236, 226, 186)); }

// The wicket as the rose garden shows it once this room has opened it, 70 x 140, laid over the
// garden's overgrown wicket (hedge_door.png) within the same outline: the branches gone and the
// door swung all the way open on the lane, this room's last door picture in small (each pixel
// the mean of the doorway's pixels it stands for); where the doorway's rounder arch leaves the
// small one's corners, the shade of the stone's reveal. The hedge beyond the wall still hangs
// over the rim, thinner than over the shut wicket.
Picture wicketOpen()
{
    const Picture open = doorOpen(kPi * 0.46);
    Picture p(70, 140);
    const double sx = static_cast<double>(kDoorW) / p.width, sy = static_cast<double>(kDoorH) / p.height;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 34.5;
            if (y < 30 && std::hypot(cx, (y - 30) * 1.15) >= 34)
                continue;
            double sum[3] = {}, weight = 0;
            int samples = 0;
            for (int v = static_cast<int>(y * sy); v < static_cast<int>((y + 1) * sy); ++v)
                for (int u = static_cast<int>(x * sx); u < static_cast<int>((x + 1) * sx); ++u, ++samples) {
                    const std::uint32_t c = open.argb[static_cast<std::size_t>(v * kDoorW + u)];
                    const double a = channel(c, 24) / 255.0;
                    for (int i = 0; i < 3; ++i)
                        sum[i] += a * channel(c, 16 - 8 * i);
                    weight += a;
                }
            std::uint32_t c = rgba(58, 52, 44);
            if (weight > 0)
                c = mix(c, rgba(static_cast<int>(sum[0] / weight), static_cast<int>(sum[1] / weight), static_cast<int>(sum[2] / weight)),
                    weight / samples);
            const double edge = std::min({static_cast<double>(x), 69.0 - x, static_cast<double>(y) + 6});
            if (hash01(x / 5, y / 5) * 12 - edge > 2)
                c = hash01(x, y) < 0.5 ? rgba(46, 92, 44) : rgba(30, 70, 34);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintHedgeDoor(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/HedgeDoor/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", wall());
    ok = writePng(images + "door1.png", doorShut()) && ok;
    ok = writePng(images + "door2.png", doorOpen(kPi / 5)) && ok;
    ok = writePng(images + "door3.png", doorOpen(kPi * 0.36)) && ok;
    ok = writePng(images + "door4.png", doorOpen(kPi * 0.46)) && ok;
    // Over the arch from the hedge on the left; across the lock from the right; down over the
    // nail from the right. In each picture's own pixels (the room's objects.ini places them).
    ok = writePng(images + "branch1.png", branch(380, 190, {{2, 40}, {120, 70}, {240, 110}, {370, 150}}, 1)) && ok;
    ok = writePng(images + "branch2.png", branch(400, 170, {{398, 40}, {280, 70}, {170, 90}, {40, 130}}, 2)) && ok;
    ok = writePng(images + "branch3.png", branch(240, 220, {{238, 30}, {150, 80}, {80, 130}, {10, 200}}, 3)) && ok;
    ok = writePng(images + "keyhole.png", keyhole()) && ok;
    ok = writePng(images + "key.png", key()) && ok;
    ok = writePng(images + "key_turn.png", keyTurn()) && ok;
    ok = writePng(images + "paraffin_can.png", paraffinCan()) && ok;
    ok = writePng(images + "hedgedoor_arrow.png", hedgeDoorArrow()) && ok;
    // The garden's pictures of the wicket once open: the open door, and the clear picture it
    // shows until then.
    const std::string garden = gameData + "/_Locations/Puzzles/RoseGarden/Images/";
    if (!ox3k_tools::cli::makeFolder(garden))
        return false;
    ok = writePng(garden + "wicket_open.png", wicketOpen()) && ok;
    ok = writePng(garden + "wicket_shut.png", Picture(4, 4)) && ok;
    return ok;
}
