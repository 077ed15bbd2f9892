// The pictures of the location map "Global/GlobalMap": Cindrel seen from above as an old painted
// town map, its location badges (each plain and lit), the caption plate and the stars, the
// insets of the old town and of the village of Wren Lane out in the hills, each with its frame
// and close button, the bonus round's ribbon, the clouds
// that drift over the hills, and the sprites of the map's passing life: two cars, a splash on
// the rocks with its glints, and the gull the birds' particle system throws (into the shared
// particle pictures, Images/Particles/).
//
// Where the map's drawing tests read pixels the surfaces are flat: the lower half of every
// badge's face is its face colour alone, plain or lit. Computed from formulas, so the same build
// always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

std::uint32_t mapShade(std::uint32_t c, int d)
{
    return rgba(static_cast<int>((c >> 16) & 0xFF) + d, static_cast<int>((c >> 8) & 0xFF) + d, static_cast<int>(c & 0xFF) + d,
        static_cast<int>(c >> 24));
}

// A fixed hash of two integers to 0..1, for the houses' roofs and the trees.
double mapHash01(int a, int b)
{
    std::uint32_t h = static_cast<std::uint32_t>(a) * 2246822519u + static_cast<std::uint32_t>(b) * 3266489917u;
    h = (h ^ (h >> 15)) * 668265263u;
    h ^= h >> 13;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

// The river's middle line and half width; it runs west to east and opens into the bay.
double riverMiddle(int x) { return 520.0 + 12.0 * std::sin(x / 150.0); }
constexpr double kMapRiverHalf = 36.0;
bool inBay(int x, int y)
{
    const double dx = (x - 1024) / 300.0, dy = (y - 768) / 200.0;
    return dx * dx + dy * dy < 1.0;
}

// The town: hills in the north (under the clouds), blocks of houses between the streets, the
// avenue running south to the bridge, the riverside road, the river opening into the bay in the
// south-east with rocks at its shore, and the old town's gardens on the south bank. The town is
// laid out on a plan 1024 wide and drawn narrowed into the map's 845 x 768, the play area right of
// the game's panel, which shows the map whole: each of the map's columns is the plan's column
// nearest to it. The map's frame runs round the map's own edges.
constexpr int kPlanWidth = 1024, kMapWidth = 845;
Picture townMap()
{
    Picture p(kMapWidth, 768);
    const std::uint32_t kRoad = rgba(196, 184, 150);
    for (int y = 0; y < p.height; ++y) {
        for (int column = 0; column < p.width; ++column) {
            const int x = (2 * column + 1) * kPlanWidth / (2 * kMapWidth);
            // The land: a muted green, mottled.
            const int mottle = static_cast<int>(6 * std::sin(x / 23.0 + std::sin(y / 31.0) * 2) + 4 * std::sin(y / 17.0));
            std::uint32_t c = rgba(104 + mottle, 118 + mottle, 80 + mottle / 2);
            // The hills in the north: contour bands, darker towards the edge.
            if (y < 160) {
                const double band = std::sin((y + 14 * std::sin(x / 90.0)) / 9.0);
                c = rgba(84 + y / 8 + (band > 0.8 ? 10 : 0), 100 + y / 8 + (band > 0.8 ? 8 : 0), 66 + y / 12);
            }
            // The town's blocks between the upper street (y 200) and the riverside road (y 440),
            // split by the lanes at x 180, 400, 640 and 860 and by the avenue: houses in rows.
            const bool town = y >= 164 && y < 436 && x >= 40 && x < 984;
            const bool lane = (x >= 176 && x < 186) || (x >= 396 && x < 406) || (x >= 636 && x < 646) || (x >= 856 && x < 866);
            const bool street = (y >= 196 && y < 208 && x >= 40 && x < 984) || (town && lane);
            const bool avenue = x >= 500 && x < 524 && y >= 150 && y < 440;
            if (town && !street && !avenue) {
                const int hx = (x - 40) / 34, hy = (y - 164) / 28;
                const int ix = (x - 40) % 34, iy = (y - 164) % 28;
                // Houses of uneven widths and depths; now and then a yard instead.
                const int left = 2 + static_cast<int>(6 * mapHash01(hx + 40, hy)), right = 32 - static_cast<int>(6 * mapHash01(hx, hy + 40));
                const int top = 3 + static_cast<int>(4 * mapHash01(hx + 7, hy + 3));
                if (mapHash01(hx + 13, hy + 29) < 0.12)
                    c = rgba(124, 140, 92);
                else if (ix >= left && ix < right && iy >= top && iy < 25) {
                    const double h = mapHash01(hx, hy);
                    const std::uint32_t roof = h < 0.45 ? rgba(150, 72, 52) : h < 0.8 ? rgba(92, 96, 112) : rgba(170, 120, 70);
                    c = iy < (top + 25) / 2 ? roof : mapShade(roof, -26);  // the ridge splits light and shadow
                }
            }
            if (street || avenue)
                c = kRoad;
            // The riverside road.
            if (y >= 440 && y < 458)
                c = (y == 440 || y == 457) ? mapShade(kRoad, -30) : kRoad;
            // The river, its sandy banks and the bay.
            const double fromRiver = std::abs(y - riverMiddle(x));
            const bool water = fromRiver < kMapRiverHalf || inBay(x, y);
            if (!water && (fromRiver < kMapRiverHalf + 4 || inBay(x - 4, y + 4)))
                c = rgba(200, 184, 130);
            if (water) {
                const double ripple = std::sin(x / 9.0 + y / 3.0) * std::sin(y / 5.0 - x / 40.0);
                c = ripple > 0.7 ? rgba(70, 104, 142) : rgba(44, 72, 110);
            }
            // The bridge carries the avenue over the river, and the south road runs on.
            if (x >= 496 && x < 528 && y >= 458 && y < 590)
                c = (x < 500 || x >= 524) ? rgba(96, 64, 40) : ((y / 6) % 2 ? rgba(150, 108, 66) : rgba(138, 98, 60));
            if (y >= 590 && y < 602 && x >= 40 && x < 700 && !water)
                c = kRoad;
            // The old town's gardens: trees as dark round crowns.
            if (y >= 608 && y < 752 && x >= 24 && x < 700 && !water) {
                const int tx = x / 26, ty = y / 26;
                const double cx = tx * 26 + 13 + 6 * (mapHash01(tx, ty) - 0.5), cy = ty * 26 + 13;
                if (mapHash01(ty, tx) > 0.55 && std::hypot(x - cx, y - cy) < 9)
                    c = rgba(52, 80, 48);
            }
            // Rocks on the bay's shore, where the sea breaks.
            if (std::hypot(x - 852.0, y - 652.0) < 13 || std::hypot(x - 874.0, y - 660.0) < 9)
                c = rgba(92, 88, 84);
            // The map's frame: a dark border with a fine line inside.
            const int edge = std::min(std::min(column, p.width - 1 - column), std::min(y, p.height - 1 - y));
            if (edge < 10)
                c = rgba(62, 44, 30);
            else if (edge == 13)
                c = rgba(150, 120, 80);
            p.at(column, y) = c;
        }
    }
    return p;
}

// A strip of clouds 1024 x 160 that joins its own left edge when laid side by side: soft white
// puffs, thick along the top and thinning out downwards. Every wave's period divides 1024.
Picture clouds()
{
    Picture p(1024, 160);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double t = 2 * kPi * x / 1024.0;
            const double puffs = 0.5 + 0.25 * std::sin(3 * t + 1.0) + 0.15 * std::sin(7 * t) + 0.1 * std::sin(16 * t + y / 20.0);
            const double fall = 1.0 - y / 160.0;
            const double a = std::clamp((puffs * fall * 1.6 - 0.35), 0.0, 1.0);
            if (a > 0)
                p.at(x, y) = rgba(250, 248, 240, static_cast<int>(200 * a));
        }
    }
    return p;
}

