// The pictures of the puzzle room "ManorHedge", the manor's overgrown hedge on the village green
// seen close up, into GameData/_Locations/Puzzles/ManorHedge/Images/ where the room's image list
// names them:
//
//   background.png   the hedge, 845 x 768: the evening sky over a tall clipped hedge, dark
//                    and close-leaved, with a black hollow pushed into it at its middle; the lawn
//                    and a gravel path below its foot
//   branch1..4.png   four straggling shoots grown out over the hollow: brown stems with bright
//                    new leaves, each about 240 x 100, lying roughly level
//   lantern.png      a ferry lantern, 80 x 120: brass cap and base, its glass black with soot
//   shears.png       a pair of garden shears lying open on the lawn, 160 x 64, the blades'
//                    points to the right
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

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::noise;
using tone::over;
using tone::scaled;
using tone::segment;
using tone::smooth;
using tone::withAlpha;

// The hedge's top and foot, and the hollow at its middle (an ellipse).
constexpr int kHedgeTop = 96, kHedgeFoot = 600;
constexpr double kHollowX = 430, kHollowY = 380, kHollowA = 150, kHollowB = 110;

// The clipped hedge's small leaves at (x, y): dark, in a few even steps so that the picture packs
// small, never as bright as the new shoots grown out of it.
std::uint32_t manorHedgeLeaves(double x, double y)
{
    const double n = 0.6 * noise(x, y, 7, 11) + 0.4 * noise(x, y, 3, 17);
    return mix(rgba(14, 32, 16), rgba(44, 76, 36), std::floor(n * 5) / 5);
}

// The hedge, 845 x 768.
Picture hedge()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The clipped top is a little uneven, and so is the foot.
            const double top = kHedgeTop + 8 * noise(px, 0, 40, 3);
            const double foot = kHedgeFoot - 6 * noise(px, 0, 30, 5);
            std::uint32_t c;
            if (py < top) {
                // The evening over the green: deep blue above, warm low down.
                c = mix(rgba(62, 72, 124), rgba(226, 160, 126), py / kHedgeTop);
            } else if (py < foot) {
                c = manorHedgeLeaves(px, py);
                // Shade under the top and towards the foot.
                c = scaled(c, 0.8 + 0.2 * smooth(top, top + 30, py) - 0.25 * smooth(foot - 80, foot, py));
                // The hollow pushed into it, darkest at its middle, its rim ragged.
                const double r = std::hypot((px - kHollowX) / kHollowA, (py - kHollowY) / kHollowB)
                    + 0.12 * (noise(px, py, 12, 21) - 0.5);
                if (r < 1)
                    c = mix(rgba(8, 14, 9), c, smooth(0.55, 1.0, r));
            } else {
                // The lawn, and a gravel path across it.
                c = mix(rgba(64, 108, 44), rgba(84, 128, 52), std::floor(noise(px, py, 5, 31) * 4) / 4);
                const double path = std::abs(py - 690 - 0.08 * (px - 420));
                if (path < 34)
                    c = mix(rgba(176, 164, 138), rgba(150, 138, 114), std::floor(hash01(x / 3, y / 3) * 3) / 3);
                c = scaled(c, 0.75 + 0.25 * smooth(foot, foot + 40, py));
            }
            p.at(x, y) = c;
        }
    return p;
}

// Paints an ellipse about (cx, cy), half axes a along `turn` and b across it, in the colour
// given.
void manorEllipse(Picture& p, double cx, double cy, double a, double b, double turn, std::uint32_t c)
{
    const double ca = std::cos(turn), sa = std::sin(turn);
    const int r = static_cast<int>(std::ceil(std::max(a, b))) + 1;
    for (int y = static_cast<int>(cy) - r; y <= static_cast<int>(cy) + r; ++y)
        for (int x = static_cast<int>(cx) - r; x <= static_cast<int>(cx) + r; ++x) {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double along = (dx * ca + dy * sa) / a, across = (-dx * sa + dy * ca) / b;
            const double share = std::clamp((1 - std::hypot(along, across)) * std::min(a, b) + 0.5, 0.0, 1.0);
            if (share > 0)
                p.at(x, y) = over(p.at(x, y), c, share);
        }
}

