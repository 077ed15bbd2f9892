// The pictures of the puzzle room "ChapelWindow", the stained-glass window of the little chapel
// on the village green seen from inside at night, into
// GameData/_Locations/Puzzles/ChapelWindow/Images/ where the room's image list names them:
//
//   background.png  the chapel, 845 x 768: a wall of ashlar with the window's opening, a
//                   lancet from x 302 to 542 whose point is at y 43 and whose sill is at y 500,
//                   in a chamfered splay; an iron sconce with a lit candle on either side (the
//                   flames at (212, 262) and (632, 262)); flagstones from y 540; a trestle table
//                   under a linen cloth from y 585 to 740 across the front
//   window.png      the window's glazing as it stands, 240 x 460 at (302, 40): blue glass and a
//                   ruby border in the arch, two panels of amber quarries, and the six holes of
//                   the glass knocked out, black with the night outside: the roundel in the
//                   arch (its middle at (422, 150), 52 round) and four panels of 108 x 88, at
//                   (426, 214), (310, 306), (310, 398) and (426, 398); clear outside the lancet
//   pane.png        a panel of amber and pale gold diamond quarries in a ruby border, 108 x 88,
//                   as it stands in the window and as it lies on the table
//   roundel.png     the roundel, 104 x 104: a wren on sky blue in a ruby ring, clear outside it
//   glow.png        the light laid over the whole room, 845 x 768, drawn adding to what is
//                   under it (black adds nothing): the moonlight about the window and its beam
//                   down over the sill, the floor and the table, and the candles' halos
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kChapelW = 845, kChapelH = 768;
// The lancet: its sides, the line its arch springs from, the radius of its two arcs, its sill.
constexpr double kChapelLeft = 302, kChapelRight = 542, kSpring = 190, kArcRadius = 150, kChapelSill = 500;
// The window picture's corner.
constexpr int kWindowX = 302, kWindowY = 40, kWindowW = 240, kWindowH = 460;
// The roundel's middle and radius; the panels' size and their corners, the four holes first.
constexpr double kRoundelX = 422, kRoundelY = 150, kRoundelR = 52;
constexpr int kPaneW = 108, kPaneH = 88;
constexpr std::array<std::array<int, 2>, 4> kHoles {{{426, 214}, {310, 306}, {310, 398}, {426, 398}}};
constexpr std::array<std::array<int, 2>, 2> kWhole {{{310, 214}, {426, 306}}};
// The floor's top, the table's top and the cloth's hem; the candles' flames.
constexpr double kChapelFloor = 540, kTableTop = 585, kTableFront = 705, kHem = 740;
constexpr std::array<std::array<double, 2>, 2> kFlames {{{212, 262}, {632, 262}}};

// Signed distance to the lancet's opening (inside negative), near enough at its rim.
double lancet(double x, double y)
{
    const double sides = std::max(kChapelLeft - x, x - kChapelRight);
    const double bottom = y - kChapelSill;
    if (y >= kSpring)
        return std::max(sides, bottom);
    const double left = std::hypot(x - (kChapelLeft + kArcRadius), y - kSpring) - kArcRadius;
    const double right = std::hypot(x - (kChapelRight - kArcRadius), y - kSpring) - kArcRadius;
    return std::max({left, right, sides});
}

// Lead: dark grey with a dull shine along its middle.
std::uint32_t lead(double across) { return mix(rgba(70, 72, 80), rgba(36, 36, 42), std::min(1.0, std::abs(across))); }

// Glass of a colour, mottled and a little streaky as old glass is.
std::uint32_t glass(std::uint32_t colour, double x, double y, int seed)
{
    const double streak = 0.5 + 0.5 * std::sin(y * 0.21 + 2.0 * std::sin(x * 0.05 + seed));
    return scaled(
        colour, 0.86 + 0.1 * streak + 0.08 * hash01(static_cast<int>(x) / 3 + seed * 31, static_cast<int>(y) / 3));
}

