// The pictures of the puzzle room "PostOffice", the sorting room behind the counter of the
// village post office off Wren Street, into GameData/_Locations/Puzzles/PostOffice/Images/ where
// the room's image list names them:
//
//   background.png      the room, 845 x 768: a sage wall with the oak rack of pigeonholes and a
//                       wall clock; the long oak counter across the middle, its top seen from a
//                       little above; the floorboards below, with a soft shadow where each of the
//                       three mail bins stands
//   letter_<street>.png an envelope left unsorted on the counter, 110 x 66: cream paper, its
//                       flap's edges, the address in three lines of ink and a stamp of its
//                       street's colour in the top right corner
//   bin_<street>.png    a mail bin standing empty, 200 x 240: a canvas sack hung in an oak frame
//                       on two castors, its mouth open at the top, an enamel plate of its
//                       street's colour on its front
//   sorted_<street>.png the same bin with its letter standing up out of the sack's mouth, the
//                       letter's stamp showing
//
// The streets and their colours: Wren Lane red, Mill Road blue, Church Row green. The bins stand
// with their tops at y 470 and their middles at x 170, 422 and 674 (the room's objects.ini); the
// floor's shadows under them are painted there. Computed from formulas, so the same build always
// writes the same bytes.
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
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The streets as the pictures' file names name them, and the colour of each one's plate and stamps.
const std::array<const char*, 3> kStreets{"wren", "mill", "church"};
std::uint32_t streetColour(int street)
{
    static const std::array<std::uint32_t, 3> colours{rgba(188, 36, 32), rgba(36, 74, 176), rgba(34, 128, 62)};
    return colours[static_cast<std::size_t>(street)];
}

// The bins' sizes, where their tops stand and their middles.
constexpr int kBinWidth = 200, kBinHeight = 240, kBinTop = 470;
constexpr std::array<int, 3> kBinMiddles{170, 422, 674};
// The envelope's size.
constexpr int kLetterWidth = 110, kLetterHeight = 66;
// The counter: its top from kCounterTop to kCounterEdge, its front down to the floor.
constexpr int kCounterTop = 292, kCounterEdge = 380, kPostFloor = 458;

// Signed distance to a rounded rectangle (inside negative).
double postRoundedBox(double x, double y, double x0, double y0, double x1, double y1, double r)
{
    const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const double dx = x - cx, dy = y - cy;
    if (x > x0 + r && x < x1 - r && y > y0 && y < y1)
        return std::max(y0 - y, y - y1);
    if (y > y0 + r && y < y1 - r && x > x0 && x < x1)
        return std::max(x0 - x, x - x1);
    return std::hypot(dx, dy) - r;
}

// Oak, its grain running along x (or along y when upright), k its brightness.
std::uint32_t postOak(double x, double y, double k = 1.0, bool upright = false)
{
    const double a = upright ? y : x, b = upright ? x : y;
    const double grain = 0.5 + 0.5 * std::sin(b * 0.55 + 3.2 * std::sin(a / 57.0 + b / 13.0));
    return scaled(mix(rgba(150, 104, 62), rgba(118, 78, 44), grain * grain), k);
}

// ---------------------------------------------------------------------------------------------
// The envelope.

// The address, three wavering lines of handwriting: its ink's cover at (x, y) of the envelope.
double addressInk(double x, double y, int street)
{
    double ink = 0;
    const std::array<double, 3> ends{78, 70, 58};
    for (int line = 0; line < 3; ++line) {
        const double base = 34 + 10 * line;
        const double x0 = 14 + 6 * line, x1 = ends[static_cast<std::size_t>(line)];
        if (x < x0 || x > x1)
            continue;
        // Letters as loops: a quick wave riding on a slow one, broken between words.
        const double word = std::floor((x - x0) / 17.0);
        if (std::fmod(x - x0, 17.0) > 14.5)
            continue;
        const double wave
            = base - 3.2 * std::abs(std::sin((x + street * 5 + line * 3) * 0.62 + word)) + 0.8 * std::sin(x * 0.13 + line + street);
        ink = std::max(ink, std::clamp(1.1 - std::abs(y - wave), 0.0, 1.0));
    }
    return ink;
}

