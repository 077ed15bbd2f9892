// The pictures of the puzzle room "FaxMachine", the fax machine in the post office's upstairs
// office on Wren Lane, into GameData/_Locations/Puzzles/FaxMachine/Images/ where the room's image
// list names them:
//
//   background.png      the office at night, 845 x 768: panelled wall, a dark window, an oak desk
//                       in lamplight and on it the fax machine in pieces: its handset's cradle
//                       empty, its paper bay open and empty, no lid over the bay
//   handset.png         the handset, 72 x 124, lying in its cradle
//   paper_roll.png      the roll of fax paper, 240 x 48, lying in its bay
//   lid.png             the lid over the bay with its display window, 280 x 92
//   outline_*.png       where each part goes: its shape as a faint shadow
//   handset_icon.png, paper_roll_icon.png, lid_icon.png   the parts in small (at most 38 x 38),
//                       the inventory's pictures of them
//   lcd_receiving.png, lcd_ready.png   the lid's display lit, reading RECEIVING and READY
//   lamp_green.png, lamp_amber.png     the machine's two lamps lit, 18 x 18
//   FAX_COUNTY_RECORDS_TO_WREN_LANE.png  the message sheet, 300 x 360: a typed fax from the
//                       county records office, fifteen lines of capitals
//   FAX_COUNTY_RECORDS_TO_WREN_LANE_BORDER.png  the wire paper rest round the sheet, 320 x 380,
//                       clear inside its rods and bar
//   sheet_glow.png      the completion: lamplight round the sheet, clear over it, 348 x 404
//
// The message's pictures carry the message's name: the room's faxMessage is longer, and the
// room takes its first 31 characters. The type is a 5 x 7 pixel face drawn twice its size.
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The message's name as the room reads it.
constexpr const char* kMessage = "FAX_COUNTY_RECORDS_TO_WREN_LANE";

// The machine on the desk, in the room's picture: its top from y 400 (the paper slot along its
// back edge) to 560, its front face below to 600.
constexpr int kMachineX0 = 230, kMachineX1 = 630, kMachineTop = 400, kMachineFront = 560, kMachineBottom = 600;
constexpr int kDeskTop = 520;
// The parts' places (their objects.ini puts them there): the handset's cradle on the left, the
// paper bay, and the lid over the bay (at x 342; only its height on the desk matters here).
constexpr int kHandsetX = 248, kHandsetY = 424, kHandsetW = 72, kHandsetH = 124;
constexpr int kRollX = 362, kRollY = 426, kRollW = 240, kRollH = 48;
constexpr int kLidY = 408, kLidW = 280, kLidH = 92;
// The display window on the lid, in the lid's own pixels, and the lamps in the room's.
constexpr int kLcdX = 22, kLcdY = 18, kLcdW = 132, kLcdH = 28;
constexpr int kLampY = 516, kLampGreenX = 372, kLampAmberX = 410, kLampSize = 18;
// The sheet: 300 x 360, its bottom edge on the paper slot.
constexpr int kSheetW = 300, kSheetH = 360;

// Signed distance to a rounded box (negative inside).
double roundedBox(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double qx = std::abs(x - cx) - ((x1 - x0) / 2 - r), qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// ---------------------------------------------------------------------------------------------
// The type: capitals, figures and a few marks, 5 x 7 pixels each, one string a row.

struct Glyph {
    char c;
    std::array<const char*, 7> rows;
};

const std::vector<Glyph>& glyphs()
{
    static const std::vector<Glyph> table = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    };
    return table;
}

const Glyph* glyphOf(char c)
{
    const auto& table = glyphs();
    const auto found = std::find_if(table.begin(), table.end(), [c](const Glyph& g) { return g.c == c; });
    return found == table.end() ? nullptr : &*found;
}

// The share of ink of the type at (x, y) for a line of text set with its top left at (left,
// top), each glyph pixel scale x scale, glyphs scale x 6 apart; the ink a little uneven, as a
// fax prints it.
double typeInk(const std::string& text, int left, int top, int scale, int x, int y, int seed)
{
    if (y < top || y >= top + 7 * scale || x < left)
        return 0;
    const int advance = 6 * scale;
    const int index = (x - left) / advance;
    if (index >= static_cast<int>(text.size()))
        return 0;
    const Glyph* g = glyphOf(text[static_cast<std::size_t>(index)]);
    const int gx = (x - left - index * advance) / scale, gy = (y - top) / scale;
    if (!g || gx >= 5 || g->rows[static_cast<std::size_t>(gy)][gx] != '#')
        return 0;
    return 0.82 + 0.18 * hash01(x + seed, y);
}

