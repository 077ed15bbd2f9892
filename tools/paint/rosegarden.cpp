// The pictures of the puzzle room "RoseGarden", the rose garden behind the parlour of 7 Wren Lane
// at first light, into GameData/_Locations/Puzzles/RoseGarden/Images/ where the room's image list names
// them, and the parlour's glazed garden door that opens it, into the parlour's Images folder:
//
//   background.png     the garden, 845 x 768: the sky at first light, trees beyond a brick wall with ivy and
//                      the back gate, the lawn, the rose bed along it and a white iron table on
//                      the lawn at the right, a gravel path along the bottom
//   TRUNK0..2.png      the bushes' stems, 44 wide and 300, 320 and 340 high, 32-bit: a green-
//                      brown cane swaying a little, one opaque run per row on a clear ground
//   rose_buds.png      the two bud animations, a row each of eight 56 x 56 frames: a closed
//                      green bud opening into a red rose (BUD0) and a pink one (BUD1)
//   rose_leaves.png    the two leaf pairs, a row each (left 0, right 0, left 1, right 1) of six
//                      34 x 26 frames: a furled reddish leaf unfolding into a green one
//   TORNSL0, TORNSR0, TORNSL1, TORNSR1 (.png)  the thorns, left and right, 10 x 8 and 8 x 8
//   SHADOW.png         a soft dark ellipse under a bush's foot
//   spray_can.png      the plant spray on the table, its nozzle pointing left
//   garden_arrow.png   the way back into the parlour
//   maze_gate.png      the back gate as the door into the hedge maze, 80 x 170: the gate's outline,
//                      all but clear
//   final_light.png    the sun coming out over the garden, with the ribbon "IN BLOOM", 845 x 300
//   rose_vase.png      the completion: three of the garden's roses in a glass vase on the table
//   (WrenParlour) garden_door.png  the parlour's half-glazed door with the garden beyond it
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::channel;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::over;
using tone::withAlpha;

using ox3k_tools::Stroke;

// The frames of the strips: their sizes and counts, as the room's animations cut them.
constexpr int kBudSize = 56, kBudFrames = 8;
constexpr int kLeafWidth = 34, kLeafHeight = 26, kLeafFrames = 6;

// The share of the pixel (x, y) inside the triangle, from a 4 x 4 grid of samples.
double triangleCover(double x, double y, const double (&t)[6])
{
    const auto side = [&](double px, double py, int i, int j) {
        return (t[2 * j] - t[2 * i]) * (py - t[2 * i + 1]) - (t[2 * j + 1] - t[2 * i + 1]) * (px - t[2 * i]);
    };
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double a = side(px, py, 0, 1), b = side(px, py, 1, 2), c = side(px, py, 2, 0);
            inside += (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0) ? 1 : 0;
        }
    }
    return inside / 16.0;
}

