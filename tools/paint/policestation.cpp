// The pictures of the puzzle room "PoliceStation", the village police station's wall map seen
// close up, into GameData/_Locations/Puzzles/PoliceStation/Images/ where the room's image list
// names them:
//
//   background.png    the room, 845 x 768: a cream wall over dark green panelling; on it the
//                     constable's map of the village pinned to a cork board in an oak frame (the
//                     river winding across, lanes, cottages and trees, the church, the windmill,
//                     the ferry's jetty and 7 Wren Lane with its chimney smoking); below, the
//                     front of the desk with a tray of green baize on it
//   ring_red.png,     a crayon ring round a place of the map, 84 x 84, in the colour the
//   ring_blue.png,    constable marked it with; faintly tinted inside
//   ring_green.png,
//   ring_yellow.png
//   flag_red.png,     a map flag, 40 x 64: a steel needle with its point at (6, 63) and a
//   flag_blue.png,    pennant of the colour at its head; it lies in the tray, is carried and
//   flag_green.png,   stands in the map
//   flag_yellow.png
//
// Where the places lie (the rings' middles): the church (250, 150), the windmill (600, 140), 7
// Wren Lane (300, 390) and the ferry (590, 380); the room's objects.ini puts the rings and the
// flags there. Computed from formulas, so the same build always writes the same bytes.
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
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The map paper inside the cork board, the board inside its frame.
constexpr int kMapX0 = 122, kMapY0 = 60, kMapX1 = 723, kMapY1 = 484;
constexpr int kBoardX0 = 108, kBoardY0 = 46, kBoardX1 = 737, kBoardY1 = 498;
constexpr int kPoliceFrame = 14;
// The dado rail, the desk's top edge, the tray on the desk.
constexpr int kRailY = 520, kDeskY = 580;
constexpr int kPoliceTrayX0 = 250, kTrayY0 = 606, kPoliceTrayX1 = 595, kTrayY1 = 708;

struct Place {
    double x, y;
};
constexpr Place kChurch{250, 150}, kMill{600, 140}, kHouse{300, 390}, kFerry{590, 380};

// The river's middle at x, and its half width.
double riverY(double x) { return 250 + (x - kMapX0) * 0.316 + 25 * std::sin((x - kMapX0) / 60.0); }
constexpr double kRiverHalf = 13;