// A panel of diamond quarries at (x, y) of the panel: a lead frame, a ruby border, the quarries
// inside it, amber and pale gold in turn, leaded on both diagonals.
std::uint32_t paneAt(double x, double y, int seed)
{
    const double edge = std::min({x, y, kPaneW - x, kPaneH - y});
    if (edge < 2.5)
        return lead(edge - 1.25);
    if (edge < 10)
        return edge < 8.5 ? glass(rgba(176, 32, 44), x, y, seed) : lead(edge - 9.25);
    constexpr double kQuarry = 26;
    const double u = x + y, v = x - y + 200;
    const double du = std::fmod(u, kQuarry), dv = std::fmod(v, kQuarry);
    const double toLead = std::min({du, kQuarry - du, dv, kQuarry - dv});
    if (toLead < 1.4)
        return lead(toLead / 1.4);
    const int cell = static_cast<int>(std::floor(u / kQuarry) + std::floor(v / kQuarry));
    return glass(cell % 2 == 0 ? rgba(226, 158, 48) : rgba(238, 206, 118), x, y, seed);
}

// The roundel at (x, y) of its picture, its middle at (52, 52); zero outside it.
std::uint32_t roundelAt(double x, double y)
{
    const double r = std::hypot(x - kRoundelR, y - kRoundelR);
    if (r > kRoundelR + 0.5)
        return 0;
    std::uint32_t c;
    if (r > kRoundelR - 3)
        c = lead(r - (kRoundelR - 1.5));
    else if (r > kRoundelR - 11)
        c = r > kRoundelR - 9 ? glass(rgba(176, 32, 44), x, y, 7) : lead(r - (kRoundelR - 10));
    else {
        // Sky blue, and on it the wren: a round brown body with a barred wing, its tail cocked
        // up behind, its head forward with a pale stripe over the eye and a thin beak.
        c = glass(rgba(112, 164, 226), x, y, 5);
        const double bx = x - 50, by = y - 60;
        const bool body = std::hypot(bx / 22, by / 16) < 1;
        const bool head = std::hypot(x - 70, y - 46) < 10.5;
        const double tailAlong = (x - 32) * -0.45 + (y - 54) * -0.89;
        const double tailAcross = std::abs((x - 32) * 0.89 + (y - 54) * -0.45);
        const bool tail = tailAlong > 0 && tailAlong < 26 && tailAcross < 4.5 - tailAlong * 0.06;
        const bool beak = x > 79 && x < 89 && std::abs(y - 47 - (x - 79) * 0.1) < 1.8 - (x - 79) * 0.15;
        const bool leg = (std::abs(x - 46) < 1.2 || std::abs(x - 56) < 1.2) && y > 74 && y < 84;
        if (body || head || tail)
            c = glass(rgba(132, 86, 46), x, y, 9);
        if (body && std::fmod(x + 0.6 * y, 7.0) < 1.6 && bx < 8 && by < 6)
            c = rgba(84, 52, 28);
        if (head && std::abs(y - 43 - (x - 70) * 0.1) < 1.3 && x > 64)
            c = rgba(226, 206, 168);
        if (std::hypot(x - 73, y - 45) < 2)
            c = rgba(20, 16, 14);
        if (beak || leg)
            c = rgba(60, 40, 24);
        // A twig under its feet.
        if (std::abs(y - 84 - (x - 52) * 0.08) < 2 && std::abs(x - 52) < 30)
            c = rgba(96, 70, 40);
    }
    return withAlpha(c, inside(r - kRoundelR));
}

// The night through a hole: nearly black, a little blue at the top, a star here and there.
std::uint32_t night(double x, double y)
{
    std::uint32_t c = mix(rgba(20, 26, 52), rgba(8, 10, 22), smooth(40, 500, y));
    if (hash01(static_cast<int>(x), static_cast<int>(y)) > 0.9985)
        c = rgba(170, 176, 200);
    return c;
}

bool inPane(double x, double y, const std::array<int, 2>& at)
{
    return x >= at[0] && x < at[0] + kPaneW && y >= at[1] && y < at[1] + kPaneH;
}

