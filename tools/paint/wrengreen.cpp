// The pictures of the village green at the end of Wren Lane (the room "WrenGreen", below
// GameData/_Locations/Rooms/WrenGreen/Images/) and of the street's way on to it, painted as the
// other rooms are: leaves in clumps, soft shades of noise, shapes with smoothed edges. Computed
// from formulas, so the same build always writes the same bytes.
//
//   (WrenGreen) background.png      the green at dusk, 845 x 768
//   (WrenGreen) bird_table.png      the bird table on its post, its two feeders empty, 120 x 220
//   (WrenGreen) fountain.png        the stone drinking fountain, dry, 200 x 180
//   (WrenGreen) old_oak.png         the old oak and the bench under it, 220 x 420
//   (WrenGreen) green_arrow.png     the way back into the lane
//   (WrenGreen) chapel.png          the little chapel on the far left, its window lit, 76 x 150
//   (WrenGreen) manor_left.png      the manor house's lit window on the left, 34 x 44
//   (WrenGreen) manor_right.png     the manor house's lit window on the right, 34 x 44
//   (WrenGreen) standing_stones.png a ring of small stones on the far rise, 100 x 40
//   (WrenGreen) scoreboard.png      the cricket scoreboard on its legs, its plates gone, 90 x 110
//   (WrenGreen) glasshouse.png      a small glasshouse on a low brick wall, its panes misted, 190 x 100
//   (WrenGreen) overgrown_hedge.png an overgrown hedge, its branches sprawling, 170 x 100
//   (WrenStreet) to_the_green.png   the lane's way on to the green, an arrow pointing right
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::box;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::noise;
using tone::over;
using tone::scaled;
using tone::segment;
using tone::smooth;

constexpr int kGreenHorizon = 300;
// The manor house on the horizon, left of the path (its windows at 150 and 230, 225 down).
constexpr int kManorLeft = 120, kManorRight = 292, kManorEaves = 210;

// The colour laid over c on the share of the pixel a shape at signed distance d covers (inside
// negative), its edge smoothed.
std::uint32_t lay(std::uint32_t c, std::uint32_t colour, double d) { return over(c, colour, inside(d)); }

// A leaf of a clump of foliage at (px, py), or 0 where none is: two grids of small leaves w x h
// apart, the second half a cell off the first, each cell holding its leaf, turned at random, as
// often as `density` (0 to 1) says. A leaf is shaded from `dark` to `light` by the light falling
// there (0 to 1), its own hue and its lit side.
std::uint32_t greenLeaf(double px, double py, double w, double h, double density, double light, int seed,
    std::uint32_t dark, std::uint32_t bright)
{
    for (int grid = 0; grid < 2; ++grid) {
        const double gx = px + grid * w / 2, gy = py + grid * h / 2;
        const int cx = static_cast<int>(std::floor(gx / w)), cy = static_cast<int>(std::floor(gy / h));
        if (hash01(cx * 3 + 31 * grid + seed, cy) >= density)
            continue;
        const double lx = gx - (cx + 0.5) * w, ly = gy - (cy + 0.5) * h;
        const double turn = hash01(cx + seed, cy + 17 * grid) * kPi;
        const double u = lx * std::cos(turn) + ly * std::sin(turn), v = -lx * std::sin(turn) + ly * std::cos(turn);
        if (std::hypot(u / (w * 0.58), v / (h * 0.4)) > 1)
            continue;
        const double own = hash01(cx + 7 * seed, cy + 3 + grid);
        return mix(dark, bright, std::clamp(light * (0.55 + 0.45 * own) + 0.12 * u / w - 0.1 * v / h, 0.0, 1.0));
    }
    return 0;
}

// Bark in furrows running down, lit by k.
std::uint32_t greenBark(double across, double along, double k)
{
    const double furrow = std::abs(std::sin(across * 0.55 + 0.9 * std::sin(along / 21)));
    std::uint32_t c = mix(rgba(56, 44, 34), rgba(118, 96, 72), std::pow(furrow, 0.6));
    c = mix(c, rgba(84, 96, 64), 0.3 * noise(across, along, 7, 41));
    return scaled(c, k);
}

// Planed wood with its grain along x (or y when upright), light k.
std::uint32_t greenWood(double px, double py, bool upright, double k)
{
    const double along = upright ? py : px, across = upright ? px : py;
    const double grain = 0.5 + 0.5 * std::sin(across * 1.4 + 2.2 * std::sin(along * 0.05 + across * 0.3));
    return scaled(mix(rgba(138, 98, 62), rgba(104, 72, 44), 0.7 * grain + 0.3 * noise(along, across, 5, 43)), k);
}