// ---------------------------------------------------------------------------------------------
// The machine.

// The machine's cream plastic, a little darker towards its back.
std::uint32_t faxPlastic(double y) { return mix(rgba(214, 208, 190), rgba(188, 182, 164), smooth(kMachineFront, kMachineTop, y)); }

// The office at night with the machine in pieces on the desk.
Picture office()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The wall: green paint over tongue-and-groove boards, a dado rail across.
            std::uint32_t c = mix(rgba(70, 92, 78), rgba(62, 82, 70), hash01(x / 3, y / 40) * 0.5);
            if (x % 28 < 2)
                c = rgba(48, 64, 54);
            if (py >= 300 && py < 312)
                c = mix(rgba(110, 78, 50), rgba(80, 56, 36), (py - 300) / 12);
            // The window on the right, the night beyond it and the lane's lamp far below.
            if (px >= 660 && px < 800 && py >= 60 && py < 280) {
                c = rgba(86, 60, 40);
                if (px >= 670 && px < 790 && py >= 70 && py < 270) {
                    c = mix(rgba(16, 22, 44), rgba(30, 36, 60), (py - 70) / 200);
                    c = mix(c, rgba(240, 200, 120), 0.6 * std::exp(-std::hypot(px - 750, py - 250) / 14));
                    if (std::abs(px - 730) < 3 || std::abs(py - 170) < 3)
                        c = rgba(86, 60, 40);
                }
            }
            // The desk: oak with its grain running across, its front edge near the bottom.
            if (py >= kDeskTop) {
                const double grain = std::sin(py / 3.1 + 4 * std::sin(px / 130.0) + 1.5 * std::sin(px / 29.0 + py / 41.0)) * 0.5 + 0.5;
                c = mix(rgba(136, 94, 54), rgba(158, 112, 66), 0.5 * grain + 0.3 * hash01(x / 5, y));
                if (py >= 740)
                    c = mix(rgba(96, 64, 36), rgba(70, 46, 26), (py - 740) / 28);
            }
            // The machine's shadow on the desk, then the machine.
            const double body = roundedBox(px, py, kMachineX0, kMachineTop, kMachineX1, kMachineBottom, 12);
            if (body > 0 && roundedBox(px - 10, py - 8, kMachineX0, kMachineTop, kMachineX1, kMachineBottom, 12) < 0 && py >= kDeskTop)
                c = scaled(c, 0.6);
            if (body < 0.5) {
                std::uint32_t m = py < kMachineFront ? faxPlastic(py) : mix(rgba(168, 162, 146), rgba(140, 134, 120), (py - kMachineFront) / 40);
                // The front's edge catching the light; the speaker's slots on the front face.
                if (std::abs(py - kMachineFront) < 1.5)
                    m = rgba(232, 228, 214);
                if (py > kMachineFront + 12 && py < kMachineFront + 30 && px > 250 && px < 330 && std::fmod(px, 8.0) < 3)
                    m = rgba(90, 86, 78);
                // The paper slot along the back edge: a dark slit under a lip.
                if (py >= kMachineTop && py < kMachineTop + 6 && px >= 272 && px < 588)
                    m = py < kMachineTop + 2 ? rgba(236, 232, 220) : rgba(30, 28, 26);
                // The handset's cradle: a recess with the hook's two rests.
                const double cradle = roundedBox(px, py, kHandsetX - 4, kHandsetY - 4, kHandsetX + kHandsetW + 4, kHandsetY + kHandsetH + 4, 14);
                if (cradle < 0) {
                    m = mix(rgba(120, 116, 104), rgba(150, 146, 132), smooth(-12, 0, cradle));
                    for (const double ry : {kHandsetY + 22.0, kHandsetY + kHandsetH - 22.0})
                        if (std::hypot(px - (kHandsetX + kHandsetW / 2.0), py - ry) < 10)
                            m = rgba(64, 62, 58);
                }
                // The bay under the lid: a dark well, the roll's two spindle sockets at its ends.
                const double bay = roundedBox(px, py, kRollX - 8, kRollY - 8, kRollX + kRollW + 8, kRollY + kRollH + 8, 6);
                if (bay < 0) {
                    m = mix(rgba(40, 38, 36), rgba(72, 68, 62), smooth(-20, 0, bay));
                    for (const double sx : {kRollX - 2.0, kRollX + kRollW + 2.0})
                        if (std::hypot(px - sx, py - (kRollY + kRollH / 2.0)) < 5)
                            m = rgba(150, 150, 156);
                }
                // The keypad: three by four grey keys at the right, below the lid.
                for (int k = 0; k < 12; ++k) {
                    const double kx = 520 + (k % 3) * 30, ky = 508 + (k / 3) * 12;
                    if (roundedBox(px, py, kx, ky, kx + 24, ky + 9, 3) < 0)
                        m = mix(rgba(96, 96, 100), rgba(120, 120, 126), (py - ky) / 9);
                }
                // The two lamps, dark, and their labels' little bars.
                for (const int lx : {kLampGreenX, kLampAmberX}) {
                    const double d = std::hypot(px - (lx + kLampSize / 2.0), py - (kLampY + kLampSize / 2.0));
                    if (d < 8)
                        m = d < 6 ? rgba(70, 70, 64) : rgba(120, 116, 104);
                    if (py >= kLampY + 24 && py < kLampY + 27 && px >= lx && px < lx + kLampSize)
                        m = rgba(110, 106, 96);
                }
                c = withAlpha(m, 1.0);
                c = mix(c, rgba(40, 36, 30), inside(-body) < 1 ? 0.3 : 0);
            }
            // The desk lamp's light from the top left, the room dark at its edges.
            const double light = std::exp(-std::hypot(px - 200, py - 300) / 650.0);
            c = mix(rgba(0, 0, 0), c, 0.5 + 0.6 * light);
            p.at(x, y) = withAlpha(c, 1.0);
        }
    return p;
}

