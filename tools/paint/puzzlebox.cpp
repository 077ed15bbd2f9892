// The pictures of the puzzle room "PuzzleBox", the wooden puzzle box from the parlour's
// mantelpiece seen close up, into GameData/_Locations/Puzzles/PuzzleBox/Images/ where the room's
// image list names them, and the small box standing on the mantelpiece that opens it, into the
// parlour's Images folder:
//
//   background.png     the room, 845 x 768: the sooty wallpaper over the mantelpiece, the
//                      mantel's board and the stone below it, and on the board the walnut box:
//                      its lid's frame around a dark lacquered well of 3 x 3 cells of 112 (the
//                      well's floor at x 254..590, y 152..488) and its front with the brass catch
//   CELL11..CELL33.png the lid's nine sliding tiles, 112 x 112 each: a rose inlaid across the
//                      satinwood, from its stem in the lower left up to its bloom in the upper
//                      right, the corners 11 and 33 plain wood; each tile carries an enamel
//                      plate with its number (1 to 9, row by row), of a flat colour of its own
//   tile_shadow.png    the shadow the frame throws over the top and left of the well
//   box_open.png       the box opened, 400 x 480: its lid raised behind, the well lined with
//                      red velvet
//   calling_card.png   the calling card in the velvet, "E. VANCE"
//   box_arrow.png      the way back into the parlour
//   (WrenParlour) puzzle_box.png  the box as it stands on the mantelpiece, 64 x 32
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
using tone::mix;
using tone::scaled;
using tone::smooth;

using ox3k_tools::Stroke;

// The well of the lid in the room picture, and its cells.
constexpr int kWellX = 254, kWellY = 152, kCell = 112;
// The box: its lid's outer edge, its front below it.
constexpr int kBoxLeft = 222, kBoxRight = 622, kBoxTop = 120, kLidBottom = 520, kBoxBottom = 600;

// The enamel plate of each tile: its place on the tile, and its colour, tile 1 to 9 row by row.
// The colours lie far apart, and far from the well's floor, so that each can be told from a
// screenshot.
constexpr int kPlateX = 76, kPlateY = 84, kPuzzleBoxPlateW = 30, kPuzzleBoxPlateH = 20;
constexpr std::array<std::array<int, 3>, 9> kPlates{{{200, 40, 40}, {236, 140, 30}, {226, 206, 40}, {50, 150, 60}, {30, 150, 160},
    {40, 80, 196}, {120, 60, 170}, {226, 110, 170}, {240, 240, 232}}};
// The well's lacquered floor, seen in the free cell.
constexpr int kPuzzleBoxFloor[3] = {34, 22, 30};

// Walnut: dark brown with wavy grain running across, k its brightness.
std::uint32_t walnut(double x, double y, double k = 1.0)
{
    const double grain = 0.5 + 0.5 * std::sin(y * 0.35 + 3 * std::sin(x / 47.0) + 1.5 * std::sin(x / 13.0 + y / 29.0));
    return scaled(mix(rgba(96, 60, 38), rgba(70, 42, 26), grain * grain), k);
}

// Satinwood, the tiles' ground: pale gold with fine grain running down.
std::uint32_t satinwood(double x, double y)
{
    const double grain = 0.5 + 0.5 * std::sin(x * 0.55 + 2.5 * std::sin(y / 41.0) + std::sin(y / 9.0 + x / 61.0));
    return mix(rgba(226, 196, 140), rgba(206, 170, 112), std::pow(grain, 3));
}

// ---------------------------------------------------------------------------------------------
// The room.

