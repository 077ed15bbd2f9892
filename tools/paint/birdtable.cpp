// The pictures of the puzzle room "BirdTable", the bird table on the village green seen close up,
// into GameData/_Locations/Puzzles/BirdTable/Images/ where the room's image list names them:
//
//   background.png      the table, 845 x 768: the evening sky over the trees at the green's far side,
//                       the grass; the bird table on its post, its tray at y 322 to 348 from x 232
//                       to 612 under a gabled roof; below the tray an arm across the post, from
//                       whose hooks two tube feeders hang empty (64 x 180 at (118, 432) and
//                       (662, 432))
//   FEEDER1.png         the left feeder full of sunflower seed, 64 x 180, over its empty tube
//   FEEDER2.png         the right one full of peanuts
//                       (named as the feeders' items: the room draws them filling from the
//                       bottom up by these names)
//   bucket.png          the tin pail of bird seed on the grass, 110 x 110, its mouth open (the
//                       seed in it is its own picture), its handle standing up
//   seed.png            the seed heaped in the pail's mouth, 92 x 22
//   bird_robin.png, bird_tit.png, bird_finch.png
//                       a robin, a blue tit and a chaffinch in frames of 96 x 96, five to a row:
//                       the first row flying down onto the tray (the bird standing in the last
//                       frame), the second pecking (up, down, up, down, up), the third
//                       flying off up and to the right; the bird's feet at (48, 90) of a frame
//                       where it stands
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