// Distance from point p to the segment a..b.
double policeSegment(double px, double py, Place a, Place b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

// The lanes of the village, as segments between the places and the map's edges.
constexpr std::array<std::array<Place, 2>, 6> kLanes{{{{{kMapX0, 470}, {300, 410}}},
    {{{300, 410}, {330, 300}}}, {{{330, 300}, {kChurch.x, 172}}}, {{{kChurch.x + 20, 160}, {kMill.x - 20, 160}}},
    {{{kMill.x, 164}, {kFerry.x + 20, 360}}}, {{{kFerry.x + 20, 360}, {kMapX1, 330}}}}};

// The map at (x, y): yellowed paper, the river with its banks inked, the lanes, scattered trees
// and cottages, and the four places drawn small.
std::uint32_t map(double x, double y)
{
    const double age = smooth(0, 60, std::min({x - kMapX0, kMapX1 - x, y - kMapY0, kMapY1 - y}));
    std::uint32_t c = mix(rgba(214, 196, 150), rgba(236, 224, 188), age);
    c = scaled(c, 0.97 + 0.05 * hash01(static_cast<int>(x) / 3, static_cast<int>(y) / 3));
    // Faint grid of the survey.
    if (static_cast<int>(x - kMapX0) % 60 == 0 || static_cast<int>(y - kMapY0) % 60 == 0)
        c = mix(c, rgba(160, 150, 130), 0.25);
    // The lanes, buff with thin ink edges.
    double lane = 1e9;
    for (const auto& l : kLanes)
        lane = std::min(lane, policeSegment(x, y, l[0], l[1]));
    if (lane < 5)
        c = lane > 3.6 ? rgba(120, 96, 70) : rgba(226, 200, 150);
    // The river, with the bridge where the lane crosses it.
    const double river = std::abs(y - riverY(x));
    if (river < kRiverHalf + 1.5) {
        c = river > kRiverHalf ? rgba(60, 80, 110) : mix(rgba(120, 160, 196), rgba(150, 186, 214), river / kRiverHalf);
        if (std::abs(x - 318) < 8)
            c = std::abs(x - 318) > 6 ? rgba(70, 60, 50) : rgba(200, 186, 160);
    }
    // Trees: little green blots on a coarse grid, not on the river or the lanes.
    const int cx = static_cast<int>(x) / 26, cy = static_cast<int>(y) / 26;
    if (hash01(cx, cy + 40) > 0.72 && river > 24 && lane > 12) {
        const double tx = cx * 26 + 13 + 6 * (hash01(cx, cy) - 0.5), ty = cy * 26 + 13 + 6 * (hash01(cy, cx) - 0.5);
        const double d = std::hypot(x - tx, y - ty);
        if (d < 6)
            c = mix(rgba(70, 110, 60), rgba(110, 150, 80), d / 6);
    }
    // Cottages along the lanes: small red roofs.
    const int hx = static_cast<int>(x) / 34, hy = static_cast<int>(y) / 34;
    if (hash01(hx + 90, hy) > 0.8 && river > 22) {
        const double ox = hx * 34 + 10, oy = hy * 34 + 12;
        if (x >= ox && x < ox + 12 && y >= oy && y < oy + 9 && lane > 6 && lane < 40)
            c = y < oy + 4 ? rgba(160, 60, 46) : rgba(210, 190, 160);
    }
    return c;
}

// The four places drawn on the map, over colour c.
std::uint32_t places(double x, double y, std::uint32_t c)
{
    const auto ink = rgba(50, 40, 34);
    // The church: grey nave, a tower with its spire and a cross on top.
    if (x >= kChurch.x - 18 && x < kChurch.x + 10 && y >= kChurch.y - 2 && y < kChurch.y + 14)
        c = rgba(150, 146, 140);
    if (x >= kChurch.x + 10 && x < kChurch.x + 20 && y >= kChurch.y - 12 && y < kChurch.y + 14)
        c = rgba(130, 126, 120);
    if (y >= kChurch.y - 30 && y < kChurch.y - 12 && std::abs(x - kChurch.x - 15) < (y - kChurch.y + 30) / 3.2)
        c = rgba(110, 106, 100);
    if ((std::abs(x - kChurch.x - 15) < 1 && y >= kChurch.y - 40 && y < kChurch.y - 30)
        || (std::abs(y - kChurch.y + 36) < 1 && std::abs(x - kChurch.x - 15) < 4))
        c = ink;
    // The windmill: a brown tower and four sails turned to an X.
    if (y >= kMill.y - 4 && y < kMill.y + 18 && std::abs(x - kMill.x) < 5 + (y - kMill.y) / 5)
        c = rgba(140, 100, 66);
    const double mx = x - kMill.x, my = y - kMill.y + 6;
    if (std::hypot(mx, my) < 24 && (std::abs(mx - my) < 2.2 || std::abs(mx + my) < 2.2))
        c = ink;
    // 7 Wren Lane: a house with a dark roof, its chimney smoking.
    if (x >= kHouse.x - 14 && x < kHouse.x + 14 && y >= kHouse.y - 2 && y < kHouse.y + 14)
        c = rgba(200, 176, 140);
    if (y >= kHouse.y - 14 && y < kHouse.y - 2 && std::abs(x - kHouse.x) < 16 - (kHouse.y - 2 - y))
        c = rgba(70, 60, 66);
    if (x >= kHouse.x + 6 && x < kHouse.x + 10 && y >= kHouse.y - 18 && y < kHouse.y - 8)
        c = rgba(90, 60, 50);
    for (int puff = 0; puff < 3; ++puff) {
        const double d = std::hypot(x - kHouse.x - 10 - 5 * puff, y - kHouse.y + 24 + 7 * puff);
        if (d < 4 + puff)
            c = mix(c, rgba(110, 110, 116), 0.7);
    }
    // The ferry: a jetty into the river and a flat boat moored at its end.
    if (x >= kFerry.x - 3 && x < kFerry.x + 3 && y >= kFerry.y - 4 && y < kFerry.y + 26)
        c = rgba(120, 84, 50);
    if (std::abs(y - kFerry.y - 32) < 4 && std::abs(x - kFerry.x) < 16 - std::abs(y - kFerry.y - 32))
        c = rgba(96, 64, 40);
    return c;
}

// The wall, the map on its board, the desk and its tray.
Picture policeRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c;
            if (y < kRailY) {
                // Distempered cream, a little patchy.
                c = scaled(rgba(222, 212, 180), 0.94 + 0.06 * hash01(x / 7, y / 7));
            } else if (y < kRailY + 8) {
                c = y < kRailY + 2 ? rgba(70, 52, 36) : rgba(110, 82, 56);
            } else {
                // Dark green panels with their grooves.
                c = rgba(44, 70, 52);
                if ((x + 20) % 120 < 3)
                    c = rgba(30, 48, 36);
            }
            // A soft shadow of the board on the wall.
            if (x >= kBoardX0 + 8 && x < kBoardX1 + 8 && y >= kBoardY0 + 8 && y < kBoardY1 + 8)
                c = scaled(c, 0.78);
            if (x >= kBoardX0 - kPoliceFrame && x < kBoardX1 + kPoliceFrame && y >= kBoardY0 - kPoliceFrame && y < kBoardY1 + kPoliceFrame) {
                // The oak frame, mitred; the cork; the map.
                const double grain = 0.5 + 0.5 * std::sin((x < kBoardX0 || x >= kBoardX1 ? py : px) * 0.3 + 2 * hash01(x / 9, y / 9));
                c = mix(rgba(120, 84, 48), rgba(150, 108, 64), grain);
                if (x >= kBoardX0 && x < kBoardX1 && y >= kBoardY0 && y < kBoardY1)
                    c = scaled(rgba(176, 132, 86), 0.85 + 0.2 * hash01(x / 2, y / 2));
                if (x >= kMapX0 && x < kMapX1 && y >= kMapY0 && y < kMapY1)
                    c = places(px, py, map(px, py));
            }
            if (y >= kDeskY) {
                // The desk: a lighter edge, then the top going back.
                const double grain = 0.5 + 0.5 * std::sin(px * 0.05 + 4 * std::sin(py / 23.0));
                c = mix(rgba(110, 72, 40), rgba(136, 92, 52), grain);
                if (y < kDeskY + 10)
                    c = rgba(160, 114, 70);
                if (x >= kPoliceTrayX0 && x < kPoliceTrayX1 && y >= kTrayY0 && y < kTrayY1) {
                    const bool rim = x < kPoliceTrayX0 + 8 || x >= kPoliceTrayX1 - 8 || y < kTrayY0 + 8 || y >= kTrayY1 - 8;
                    c = rim ? rgba(84, 54, 30) : scaled(rgba(46, 96, 60), 0.9 + 0.1 * hash01(x / 2, y / 2));
                }
            }
            p.at(x, y) = c;
        }
    // Four brass pins hold the map's corners.
    for (const auto& [cx, cy] : std::array<Place, 4>{{{kMapX0 + 8, kMapY0 + 8}, {kMapX1 - 8, kMapY0 + 8},
             {kMapX0 + 8, kMapY1 - 8}, {kMapX1 - 8, kMapY1 - 8}}})
        for (int y = static_cast<int>(cy) - 6; y <= cy + 6; ++y)
            for (int x = static_cast<int>(cx) - 6; x <= cx + 6; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d < 5)
                    p.at(x, y) = mix(rgba(236, 206, 120), rgba(150, 112, 50), d / 5);
            }
    return p;
}