enum class Emblem { Clock, Cuckoo, Tower, Gate, Chapel, Hearth, Lamp, Tree };

// A round badge 96 x 96: a rim, a flat face, and the emblem of its place in the face's upper
// half only. Lit, the face is brighter and the rim gold.
Picture badge(std::uint32_t face, Emblem emblem, bool lit)
{
    Picture p(96, 96);
    const std::uint32_t rim = lit ? rgba(255, 236, 150) : rgba(70, 50, 32);
    const std::uint32_t ink = lit ? rgba(110, 60, 20) : rgba(40, 28, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x + 0.5 - 48, dy = y + 0.5 - 48;
            const double r = std::hypot(dx, dy);
            if (r >= 46)
                continue;
            std::uint32_t c = r > 40 ? rim : face;
            bool mark = false;
            if (y < 44 && r <= 40) {
                const double ex = x + 0.5 - 48, ey = y + 0.5 - 26;
                switch (emblem) {
                case Emblem::Clock: {
                    const double er = std::hypot(ex, ey);
                    mark = (er > 12 && er < 15) || (std::abs(ex) < 1.5 && ey < 0 && ey > -10) || (std::abs(ey) < 1.5 && ex > 0 && ex < 7);
                    break;
                }
                case Emblem::Cuckoo:
                    // A little bird: a round body, a head and a beak, on a perch.
                    mark = std::hypot(ex / 1.4, ey - 2) < 8 || std::hypot(ex - 9, ey + 6) < 5 || (ex > 13 && ex < 18 && std::abs(ey + 6) < 1.5)
                        || (std::abs(ey - 12) < 1.5 && std::abs(ex) < 14);
                    break;
                case Emblem::Tower:
                    mark = (std::abs(ex) < 6 && ey > -8 && ey < 14) || (ey <= -8 && ey > -18 && std::abs(ex) < (ey + 18) * 0.6);
                    break;
                case Emblem::Gate:
                    mark = (std::abs(ex) < 14 && ey > -4 && ey < 14 && (std::abs(ex) > 10 || std::abs(ex) < 1 || ey < -1))
                        || (ey <= -4 && std::hypot(ex, ey + 4) < 14 && std::hypot(ex, ey + 4) > 10);
                    break;
                case Emblem::Chapel:
                    // A little church: its nave under a pitched roof, a door left open in the
                    // face's colour, and the cross on the gable.
                    mark = ((std::abs(ex) < 10 && ey > -2 && ey < 14) || (ey <= -2 && ey > -12 && std::abs(ex) < ey + 13)
                               || (std::abs(ex) < 1.5 && ey <= -12 && ey > -19) || (std::abs(ey + 16) < 1.2 && std::abs(ex) < 4))
                        && !(std::abs(ex) < 3 && ey > 6);
                    break;
                case Emblem::Hearth: {
                    // A fireplace: its mantel shelf, the surround with its arched opening, and a
                    // flame standing in the opening.
                    const bool opening = std::abs(ex) < 8 && (ey > 0 || std::hypot(ex, ey) < 8) && ey < 14;
                    const double flameUp = (13.0 - ey) / 14.0;  // 0 at its foot, 1 at its tip
                    const bool flame = ey > -1 && ey < 13 && std::abs(ex + 1.5 * std::sin(flameUp * 3)) < 5.5 * std::sin(kPi * std::sqrt(flameUp));
                    mark = (ey > -14 && ey <= -10 && std::abs(ex) < 17) || (ey > -10 && ey < 14 && std::abs(ex) < 14 && !opening) || flame;
                    break;
                }
                case Emblem::Lamp:
                    // A street lamp: its cap, the lantern with its light left in the face's
                    // colour, the post and its foot.
                    mark = (ey > -19 && ey <= -14 && std::abs(ex) < (ey + 19) * 1.4)
                        || (ey > -14 && ey < -3 && std::abs(ex) < 6 && !(std::abs(ex) < 3.5 && ey > -12 && ey < -5))
                        || (std::abs(ex) < 1.5 && ey >= -3 && ey < 14) || (ey >= 13 && ey < 16 && std::abs(ex) < 6);
                    break;
                case Emblem::Tree:
                    // A round crown on its trunk, standing on the grass.
                    mark = std::hypot(ex, ey + 5) < 11 || (std::abs(ex) < 2 && ey > 4 && ey < 15) || (std::abs(ey - 15) < 1.2 && std::abs(ex) < 11);
                    break;
                }
            }
            if (mark)
                c = ink;
            p.at(x, y) = c;
        }
    }
    return p;
}