Picture letter(int street)
{
    Picture p(kLetterWidth, kLetterHeight);
    const std::uint32_t stamp = streetColour(street);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double edge = postRoundedBox(px, py, 1, 1, kLetterWidth - 1, kLetterHeight - 1, 2.5);
            if (edge > 0.5)
                continue;
            // Cream paper, faintly mottled, a shade darker towards its rim.
            std::uint32_t c = mix(rgba(242, 234, 212), rgba(226, 214, 186), 0.5 * hash01(x / 3 + street * 50, y / 3));
            c = mix(c, rgba(196, 182, 150), smooth(-5, 0, edge));
            // The flap's edges, seen through the paper: from the top corners down to the middle.
            const double flapY = 4 + (kLetterWidth / 2.0 - std::abs(px - kLetterWidth / 2.0)) * 0.5;
            if (std::abs(py - flapY) < 0.8)
                c = scaled(c, 0.9);
            // The address in blue-black ink.
            c = mix(c, rgba(34, 38, 70), addressInk(px, py, street));
            // The stamp, its white perforated margin, its colour, a white crown of three dots; a
            // grey postmark ring half over it.
            const double sx0 = 82, sy0 = 6, sx1 = 102, sy1 = 30;
            if (px > sx0 && px < sx1 && py > sy0 && py < sy1) {
                const bool perforation
                    = (px - sx0 < 1.6 || sx1 - px < 1.6 || py - sy0 < 1.6 || sy1 - py < 1.6) && std::fmod(px + py, 4.0) < 2.0;
                if (!perforation)
                    c = rgba(250, 248, 240);
                if (px > sx0 + 3 && px < sx1 - 3 && py > sy0 + 3 && py < sy1 - 3) {
                    c = mix(stamp, scaled(stamp, 0.8), hash01(x, y + street * 7) * 0.5);
                    for (int dot = -1; dot <= 1; ++dot)
                        if (std::hypot(px - (92 + 4 * dot), py - 17) < 1.6)
                            c = rgba(250, 246, 230);
                    if (px > 87 && px < 97 && std::abs(py - 21) < 1.2)
                        c = rgba(250, 246, 230);
                }
            }
            const double ring = std::abs(std::hypot(px - 80, py - 22) - 9);
            if (ring < 0.9)
                c = mix(c, rgba(90, 90, 96), 0.6);
            if (std::abs(py - 22) < 0.7 && px > 60 && px < 74)
                c = mix(c, rgba(90, 90, 96), 0.5);
            p.at(x, y) = withAlpha(c, inside(edge));
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The bins.

// The sack's mouth: an ellipse seen from a little above.
constexpr double kMouthX = kBinWidth / 2.0, kMouthY = 44, kMouthRx = 84, kMouthRy = 16;
double mouth(double x, double y) { return std::hypot((x - kMouthX) / kMouthRx, (y - kMouthY) / kMouthRy); }

// A bin, empty or with its letter standing up out of the mouth.
Picture bin(int street, bool sorted)
{
    Picture p(kBinWidth, kBinHeight);
    const std::uint32_t plateColour = streetColour(street);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The canvas sack: from the mouth down to a sagging bottom, folds running down it.
            const double bottom = 206 + 8 * std::sin(kPi * std::clamp((px - 18) / 164, 0.0, 1.0));
            const double sackSide = std::abs(px - kMouthX) - (kMouthRx - 4 - 6 * smooth(kMouthY, 200, py));
            if (py > kMouthY && py < bottom && sackSide < 0.5) {
                const double fold = 0.86 + 0.1 * std::sin(px / 9.0 + std::sin(py / 40.0)) + 0.04 * hash01(x / 2, y / 2);
                const double weave = (x + y) % 3 == 0 ? 0.97 : 1.0;
                c = scaled(rgba(190, 172, 134), fold * weave * (1 - 0.3 * smooth(150, 210, py)));
                c = withAlpha(c, inside(std::max(sackSide, py - bottom)));
            }
            // The mouth: the sack's dark inside, then (when sorted) the letter standing in it.
            const double m = mouth(px, py);
            if (m < 1) {
                c = mix(rgba(40, 30, 22), rgba(76, 62, 44), smooth(kMouthY - kMouthRy, kMouthY + kMouthRy, py));
            }
            if (sorted) {
                // The letter, upright and a little aslant, its lower edge hidden inside the sack.
                const double lx = px - kMouthX, ly = py - 30;
                const double ux = lx * std::cos(0.12) + ly * std::sin(0.12), uy = -lx * std::sin(0.12) + ly * std::cos(0.12);
                const bool inLetter = std::abs(ux) < 36 && uy > -26 && (uy < 14 || m < 1);
                if (inLetter && (py < kMouthY + 4 || m < 1)) {
                    std::uint32_t paper = mix(rgba(242, 234, 212), rgba(226, 214, 186), 0.5 * hash01(x / 3, y / 3 + street));
                    if (std::abs(ux) > 34.8 || uy < -24.8)
                        paper = rgba(180, 166, 134);
                    // Its stamp in the top right corner.
                    if (ux > 18 && ux < 31 && uy > -22 && uy < -7)
                        paper = ux > 20 && ux < 29 && uy > -20 && uy < -9 ? plateColour : rgba(250, 248, 240);
                    // A line of its address.
                    if (ux > -26 && ux < 10 && std::abs(uy + 2 - std::sin(ux * 0.6)) < 0.9)
                        paper = rgba(34, 38, 70);
                    c = paper;
                }
            }
            // The oak rim round the mouth, its front edge in front of the letter.
            if (std::abs(m - 1.04) < 0.06 * (1 + 0.6 * std::max(0.0, (py - kMouthY) / kMouthRy)))
                c = postOak(px, py, py > kMouthY ? 1.1 : 0.8);
            // The frame: two oak posts, a rail low down, two castors.
            const bool post = (px > 6 && px < 18) || (px > kBinWidth - 18 && px < kBinWidth - 6);
            if (post && py > kMouthY - 2 && py < 222)
                c = postOak(px, py, 0.95 - 0.25 * (std::fmod(px, kBinWidth - 18.0) < 9 ? 0 : 1), true);
            if (py > 200 && py < 212 && px > 6 && px < kBinWidth - 6)
                c = postOak(px, py, py < 203 ? 1.15 : 0.85);
            for (const double wheel : {22.0, kBinWidth - 22.0}) {
                const double r = std::hypot(px - wheel, py - 226);
                if (r < 12)
                    c = withAlpha(r < 4 ? rgba(170, 150, 110) : scaled(rgba(44, 40, 38), 1 - 0.3 * (r / 12)), inside(r - 11.5));
            }
            // The enamel plate on the sack's front: the street's colour inside a white rim, two
            // white lines standing for its lettering.
            const double plate = postRoundedBox(px, py, kMouthX - 48, 86, kMouthX + 48, 128, 7);
            if (plate < 0.5) {
                std::uint32_t e = plate > -3.5 ? rgba(246, 244, 236) : plateColour;
                if (plate < -3.5 && (std::abs(py - 100) < 2 || std::abs(py - 113) < 2) && std::abs(px - kMouthX) < 30 - (py > 106 ? 8 : 0))
                    e = rgba(246, 244, 236);
                // The enamel's gleam.
                if (plate < -3.5)
                    e = mix(e, rgba(255, 255, 255), 0.25 * smooth(0.6, 1.0, 1 - std::abs(py - 92) / 6));
                c = over(c, e, inside(plate));
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The room.

// The wall: sage paint above a brown dado; the rack of pigeonholes; the clock.
std::uint32_t postWall(double x, double y, int ix, int iy)
{
    std::uint32_t c = mix(rgba(150, 162, 132), rgba(128, 140, 112), 0.35 * hash01(ix / 4, iy / 4) + 0.4 * smooth(0, kCounterTop, y));
    // The rack: an oak case of seven by four pigeonholes, some with a letter waiting in them.
    constexpr double rx0 = 150, rx1 = 695, ry0 = 34, ry1 = 250;
    if (x > rx0 && x < rx1 && y > ry0 && y < ry1) {
        const double cellW = (rx1 - rx0 - 12) / 7, cellH = (ry1 - ry0 - 12) / 4;
        const double cx = x - rx0 - 6, cy = y - ry0 - 6;
        const int col = static_cast<int>(std::floor(cx / cellW)), row = static_cast<int>(std::floor(cy / cellH));
        const double inX = cx - col * cellW, inY = cy - row * cellH;
        const bool inCell = cx > 0 && cy > 0 && col < 7 && row < 4 && inX > 4 && inX < cellW - 4 && inY > 4 && inY < cellH - 2;
        if (!inCell)
            return postOak(x, y, 0.9);
        // The dark inside, lighter at the bottom where the light falls in.
        c = mix(rgba(40, 28, 18), rgba(70, 50, 32), smooth(4, cellH, inY));
        // A letter or two lying in some holes: a pale edge at the bottom.
        const double h = hash01(col, row + 11);
        if (h > 0.35 && inY > cellH - 14 - 6 * h && inX > 10 + 20 * h && inX < cellW - 10)
            c = mix(rgba(226, 218, 196), rgba(200, 190, 164), hash01(col + 3, row));
        return c;
    }
    // The clock to the right of the rack: a white face in a brass ring, its hands at ten to four.
    const double r = std::hypot(x - 772, y - 118);
    if (r < 44) {
        if (r > 38)
            return mix(rgba(190, 150, 70), rgba(130, 96, 40), smooth(38, 44, r));
        c = rgba(244, 240, 228);
        const double angle = std::atan2(y - 118, x - 772);
        for (int tick = 0; tick < 12; ++tick) {
            const double a = tick * kPi / 6;
            if (r > 30 && r < 35 && std::abs(std::remainder(angle - a, 2 * kPi)) < 0.05)
                c = rgba(40, 40, 44);
        }
        const auto hand = [&](double a, double length, double width) {
            const double dx = std::cos(a), dy = std::sin(a);
            const double along = (x - 772) * dx + (y - 118) * dy, across = std::abs(-(x - 772) * dy + (y - 118) * dx);
            return along > -3 && along < length && across < width;
        };
        // Ten to four: the hour hand short of the four, the minute hand on the ten.
        if (hand(-kPi / 2 + 2 * kPi * 3.83 / 12, 20, 2.0) || hand(-kPi / 2 + 2 * kPi * 50 / 60, 30, 1.2) || r < 3)
            c = rgba(30, 30, 34);
        return c;
    }
    return c;
}

Picture postRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c;
            if (py < kCounterTop) {
                c = postWall(px, py, x, y);
            } else if (py < kCounterEdge) {
                // The counter's top, polished planks running along it, lighter towards its front.
                const int plank = static_cast<int>((py - kCounterTop) / 22);
                c = postOak(px + plank * 131, py, 0.9 + 0.2 * smooth(kCounterTop, kCounterEdge, py));
                if (std::fmod(py - kCounterTop, 22.0) < 1.2)
                    c = scaled(c, 0.7);
                // Its front edge, rounded and catching the light.
                if (py > kCounterEdge - 8)
                    c = scaled(c, 1.25 - 0.05 * (py - (kCounterEdge - 8)));
            } else if (py < kPostFloor) {
                // The counter's front: sunk panels between stiles.
                const double stile = std::fmod(px, 140.0);
                const bool panel = stile > 16 && stile < 124 && py > kCounterEdge + 14 && py < kPostFloor - 12;
                c = postOak(px, py, panel ? 0.62 : 0.74, !panel);
                if (panel && (stile < 19 || py < kCounterEdge + 17))
                    c = scaled(c, 0.7);
                if (py > kPostFloor - 5)
                    c = rgba(40, 28, 20);
            } else {
                // The floorboards, their ends staggered.
                const int board = static_cast<int>((py - kPostFloor) / 28);
                const double shift = 210 * hash01(board, 3);
                const bool joint = std::fmod(py - kPostFloor, 28.0) < 1.5 || std::fmod(px + shift, 300.0) < 1.5;
                c = scaled(postOak(px + shift, py, 0.72), 0.9 + 0.1 * hash01(board, static_cast<int>((px + shift) / 300)));
                if (joint)
                    c = rgba(48, 32, 22);
                // The bins' shadows on the boards.
                for (const int middle : kBinMiddles) {
                    const double d = std::hypot((px - middle) / 108.0, (py - (kBinTop + 230)) / 18.0);
                    c = scaled(c, 1 - 0.45 * (1 - smooth(0.4, 1.0, d)));
                }
            }
            // The light over the counter, a little warmer in the middle.
            c = scaled(c, 1 - 0.12 * smooth(300, 520, std::abs(px - 422)));
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintPostOffice(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/PostOffice/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", postRoom());
    for (int street = 0; street < static_cast<int>(kStreets.size()); ++street) {
        const std::string name = kStreets[static_cast<std::size_t>(street)];
        ok = writePng(images + "letter_" + name + ".png", letter(street)) && ok;
        ok = writePng(images + "bin_" + name + ".png", bin(street, false)) && ok;
        ok = writePng(images + "sorted_" + name + ".png", bin(street, true)) && ok;
    }
    return ok;
}
