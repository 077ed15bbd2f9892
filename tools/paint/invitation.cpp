// The pictures of the puzzle room "Invitation", the torn invitation card from the parlour's floor
// of 7 Wren Lane laid out close up on a writing table, into
// GameData/_Locations/Puzzles/Invitation/Images/ where the room's image list names them, and the
// scraps on the parlour's floorboards that open it, into the parlour's Images folder:
//
//   background.png      the writing table, 845 x 768: a walnut top in lamplight with a green
//                       leather blotter in the middle, an inkwell and a pen at the right
//   piece1..8.png       the card's eight torn pieces (four across, two down), each its own
//                       rectangle of the card 480 x 320 with its neighbours' ground clear; the
//                       torn edges show the paper's pale core
//   outline1..8.png     where each piece belongs: its shape darkened on the blotter, rimmed pale
//   scrap1..8.png       each piece in small (at most 38 x 38), the inventory's picture of it
//   card_mended.png     the completion: a warm glow round the card and a red wax seal at its
//                       foot, 528 x 368, laid over the card whole
//   invitation_arrow.png  the way back into the parlour
//   (WrenParlour) invitation_scraps.png  three torn scraps of the card on the floorboards, 80 x 30
//
// The card reads, in capitals of strokes: YOU ARE INVITED / TO A SOIREE / AT 7 WREN LANE / ON
// SATURDAY AT EIGHT / MUSIC, CARDS AND SUPPER / PLEASE REPLY BY FRIDAY. Its bottom right corner
// is singed. Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::channel;
using tone::cover;
using tone::mix;
using tone::smooth;
using tone::withAlpha;

using ox3k_tools::Stroke;

// The card and its cuts, in the card's own pixels: four columns of 120 and two rows of 160,
// each cut wandering at most kWander either side of its line. A piece's picture is its column
// and row widened by kWander on each inner side, so that its place in the room is a plain sum:
// the room lays the card at (182, 150) of its picture (its objects.ini), piece n of column c and
// row r at (182 + max(0, 120 c - 16), 150 + max(0, 160 r - 16)).
constexpr int kCardWidth = 480, kCardHeight = 320, kColumns = 4, kRows = 2;
constexpr int kColumnWidth = kCardWidth / kColumns, kRowHeight = kCardHeight / kRows, kWander = 16;
// The most an inventory picture may measure either way.
constexpr int kInvitationIconSize = 38;

// ---------------------------------------------------------------------------------------------
// The lettering: capitals in a box one unit high, each with its width.

struct InvitationGlyph {
    char c;
    double width;
    std::vector<Stroke> strokes;
};

