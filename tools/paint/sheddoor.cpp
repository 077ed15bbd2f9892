// The pictures of the puzzle room "ShedDoor", the door of the garden shed at the end of the rose
// garden of 7 Wren Lane seen close up, into GameData/_Locations/Puzzles/ShedDoor/Images/ where
// the room's image list names them, and the shed itself standing by the garden wall, into the
// garden's Images folder:
//
//   background.png      the shed's front, 845 x 768: green weatherboards either side of a plank
//                       door in its pale frame, a key board with six hooks on the left, a small
//                       window on the right, the roof's eave above and flagstones below
//   lock1..6.png        the six locks, 84 x 110 each: a brass escutcheon with an enamel ring of
//                       the lock's colour round the plug (its keyhole upright) and a dark enamel
//                       tab on top where the lock's number is drawn
//   lock_center.png     a plug with its keyhole turned across, 26 x 26, over a lock's own plug
//   key<k>_<j>.png      key k (1 to 6) standing in a lock, its bow pointing to 12, 3, 6 or 9
//                       o'clock (j = 1 to 4); 28 x 60 upright, 60 x 28 across
//   cursor_key<k>.png   key k carried, 48 x 48, its tip at the top-left corner
//   ring_key<k>.png     key k hanging on the key board, 22 x 38, also its inventory picture
//   NUMBER_12, NUMBER_3, NUMBER_6, NUMBER_9 (.png)  a lock's number in cream, 44 x 26
//   hint_plate.png      a card tacked on the door, under the hint texts
//   door_open.png       the door swung open and the shed's dark inside: shelves, pots, tools,
//                       sacks and the tap on its back wall, 480 x 690
//   hose.png            the garden hose coiled on the shed's floor, run up to the tap
//   clear.png           a clear picture, the hose's and the puddle's look while the door is shut
//   puddle.png          water spreading over the shed's floor, 280 x 90
//   puddle_part.png     the water running out over the sill and down the flagstones, 120 x 68
//   ash_water.png       the completion: the water gone grey with ash washed out from under the
//                       sacks, and the ash bucket lying in it, 300 x 170
//   shed_arrow.png      the way back into the garden
//   (RoseGarden) garden_shed.png  the shed by the garden wall, 80 x 204
//   (RoseGarden) garden_shed_open.png  the same shed once this room has opened its door: the
//                       door swung back against the boards on its left, the dark inside with its
//                       shelves in the doorway
//   (RoseGarden) garden_shed_shut.png  a clear picture, what the open shed shows until then
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::channel;
using tone::cover;
using tone::disc;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::over;
using tone::withAlpha;

using ox3k_tools::Stroke;

// The keys' and the locks' colours, key 1 to 6: red, orange, yellow, green, blue, violet.
constexpr std::array<std::array<int, 3>, 6> kKeyColours{
    {{196, 36, 40}, {232, 118, 28}, {228, 196, 40}, {44, 150, 64}, {40, 92, 200}, {128, 58, 168}}};
std::uint32_t keyColour(int k)
{
    const auto& c = kKeyColours[static_cast<std::size_t>(k - 1)];
    return rgba(c[0], c[1], c[2]);
}

constexpr int kLockWidth = 84, kLockHeight = 110;
// The keyhole's centre in a lock's picture; the enamel ring and the plug about it.
constexpr double kShedHoleX = 42, kShedHoleY = 66, kPlateRadius = 40, kRingOuter = 36, kRingInner = 27, kPlugRadius = 12;

// Brass lit from the upper left: light at the top-left of a round part, dark at the bottom-right.
std::uint32_t brass(double dx, double dy, double r)
{
    const double lit = std::clamp(0.5 - (dx + dy) / (2.8 * r), 0.0, 1.0);
    return mix(rgba(120, 88, 34), rgba(236, 200, 120), lit);
}

// Strokes drawn into a picture in one colour, anti-aliased.
void shedInk(Picture& p, const std::vector<Stroke>& strokes, double halfWidth, std::uint32_t colour)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double c = cover(ox3k_tools::distance(x + 0.5, y + 0.5, strokes), halfWidth);
            if (c > 0)
                p.at(x, y) = over(p.at(x, y), withAlpha(colour, c * channel(colour, 24) / 255.0));
        }
}