// Three small gold stars in a row, 72 x 20.
Picture stars()
{
    Picture p(72, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x % 24) + 0.5 - 12, dy = y + 0.5 - 10;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx) + kPi / 2;
            const double reach = 4 + 5 * std::pow(std::abs(std::cos(2.5 * a)), 3);
            if (r < reach)
                p.at(x, y) = r < reach - 1.2 ? rgba(250, 206, 70) : rgba(150, 100, 30);
        }
    }
    return p;
}

// The old town close by, 480 x 360: a parchment sheet with a dark frame, its crooked lanes and
// the houses of the workshop's yard.
Picture oldTownInset()
{
    Picture p = plate(480, 360, 16, 6, rgba(226, 210, 170), rgba(80, 56, 36));
    for (int y = 8; y < 352; ++y) {
        for (int x = 8; x < 472; ++x) {
            if ((p.at(x, y) >> 24) == 0 || p.at(x, y) == rgba(80, 56, 36))
                continue;
            const double lane = std::abs(y - 180 - 40 * std::sin(x / 70.0));
            if (lane < 8)
                p.at(x, y) = rgba(200, 180, 140);
            const int hx = x / 40, hy = y / 36;
            if (lane > 14 && x % 40 > 6 && y % 36 > 8 && x % 40 < 34 && y % 36 < 30 && mapHash01(hx, hy + 9) > 0.35)
                p.at(x, y) = mapHash01(hy, hx) > 0.5 ? rgba(170, 90, 64) : rgba(120, 110, 120);
        }
    }
    return p;
}