const std::vector<InvitationGlyph>& invitationGlyphs()
{
    using ox3k_tools::arc;
    static const std::vector<InvitationGlyph> table = {
        {'A', 0.7, {{0, 1, 0.35, 0}, {0.35, 0, 0.7, 1}, {0.13, 0.62, 0.57, 0.62}}},
        {'B', 0.6, {{0, 0, 0, 1}, {0, 0, 0.33, 0}, arc(0.33, 0.24, 0.24, -kPi / 2, kPi / 2), {0, 0.48, 0.35, 0.48},
                       arc(0.35, 0.74, 0.26, -kPi / 2, kPi / 2), {0, 1, 0.35, 1}}},
        {'C', 0.56, {arc(0.31, 0.31, 0.31, kPi, 1.8 * kPi), {0, 0.31, 0, 0.69}, arc(0.31, 0.69, 0.31, 0.2 * kPi, kPi)}},
        {'D', 0.62, {{0, 0, 0, 1}, {0, 0, 0.25, 0}, arc(0.25, 0.37, 0.37, -kPi / 2, 0), {0.62, 0.37, 0.62, 0.63},
                       arc(0.25, 0.63, 0.37, 0, kPi / 2), {0, 1, 0.25, 1}}},
        {'E', 0.55, {{0, 0, 0, 1}, {0, 0, 0.55, 0}, {0, 0.5, 0.45, 0.5}, {0, 1, 0.55, 1}}},
        {'F', 0.52, {{0, 0, 0, 1}, {0, 0, 0.52, 0}, {0, 0.5, 0.42, 0.5}}},
        {'G', 0.62, {arc(0.31, 0.31, 0.31, kPi, 1.8 * kPi), {0, 0.31, 0, 0.69}, arc(0.31, 0.69, 0.31, 0, kPi),
                        {0.62, 0.69, 0.62, 0.55}, {0.36, 0.55, 0.62, 0.55}}},
        {'H', 0.6, {{0, 0, 0, 1}, {0.6, 0, 0.6, 1}, {0, 0.5, 0.6, 0.5}}},
        {'I', 0.0, {{0, 0, 0, 1}}},
        {'L', 0.5, {{0, 0, 0, 1}, {0, 1, 0.5, 1}}},
        {'M', 0.8, {{0, 1, 0, 0}, {0, 0, 0.4, 0.65}, {0.4, 0.65, 0.8, 0}, {0.8, 0, 0.8, 1}}},
        {'N', 0.66, {{0, 1, 0, 0}, {0, 0, 0.66, 1}, {0.66, 1, 0.66, 0}}},
        {'O', 0.7, {arc(0.35, 0.35, 0.35, kPi, 2 * kPi), arc(0.35, 0.65, 0.35, 0, kPi), {0, 0.35, 0, 0.65}, {0.7, 0.35, 0.7, 0.65}}},
        {'P', 0.56, {{0, 1, 0, 0}, {0, 0, 0.3, 0}, arc(0.3, 0.26, 0.26, -kPi / 2, kPi / 2), {0, 0.52, 0.3, 0.52}}},
        {'R', 0.6, {{0, 1, 0, 0}, {0, 0, 0.3, 0}, arc(0.3, 0.26, 0.26, -kPi / 2, kPi / 2), {0, 0.52, 0.3, 0.52}, {0.28, 0.52, 0.6, 1}}},
        {'S', 0.54, {arc(0.27, 0.25, 0.25, 0.5 * kPi, 1.85 * kPi), arc(0.27, 0.75, 0.25, -0.5 * kPi, 0.85 * kPi)}},
        {'T', 0.6, {{0, 0, 0.6, 0}, {0.3, 0, 0.3, 1}}},
        {'U', 0.62, {{0, 0, 0, 0.69}, arc(0.31, 0.69, 0.31, 0, kPi), {0.62, 0.69, 0.62, 0}}},
        {'V', 0.66, {{0, 0, 0.33, 1}, {0.33, 1, 0.66, 0}}},
        {'W', 1.0, {{0, 0, 0.22, 1}, {0.22, 1, 0.5, 0.3}, {0.5, 0.3, 0.78, 1}, {0.78, 1, 1, 0}}},
        {'Y', 0.64, {{0, 0, 0.32, 0.5}, {0.64, 0, 0.32, 0.5}, {0.32, 0.5, 0.32, 1}}},
        {'7', 0.55, {{0, 0, 0.55, 0}, {0.55, 0, 0.18, 1}}},
        {',', 0.06, {{0.06, 0.9, 0, 1.12}}},
    };
    return table;
}