// ---------------------------------------------------------------------------------------------
// The shed's front.

constexpr int kEave = 26, kDoorLeft = 250, kDoorRight = 610, kDoorTop = 40, kDoorBottom = 700, kShedFrame = 14, kShedGround = 712;
// The key board on the left wall and its six hooks, two rows of three.
constexpr int kBoardLeft = 40, kShedBoardTop = 224, kBoardRight = 200, kBoardBottom = 372;
constexpr std::array<std::array<int, 2>, 6> kHooks{{{70, 254}, {120, 254}, {170, 254}, {70, 322}, {120, 322}, {170, 322}}};

// Weatherboards, painted green and weathered: boards 24 high, each lapping the one below.
std::uint32_t weatherboard(int x, int y)
{
    const int board = y / 24, within = y % 24;
    std::uint32_t c = mix(rgba(58, 96, 72), rgba(74, 118, 86), within / 24.0);
    if (within < 3)
        c = rgba(30, 52, 40);  // the shadow under the lap
    const double wear = hash01(x / 6, board * 7 + y % 3);
    if (wear > 0.93)
        c = mix(c, rgba(150, 130, 100), 0.5);  // paint worn to the grey wood
    return scaled(c, 0.94 + 0.06 * hash01(board, 11));
}

// The door's planks: eight upright boards, two ledges and a brace between them.
std::uint32_t doorWood(int x, int y)
{
    const int plank = (x - kDoorLeft) / 45, along = (x - kDoorLeft) % 45;
    std::uint32_t c = mix(rgba(128, 86, 52), rgba(150, 104, 64), hash01(plank, 5));
    // Grain running down each plank.
    c = scaled(c, 0.92 + 0.1 * std::sin(x * 0.9 + 3 * std::sin(y / 57.0 + plank)) * hash01(x, plank));
    if (along < 2)
        c = rgba(62, 40, 26);
    const bool ledge = (y >= 62 && y < 88) || (y >= 652 && y < 678);
    const double braceY = 88 + (652 - 88) * (x - kDoorLeft) / double(kDoorRight - kDoorLeft);
    const bool brace = y >= 88 && y < 652 && std::abs(y - braceY) < 14;
    if (ledge || brace) {
        c = mix(rgba(140, 96, 58), rgba(156, 110, 68), hash01(x / 30, y / 30));
        if ((ledge && (y == 62 || y == 652)) || (brace && std::abs(y - braceY) > 12.5))
            c = rgba(80, 52, 32);
    }
    return c;
}

