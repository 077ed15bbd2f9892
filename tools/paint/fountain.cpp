// The pictures of the puzzle room "Fountain", the drinking fountain on the village green seen
// close up, into GameData/_Locations/Puzzles/Fountain/Images/ where the room's image list names
// them:
//
//   background.png      the fountain, 845 x 768: a granite pillar under a rounded cap, a carved
//                       panel on its face, a bronze boss for the tap with nothing on it, the
//                       bronze spout below and the stone basin jutting out under it, dry and
//                       stained; the green's trees and evening sky behind, the lawn in front
//   dirt1.png           the clump of mud and leaves choking the spout's mouth, 64 x 44
//   dirt2.png, dirt3.png
//                       mud and dead leaves silting the basin, 76 x 40 each
//   axis.png            the tap's bare square spindle standing out of its boss, 24 x 24
//   tap_turn.png        the brass wheel of the tap on its spindle, turning: six frames of 64 x 64
//                       in a row, the hub at (32, 34) of each, a quarter of a turn in all, so
//                       that (its four spokes alike) the turn starts over seamlessly
//   tap.png             the same wheel lying loose in the grass, 64 x 64
//   trickle_strip.png   the thin trickle from the spout into the basin: four frames of 16 x 76
//   water_strip.png     the full stream from the spout into the basin: four frames of 40 x 76
//   basin_water.png     the basin full of clear water, its rings where the stream falls, 330 x 56
//
// The spout's mouth is at (420, 396), the basin's water at y 462 below it; the tap's boss is
// at (420, 290). Computed from formulas, so the same build always writes the same bytes.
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

// The pillar, its cap and plinth; the tap's boss; the spout and its mouth; the basin's rim.
constexpr double kPillarX0 = 345, kPillarX1 = 495, kCapY = 112, kPlinthY = 560, kLawnY = 600;
constexpr double kBossX = 420, kBossY = 290, kBossR = 22;
constexpr double kSpoutX = 420, kSpoutY0 = 340, kFountainMouthY = 396;
constexpr double kBasinX = 420, kBasinY = 462, kBasinRx = 175, kBasinRy = 34;
// The wheel's hub in its frames.
constexpr double kHubX = 32, kHubY = 34;

// Grey granite, speckled, shaded by k.
std::uint32_t granite(int x, int y, double k)
{
    const double grain = hash01(x, y) * 0.5 + hash01(x / 3, y / 3) * 0.5;
    std::uint32_t c = mix(rgba(158, 152, 142), rgba(122, 118, 112), grain);
    if (hash01(x * 7, y * 13) > 0.97)
        c = rgba(70, 66, 64);
    return scaled(c, k);
}

// Bronze, lit from the upper left by t (0 dark, 1 bright).
std::uint32_t bronze(double t) { return mix(rgba(70, 48, 24), rgba(206, 156, 78), std::clamp(t, 0.0, 1.0)); }

// Brass of the tap's wheel, lit by t.
std::uint32_t fountainBrass(double t) { return mix(rgba(120, 84, 26), rgba(236, 196, 92), std::clamp(t, 0.0, 1.0)); }

// The green behind the fountain at (x, y): the evening sky, the trees' crowns against it, the
// lawn from kLawnY down.
std::uint32_t fountainGreen(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = mix(rgba(236, 196, 150), rgba(120, 150, 196), smooth(0, 260, 260 - py));
    // The crowns: a wavy edge of round lumps, darker and bluer far off.
    const double crown = 190 + 40 * std::sin(px / 53) + 22 * std::sin(px / 19 + 1.3) + 12 * std::sin(px / 7.3);
    if (py > crown) {
        const double leaf = hash01(x / 4, y / 4);
        c = mix(rgba(58, 86, 52), rgba(34, 58, 36), leaf * 0.7 + smooth(crown, crown + 200, py) * 0.3);
    }
    if (py >= kLawnY - 40) {
        const double t = smooth(kLawnY - 40, 768, py);
        const double blade = hash01(x, y / 3) * 0.6 + hash01(x / 2, y) * 0.4;
        c = mix(mix(rgba(96, 134, 62), rgba(72, 112, 48), blade), rgba(110, 150, 70), t * 0.4);
    }
    return c;
}