// Pale weathered stone with a fine grain, light k.
std::uint32_t greenStone(double px, double py, double k)
{
    const double grain = 0.55 * noise(px, py, 7, 51) + 0.25 * noise(px, py, 2.5, 52) + 0.2 * hash01(static_cast<int>(px * 7), static_cast<int>(py * 5));
    return scaled(mix(rgba(138, 132, 122), rgba(176, 170, 158), grain), k);
}

// The green at dusk: the sky fading to the glow of the west over a far line of trees with a few
// roofs among them, the manor house against the sky, the grass darkening towards the front and a
// gravel path across it.
std::uint32_t greenAt(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    const double t = std::clamp(py / kGreenHorizon, 0.0, 1.0);
    std::uint32_t c = mix(rgba(58, 72, 124), rgba(228, 160, 120), t * t);
    if (py < kGreenHorizon + 2) {
        // A few far roofs, gabled, and the trees in rounded crowns along the horizon.
        for (const auto& [left, right, eaves] : {std::array<double, 3>{330, 404, 262}, std::array<double, 3>{566, 650, 258},
                 std::array<double, 3>{758, 830, 266}}) {
            const double middle = (left + right) / 2, ridge = eaves - (right - left) * 0.32;
            const double roof = std::max(py - kGreenHorizon, std::max(std::abs(px - middle) - (right - left) / 2,
                ridge + std::abs(px - middle) * 0.64 - py));
            c = lay(c, mix(rgba(56, 50, 62), rgba(72, 62, 70), noise(px, py, 6, 5)), roof);
        }
        const double crowns = kGreenHorizon - 22 - 20 * std::abs(std::sin(px / 47.0)) - 12 * std::abs(std::sin(px / 19.0 + 1))
            - 10 * noise(px, 0, 40, 3);
        const double leaves = 0.6 * noise(px, py, 6, 7) + 0.4 * noise(px, py, 2.5, 8);
        std::uint32_t trees = mix(rgba(30, 50, 40), rgba(58, 84, 58), leaves);
        trees = mix(trees, rgba(150, 110, 90), 0.35 * smooth(crowns + 10, crowns, py));  // the west's glow on their tops
        c = lay(c, trees, crowns - py + 2 * noise(px, py, 3, 9));
    }
    // The manor house: walls of coursed stone, a slated hipped roof and two chimneys; its two lit
    // windows are things of their own.
    if (py < kGreenHorizon + 2 && px > kManorLeft - 40 && px < kManorRight + 40) {
        const double middle = (kManorLeft + kManorRight) / 2.0;
        const double chimneys = std::min(std::abs(px - kManorLeft - 34), std::abs(px - kManorRight + 34)) - 6;
        c = lay(c, scaled(mix(rgba(110, 76, 62), rgba(92, 64, 56), noise(px, py, 4, 11)), py < kManorEaves - 52 ? 0.8 : 1.0),
            std::max(chimneys, std::max(kManorEaves - 56 - py, py - kManorEaves + 30)));
        const double roof = std::max(std::max(kManorEaves - 36 - py, py - kManorEaves), std::abs(px - middle) - 96 + (kManorEaves - py) * 1.3);
        const double slate = std::fmod(kManorEaves - py, 6.0);
        c = lay(c, scaled(mix(rgba(60, 54, 62), rgba(78, 70, 78), noise(px, py, 5, 12)), slate < 1 ? 0.75 : 1.0), roof);
        if (px > kManorLeft - 1 && px < kManorRight + 1 && py >= kManorEaves) {
            const int course = static_cast<int>((py - kManorEaves) / 9);
            const double along = px + (course % 2) * 11;
            const double joint = std::min(std::fmod(py - kManorEaves, 9.0), std::fmod(along, 22.0));
            std::uint32_t wall = scaled(mix(rgba(124, 102, 90), rgba(104, 84, 76), 0.5 * hash01(static_cast<int>(along / 22), course)
                + 0.5 * noise(px, py, 3, 13)), 0.85 + 0.2 * smooth(kManorEaves, kManorEaves + 20, py));
            wall = mix(rgba(82, 70, 66), wall, smooth(0, 1.5, joint));
            c = lay(c, wall, std::max(std::abs(px - middle) - (kManorRight - kManorLeft) / 2.0, kManorEaves - py));
        }
    }
    if (py >= kGreenHorizon) {
        // The grass in fine blades, darker towards the front, with soft patches.
        const double depth = (py - kGreenHorizon) / 468.0;
        const double blade = 0.9 + 0.12 * hash01(x, static_cast<int>(py / (1.5 + 3 * depth))) + 0.1 * (noise(px, py, 14, 15) - 0.5);
        std::uint32_t grass = scaled(mix(rgba(96, 134, 78), rgba(58, 96, 50), depth), blade);
        // The gravel path, widening towards the front, its edges soft.
        const double half = 20 + depth * 90, mid = 430 + (py - kGreenHorizon) * 0.35;
        const std::uint32_t gravel = rgba(172 + static_cast<int>(18 * hash01(x, y)) + static_cast<int>(10 * noise(px, py, 3, 16)), 162, 140);
        grass = lay(grass, gravel, std::abs(px - mid) - half + 1.5 * (noise(px, py, 4, 17) - 0.5));
        c = lay(c, grass, kGreenHorizon - py);
    }
    return c;
}