Picture puzzleBoxRoom()
{
    Picture p(845, 768);
    constexpr int kShelf = 560, kShelfEdge = 640, kStone = 700;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y < kShelf) {
                // The parlour's wallpaper seen close, its stripes broad, blackened by the soot
                // above the fire and a little out of focus behind the box.
                const double s = std::fmod(x + 30.0, 120.0);
                const double stripe = smooth(2, 8, s) * smooth(56, 50, s);
                c = mix(rgba(84, 98, 78), rgba(96, 110, 88), stripe);
                const double dot = std::hypot(std::fmod(x + 30.0, 120.0) - 88, std::fmod(y + 20.0, 100.0) - 50);
                c = mix(c, rgba(118, 126, 96), smooth(9, 6, dot));
                const double dx = (x - 422) / 330.0;
                c = scaled(c, 1 - 0.6 * std::exp(-dx * dx) * (0.7 + 0.3 * y / kShelf));
            } else if (y < kShelfEdge) {
                // The mantel's top board, lit from the front.
                c = scaled(walnut(x * 0.8, y * 2.0, 1.25), 0.85 + 0.2 * (y - kShelf) / 80.0);
            } else if (y < kStone) {
                // Its front edge: a rounded nosing, then a moulding in shade.
                const int e = y - kShelfEdge;
                const double k = e < 6 ? 1.3 - 0.05 * e : e < 40 ? 0.8 : e < 46 ? 0.55 : 0.7;
                c = walnut(x * 0.8, 400 + e * 0.3, k);
            } else {
                // The stone of the surround, in shade under the shelf.
                const int course = (y - kStone) / 40;
                const bool joint = (y - kStone) % 40 < 2 || (x + course * 90) % 180 < 2;
                c = joint ? rgba(96, 90, 82) : scaled(rgba(160, 152, 138), 0.72 + 0.06 * hash01((x + course * 90) / 180, course));
                c = scaled(c, 0.7 + 0.3 * smooth(kStone, 768, y));
            }
            // The box's shadow on the board, thrown to the right.
            if (y >= kShelf && y < kShelfEdge) {
                const double sx = std::max(0.0, std::max(kBoxLeft + 20.0 - x, x - kBoxRight - 26.0));
                const double sy = std::max(0.0, y - kBoxBottom - 14.0);
                c = scaled(c, 1 - 0.45 * smooth(24, 0, std::hypot(sx, sy)));
            }
            // The box: the lid's frame around the well, and the front below.
            if (x >= kBoxLeft && x < kBoxRight && y >= kBoxTop && y < kBoxBottom) {
                if (y < kLidBottom) {
                    c = walnut(x, y, 1.0);
                    // A bevel round the lid's outer edge, light on the top and left.
                    const int edge = std::min({x - kBoxLeft, kBoxRight - 1 - x, y - kBoxTop, kLidBottom - 1 - y});
                    if (edge < 4)
                        c = scaled(c, (x - kBoxLeft == edge || y - kBoxTop == edge) ? 1.45 : 0.6);
                    // A thin inlaid boxwood line around the well.
                    const int inset = std::min({x - (kWellX - 14), kWellX + 3 * kCell + 13 - x, y - (kWellY - 14), kWellY + 3 * kCell + 13 - y});
                    if (inset == 0 || inset == 1)
                        c = rgba(214, 190, 140);
                    // The well's inner walls: its top and left in shadow, its bottom and right lit.
                    const int wx = x - kWellX, wy = y - kWellY;
                    if (wx >= -4 && wx < 3 * kCell + 4 && wy >= -4 && wy < 3 * kCell + 4)
                        c = (wx < 0 || wy < 0) ? rgba(40, 24, 16) : rgba(150, 108, 72);
                    if (wx >= 0 && wx < 3 * kCell && wy >= 0 && wy < 3 * kCell)
                        c = rgba(kPuzzleBoxFloor[0], kPuzzleBoxFloor[1], kPuzzleBoxFloor[2]);
                } else {
                    // The front, in the light of the room, its top edge rounded.
                    const int e = y - kLidBottom;
                    c = walnut(x, y * 0.5, e < 3 ? 0.55 : e < 7 ? 1.35 : 1.05 - 0.004 * e);
                    if (std::abs(x - 422) < 28 && e >= 18 && e < 60) {
                        // The brass catch, with its keyhole.
                        const int u = x - 394, v = e - 18;
                        c = mix(rgba(226, 186, 92), rgba(150, 110, 40), v / 42.0);
                        if (u < 2 || u > 53 || v < 2 || v > 39)
                            c = rgba(120, 86, 30);
                        if (std::hypot(x - 422.0, e - 34.0) < 4.5 || (std::abs(x - 422) < 2 && e >= 34 && e < 46))
                            c = rgba(28, 18, 10);
                    }
                    if (x - kBoxLeft < 3 || kBoxRight - x <= 3)
                        c = scaled(c, 0.6);
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The tiles.

// Digits 1 to 9 in strokes, in a box 10 wide and 14 high at (x, y).
std::vector<Stroke> digit(int n, double x, double y)
{
    const double w = 10, h = 14;
    switch (n) {
    case 1: return {{x + 5, y, x + 5, y + h}, {x + 2, y + 3, x + 5, y}};
    case 2: return {ox3k_tools::arc(x + 5, y + 4.5, 4.5, kPi, 2.3 * kPi), {x + 8.2, y + 7.5, x, y + h}, {x, y + h, x + w, y + h}};
    case 3: return {ox3k_tools::arc(x + 5, y + 3.6, 3.6, 1.15 * kPi, 2.5 * kPi), ox3k_tools::arc(x + 5, y + 10, 4, 1.5 * kPi, 2.85 * kPi)};
    case 4: return {{x + 7, y + h, x + 7, y}, {x + 7, y, x, y + 9.5}, {x, y + 9.5, x + w, y + 9.5}};
    case 5: return {{x + 9, y, x + 1.5, y}, {x + 1.5, y, x + 1, y + 6}, ox3k_tools::arc(x + 5, y + 9.5, 4.5, 1.2 * kPi, 2.75 * kPi)};
    case 6: return {ox3k_tools::arc(x + 5, y + 9.5, 4.5, 0, 2 * kPi), {x + 0.5, y + 9.5, x + 7, y}};
    case 7: return {{x, y, x + w, y}, {x + w, y, x + 3, y + h}};
    case 8: return {ox3k_tools::arc(x + 5, y + 3.5, 3.5, 0, 2 * kPi), ox3k_tools::arc(x + 5, y + 10, 4, 0, 2 * kPi)};
    default: return {ox3k_tools::arc(x + 5, y + 4.5, 4.5, 0, 2 * kPi), {x + 9.5, y + 4.5, x + 3, y + h}};
    }
}

// The rose inlaid across the lid, in the lid's coordinates (0 to 336): the colour of the inlay
// at the point, or 0 where the ground shows. The stem rises from the lower left, bends and
// carries a bud on a branch and four leaves; the bloom opens in the upper right.
std::uint32_t rose(double x, double y)
{
    const double bx = 224, by = 112, br = 62;  // the bloom
    // The stem: a curve from (40, 336) to the bloom's foot, as strokes of a few segments.
    static const std::vector<Stroke> stem = [] {
        std::vector<Stroke> s;
        double px = 40, py = 336;
        for (int i = 1; i <= 16; ++i) {
            const double t = i / 16.0;
            const double qx = 40 + (210 - 40) * t + 40 * std::sin(kPi * t), qy = 336 - (336 - 160) * t;
            s.push_back({px, py, qx, qy});
            px = qx;
            py = qy;
        }
        s.push_back({118, 268, 64, 206});  // the bud's branch
        return s;
    }();
    const double d = std::hypot(x - bx, y - by);
    if (d < br * (1 + 0.08 * std::cos(5 * std::atan2(y - by, x - bx)))) {
        // Petals in a spiral: rings of red veneer in three shades, darker to the heart.
        const double a = std::atan2(y - by, x - bx), r = d / br;
        const double petal = std::fmod(r * 4.5 + a / (2 * kPi) * 1.5 + 10, 1.0);
        if (petal < 0.08)
            return rgba(70, 16, 22);  // the dark line between petals
        const std::uint32_t red = petal < 0.45 ? rgba(196, 40, 52) : rgba(168, 28, 44);
        return scaled(red, 0.7 + 0.4 * r);
    }
    if (std::hypot(x - 58, y - 194) < 15 && y < 204) {
        // The bud on its branch, closed, its tip pink.
        return y < 190 ? rgba(214, 84, 104) : rgba(80, 128, 56);
    }
    // Four leaves along the stem: (x, y) of the leaf's foot, its direction and length.
    const double leaves[4][4] = {{96, 262, -2.6, 58}, {150, 226, -0.2, 60}, {170, 176, -2.9, 52}, {66, 306, -0.35, 48}};
    for (const auto& l : leaves) {
        const double ux = std::cos(l[2]), uy = std::sin(l[2]);
        const double s = (x - l[0]) * ux + (y - l[1]) * uy, t = -(x - l[0]) * uy + (y - l[1]) * ux;
        if (s <= 0 || s >= l[3])
            continue;
        const double half = l[3] * 0.26 * std::sin(kPi * s / l[3]);
        if (std::abs(t) < half) {
            if (std::abs(t) < 1.2)
                return rgba(150, 188, 96);  // the midrib
            return t > 0 ? rgba(58, 112, 48) : rgba(78, 136, 60);
        }
    }
    if (ox3k_tools::distance(x, y, stem) < 4.2)
        return rgba(62, 104, 44);
    return 0;
}

// The tile of row r, column c (from 0): its part of the lid's picture with the inlay's dark
// outline, bevelled edges, and its enamel plate with its number.
Picture tile(int r, int c)
{
    Picture p(kCell, kCell);
    const int number = r * 3 + c + 1;
    const auto& plate = kPlates[static_cast<std::size_t>(number - 1)];
    const std::vector<Stroke> numeral = digit(number, kPlateX + 10, kPlateY + 3);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell; ++x) {
            const double lx = c * kCell + x + 0.5, ly = r * kCell + y + 0.5;
            std::uint32_t col = satinwood(lx, ly);
            const std::uint32_t inlay = rose(lx, ly);
            if (inlay) {
                col = inlay;
            } else {
                // A dark line where the inlay meets the ground.
                bool near = false;
                for (const auto& o : {std::array<double, 2>{1.5, 0}, {-1.5, 0}, {0, 1.5}, {0, -1.5}})
                    near = near || rose(lx + o[0], ly + o[1]) != 0;
                if (near)
                    col = rgba(92, 62, 36);
            }
            // The bevel: each tile a piece of its own.
            const int edge = std::min({x, y, kCell - 1 - x, kCell - 1 - y});
            if (edge < 3)
                col = scaled(col, (x == edge || y == edge) ? 1.2 - 0.05 * edge : 0.55 + 0.08 * edge);
            // The enamel plate, flat, in a brass rim; the number in cream.
            const int px = x - kPlateX, py = y - kPlateY;
            if (px >= 0 && px < kPuzzleBoxPlateW && py >= 0 && py < kPuzzleBoxPlateH) {
                const bool rim = px < 2 || py < 2 || px >= kPuzzleBoxPlateW - 2 || py >= kPuzzleBoxPlateH - 2;
                col = rim ? rgba(196, 156, 72) : rgba(plate[0], plate[1], plate[2]);
                const double ink = std::clamp(2.0 - ox3k_tools::distance(x + 0.5, y + 0.5, numeral), 0.0, 1.0);
                if (!rim && ink > 0)
                    col = mix(col, number == 9 ? rgba(40, 34, 30) : rgba(250, 244, 226), ink);
            }
            p.at(x, y) = col;
        }
    }
    return p;
}

