// The pictures of the puzzle room "Fireflies", the garden of 7 Wren Lane at night as seen from the
// parlour's window, into GameData/_Locations/Puzzles/Fireflies/Images/ where the room's image list
// names them:
//
//   background.png   the room, 845 x 768: a deep blue sky with stars and a thin moon, the black
//                    line of the hedges and two trees, the lawn sloping down, a gravel path and,
//                    at the right, a stone pedestal with a flat top for the jar
//   jar.png          an empty glass jar with a pierced tin lid, 130 x 170, standing on the
//                    pedestal; its glass is faintly there everywhere inside its outline, so that
//                    a drop anywhere on it lands
//   fly.png          a firefly in the garden, 36 x 36: a small dark beetle whose tail glows
//                    yellow-green, in a soft halo, its middle at the picture's middle
//   caught1..6.png   a firefly caught in the jar, each the jar's size with its glow at a place of
//                    its own inside the glass, so that the room can set them all at the jar's
//                    corner and they still shine apart
//
// The jar stands at (620, 440) of the room (its objects.ini and the room's target rectangle).
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kJarWidth = 130, kJarHeight = 170;
// The glass body inside the jar picture, and the glows of the six caught fireflies in it.
constexpr double kBodyX0 = 10, kBodyX1 = 120, kBodyY0 = 30, kBodyY1 = 166, kBodyRadius = 18;
constexpr int kCaught = 6;
constexpr double kCaughtAt[kCaught][2] = {{42, 78}, {88, 66}, {62, 112}, {96, 124}, {34, 142}, {72, 152}};
// The pedestal's flat top, where the jar's foot stands.
constexpr int kPedestalTop = 606;

// The firefly's light.
std::uint32_t glowColour() { return rgba(214, 255, 96); }

// Signed distance to a rounded rectangle (inside negative).
double fireflyRoundedBox(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const double d = std::hypot(x - cx, y - cy) - r;
    if (x > x0 + r && x < x1 - r && y > y0 && y < y1)
        return std::max({x0 - x, x - x1, y0 - y, y - y1});
    if (y > y0 + r && y < y1 - r && x > x0 && x < x1)
        return std::max({x0 - x, x - x1, y0 - y, y - y1});
    return d;
}

// The hedge line's height above the lawn at x: a wavy top.
double hedgeTop(double x) { return 318 + 14 * std::sin(x / 47.0) + 7 * std::sin(x / 13.0 + 1.7); }

// Whether (x, y) lies in one of the two trees behind the hedge: round leafy crowns, their edges
// ragged, on short trunks hidden by the hedge.
bool inTree(double x, double y)
{
    for (const auto& [cx, cy, r] : {std::array<double, 3>{250, 250, 84}, std::array<double, 3>{560, 262, 66}}) {
        const double a = std::atan2(y - cy, x - cx);
        const double ragged = r + 7 * std::sin(7 * a + cx) + 4 * std::sin(17 * a);
        if (std::hypot(x - cx, (y - cy) * 1.15) < ragged)
            return true;
    }
    return false;
}

Picture fireflyRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The sky: deep blue at the top, a little lighter down to the hedges.
            std::uint32_t c = mix(rgba(6, 10, 30), rgba(26, 38, 70), smooth(0, 360, py));
            // Stars: sparse fixed points, a few brighter.
            const double star = hash01(x, y * 7 + 3);
            if (star > 0.9985)
                c = mix(c, rgba(230, 236, 255), 0.4 + 0.6 * hash01(y, x));
            // A thin moon, a lit disc with a darker disc taken out of it.
            const double moon = std::hypot(px - 132, py - 92), bite = std::hypot(px - 146, py - 84);
            if (moon < 48)
                c = mix(c, rgba(40, 54, 92), 0.4 * (1 - moon / 48));
            if (moon < 30 && bite > 27)
                c = mix(c, rgba(240, 236, 206), std::clamp(30 - moon, 0.0, 1.0) * std::clamp(bite - 27, 0.0, 1.0));
            // The hedges and the trees: nearly black green, a few leaves catching the moon.
            const double top = hedgeTop(px);
            if (py > top || inTree(px, py)) {
                const double leaf = hash01(x / 3, y / 3);
                c = mix(rgba(8, 18, 16), rgba(18, 34, 30), leaf * leaf);
                if (py > top && py < top + 3 && !inTree(px, py - 3))
                    c = mix(c, rgba(44, 62, 70), 0.5);
            }
            // The lawn below the hedges, lighter towards the front.
            constexpr double kLawn = 420;
            if (py > kLawn + 6 * std::sin(px / 70.0)) {
                const double blade = hash01(x / 2, y);
                c = mix(rgba(12, 30, 24), rgba(22, 48, 34), smooth(kLawn, 768, py) * 0.7 + 0.3 * blade);
                // The gravel path from the front left, curving away to the middle.
                const double mid = 300 - 200 * std::pow(std::clamp((768 - py) / 340.0, 0.0, 1.0), 0.7) + 80;
                const double half = 20 + 70 * smooth(kLawn, 768, py);
                if (std::abs(px - mid) < half)
                    c = mix(rgba(46, 50, 56), rgba(70, 74, 80), hash01(x / 2, y / 2) * 0.8);
            }
            // The pedestal: a flat stone top, a narrower shaft and a foot, the moon on its left.
            const bool cap = px >= 588 && px < 772 && py >= kPedestalTop && py < kPedestalTop + 16;
            const bool shaft = px >= 616 && px < 744 && py >= kPedestalTop + 16 && py < 720;
            const bool foot = px >= 600 && px < 760 && py >= 720 && py < 744;
            if (cap || shaft || foot) {
                const double lit = cap ? (py < kPedestalTop + 4 ? 1.35 : 1.0) : 0.9 - 0.4 * smooth(616, 744, px);
                c = scaled(mix(rgba(72, 76, 84), rgba(58, 62, 70), hash01(x / 3, y / 3)), lit);
            }
            // Its shadow on the grass, cast away from the moon.
            if (py >= 744 && py < 756 && px > 604 && px < 800)
                c = scaled(c, 0.6);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The jar, 130 x 170: a pierced tin lid, a short neck, the glass body with a rim of light and a