Picture green()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = greenAt(x, y);
    return p;
}

// A bird table, 120 x 220: a little shingled roof over a tray on a post, a feeder hung empty at
// each side of it.
Picture birdTable()
{
    Picture p(120, 220);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, cx = px - 60;
            std::uint32_t c = 0;
            // The foot, the post and the roof's two posts.
            c = lay(c, greenWood(px, py, false, 0.7), std::max(std::abs(cx) - (22 - (py - 200) * 0.2), 200 - py));
            c = lay(c, greenWood(px, py, true, 0.75 + 0.3 * (cx + 5) / 10), std::max(std::abs(cx) - 5, 78 - py));
            for (int side : {-1, 1})
                c = lay(c, greenWood(px, py, true, 0.85), std::max(std::abs(cx - side * 40) - 3, std::abs(py - 50) - 21));
            // The tray, its rim lit.
            c = lay(c, greenWood(px, py, false, py < 72 ? 0.7 : 1.0), std::max(std::abs(cx) - 52, std::abs(py - 75) - 5));
            // The roof, shingled in rows.
            const double row = std::fmod(py, 6.0);
            c = lay(c, scaled(mix(rgba(104, 70, 44), rgba(84, 56, 36), noise(px, py, 4, 21)), row < 1.2 ? 0.7 : 1.0 - 0.02 * row),
                std::max(std::abs(cx) - 12 - py * 1.6, py - 30));
            // The two feeders, clear tubes with a green cap, hung on their wires.
            for (int side : {-1, 1}) {
                const double fx = cx - side * 40;
                c = lay(c, rgba(64, 64, 66), std::max(std::abs(fx) - 0.6, std::abs(py - 33) - 3));
                c = lay(c, scaled(rgba(52, 110, 64), 1.15 - (py - 36) / 12), box(px, py, 60 + side * 40 - 8, 36, 60 + side * 40 + 8, 42));
                const double glass = 1 - std::abs(fx) / 7;
                c = lay(c, mix(rgba(150, 172, 172, 230), rgba(214, 232, 232, 200), glass), box(px, py, 60 + side * 40 - 7, 42, 60 + side * 40 + 7, 68));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The stone drinking fountain, 200 x 180: a basin on a pillar, its spout dry, the tap gone.
Picture greenFountain()
{
    Picture p(200, 180);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, cx = px - 100;
            // Lit from the left: each rounded part a little lighter left of its middle.
            const auto lit = [&](double half) { return 1.02 - 0.12 * std::clamp(cx / half, -1.0, 1.0); };
            std::uint32_t c = 0;
            c = lay(c, greenStone(px, py, 0.88 * lit(30)), std::max(std::abs(cx) - 30, 110 - py));                      // the foot
            c = lay(c, greenStone(px, py, lit(22)), std::max(std::abs(cx) - 22, py - 72));                           // the pillar
            c = lay(c, greenStone(px, py, 0.82 * lit(28)), std::max(std::abs(cx) - 28, std::abs(py - 10) - 4));      // its cap
            c = lay(c, rgba(60, 56, 52), std::hypot(cx, py - 40) - 6);                                                // the socket
            // The basin, its lip lit, dry mud in it.
            c = lay(c, greenStone(px, py, (py < 78 ? 1.1 : 0.95) * lit(96)), std::max(std::abs(cx) - 96 + (py - 70) * 0.6, std::abs(py - 90) - 20));
            c = lay(c, mix(rgba(102, 90, 64), rgba(84, 74, 54), noise(px, py, 4, 23)), std::max(std::abs(cx) - 86, std::abs(py - 76) - 4));
            p.at(x, y) = c;
        }
    }
    return p;
}