Picture shedBackground()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = weatherboard(x, y);
            if (y < kEave)
                c = mix(rgba(40, 34, 30), rgba(66, 56, 48), y / double(kEave));  // the eave's shadow
            const bool inFrame = x >= kDoorLeft - kShedFrame && x < kDoorRight + kShedFrame && y >= kDoorTop - kShedFrame && y < kShedGround;
            if (inFrame)
                c = mix(rgba(196, 188, 168), rgba(176, 168, 150), hash01(x / 3, y / 40));
            if (x >= kDoorLeft && x < kDoorRight && y >= kDoorTop && y < kDoorBottom)
                c = doorWood(x, y);
            if (y >= kDoorBottom && y < kShedGround && x >= kDoorLeft && x < kDoorRight)
                c = rgba(98, 88, 76);  // the sill
            if (y >= kShedGround) {
                // Flagstones: slabs of grey in courses, with dark joints.
                const int course = (y - kShedGround) / 28, along = x + (course % 2) * 60;
                const bool joint = (y - kShedGround) % 28 < 2 || along % 120 < 2;
                const double tone = hash01(along / 120, course);
                c = joint ? rgba(82, 80, 74) : rgba(150 + static_cast<int>(20 * tone), 148 + static_cast<int>(16 * tone), 138);
                c = scaled(c, 0.96 + 0.06 * hash01(x / 3, y / 3));
            }
            // The key board: an oak board with a darker rim.
            if (x >= kBoardLeft && x < kBoardRight && y >= kShedBoardTop && y < kBoardBottom) {
                const bool rim = x < kBoardLeft + 5 || x >= kBoardRight - 5 || y < kShedBoardTop + 5 || y >= kBoardBottom - 5;
                c = rim ? rgba(96, 66, 38) : mix(rgba(170, 128, 78), rgba(186, 142, 88), hash01(x / 40, y / 2));
            } else if (x >= kBoardLeft + 4 && x < kBoardRight + 6 && y >= kShedBoardTop + 4 && y < kBoardBottom + 6) {
                c = scaled(c, 0.6);  // its shadow on the boards
            }
            // A small window on the right, the garden at first light beyond it.
            if (x >= 672 && x < 808 && y >= 150 && y < 300) {
                const bool bar = x < 678 || x >= 802 || y < 156 || y >= 294 || std::abs(x - 740) < 3 || std::abs(y - 225) < 3;
                c = bar ? rgba(196, 188, 168) : (y < 236 ? mix(rgba(150, 160, 196), rgba(236, 206, 186), (y - 156) / 80.0) : rgba(70, 110, 70));
            }
            p.at(x, y) = c;
        }
    }
    // The board's six hooks: brass pegs bent up at the end.
    for (const auto& hook : kHooks) {
        for (int y = hook[1] - 8; y < hook[1] + 8; ++y)
            for (int x = hook[0] - 8; x < hook[0] + 8; ++x) {
                const double d = std::hypot(x + 0.5 - hook[0], y + 0.5 - hook[1]);
                const double a = disc(d, 4);
                if (a > 0)
                    p.at(x, y) = mix(p.at(x, y), brass(x + 0.5 - hook[0], y + 0.5 - hook[1], 4), a);
            }
    }
    // The door's iron hinges, on the right, and its latch handle on the left.
    const std::vector<Stroke> hinges = {{kDoorRight - 120, 75, kDoorRight + 10, 75}, {kDoorRight - 120, 665, kDoorRight + 10, 665}};
    shedInk(p, hinges, 5, rgba(44, 42, 46));
    const std::vector<Stroke> latch = {{266, 400, 300, 400}, {300, 394, 300, 406}};
    shedInk(p, latch, 3, rgba(44, 42, 46));
    return p;
}

// ---------------------------------------------------------------------------------------------
// The locks and the keys.

// A lock's number tab: a dark enamel plate on top of the escutcheon, x 22 to 62, y 0 to 22.
bool inTab(double x, double y) { return x >= 22 && x < 62 && y >= 0 && y < 24; }

Picture lock(int k)
{
    Picture p(kLockWidth, kLockHeight);
    const std::uint32_t ring = keyColour(k);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5, dx = px - kShedHoleX, dy = py - kShedHoleY, d = std::hypot(dx, dy);
            double a = disc(d, kPlateRadius);
            std::uint32_t c = brass(dx, dy, kPlateRadius);
            // The tab and the neck joining it to the round plate.
            const bool neck = px >= 30 && px < 54 && py >= 10 && py < 40;
            if (inTab(px, py) || neck) {
                a = 1;
                c = inTab(px, py) && px >= 25 && px < 59 && py >= 3 && py < 21 ? rgba(30, 32, 44) : brass(px - 42, py - 12, 30);
            }
            if (a <= 0)
                continue;
            // A raised rim, then the enamel ring of the lock's colour with four pale ticks at the
            // quarters, then brass again and the plug.
            if (d < kPlateRadius && d > kPlateRadius - 3)
                c = scaled(c, 0.75);
            if (d < kRingOuter && d >= kRingInner) {
                c = mix(ring, scaled(ring, 0.7), smooth(kRingInner, kRingOuter, d));
                const double angle = std::atan2(dy, dx);
                for (int q = 0; q < 4; ++q) {
                    const double off = std::remainder(angle - q * kPi / 2, 2 * kPi);
                    if (std::abs(off) * d < 2.2)
                        c = rgba(244, 236, 210);
                }
            }
            if (d < kPlugRadius + 2) {
                c = brass(-dx, -dy, kPlugRadius);  // the plug sits in a hollow: lit the other way
                // The keyhole upright: a round top and a slot below it.
                const double hole = std::min(std::hypot(dx, dy + 4) - 3.2, std::max(std::abs(dx) - 1.6, std::abs(dy - 3) - 5));
                c = mix(c, rgba(16, 12, 10), std::clamp(0.5 - hole, 0.0, 1.0));
            }
            p.at(x, y) = withAlpha(c, a);
        }
    }
    return p;
}