// The strokes of a line of capitals h pixels high with its top at y, centred on x.
std::vector<Stroke> invitationLine(const std::string& text, double centreX, double top, double h)
{
    constexpr double kGap = 0.3, kSpace = 0.45;
    std::vector<const InvitationGlyph*> shapes;
    double width = 0;
    for (const char c : text) {
        const auto& table = invitationGlyphs();
        const auto found = std::find_if(table.begin(), table.end(), [c](const InvitationGlyph& g) { return g.c == c; });
        shapes.push_back(found == table.end() ? nullptr : &*found);
        width += (found == table.end() ? kSpace : found->width + kGap);
    }
    width -= kGap;
    std::vector<Stroke> out;
    double x = centreX - width * h / 2;
    for (const InvitationGlyph* g : shapes) {
        if (!g) {
            x += kSpace * h;
            continue;
        }
        for (Stroke s : g->strokes) {
            s.x0 = x + s.x0 * h, s.y0 = top + s.y0 * h;
            if (s.arc) {
                s.r *= h;
            } else {
                s.x1 = x + s.x1 * h, s.y1 = top + s.y1 * h;
            }
            out.push_back(s);
        }
        x += (g->width + kGap) * h;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The card and its pieces.

// Where cut i (1 to 3) between the columns crosses row y, and where the cut between the rows
// crosses column x: a slow wander and a quicker ragged one, never more than kWander off.
double columnCut(int i, double y)
{
    return kColumnWidth * i + 8 * std::sin(y / 23.0 + i * 1.7) + 4 * std::sin(y / 6.3 + i) + 2 * (hash01(i, static_cast<int>(y) / 3) - 0.5);
}
double rowCut(double x) { return kRowHeight + 9 * std::sin(x / 31.0 + 0.5) + 4 * std::sin(x / 8.1) + 2 * (hash01(9, static_cast<int>(x) / 3) - 0.5); }

// The piece (0 to 7, rows of four) that the card's pixel (x, y) belongs to.
int invitationPieceAt(int x, int y)
{
    int column = 0;
    for (int i = 1; i < kColumns; ++i)
        column += x + 0.5 >= columnCut(i, y + 0.5) ? 1 : 0;
    return (y + 0.5 >= rowCut(x + 0.5) ? kColumns : 0) + column;
}

// A piece's rectangle on the card: its column and row widened by kWander on each inner side.
struct InvitationBox {
    int x, y, width, height;
};
InvitationBox pieceBox(int piece)
{
    const int column = piece % kColumns, row = piece / kColumns;
    const int x0 = std::max(0, column * kColumnWidth - kWander), x1 = std::min(kCardWidth, (column + 1) * kColumnWidth + kWander);
    const int y0 = std::max(0, row * kRowHeight - kWander), y1 = std::min(kCardHeight, (row + 1) * kRowHeight + kWander);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The card whole, 480 x 320: cream paper, faintly mottled, inside a gilt double rule with a dot
// in each corner; the lettering in blue-black ink with a small rule and diamond under the first
// line; the bottom right corner browned and darkened where the fire caught it.
Picture card()
{
    std::vector<Stroke> big = invitationLine("YOU ARE INVITED", 240, 40, 24);
    const std::vector<Stroke> lines[] = {invitationLine("TO A SOIREE", 240, 96, 15), invitationLine("AT 7 WREN LANE", 240, 124, 22),
        invitationLine("ON SATURDAY AT EIGHT", 240, 172, 14), invitationLine("MUSIC, CARDS AND SUPPER", 240, 200, 13),
        invitationLine("PLEASE REPLY BY FRIDAY", 240, 226, 11)};
    const double widths[] = {1.3, 1.8, 1.2, 1.1, 1.0};
    const std::vector<Stroke> rule = {{168, 80, 228, 80}, {252, 80, 312, 80}, {240, 74, 246, 80}, {246, 80, 240, 86},
        {240, 86, 234, 80}, {234, 80, 240, 74}};
    const std::uint32_t paper = rgba(246, 238, 214), ink = rgba(38, 36, 64), gilt = rgba(188, 150, 72), singe = rgba(96, 58, 30);
    Picture p(kCardWidth, kCardHeight);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = mix(paper, rgba(232, 220, 190), 0.35 * hash01(x / 5, y / 5) + 0.15 * hash01(x, y));
            // The gilt rules, 12 and 19 pixels in, and a dot where the inner one turns.
            const double edge = std::min({px, py, kCardWidth - px, kCardHeight - py});
            const double inner = std::max(std::abs(px - 240) - (240 - 19), std::abs(py - 160) - (160 - 19));
            double g = std::max(cover(std::abs(edge - 12), 1.5), cover(std::abs(inner), 0.6));
            for (const double cx : {19.0, kCardWidth - 19.0})
                for (const double cy : {19.0, kCardHeight - 19.0})
                    g = std::max(g, cover(std::hypot(px - cx, py - cy), 3.0));
            c = mix(c, gilt, g);
            c = mix(c, ink, cover(ox3k_tools::distance(px, py, big), 1.5));
            for (std::size_t i = 0; i < std::size(lines); ++i)
                c = mix(c, ink, cover(ox3k_tools::distance(px, py, lines[i]), widths[i] / 2 + 0.2));
            c = mix(c, gilt, cover(ox3k_tools::distance(px, py, rule), 0.8));
            // The singe: browning towards the corner, charred along a wavering line, and the
            // corner itself burnt away.
            const double burn = std::hypot(kCardWidth - px, kCardHeight - py);
            const double front = 20 + 5 * std::sin(std::atan2(kCardHeight - py, kCardWidth - px) * 11) + 2 * hash01(x / 2, y / 2);
            c = mix(c, rgba(190, 140, 80), 0.7 * (1 - smooth(40, 110, burn)));
            c = mix(c, singe, 1 - smooth(front, front + 14, burn));
            if (burn < front)
                c = 0;
            p.at(x, y) = c;
        }
    }
    return p;
}

// Piece n (0 to 7) cut from the card: the card's pixels of the piece within its rectangle, the
// rest clear. Within two pixels of a torn edge the paper's pale core shows, and the outermost
// pixel there is ragged (some fibres missing).
Picture piece(const Picture& whole, int n)
{
    const InvitationBox box = pieceBox(n);
    Picture p(box.width, box.height);
    const auto other = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kCardWidth && y < kCardHeight && invitationPieceAt(x, y) != n;
    };
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const int cx = box.x + x, cy = box.y + y;
            if (invitationPieceAt(cx, cy) != n)
                continue;
            std::uint32_t c = whole.argb[static_cast<std::size_t>(cy * kCardWidth + cx)];
            const bool rim = other(cx - 1, cy) || other(cx + 1, cy) || other(cx, cy - 1) || other(cx, cy + 1);
            const bool core = rim || other(cx - 2, cy) || other(cx + 2, cy) || other(cx, cy - 2) || other(cx, cy + 2);
            if (core)
                c = mix(c, rgba(253, 251, 246), rim ? 0.8 : 0.55);
            if (rim && hash01(cx * 7 + n, cy) < 0.35)
                c = withAlpha(c, 0.45);
            p.at(x, y) = c;
        }
    }
    return p;
}