// The window's glazing at (x, y) of the room.
std::uint32_t chapelWindowAt(double x, double y)
{
    if (std::hypot(x - kRoundelX, y - kRoundelY) < kRoundelR)
        return night(x, y);
    for (const auto& hole : kHoles)
        if (inPane(x, y, hole))
            return night(x, y);
    for (std::size_t i = 0; i < kWhole.size(); ++i)
        if (inPane(x, y, kWhole[i]))
            return paneAt(x - kWhole[i][0], y - kWhole[i][1], static_cast<int>(i) + 2);
    // A lead came round the roundel's hole, ragged where the glass was knocked out of it.
    const double r = std::hypot(x - kRoundelX, y - kRoundelY);
    if (r < kRoundelR + 3 + 1.5 * hash01(static_cast<int>(std::atan2(y - kRoundelY, x - kRoundelX) * 20), 3))
        return lead(r - kRoundelR - 1.5);
    // The ruby border along the opening, the iron bars between the panels' rows, the mullion,
    // blue glass with a leaded vine in the arch.
    const double rim = -lancet(x, y);
    if (rim < 8)
        return rim < 2.5 ? lead(rim - 1.25) : glass(rgba(168, 30, 42), x, y, 1);
    if (y > 210 && (x < 310 || x > 534 || (x >= 418 && x < 426)))
        return lead((x - 422) / 4);
    if (y > 204 && std::fmod(y - 210, 92.0) < 4)
        return mix(rgba(46, 46, 52), rgba(24, 24, 28), std::abs(std::fmod(y - 210, 92.0) - 2) / 2);
    const double vine = std::abs(
        std::hypot(x - kRoundelX, y - kRoundelY) - 70 - 6 * std::sin(std::atan2(y - kRoundelY, x - kRoundelX) * 6));
    if (vine < 1.3)
        return lead(vine);
    return glass(vine < 7 ? rgba(70, 136, 74) : rgba(40, 66, 150), x, y, 3);
}

Picture window()
{
    Picture p(kWindowW, kWindowH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double rx = kWindowX + x + 0.5, ry = kWindowY + y + 0.5;
            const double d = lancet(rx, ry);
            if (d < 0.5)
                p.at(x, y) = withAlpha(chapelWindowAt(rx, ry), inside(d));
        }
    return p;
}

