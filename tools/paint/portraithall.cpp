// The pictures of the puzzle room "PortraitHall", the hall of the manor on the village green seen
// from inside, into GameData/_Locations/Puzzles/PortraitHall/Images/ where the room's image list
// names them:
//
//   background.png      the hall, 845 x 768: green damask above a dark wainscot, oak boards
//                       with a red runner; the great gilt frame at (250, 40), 280 x 310, its
//                       canvas (272, 62) to (508, 328) bare varnish; a lit sconce at the left;
//                       the console table under the frame, its top at y 448 from x 270 to 510
//   port1.png           the three sitters who take turns in the great frame, 236 x 266 each,
//   port2.png           over its canvas: a gentleman in a scarlet coat, a lady in a blue gown,
//   port3.png           a young squire in a hunting green (their coats fill the lower half)
//   young_lady.png      the small oval portrait in its gilt oval, 130 x 170: a fair young lady in
//                       white holding a posy of a red rose, a white lily and lavender
//   vase.png            the blue-and-white vase on the console, 70 x 96, its mouth at the top
//   rose_lying.png      the three flowers as they lie on the floor and as the player carries
//   lily_lying.png      them, stems to the left: 110 x 34, 120 x 40, 120 x 36
//   lavender_lying.png
//   rose_vase.png       the same three standing in the vase, 70 x 150 each, every stem ending
//   lily_vase.png       at (35, 150), which the vase's neck hides: the rose leans left, the lily
//   lavender_vase.png   stands tall, the lavender leans right
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

using tone::ellipse;
using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kPortraitW = 845, kPortraitH = 768;
constexpr double kPortraitFrameX0 = 250, kPortraitFrameY0 = 40, kPortraitFrameX1 = 530, kPortraitFrameY1 = 350, kGilt = 22;
constexpr double kDadoY = 470, kPortraitFloorY = 590;
constexpr double kConsoleX0 = 270, kConsoleX1 = 510, kConsoleTop = 448;

// Distance from a point to the segment (ax, ay) - (bx, by).
double portraitSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Gilding: a warm gold that catches the light along its mouldings.
std::uint32_t portraitGilt(double across, double along)
{
    const double bead = 0.5 + 0.5 * std::sin(across * 0.7);
    const double wear = hash01(static_cast<int>(along / 6), static_cast<int>(across / 3));
    return mix(rgba(214, 170, 70), rgba(122, 88, 30), bead * 0.6 + wear * 0.25);
}

// Polished mahogany, its grain along x.
std::uint32_t mahogany(double px, double py)
{
    const double grain = 0.5 + 0.5 * std::sin(py * 1.3 + 2.5 * std::sin(px * 0.02 + py * 0.1));
    return mix(rgba(110, 46, 28), rgba(72, 28, 16), grain * 0.7);
}