// The fountain.
Picture fountain()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = fountainGreen(x, y);
            // The pillar's shadow on the lawn, to the right.
            if (py >= kLawnY && py < kLawnY + 50 && px > kPillarX0 && px < kPillarX1 + 120 - (py - kLawnY))
                c = scaled(c, 0.7);
            // The pillar, rounded at its sides by the light.
            if (px >= kPillarX0 && px < kPillarX1 && py >= kCapY && py < kPlinthY) {
                const double u = (px - kPillarX0) / (kPillarX1 - kPillarX0);
                c = granite(x, y, 0.75 + 0.35 * std::sin(kPi * (u * 0.9 + 0.05)) - 0.15 * u);
                // The carved panel, sunk into the face: its upper and left edges in shadow.
                if (px >= 368 && px < 472 && py >= 170 && py < 240) {
                    c = scaled(c, 0.88);
                    if (px < 372 || py < 174)
                        c = scaled(c, 0.7);
                    // A carved wren over a scroll, in the stone.
                    const double bird = std::hypot((px - 420) / 16, (py - 200) / 10);
                    if (bird < 1 || std::hypot(px - 404, py - 192) < 6 || (px > 432 && px < 446 && std::abs(py - 196 + (px - 432) * 0.6) < 3))
                        c = scaled(c, 0.78);
                    if (py > 222 && py < 230 && px > 384 && px < 456)
                        c = scaled(c, 0.8);
                }
            }
            // The cap: a moulded slab and a rounded top.
            if (px >= kPillarX0 - 16 && px < kPillarX1 + 16 && py >= kCapY - 18 && py < kCapY)
                c = granite(x, y, 1.05 - 0.3 * (py - (kCapY - 18)) / 18);
            const double dome = std::hypot((px - 420) / 80, (py - (kCapY - 18)) / 44);
            if (dome < 1 && py < kCapY - 18)
                c = granite(x, y, 0.8 + 0.3 * (1 - dome) - 0.1 * (px - 420) / 80);
            // The plinth.
            if (px >= kPillarX0 - 20 && px < kPillarX1 + 20 && py >= kPlinthY && py < kLawnY + 6)
                c = granite(x, y, py < kPlinthY + 6 ? 1.05 : 0.8);
            // The tap's boss: a bronze disc, and the spout's escutcheon.
            const double boss = std::hypot(px - kBossX, py - kBossY);
            if (boss < kBossR)
                c = bronze(0.55 - 0.35 * ((px - kBossX) + (py - kBossY)) / (2 * kBossR) - 0.25 * smooth(kBossR - 3, kBossR, boss));
            const double escutcheon = std::hypot(px - kSpoutX, py - kSpoutY0);
            if (escutcheon < 18)
                c = bronze(0.5 - 0.3 * ((px - kSpoutX) + (py - kSpoutY0)) / 36);
            // The spout: a bronze pipe bent down to its mouth, its inside dark.
            if (std::abs(px - kSpoutX) < 9 && py >= kSpoutY0 && py < kFountainMouthY)
                c = bronze(0.85 - std::abs(px - kSpoutX + 3) / 10);
            const double mouth = std::hypot((px - kSpoutX) / 12, (py - kFountainMouthY) / 4);
            if (mouth < 1)
                c = mouth < 0.6 ? rgba(30, 22, 14) : bronze(0.7);
            // The basin: its bowl under the rim, the rim, and the dry, stained inside.
            const double bowl = std::hypot((px - kBasinX) / kBasinRx, (py - kBasinY) / 86);
            if (bowl < 1 && py >= kBasinY)
                c = granite(x, y, 0.95 - 0.35 * (py - kBasinY) / 86 - 0.2 * std::abs(px - kBasinX) / kBasinRx);
            const double rim = std::hypot((px - kBasinX) / kBasinRx, (py - kBasinY) / kBasinRy);
            if (rim < 1) {
                c = granite(x, y, 1.1 - 0.15 * (py - kBasinY) / kBasinRy);
                const double floor = std::hypot((px - kBasinX) / (kBasinRx - 12), (py - kBasinY + 2) / (kBasinRy - 8));
                if (floor < 1) {
                    // Stained and dry: darker towards the back, a ring of old lime.
                    c = mix(granite(x, y, 0.62 + 0.2 * (py - kBasinY + 26) / 52), rgba(150, 140, 112), 0.25 * hash01(x / 5, y / 3));
                    if (std::abs(floor - 0.82) < 0.03)
                        c = mix(c, rgba(200, 196, 180), 0.5);
                }
            }
            p.at(x, y) = c;
        }
    return p;
}