// The picture turned left for right.
Picture mirrored(const Picture& p)
{
    Picture m(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            m.at(x, y) = p.argb[static_cast<std::size_t>(y * p.width + p.width - 1 - x)];
    return m;
}

// Copies the picture into another at (x0, y0).
void blit(Picture& to, const Picture& from, int x0, int y0)
{
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            to.at(x0 + x, y0 + y) = from.argb[static_cast<std::size_t>(y * from.width + x)];
}

// ---------------------------------------------------------------------------------------------
// The garden.

constexpr int kGardenWallTop = 250, kGardenLawn = 470, kBed = 640, kEdge = 728, kPath = 740, kBedEnd = 722;

// The back gate in the wall, under a round arch.
bool inGate(int x, int y) { return (y >= 340 && y < kGardenLawn && std::abs(x - 600) < 40) || std::hypot(x - 600.0, y - 340.0) < 40; }

// The back gate as the door into the hedge maze, 80 x 170 over the gate in the garden's wall (x 560
// to 640, y 300 to 470), in the gate's own outline, its round top as well as its planks: all but
// clear, so that the garden's own picture of the gate shows and the roses that grow in front of it
// stay seen, while a click on any of it finds the door (its alpha of 8 lies above the game's click
// threshold of 6, and keeps in the picture's 32-bit format). A spray landing on it still wets the
// roses: the spray in hand takes the click before any door.
constexpr int kGateLeft = 560, kGateTop = 300;
Picture mazeGate()
{
    Picture p(80, kGardenLawn - kGateTop);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (inGate(kGateLeft + x, kGateTop + y))
                p.at(x, y) = rgba(118, 82, 52, 8);
    return p;
}

// The white iron table on the lawn at the right: its top, two splayed legs and a brace.
bool inTable(int x, int y)
{
    if (y >= 650 && y < 660 && x >= 728 && x < 840)
        return true;
    for (const double leg : {748.0, 820.0}) {
        const double splay = (y - 660) * 0.08 * (leg < 784 ? -1 : 1);
        if (y >= 660 && y < 732 && std::abs(x + 0.5 - leg - splay) < 2.5)
            return true;
    }
    return y >= 700 && y < 704 && x >= 744 && x < 826;
}

std::uint32_t sky(int x, int y)
{
    // The last of the night above, warming to peach at the horizon, with a pale glow where the
    // sun will rise.
    std::uint32_t c = mix(rgba(72, 96, 152), rgba(236, 204, 184), smooth(0, 270, y));
    c = mix(c, rgba(255, 236, 200), 0.5 * std::exp(-std::hypot(x - 720.0, y - 230.0) / 120.0));
    // A few soft clouds, long and thin.
    double cloud = 0;
    const double clouds[][4] = {{160, 70, 120, 16}, {260, 96, 90, 12}, {520, 50, 140, 18}, {640, 130, 80, 10}};
    for (const auto& k : clouds) {
        const double dx = (x - k[0]) / k[2], dy = (y - k[1]) / k[3];
        cloud += std::exp(-(dx * dx + dy * dy));
    }
    return mix(c, rgba(236, 222, 226), std::min(cloud, 1.0) * 0.6);
}

// The garden at first light, 845 x 768. Its textures come in a few even steps, so it packs small.
Picture garden()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = sky(x, y);
            // Treetops beyond the wall.
            const double treeTop = 196 + 22 * std::sin(x / 53.0) + 12 * std::sin(x / 19.0 + 1);
            if (y >= treeTop)
                c = mix(rgba(58, 86, 64), rgba(40, 62, 50), std::floor(hash01(x / 4, y / 4) * 3) * 0.2 + std::floor((y - treeTop) / 12.0) / 10);
            if (y >= kGardenWallTop && y < kGardenLawn) {
                if (y < kGardenWallTop + 12) {
                    // The coping stones.
                    c = (x % 60 < 2) ? rgba(110, 106, 98) : rgba(158 + static_cast<int>(10 * hash01(x / 60, 1)), 152, 140);
                } else {
                    // Brick courses of 16, each brick 44 long, every other course set off by half.
                    const int course = (y - kGardenWallTop - 12) / 16, along = x + (course % 2) * 22;
                    const bool mortar = (y - kGardenWallTop - 12) % 16 < 2 || along % 44 < 2;
                    const double tone = hash01(along / 44, course);
                    c = mortar ? rgba(184, 174, 160) : rgba(150 + static_cast<int>(30 * tone), 78 + static_cast<int>(16 * tone), 58);
                    // Ivy climbing the wall in patches; darker low down in the wall's shadow.
                    const double patch = std::sin(x / 37.0) * std::sin(y / 29.0 + x / 91.0);
                    if (patch > 0.5) {
                        const double leaves = std::sin(x * 0.7 + 2 * std::sin(y * 0.3)) * std::sin(y * 0.6 + x * 0.2);
                        if (leaves > 0.2 - (patch - 0.5) * 4)
                            c = leaves > 0.45 ? rgba(82, 132, 62) : rgba(46, 88, 44);
                    }
                    c = scaled(c, 1.0 - 0.25 * smooth(400, kGardenLawn, y));
                }
                if (inGate(x, y)) {
                    // Upright planks of the gate, its two iron straps and a ring handle.
                    const int board = (x - 560) / 16;
                    c = (x - 560) % 16 < 2 ? rgba(60, 40, 28) : rgba(118 + static_cast<int>(12 * hash01(board, 3)), 82, 52);
                    if ((y >= 372 && y < 380) || (y >= 440 && y < 448))
                        c = rgba(48, 46, 50);
                    if (std::abs(std::hypot(x - 624.0, y - 412.0) - 6) < 1.5)
                        c = rgba(40, 38, 42);
                }
            }
            if (y >= kGardenLawn) {
                // The lawn in mown stripes, shaded by the wall near its foot.
                const bool stripe = static_cast<int>((x + (y - kGardenLawn) * 0.6) / 70) % 2 == 0;
                c = stripe ? rgba(96, 156, 70) : rgba(88, 142, 68);
                c = scaled(c, 0.75 + 0.25 * smooth(kGardenLawn, kGardenLawn + 40, y));
            }
            if (y >= kBed && y < kEdge && x < kBedEnd) {
                // Dug soil with clods, darker under the lawn's edge.
                const int clod = static_cast<int>(hash01(x / 4, y / 4) * 4);
                c = rgba(84 + 8 * clod, 58 + 5 * clod, 42);
                c = scaled(c, 0.8 + 0.2 * smooth(kBed, kBed + 10, y));
            }
            if ((y >= kEdge && y < kPath && x < kBedEnd + 6) || (y >= kBed && y < kPath && x >= kBedEnd && x < kBedEnd + 6))
                c = x % 120 < 2 ? rgba(70, 50, 32) : rgba(136, 100, 62 + static_cast<int>(8 * hash01(x / 120, 5)));  // the edging board
            if (y >= kPath) {
                // The gravel path, pale and speckled.
                const int grain = static_cast<int>(hash01(x / 2, y / 2) * 3);
                c = rgba(176 + 10 * grain, 168 + 8 * grain, 150 + 6 * grain);
            }
            if (inTable(x, y))
                c = y < 652 ? rgba(246, 246, 240) : rgba(218, 218, 210);
            else if (std::hypot((x - 784.0) / 56, (y - 732.0) / 6) < 1)
                c = scaled(c, 0.8);  // the table's shadow on the grass
            p.at(x, y) = c;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The parts of a bush.

// A stem 44 wide and `height` high: its middle sways by `sway` pixels and comes back to x 22 at
// the foot, halfway up and at the top (the room's hot spot is the top's middle); it narrows from
// 13 pixels at the foot to 7 at the top, woody brown low down and green above, lit from the left.
// Every row holds one opaque run, so its middle can be read row by row.
Picture trunk(int height, double sway, double nodeShift)
{
    Picture p(44, height);
    for (int y = 0; y < height; ++y) {
        const double t = static_cast<double>(height - 1 - y) / (height - 1);  // 0 at the foot
        const double middle = 22 + sway * std::sin(2 * kPi * t);
        const double half = 6.5 - 3.0 * t;
        const std::uint32_t base = mix(rgba(116, 90, 56), rgba(86, 138, 60), smooth(0.05, 0.5, t));
        // A slightly darker ring at each leaf node.
        const double node = std::abs(std::fmod(y + nodeShift, 72.0) - 36) < 2 ? 0.82 : 1.0;
        for (int x = 0; x < p.width; ++x) {
            const double d = x + 0.5 - middle;
            const double cover = std::clamp(half - std::abs(d) + 0.5, 0.0, 1.0);
            if (cover <= 0)
                continue;
            const double k = d / half;  // -1 at the left edge, 1 at the right
            const double light = (1.12 - 0.3 * (k + 1) / 2 + 0.18 * std::exp(-(k + 0.45) * (k + 0.45) * 12)) * node;
            p.at(x, y) = withAlpha(scaled(base, light), cover);
        }
    }
    return p;
}

// One frame of a bud opening, `open` from 0 (a closed green bud) to 1 (a rose in full bloom),
// in the colour given; the stem's end is at (28, 55), the animation's hot spot.
Picture budFrame(double open, std::uint32_t petal)
{
    Picture p(kBudSize, kBudSize);
    const double radius = 7 + 17 * open, aspect = 1.5 - 0.6 * open;
    const double cx = 28, cy = 46 - radius * aspect;
    const std::uint32_t green = rgba(78, 128, 56), darkGreen = rgba(52, 96, 44);
    // The sepals: three green points from the stem's end, hugging the bud while it is shut and
    // turning down as it opens; in front of it while shut, behind it once open.
    const double spread = 0.22 + 2.0 * open, length = 24 - 11 * open;
    const auto sepals = [&](double x, double y) {
        double cover = 0;
        for (const double a : {-spread, 0.0, spread}) {
            if (a == 0.0 && open >= 0.4)
                continue;
            const double dx = std::sin(a), dy = -std::cos(a);
            const double tri[6] = {28 - 2.6 * dy, 48 + 2.6 * dx, 28 + 2.6 * dy, 48 - 2.6 * dx, 28 + length * dx, 48 + length * dy};
            cover = std::max(cover, triangleCover(x, y, tri));
        }
        return cover;
    };
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            if (std::abs(x + 0.5 - 28) < 2.2 && y >= 47)
                c = green;  // the stem's end
            const double sepal = sepals(x, y);
            if (open >= 0.4 && sepal > 0)
                c = over(c, withAlpha(darkGreen, sepal));
            // The head: an ellipse whose rim is cut into five petals as it opens.
            const double u = (x + 0.5 - cx) / radius, v = (y + 0.5 - cy) / (radius * aspect);
            const double angle = std::atan2(v, u), rho = std::hypot(u, v);
            const double rim = 1 + 0.12 * open * std::cos(5 * angle + 0.5);
            const double head = std::clamp((rim - rho) * radius + 0.5, 0.0, 1.0);
            if (head > 0) {
                // The petals wind in a spiral to the heart; grooves between them, a light rim.
                const double groove = 0.5 + 0.5 * std::sin(12 * rho - 3 * angle + 4 * open);
                const double ring = std::abs(std::fmod(rho * (2 + 3 * open), 1.0) - 0.5) * 2;
                double light = 0.72 + 0.28 * groove * ring + 0.2 * smooth(0.75, 1.0, rho) * (v < 0 ? 1 : 0.4);
                light *= 1 - 0.35 * smooth(0.5, 0.0, rho) * open;  // the deep heart of an open rose
                // Shut, the bud is still mostly green with the petals' colour at its tip.
                const std::uint32_t colour = mix(green, petal, smooth(0.6, -0.6, v) * (1 - 0.4 * (1 - open)) + open);
                c = over(c, withAlpha(scaled(colour, light), head));
            }
            if (open < 0.4 && sepal > 0)
                c = over(c, withAlpha(mix(darkGreen, green, 0.5), sepal));
            p.at(x, y) = c;
        }
    }
    return p;
}