// The plug turned a quarter: its keyhole lies across.
Picture lockCenter()
{
    Picture p(26, 26);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double dx = x + 0.5 - 13, dy = y + 0.5 - 13, d = std::hypot(dx, dy);
            const double a = disc(d, kPlugRadius + 1);
            if (a <= 0)
                continue;
            std::uint32_t c = brass(-dx, -dy, kPlugRadius);
            const double hole = std::min(std::hypot(dx + 4, dy) - 3.2, std::max(std::abs(dy) - 1.6, std::abs(dx - 3) - 5));
            c = mix(c, rgba(16, 12, 10), std::clamp(0.5 - hole, 0.0, 1.0));
            p.at(x, y) = withAlpha(c, a);
        }
    return p;
}

// A key standing in a lock, seen end on: a brass collar over the keyhole at (bx, by), a shank
// towards (ux, uy) and at its end, 34 pixels out (past the lock's rim), the bow: a ring
// enamelled in the key's colour. Each part has a dark edge, so that the key stands out from the
// lock's brass and its ring.
Picture keyInLock(int k, int width, int height, double bx, double by, double ux, double uy)
{
    Picture p(width, height);
    const std::uint32_t enamel = keyColour(k), edge = rgba(36, 26, 18);
    const double bowX = bx + ux * 34, bowY = by + uy * 34;
    const std::vector<Stroke> shank = {{bx, by, bx + ux * 26, by + uy * 26}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            const double collar = std::hypot(px - bx, py - by);
            if (disc(collar, 13) > 0)
                c = withAlpha(collar > 11.5 ? edge : brass(px - bx, py - by, 13), disc(collar, 13));
            const double d = ox3k_tools::distance(px, py, shank);
            const double s = cover(d, 4.2);
            if (s > 0)
                c = over(c, withAlpha(d > 2.8 ? edge : mix(rgba(226, 190, 110), rgba(160, 120, 52), d / 2.8), s));
            // The bow: a dark edge, the enamel lit from the upper left, a brass eye.
            const double bow = std::hypot(px - bowX, py - bowY);
            const double b = disc(bow, 12) * (1 - disc(bow, 3.5));
            if (b > 0) {
                const double lit = std::clamp((bowX - px + bowY - py) / 14, 0.0, 1.0);
                std::uint32_t e = bow > 10.5 ? edge : mix(enamel, rgba(255, 255, 255), 0.3 * lit);
                if (bow < 5.5)
                    e = brass(px - bowX, py - bowY, 5);
                c = over(c, withAlpha(e, b));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A key lying flat: its bow at (bx, by), its blade along (ux, uy) for 30 pixels, with teeth on
// the blade's side (nx, ny) near the tip.
void flatKey(Picture& p, int k, double bx, double by, double ux, double uy, double bowRadius, double length)
{
    const std::uint32_t enamel = keyColour(k);
    const double nx = -uy, ny = ux;
    const double tipX = bx + ux * (bowRadius + length), tipY = by + uy * (bowRadius + length);
    std::vector<Stroke> blade = {{bx + ux * bowRadius * 0.8, by + uy * bowRadius * 0.8, tipX, tipY}};
    // Two teeth near the tip.
    for (const double at : {0.72, 0.88}) {
        const double tx = bx + ux * (bowRadius + length * at), ty = by + uy * (bowRadius + length * at);
        blade.push_back({tx, ty, tx + nx * 5, ty + ny * 5});
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = p.at(x, y);
            const double s = cover(ox3k_tools::distance(px, py, blade), 2.2);
            if (s > 0)
                c = over(c, withAlpha(brass(px - bx, py - by, length), s));
            const double bow = std::hypot(px - bx, py - by);
            const double b = disc(bow, bowRadius) * (1 - disc(bow, bowRadius * 0.42));
            if (b > 0) {
                const std::uint32_t e = bow > bowRadius - 2 ? scaled(enamel, 0.7) : enamel;
                c = over(c, withAlpha(e, b));
            }
            p.at(x, y) = c;
        }
    }
}

// Key k hanging on its hook, 22 x 38: the bow at the top (the hook through its hole at (11, 10)),
// the blade hanging down.
Picture ringKey(int k)
{
    Picture p(22, 38);
    flatKey(p, k, 11, 10, 0, 1, 9, 26);
    return p;
}

// Key k carried on the cursor, 48 x 48: its tip at the top-left corner, the bow at the bottom
// right.
Picture cursorKey(int k)
{
    Picture p(48, 48);
    const double u = -std::sqrt(0.5);
    flatKey(p, k, 36, 36, u, u, 10, 38);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The numbers, in upright capitals of strokes, 14 pixels high.

std::vector<Stroke> shedDigit(char d, double left, double top)
{
    using ox3k_tools::arc;
    constexpr double w = 9, h = 14;
    std::vector<Stroke> s;
    switch (d) {
    case '1':
        s = {{left + 2, top + 3, left + 5, top}, {left + 5, top, left + 5, top + h}};
        break;
    case '2':
        s = {arc(left + w / 2, top + 4, 4.2, -kPi, 0.15 * kPi), {left + w / 2 + 3.9, top + 5.6, left + 0.3, top + h}, {left + 0.3, top + h, left + w, top + h}};
        break;
    case '3':
        s = {arc(left + w / 2, top + 3.6, 3.6, -0.9 * kPi, 0.5 * kPi), arc(left + w / 2, top + 10, 4, -0.5 * kPi, 0.9 * kPi)};
        break;
    case '6':
        s = {arc(left + w / 2, top + 9.5, 4.3, -kPi, kPi), {left + 0.2, top + 9.5, left + 5, top}};
        break;
    case '9':
        s = {arc(left + w / 2, top + 4.5, 4.3, -kPi, kPi), {left + w - 0.2, top + 4.5, left + 4, top + h}};
        break;
    default:
        break;
    }
    return s;
}

// A lock's number, 44 x 26: the room draws it 7 pixels above the lock and 5 left of its middle,
// so the figures are centred at x 27 of the picture and stand in rows 10 to 24, on the lock's tab.
Picture number(const std::string& text)
{
    Picture p(44, 26);
    const double width = text.size() * 9.0 + (text.size() - 1) * 3.0;
    std::vector<Stroke> strokes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::vector<Stroke> d = shedDigit(text[i], 27 - width / 2 + static_cast<double>(i) * 12, 10);
        strokes.insert(strokes.end(), d.begin(), d.end());
    }
    shedInk(p, strokes, 1.1, rgba(246, 236, 204));
    return p;
}

// ---------------------------------------------------------------------------------------------
// The shed opened, the hose and the water.

constexpr int kOpenX = 236, kOpenY = 24;
// The inside's floor starts here (room picture y); the door swings out to the right.
constexpr int kShedFloorTop = 560;

Picture shedDoorOpen()
{
    Picture p(480, 690);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int rx = x + kOpenX, ry = y + kOpenY;
            std::uint32_t c = 0;
            if (rx >= kDoorLeft && rx < kDoorRight && ry >= kDoorTop && ry < kDoorBottom) {
                // The back wall's boards in the dark, the floor boards nearer the light.
                c = mix(rgba(34, 28, 24), rgba(46, 38, 30), hash01(rx / 36, 3));
                if (rx % 36 < 2)
                    c = rgba(20, 16, 14);
                if (ry >= kShedFloorTop) {
                    const double depth = (ry - kShedFloorTop) / double(kDoorBottom - kShedFloorTop);
                    c = mix(rgba(58, 46, 34), rgba(104, 84, 60), depth);
                    if (static_cast<int>((ry - kShedFloorTop) * (1 + depth)) % 18 < 2)
                        c = scaled(c, 0.6);
                }
                // The shelf along the back wall and its terracotta pots.
                if (ry >= 250 && ry < 258)
                    c = rgba(92, 70, 46);
                for (const int pot : {300, 352, 410}) {
                    const double half = 16 - (250 - ry) * 0.15;
                    if (ry >= 216 && ry < 250 && std::abs(rx + 0.5 - pot) < half)
                        c = mix(rgba(176, 92, 56), rgba(130, 62, 40), (rx - pot + half) / (2 * half));
                }
                // A rake and a spade leaning in the left corner.
                const double rakeX = 276 + (ry - 120) * 0.08;
                if (ry >= 120 && ry < 660 && std::abs(rx - rakeX) < 2.5)
                    c = rgba(120, 92, 60);
                if (ry >= 120 && ry < 132 && rx >= 258 && rx < 300 && (rx % 6 < 3 || ry < 124))
                    c = rgba(70, 72, 76);
                // Sacks slumped in the left corner of the floor.
                const double sack = std::hypot((rx - 300) / 46.0, (ry - 600) / 40.0);
                if (sack < 1)
                    c = mix(rgba(168, 146, 104), rgba(120, 100, 70), sack * 0.8 + 0.2 * hash01(rx / 3, ry / 3));
                // The brass tap on the back wall, right, where the hose is screwed on.
                if (std::hypot(rx - 560.0, ry - 420.0) < 7 || (ry >= 414 && ry < 426 && rx >= 552 && rx < 576))
                    c = brass(rx - 560.0, ry - 420.0, 10);
            }
            // The door swung out on its hinges: its edge and its back, foreshortened, from the
            // frame's right side out over the weatherboards.
            const double leaf = (rx - kDoorRight) / 90.0;
            if (leaf >= 0 && leaf < 1) {
                const double top = kDoorTop - 10 * leaf, bottom = kDoorBottom + 10 * leaf;
                if (ry >= top && ry < bottom) {
                    c = mix(rgba(104, 70, 42), rgba(146, 102, 62), leaf);
                    const int plank = static_cast<int>(leaf * 8);
                    if (static_cast<int>(leaf * 8 * 16) % 16 < 2)
                        c = rgba(62, 40, 26);
                    c = scaled(c, 0.9 + 0.1 * hash01(plank, 9));
                    if (std::abs(ry - (75 - 4 * leaf)) < 5 || std::abs(ry - (665 + 4 * leaf)) < 5)
                        c = rgba(44, 42, 46);
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The hose, 180 x 240 at (420, 410) of the room: from the tap (its picture's (140, 10)) down the
// back wall to a coil on the floor, and its nozzle lying at the front, pointing left.
Picture hose()
{
    Picture p(180, 240);
    using ox3k_tools::arc;
    std::vector<Stroke> tube = {{140, 12, 150, 40}, {150, 40, 152, 150}};
    for (const double r : {30.0, 38.0, 46.0})
        tube.push_back(arc(110, 180, r, -kPi, kPi));
    tube.push_back({152, 150, 150, 172});
    tube.push_back(arc(110, 180, 46, 0.35 * kPi, 0.62 * kPi));
    tube.push_back({88, 224, 40, 226});
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = ox3k_tools::distance(px, py, tube);
            const double a = cover(d, 4.2);
            if (a > 0) {
                const std::uint32_t green = mix(rgba(52, 128, 56), rgba(24, 70, 30), std::clamp(d / 4.2, 0.0, 1.0));
                p.at(x, y) = withAlpha(green, a);
            }
            // The brass nozzle at the end.
            if (px >= 22 && px < 42 && std::abs(py - 226) < 5 - (42 - px) * 0.1)
                p.at(x, y) = brass(px - 32, py - 226, 10);
        }
    return p;
}

// Water: a pale sheen over the floor, clearer at the middle, an irregular rim.
std::uint32_t water(double inside, double x, double y)
{
    const double sheen = 0.5 + 0.5 * std::sin(x / 9.0 + std::sin(y / 7.0) * 2);
    const std::uint32_t c = mix(rgba(70, 122, 168), rgba(170, 204, 226), sheen * 0.5);
    return withAlpha(c, std::clamp(inside * 4, 0.0, 1.0) * 0.8);
}

// The puddle, 280 x 90 at (270, 604) of the room.
constexpr int kPuddleX = 270, kPuddleY = 604;
Picture puddle()
{
    Picture p(280, 90);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x + 0.5 - 140) / 140, dy = (y + 0.5 - 45) / 45, angle = std::atan2(dy, dx);
            const double rim = 0.86 + 0.08 * std::sin(angle * 5 + 1) + 0.05 * std::sin(angle * 11);
            const double inside = rim - std::hypot(dx, dy);
            if (inside > 0)
                p.at(x, y) = water(inside, x, y);
        }
    return p;
}

// The water running out over the sill and down the flagstones, 120 x 68 at (352, 700): a stream
// widening towards the bottom.
constexpr int kStreamX = 352, kStreamY = 700;
Picture puddlePart()
{
    Picture p(120, 68);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double half = 26 + y * 0.45 + 4 * std::sin(y / 6.0);
            const double inside = (half - std::abs(x + 0.5 - 60 - 3 * std::sin(y / 11.0))) / 30;
            if (inside > 0)
                p.at(x, y) = water(inside, x, y);
        }
    return p;
}

// The completion, 300 x 170 at (262, 560): the ash bucket knocked over by the sacks and the water
// gone grey with its ash, in swirls over the puddle and down the stream's start.
constexpr int kAshX = 262, kAshY = 560;
Picture ashWater()
{
    Picture p(300, 170);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double rx = x + kAshX + 0.5, ry = y + kAshY + 0.5;
            std::uint32_t c = 0;
            // Grey ash in the water: over the puddle's ellipse and the stream's first rows.
            const double dx = (rx - (kPuddleX + 140)) / 132, dy = (ry - (kPuddleY + 45)) / 40;
            const double inPuddle = 1 - std::hypot(dx, dy);
            const double inStream = ry >= kStreamY ? (26 + (ry - kStreamY) * 0.45 - std::abs(rx - (kStreamX + 60))) / 30 : -1;
            const double inside = std::max(inPuddle, inStream);
            if (inside > 0) {
                const double swirl = 0.5 + 0.5 * std::sin(rx / 13.0 + 3 * std::sin(ry / 9.0 + rx / 40.0));
                c = withAlpha(mix(rgba(58, 56, 54), rgba(104, 102, 98), swirl), std::clamp(inside * 5, 0.0, 1.0) * (0.7 + 0.25 * swirl));
            }
            // The zinc bucket on its side, mouth to the right, spilling ash.
            const double bx = (rx - 310) / 30, by = (ry - 598) / 22;
            if (bx > -1 && bx < 1 && std::abs(by) < 0.8 + 0.2 * bx) {
                const bool band = std::abs(bx + 0.4) < 0.06 || std::abs(bx - 0.5) < 0.06;
                c = band ? rgba(110, 114, 118) : mix(rgba(176, 180, 182), rgba(120, 124, 128), (by + 1) / 2);
                if (bx > 0.9)
                    c = rgba(60, 58, 56);  // the mouth, dark with ash
            }
            p.at(x, y) = c;
        }
    return p;
}

// A card tacked on the door, under a hint text, 280 x 40.
Picture hintPlate()
{
    Picture p = plate(280, 40, 4, 1.5, rgba(236, 226, 198, 236), rgba(150, 120, 80));
    for (const double tx : {8.0, 272.0})
        for (int y = 16; y < 24; ++y)
            for (int x = static_cast<int>(tx) - 4; x < static_cast<int>(tx) + 4; ++x)
                p.at(x, y) = over(p.at(x, y), withAlpha(rgba(90, 90, 96), disc(std::hypot(x + 0.5 - tx, y + 0.5 - 20), 2.5)));
    return p;
}

Picture shedArrow() { return leftArrowPlate(rgba(30, 48, 36, 210), rgba(190, 150, 80), rgba(236, 226, 186)); }

// The shed by the garden wall, 80 x 204, standing whole in the garden short of its right edge: a
// gable roof of dark felt, green weatherboards, its plank door with a row of coloured dots (the
// locks), a flag stone before it; open, the door swung back and the dark inside in the doorway.
Picture gardenShed(bool open)
{
    Picture p(80, 204);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The roof: its ridge over the middle, its eaves at y 48 overhanging the walls by 6.
            const double roofLine = 6 + std::abs(px - 40) * 0.95;
            const bool roof = py >= roofLine && py < roofLine + 8 && py < 50;
            if (px >= 6 && px < 74 && py >= roofLine + 8 && py < 196) {
                const int within = static_cast<int>(py - 48 + 100) % 10;
                c = within < 1 ? rgba(30, 52, 40) : rgba(64, 106, 78);
                c = scaled(c, 1 - 0.25 * smooth(56, 6, px));  // its left side in shadow
                // The door: planks of wood, six coloured dots down its middle in two rows.
                if (px >= 20 && px < 60 && py >= 66 && py < 196) {
                    c = static_cast<int>(px - 20) % 8 < 1 ? rgba(70, 46, 28) : rgba(138, 94, 58);
                    for (int i = 0; i < 6; ++i) {
                        const double cx = 32 + 16 * (i % 2), cy = 96 + 36 * (i / 2);
                        const double d = std::hypot(px - cx, py - cy);
                        if (d < 4.2)
                            c = mix(keyColour(i + 1), brass(px - cx, py - cy, 4), d > 3 ? 0.7 : 0.0);
                    }
                }
            }
            if (roof)
                c = py > roofLine + 6 ? rgba(30, 28, 30) : mix(rgba(56, 54, 58), rgba(40, 38, 42), hash01(x / 4, y / 3));
            // Open: the dark inside in the doorway, two shelves with a pot or two on them, and
            // the door swung back flat against the boards left of it, its edge towards us.
            if (open && px >= 20 && px < 60 && py >= 66 && py < 196) {
                c = mix(rgba(26, 22, 20), rgba(40, 32, 26), hash01(x / 3, y / 5));
                for (const double shelf : {104.0, 142.0})
                    if (py >= shelf && py < shelf + 3)
                        c = rgba(84, 62, 40);
                if ((py >= 94 && py < 104 && ((px >= 25 && px < 33) || (px >= 45 && px < 51)))
                    || (py >= 130 && py < 142 && px >= 35 && px < 44))
                    c = rgba(150, 84, 52);
            }
            if (open && px >= 7 && px < 20 && py >= 64 && py < 198)
                c = px < 9 ? rgba(70, 46, 28) : static_cast<int>(py - 64) % 16 < 1 ? rgba(70, 46, 28) : rgba(120, 82, 50);
            // The flagstone before the door.
            if (py >= 196 && px >= 12 && px < 68)
                c = rgba(160, 156, 146);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintShedDoor(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/ShedDoor/Images/";
    const std::string garden = gameData + "/_Locations/Puzzles/RoseGarden/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(garden))
        return false;
    bool ok = writePng(images + "background.png", shedBackground());
    ok = writePng(images + "lock_center.png", lockCenter()) && ok;
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        ok = writePng(images + "lock" + n + ".png", lock(k)) && ok;
        ok = writePng(images + "key" + n + "_1.png", keyInLock(k, 28, 60, 14, 46, 0, -1)) && ok;
        ok = writePng(images + "key" + n + "_2.png", keyInLock(k, 60, 28, 14, 14, 1, 0)) && ok;
        ok = writePng(images + "key" + n + "_3.png", keyInLock(k, 28, 60, 14, 14, 0, 1)) && ok;
        ok = writePng(images + "key" + n + "_4.png", keyInLock(k, 60, 28, 46, 14, -1, 0)) && ok;
        ok = writePng(images + "cursor_key" + n + ".png", cursorKey(k)) && ok;
        ok = writePng(images + "ring_key" + n + ".png", ringKey(k)) && ok;
    }
    for (const char* n : {"12", "3", "6", "9"})
        ok = writePng(images + "NUMBER_" + n + ".png", number(n)) && ok;
    ok = writePng(images + "hint_plate.png", hintPlate()) && ok;
    ok = writePng(images + "door_open.png", shedDoorOpen()) && ok;
    ok = writePng(images + "hose.png", hose()) && ok;
    ok = writePng(images + "clear.png", Picture(4, 4)) && ok;
    ok = writePng(images + "puddle.png", puddle()) && ok;
    ok = writePng(images + "puddle_part.png", puddlePart()) && ok;
    ok = writePng(images + "ash_water.png", ashWater()) && ok;
    ok = writePng(images + "shed_arrow.png", shedArrow()) && ok;
    ok = writePng(garden + "garden_shed.png", gardenShed(false)) && ok;
    ok = writePng(garden + "garden_shed_open.png", gardenShed(true)) && ok;
    ok = writePng(garden + "garden_shed_shut.png", Picture(4, 4)) && ok;
    return ok;
}