// A clump of mud and dead leaves, w x h, its outline wobbling by its seed.
Picture dirt(int w, int h, int seed)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double u = (px - w / 2.0) / (w / 2.0 - 3), v = (py - h / 2.0) / (h / 2.0 - 3);
            const double a = std::atan2(v, u);
            const double edge = 0.8 + 0.12 * std::sin(3 * a + seed) + 0.08 * std::sin(7 * a + 2 * seed);
            const double r = std::hypot(u, v);
            if (r >= edge + 0.05)
                continue;
            std::uint32_t c = mix(rgba(96, 70, 42), rgba(58, 40, 24), hash01(x / 2 + seed * 31, y / 2) * 0.7 + 0.3 * (py / h));
            if (hash01(x + seed, y * 3) > 0.93)
                c = rgba(40, 30, 20);
            // Dead leaves pressed into it.
            for (int k = 0; k < 3; ++k) {
                const double lx = w * (0.25 + 0.25 * k) + 4 * std::sin(seed + k), ly = h * (0.4 + 0.2 * std::sin(seed * 2 + k));
                const double turn = seed + 1.7 * k;
                const double du = (px - lx) * std::cos(turn) + (py - ly) * std::sin(turn);
                const double dv = -(px - lx) * std::sin(turn) + (py - ly) * std::cos(turn);
                const double leaf = std::hypot(du / 9, dv / 4);
                if (leaf < 1)
                    c = std::abs(dv) < 0.6 ? rgba(110, 60, 20) : mix(rgba(176, 100, 34), rgba(130, 74, 26), leaf);
            }
            p.at(x, y) = withAlpha(c, inside((r - edge) * 12));
        }
    return p;
}

// The bare spindle standing out of its boss, 24 x 24: a square of steel with a dark screw hole.
Picture axis()
{
    Picture p(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const double px = x + 0.5 - 12, py = y + 0.5 - 12;
            // Its shadow on the boss, down and right.
            std::uint32_t c = 0;
            if (std::max(std::abs(px - 2), std::abs(py - 2)) < 7)
                c = withAlpha(rgba(20, 14, 8), 0.5);
            if (std::max(std::abs(px), std::abs(py)) < 6)
                c = mix(rgba(186, 186, 190), rgba(96, 96, 104), (px + py + 12) / 24);
            if (std::hypot(px, py) < 2)
                c = rgba(40, 40, 44);
            p.at(x, y) = c;
        }
    return p;
}

// The tap's brass wheel turned by angle, into p at (ox, oy): a rim, four spokes, a hub with its
// nut. Seen flat from the front, or squashed for lying in the grass.
void wheel(Picture& p, int ox, int oy, double angle, double squash)
{
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double px = x + 0.5 - kHubX, py = (y + 0.5 - kHubY) / squash;
            const double r = std::hypot(px, py);
            const double a = std::atan2(py, px) - angle;
            // The light from the upper left over the round of the brass.
            const double lit = 0.65 - 0.35 * (px + py) / 30;
            double cover = 0;
            std::uint32_t c = 0;
            // The rim: a ring 22 to 28 out.
            const double ring = std::abs(r - 25) - 3;
            if (ring < 0.5) {
                cover = inside(ring);
                c = fountainBrass(lit + 0.25 * std::cos(kPi * (r - 25) / 6));
            }
            // The spokes, 5 wide, every quarter turn.
            for (int k = 0; k < 4; ++k) {
                const double along = r * std::cos(a - k * kPi / 2), across = std::abs(r * std::sin(a - k * kPi / 2));
                if (along > 0 && along < 24 && across < 3) {
                    cover = std::max(cover, inside(across - 2.5));
                    c = fountainBrass(lit - 0.1 + 0.2 * (1 - across / 3));
                }
            }
            // The hub and its nut.
            if (r < 8.5) {
                cover = std::max(cover, inside(r - 8));
                c = fountainBrass(lit + 0.15);
            }
            const double nx = std::abs(px * std::cos(angle) + py * std::sin(angle));
            const double ny = std::abs(-px * std::sin(angle) + py * std::cos(angle));
            if (std::max(nx, ny) < 4)
                c = fountainBrass(lit - 0.3);
            if (cover <= 0)
                continue;
            p.at(ox + x, oy + y) = tone::over(p.at(ox + x, oy + y), c, cover);
        }
}