// The two bud animations, a row of eight frames each.
Picture budStrip()
{
    Picture p(kBudSize * kBudFrames, 2 * kBudSize);
    const std::uint32_t petals[2] = {rgba(196, 34, 52), rgba(236, 128, 156)};
    for (int row = 0; row < 2; ++row)
        for (int frame = 0; frame < kBudFrames; ++frame)
            blit(p, budFrame(static_cast<double>(frame) / (kBudFrames - 1), petals[row]), frame * kBudSize, row * kBudSize);
    return p;
}

// One frame of a left leaf unfolding, `open` from 0 (small, furled, reddish) to 1 (full, flat,
// green): its stalk starts at (32.5, baseY) on the right and the blade points left and up by
// `tilt` radians; `length` and `width` are the full leaf's.
Picture leafFrame(double open, double baseY, double tilt, double length, double width)
{
    Picture p(kLeafWidth, kLeafHeight);
    const double dx = -std::cos(tilt), dy = -std::sin(tilt);
    const double full = length * (0.3 + 0.7 * open), half = width * (0.4 + 0.6 * open) * (0.15 + 0.85 * open);
    const std::uint32_t colour = mix(rgba(150, 88, 60), rgba(70, 140, 60), open);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double rx = x + 0.5 - 32.5, ry = y + 0.5 - baseY;
            const double s = rx * dx + ry * dy, d = rx * dy - ry * dx;  // along the leaf, across it
            if (s < 0 || s > full)
                continue;
            const double stalk = 0.14 * full;
            double w = 1.1;  // the stalk's half width
            if (s > stalk) {
                const double u = (s - stalk) / (full - stalk);
                w = std::max(w, half * std::pow(std::sin(kPi * u), 0.7) * (1 - 0.25 * u) * (1 + 0.06 * std::sin(u * 40)));
            }
            const double cover = std::clamp(w - std::abs(d) + 0.5, 0.0, 1.0);
            if (cover <= 0)
                continue;
            // The midrib, the veins running out from it, and the furled side in shade.
            double light = d > 0 ? 1.0 - 0.3 * (1 - open) : 1.08;
            if (std::abs(d) < 0.7)
                light = 1.25;
            else if (std::abs(std::fmod(s - std::abs(d) * 0.8 + 20, 5.0)) < 0.8)
                light *= 0.86;
            p.at(x, y) = withAlpha(scaled(colour, light), cover);
        }
    }
    return p;
}