// The old oak, 220 x 420: a broad crown of leaves in clumps over a gnarled trunk, a bench at its
// foot.
Picture oldOak()
{
    Picture p(220, 420);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, cx = px - 110;
            std::uint32_t c = 0;
            // The trunk, swaying a little and spreading at its foot, and a low branch.
            const double sway = std::sin(py / 30) * 6, half = 16 + std::max(0.0, py - 360) * 0.4;
            const double n = std::clamp((cx + sway) / half, -1.0, 1.0);
            c = lay(c, greenBark(cx + sway + 200, py, 0.6 + 0.45 * std::max(0.0, -0.5 * n + 0.85 * std::sqrt(1 - n * n))),
                std::max(std::abs(cx + sway) - half, 180 - py));
            // The crown: a ragged mass of shade with leaves over it, lit from the west at the top
            // left.
            const double r = std::hypot(cx / 105, (py - 130) / 125) + 0.16 * (noise(px, py, 16, 25) - 0.5);
            const double light = std::clamp(0.62 - 0.3 * cx / 105 - 0.4 * (py - 130) / 125, 0.0, 1.0) * (0.65 + 0.35 * noise(px, py, 12, 26));
            c = lay(c, mix(rgba(30, 58, 30), rgba(50, 86, 46), noise(px, py, 8, 27)), (r - 0.93) * 100);
            if (r < 1.06) {
                const double density = r < 0.9 ? 0.9 : 0.9 * (1.06 - r) / 0.16;
                if (const std::uint32_t leaf = greenLeaf(px, py, 9, 7, density, light, 3, rgba(34, 68, 32), rgba(100, 144, 66)))
                    c = leaf;
            }
            // The bench, in front of the trunk's right: its back of two slats, the seat, the legs.
            for (const double top : {326.0, 334.0, 342.0})
                c = lay(c, greenWood(px, py, false, py < top + 1 ? 1.1 : 0.95), box(px, py, 130, top, 218, top + 5));
            c = lay(c, greenWood(px, py, false, py < 354 ? 1.15 : 0.8), box(px, py, 130, 352, 218, 360));
            for (const double leg : {140.0, 210.0})
                c = lay(c, rgba(60, 60, 64), box(px, py, leg - 3, 326, leg + 3, 400));
            p.at(x, y) = c;
        }
    }
    segment(p, 130, 201, 150, 225, 3.6, rgba(86, 66, 48));  // the low branch out over the bench
    return p;
}

// The chapel, 76 x 150: a grey stone nave under a steep slated roof, a bell-cote on top, a
// pointed window glowing in coloured glass.
Picture chapel()
{
    Picture p(76, 150);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, cx = px - 38;
            std::uint32_t c = 0;
            // The bell-cote, its opening dark, its cap.
            c = lay(c, greenStone(px, py, 0.85), std::max(std::abs(cx) - 7, py - 24));
            c = lay(c, rgba(40, 36, 40), std::max(std::abs(cx) - 3, std::abs(py - 16) - 5));
            c = lay(c, rgba(70, 66, 70), std::max(std::abs(cx) - 8 + py * 0.5, py - 8));
            // The nave, its stones lit from the left.
            c = lay(c, greenStone(px, py, 0.95 - 0.15 * cx / 36), std::max(std::abs(cx) - 36, 60 - py));
            // The roof, in rows of slates.
            const double row = std::fmod(py - 22, 5.0);
            c = lay(c, scaled(mix(rgba(66, 60, 70), rgba(80, 74, 82), noise(px, py, 3, 31)), row < 1 ? 0.7 : 1.0),
                std::max(std::abs(cx) - (py - 22) * 0.95, std::max(22 - py, py - 63)));
            // The pointed window: four panes of coloured glass, lit from inside, leaded.
            const double wy = py - 78;
            const double arch = std::hypot(std::abs(cx) + 8, wy - 14) - 20;
            const double window = std::max({std::abs(cx) - 12, std::min(12 - wy, arch), std::abs(wy - 25) - 25});
            const std::uint32_t glass[] = {rgba(230, 70, 60), rgba(70, 120, 230), rgba(240, 200, 70), rgba(80, 190, 110)};
            std::uint32_t pane = scaled(glass[(cx < 0 ? 0 : 1) + (wy < 28 ? 0 : 2)], 0.9 + 0.15 * noise(px, py, 4, 33));
            pane = lay(pane, rgba(40, 36, 36), std::min(std::abs(cx), std::abs(wy - 28)) - 0.8);
            c = lay(c, pane, window);
            c = lay(c, greenWood(px, py, true, 0.6), std::max(std::abs(cx) - 8, 126 - py));  // the door
            p.at(x, y) = c;
        }
    }
    return p;
}