Picture tapStrip()
{
    Picture p(64 * 6, 64);
    for (int f = 0; f < 6; ++f)
        wheel(p, 64 * f, 0, f * kPi / 12, 1.0);
    return p;
}

// The loose wheel in the grass: its shadow, and the wheel a little squashed by lying.
Picture looseTap()
{
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot((x + 0.5 - 35) / 28, (y + 0.5 - 40) / 20);
            if (d < 1)
                p.at(x, y) = withAlpha(rgba(20, 30, 10), 0.45 * (1 - d * d));
        }
    wheel(p, 0, 0, 0.3, 0.75);
    return p;
}

// A stream of water falling from the spout, w wide and 76 high, in four frames whose glints
// slide down a quarter of their spacing each: the mouth's width at the top, narrowing as it
// falls, spreading where it meets the basin's water.
Picture stream(int w, double mouthHalf)
{
    constexpr int kH = 76, kFrames = 4;
    constexpr double kPeriod = 19;
    Picture p(w * kFrames, kH);
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < w; ++x) {
                const double px = x + 0.5 - w / 2.0, py = y + 0.5;
                const double half = mouthHalf * (1 - 0.3 * smooth(0, 50, py)) + (w / 2.0 - 2 - mouthHalf * 0.7) * smooth(62, 76, py);
                const double d = std::abs(px) - half;
                if (d > 0.5)
                    continue;
                const double glint = 0.5 + 0.5 * std::sin(2 * kPi * (py / kPeriod - static_cast<double>(f) / kFrames) + px * 0.7);
                const double across = std::abs(px) / std::max(half, 1.0);
                std::uint32_t c = mix(rgba(150, 196, 226), rgba(236, 248, 255), glint * (1 - across) * 0.9);
                p.at(f * w + x, y) = withAlpha(c, (0.8 - 0.25 * across) * inside(d));
            }
    return p;
}

// The basin full of clear water, 330 x 56: the sky's light on it, darker towards the front rim,
// rings spreading where the stream falls at (165, 28).
Picture basinWater()
{
    Picture p(330, 56);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5 - 165, py = y + 0.5 - 28;
            const double e = std::hypot(px / 163, py / 26);
            if (e >= 1.02)
                continue;
            std::uint32_t c = mix(rgba(150, 190, 214), rgba(60, 110, 140), smooth(-26, 26, py));
            const double ring = std::hypot(px / 3, py);
            if (ring < 18 && std::abs(std::fmod(ring, 6.0) - 3) < 0.8)
                c = mix(c, rgba(236, 246, 255), 0.6 * (1 - ring / 18));
            // The evening sky caught along the back.
            if (py < -16 && std::abs(px) < 120)
                c = mix(c, rgba(240, 210, 170), 0.35 * smooth(-16, -24, py));
            p.at(x, y) = withAlpha(c, 0.92 * inside((e - 1) * 40));
        }
    return p;
}

} // namespace

bool paintFountain(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Fountain/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", fountain());
    ok = writePng(images + "dirt1.png", dirt(64, 44, 1)) && ok;
    ok = writePng(images + "dirt2.png", dirt(76, 40, 2)) && ok;
    ok = writePng(images + "dirt3.png", dirt(76, 40, 3)) && ok;
    ok = writePng(images + "axis.png", axis()) && ok;
    ok = writePng(images + "tap_turn.png", tapStrip()) && ok;
    ok = writePng(images + "tap.png", looseTap()) && ok;
    ok = writePng(images + "trickle_strip.png", stream(16, 4)) && ok;
    ok = writePng(images + "water_strip.png", stream(40, 9)) && ok;
    ok = writePng(images + "basin_water.png", basinWater()) && ok;
    return ok;
}