// The leaf pairs, a row of six frames each: left 0, right 0, left 1, right 1. Pair 0 is a broad
// leaf on a stalk at y 15, pair 1 a longer, narrower one pointing higher from y 19; a right leaf
// is its left leaf turned round, its stalk at x 1.5.
Picture leafStrip()
{
    Picture p(kLeafWidth * kLeafFrames, 4 * kLeafHeight);
    for (int frame = 0; frame < kLeafFrames; ++frame) {
        const double open = static_cast<double>(frame) / (kLeafFrames - 1);
        const Picture broad = leafFrame(open, 15, 0.25, 29, 7.5), narrow = leafFrame(open, 19, 0.5, 28, 5);
        blit(p, broad, frame * kLeafWidth, 0);
        blit(p, mirrored(broad), frame * kLeafWidth, kLeafHeight);
        blit(p, narrow, frame * kLeafWidth, 2 * kLeafHeight);
        blit(p, mirrored(narrow), frame * kLeafWidth, 3 * kLeafHeight);
    }
    return p;
}

// A left thorn: a red-brown point on a broad foot along the right edge, paler at its tip.
Picture thorn(int width, int height, const double (&shape)[6])
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double cover = triangleCover(x, y, shape);
            if (cover > 0)
                p.at(x, y) = withAlpha(mix(rgba(120, 46, 38), rgba(206, 150, 110), 1 - (x + 0.5) / width), cover);
        }
    }
    return p;
}