// The hall's wall, wainscot and floor at a pixel.
std::uint32_t portraitHall(double px, double py)
{
    std::uint32_t c;
    if (py < kDadoY) {
        // Damask: a lighter diamond of leaves on deep green, 48 pixels a repeat.
        const double u = std::fmod(px, 48.0) - 24, v = std::fmod(py, 48.0) - 24;
        const double leaf = std::abs(u) + std::abs(v);
        c = rgba(40, 66, 52);
        if (leaf < 16 && leaf > 10)
            c = rgba(56, 88, 68);
        if (std::hypot(u, v) < 3)
            c = rgba(60, 94, 72);
        // The picture rail near the ceiling, and the ceiling's shadow above it.
        if (py < 20)
            c = scaled(c, 0.55 + py * 0.0125);
        else if (py < 26)
            c = rgba(96, 62, 34);
    } else if (py < kPortraitFloorY) {
        // The dado rail, then panels of dark oak with their mouldings.
        c = rgba(78, 50, 30);
        if (py < kDadoY + 10)
            c = py < kDadoY + 3 ? rgba(112, 76, 46) : rgba(64, 40, 24);
        else if (py > kPortraitFloorY - 12)
            c = rgba(52, 32, 18);
        else {
            const double u = std::fmod(px, 140.0);
            if (u < 10 || u > 130 || py < kDadoY + 20 || py > kPortraitFloorY - 22)
                c = rgba(70, 44, 26);
            if (std::abs(u - 10) < 1.5 || std::abs(u - 130) < 1.5)
                c = rgba(96, 64, 40);
        }
    } else {
        // Oak boards running across, 26 high, their joints staggered.
        const int board = static_cast<int>((py - kPortraitFloorY) / 26);
        const double joint = std::fmod(px + board * 173.0, 300.0);
        c = mix(rgba(118, 80, 46), rgba(92, 60, 34), hash01(board, static_cast<int>((px + board * 173.0) / 300)));
        if (std::fmod(py - kPortraitFloorY, 26.0) < 2 || joint < 2)
            c = rgba(60, 38, 22);
        // The red runner along the hall, its border gold.
        if (px > 60 && px < 785 && py > 636 && py < 740) {
            const bool border = px < 76 || px > 769 || py < 652 || py > 724;
            c = border ? rgba(170, 130, 60) : mix(rgba(140, 28, 30), rgba(112, 20, 24), 0.5 + 0.5 * std::sin(px * 0.2) * std::sin(py * 0.2));
        }
    }
    return c;
}

Picture portraitRoom()
{
    Picture p(kPortraitW, kPortraitH);
    for (int y = 0; y < kPortraitH; ++y)
        for (int x = 0; x < kPortraitW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = portraitHall(px, py);
            // The sconce's glow on the wall, then its brass plate, arm and candle.
            const double glow = std::hypot(px - 120, py - 190);
            if (py < kDadoY && glow < 160)
                c = mix(c, rgba(150, 130, 80), smooth(160, 0, glow) * 0.4);
            if (std::abs(px - 120) < 10 && py > 230 && py < 290)
                c = rgba(170, 130, 60);
            if (std::abs(py - 250) < 3 && px > 100 && px < 140)
                c = rgba(150, 112, 50);
            if (std::abs(px - 120) < 6 && py > 196 && py < 246)
                c = rgba(236, 226, 200);
            c = over(c, rgba(255, 214, 120), inside(ellipse(px, py, 120, 184, 5, 11)));
            // The great frame: a shadow on the wall, its gilt border, its canvas's bare varnish.
            if (px > kPortraitFrameX0 + 6 && px < kPortraitFrameX1 + 8 && py > kPortraitFrameY0 + 6 && py < kPortraitFrameY1 + 8)
                c = scaled(c, 0.6);
            if (px > kPortraitFrameX0 && px < kPortraitFrameX1 && py > kPortraitFrameY0 && py < kPortraitFrameY1) {
                const double edge = std::min({px - kPortraitFrameX0, kPortraitFrameX1 - px, py - kPortraitFrameY0, kPortraitFrameY1 - py});
                c = edge < kGilt ? portraitGilt(edge, px + py) : mix(rgba(46, 34, 24), rgba(28, 20, 14), (py - kPortraitFrameY0) / 310);
            }
            // The small oval's shadow, where its portrait hangs (at (620, 110), 130 x 170).
            if (py < kDadoY)
                c = scaled(c, 1 - 0.4 * inside(ellipse(px, py, 696, 206, 65, 85)));
            // The console table: its top, its apron and two tapered legs down to the floor.
            if (px > kConsoleX0 && px < kConsoleX1 && py > kConsoleTop && py < kConsoleTop + 12)
                c = py < kConsoleTop + 3 ? rgba(140, 70, 44) : mahogany(px, py);
            if (px > kConsoleX0 + 10 && px < kConsoleX1 - 10 && py >= kConsoleTop + 12 && py < kConsoleTop + 34)
                c = scaled(mahogany(px, py), 0.85);
            for (const double leg : {kConsoleX0 + 24, kConsoleX1 - 24}) {
                const double half = 7 - (py - kConsoleTop - 34) / 40;
                if (py >= kConsoleTop + 34 && py < kPortraitFloorY + 30 && std::abs(px - leg) < half)
                    c = scaled(mahogany(px, py), 0.8);
            }
            // The console's shadow on the boards.
            if (py > kPortraitFloorY + 26 && py < kPortraitFloorY + 40 && px > kConsoleX0 && px < kConsoleX1)
                c = scaled(c, 0.75);
            p.at(x, y) = c;
        }
    return p;
}