// Where piece n belongs: its shape on the blotter, a faint pale ghost of the paper with a rim.
Picture invitationOutline(int n)
{
    const InvitationBox box = pieceBox(n);
    Picture p(box.width, box.height);
    const auto outside = [&](int x, int y) { return x < 0 || y < 0 || x >= kCardWidth || y >= kCardHeight || invitationPieceAt(x, y) != n; };
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const int cx = box.x + x, cy = box.y + y;
            if (invitationPieceAt(cx, cy) != n)
                continue;
            const bool rim = outside(cx - 1, cy) || outside(cx + 1, cy) || outside(cx, cy - 1) || outside(cx, cy + 1);
            p.at(x, y) = rim ? rgba(226, 214, 178, 190) : rgba(236, 226, 196, 44);
        }
    }
    return p;
}

// The picture made smaller by a whole-pixel box average (alpha-weighted) to fit kInvitationIconSize.
Picture invitationIcon(const Picture& from)
{
    const double k = std::min(1.0, static_cast<double>(kInvitationIconSize) / std::max(from.width, from.height));
    const int w = std::max(1, static_cast<int>(from.width * k)), h = std::max(1, static_cast<int>(from.height * k));
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int x0 = x * from.width / w, x1 = (x + 1) * from.width / w, y0 = y * from.height / h, y1 = (y + 1) * from.height / h;
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint32_t c = from.argb[static_cast<std::size_t>(sy * from.width + sx)];
                    const double ca = channel(c, 24) / 255.0;
                    r += channel(c, 16) * ca, g += channel(c, 8) * ca, b += channel(c, 0) * ca, a += ca;
                }
            }
            if (a > 0)
                p.at(x, y) = rgba(static_cast<int>(r / a + 0.5), static_cast<int>(g / a + 0.5), static_cast<int>(b / a + 0.5),
                    static_cast<int>(255 * a / n + 0.5));
        }
    }
    return p;
}