// The handset, 72 x 124, lying in its cradle seen from above: a dark grey bar with an earpiece
// and a mouthpiece, each a round cup with holes; a curly cord's start at its foot.
Picture handset()
{
    Picture p(kHandsetW, kHandsetH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double bar = roundedBox(px, py, 22, 10, 50, 114, 12);
            double d = bar;
            std::uint32_t c = mix(rgba(72, 72, 78), rgba(50, 50, 56), px / kHandsetW);
            for (const double cy : {24.0, 100.0}) {
                const double cup = std::hypot(px - 36, py - cy) - 22;
                d = std::min(d, cup);
                if (cup < 0) {
                    c = mix(rgba(84, 84, 90), rgba(56, 56, 62), smooth(-22, 0, cup));
                    for (int h = 0; h < 7; ++h) {
                        const double a = h * 2 * 3.14159265358979 / 6;
                        const double hx = h == 6 ? 36 : 36 + 9 * std::cos(a), hy = h == 6 ? cy : cy + 9 * std::sin(a);
                        if (std::hypot(px - hx, py - hy) < 2.2)
                            c = rgba(24, 24, 28);
                    }
                }
            }
            // The shine along its left side.
            if (bar < 0 && px < 30)
                c = mix(c, rgba(160, 160, 170), 0.3 * smooth(30, 23, px));
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

// The roll of fax paper, 240 x 48, lying across its bay: a white cylinder shaded round, the
// loose end trailing off it, a grey core at each end.
Picture paperRoll()
{
    Picture p(kRollW, kRollH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double round = (py - kRollH / 2.0) / (kRollH / 2.0);
            const double d = roundedBox(px, py, 2, 1, kRollW - 2, kRollH - 1, 6);
            std::uint32_t c = mix(rgba(250, 248, 240), rgba(170, 166, 156), round * round);
            if (round < -0.2 && round > -0.6)
                c = mix(c, rgba(255, 255, 255), 0.4);
            if (px < 10 || px > kRollW - 10)
                c = mix(rgba(180, 172, 150), rgba(120, 112, 96), std::abs(round));
            if ((px < 10 || px > kRollW - 10) && std::abs(round) < 0.3)
                c = rgba(90, 80, 64);
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

// The lid, 280 x 92: cream plastic with a bevel, its display window dark, a row of small buttons
// and the maker's name-plate.
Picture lid()
{
    Picture p(kLidW, kLidH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = roundedBox(px, py, 0, 0, kLidW, kLidH, 8);
            std::uint32_t c = faxPlastic(kLidY + py);
            c = mix(c, rgba(240, 236, 224), 0.6 * smooth(-3, -1, d) * (py < kLidH / 2 ? 1 : 0));
            c = mix(c, rgba(150, 144, 128), 0.6 * smooth(-3, -1, d) * (py >= kLidH / 2 ? 1 : 0));
            // The display window: dark glass in a grey bezel.
            const double lcd = roundedBox(px, py, kLcdX, kLcdY, kLcdX + kLcdW, kLcdY + kLcdH, 3);
            if (lcd < 3)
                c = rgba(110, 106, 96);
            if (lcd < 0)
                c = mix(rgba(46, 56, 48), rgba(60, 70, 60), py / kLidH);
            // Four buttons to the display's right.
            for (int b = 0; b < 4; ++b) {
                const double bx = 176 + b * 24;
                if (roundedBox(px, py, bx, 22, bx + 18, 40, 4) < 0)
                    c = mix(rgba(90, 90, 96), rgba(64, 64, 70), (py - 22) / 18);
            }
            // The name-plate: a dark strip with a line of light type.
            if (px >= 24 && px < 150 && py >= 60 && py < 76)
                c = typeInk("WRENFAX 200", 28, 64, 1, x, y, 7) > 0 ? rgba(220, 210, 180) : rgba(70, 64, 56);
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

// A part's outline: its shape as a soft dark shadow, so the player sees where it goes.
Picture faxOutline(const Picture& part)
{
    Picture p(part.width, part.height);
    for (std::size_t i = 0; i < p.argb.size(); ++i)
        p.argb[i] = withAlpha(rgba(20, 18, 16), 0.45 * tone::channel(part.argb[i], 24) / 255.0);
    return p;
}

// A picture shrunk to fit a square of size, averaging the pixels it covers.
Picture faxIcon(const Picture& from, int size)
{
    const double k = std::min(static_cast<double>(size) / from.width, static_cast<double>(size) / from.height);
    const int w = std::max(1, static_cast<int>(from.width * k)), h = std::max(1, static_cast<int>(from.height * k));
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * from.width / w, x1 = (x + 1) * from.width / w, y0 = y * from.height / h, y1 = (y + 1) * from.height / h;
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint32_t c = from.argb[static_cast<std::size_t>(sy * from.width + sx)];
                    const double ca = tone::channel(c, 24) / 255.0;
                    r += tone::channel(c, 16) * ca, g += tone::channel(c, 8) * ca, b += tone::channel(c, 0) * ca, a += ca;
                }
            if (a > 0)
                p.at(x, y) = rgba(static_cast<int>(r / a + 0.5), static_cast<int>(g / a + 0.5), static_cast<int>(b / a + 0.5),
                    static_cast<int>(255 * a / n + 0.5));
        }
    return p;
}

// The display lit: pale green glass with its text in dark segments, the window's size.
Picture lcd(const std::string& text)
{
    Picture p(kLcdW, kLcdH);
    const int left = (kLcdW - static_cast<int>(text.size()) * 12 + 2) / 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = roundedBox(x + 0.5, y + 0.5, 0, 0, kLcdW, kLcdH, 3);
            std::uint32_t c = mix(rgba(150, 196, 120), rgba(128, 176, 100), (y + 0.5) / kLcdH);
            if (typeInk(text, left, 7, 2, x, y, 3) > 0)
                c = rgba(30, 46, 30);
            p.at(x, y) = withAlpha(c, inside(d));
        }
    return p;
}

// A lamp lit: a glowing disc of the colour with a hot centre, 18 x 18.
Picture lamp(std::uint32_t colour)
{
    Picture p(kLampSize, kLampSize);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x + 0.5 - kLampSize / 2.0, y + 0.5 - kLampSize / 2.0);
            std::uint32_t c = mix(rgba(255, 255, 230), colour, smooth(1, 5, d));
            double a = d < 6 ? 1.0 : std::exp(-(d - 6) / 1.6);
            p.at(x, y) = withAlpha(c, a);
        }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The message.

// The fax as typed, a line a row (blank rows leave a gap).
const std::vector<std::string>& faxLines()
{
    static const std::vector<std::string> lines = {
        "COUNTY RECORDS OFFICE",
        "TO: DR ORVEK, C/O",
        "WREN LANE POST OFFICE",
        "",
        "THE DEED OF NO. 7",
        "WREN LANE WAS PLEDGED",
        "TO THE WREN LANE",
        "SOCIETY IN MARCH AS",
        "SURETY FOR A LOAN OF",
        "400 POUNDS. THE",
        "SOCIETY NEVER FILED",
        "ITS COPY. OURS IS",
        "SIGNED AND SEALED IN",
        "RED WAX BY THE TENANT.",
        "COPY FOLLOWS BY POST.",
        "",
        "H. PIKE, CLERK",
    };
    return lines;
}

// The sheet, 300 x 360: thin off-white fax paper with faint scan streaks, the lines typed in
// near-black from 18 pixels in, 19 pixels apart; opaque throughout.
Picture sheet()
{
    constexpr int kLeft = 18, kTop = 18, kPitch = 19;
    Picture p(kSheetW, kSheetH);
    const auto& lines = faxLines();
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = mix(rgba(244, 242, 232), rgba(232, 230, 218), hash01(x / 2, y) * 0.4 + hash01(0, y) * 0.4);
            double ink = 0;
            const int row = (y - kTop) / kPitch;
            if (y >= kTop && row < static_cast<int>(lines.size()))
                ink = typeInk(lines[static_cast<std::size_t>(row)], kLeft, kTop + row * kPitch, 2, x, y, 11);
            c = mix(c, rgba(26, 26, 32), ink);
            p.at(x, y) = withAlpha(c, 1.0);
        }
    return p;
}

// The paper rest, 320 x 380 over the sheet 10 pixels out at its sides and 16 above it: two chrome
// wire rods rising from the slot at either side and the bar across their tops, clear everywhere
// else (the sheet shows through it, and it stays clear of the sheet, even of a sheet that came
// out a step too far).
Picture paperRest()
{
    constexpr int kW = kSheetW + 20, kH = kSheetH + 20;
    Picture p(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Wire 3 wide centred 5 out from the sheet's sides and top.
            const double rods = std::min(std::abs(px - 5), std::abs(px - (kW - 5)));
            const double side = py > 4 ? rods : 99;
            const double bar = px > 4 && px < kW - 4 ? std::abs(py - 4) : 99;
            const double d = std::min(side, bar);
            if (d < 2.5 && py < kH - 4) {
                const std::uint32_t c = mix(rgba(230, 232, 236), rgba(120, 124, 132), smooth(0, 1.5, d));
                p.at(x, y) = withAlpha(c, inside(d - 1.5));
            }
        }
    return p;
}

// The completion: warm lamplight round the sheet, clear over the sheet itself (and its paper
// rest's place), 348 x 404 with the sheet 24 in from its left and top.
Picture sheetGlow()
{
    constexpr int kMargin = 24;
    Picture p(kSheetW + 2 * kMargin, kSheetH + 2 * kMargin - 4);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double cx = x + 0.5 - kMargin, cy = y + 0.5 - kMargin;
            const double out = std::max({-cx, -cy, cx - kSheetW, cy - kSheetH}) - 12;
            if (out > 0 && y < p.height - 24)
                p.at(x, y) = rgba(255, 226, 150, static_cast<int>(120 * std::exp(-out / 6.0)));
        }
    return p;
}

} // namespace

bool paintFaxMachine(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/FaxMachine/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", office());
    const Picture parts[3] = {handset(), paperRoll(), lid()};
    const char* names[3] = {"handset", "paper_roll", "lid"};
    for (int i = 0; i < 3; ++i) {
        ok = writePng(images + names[i] + ".png", parts[i]) && ok;
        ok = writePng(images + "outline_" + names[i] + ".png", faxOutline(parts[i])) && ok;
        ok = writePng(images + names[i] + "_icon.png", faxIcon(parts[i], 38)) && ok;
    }
    ok = writePng(images + "lcd_receiving.png", lcd("RECEIVING")) && ok;
    ok = writePng(images + "lcd_ready.png", lcd("READY")) && ok;
    ok = writePng(images + "lamp_green.png", lamp(rgba(60, 230, 80))) && ok;
    ok = writePng(images + "lamp_amber.png", lamp(rgba(250, 170, 40))) && ok;
    ok = writePng(images + kMessage + ".png", sheet()) && ok;
    ok = writePng(images + kMessage + "_BORDER.png", paperRest()) && ok;
    ok = writePng(images + "sheet_glow.png", sheetGlow()) && ok;
    return ok;
}