enum class PortraitSitter { Gentleman, Lady, Squire };

// A sitter of the great frame, 236 x 266: a dark ground lit from the left, the head and
// shoulders, the coat or gown filling the lower half.
Picture portrait(PortraitSitter who)
{
    Picture p(236, 266);
    std::uint32_t coat = rgba(168, 32, 30), hair = rgba(210, 206, 196), ground = rgba(52, 40, 30);
    if (who == PortraitSitter::Lady) {
        coat = rgba(44, 72, 160);
        hair = rgba(92, 58, 32);
        ground = rgba(40, 34, 40);
    } else if (who == PortraitSitter::Squire) {
        coat = rgba(40, 106, 50);
        hair = rgba(150, 96, 40);
        ground = rgba(34, 40, 30);
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = mix(scaled(ground, 1.5), ground, std::clamp(px / 236 + py / 400, 0.0, 1.0));
            // The coat: shoulders from y 150, falling wider to the bottom edge; a lady's gown has
            // a lace collar, the gentlemen a white stock at the throat.
            const double shoulders = 150 + std::pow(std::abs(px - 118) / 118, 2) * 40;
            if (py > shoulders)
                c = scaled(coat, 0.85 + 0.15 * std::sin(px * 0.08 + py * 0.02));
            const double neck = ellipse(px, py, 118, 150, 24, 16);
            if (neck < 0)
                c = who == PortraitSitter::Lady ? rgba(232, 220, 204) : rgba(240, 238, 230);
            // The head, lit from the left, and the hair: a lady's falls behind it to her
            // shoulders, a gentleman's sits on top of it.
            if (who == PortraitSitter::Lady)
                c = over(c, hair, inside(ellipse(px, py, 118, 100, 46, 56)));
            const double head = ellipse(px, py, 118, 96, 32, 42);
            const std::uint32_t skin = mix(rgba(236, 196, 168), rgba(196, 150, 120), std::clamp((px - 86) / 64, 0.0, 1.0));
            c = over(c, skin, inside(head));
            if (py < 80)
                c = over(c, hair, inside(ellipse(px, py, 118, who == PortraitSitter::Lady ? 68 : 74, 35, 28)));
            // Eyes and mouth.
            if (ellipse(px, py, 106, 96, 4, 2.5) < 0 || ellipse(px, py, 130, 96, 4, 2.5) < 0)
                c = rgba(50, 36, 30);
            if (ellipse(px, py, 118, 120, 8, 2.5) < 0)
                c = rgba(160, 80, 70);
            // The varnish's craquelure, faint.
            if (hash01(x / 3, y / 3) > 0.993)
                c = scaled(c, 0.8);
            p.at(x, y) = c;
        }
    return p;
}

// The flowers' heads, for the young lady's posy and the flowers themselves: each gives the signed
// distance to its edge and sets c to its colour there. A red rose of radius r about (cx, cy)...
double roseHead(double px, double py, double cx, double cy, double r, std::uint32_t& c)
{
    const double d = std::hypot(px - cx, py - cy);
    const double swirl = 0.5 + 0.5 * std::sin(std::atan2(py - cy, px - cx) * 3 + d * 0.9);
    c = mix(rgba(206, 30, 44), rgba(130, 12, 26), swirl * 0.8);
    return d - r;
}

