// The pictures of the village green at the end of Wren Lane (the room "WrenGreen", below
// GameData/_Locations/Rooms/WrenGreen/Images/) and of the street's way on to it. Computed from formulas, so the same build always writes the same bytes.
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
//   (WrenGreen) glasshouse.png      a small glasshouse, its panes misted, 190 x 100
//   (WrenGreen) overgrown_hedge.png an overgrown hedge, its branches sprawling, 170 x 100
//   (WrenStreet) to_the_green.png   the lane's way on to the green, an arrow pointing right
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::mix;
using tone::scaled;

constexpr int kGreenHorizon = 300;
// The manor house on the horizon, left of the path (its windows at 150 and 230, 225 down).
constexpr int kManorLeft = 120, kManorRight = 292, kManorEaves = 210;

// The green at dusk: the sky fading to the glow of the west over a far row of roofs and trees,
// the grass darkening towards the front, a gravel path across it.
Picture green()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double t = std::clamp(y / static_cast<double>(kGreenHorizon), 0.0, 1.0);
            std::uint32_t c = mix(rgba(58, 72, 124), rgba(228, 160, 120), t * t);
            // The far roofs and trees along the horizon.
            const double skyline = kGreenHorizon - 30 - 26 * hash01(x / 60, 3) - 14 * std::sin(x / 23.0);
            if (y >= skyline && y < kGreenHorizon)
                c = (x / 60) % 3 == 1 ? rgba(62, 56, 66) : rgba(44, 66, 52);
            // The manor house against the sky, its roof and chimneys; its two lit windows are
            // things of their own.
            if (x >= kManorLeft && x < kManorRight && y < kGreenHorizon) {
                if (y >= kManorEaves)
                    c = scaled(rgba(112, 92, 84), 0.85 + 0.2 * hash01(x / 8, y / 5));
                else if (y >= kManorEaves - 36 && std::abs(x - (kManorLeft + kManorRight) / 2.0) < 96 - (kManorEaves - y) * 1.3)
                    c = rgba(66, 58, 64);
                if (y >= kManorEaves - 56 && y < kManorEaves - 20 && (std::abs(x - kManorLeft - 34) < 7 || std::abs(x - kManorRight + 34) < 7))
                    c = rgba(96, 72, 64);
            }
            if (y >= kGreenHorizon) {
                const double depth = (y - kGreenHorizon) / 468.0;
                const double blade = 0.9 + 0.2 * hash01(x / 3, y / 2);
                c = scaled(mix(rgba(96, 134, 78), rgba(58, 96, 50), depth), blade);
                // The gravel path, widening towards the front.
                const double half = 20 + depth * 90, mid = 430 + (y - kGreenHorizon) * 0.35;
                if (std::abs(x - mid) < half)
                    c = rgba(176 + static_cast<int>(16 * hash01(x / 2, y / 2)), 164, 140);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A bird table, 120 x 220: a little roofed tray on a post, a feeder hung empty at each side of it.
Picture birdTable()
{
    Picture p(120, 220);
    const std::uint32_t wood = rgba(122, 86, 54), dark = rgba(78, 54, 34);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 59.5;
            std::uint32_t c = 0;
            if (y < 30 && std::abs(cx) < 12 + y * 1.6)
                c = y % 6 < 1 ? dark : rgba(96, 64, 40);  // the roof's shingles
            else if (y >= 30 && y < 70 && std::abs(std::abs(cx) - 40) < 3)
                c = wood;  // the roof's posts
            else if (y >= 70 && y < 80 && std::abs(cx) < 52)
                c = y < 72 ? dark : wood;  // the tray
            else if (y >= 80 && std::abs(cx) < 5)
                c = scaled(wood, x < 60 ? 0.85 : 1.0);  // the post
            if (y >= 200 && std::abs(cx) < 22 - (y - 200) * 0.2)
                c = dark;  // the foot
            // The two feeders, clear tubes with a green cap, hung from the roof's posts.
            for (int side : {-1, 1}) {
                const double fx = cx - side * 40;
                if (y >= 30 && y < 36 && std::abs(fx) < 1)
                    c = rgba(60, 60, 60);
                if (y >= 36 && y < 42 && std::abs(fx) < 8)
                    c = rgba(52, 110, 64);
                if (y >= 42 && y < 68 && std::abs(fx) < 7)
                    c = std::abs(fx) > 5.5 ? rgba(150, 170, 170) : rgba(200, 220, 220);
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
            const double cx = x - 99.5;
            std::uint32_t c = 0;
            const std::uint32_t stone = scaled(rgba(168, 162, 150), 0.9 + 0.15 * hash01(x / 4, y / 4));
            if (y < 70 && std::abs(cx) < 22)
                c = stone;  // the pillar with the spout
            if (y >= 6 && y < 14 && std::abs(cx) < 28)
                c = scaled(stone, 0.8);  // its cap
            if (std::hypot(cx, y - 40.0) < 6)
                c = rgba(60, 56, 52);  // the empty socket of the tap
            if (y >= 70 && y < 110 && std::abs(cx) < 96 - (y - 70) * 0.6)
                c = y < 78 ? scaled(stone, 1.1) : stone;  // the basin
            if (y >= 72 && y < 80 && std::abs(cx) < 86)
                c = rgba(96, 86, 62);  // dry mud in the basin
            if (y >= 110 && std::abs(cx) < 30)
                c = scaled(stone, 0.85);  // the foot
            p.at(x, y) = c;
        }
    }
    return p;
}

