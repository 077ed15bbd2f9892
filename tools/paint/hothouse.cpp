// The pictures of the puzzle room "HotHouse", the little glasshouse on the village green seen from
// inside, into GameData/_Locations/Puzzles/HotHouse/Images/ where the room's image list names
// them:
//
//   background.png      the glasshouse, 845 x 768: the evening sky and the green's trees through
//                       its panes and glazing bars, a low brick wall under them, a potting bench
//                       across it (its top at y 418 to 432, from x 60 to 785, a shelf below) and
//                       a floor of old brick tiles from y 560
//   geranium_dry.png    a clay pot with a geranium dried to brown stalks, 150 x 170, the pot's
//                       foot on the bench
//   geranium_bloom.png  the same pot with the geranium green again and in red flower, 150 x 170;
//                       its leaves cover every stalk of the dry one
//   soil_pan.png        a wide shallow seed pan of bare soil, 140 x 70
//   seedlings.png       a row of seedlings just up, 120 x 40, their feet at y 38
//   big_pot.png         a big clay pot, its soil freshly turned and heaped, 170 x 150
//   tin_box.png         a tobacco tin dug up and opened, tickets folded in it, 80 x 56
//   watering_can.png    a green watering can on the floor, 170 x 110, the rose of its spout at
//                       (164, 22)
//   seed_packet.png     a paper packet of marigold seed, 64 x 88
//   trowel.png          a garden trowel, 130 x 44, its blade's tip at (6, 22)
//   hothouse_arrow.png  the way back out onto the green
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::box;
using tone::ellipse;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::withAlpha;

constexpr int kHothouseW = 845, kHothouseH = 768;
// The low brick wall under the panes, the floor, the bench top and its front board, its legs and
// its shelf.
constexpr double kWallTop = 380, kHothouseFloorTop = 560;
constexpr double kHothouseBenchX0 = 60, kHothouseBenchX1 = 785, kBenchTop = 418, kBenchFront = 432, kBenchBottom = 450;
constexpr double kLegBottom = 640, kShelfY0 = 590, kShelfY1 = 602;
constexpr std::array<double, 3> kLegs{90, 412, 737};

// Pale planed wood along x (or y when upright), light k.
std::uint32_t hothouseWood(double px, double py, bool upright, double k)
{
    const double along = upright ? py : px, across = upright ? px : py;
    const double grain = 0.5 + 0.5 * std::sin(across * 1.3 + 2.5 * std::sin(along * 0.025 + across * 0.15));
    const double fleck = hash01(static_cast<int>(along / 6), static_cast<int>(across));
    return scaled(mix(rgba(176, 140, 96), rgba(146, 110, 72), grain * 0.7 + fleck * 0.3), k);
}

// Terracotta, lit from the left across a body of half-width `half` about x `cx`.
std::uint32_t clay(double px, double cx, double half, double k)
{
    const double u = std::clamp((px - cx) / half, -1.0, 1.0);
    return scaled(rgba(196, 104, 62), k * (0.62 + 0.45 * std::sqrt(1 - u * u) - 0.15 * u));
}

// Soil: dark and crumbly; loose (freshly turned) soil is lighter and lumpier.
std::uint32_t soil(int x, int y, bool loose)
{
    const double h = hash01(x / (loose ? 4 : 2), y / (loose ? 3 : 2));
    return loose ? mix(rgba(92, 64, 42), rgba(138, 100, 66), h) : mix(rgba(46, 32, 24), rgba(78, 56, 38), h);
}