// ...a white lily of six petals with its yellow heart...
double lilyHead(double px, double py, double cx, double cy, double r, std::uint32_t& c)
{
    const double a = std::atan2(py - cy, px - cx), d = std::hypot(px - cx, py - cy);
    const double petal = r * (0.55 + 0.45 * std::abs(std::cos(a * 3)));
    c = d < r * 0.22 ? rgba(236, 200, 60) : mix(rgba(252, 252, 246), rgba(214, 216, 208), d / r);
    return d - petal;
}

// ...and a spike of lavender from (ax, ay) to (bx, by), its florets narrowing towards the tip.
double lavenderSpike(double px, double py, double ax, double ay, double bx, double by, double r, std::uint32_t& c)
{
    // Florets along the spike: small buds every 5 pixels.
    const double len = std::hypot(bx - ax, by - ay);
    double best = 1e9;
    for (double t = 0; t <= len; t += 5) {
        const double fx = ax + (bx - ax) * t / len, fy = ay + (by - ay) * t / len;
        const double side = (static_cast<int>(t / 5) % 2 ? 1 : -1) * r * 0.5;
        best = std::min(best, std::hypot(px - fx - side, py - fy) - r * (1 - 0.4 * t / len));
    }
    c = mix(rgba(150, 110, 210), rgba(96, 64, 156), 0.5 + 0.5 * std::sin(px + py));
    return best;
}

// The small oval: gilt rim, a pale ground, a fair young lady in white with her posy.
Picture youngLady()
{
    Picture p(130, 170);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double outer = ellipse(px, py, 65, 85, 64, 84), inner = ellipse(px, py, 65, 85, 53, 73);
            if (outer > 0.5)
                continue;
            std::uint32_t c = mix(rgba(214, 200, 184), rgba(170, 150, 140), py / 170);
            // Her white dress from the shoulders down, her head and her fair hair.
            const double shoulders = 110 + std::pow(std::abs(px - 65) / 50, 2) * 20;
            if (py > shoulders)
                c = mix(rgba(250, 248, 240), rgba(210, 210, 206), std::abs(px - 65) / 60);
            c = over(c, rgba(240, 206, 180), inside(ellipse(px, py, 65, 80, 17, 22)));
            if (py < 76)
                c = over(c, rgba(226, 196, 110), inside(ellipse(px, py, 65, 68, 21, 18)));
            if (ellipse(px, py, 59, 80, 2, 1.5) < 0 || ellipse(px, py, 71, 80, 2, 1.5) < 0)
                c = rgba(60, 50, 50);
            // The posy at her waist: a rose, a lily, lavender.
            std::uint32_t f = c;
            if (double d = lavenderSpike(px, py, 82, 138, 90, 106, 3.5, f); d < 0)
                c = f;
            if (double d = lilyHead(px, py, 65, 130, 12, f); d < 0)
                c = f;
            if (double d = roseHead(px, py, 48, 138, 9, f); d < 0)
                c = f;
            // The gilt oval over all.
            if (inner > -0.5)
                c = over(c, portraitGilt(outer, std::atan2(py - 85, px - 65) * 60), inside(-inner));
            p.at(x, y) = withAlpha(c, inside(outer));
        }
    return p;
}

// The vase, 70 x 96: a narrow neck with a lip, round shoulders, a foot; white porcelain with a
// blue band of leaves, shaded from the left.
Picture vase()
{
    Picture p(70, 96);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double half;
            if (py < 6)
                half = 17;
            else if (py < 22)
                half = 12;
            else if (py < 50)
                half = 12 + 23 * std::sin((py - 22) / 28 * std::numbers::pi / 2);
            else
                half = 35 - (py - 50) * 0.28;
            const double d = std::abs(px - 35) - half;
            if (d > 0.5)
                continue;
            const double shade = std::clamp(0.55 + 0.45 * std::cos((px - 26) / 40 * std::numbers::pi / 2), 0.3, 1.0);
            std::uint32_t c = rgba(242, 244, 248);
            if (py > 46 && py < 70 && std::sin(px * 0.6 + std::sin(py * 0.5) * 2) > 0.1)
                c = rgba(40, 70, 160);
            if (py < 6 || std::abs(py - 44) < 1.5 || std::abs(py - 72) < 1.5)
                c = rgba(50, 80, 170);
            p.at(x, y) = withAlpha(scaled(c, shade), inside(d));
        }
    return p;
}

