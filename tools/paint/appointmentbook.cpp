// The pictures of the puzzle room "AppointmentBook", the village hall's bookings book open on the
// committee room's table upstairs, into GameData/_Locations/Puzzles/AppointmentBook/Images/ where
// the room's image list names them:
//
//   background.png   the table under the lamp, 845 x 768: the book open across it, its left page
//                    ruled and written full of the hall's bookings, the stubs of a page torn out
//                    in the gutter, the next page still blank but for the faint grooves the pen
//                    pressed through it
//   paint_layer.png  what rubbing uncovers on that page, kPageW x kPageH from (kPageX, kPageY):
//                    coal grey with the paper's grain, the pressed letters in the paper's pale
//                    (the coal skips the grooves); no pixel is the room's key colour, opaque
//                    black, which would come out black where rubbed
//   marker.png       the brush the coal rubs with, 56 x 56: a soft round dab, streaked
//   page_rubbed.png  the page rubbed all over, the same size and place: coal grey, the letters
//                    pale and clear, its edges ragged
//   coal.png         the lump of coal on the table beside the book, 52 x 40, and in the
//                    inventory
//   coal_held.png    the coal as the mouse carries it, 40 x 32, its worn edge at the lower left
//                    (the pointer hangs 5 to the right of its left side and 20 below its top)
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ox3k_tools::Stroke;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The book: its covers, the gutter and the two pages (room.ini's pagerect repeats the page's
// rectangle: the part of the right page that the pen pressed into).
constexpr double kBookX0 = 40, kBookY0 = 96, kBookX1 = 805, kBookY1 = 668;
constexpr double kGutterX = 422;
constexpr double kPageTop = 112, kPageBottom = 652, kLeftPageX0 = 58, kRightPageX1 = 787;
constexpr int kPageX = 446, kPageY = 236, kPageW = 330, kPageH = 200;
// The heading of the left page.
constexpr double kHeadingX = 120, kHeadingY = 126, kHeadingH = 20;

// The pressed writing: three lines in capitals, their tops in page coordinates, the letter
// height and the pen.
constexpr double kWritingH = 27, kWritingPen = 4.2, kSlant = 0.16;
struct WrittenLine {
    const char* text;
    double x, top;
};
constexpr WrittenLine kWriting[] = {{"SATURDAY 15TH", 16, 28}, {"ALL NIGHT", 44, 88}, {"E. VANCE", 28, 148}};

// The paper's pale in the grooves, where the coal does not reach.
const std::uint32_t kGroovePale = rgba(242, 234, 212);

// ---------------------------------------------------------------------------------------------
// Lettering: capitals in strokes, in a cell one unit high, leaning as a hand writes them.

// The strokes of a character in a cell of height 1 with its top left at (0, 0); its advance.
double glyph(char c, std::vector<Stroke>& s)
{
    const auto line = [&s](double x0, double y0, double x1, double y1) { s.push_back({x0, y0, x1, y1}); };
    const auto arc = [&s](double cx, double cy, double r, double a0, double a1) { s.push_back(ox3k_tools::arc(cx, cy, r, a0, a1)); };
    switch (c) {
    case 'A': line(0, 1, 0.3, 0); line(0.3, 0, 0.6, 1); line(0.11, 0.64, 0.49, 0.64); return 0.6;
    case 'B':
        line(0, 0, 0, 1); line(0, 0, 0.33, 0); arc(0.33, 0.25, 0.25, -kPi / 2, kPi / 2);
        line(0, 0.5, 0.35, 0.5); arc(0.35, 0.75, 0.25, -kPi / 2, kPi / 2); line(0, 1, 0.35, 1);
        return 0.6;
    case 'C': arc(0.3, 0.3, 0.3, kPi, 1.85 * kPi); line(0, 0.3, 0, 0.7); arc(0.3, 0.7, 0.3, 0.15 * kPi, kPi); return 0.6;
    case 'D':
        line(0, 0, 0, 1); line(0, 0, 0.3, 0); line(0, 1, 0.3, 1); arc(0.3, 0.3, 0.3, -kPi / 2, 0);
        line(0.6, 0.3, 0.6, 0.7); arc(0.3, 0.7, 0.3, 0, kPi / 2);
        return 0.6;
    case 'E': line(0, 0, 0, 1); line(0, 0, 0.55, 0); line(0, 0.5, 0.45, 0.5); line(0, 1, 0.55, 1); return 0.55;
    case 'G':
        arc(0.3, 0.3, 0.3, kPi, 1.85 * kPi); line(0, 0.3, 0, 0.7); arc(0.3, 0.7, 0.3, 0, kPi); line(0.6, 0.7, 0.6, 0.55);
        line(0.34, 0.55, 0.6, 0.55);
        return 0.6;
    case 'H': line(0, 0, 0, 1); line(0.6, 0, 0.6, 1); line(0, 0.5, 0.6, 0.5); return 0.6;
    case 'I': line(0.15, 0, 0.15, 1); return 0.3;
    case 'K': line(0, 0, 0, 1); line(0.58, 0, 0, 0.62); line(0.2, 0.45, 0.6, 1); return 0.6;
    case 'L': line(0, 0, 0, 1); line(0, 1, 0.52, 1); return 0.52;
    case 'N': line(0, 1, 0, 0); line(0, 0, 0.6, 1); line(0.6, 1, 0.6, 0); return 0.6;
    case 'O': arc(0.3, 0.3, 0.3, kPi, 2 * kPi); line(0, 0.3, 0, 0.7); line(0.6, 0.3, 0.6, 0.7); arc(0.3, 0.7, 0.3, 0, kPi); return 0.6;
    case 'R':
        line(0, 0, 0, 1); line(0, 0, 0.33, 0); arc(0.33, 0.26, 0.26, -kPi / 2, kPi / 2); line(0, 0.52, 0.33, 0.52);
        line(0.3, 0.52, 0.6, 1);
        return 0.6;
    case 'S': arc(0.3, 0.26, 0.26, kPi / 2, 2 * kPi - 0.35); arc(0.3, 0.74, 0.26, -kPi / 2, kPi - 0.35); return 0.6;
    case 'T': line(0, 0, 0.6, 0); line(0.3, 0, 0.3, 1); return 0.6;
    case 'U': line(0, 0, 0, 0.7); arc(0.3, 0.7, 0.3, 0, kPi); line(0.6, 0.7, 0.6, 0); return 0.6;
    case 'V': line(0, 0, 0.3, 1); line(0.3, 1, 0.6, 0); return 0.6;
    case 'Y': line(0, 0, 0.3, 0.5); line(0.6, 0, 0.3, 0.5); line(0.3, 0.5, 0.3, 1); return 0.6;
    case '1': line(0.1, 0.2, 0.32, 0); line(0.32, 0, 0.32, 1); return 0.45;
    case '5': line(0.55, 0, 0.06, 0); line(0.06, 0, 0.05, 0.44); arc(0.28, 0.68, 0.32, -2.3, 2.6); return 0.6;
    case '.': line(0.05, 0.95, 0.1, 0.95); return 0.2;
    default: return 0.45;
    }
}

// A line of capitals of height h from (x, top), leaning right by the slant: its strokes.
std::vector<Stroke> bookLettering(const std::string& text, double x, double top, double h)
{
    std::vector<Stroke> strokes;
    double advance = 0;
    for (const char c : text) {
        std::vector<Stroke> one;
        const double w = glyph(c, one);
        for (Stroke s : one) {
            // The lean moves each point right by the slant for every unit it stands above the
            // line's foot; an arc keeps its round and moves with its centre.
            s.x0 = x + (advance + s.x0 + kSlant * (1 - s.y0)) * h;
            s.y0 = top + s.y0 * h;
            s.x1 = x + (advance + s.x1 + kSlant * (1 - s.y1)) * h;
            s.y1 = top + s.y1 * h;
            s.r *= h;
            strokes.push_back(s);
        }
        advance += w + 0.24;
    }
    return strokes;
}

// The pressed writing's strokes in page coordinates.
const std::vector<Stroke>& bookWriting()
{
    static const std::vector<Stroke> strokes = [] {
        std::vector<Stroke> all;
        for (const WrittenLine& l : kWriting) {
            const std::vector<Stroke> one = bookLettering(l.text, l.x, l.top, kWritingH);
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }();
    return strokes;
}

// How much of the page pixel (x, y) the pen's groove covers: 1 inside a letter's stroke.
double groove(int x, int y)
{
    const double d = ox3k_tools::distance(x + 0.5, y + 0.5, bookWriting());
    return inside(d - kWritingPen / 2);
}

// ---------------------------------------------------------------------------------------------
// The table, the book and its pages.

// The paper at (px, py), a little darker towards the gutter and the page's edges.
std::uint32_t paper(double px, double py)
{
    const double fromGutter = std::abs(px - kGutterX);
    std::uint32_t c = mix(rgba(236, 226, 200), rgba(226, 212, 182), hash01(static_cast<int>(px) / 3, static_cast<int>(py) / 3) * 0.3);
    c = scaled(c, 0.78 + 0.22 * smooth(0, 40, fromGutter));
    const double edge = std::min({py - kPageTop, kPageBottom - py, px - kLeftPageX0, kRightPageX1 - px});
    return scaled(c, 0.9 + 0.1 * smooth(0, 14, edge));
}

// A pale blue rule printed across a page every 30 pixels from y 176, and a red margin rule.
std::uint32_t ruled(std::uint32_t c, double px, double py, double marginX)
{
    if (py >= 176 && py < kPageBottom - 20 && std::fmod(py - 176, 30.0) < 1.2)
        c = mix(c, rgba(130, 160, 200), 0.6);
    if (std::abs(px - marginX) < 0.8 && py > kPageTop + 8 && py < kPageBottom - 8)
        c = mix(c, rgba(200, 90, 90), 0.6);
    return c;
}

// The hall's bookings written on the left page: a line of ink scribble per rule, the date column
// short, the name and the hours longer, each line its own length.
double bookingInk(double px, double py)
{
    const double row = std::floor((py - 150) / 30);
    if (row < 0 || row > 15)
        return 0;
    const double base = 150 + row * 30 + 22;
    const int r = static_cast<int>(row);
    const double columns[][2] = {{86, 130 + 16 * hash01(r, 1)}, {158, 250 + 90 * hash01(r, 2)}, {300 + 40 * hash01(r, 5), 394}};
    double ink = 0;
    for (int k = 0; k < 3; ++k) {
        if (px < columns[k][0] || px > columns[k][1] || (k == 2 && hash01(r, 7) < 0.4))
            continue;
        // The hand: a wave that rises and falls letter by letter, with gaps between words.
        const double wave = base - 6 - 5 * std::sin(px * 0.55 + r * 1.7 + k) * std::sin(px * 0.13 + k);
        const bool gap = hash01(static_cast<int>(px / 22) + k * 40, r) < 0.16;
        if (!gap)
            ink = std::max(ink, inside(std::abs(py - wave) - 0.9));
    }
    return ink;
}

// The heading over the left page's columns, in page-room coordinates.
const std::vector<Stroke>& heading()
{
    static const std::vector<Stroke> strokes = bookLettering("HALL BOOKINGS", kHeadingX, kHeadingY, kHeadingH);
    return strokes;
}

std::uint32_t bookTable(double px, double py)
{
    // Dark oak, its grain running across, lit from a lamp above the book.
    const double grain = std::sin(py * 0.09 + 3 * std::sin(px * 0.004 + py * 0.01)) * 0.5 + 0.5;
    std::uint32_t c = mix(rgba(74, 44, 26), rgba(104, 64, 36), grain * 0.7 + hash01(static_cast<int>(px) / 6, static_cast<int>(py)) * 0.3);
    const double lamp = std::hypot((px - 422) / 560, (py - 380) / 460);
    return scaled(c, std::clamp(1.15 - 0.75 * lamp, 0.35, 1.1));
}

// The lump of coal at (u, v) of its own 52 x 40 frame: a rough faceted lump, black with a dull
// sheen on the facets that face the lamp. Its alpha share and colour.
std::uint32_t coalLump(double u, double v, double cx, double cy, double rx, double ry)
{
    const double a = std::atan2(v - cy, u - cx);
    const double rough = 1 + 0.12 * std::sin(a * 5 + 0.7) + 0.07 * std::sin(a * 11 + 2.1);
    const double d = (std::hypot((u - cx) / rx, (v - cy) / ry) - rough) * std::min(rx, ry);
    if (d > 0.5)
        return 0;
    // A facet by the angle: each turns to the light by its own amount.
    const int facet = static_cast<int>(std::floor((a + kPi) / (2 * kPi) * 7));
    const double lit = 0.3 + 0.7 * hash01(facet, 3) * smooth(-1, 0.2, -(v - cy) / ry - 0.3 * (u - cx) / rx);
    std::uint32_t c = mix(rgba(14, 14, 16), rgba(92, 92, 100), lit * 0.6);
    if (hash01(static_cast<int>(u * 2), static_cast<int>(v * 2)) > 0.96)
        c = rgba(150, 150, 160);
    return withAlpha(c, inside(d));
}

Picture coal()
{
    Picture p(52, 40);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            // Its shadow on the table, down and to the right.
            const double shadow = tone::channel(coalLump(u - 3, v - 3, 25, 19, 20, 14), 24) / 255.0;
            p.at(x, y) = over(withAlpha(rgba(20, 12, 8), 0.45 * shadow), coalLump(u, v, 25, 19, 20, 14));
        }
    return p;
}

// The coal held to the page: a smaller lump tilted, its flat worn edge at the lower left, grey
// with the dust it leaves.
Picture coalHeld()
{
    Picture p(40, 32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x + 0.5, v = y + 0.5;
            std::uint32_t c = coalLump(u, v, 21, 14, 16, 11);
            // The worn edge rubbed flat where it meets the paper.
            if (c != 0 && u + (32 - v) < 14)
                c = withAlpha(rgba(84, 84, 88), tone::channel(c, 24) / 255.0);
            p.at(x, y) = c;
        }
    return p;
}

// The coal's grey on the page at page pixel (x, y): the graphite darker where the paper's grain
// stands up.
std::uint32_t graphite(int x, int y)
{
    const double tooth = hash01(x / 2, y / 2) * 0.6 + hash01(x, y) * 0.4;
    return mix(rgba(30, 30, 34), rgba(62, 60, 62), tooth);
}

std::uint32_t book(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = bookTable(px, py);
    // The book's shadow on the table, below and to the right.
    if (px > kBookX0 + 10 && px < kBookX1 + 14 && py > kBookY0 + 10 && py < kBookY1 + 16)
        c = scaled(c, 0.55 + 0.45 * smooth(kBookY1, kBookY1 + 16, py) * smooth(kBookX1, kBookX1 + 14, px) + 0.0);
    // The covers: dark green cloth, a little wider than the pages.
    const bool onCover = px >= kBookX0 && px < kBookX1 && py >= kBookY0 && py < kBookY1;
    if (onCover) {
        c = mix(rgba(30, 60, 44), rgba(40, 76, 56), hash01(x / 2, y / 2) * 0.5);
        const double edge = std::min({px - kBookX0, kBookX1 - px, py - kBookY0, kBookY1 - py});
        c = scaled(c, 0.7 + 0.3 * smooth(0, 6, edge));
    }
    // The pages, with the edges of the pages under them showing along the bottom.
    const bool onPages = px >= kLeftPageX0 && px < kRightPageX1 && py >= kPageTop && py < kPageBottom + 6;
    if (onPages) {
        if (py >= kPageBottom) {
            c = std::fmod(py, 2.0) < 1 ? rgba(210, 198, 170) : rgba(176, 164, 138);
        } else {
            c = paper(px, py);
            if (px < kGutterX) {
                c = ruled(c, px, py, 140);
                c = mix(c, rgba(40, 36, 70), bookingInk(px, py));
            } else {
                c = ruled(c, px, py, 466);
            }
        }
        // The gutter's fold.
        if (std::abs(px - kGutterX) < 1.5)
            c = scaled(c, 0.6);
    }
    // The stubs of the torn page in the gutter, ragged on their free edge.
    const double stub = 7 + 2 * std::sin(py * 0.05) + 4 * hash01(static_cast<int>(py) / 5, 11);
    if (px > kGutterX + 1.5 && px < kGutterX + 1.5 + stub && py > kPageTop + 2 && py < kPageBottom - 2) {
        c = scaled(paper(px, py), 0.95);
        if (px > kGutterX + stub - 1)
            c = scaled(c, 0.75);
    }
    // The grooves the pen pressed through onto the next page: the faintest shade along them.
    const int gx = x - kPageX, gy = y - kPageY;
    if (gx >= 0 && gx < kPageW && gy >= 0 && gy < kPageH) {
        const double d = ox3k_tools::distance(px - kPageX, py - kPageY, bookWriting());
        if (std::abs(d - kWritingPen / 2) < 1)
            c = scaled(c, 0.99);
    }
    // The heading, in the ink of the bookings.
    if (px > kHeadingX - 4 && px < kHeadingX + 260 && py > kHeadingY - 4 && py < kHeadingY + kHeadingH + 4)
        c = mix(c, rgba(40, 36, 70), inside(ox3k_tools::distance(px, py, heading()) - 1.1));
    return c;
}

Picture bookBackground()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = book(x, y);
    return p;
}