Picture pane()
{
    Picture p(kPaneW, kPaneH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = paneAt(x + 0.5, y + 0.5, 2);
    return p;
}

Picture roundel()
{
    Picture p(104, 104);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = roundelAt(x + 0.5, y + 0.5);
    return p;
}

// Ashlar in the dark: blocks of 64 x 32 in courses, each of its own shade, mortar between.
std::uint32_t ashlar(double x, double y)
{
    const int course = static_cast<int>(y / 32);
    const double shift = course % 2 ? 32 : 0;
    const int block = static_cast<int>((x + shift) / 64);
    std::uint32_t c = scaled(rgba(116, 104, 86),
        0.92 + 0.08 * hash01(block, course) + 0.04 * hash01(static_cast<int>(x) / 2, static_cast<int>(y) / 2));
    if (std::fmod(y, 32.0) < 2 || std::fmod(x + shift, 64.0) < 2)
        c = rgba(78, 70, 58);
    return c;
}

// An iron sconce with a candle, the flame at (fx, fy): the colour there, or zero.
std::uint32_t sconce(double x, double y, double fx, double fy)
{
    const double dx = x - fx;
    // The flame: a teardrop, white at its heart.
    const double fh = (y - (fy - 4)) / 12;
    if (fh > -1 && fh < 1 && std::abs(dx) < 5 * std::sqrt(std::max(0.0, 1 - fh * fh)) * (fh > 0 ? 1 : 0.7))
        return mix(rgba(255, 250, 220), rgba(250, 170, 60), std::abs(dx) / 5 + std::max(0.0, -fh) * 0.5);
    // The wick, the candle, the cup, the bracket to the wall.
    if (std::abs(dx) < 1 && y >= fy + 8 && y < fy + 12)
        return rgba(30, 24, 20);
    if (std::abs(dx) < 7 && y >= fy + 12 && y < fy + 60)
        return mix(rgba(240, 228, 200), rgba(200, 186, 156), (dx + 7) / 14);
    if (std::abs(dx) < 14 && y >= fy + 60 && y < fy + 68)
        return scaled(rgba(52, 48, 46), 1 - std::abs(dx) / 30);
    if (std::abs(dx) < 3 && y >= fy + 68 && y < fy + 96)
        return rgba(40, 38, 36);
    return 0;
}

Picture chapelBackground()
{
    Picture p(kChapelW, kChapelH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c;
            if (py < kChapelFloor) {
                c = ashlar(px, py);
                // The splay round the opening: dressed stone without joints, shaded into the
                // window; the sill's top below it.
                const double d = lancet(px, py);
                if (d < 18 && py < kChapelSill + 4)
                    c = scaled(rgba(132, 122, 102), 0.7 + 0.3 * smooth(0, 18, d));
                if (d < 0)
                    c = rgba(8, 10, 22);
                if (py >= kChapelSill && py < kChapelSill + 16 && px > kChapelLeft - 26 && px < kChapelRight + 26)
                    c = scaled(rgba(140, 130, 110), py < kChapelSill + 4 ? 1.1 : 0.85);
                // A plinth along the wall's foot.
                if (py > kChapelFloor - 18)
                    c = scaled(rgba(96, 86, 72), py > kChapelFloor - 3 ? 0.6 : 1.0);
                for (const auto& flame : kFlames)
                    if (const std::uint32_t s = sconce(px, py, flame[0], flame[1]))
                        c = s;
            } else {
                // Slate flagstones, a row deep to the table, their joints every 90.
                c = scaled(rgba(74, 72, 76),
                    0.95 + 0.05 * hash01(static_cast<int>(px / 90), static_cast<int>((py - kChapelFloor) / 60)));
                if (std::fmod(px, 90.0) < 2 || std::fmod(py - kChapelFloor, 60.0) < 2)
                    c = rgba(44, 42, 44);
            }
            // The table: its linen cloth over the top, falling in soft folds over the front.
            if (py >= kTableTop && py < kHem && px > 48 && px < kChapelW - 48) {
                const double fold = py < kTableFront ? 0.04 * std::sin(px * 0.05)
                                                     : 0.1 * std::sin(px * 0.09 + std::sin(px * 0.013) * 2);
                c = scaled(rgba(226, 222, 208), (py < kTableFront ? 0.96 : 0.78) + fold);
                if (py >= kTableFront && py < kTableFront + 3)
                    c = rgba(180, 176, 164);
            }
            // The table's legs under the hem, and its shadow on the floor.
            if (py >= kHem && ((px > 80 && px < 100) || (px > kChapelW - 100 && px < kChapelW - 80)))
                c = rgba(70, 48, 30);
            if (py >= kHem && py < kHem + 10 && px > 48 && px < kChapelW - 48)
                c = scaled(c, 0.6);
            p.at(x, y) = c;
        }
    return p;
}

// The light added over the room: each channel's share of 255 at a point.
Picture chapelGlow()
{
    Picture p(kChapelW, kChapelH);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Moonlight about the window, cool and soft.
            const double halo = std::exp(-std::pow((px - 422) / 170, 2) - std::pow((py - 270) / 260, 2));
            double r = 28 * halo, g = 32 * halo, b = 46 * halo;
            // Its beam below the sill, widening as it falls and fading on the way.
            if (py > kChapelSill) {
                const double half = 112 + (py - kChapelSill) * 0.35;
                const double beam = (1 - smooth(half - 30, half, std::abs(px - 422))) * (1 - (py - kChapelSill) / 700)
                    * smooth(kChapelSill, kChapelSill + 24, py);
                r += 56 * beam;
                g += 60 * beam;
                b += 76 * beam;
            }
            // The candles' warm halos.
            for (const auto& flame : kFlames) {
                const double d = std::hypot(px - flame[0], py - flame[1]);
                const double near = std::exp(-std::pow(d / 40, 2)), far = std::exp(-std::pow(d / 140, 2));
                r += 150 * near + 44 * far;
                g += 100 * near + 28 * far;
                b += 40 * near + 10 * far;
            }
            p.at(x, y) = rgba(
                static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)), static_cast<int>(std::lround(b)));
        }
    return p;
}

} // namespace

bool paintChapelWindow(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/ChapelWindow/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", chapelBackground());
    ok = writePng(images + "window.png", window()) && ok;
    ok = writePng(images + "pane.png", pane()) && ok;
    ok = writePng(images + "roundel.png", roundel()) && ok;
    ok = writePng(images + "glow.png", chapelGlow()) && ok;
    return ok;
}