// One of the manor's lit windows, 34 x 44: a sash window glowing warm behind its bars.
Picture manorWindow(double warmth)
{
    Picture p(34, 44);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool frame = x < 3 || x >= 31 || y < 3 || y >= 41;
            const bool bar = std::abs(x - 16.5) < 1.2 || std::abs(y - 21.5) < 1.2;
            p.at(x, y) = frame ? rgba(228, 220, 200) : bar ? rgba(120, 96, 70) : mix(rgba(250, 214, 120), rgba(246, 170, 80), warmth);
        }
    }
    return p;
}

// The standing stones on the far rise, 100 x 40: seven grey stones in a ring seen from the side,
// the far ones smaller.
Picture standingStones()
{
    Picture p(100, 40);
    for (int i = 0; i < 7; ++i) {
        const double angle = i * 6.2832 / 7 + 0.4;
        const double sx = 50 + 40 * std::cos(angle), depth = 0.5 + 0.5 * std::sin(angle);
        const int height = static_cast<int>(18 + 18 * depth), half = static_cast<int>(4 + 3 * depth);
        const int bottom = static_cast<int>(22 + 16 * depth);
        const std::uint32_t stone = scaled(rgba(176, 172, 162), 0.7 + 0.3 * depth);
        for (int y = std::max(0, bottom - height); y < bottom && y < p.height; ++y)
            for (int x = static_cast<int>(sx) - half; x <= static_cast<int>(sx) + half; ++x)
                if (x >= 0 && x < p.width && (y > bottom - height + 3 || std::abs(x - sx) < half - 1))
                    p.at(x, y) = scaled(stone, 0.9 + 0.15 * hash01(x / 2, y / 3));
    }
    return p;
}

// The cricket scoreboard, 90 x 110: a black board with a white frame on two white legs, its
// rows of hooks bare.
Picture scoreboard()
{
    Picture p(90, 110);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            if (y < 70)
                c = (x < 4 || x >= 86 || y < 4 || y >= 66) ? rgba(236, 234, 226) : rgba(30, 34, 32);
            if (y >= 70 && (std::abs(x - 14) < 3 || std::abs(x - 75) < 3))
                c = rgba(220, 218, 210);  // the legs
            // Three rows of hooks waiting for their number plates.
            if (y < 70 && (y - 16) % 20 == 0 && x > 10 && x < 80 && (x - 12) % 18 < 2)
                c = rgba(190, 190, 180);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The glasshouse, 190 x 100: a white timber frame under a pitched glass roof on a low brick wall,
// the panes misted, the plants inside showing green through them.
Picture glasshouse()
{
    Picture p(190, 100);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, cx = px - 95;
            const double roofEdge = std::abs(cx) - 30 - py * 1.8;
            const double shape = std::max(std::min(std::max(roofEdge, py - 36), std::max(std::abs(cx) - 92, 36 - py)), py - 100);
            if (shape > 1) {
                p.at(x, y) = 0;
                continue;
            }
            // The plants inside, soft through the misted glass, thicker low down.
            const double growth = smooth(20, 80, py) * 0.9 + 0.2 * noise(px, py, 18, 35);
            std::uint32_t c = mix(rgba(160, 196, 180), rgba(96, 140, 104), 0.4 * growth + 0.2 * noise(px, py, 9, 36));
            if (const std::uint32_t leaf = greenLeaf(px, py, 8, 6, 0.75 * growth, 0.5 + 0.4 * noise(px, py, 10, 37), 5,
                    rgba(60, 104, 64), rgba(120, 170, 110)))
                c = mix(leaf, rgba(190, 220, 206), 0.35);
            // A soft gleam across the panes.
            c = mix(c, rgba(240, 248, 244), 0.3 * std::exp(-std::pow((px - py * 0.8 - 60) / 18, 2)));
            c = tone::withAlpha(c, 0.9);
            // The white frame: the roof's edges and ridge, the eaves, the uprights, the sill; then
            // the low brick wall under it.
            const double bars = std::min({std::abs(roofEdge), std::abs(py - 36), std::abs(std::abs(cx) - 91),
                std::abs(std::fmod(cx + 23 * 5 + 11.5, 23.0) - 11.5), std::abs(py - 82)});
            c = lay(c, scaled(rgba(240, 240, 232), 0.92 + 0.08 * noise(px, py, 5, 38)), bars - 1.2);
            if (py > 84) {
                const int course = static_cast<int>((py - 84) / 5);
                const double joint = std::min(std::fmod(py - 84, 5.0), std::fmod(px + (course % 2) * 6, 12.0));
                c = lay(c, mix(rgba(140, 132, 120), mix(rgba(150, 70, 50), rgba(120, 58, 44), noise(px, py, 4, 39)), smooth(0.3, 1.2, joint)),
                    std::max(std::abs(cx) - 92, 84 - py));
            }
            p.at(x, y) = over(0, c, inside(shape));
        }
    }
    return p;
}