// moonlit streak down its left side.
Picture jar()
{
    Picture p(kJarWidth, kJarHeight);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            const double body = fireflyRoundedBox(px, py, kBodyX0, kBodyY0, kBodyX1, kBodyY1, kBodyRadius);
            const double neck = fireflyRoundedBox(px, py, 22, 16, 108, 34, 4);
            const double glass = std::min(body, neck);
            if (glass < 0) {
                // The glass: faint, with its edge and a streak of moonlight brighter.
                double alpha = 0.22;
                if (glass > -4)
                    alpha = 0.62;
                if (px > 20 && px < 28 && py > 42 && py < 150)
                    alpha = std::max(alpha, 0.5 - 0.3 * std::abs(px - 24) / 4);
                c = withAlpha(mix(rgba(150, 190, 206), rgba(220, 236, 244), alpha), alpha);
            }
            // The lid: dull tin, its rim darker, holes punched for air.
            if (fireflyRoundedBox(px, py, 16, 2, 114, 20, 5) < 0) {
                c = mix(rgba(120, 122, 126), rgba(86, 88, 94), hash01(x / 2, y) * 0.6 + (py > 15 ? 0.4 : 0));
                for (int hole = 0; hole < 5; ++hole)
                    if (std::hypot(px - (33 + 16 * hole), py - 9) < 2)
                        c = rgba(20, 22, 26);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A firefly's glow at (cx, cy) of the picture: a soft halo and a bright core of radius core.
void fireflyGlow(Picture& p, double cx, double cy, double halo, double core)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= halo)
                continue;
            const double fall = 1 - d / halo;
            std::uint32_t light = withAlpha(glowColour(), 0.7 * fall * fall);
            if (d < core)
                light = mix(rgba(250, 255, 200), glowColour(), d / core);
            p.at(x, y) = over(p.at(x, y), light);
        }
}

// A firefly in the garden, 36 x 36: its glowing tail at the middle, a dark head and folded wing
// cases above it.
Picture fly()
{
    Picture p(36, 36);
    fireflyGlow(p, 18, 19, 17, 5.5);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double wings = std::hypot((px - 18) / 4.0, (py - 12) / 6.0);
            if (wings < 1)
                p.at(x, y) = mix(rgba(52, 40, 30), rgba(90, 70, 48), hash01(x, y) * 0.5);
            if (std::hypot(px - 18, py - 6) < 2.5)
                p.at(x, y) = rgba(30, 22, 18);
        }
    return p;
}

// Caught firefly n (0 to 5), the jar's size: its glow in its own place inside the glass.
Picture caught(int n)
{
    Picture p(kJarWidth, kJarHeight);
    fireflyGlow(p, kCaughtAt[n][0], kCaughtAt[n][1], 15, 4.5);
    return p;
}

} // namespace

bool paintFireflies(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Fireflies/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", fireflyRoom());
    ok = writePng(images + "jar.png", jar()) && ok;
    ok = writePng(images + "fly.png", fly()) && ok;
    for (int n = 0; n < kCaught; ++n)
        ok = writePng(images + "caught" + std::to_string(n + 1) + ".png", caught(n)) && ok;
    return ok;
}