// The frame's shadow over the top and left of the well, as wide as the well.
Picture tileShadow()
{
    Picture p(3 * kCell, 3 * kCell);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double a = std::max(smooth(14, 0, x), smooth(14, 0, y));
            if (a > 0)
                p.at(x, y) = rgba(20, 10, 6, static_cast<int>(110 * a));
        }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The box opened, the card, the way back, the box on the mantelpiece.

// 400 x 480 from the room's (222, 40): the lid raised on its brass hinges behind, its inside
// lined with a mirror of dark glass, and the well lined with red velvet in soft folds.
Picture boxOpen()
{
    Picture p(kBoxRight - kBoxLeft, kLidBottom - 40);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int rx = x + kBoxLeft, ry = y + 40;
            std::uint32_t c = 0;
            if (ry < kBoxTop) {
                // The raised lid, seen from behind its edge, narrowing towards its top.
                const double inset = (kBoxTop - ry) * 0.12;
                if (x < inset || x >= p.width - inset)
                    continue;
                c = walnut(rx, ry * 3.0, 0.9);
                if (x > inset + 18 && x < p.width - inset - 18 && ry > 54 && ry < kBoxTop - 10)
                    c = mix(rgba(36, 40, 52), rgba(90, 96, 112), smooth(120, 40, ry) * (0.5 + 0.5 * std::sin((x + ry) / 30.0)));
                if (ry >= kBoxTop - 6)
                    c = scaled(c, 0.6);
                if (ry >= kBoxTop - 12 && ry < kBoxTop && (std::abs(x - 80) < 22 || std::abs(x - 320) < 22))
                    c = rgba(206, 168, 80);  // the hinges
            } else {
                c = walnut(rx, ry, 1.0);
                const int edge = std::min({x, p.width - 1 - x, ry - kBoxTop, kLidBottom - 1 - ry});
                if (edge < 4)
                    c = scaled(c, (x == edge || ry - kBoxTop == edge) ? 1.45 : 0.6);
                const int wx = rx - kWellX, wy = ry - kWellY;
                if (wx >= -4 && wx < 3 * kCell + 4 && wy >= -4 && wy < 3 * kCell + 4) {
                    // The inner walls, deeper now the lid is off: the far one in shade.
                    c = wy < 18 ? scaled(walnut(rx, ry, 0.6), 0.6 + 0.02 * wy) : rgba(120, 80, 50);
                    if (wx >= 8 && wx < 3 * kCell - 8 && wy >= 18 && wy < 3 * kCell - 6) {
                        // The velvet: a deep red with soft folds and a sheen.
                        const double fold = std::sin(wx / 23.0 + std::sin(wy / 37.0) * 1.6) * std::sin(wy / 31.0 + wx / 90.0);
                        c = scaled(rgba(132, 22, 36), 0.8 + 0.25 * fold);
                        c = scaled(c, 0.75 + 0.25 * smooth(18, 60, wy));
                    }
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// "E. VANCE" in strokes, letters 20 high, from (x, y).
std::vector<Stroke> vance(double x, double y)
{
    const double h = 20;
    std::vector<Stroke> s;
    s.push_back({x, y, x, y + h});  // E
    s.push_back({x, y, x + 12, y});
    s.push_back({x, y + h / 2, x + 10, y + h / 2});
    s.push_back({x, y + h, x + 12, y + h});
    s.push_back(ox3k_tools::arc(x + 17, y + h - 1, 0.6, 0, 2 * kPi));  // .
    x += 30;
    s.push_back({x, y, x + 7, y + h});  // V
    s.push_back({x + 7, y + h, x + 14, y});
    x += 20;
    s.push_back({x, y + h, x + 7, y});  // A
    s.push_back({x + 7, y, x + 14, y + h});
    s.push_back({x + 3, y + 13, x + 11, y + 13});
    x += 20;
    s.push_back({x, y + h, x, y});  // N
    s.push_back({x, y, x + 13, y + h});
    s.push_back({x + 13, y + h, x + 13, y});
    x += 19;
    s.push_back(ox3k_tools::arc(x + 10, y + 10, 10, 0.3 * kPi, 1.7 * kPi));  // C, open on the right
    x += 25;
    s.push_back({x, y, x, y + h});  // E
    s.push_back({x, y, x + 12, y});
    s.push_back({x, y + h / 2, x + 10, y + h / 2});
    s.push_back({x, y + h, x + 12, y + h});
    return s;
}

// The calling card, 208 x 128: a cream card with an engraved border and the name in black,
// a line of small print under it, its shadow on the velvet below and to the right.
Picture callingCard()
{
    Picture p(208, 128);
    const std::vector<Stroke> name = vance(34, 40);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            if (x >= 6 && y >= 6)
                c = rgba(30, 4, 8, 120);  // the shadow
            if (x < 200 && y < 120) {
                c = mix(rgba(246, 238, 218), rgba(232, 222, 198), (x + y) / 320.0);
                const int edge = std::min({x, y, 199 - x, 119 - y});
                if (edge == 8 || edge == 11)
                    c = rgba(120, 104, 80);  // the engraved border
                const double ink = std::clamp(2.2 - ox3k_tools::distance(x + 0.5, y + 0.5, name), 0.0, 1.0);
                if (ink > 0)
                    c = mix(c, rgba(24, 20, 22), ink);
                // The small print: "Wren Lane", in a line of tiny strokes.
                if (y >= 80 && y < 84 && x >= 64 && x < 136 && (x / 3 + y) % 5 != 0)
                    c = rgba(90, 80, 70);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The way back into the parlour, 72 x 36: a walnut plate with a brass rim and a cream arrow
// pointing left.
Picture boxArrow() { return leftArrowPlate(rgba(60, 38, 24, 220), rgba(206, 168, 80), rgba(240, 228, 196)); }

// The box on the parlour's mantelpiece, 64 x 32: the lid's tiles in small seen from the front
// and above, the walnut front with its brass catch.
Picture mantelBox()
{
    Picture p(64, 32);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y < 14) {
                // The lid, foreshortened: a frame round three rows of small tiles, the rose's red
                // in the upper right.
                c = walnut(x * 6, y * 6, 1.1);
                if (x >= 8 && x < 56 && y >= 2 && y < 12) {
                    const double lx = (x - 8) * 7.0, ly = (y - 2) * 33.6;
                    c = rose(lx, ly) ? rose(lx, ly) : satinwood(lx, ly);
                    if ((x - 8) % 16 == 0 || (y - 2) % 10 == 0)
                        c = rgba(80, 52, 30);
                }
            } else {
                c = walnut(x * 6, y * 3, y < 16 ? 1.3 : 0.9);
                if (std::abs(x - 32) < 4 && y >= 19 && y < 26)
                    c = y == 22 ? rgba(30, 20, 10) : rgba(214, 174, 84);  // the catch
            }
            if (x == 0 || x == 63)
                c = scaled(c, 0.65);
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintPuzzleBox(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/PuzzleBox/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour))
        return false;
    bool ok = writePng(images + "background.png", puzzleBoxRoom());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            ok = writePng(images + "CELL" + std::to_string(r + 1) + std::to_string(c + 1) + ".png", tile(r, c)) && ok;
    ok = writePng(images + "tile_shadow.png", tileShadow()) && ok;
    ok = writePng(images + "box_open.png", boxOpen()) && ok;
    ok = writePng(images + "calling_card.png", callingCard()) && ok;
    ok = writePng(images + "box_arrow.png", boxArrow()) && ok;
    ok = writePng(parlour + "puzzle_box.png", mantelBox()) && ok;
    return ok;
}