// The completion, 528 x 368 over the card 24 pixels in: warm lamplight round the card's edge,
// clear over the card itself, and a red wax seal pressed on at the foot of the lettering.
Picture cardMended()
{
    constexpr int kMargin = 24;
    Picture p(kCardWidth + 2 * kMargin, kCardHeight + 2 * kMargin);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x + 0.5 - kMargin, cy = y + 0.5 - kMargin;
            const double out = std::max({-cx, -cy, cx - kCardWidth, cy - kCardHeight});
            std::uint32_t c = 0;
            if (out > 0)
                c = rgba(255, 226, 150, static_cast<int>(150 * std::exp(-out / 9.0)));
            // The seal: a disc with a scalloped rim, a ring pressed into it and a shine.
            const double sx = cx - 240, sy = cy - 282, r = std::hypot(sx, sy), a = std::atan2(sy, sx);
            const double rim = 19 + 1.6 * std::sin(a * 9);
            if (r < rim + 0.5) {
                std::uint32_t wax = mix(rgba(168, 24, 30), rgba(110, 10, 18), smooth(0, rim, r));
                wax = mix(wax, rgba(90, 6, 12), cover(std::abs(r - 11), 1.2));
                wax = mix(wax, rgba(236, 120, 112), 0.5 * cover(std::hypot(sx + 6, sy + 7), 3.0));
                c = withAlpha(wax, std::clamp(rim + 0.5 - r, 0.0, 1.0));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The table.

// The writing table, 845 x 768: walnut with a wandering grain, lit from the top left; a green
// leather blotter with a tooled gilt line round the card's place; an inkwell of dark glass in a
// brass collar at the top right and a dip pen lying beside it.
Picture table()
{
    Picture p(845, 768);
    constexpr int kBlotterX0 = 132, kBlotterY0 = 100, kBlotterX1 = 712, kBlotterY1 = 520;
    const std::vector<Stroke> pen = {{728, 470, 820, 250}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Boards 192 deep across the table, each with its own grain; a dark seam between them.
            const int board = y / 192;
            const double grain = std::sin(py / 2.6 + 5 * std::sin(px / 150.0 + board * 2.1) + 2 * std::sin(px / 37.0 + py / 60.0)) * 0.5 + 0.5;
            std::uint32_t c = mix(rgba(92, 56, 34), rgba(118, 74, 44), 0.45 * grain + 0.25 * hash01(x / 6, y) + 0.15 * hash01(board, 5));
            if (y % 192 < 2)
                c = rgba(46, 28, 18);
            if (x >= kBlotterX0 && x < kBlotterX1 && y >= kBlotterY0 && y < kBlotterY1) {
                c = mix(rgba(44, 78, 56), rgba(52, 90, 64), hash01(x / 2, y / 2));
                const double inset = std::min({px - kBlotterX0, py - kBlotterY0, kBlotterX1 - px, kBlotterY1 - py});
                c = mix(c, rgba(176, 140, 70), std::max(cover(std::abs(inset - 10), 0.7), cover(std::abs(inset - 14), 0.5)));
                c = mix(c, rgba(20, 30, 20), cover(inset, 1.0));
            }
            // The blotter's shadow on the wood below and to the right.
            if (!(x >= kBlotterX0 && x < kBlotterX1 && y >= kBlotterY0 && y < kBlotterY1) && x >= kBlotterX0 + 6
                && x < kBlotterX1 + 6 && y >= kBlotterY0 + 6 && y < kBlotterY1 + 6)
                c = mix(c, rgba(30, 16, 8), 0.45);
            // The inkwell seen from above: a brass collar, dark glass, the ink at its mouth.
            const double well = std::hypot(px - 770, py - 150);
            if (well < 44)
                c = mix(c, rgba(20, 14, 10), 0.4 * (1 - well / 44));  // its shadow
            if (std::hypot(px - 764, py - 144) < 36) {
                const double r = std::hypot(px - 764, py - 144);
                c = r > 30 ? rgba(50, 56, 70) : r > 16 ? rgba(196, 156, 80) : rgba(18, 16, 34);
                c = mix(c, rgba(255, 244, 210), 0.5 * cover(std::hypot(px - 752, py - 132), 5.0));
            }
            // The pen: a dark holder and a steel nib at its lower end.
            const double d = ox3k_tools::distance(px, py, pen);
            const double along = (py - 250) / 220;
            if (d < 5.5)
                c = mix(c, along > 0.88 ? rgba(176, 180, 188) : rgba(34, 24, 20), cover(d, along > 0.88 ? 2.5 - 10 * (along - 0.88) : 4.0));
            // The lamplight from the top left, and the room dark at the edges.
            const double light = std::exp(-std::hypot(px - 260, py - 120) / 600.0);
            c = mix(rgba(0, 0, 0), c, 0.45 + 0.75 * light);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The way back, a brass arrow pointing left on a dark plate.
Picture invitationArrow() { return leftArrowPlate(rgba(40, 26, 18, 210), rgba(190, 150, 80), rgba(236, 226, 186)); }

// The parlour's entrance, 80 x 30: three scraps of the card on the floorboards, cream with a
// line or two of ink, one with the singe showing, each a little turned.
Picture scraps()
{
    Picture p(80, 30);
    const struct {
        double cx, cy, w, h, turn;
        bool singed;
    } bits[] = {{16, 16, 24, 16, 0.3, false}, {42, 13, 22, 18, -0.2, false}, {64, 17, 24, 15, 0.5, true}};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            for (const auto& b : bits) {
                const double dx = x + 0.5 - b.cx, dy = y + 0.5 - b.cy;
                const double u = dx * std::cos(b.turn) + dy * std::sin(b.turn), v = -dx * std::sin(b.turn) + dy * std::cos(b.turn);
                const double ragged = 1.5 * hash01(static_cast<int>(u + 40), static_cast<int>(v + 40) / 2);
                if (std::abs(u) > b.w / 2 - ragged || std::abs(v) > b.h / 2 - ragged)
                    continue;
                c = mix(rgba(244, 236, 212), rgba(226, 214, 186), hash01(x, y) * 0.5);
                if (std::fmod(v + 40, 5.0) < 1.2 && std::abs(u) < b.w / 2 - 4 && hash01(static_cast<int>(u + 40) / 3, static_cast<int>(v)) < 0.7)
                    c = rgba(60, 56, 80);  // a line of the lettering
                if (b.singed)
                    c = mix(c, rgba(96, 58, 30), smooth(2, b.w / 2, u));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintInvitation(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Invitation/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour))
        return false;
    bool ok = writePng(images + "background.png", table());
    const Picture whole = card();
    for (int n = 0; n < kColumns * kRows; ++n) {
        const std::string number = std::to_string(n + 1);
        const Picture cut = piece(whole, n);
        ok = writePng(images + "piece" + number + ".png", cut) && ok;
        ok = writePng(images + "outline" + number + ".png", invitationOutline(n)) && ok;
        ok = writePng(images + "scrap" + number + ".png", invitationIcon(cut)) && ok;
    }
    ok = writePng(images + "card_mended.png", cardMended()) && ok;
    ok = writePng(images + "invitation_arrow.png", invitationArrow()) && ok;
    ok = writePng(parlour + "invitation_scraps.png", scraps()) && ok;
    return ok;
}