// The village of Wren Lane close by, 600 x 400: a parchment sheet with a dark frame; the lane
// climbing from the parlour's house at the lower left, between the houses of the village, to the
// green at the upper right with its trees and pond. Its places' badges stand along the lane.
Picture villageInset()
{
    const std::uint32_t sheet = rgba(226, 214, 176), rim = rgba(80, 56, 36);
    Picture p = plate(600, 400, 16, 6, sheet, rim);
    // The lane's middle line, climbing from the left to the green.
    const auto lane = [](int x) { return 262.0 - 0.235 * x + 8.0 * std::sin(x / 60.0); };
    for (int y = 8; y < 392; ++y) {
        for (int x = 8; x < 592; ++x) {
            if ((p.at(x, y) >> 24) == 0 || p.at(x, y) == rim)
                continue;
            const double fromLane = std::abs(y - lane(x));
            // The green: a wide oval of grass, its trees as dark crowns and its pond, whole inside
            // the sheet's rim.
            const double green = std::hypot((x - 468) / 115.0, (y - 170) / 120.0);
            if (green < 1.0) {
                std::uint32_t c = rgba(150, 178, 110);
                const int tx = x / 22, ty = y / 22;
                const double cx = tx * 22 + 11 + 5 * (mapHash01(tx, ty + 3) - 0.5), cy = ty * 22 + 11;
                if (green > 0.62 && mapHash01(ty + 5, tx) > 0.5 && std::hypot(x - cx, y - cy) < 7)
                    c = rgba(70, 104, 60);
                if (std::hypot((x - 398) / 26.0, (y - 245) / 13.0) < 1.0)
                    c = rgba(96, 130, 160);
                p.at(x, y) = c;
                continue;
            }
            if (fromLane < 9) {
                p.at(x, y) = rgba(204, 186, 146);
                continue;
            }
            // The village's houses in two rows either side of the lane, roofs red and slate, now
            // and then a garden between.
            const int hx = x / 38;
            const double off = y - lane(hx * 38 + 19);
            const int row = off > 14 && off < 40 ? 1 : off < -14 && off > -40 ? 2 : off > 48 && off < 74 ? 3 : off < -48 && off > -74 ? 4 : 0;
            if (row && x % 38 > 5 && x % 38 < 33 && mapHash01(hx, row) > 0.2)
                p.at(x, y) = mapHash01(row + 4, hx) > 0.5 ? rgba(168, 92, 66) : rgba(116, 112, 124);
        }
    }
    return p;
}