// A straggling shoot w x h along the polyline given: a brown stem 8 wide, short twigs off it and
// bright new leaves in pairs along stem and twigs. The stem's middle stretch is left bare, so
// that a cut there meets wood.
Picture shoot(int w, int h, const std::vector<std::array<double, 2>>& stem, int seed)
{
    Picture p(w, h);
    const std::uint32_t wood = rgba(112, 78, 46);
    struct Twig {
        double x0, y0, x1, y1;
    };
    std::vector<Twig> twigs;
    for (std::size_t i = 0; i + 1 < stem.size(); ++i) {
        const auto& a = stem[i];
        const auto& b = stem[i + 1];
        for (int k = 1; k <= 2; ++k) {
            const double mx = a[0] + (b[0] - a[0]) * k / 3, my = a[1] + (b[1] - a[1]) * k / 3;
            const double dir = std::atan2(b[1] - a[1], b[0] - a[0]) + ((k + static_cast<int>(i)) % 2 == 0 ? 0.8 : -0.8);
            const double len = 22 + 16 * hash01(seed * 5 + k, static_cast<int>(i));
            twigs.push_back({mx, my, mx + len * std::cos(dir), my + len * std::sin(dir)});
        }
    }
    for (std::size_t i = 0; i + 1 < stem.size(); ++i)
        segment(p, stem[i][0], stem[i][1], stem[i + 1][0], stem[i + 1][1], 4.0, wood);
    for (const Twig& t : twigs)
        segment(p, t.x0, t.y0, t.x1, t.y1, 2.0, wood);
    // The leaves, on the twigs and on the stem's outer stretches.
    std::vector<Twig> leafy = twigs;
    leafy.push_back({stem.front()[0], stem.front()[1], stem[1][0], stem[1][1]});
    leafy.push_back({stem[stem.size() - 2][0], stem[stem.size() - 2][1], stem.back()[0], stem.back()[1]});
    int n = 0;
    for (const Twig& t : leafy) {
        const double len = std::hypot(t.x1 - t.x0, t.y1 - t.y0);
        const double dir = std::atan2(t.y1 - t.y0, t.x1 - t.x0);
        for (double s = 6; s < len + 4; s += 9, ++n) {
            const double x = t.x0 + (t.x1 - t.x0) * s / len, y = t.y0 + (t.y1 - t.y0) * s / len;
            const double side = n % 2 == 0 ? 1 : -1;
            const double turn = dir + side * (0.6 + 0.5 * hash01(seed + n, 3));
            const double leafLen = 10 + 4 * hash01(n, seed);
            const std::uint32_t c = mix(rgba(176, 226, 70), rgba(204, 240, 96), hash01(n * 3, seed));
            manorEllipse(p, x + std::cos(turn) * leafLen * 0.8, y + std::sin(turn) * leafLen * 0.8, leafLen, 5, turn, c);
        }
    }
    return p;
}

// Brass, lit by the share given (0 dark to 1 bright).
std::uint32_t manorBrass(double light) { return mix(rgba(110, 64, 20), rgba(214, 150, 62), std::clamp(light, 0.0, 1.0)); }

// The ferry lantern, 80 x 120: a ring handle on a brass cap, a glass chimney black with soot
// between four wires, a brass base.
Picture manorLantern()
{
    Picture p(80, 120);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double ring = std::abs(std::hypot(px - 40, py - 14) - 9) - 2.5;
            const double cap = std::max(std::abs(px - 40) - (14 + (py - 22) * 0.6), std::max(22 - py, py - 38));
            const double glass = std::hypot((px - 40) / 22, (py - 66) / 30) - 1;
            const double base = std::max(std::abs(px - 40) - 26, std::max(94 - py, py - 114));
            std::uint32_t c = 0;
            double share = 0;
            if (base < 0.5) {
                c = manorBrass(0.8 - 0.5 * (py - 94) / 20);
                share = inside(base);
            } else if (glass < 0.02) {
                // Soot, thinner at the top of the glass where a glint shows.
                c = mix(rgba(20, 18, 16), rgba(70, 62, 50), smooth(70, 40, py));
                if (std::abs(px - 31) < 2.5 && py > 48 && py < 70)
                    c = rgba(150, 140, 120);
                share = inside(glass * 22);
            } else if (cap < 0.5) {
                c = manorBrass(0.9 - 0.5 * (py - 22) / 16);
                share = inside(cap);
            } else if (ring < 0.5 && py < 22) {
                c = manorBrass(0.6);
                share = inside(ring);
            }
            if (share > 0)
                p.at(x, y) = over(p.at(x, y), withAlpha(c, 1.0), share);
        }
    // The four wires over the glass.
    for (const double wx : {24.0, 34.0, 46.0, 56.0})
        segment(p, 40 + (wx - 40) * 0.6, 38, wx, 94, 1.2, manorBrass(0.5));
    return p;
}

// The shears lying open, 160 x 64: two long steel blades from the pivot at (70, 32) out to the
// right, their points open a little, and two red wooden handles back to the left.
Picture shears()
{
    Picture p(160, 64);
    const std::uint32_t steel = rgba(188, 194, 200), edge = rgba(120, 126, 134), wood = rgba(166, 44, 32);
    segment(p, 70, 32, 156, 20, 5.5, steel);
    segment(p, 70, 32, 156, 44, 5.5, steel);
    segment(p, 74, 30, 154, 19, 1.2, edge);
    segment(p, 74, 34, 154, 45, 1.2, edge);
    segment(p, 70, 32, 6, 10, 6.0, wood);
    segment(p, 70, 32, 6, 54, 6.0, wood);
    manorEllipse(p, 70, 32, 6, 6, 0, rgba(90, 92, 96));
    manorEllipse(p, 70, 32, 2.5, 2.5, 0, rgba(210, 214, 220));
    return p;
}

} // namespace

bool paintManorHedge(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/ManorHedge/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", hedge());
    // Each shoot in its own picture's pixels, roughly level (the room's objects.ini places them
    // across the hollow).
    ok = writePng(images + "branch1.png", shoot(250, 100, {{4, 40}, {90, 52}, {160, 46}, {246, 62}}, 1)) && ok;
    ok = writePng(images + "branch2.png", shoot(240, 100, {{236, 44}, {150, 56}, {84, 50}, {4, 64}}, 2)) && ok;
    ok = writePng(images + "branch3.png", shoot(260, 100, {{4, 58}, {96, 48}, {170, 54}, {256, 40}}, 3)) && ok;
    ok = writePng(images + "branch4.png", shoot(230, 100, {{226, 40}, {150, 52}, {80, 48}, {4, 60}}, 4)) && ok;
    ok = writePng(images + "lantern.png", manorLantern()) && ok;
    ok = writePng(images + "shears.png", shears()) && ok;
    return ok;
}