// The overgrown hedge, 170 x 100: a dark mass of small leaves, wild shoots sprawling out of its
// top.
Picture overgrownHedge()
{
    Picture p(170, 100);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double top = 34 + 8 * std::sin(px / 11) + 6 * noise(px, 0, 7, 41);
            const double light = std::clamp(1 - (py - top) / 60, 0.0, 1.0) * (0.6 + 0.4 * noise(px, py, 10, 42));
            std::uint32_t c = lay(0, mix(rgba(18, 40, 20), rgba(34, 70, 34), noise(px, py, 6, 43)), top + 3 - py);
            if (const std::uint32_t leaf = greenLeaf(px, py, 7, 5, py > top + 2 ? 0.85 : 0.3, light, 7, rgba(28, 62, 28), rgba(84, 136, 60)))
                c = leaf;
            p.at(x, y) = c;
        }
    }
    // Wild shoots standing out of the top, each a bare stem with a few leaves.
    for (int s = 0; s < 6; ++s) {
        const double sx = 14 + s * 28 + 10 * std::sin(s * 2.1), lean = (s % 2 ? 0.5 : -0.4), tip = 3 + s % 3 * 4;
        segment(p, sx, 40, sx + (34 - tip) * lean, tip, 1.4, rgba(100, 76, 48));
        for (int k = 1; k <= 3; ++k) {
            const double ly = 40 - (40 - tip) * k / 3.5, lx = sx + (34 - ly) * lean;
            const double side = k % 2 ? 3.5 : -3.5;
            segment(p, lx, ly, lx + side, ly - 2.5, 1.8, rgba(70, 120, 56));
        }
    }
    return p;
}
// A picture turned about its upright axis.
Picture greenMirrored(const Picture& from)
{
    Picture p(from.width, from.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = from.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width) + static_cast<std::size_t>(from.width - 1 - x)];
    return p;
}

} // namespace

bool paintWrenGreen(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Rooms/WrenGreen/Images/";
    const std::string street = gameData + "/_Locations/Rooms/WrenStreet/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(street))
        return false;
    const Picture arrow = leftArrowPlate(rgba(70, 60, 52), rgba(214, 208, 192), rgba(236, 226, 200));
    bool ok = writePng(images + "background.png", green());
    ok = writePng(images + "bird_table.png", birdTable()) && ok;
    ok = writePng(images + "fountain.png", greenFountain()) && ok;
    ok = writePng(images + "old_oak.png", oldOak()) && ok;
    ok = writePng(images + "green_arrow.png", arrow) && ok;
    ok = writePng(images + "chapel.png", chapel()) && ok;
    ok = writePng(images + "manor_left.png", manorWindow(0.2)) && ok;
    ok = writePng(images + "manor_right.png", manorWindow(0.7)) && ok;
    ok = writePng(images + "standing_stones.png", standingStones()) && ok;
    ok = writePng(images + "scoreboard.png", scoreboard()) && ok;
    ok = writePng(images + "glasshouse.png", glasshouse()) && ok;
    ok = writePng(images + "overgrown_hedge.png", overgrownHedge()) && ok;
    ok = writePng(street + "to_the_green.png", greenMirrored(arrow)) && ok;
    return ok;
}
