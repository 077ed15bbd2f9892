// The pictures of the puzzle room "Attic", the attic of 7 Wren Lane under its roof, into
// GameData/_Locations/Puzzles/Attic/Images/ where the room's image list names them:
//
//   background.png      the attic, 845 x 768: the gable wall of faded boards under the two slopes
//                       of the roof, a round window high in the middle letting in the dawn, a
//                       long plank rack along the wall and the dusty floorboards before it. On
//                       the wall above the rack, four patches of unfaded wood where the boxes
//                       stood for years, each the shape of its box, and clean plank under them.
//   trunk.png           a small travelling trunk with a domed lid, brass corners and two straps,
//                       190 x 104
//   tea_chest.png       a plywood tea chest with metal edges and a stencilled mark, 128 x 136
//   hatbox.png          a round striped hatbox seen from the side, its lid on, 112 x 88
//   crate.png           a slatted wooden crate, 150 x 96
//
// A box's picture serves it lying on the floor, standing on the rack and as its faint preview; it
// stands on the rack with its foot on the plank's top at y 400, its left edge where its patch
// begins (the room's items.ini and objects.ini lay them out the same way). Computed from
// formulas, so the same build always writes the same bytes.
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

enum class Kind { Trunk, TeaChest, Hatbox, Crate };

struct AtticBox {
    Kind kind;
    const char* file;
    int width, height;
    // Its patch's left edge on the wall; its top is the rack's top less its height.
    int placeX;
};

// The rack's top, where the boxes stand, and the floor's far edge.
constexpr int kRackTop = 400, kFloorTop = 436;
constexpr int kAtticMiddle = 422;

constexpr std::array<AtticBox, 4> kBoxes{{
    {Kind::Trunk, "trunk", 190, 104, 80},
    {Kind::TeaChest, "tea_chest", 128, 136, 300},
    {Kind::Hatbox, "hatbox", 112, 88, 460},
    {Kind::Crate, "crate", 150, 96, 606},
}};

// Whether the box's own point (x, y) lies within its outline: the trunk's lid is domed, the
// hatbox is a drum with an oval top and foot, the others are plain.
bool within(const AtticBox& box, double x, double y)
{
    if (x < 0 || x >= box.width || y < 0 || y >= box.height)
        return false;
    const double u = (x - box.width / 2.0) / (box.width / 2.0);
    switch (box.kind) {
    case Kind::Trunk:
        return y >= 22 * (1 - std::sqrt(std::max(0.0, 1 - u * u)));
    case Kind::Hatbox: {
        const double bulge = 12 * std::sqrt(std::max(0.0, 1 - u * u));
        return y >= 12 - bulge && y < box.height - 12 + bulge;
    }
    case Kind::TeaChest:
    case Kind::Crate:
        return true;
    }
    return false;
}

// The share of the pixel (x, y) inside the outline, from four samples.
double coverage(const AtticBox& box, int x, int y)
{
    int n = 0;
    for (const double dy : {0.25, 0.75})
        for (const double dx : {0.25, 0.75})
            n += within(box, x + dx, y + dy) ? 1 : 0;
    return n / 4.0;
}

// ---------------------------------------------------------------------------------------------
// The room.

// Boards of the gable wall, grey with age and dust, the grain running up.
std::uint32_t wallBoard(double x, double y)
{
    const int board = static_cast<int>(x) / 46;
    const double grain = 0.5 + 0.5 * std::sin(x * 0.5 + 3 * std::sin(y / 60.0 + board * 1.7));
    std::uint32_t c = mix(rgba(128, 112, 94), rgba(108, 94, 80), grain * 0.7 + 0.3 * hash01(board, static_cast<int>(y) / 5));
    if (static_cast<int>(x) % 46 < 2)
        c = rgba(52, 42, 34);
    return c;
}

// The same board where a box kept the light and the dust off it: warm, deep brown.
std::uint32_t keptBoard(double x, double y)
{
    const std::uint32_t faded = wallBoard(x, y);
    return static_cast<int>(x) % 46 < 2 ? faded : mix(scaled(faded, 0.62), rgba(96, 58, 30), 0.55);
}

// Dark rafters of the roof's underside, slanting down to either side.
std::uint32_t roof(double x, double y)
{
    const double along = x < kAtticMiddle ? x + y * 1.6 : (845 - x) + y * 1.6;
    const bool rafter = std::fmod(along, 90.0) < 22;
    const std::uint32_t c = rafter ? rgba(58, 40, 28) : rgba(34, 26, 22);
    return scaled(c, 0.8 + 0.2 * hash01(static_cast<int>(along) / 6, static_cast<int>(y) / 9));
}