// What the panes show: the evening sky over the green's trees, a little greened by the glass, and
// the white glazing bars.
std::uint32_t panes(double px, double py)
{
    const double crowns = 300 - 24 * std::abs(std::sin(px / 64.0)) - 12 * std::abs(std::sin(px / 21.0 + 2));
    std::uint32_t c;
    if (py < crowns) {
        const double t = py / 300;
        c = t < 0.6 ? mix(rgba(44, 52, 112), rgba(150, 120, 150), t / 0.6)
                    : mix(rgba(150, 120, 150), rgba(236, 168, 128), (t - 0.6) / 0.4);
    } else {
        c = mix(rgba(36, 66, 40), rgba(58, 92, 50), hash01(static_cast<int>(px) / 4, static_cast<int>(py) / 4) * 0.6);
    }
    c = mix(c, rgba(200, 230, 210), 0.12);
    // The panes' gleam, a soft diagonal band.
    const double band = std::exp(-std::pow((px + py * 0.6 - 420) / 60, 2));
    c = mix(c, rgba(255, 255, 255), 0.12 * band);
    // The roof's eave beam, the uprights every 140 px and the transoms.
    const bool upright = std::fmod(px + 40, 140.0) < 8;
    const bool transom = (py >= 84 && py < 96) || (py >= 236 && py < 242);
    if (upright || transom)
        c = transom && py < 96 ? rgba(206, 214, 204) : rgba(226, 232, 222);
    return c;
}

std::uint32_t houseAt(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c;
    if (py < kWallTop) {
        c = panes(px, py);
    } else if (py < kWallTop + 10) {
        // The wall's coping, wooden sill under the panes.
        c = hothouseWood(px, py, false, 1.1);
    } else if (py < kHothouseFloorTop) {
        // Old red brick in courses of 16, mortar between.
        const int course = static_cast<int>((py - kWallTop - 10) / 16);
        const double shift = (course % 2) * 22;
        const bool mortar = std::fmod(py - kWallTop - 10, 16.0) < 2.5 || std::fmod(px + shift, 44.0) < 2.5;
        const double h = hash01(static_cast<int>((px + shift) / 44), course);
        c = mortar ? rgba(150, 142, 128) : mix(rgba(150, 68, 48), rgba(118, 56, 42), h);
        c = scaled(c, 0.8 + 0.2 * (py - kWallTop) / (kHothouseFloorTop - kWallTop));
    } else {
        // The floor's square tiles, worn, lighter towards the front.
        const int tx = static_cast<int>(px / 64), ty = static_cast<int>((py - kHothouseFloorTop) / 40);
        const bool joint = std::fmod(px, 64.0) < 2 || std::fmod(py - kHothouseFloorTop, 40.0) < 2;
        const double h = hash01(tx + 50, ty + 50);
        c = joint ? rgba(90, 80, 70) : mix(rgba(150, 96, 72), rgba(128, 84, 64), h);
        c = scaled(c, 0.8 + 0.25 * (py - kHothouseFloorTop) / (kHothouseH - kHothouseFloorTop));
    }
    // The bench's shadow on the floor.
    if (py >= kLegBottom - 4 && py < kLegBottom + 14 && px >= kHothouseBenchX0 + 10 && px < kHothouseBenchX1 + 10)
        c = scaled(c, 0.7);
    // The legs, the shelf, the top and its front board.
    for (const double leg : kLegs)
        if (px >= leg && px < leg + 18 && py >= kBenchBottom && py < kLegBottom)
            c = hothouseWood(px, py, true, 0.7 + 0.35 * (px - leg) / 18);
    if (px >= kHothouseBenchX0 && px < kHothouseBenchX1 && py >= kShelfY0 && py < kShelfY1)
        c = hothouseWood(px, py, false, py < kShelfY0 + 3 ? 1.0 : 0.75);
    if (px >= kHothouseBenchX0 && px < kHothouseBenchX1 && py >= kBenchTop && py < kBenchBottom)
        c = py < kBenchFront ? hothouseWood(px, py, false, 1.15) : hothouseWood(px, py, false, 0.85 - (py - kBenchFront) / 90);
    return c;
}

Picture hothouseBackground()
{
    Picture p(kHothouseW, kHothouseH);
    for (int y = 0; y < kHothouseH; ++y)
        for (int x = 0; x < kHothouseW; ++x)
            p.at(x, y) = houseAt(x, y) | 0xFF000000u;
    return p;
}