namespace {

using tone::box;
using tone::ellipse;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kBirdTableW = 845, kBirdTableH = 768;
// The tray, the roof over it and the post under it; the arm and its hooks.
constexpr double kTrayX0 = 232, kTrayX1 = 612, kTrayTop = 322, kTrayFront = 332, kTrayBottom = 348;
constexpr double kRoofEave = 206, kRoofRidge = 128, kRoofX0 = 206, kRoofX1 = 638;
constexpr double kPostX0 = 410, kPostX1 = 434, kGroundY = 744;
constexpr double kArmY0 = 404, kArmY1 = 416, kArmX0 = 140, kArmX1 = 704;
// The feeders: top left corners and size.
constexpr int kFeederW = 64, kFeederH = 180;
constexpr std::array<std::array<int, 2>, 2> kFeeders{{{118, 432}, {662, 432}}};
constexpr int kBirdTableFrame = 96;

// Weathered wood: grain along x (or along y when upright), light k.
std::uint32_t birdTableWood(double px, double py, bool upright, double k)
{
    const double along = upright ? py : px, across = upright ? px : py;
    const double grain = 0.5 + 0.5 * std::sin(across * 1.7 + 3 * std::sin(along * 0.03 + across * 0.2));
    const double fleck = hash01(static_cast<int>(along / 5), static_cast<int>(across));
    std::uint32_t c = mix(rgba(150, 110, 70), rgba(118, 84, 52), grain * 0.7 + fleck * 0.3);
    return scaled(c, k);
}

// The green behind: sky, trees, grass.
std::uint32_t birdTableGreen(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    // The tree line along the far side, its top a row of rounded crowns.
    const double crowns = 300 - 26 * std::abs(std::sin(px / 70.0)) - 14 * std::abs(std::sin(px / 23.0 + 1));
    if (py < crowns) {
        // The evening sky of the lane: deep blue above, warm towards the trees.
        const double t = py / 300;
        std::uint32_t c = t < 0.6 ? mix(rgba(44, 52, 112), rgba(150, 120, 150), t / 0.6)
                                  : mix(rgba(150, 120, 150), rgba(236, 168, 128), (t - 0.6) / 0.4);
        // A few long clouds lit from below.
        const double cloud = std::exp(-std::pow((px - 180) / 120, 2) - std::pow((py - 80) / 14, 2))
            + std::exp(-std::pow((px - 640) / 150, 2) - std::pow((py - 130) / 12, 2));
        return mix(c, rgba(214, 150, 150), 0.8 * std::min(1.0, cloud));
    }
    if (py < 360) {
        const double leaf = hash01(x / 4, y / 4);
        return mix(rgba(36, 66, 40), rgba(58, 92, 50), leaf * 0.6 + (py - crowns) / 200);
    }
    // The grass, lighter towards the front, in tufts.
    const double depth = (py - 360) / (kBirdTableH - 360);
    const double tuft = hash01(x / 3, y / 6);
    std::uint32_t c = mix(rgba(74, 120, 56), rgba(96, 146, 64), depth);
    return scaled(c, 0.85 + 0.25 * tuft);
}

// A tube feeder at (px, py) of its 64 x 180 frame: 0 outside it. Empty: the clear tube shows the
// green behind (`behind`); full: seed in it, sunflower (dark) or peanuts (tan).
std::uint32_t feeder(double px, double py, bool full, int kind, std::uint32_t behind)
{
    const std::uint32_t metal = kind == 0 ? rgba(46, 110, 70) : rgba(150, 40, 40);
    // The ring it hangs by.
    const double ring = std::abs(std::hypot(px - 32, py - 7) - 5) - 1.4;
    if (ring < 0.5)
        return withAlpha(rgba(120, 120, 124), inside(ring));
    // The domed cap.
    const double cap = ellipse(px, py, 32, 26, 24, 14);
    if (py < 26 && cap < 0.5)
        return withAlpha(scaled(metal, 1.15 - (py - 12) / 40 - std::abs(px - 26) / 80), inside(cap));
    if (py >= 26 && py < 30 && px >= 8 && px < 56)
        return scaled(metal, 0.7);
    // The base and the perch through it.
    if (py >= 156 && py < 172 && px >= 10 && px < 54)
        return scaled(metal, 1.0 - (py - 156) / 40);
    const double perch = box(px, py, 1, 162, 63, 166);
    if (perch < 0.5)
        return withAlpha(rgba(190, 190, 194), inside(perch));
    // The tube.
    if (px >= 12 && px < 52 && py >= 30 && py < 156) {
        const double edge = std::min(px - 12, 52 - px);
        std::uint32_t c;
        if (full) {
            const int gx = static_cast<int>(px) / 3, gy = static_cast<int>(py) / 3;
            const double h = hash01(gx + kind * 31, gy);
            c = kind == 0 ? mix(rgba(40, 36, 34), rgba(200, 196, 184), h > 0.7 ? 0.8 : 0.1)
                          : mix(rgba(208, 164, 104), rgba(170, 124, 70), h);
        } else {
            c = mix(behind, rgba(236, 244, 246), 0.22);
        }
        // The wire mesh over it and the tube's gleam.
        if (std::fmod(px - 12, 8.0) < 1 || std::fmod(py - 30, 10.0) < 1)
            c = mix(c, rgba(90, 96, 100), 0.6);
        if (px > 18 && px < 22)
            c = mix(c, rgba(255, 255, 255), 0.35);
        if (edge < 1.5)
            c = scaled(c, 0.6);
        return c;
    }
    return 0;
}

std::uint32_t tableAt(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = birdTableGreen(x, y);
    // The shadow of the table on the grass.
    if (std::hypot((px - 422) / 220, (py - kGroundY + 4) / 16) < 1)
        c = scaled(c, 0.7);
    // The post, from under the tray into the ground.
    if (px >= kPostX0 && px < kPostX1 && py >= kTrayBottom && py < kGroundY)
        c = birdTableWood(px, py, true, 0.75 + 0.4 * (px - kPostX0) / (kPostX1 - kPostX0));
    // The arm across it and the two hooks.
    if (px >= kArmX0 && px < kArmX1 && py >= kArmY0 && py < kArmY1)
        c = birdTableWood(px, py, false, py < kArmY0 + 3 ? 1.1 : 0.85);
    for (const auto& f : kFeeders) {
        const double hx = f[0] + kFeederW / 2.0;
        if (std::abs(px - hx) < 1.5 && py >= kArmY1 && py < f[1] + 3)
            c = rgba(70, 70, 74);
    }
    // The roof's two corner posts standing on the tray.
    for (double postX : {kTrayX0 + 14, kTrayX1 - 24})
        if (px >= postX && px < postX + 10 && py >= kRoofEave && py < kTrayTop)
            c = birdTableWood(px, py, true, 0.8);
    // The gabled roof: two slopes of shingles meeting at the ridge.
    const double slope = (kRoofEave - kRoofRidge) / ((kRoofX1 - kRoofX0) / 2);
    const double roofTop = kRoofRidge + slope * std::abs(px - (kRoofX0 + kRoofX1) / 2);
    if (px >= kRoofX0 && px < kRoofX1 && py >= roofTop && py < kRoofEave + 8) {
        const double row = std::floor((py - roofTop) / 10);
        const double shingle = hash01(static_cast<int>((px + row * 9) / 22), static_cast<int>(row));
        c = mix(rgba(110, 70, 56), rgba(84, 52, 42), shingle);
        if (std::fmod(py - roofTop, 10.0) < 1.5 || py > kRoofEave + 5)
            c = scaled(c, 0.6);
    }
    // The tray: its top seen a little from above, its front edge.
    if (px >= kTrayX0 && px < kTrayX1 && py >= kTrayTop && py < kTrayBottom)
        c = py < kTrayFront ? birdTableWood(px, py, false, 1.15) : birdTableWood(px, py, false, 0.8 - (py - kTrayFront) / 80);
    // The empty feeders on their hooks.
    for (std::size_t i = 0; i < kFeeders.size(); ++i) {
        const auto& f = kFeeders[i];
        if (px >= f[0] && px < f[0] + kFeederW && py >= f[1] && py < f[1] + kFeederH)
            if (const std::uint32_t fc = feeder(px - f[0], py - f[1], false, static_cast<int>(i), c))
                c = over(c, fc);
    }
    return c;
}

Picture birdTableBackground()
{
    Picture p(kBirdTableW, kBirdTableH);
    for (int y = 0; y < kBirdTableH; ++y)
        for (int x = 0; x < kBirdTableW; ++x)
            p.at(x, y) = tableAt(x, y) | 0xFF000000u;
    return p;
}

// A feeder full, alone on a clear ground.
Picture fullFeeder(int kind)
{
    Picture p(kFeederW, kFeederH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = feeder(x + 0.5, y + 0.5, true, kind, 0);
    return p;
}

// The tin pail: a tapering body, its mouth an ellipse at y 26 (dark inside, clear where the seed
// lies), its handle arching over it.
Picture bucket()
{
    Picture p(110, 110);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            const double t = (py - 26) / 80;
            const double half = 48 - 10 * t;
            if (py >= 26 && py < 106 && std::abs(px - 55) < half) {
                const double u = (px - 55) / half;
                c = scaled(rgba(170, 174, 180), 0.6 + 0.5 * std::sqrt(std::max(0.0, 1 - u * u)) - 0.15 * u);
                if (std::fmod(py - 26, 26.0) < 2.5)
                    c = scaled(c, 0.8);
            }
            // The bottom rim's curve.
            if (ellipse(px, py, 55, 104, 38, 5) < 0)
                c = scaled(rgba(150, 154, 160), 0.7);
            // The mouth: its rim, its dark inside.
            const double mouth = ellipse(px, py, 55, 26, 48, 11);
            if (mouth < 0.5) {
                c = mouth > -2.5 ? rgba(200, 204, 210) : rgba(60, 62, 66);
                c = withAlpha(c, inside(mouth));
            }
            // The handle, a wire arch from one ear of the rim to the other.
            const double arch = std::abs(ellipse(px, py, 55, 26, 50, 22));
            if (py < 26 && arch < 1.4)
                c = over(c, rgba(96, 98, 104), inside(arch - 0.9));
            p.at(x, y) = c;
        }
    return p;
}

// The seed heaped in the pail's mouth: a speckled mound, its outline the mouth's inside.
Picture seed()
{
    Picture p(92, 22);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = ellipse(px, py, 46, 12, 44, 9);
            if (d > 0.5)
                continue;
            const double h = hash01(x / 2, y / 2);
            std::uint32_t c = h > 0.75 ? rgba(48, 42, 36) : mix(rgba(214, 178, 110), rgba(170, 130, 74), h);
            c = scaled(c, 1.1 - py / 60);
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

struct Plumage {
    std::uint32_t back, breast, head, cheek;
};

// One bird drawn into a 96 x 96 frame at (fx, fy) of the picture: its body's middle at (cx, cy)
// of the frame, its wings (0 folded, 1 raised, -1 lowered), its head down when pecking, its legs
// when standing.
void bird(Picture& p, int fx, int fy, double cx, double cy, double wing, bool pecking, bool standing, const Plumage& m)
{
    const double headX = cx + (pecking ? 16 : 13), headY = cy + (pecking ? 6 : -12);
    for (int y = 0; y < kBirdTableFrame; ++y)
        for (int x = 0; x < kBirdTableFrame; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The tail, pointing back and down.
            const double tx = px - cx + 20, ty = py - cy;
            const double tail = box(tx * 0.8 + ty * 0.6, ty * 0.8 - tx * 0.6 + 2, -12, -3, 2, 3);
            if (tail < 0.5)
                c = over(c, withAlpha(scaled(m.back, 0.8), inside(tail)));
            // The legs.
            if (standing && py > cy + 10 && py < cy + 22 && (std::abs(px - cx + 4) < 1 || std::abs(px - cx - 4) < 1))
                c = rgba(120, 90, 70);
            // The body: back above, breast below.
            const double body = ellipse(px, py, cx, cy, 20, 14);
            if (body < 0.5) {
                const std::uint32_t b = py < cy - 3 + (px - cx) * 0.3 ? m.back : m.breast;
                c = over(c, withAlpha(b, inside(body)));
            }
            // The head, its eye and cheek, and the beak.
            const double head = ellipse(px, py, headX, headY, 10, 9);
            if (head < 0.5) {
                std::uint32_t h = m.head;
                if (ellipse(px, py, headX + 1, headY + 3, 6, 4) < 0)
                    h = m.cheek;
                if (std::hypot(px - headX - 4, py - headY + 2) < 2)
                    h = rgba(10, 10, 12);
                c = over(c, withAlpha(h, inside(head)));
            }
            const double bx = px - headX - 9, by = py - headY - (pecking ? 3 : 1);
            if (bx >= 0 && bx < 7 && std::abs(by) < 2.5 - bx * 0.35)
                c = rgba(60, 50, 40);
            // The wing, a long ellipse turned up, along, or down from the shoulder.
            const double a = -wing * 0.9;
            const double wx = px - (cx - 2), wy = py - (cy - 4);
            const double ux = wx * std::cos(a) + wy * std::sin(a), uy = -wx * std::sin(a) + wy * std::cos(a);
            const double w = ellipse(ux, uy, wing == 0 ? -2 : -12, 0, wing == 0 ? 14 : 20, 6);
            if (w < 0.5)
                c = over(c, withAlpha(scaled(m.back, 0.75), inside(w)));
            if (c)
                p.at(fx + x, fy + y) = c;
        }
}

// The bird's three animations, one a row: down onto the tray, pecking, and off.
Picture birdStrip(const Plumage& m)
{
    Picture p(5 * kBirdTableFrame, 3 * kBirdTableFrame);
    constexpr double kStandX = 40, kStandY = 70;
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        const bool last = i == 4;
        const double wing = last ? 0 : (i % 2 == 0 ? 1 : -1);
        bird(p, i * kBirdTableFrame, 0, 22 + (kStandX - 22) * t, 28 + (kStandY - 28) * t, wing, false, last, m);
    }
    for (int i = 0; i < 5; ++i)
        bird(p, i * kBirdTableFrame, kBirdTableFrame, kStandX, kStandY, 0, i % 2 == 1, true, m);
    for (int i = 0; i < 5; ++i) {
        const double t = i / 4.0;
        const double wing = i == 0 ? 0 : (i % 2 == 1 ? 1 : -1);
        bird(p, i * kBirdTableFrame, 2 * kBirdTableFrame, kStandX + 40 * t, kStandY - 60 * t, wing, false, i == 0, m);
    }
    return p;
}

} // namespace

bool paintBirdTable(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/BirdTable/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", birdTableBackground());
    ok = writePng(images + "FEEDER1.png", fullFeeder(0)) && ok;
    ok = writePng(images + "FEEDER2.png", fullFeeder(1)) && ok;
    ok = writePng(images + "bucket.png", bucket()) && ok;
    ok = writePng(images + "seed.png", seed()) && ok;
    const Plumage robin{rgba(122, 96, 66), rgba(226, 100, 46), rgba(122, 96, 66), rgba(226, 100, 46)};
    const Plumage tit{rgba(92, 140, 110), rgba(240, 212, 70), rgba(50, 100, 200), rgba(248, 248, 250)};
    const Plumage finch{rgba(130, 100, 78), rgba(204, 136, 116), rgba(110, 130, 160), rgba(204, 136, 116)};
    ok = writePng(images + "bird_robin.png", birdStrip(robin)) && ok;
    ok = writePng(images + "bird_tit.png", birdStrip(tit)) && ok;
    ok = writePng(images + "bird_finch.png", birdStrip(finch)) && ok;
    return ok;
}