Picture atticRoom()
{
    Picture p(845, 768);
    const double windowX = kAtticMiddle, windowY = 150, windowR = 46;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The gable: the wall's top edge rises from the sides to the ridge at y 30.
            const double gable = 30 + std::abs(px - kAtticMiddle) * 0.62;
            std::uint32_t c = py < gable ? roof(px, py) : wallBoard(px, py);
            // The beam along the gable's edge.
            if (py >= gable - 10 && py < gable + 4)
                c = scaled(rgba(74, 52, 36), 0.8 + 0.4 * smooth(gable - 10, gable + 4, py));
            // The round window: a dark frame, four panes of pale dawn, a cross of glazing bars.
            const double d = std::hypot(px - windowX, py - windowY);
            if (d < windowR + 8)
                c = rgba(60, 44, 32);
            if (d < windowR) {
                c = mix(rgba(236, 226, 200), rgba(170, 186, 204), (py - windowY + windowR) / (2 * windowR));
                if (std::abs(px - windowX) < 3 || std::abs(py - windowY) < 3)
                    c = rgba(60, 44, 32);
            }
            // The patches where the boxes stood, each its box's shape.
            if (py >= gable + 4 && py < kRackTop)
                for (const AtticBox& box : kBoxes) {
                    const double bx = px - box.placeX, by = py - (kRackTop - box.height);
                    if (within(box, bx, by))
                        c = keptBoard(px, py);
                }
            // The rack: a thick plank along the wall on two brackets, its top grey with dust except
            // where the boxes stood; its shadow on the wall beneath it.
            if (px >= 56 && px < 790) {
                if (py >= kRackTop && py < kRackTop + 5) {
                    bool clean = false;
                    for (const AtticBox& box : kBoxes)
                        clean = clean || (px >= box.placeX + 4 && px < box.placeX + box.width - 4);
                    c = clean ? rgba(112, 76, 46) : mix(rgba(164, 156, 142), rgba(146, 138, 126), hash01(x / 2, y));
                } else if (py >= kRackTop + 5 && py < kRackTop + 18) {
                    c = mix(rgba(100, 68, 42), rgba(70, 48, 30), (py - kRackTop - 5) / 13);
                } else if (py >= kRackTop + 18 && py < kFloorTop) {
                    c = scaled(c, 0.55 + 0.02 * (py - kRackTop - 18));
                }
            }
            for (const double bracket : {150.0, 694.0})
                if (py >= kRackTop + 18 && py < kFloorTop && std::abs(px - bracket) < 7 - (py - kRackTop - 18) * 0.15)
                    c = rgba(70, 48, 30);
            // The floorboards, running across, dust lying thick at the wall.
            if (py >= kFloorTop) {
                const int plank = static_cast<int>(py - kFloorTop) / 28;
                const double grain = 0.5 + 0.5 * std::sin(px * 0.05 + plank * 2.1 + 2 * std::sin(px / 37.0 + plank));
                c = mix(rgba(126, 92, 62), rgba(104, 74, 50), grain * 0.6 + 0.4 * hash01(x / 6, plank));
                if (static_cast<int>(py - kFloorTop) % 28 < 2)
                    c = rgba(46, 32, 22);
                c = mix(c, rgba(170, 160, 146), 0.45 * (1 - smooth(kFloorTop, kFloorTop + 90, py)));
            }
            // Dawn through the window: a pale wedge falling onto the floor, the corners dim.
            const double beam = std::abs(px - kAtticMiddle - (py - windowY) * 0.35) - (28 + (py - windowY) * 0.28);
            if (py > windowY + windowR)
                c = mix(c, rgba(236, 226, 200), 0.16 * (1 - smooth(-12, 12, beam)));
            const double light = std::exp(-std::hypot((px - kAtticMiddle) / 1.4, py - 380) / 560.0);
            c = mix(rgba(0, 0, 0), c, 0.45 + 0.75 * light);
            p.at(x, y) = c;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The boxes, each lit from the window above and a little to its side.

std::uint32_t trunkColour(const AtticBox& box, double x, double y)
{
    const double u = (x - box.width / 2.0) / (box.width / 2.0);
    // Dark green canvas, its lid domed and lighter on top.
    std::uint32_t c = mix(rgba(50, 82, 60), rgba(34, 56, 42), hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 2) * 0.5);
    if (y < 30)
        c = scaled(c, 1.25 - 0.01 * y);
    // The lid's lip, a band of wood.
    if (y >= 30 && y < 38)
        c = rgba(120, 80, 44);
    // Two leather straps.
    for (const double strap : {48.0, 142.0})
        if (std::abs(x - strap) < 7)
            c = mix(rgba(132, 84, 46), rgba(104, 64, 34), hash01(static_cast<int>(y), 7));
    // The brass lock in the middle of the lip and the brass corners.
    if (std::abs(x - box.width / 2.0) < 10 && y >= 28 && y < 50)
        c = rgba(206, 168, 82);
    const bool corner = (x < 14 || x >= box.width - 14) && (y >= box.height - 14 || (y >= 30 && y < 44));
    if (corner)
        c = rgba(196, 158, 74);
    // Round shading across, a dark rim at the foot.
    c = scaled(c, 1.0 - 0.25 * u * u);
    if (y >= box.height - 3)
        c = scaled(c, 0.6);
    return c;
}