// What the coal uncovers: its grey, and in the grooves the paper it never reaches.
Picture paintLayer()
{
    Picture p(kPageW, kPageH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = mix(graphite(x, y), kGroovePale, groove(x, y));
    return p;
}

// The brush: a round dab whose strength falls off to its rim, in streaks across it.
Picture marker()
{
    Picture p(56, 56);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double r = std::hypot(x + 0.5 - 28, y + 0.5 - 28) / 28;
            const double streak = 0.75 + 0.25 * hash01(0, y / 2);
            const double a = smooth(1.0, 0.55, r) * streak;
            p.at(x, y) = withAlpha(rgba(255, 255, 255), a);
        }
    return p;
}

// The page rubbed all over: the paper under the coal's grey at the room's alpha cap, the
// letters the paper's own, a little brighter; its edges ragged where the rubbing stopped.
Picture pageRubbed()
{
    Picture p(kPageW, kPageH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = kPageX + x + 0.5, py = kPageY + y + 0.5;
            const std::uint32_t under = ruled(paper(px, py), px, py, 466);
            const double g = groove(x, y);
            std::uint32_t c = over(under, withAlpha(mix(graphite(x, y), kGroovePale, g), 215 / 255.0));
            const double edge = std::min({x + 0.5, kPageW - x - 0.5, y + 0.5, kPageH - y - 0.5});
            const double ragged = 3 + 3 * hash01(x / 4 + y / 4 * 7, 13);
            p.at(x, y) = withAlpha(c, smooth(0, ragged, edge));
        }
    return p;
}

} // namespace

bool paintAppointmentBook(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/AppointmentBook/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", bookBackground());
    ok = writePng(images + "paint_layer.png", paintLayer()) && ok;
    ok = writePng(images + "marker.png", marker()) && ok;
    ok = writePng(images + "page_rubbed.png", pageRubbed()) && ok;
    ok = writePng(images + "coal.png", coal()) && ok;
    ok = writePng(images + "coal_held.png", coalHeld()) && ok;
    return ok;
}