// The shadow under a bush: a soft dark ellipse, 96 x 24.
Picture shadow()
{
    Picture p(96, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = (x + 0.5 - 48) / 48, v = (y + 0.5 - 12) / 12;
            const double r = 1 - (u * u + v * v);
            if (r > 0)
                p.at(x, y) = rgba(24, 32, 12, static_cast<int>(120 * std::pow(r, 1.5)));
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The room's items, and the parlour's door.

// The plant spray, 40 x 64: a green glass bottle with a label, a brass pump on top and its
// nozzle pointing left, the tip at (1, 11) (the cursor's hot spot).
Picture sprayCan()
{
    Picture p = plate(26, 40, 8, 1.5, rgba(104, 160, 128, 235), rgba(62, 108, 84));
    Picture can(40, 64);
    blit(can, p, 9, 24);
    const std::uint32_t brass = rgba(206, 164, 72);
    for (int y = 0; y < can.height; ++y) {
        for (int x = 0; x < can.width; ++x) {
            std::uint32_t c = can.at(x, y);
            if (c != 0 && x >= 13 && x < 16 && y >= 28 && y < 58)
                c = rgba(190, 226, 204, 235);  // the glass's highlight
            if (x >= 14 && x < 31 && y >= 40 && y < 54)
                c = std::hypot(x - 22.0, y - 47.0) < 3.6 ? rgba(196, 34, 52) : rgba(240, 232, 206);  // the label and its rose
            if (x >= 16 && x < 28 && y >= 18 && y < 25)
                c = rgba(84, 136, 106, 240);  // the neck
            if (x >= 12 && x < 32 && y >= 8 && y < 18)
                c = scaled(brass, 1.1 - 0.03 * (x - 12));  // the pump
            if (x >= 1 && x < 13 && y >= 9 && y < 13)
                c = x < 3 ? scaled(brass, 0.6) : scaled(brass, y == 9 ? 1.15 : 0.95);  // the nozzle
            if ((x >= 19 && x < 25 && y >= 3 && y < 8) || std::hypot(x + 0.5 - 22, y + 0.5 - 3) < 3)
                c = scaled(brass, 0.9);  // the plunger
            can.at(x, y) = c;
        }
    }
    return can;
}

// The way back into the parlour, 72 x 36: a dark green plate with a pale arrow pointing left.
Picture gardenArrow() { return leftArrowPlate(rgba(24, 40, 26, 210), rgba(190, 150, 80), rgba(236, 226, 186)); }

// "IN BLOOM" in strokes, 50 pixels high from y 87, centred on x 422.
std::vector<Stroke> title()
{
    constexpr double top = 87, h = 50, gap = 16;
    std::vector<Stroke> s;
    double x = 422 - 151;
    s.push_back({x, top, x, top + h});  // I
    x += gap;
    s.push_back({x, top + h, x, top});  // N
    s.push_back({x, top, x + 32, top + h});
    s.push_back({x + 32, top + h, x + 32, top});
    x += 32 + 34;
    s.push_back({x, top, x, top + h});  // B
    s.push_back({x, top, x + 14, top});
    s.push_back(ox3k_tools::arc(x + 14, top + 12.5, 12.5, -kPi / 2, kPi / 2));
    s.push_back({x, top + 25, x + 15, top + 25});
    s.push_back(ox3k_tools::arc(x + 15, top + 37.5, 12.5, -kPi / 2, kPi / 2));
    s.push_back({x, top + h, x + 15, top + h});
    x += 28 + gap;
    s.push_back({x, top, x, top + h});  // L
    s.push_back({x, top + h, x + 24, top + h});
    x += 24 + gap;
    for (int o = 0; o < 2; ++o) {  // O, O
        s.push_back(ox3k_tools::arc(x + 16, top + 16, 16, kPi, 2 * kPi));
        s.push_back(ox3k_tools::arc(x + 16, top + h - 16, 16, 0, kPi));
        s.push_back({x, top + 16, x, top + h - 16});
        s.push_back({x + 32, top + 16, x + 32, top + h - 16});
        x += 32 + gap;
    }
    s.push_back({x, top + h, x, top});  // M
    s.push_back({x, top, x + 20, top + 0.6 * h});
    s.push_back({x + 20, top + 0.6 * h, x + 40, top});
    s.push_back({x + 40, top, x + 40, top + h});
    return s;
}

// The sun coming out over the garden, 845 x 300: warm light from the upper right in broad rays,
// fading out towards the bottom, and across the middle a rose-red ribbon with forked ends and
// the words "IN BLOOM" in cream.
Picture finalLight()
{
    Picture p(845, 300);
    const std::vector<Stroke> words = title();
    const std::uint32_t light = rgba(255, 240, 190), ribbon = rgba(168, 38, 58), letters = rgba(250, 234, 180);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x - 790.0, y + 60.0), angle = std::atan2(y + 60.0, x - 790.0);
            const double rays = std::pow(0.5 + 0.5 * std::cos(angle * 14), 4);
            double alpha = (0.85 * std::exp(-d / 300) + 0.35 * rays * std::exp(-d / 560)) * smooth(299, 150, y);
            alpha = std::floor(alpha * 64) / 64;  // in steps, so the picture packs small
            std::uint32_t c = withAlpha(light, alpha);
            // The ribbon: a band from x 202 to 642 with a notch cut into each end, its edges darker.
            const double ax = std::abs(x + 0.5 - 422), ay = std::abs(y + 0.5 - 112);
            if (ay < 42 && ax < 220 - std::max(0.0, 18 - ay) * 0.9) {
                const double edge = std::min(42 - ay, 220 - ax);
                c = over(c, withAlpha(scaled(ribbon, edge < 5 ? 0.75 : 1.0 - 0.1 * std::sin(x / 40.0)), 0.94));
                const double cover = std::clamp(4.0 - ox3k_tools::distance(x + 0.5, y + 0.5, words), 0.0, 1.0);
                if (cover > 0)
                    c = over(c, withAlpha(letters, cover));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The garden's roses in a glass vase, 96 x 120: three of them, red, pink and red, on short
// green stems over the vase's mouth.
Picture roseVase()
{
    Picture p(96, 120);
    const std::uint32_t red = rgba(196, 34, 52), pink = rgba(236, 128, 156);
    // The stems, from each head's foot down into the vase's mouth at (48, 74).
    const double feet[3][2] = {{30, 67}, {48, 55}, {66, 67}};
    const std::vector<Stroke> stems = {{feet[0][0], feet[0][1], 46, 76}, {feet[1][0], feet[1][1], 48, 76}, {feet[2][0], feet[2][1], 50, 76}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (ox3k_tools::distance(x + 0.5, y + 0.5, stems) < 1.8)
                p.at(x, y) = rgba(70, 122, 54);
    const struct {
        double open;
        std::uint32_t colour;
        int x, y;
    } heads[] = {{0.7, red, 2, 12}, {0.8, pink, 20, 0}, {0.75, red, 38, 12}};
    for (const auto& head : heads) {
        const Picture rose = budFrame(head.open, head.colour);
        for (int y = 0; y < rose.height; ++y)
            for (int x = 0; x < rose.width; ++x)
                p.at(head.x + x, head.y + y) = over(p.at(head.x + x, head.y + y), rose.argb[static_cast<std::size_t>(y * rose.width + x)]);
    }
    // The vase: a bulb of pale glass under a narrow neck, with a light down its left side.
    for (int y = 70; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double neck = y < 84 ? 9 : 0, bulb = y >= 80 ? 20 * std::sqrt(std::max(0.0, 1 - std::pow((y - 100.0) / 21, 2))) : 0;
            const double half = std::max(neck, bulb), d = x + 0.5 - 48;
            const double cover = std::clamp(half - std::abs(d) + 0.5, 0.0, 1.0);
            if (cover <= 0)
                continue;
            const std::uint32_t glass = d / half < -0.55 ? rgba(236, 244, 246) : rgba(170, 204, 214);
            p.at(x, y) = over(p.at(x, y), withAlpha(glass, 0.75 * cover));
        }
    }
    return p;
}

// The parlour's garden door, 76 x 348: a cream frame, eight panes showing the garden in the half light (the
// sky, the wall, the lawn and a dark rose bush) under a grey sheen of glass, a panel below and a
// brass knob.
Picture gardenDoor()
{
    Picture p(76, 348);
    const std::uint32_t paint = rgba(214, 208, 192), shade = rgba(168, 160, 144);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = paint;
            const bool glazing = x >= 7 && x < 69 && y >= 7 && y < 226;
            const bool bar = std::abs(x - 37.5) < 1.5 || ((y - 7) % 55 < 3 && y > 10);
            if (glazing && !bar) {
                // The garden beyond, in small.
                if (y < 90)
                    c = mix(rgba(130, 160, 204), rgba(240, 212, 188), y / 90.0);
                else if (y < 150)
                    c = (y % 8 == 0 || (x + (y / 8) % 2 * 6) % 14 == 0) ? rgba(170, 160, 146) : rgba(150, 82, 62);
                else
                    c = rgba(88, 146, 70);
                if (std::hypot(x - 28.0, (y - 176.0) * 1.4) < 18 || (std::abs(x - 28) < 2 && y >= 176 && y < 214))
                    c = rgba(46, 86, 44);  // a rose bush
                if (std::hypot(x - 30.0, y - 160.0) < 4)
                    c = rgba(190, 40, 56);  // its bud
                c = mix(c, rgba(40, 50, 90), 0.4);  // dim before the sun is up
            }
            // The panel below the glass: a recess with a shaded top and left edge.
            if (x >= 12 && x < 64 && y >= 240 && y < 336)
                c = (x < 15 || y < 243) ? shade : (x >= 61 || y >= 333) ? rgba(236, 232, 220) : rgba(206, 200, 184);
            if (x < 2 || x >= 74 || y < 2)
                c = shade;  // the door's edge against its frame
            if (std::hypot(x + 0.5 - 66, y + 0.5 - 238) < 4.5)
                c = rgba(206, 164, 72);  // the knob
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintRoseGarden(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/RoseGarden/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour))
        return false;
    bool ok = writePng(images + "background.png", garden());
    const struct {
        int height;
        double sway, nodes;
    } trunks[] = {{300, 3.0, 10}, {320, -4.0, 40}, {340, 5.0, 25}};
    for (int i = 0; i < 3; ++i)
        ok = writePng(images + "TRUNK" + std::to_string(i) + ".png", trunk(trunks[i].height, trunks[i].sway, trunks[i].nodes)) && ok;
    ok = writePng(images + "rose_buds.png", budStrip()) && ok;
    ok = writePng(images + "rose_leaves.png", leafStrip()) && ok;
    // A thorn's foot lies along its right edge (the hot spot's side); the right thorns are the
    // left ones turned round.
    const double broad[6] = {9.5, 2.5, 9.5, 7.5, 0.5, 1.5}, hooked[6] = {7.5, 3.5, 7.5, 7.5, 0.5, 0.5};
    const Picture thorns[2] = {thorn(10, 8, broad), thorn(8, 8, hooked)};
    for (int i = 0; i < 2; ++i) {
        ok = writePng(images + "TORNSL" + std::to_string(i) + ".png", thorns[i]) && ok;
        ok = writePng(images + "TORNSR" + std::to_string(i) + ".png", mirrored(thorns[i])) && ok;
    }
    ok = writePng(images + "SHADOW.png", shadow()) && ok;
    ok = writePng(images + "spray_can.png", sprayCan()) && ok;
    ok = writePng(images + "garden_arrow.png", gardenArrow()) && ok;
    ok = writePng(images + "maze_gate.png", mazeGate()) && ok;
    ok = writePng(images + "final_light.png", finalLight()) && ok;
    ok = writePng(images + "rose_vase.png", roseVase()) && ok;
    ok = writePng(parlour + "garden_door.png", gardenDoor()) && ok;
    return ok;
}