std::uint32_t teaChestColour(const AtticBox& box, double x, double y)
{
    // Pale plywood with its wavy grain.
    const double grain = 0.5 + 0.5 * std::sin(y * 0.25 + 2.5 * std::sin(x / 23.0));
    std::uint32_t c = mix(rgba(206, 170, 118), rgba(184, 146, 96), grain);
    // The stencilled mark: a black diamond and a bar beneath it.
    const double dx = std::abs(x - box.width / 2.0), dy = std::abs(y - 58);
    if (dx + dy < 26 && dx + dy > 18)
        c = rgba(40, 34, 30);
    if (dx < 30 && y >= 94 && y < 102)
        c = rgba(40, 34, 30);
    // Metal strips along every edge, with nail heads.
    const double edge = std::min({x, box.width - x, y, box.height - y});
    if (edge < 7) {
        c = mix(rgba(176, 178, 176), rgba(120, 122, 124), edge / 7);
        if (std::fmod(std::max(x, y), 18.0) < 3 && edge > 2.5 && edge < 5)
            c = rgba(70, 70, 72);
    }
    // The side towards the window lighter.
    return scaled(c, 1.05 - 0.2 * x / box.width);
}

std::uint32_t hatboxColour(const AtticBox& box, double x, double y)
{
    const double u = (x - box.width / 2.0) / (box.width / 2.0);
    const double bulge = 12 * std::sqrt(std::max(0.0, 1 - u * u));
    // The lid's top, seen a little from above.
    if (y < 12 + bulge && y < 24)
        return mix(rgba(232, 206, 196), rgba(208, 178, 170), hash01(static_cast<int>(x) / 3, static_cast<int>(y) / 3) * 0.4);
    std::uint32_t c;
    // The lid's band, rose; the drum striped cream and rose.
    if (y < 36 + bulge * 0.4)
        c = rgba(184, 96, 104);
    else
        c = std::fmod(x + 400, 16.0) < 8 ? rgba(228, 214, 188) : rgba(198, 128, 132);
    // Round shading: the drum bright in the middle, dark at its sides and foot.
    c = scaled(c, 1.02 - 0.42 * u * u);
    if (y > box.height - 14 + bulge - 2)
        c = scaled(c, 0.7);
    return c;
}

std::uint32_t crateColour(const AtticBox& box, double x, double y)
{
    // Three slats across with dark gaps between, two battens up the ends.
    const int slat = static_cast<int>(y) / 32;
    const double inSlat = std::fmod(y, 32.0);
    std::uint32_t c;
    if (inSlat >= 26)
        c = rgba(30, 22, 16);
    else
        c = mix(rgba(170, 130, 84), rgba(146, 108, 66), 0.5 + 0.5 * std::sin(x * 0.08 + slat * 1.9 + 2 * std::sin(x / 29.0)));
    if (x < 14 || x >= box.width - 14)
        c = mix(rgba(150, 112, 70), rgba(128, 94, 58), hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 6));
    // Nail heads where the battens cross the slats.
    for (const double nx : {7.0, box.width - 7.0})
        if (std::hypot(x - nx, inSlat - 12) < 2.2 && inSlat < 26)
            c = rgba(60, 58, 56);
    if (y >= box.height - 3)
        c = scaled(c, 0.6);
    return scaled(c, 1.05 - 0.2 * x / box.width);
}

Picture paintBox(const AtticBox& box)
{
    Picture p(box.width, box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x) {
            const double cover = coverage(box, x, y);
            if (cover <= 0)
                continue;
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            switch (box.kind) {
            case Kind::Trunk:
                c = trunkColour(box, px, py);
                break;
            case Kind::TeaChest:
                c = teaChestColour(box, px, py);
                break;
            case Kind::Hatbox:
                c = hatboxColour(box, px, py);
                break;
            case Kind::Crate:
                c = crateColour(box, px, py);
                break;
            }
            p.at(x, y) = withAlpha(c, cover);
        }
    return p;
}

} // namespace

bool paintAttic(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Attic/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", atticRoom());
    for (const AtticBox& box : kBoxes)
        ok = writePng(images + box.file + ".png", paintBox(box)) && ok;
    return ok;
}