// The old oak, 220 x 420: a broad crown over a gnarled trunk, a bench at its foot.
Picture oldOak()
{
    Picture p(220, 420);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 109.5;
            std::uint32_t c = 0;
            const double crown = std::hypot(cx / 105.0, (y - 130) / 125.0) + 0.12 * hash01(x / 14, y / 14);
            if (crown < 1.0)
                c = scaled(rgba(46, 82, 44), 0.75 + 0.4 * hash01(x / 6, y / 6));
            if (y >= 180 && std::abs(cx + std::sin(y / 30.0) * 6) < 16 + std::max(0, y - 360) * 0.4)
                c = scaled(rgba(86, 66, 48), 0.8 + 0.3 * hash01(x / 3, y / 9));  // the trunk
            if (y >= 200 && y < 224 && std::abs(cx - 40 + (y - 200) * 1.2) < 4)
                c = rgba(86, 66, 48);  // a low branch
            // The bench, in front of the trunk's right.
            if (y >= 352 && y < 360 && cx > 20 && cx < 108)
                c = rgba(110, 76, 46);
            if (y >= 360 && y < 400 && (std::abs(cx - 30) < 3 || std::abs(cx - 100) < 3))
                c = rgba(60, 60, 64);
            if (y >= 326 && y < 350 && cx > 20 && cx < 108 && (y - 326) % 8 < 5)
                c = rgba(120, 84, 52);  // its back
            p.at(x, y) = c;
        }
    }
    return p;
}

// The chapel, 76 x 150: a grey stone nave under a steep roof, a bell-cote on top, a pointed
// window glowing in coloured glass.
Picture chapel()
{
    Picture p(76, 150);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 37.5;
            std::uint32_t c = 0;
            if (y < 22 && std::abs(cx) < 7)
                c = y < 8 ? rgba(70, 66, 70) : (std::abs(cx) < 3 && y > 10 ? rgba(40, 36, 40) : rgba(132, 128, 124));
            else if (y >= 22 && y < 62 && std::abs(cx) < (y - 22) * 0.95)
                c = (y - 22) % 5 == 0 ? rgba(48, 44, 50) : rgba(70, 64, 72);  // the roof
            else if (y >= 62 && std::abs(cx) < 36)
                c = scaled(rgba(150, 146, 138), 0.85 + 0.2 * hash01(x / 6, y / 4));  // the nave
            // The pointed window: four panes of coloured glass, lit from inside.
            const double wy = y - 78.0;
            if (wy >= 0 && wy < 50 && std::abs(cx) < 12 && (wy > 12 || std::hypot(std::abs(cx) + 8, wy - 14) < 20)) {
                const bool lead = std::abs(cx) < 1 || std::abs(wy - 28) < 1;
                const std::uint32_t glass[] = {rgba(230, 70, 60), rgba(70, 120, 230), rgba(240, 200, 70), rgba(80, 190, 110)};
                c = lead ? rgba(40, 36, 36) : glass[(cx < 0 ? 0 : 1) + (wy < 28 ? 0 : 2)];
            }
            if (y >= 126 && std::abs(cx) < 8)
                c = rgba(74, 50, 34);  // the door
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

// The glasshouse, 190 x 100: a white timber frame under a pitched glass roof, the panes misted
// green with the plants inside.
Picture glasshouse()
{
    Picture p(190, 100);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 94.5;
            std::uint32_t c = 0;
            const bool roof = y < 36 && std::abs(cx) < 30 + y * 1.8;
            if (roof || (y >= 36 && std::abs(cx) < 92)) {
                c = mix(rgba(180, 214, 196, 220), rgba(84, 140, 92, 230), hash01(x / 9, y / 9) * 0.6 + (y > 60 ? 0.3 : 0.0));
                const bool frame = (roof && std::abs(std::abs(cx) - (30 + y * 1.8)) < 2) || y == 36 || y >= 96 ||
                                   (y > 36 && std::abs(cx) > 89) || (static_cast<int>(cx + 200) % 23 < 2);
                if (frame)
                    c = rgba(240, 240, 232);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The overgrown hedge, 170 x 100: a dark green mass with branches sprawling out of its top.
Picture overgrownHedge()
{
    Picture p(170, 100);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            const double top = 34 + 8 * std::sin(x / 11.0) + 6 * hash01(x / 7, 1);
            if (y >= top)
                c = scaled(rgba(40, 84, 40), 0.7 + 0.45 * hash01(x / 5, y / 5));
            // Wild shoots standing out of the top.
            for (int s = 0; s < 6; ++s) {
                const double sx = 14 + s * 28 + 10 * std::sin(s * 2.1), lean = (s % 2 ? 0.5 : -0.4);
                const double ax = sx + (34 - y) * lean;
                if (y < 40 && y > 2 + s % 3 * 4 && std::abs(x - ax) < 1.5)
                    c = rgba(90, 70, 44);
                if (y < 40 && y > 2 + s % 3 * 4 && std::abs(x - ax) < 5 && hash01(x / 2 + s, y / 2) > 0.62)
                    c = rgba(62, 110, 52);
            }
            p.at(x, y) = c;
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