enum class Flower { Rose, Lily, Lavender };

// A green stem with a leaf or two, from (ax, ay) to (bx, by); the share of the pixel inside it.
double stem(double px, double py, double ax, double ay, double bx, double by, std::uint32_t& c)
{
    const double d = portraitSegment(px, py, ax, ay, bx, by) - 1.8;
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    const double leaf = ellipse(px, py, mx + 6, my + 2, 8, 3.5);
    c = leaf < d ? rgba(60, 120, 50) : rgba(70, 132, 56);
    return std::min(d, leaf);
}

// The flower lying on its side, stem to the left, w x h.
Picture portraitLying(Flower kind, int w, int h)
{
    Picture p(w, h);
    const double cy = h / 2.0, head = w - h / 2.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0, f = 0;
            double cover = inside(stem(px, py, 3, cy + 2, head - 4, cy, f));
            if (cover > 0)
                c = f;
            double d = 1;
            if (kind == Flower::Rose)
                d = roseHead(px, py, head, cy, h / 2.0 - 3, f);
            else if (kind == Flower::Lily)
                d = lilyHead(px, py, head - 2, cy, h / 2.0 - 1, f);
            else
                d = lavenderSpike(px, py, head - 40, cy, w - 4, cy - 2, 7, f);
            if (inside(d) > 0) {
                c = cover > 0 ? over(c, f, inside(d)) : f;
                cover = std::max(cover, inside(d));
            }
            if (cover > 0)
                p.at(x, y) = withAlpha(c, cover);
        }
    return p;
}

// The flower standing in the vase, 70 x 150, its stem ending at (35, 150).
Picture inVase(Flower kind)
{
    Picture p(70, 150);
    double hx = 35, hy = 16;
    if (kind == Flower::Rose)
        hx = 16, hy = 24;
    else if (kind == Flower::Lavender)
        hx = 56, hy = 50;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0, f = 0;
            double cover = inside(stem(px, py, 35, 150, hx, hy, f));
            if (cover > 0)
                c = f;
            double d = 1;
            if (kind == Flower::Rose)
                d = roseHead(px, py, hx, hy, 14, f);
            else if (kind == Flower::Lily)
                d = lilyHead(px, py, hx, hy, 17, f);
            else
                d = lavenderSpike(px, py, hx, hy, 62, 8, 5, f);
            if (inside(d) > 0) {
                c = cover > 0 ? over(c, f, inside(d)) : f;
                cover = std::max(cover, inside(d));
            }
            if (cover > 0)
                p.at(x, y) = withAlpha(c, cover);
        }
    return p;
}

} // namespace

bool paintPortraitHall(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/PortraitHall/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", portraitRoom());
    ok = writePng(images + "port1.png", portrait(PortraitSitter::Gentleman)) && ok;
    ok = writePng(images + "port2.png", portrait(PortraitSitter::Lady)) && ok;
    ok = writePng(images + "port3.png", portrait(PortraitSitter::Squire)) && ok;
    ok = writePng(images + "young_lady.png", youngLady()) && ok;
    ok = writePng(images + "vase.png", vase()) && ok;
    ok = writePng(images + "rose_lying.png", portraitLying(Flower::Rose, 110, 34)) && ok;
    ok = writePng(images + "lily_lying.png", portraitLying(Flower::Lily, 120, 40)) && ok;
    ok = writePng(images + "lavender_lying.png", portraitLying(Flower::Lavender, 120, 36)) && ok;
    ok = writePng(images + "rose_vase.png", inVase(Flower::Rose)) && ok;
    ok = writePng(images + "lily_vase.png", inVase(Flower::Lily)) && ok;
    ok = writePng(images + "lavender_vase.png", inVase(Flower::Lavender)) && ok;
    return ok;
}