// A clay pot into p: its mouth an ellipse about (cx, top) of half-width `half` seen a little from
// above, the body tapering to `foot` wide at `bottom`; the mouth filled with soil.
void pot(Picture& p, double cx, double top, double half, double footHalf, double bottom, bool loose)
{
    const double ry = half * 0.18;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = p.at(x, y);
            // The body under the rim band.
            const double t = (py - top) / (bottom - top);
            const double w = half - 4 - (half - 4 - footHalf) * t;
            if (py >= top && py < bottom && std::abs(px - cx) < w + 0.5) {
                std::uint32_t b = clay(px, cx, w, 1.0);
                if (py > bottom - 3)
                    b = scaled(b, 0.7);
                c = over(c, withAlpha(b, std::clamp(w + 0.5 - std::abs(px - cx), 0.0, 1.0)));
            }
            // The rim band, thicker than the body.
            if (py >= top && py < top + ry + 10 && std::abs(px - cx) < half + 0.5)
                c = over(c, withAlpha(clay(px, cx, half, 1.1), std::clamp(half + 0.5 - std::abs(px - cx), 0.0, 1.0)));
            // The mouth: the rim's top, then the soil inside it.
            const double mouth = ellipse(px, py, cx, top, half, ry);
            if (mouth < 0.5) {
                std::uint32_t m = mouth > -4 ? clay(px, cx, half, 1.25) : soil(x, y, loose);
                c = over(c, withAlpha(m, inside(mouth)));
            }
            p.at(x, y) = c;
        }
}

// The geranium's pot, 150 x 170: its mouth at y 104, its foot at the picture's bottom.
void geraniumPot(Picture& p) { pot(p, 75, 104, 44, 30, 170, false); }

Picture geraniumDry()
{
    Picture p(150, 170);
    // Bare brown stalks bending out and down from the soil, a shrivelled leaf at each tip; all
    // within the bloom's leaves.
    constexpr std::array<std::array<double, 2>, 6> kStalks{
        {{-0.9, 52}, {-0.5, 70}, {-0.15, 84}, {0.2, 80}, {0.55, 68}, {0.85, 50}}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            for (const auto& s : kStalks) {
                // A stalk rising from (75, 104) at slope s[0], s[1] high, bending out and drooping
                // towards its tip.
                for (int i = 0; i <= 24; ++i) {
                    const double t = i / 24.0;
                    const double sx = 75 + s[0] * s[1] * t + s[0] * 10 * t * t;
                    const double sy = 104 - s[1] * t + 22 * t * t * t;
                    const double d = std::hypot(px - sx, py - sy) - (2.2 - t);
                    if (d < 0.5)
                        c = over(c, withAlpha(rgba(110, 78, 46), inside(d)));
                }
                const double tipX = 75 + s[0] * s[1] + s[0] * 10, tipY = 104 - s[1] + 22;
                const double leaf = ellipse(px, py, tipX, tipY + 5, 7, 5);
                if (leaf < 0.5) {
                    const std::uint32_t brown = mix(rgba(128, 96, 52), rgba(96, 70, 40), hash01(x / 2, y / 2));
                    c = over(c, withAlpha(brown, inside(leaf)));
                }
            }
            p.at(x, y) = c;
        }
    geraniumPot(p);
    return p;
}

// The flower heads of the geranium in bloom, centres in the 150 x 170 picture.
constexpr std::array<std::array<double, 2>, 5> kFlowers{{{40, 40}, {75, 22}, {110, 42}, {56, 68}, {96, 70}}};

Picture geraniumBloom()
{
    Picture p(150, 170);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The leaves: rounded fans overlapping in a bush over the pot.
            const double bush = ellipse(px, py, 75, 62, 72, 56);
            if (bush < 0.5) {
                const double v = hash01(static_cast<int>(px / 14), static_cast<int>(py / 12));
                const double fan = std::hypot(std::fmod(px, 28.0) - 14, std::fmod(py, 24.0) - 12);
                const double ring = 0.5 + 0.5 * std::sin(fan * 0.5);
                std::uint32_t g = mix(rgba(52, 112, 44), rgba(86, 150, 60), v * 0.6 + ring * 0.4);
                c = withAlpha(g, inside(bush));
            }
            // The red flower heads, each a ball of florets.
            for (const auto& f : kFlowers) {
                const double head = ellipse(px, py, f[0], f[1], 17, 15);
                if (head < 0.5) {
                    const double floret = hash01(static_cast<int>(px / 5), static_cast<int>(py / 5));
                    std::uint32_t r = mix(rgba(214, 30, 40), rgba(246, 70, 70), floret);
                    // The florets' five petals each, a darker heart between them.
                    if (std::hypot(std::fmod(px + f[0], 7.0) - 3.5, std::fmod(py + f[1], 7.0) - 3.5) < 1.2)
                        r = rgba(150, 14, 26);
                    c = over(c, withAlpha(r, inside(head)));
                }
            }
            p.at(x, y) = c;
        }
    geraniumPot(p);
    return p;
}