// A crayon ring of the colour, 84 x 84: a rough stroke of radius 36, faintly tinted inside.
Picture policeRing(std::uint32_t colour)
{
    Picture p(84, 84);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double dx = x + 0.5 - 42, dy = y + 0.5 - 42;
            const double d = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // The stroke wanders a little and is grainy, as crayon on paper is.
            const double r = 35 + 1.5 * std::sin(3 * a + 1) + 0.8 * std::sin(7 * a);
            const double stroke = std::abs(d - r);
            std::uint32_t c = 0;
            if (d < r)
                c = withAlpha(colour, 0.12);
            if (stroke < 3.2 && hash01(x, y) > 0.15)
                c = withAlpha(colour, 0.9 * smooth(3.2, 1.5, stroke));
            p.at(x, y) = c;
        }
    return p;
}

// A map flag of the colour, 40 x 64: the needle down the left from the pennant to its point at
// (6, 63), a round head on top, the pennant flying to the right with a dark edge.
Picture flag(std::uint32_t colour)
{
    Picture p(40, 64);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The needle tapers to its point.
            const double half = py < 50 ? 1.3 : 1.3 * (64 - py) / 14;
            if (py > 4 && std::abs(px - 6.5) < half)
                c = mix(rgba(200, 204, 210), rgba(110, 114, 122), std::abs(px - 6.5) / 1.4);
            // The pennant: a triangle from the needle at y 6..26 to its tip at (38, 16).
            const double t = (px - 7.5) / 31.0;
            if (t >= 0 && t <= 1 && std::abs(py - 16) < 10 * (1 - t)) {
                const double edge = 10 * (1 - t) - std::abs(py - 16);
                c = edge < 1.2 ? scaled(colour, 0.5) : mix(scaled(colour, 1.1), scaled(colour, 0.85), t);
            }
            // The round head.
            const double head = std::hypot(px - 6.5, py - 5);
            if (head < 4.5)
                c = mix(scaled(colour, 1.2), scaled(colour, 0.6), head / 4.5);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintPoliceStation(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/PoliceStation/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", policeRoom());
    const struct {
        const char* name;
        std::uint32_t colour;
    } colours[] = {{"red", rgba(200, 40, 36)}, {"blue", rgba(40, 80, 200)}, {"green", rgba(30, 150, 60)},
        {"yellow", rgba(236, 196, 30)}};
    for (const auto& [name, colour] : colours) {
        ok = writePng(images + "ring_" + name + ".png", policeRing(colour)) && ok;
        ok = writePng(images + "flag_" + name + ".png", flag(colour)) && ok;
    }
    return ok;
}