// The inset's close button, 32 x 32: a dark round plate with a pale cross.
Picture mapCloseButton()
{
    Picture p = plate(32, 32, 16, 2, rgba(60, 40, 28), rgba(220, 200, 150));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((p.at(x, y) >> 24) && (std::abs(x - y) < 2 || std::abs(x + y - 31) < 2) && x > 8 && x < 23)
                p.at(x, y) = rgba(240, 226, 190);
    return p;
}

// The dimming under an open inset: black, two thirds opaque; the map stretches it.
Picture blackRect()
{
    Picture p(8, 8);
    for (std::uint32_t& c : p.argb)
        c = rgba(0, 0, 0, 170);
    return p;
}

// The bonus round's ribbon, 128 x 48: a red band with swallow-tailed ends and a gold star.
Picture bonusRibbon()
{
    Picture p(128, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int fromEnd = std::min(x, 127 - x);
            const bool tail = fromEnd < 16 && std::abs(y - 24) < 16 - (fromEnd < 10 ? std::max(0, 10 - fromEnd) - std::abs(y - 24) / 2 : 0);
            const bool band = fromEnd >= 16 && y >= 6 && y < 42;
            if (!tail && !band)
                continue;
            std::uint32_t c = band ? rgba(176, 36, 40) : rgba(130, 24, 30);
            const double dx = x - 63.5, dy = y - 23.5, r = std::hypot(dx, dy), a = std::atan2(dy, dx) + kPi / 2;
            if (band && r < 6 + 8 * std::pow(std::abs(std::cos(2.5 * a)), 3))
                c = rgba(250, 210, 80);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The two cars, 64 x 40: a red car from above facing east (0, 0, 40 x 20) and a blue van facing
// south (44, 0, 20 x 40).
Picture cars()
{
    Picture p(64, 40);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool body = x >= 2 && x < 38 && y >= 3 && y < 17 && !((x < 5 || x > 34) && (y < 5 || y > 14));
            if (!body)
                continue;
            std::uint32_t c = rgba(190, 40, 36);
            if (x >= 22 && x < 30 && y >= 5 && y < 15)
                c = rgba(150, 190, 210);  // the windscreen
            if (x >= 36)
                c = rgba(255, 236, 150);  // the lamps
            p.at(x, y) = c;
        }
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 44; x < 64; ++x) {
            const int vx = x - 44;
            const bool body = vx >= 2 && vx < 18 && y >= 1 && y < 38;
            if (!body)
                continue;
            std::uint32_t c = rgba(50, 80, 160);
            if (y >= 26 && y < 32 && vx >= 4 && vx < 16)
                c = rgba(150, 190, 210);
            if (y >= 36)
                c = rgba(255, 236, 150);
            p.at(x, y) = c;
        }
    }
    return p;
}