// The seed pan: its mouth about (70, 14), 66 across each way, its foot 55 each way at y 70.
Picture soilPan()
{
    Picture p(140, 70);
    pot(p, 70, 14, 66, 55, 70, false);
    return p;
}

// Seven seedlings in a row, each a thin stalk and two seed leaves, their feet at y 38.
Picture seedlings()
{
    Picture p(120, 40);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            for (int i = 0; i < 7; ++i) {
                const double sx = 12 + 16 * i, height = 16 + 8 * hash01(i, 7);
                const double top = 38 - height;
                if (std::abs(px - sx) < 1.3 && py > top && py < 38.5)
                    c = over(c, withAlpha(rgba(150, 200, 110), inside(std::abs(px - sx) - 0.8)));
                for (const double side : {-1.0, 1.0}) {
                    const double leaf = ellipse(px, py, sx + side * 6, top + 1 - 2 * hash01(i, 3), 6.5, 3.2);
                    if (leaf < 0.5) {
                        const std::uint32_t green = mix(rgba(84, 190, 64), rgba(120, 220, 90), (top + 3 - py) / 6);
                        c = over(c, withAlpha(green, inside(leaf)));
                    }
                }
            }
            p.at(x, y) = c;
        }
    return p;
}

// The big pot, its soil freshly turned and heaped in its mouth.
Picture bigPot()
{
    Picture p(170, 150);
    pot(p, 85, 22, 80, 60, 150, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The heap standing above the rim, lumpy.
            const double heap = ellipse(px, py, 85, 20, 56, 12 + 3 * std::sin(px / 7));
            if (heap < 0.5 && py < 22)
                p.at(x, y) = over(p.at(x, y), withAlpha(soil(x, y, true), inside(heap)));
        }
    return p;
}

// The tobacco tin dug up, open: its base in front, its lid standing open behind, the tickets
// folded in it, crumbs of soil about it.
Picture tinBox()
{
    Picture p(80, 56);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            const double lid = box(px, py, 8, 2, 72, 28);
            if (lid < 0.5) {
                std::uint32_t l = scaled(rgba(176, 184, 192), 1.1 - py / 60);
                if (ellipse(px, py, 40, 15, 20, 8) < 0)
                    l = rgba(40, 70, 140);
                if (lid > -2)
                    l = scaled(l, 0.75);
                c = withAlpha(l, inside(lid));
            }
            const double base = box(px, py, 6, 30, 74, 50);
            if (base < 0.5) {
                std::uint32_t b = scaled(rgba(170, 178, 186), 0.95 - (py - 30) / 60);
                if (base > -2)
                    b = scaled(b, 0.7);
                // The tickets in it, cream with a red stripe, showing over the base's top.
                if (py < 40 && px > 12 && px < 68)
                    b = std::abs(py - 35) < 1.5 ? rgba(196, 50, 44) : rgba(236, 224, 188);
                c = over(c, withAlpha(b, inside(base)));
            }
            // Crumbs of soil at its foot.
            if (py > 49 && hash01(x / 3, y / 2) > 0.55)
                c = over(c, soil(x, y, true), 0.9);
            p.at(x, y) = c;
        }
    return p;
}

