// The pictures of the village green at the end of Wren Lane (the room "WrenGreen", below
// GameData/_Locations/Rooms/WrenGreen/Images/) and of the street's way on to it. Computed from formulas, so the same build always writes the same bytes.
//
//   (WrenGreen) background.png      the green at dusk, 845 x 768
//   (WrenGreen) bird_table.png      the bird table on its post, its two feeders empty, 120 x 220
//   (WrenGreen) fountain.png        the stone drinking fountain, dry, 200 x 180
//   (WrenGreen) old_oak.png         the old oak and the bench under it, 220 x 420
//   (WrenGreen) green_arrow.png     the way back into the lane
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

constexpr int kHorizon = 300;

// The green at dusk: the sky fading to the glow of the west over a far row of roofs and trees,
// the grass darkening towards the front, a gravel path across it.
Picture green()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double t = std::clamp(y / static_cast<double>(kHorizon), 0.0, 1.0);
            std::uint32_t c = mix(rgba(58, 72, 124), rgba(228, 160, 120), t * t);
            // The far roofs and trees along the horizon.
            const double skyline = kHorizon - 30 - 26 * hash01(x / 60, 3) - 14 * std::sin(x / 23.0);
            if (y >= skyline && y < kHorizon)
                c = (x / 60) % 3 == 1 ? rgba(62, 56, 66) : rgba(44, 66, 52);
            if (y >= kHorizon) {
                const double depth = (y - kHorizon) / 468.0;
                const double blade = 0.9 + 0.2 * hash01(x / 3, y / 2);
                c = scaled(mix(rgba(96, 134, 78), rgba(58, 96, 50), depth), blade);
                // The gravel path, widening towards the front.
                const double half = 20 + depth * 90, mid = 430 + (y - kHorizon) * 0.35;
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
Picture fountain()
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

// A picture turned about its upright axis.
Picture mirrored(const Picture& from)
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
    ok = writePng(images + "fountain.png", fountain()) && ok;
    ok = writePng(images + "old_oak.png", oldOak()) && ok;
    ok = writePng(images + "green_arrow.png", arrow) && ok;
    ok = writePng(street + "to_the_green.png", mirrored(arrow)) && ok;
    return ok;
}