// Six frames of 64 x 48 side by side: the sea thrown up on the rocks, rising into a crown of
// spray, then falling back as foam. Glints: the same frames with the sparkles of light on the
// spray, pale gold, for the light's own animation over it.
Picture splashStrip(bool glints)
{
    Picture p(384, 48);
    constexpr double kHeights[6] = {8, 20, 32, 36, 26, 12};
    for (int f = 0; f < 6; ++f) {
        const double h = kHeights[f], spread = 10 + 3 * f;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                const double dx = x + 0.5 - 32, up = 46 - y;
                if (glints) {
                    // A few star points along the spray's crown.
                    for (int k = 0; k < 3; ++k) {
                        const double gx = -spread * 0.6 + k * spread * 0.6, gy = h * (0.7 + 0.1 * k);
                        const double r = std::hypot(dx - gx, up - gy);
                        if (r < 3.5 && (std::abs(dx - gx) < 0.8 || std::abs(up - gy) < 0.8 || r < 1.5))
                            p.at(f * 64 + x, y) = rgba(255, 244, 190, 230);
                    }
                    continue;
                }
                const double crown = h * (1 - std::pow(dx / spread, 2)) + 3 * std::sin(dx * 1.3 + f);
                if (up >= 0 && up < crown && std::abs(dx) < spread) {
                    const int a = static_cast<int>(std::clamp(255 * (1.1 - up / std::max(crown, 1.0)), 80.0, 255.0));
                    p.at(f * 64 + x, y) = rgba(236, 244, 250, f >= 4 ? a * 2 / 3 : a);
                }
            }
        }
    }
    return p;
}

// A gull seen from below, 16 x 16, white: two swept wings meeting at a small body, soft at the
// tips; the particle system tints and sizes it.
Picture gull()
{
    Picture p(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8;
            const double wing = 7.0 + 0.12 * dx * dx - 0.008 * dx * dx * dx * dx / 4;
            const double d = std::abs(y + 0.5 - wing);
            if (std::abs(dx) < 7.5 && d < 1.6)
                p.at(x, y) = rgba(250, 250, 250, static_cast<int>(255 * (1 - std::abs(dx) / 9.0)));
        }
    }
    return p;
}

} // namespace

bool paintGlobalMap(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Global/GlobalMap/Images/";
    const std::string particles = gameData + "/Images/Particles/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(particles))
        return false;
    struct Place {
        const char* name;
        std::uint32_t face, litFace;
        Emblem emblem;
    };
    // The faces' colours are the ones the map's drawing test reads back.
    const Place places[] = {
        {"clockshop", rgba(150, 110, 70), rgba(255, 214, 120), Emblem::Clock},
        {"cuckooclock", rgba(120, 100, 130), rgba(240, 196, 250), Emblem::Cuckoo},
        {"old_town", rgba(90, 120, 110), rgba(200, 250, 220), Emblem::Tower},
        {"workshop_yard", rgba(140, 120, 90), rgba(250, 230, 170), Emblem::Gate},
        // The village of Wren Lane and the places of its inset.
        {"village", rgba(96, 110, 140), rgba(200, 220, 255), Emblem::Chapel},
        {"wren_parlour", rgba(150, 90, 70), rgba(255, 190, 150), Emblem::Hearth},
        {"wren_street", rgba(100, 100, 112), rgba(224, 224, 244), Emblem::Lamp},
        {"wren_green", rgba(84, 130, 72), rgba(190, 250, 170), Emblem::Tree},
    };
    bool ok = writePng(images + "background.png", townMap());
    ok = writePng(images + "clouds.png", clouds()) && ok;
    for (const Place& place : places) {
        ok = writePng(images + place.name + ".png", badge(place.face, place.emblem, false)) && ok;
        ok = writePng(images + place.name + "_on.png", badge(place.litFace, place.emblem, true)) && ok;
    }
    ok = writePng(images + "caption_plate.png", plate(176, 32, 8, 2, rgba(238, 226, 196, 235), rgba(90, 64, 40))) && ok;
    ok = writePng(images + "stars.png", stars()) && ok;
    ok = writePng(images + "old_town_back.png", oldTownInset()) && ok;
    ok = writePng(images + "old_town_close.png", mapCloseButton()) && ok;
    ok = writePng(images + "village_back.png", villageInset()) && ok;
    ok = writePng(images + "blackrect.png", blackRect()) && ok;
    ok = writePng(images + "bonus_round.png", bonusRibbon()) && ok;
    ok = writePng(images + "cars.png", cars()) && ok;
    ok = writePng(images + "splash.png", splashStrip(false)) && ok;
    ok = writePng(images + "splash_light.png", splashStrip(true)) && ok;
    ok = writePng(particles + "gull.png", gull()) && ok;
    return ok;
}