// The watering can: a green oval body, its handle over the top, the spout rising to the right to
// its rose at (164, 22).
Picture wateringCan()
{
    Picture p(170, 110);
    const std::uint32_t paint = rgba(44, 118, 72);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The spout, from the body's foot up to the rose, thinning as it goes.
            {
                const double ax = 100, ay = 88, bx = 156, by = 30;
                const double along = (px - ax) * (bx - ax) + (py - ay) * (by - ay);
                const double t = std::clamp(along / (std::pow(bx - ax, 2) + std::pow(by - ay, 2)), 0.0, 1.0);
                const double d = std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)) - (5 - 2 * t);
                if (d < 0.5)
                    c = withAlpha(scaled(paint, 0.85), inside(d));
            }
            const double rose = ellipse(px, py, 160, 26, 8, 10);
            if (rose < 0.5)
                c = over(c, withAlpha(rgba(150, 150, 140), inside(rose)));
            // The handle, an arch over the body.
            const double arch = std::abs(ellipse(px, py, 62, 40, 34, 30)) - 3;
            if (py < 40 && arch < 0.5)
                c = over(c, withAlpha(scaled(paint, 0.8), inside(arch)));
            // The body.
            const double body = box(px, py, 22, 40, 104, 106);
            const double round = ellipse(px, py, 63, 40, 41, 8);
            if (body < 0.5 || round < 0.5) {
                const double u = (px - 63) / 41;
                std::uint32_t b = scaled(paint, 0.7 + 0.4 * std::sqrt(std::max(0.0, 1 - u * u)) - 0.1 * u);
                if (std::abs(py - 60) < 2 || std::abs(py - 96) < 2)
                    b = scaled(b, 0.75);
                c = over(c, withAlpha(b, inside(std::min(body, round))));
            }
            p.at(x, y) = c;
        }
    return p;
}

// The seed packet: white paper, a marigold painted on it, a printed line under it.
Picture seedPacket()
{
    Picture p(64, 88);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double paper = box(px, py, 2, 2, 62, 86);
            if (paper > 0.5)
                continue;
            std::uint32_t c = rgba(238, 234, 220);
            const double flower = std::hypot(px - 32, py - 36);
            const double petals = 16 + 3 * std::sin(std::atan2(py - 36, px - 32) * 10);
            if (flower < petals)
                c = mix(rgba(250, 160, 30), rgba(240, 110, 20), flower / petals);
            if (flower < 6)
                c = rgba(120, 60, 20);
            if (py > 64 && py < 68 && px > 10 && px < 54)
                c = rgba(60, 60, 70);
            if (py > 72 && py < 75 && px > 16 && px < 48)
                c = rgba(90, 90, 100);
            if (paper > -1.5)
                c = scaled(c, 0.8);
            p.at(x, y) = withAlpha(c, inside(paper));
        }
    return p;
}

// The trowel: a pointed steel blade on the left, its tip at (6, 22), a wooden handle on the right.
Picture trowel()
{
    Picture p(130, 44);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The blade: a leaf widening from the tip to 16 across at x 56.
            if (px > 5 && px < 70) {
                const double half = px < 56 ? 16 * std::sqrt((px - 5) / 51) : 16 - (px - 56) * 0.8;
                const double d = std::abs(py - 22) - half;
                if (d < 0.5) {
                    std::uint32_t b = mix(rgba(196, 200, 206), rgba(120, 126, 134), (py - 6) / 32);
                    if (std::abs(py - 22) < 1.2)
                        b = rgba(100, 104, 110);
                    c = withAlpha(b, inside(d));
                }
            }
            // The neck and the handle.
            if (px >= 68 && px < 80 && std::abs(py - 22) < 3)
                c = rgba(110, 114, 120);
            const double handle = ellipse(px, py, 102, 22, 24, 8);
            if (handle < 0.5)
                c = over(c, withAlpha(hothouseWood(px, py, false, 1.1 - (py - 14) / 30), inside(handle)));
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintHotHouse(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/HotHouse/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", hothouseBackground());
    ok = writePng(images + "geranium_dry.png", geraniumDry()) && ok;
    ok = writePng(images + "geranium_bloom.png", geraniumBloom()) && ok;
    ok = writePng(images + "soil_pan.png", soilPan()) && ok;
    ok = writePng(images + "seedlings.png", seedlings()) && ok;
    ok = writePng(images + "big_pot.png", bigPot()) && ok;
    ok = writePng(images + "tin_box.png", tinBox()) && ok;
    ok = writePng(images + "watering_can.png", wateringCan()) && ok;
    ok = writePng(images + "seed_packet.png", seedPacket()) && ok;
    ok = writePng(images + "trowel.png", trowel()) && ok;
    ok = writePng(images + "hothouse_arrow.png", leftArrowPlate(rgba(96, 70, 46), rgba(214, 204, 184), rgba(240, 232, 210))) && ok;
    return ok;
}
