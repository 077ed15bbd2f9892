// The pictures of the puzzle room "HiddenPortrait", the manor's portrait hall
// seen close up through its right window, into
// GameData/_Locations/Puzzles/HiddenPortrait/Images/ where the room's image
// list names them:
//
//   background.png      the hall's wall, 845 x 768: green damask over a dark
//   oak wainscot (its
//                       dado rail at y 596), a brass picture light, and a gilt
//                       frame 340 x 440 at (252, 100) round a canvas 260 x 360
//                       at (292, 140). On the canvas the older picture that was
//                       painted over: the ferry landing by night under a moon,
//                       the far bank's roofs with one lit window, the ferry on
//                       the river with a tall man standing in it and its
//                       lantern lit, the near bank's reeds; blue all over but
//                       for the moon, the window and the lantern
//   part0.png .. part5.png
//                       the squire's portrait painted over it, cut into six
//                       pieces of 130 x 120, two to a row from the top left
//                       (part n at (292 + 130 (n % 2), 140 + 120 (n / 2))): an
//                       umber ground, a crimson curtain, the squire in a
//                       powdered wig and a black coat; every piece warm, none
//                       of it blue
//   corner.png          the over-painting's corner lifting from the canvas's
//   bottom right, 48 x 48
//                       at (504, 452): the pale back of the canvas showing in a
//                       little curl
//   bending.png         what stays of the over-painting when it has come away,
//   260 x 360 over
//                       the canvas: ragged strips along its edges, stuck under
//                       the frame's rebate, and the bottom right corner peeled
//                       back over itself, 80 across
//   folded.png          a folded note tucked in between the two canvases, 60 x
//   36 at (392, 440) note.png            the note opened out, 220 x 160 at
//   (612, 240) on the wall right of the
//                       frame: cream paper creased in four, four lines of brown
//                       ink and initials, a crumb of black sealing wax
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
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

constexpr int kHiddenPortraitW = 845, kHiddenPortraitH = 768;
// The frame's outside and the canvas inside it; the dado rail.
constexpr int kFrameX = 252, kFrameY = 100, kFrameW = 340, kFrameH = 440;
constexpr int kCanvasX = 292, kCanvasY = 140, kCanvasW = 260, kCanvasH = 360;
constexpr int kPartW = 130, kPartH = 120;
constexpr double kHiddenPortraitDadoY = 596;

// The damask: deep green with a paler diamond pattern of leaves.
std::uint32_t damask(int x, int y)
{
    const double u = std::fmod(x + 0.5, 64.0) - 32, v = std::fmod(y + 0.5, 80.0) - 40;
    const double leaf = std::abs(u) / 32 + std::abs(v) / 40;
    const double motif = smooth(0.55, 0.5, std::abs(leaf - 0.7)) + smooth(0.2, 0.1, std::hypot(u / 6, v / 9) - 0.8);
    const std::uint32_t c = mix(rgba(34, 62, 44), rgba(52, 86, 60), std::clamp(motif, 0.0, 1.0) * 0.6);
    return scaled(c, 0.92 + 0.12 * hash01(x / 2, y / 2));
}

// Dark oak, its grain upright, in panels 140 wide.
std::uint32_t hiddenPortraitOak(int x, int y)
{
    const double grain = 0.5 + 0.5 * std::sin(x * 0.9 + 4 * std::sin(y * 0.02 + x * 0.05));
    std::uint32_t c = mix(rgba(78, 50, 30), rgba(60, 38, 22), grain * 0.8 + hash01(x, y / 6) * 0.2);
    const int inPanel = (x + 30) % 140;
    if (inPanel < 6 || inPanel > 133 || (y > 630 && y < 636) || y > 740)
        c = scaled(c, 0.7);
    return c;
}

// Gilt, lit by t (0 dark, 1 bright).
std::uint32_t hiddenPortraitGilt(double t) { return mix(rgba(110, 78, 30), rgba(232, 196, 110), std::clamp(t, 0.0, 1.0)); }

// The older picture at (px, py) of the canvas: the ferry landing by night.
std::uint32_t ferryLanding(double px, double py)
{
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    std::uint32_t c;
    const double bank = 182 + 8 * std::sin(px / 17) + (std::fmod(px, 46.0) < 24 ? -14 : 0);
    if (py < bank) {
        // The sky, deep blue over a paler horizon, a few stars; the moon.
        c = mix(rgba(20, 28, 78), rgba(52, 74, 140), smooth(0, 190, py));
        if (hash01(ix, iy) > 0.992)
            c = rgba(200, 206, 230);
        const double moon = std::hypot(px - 130, py - 36) - 16;
        if (moon < 0.5)
            c = mix(c, rgba(228, 226, 196), inside(moon));
    } else if (py < 206) {
        // The far bank's roofs, one window lit.
        c = rgba(14, 22, 46);
        if (px > 56 && px < 64 && py > 192 && py < 200)
            c = rgba(236, 196, 96);
    } else if (py < 322) {
        // The river, its ripples and the moon's path on it.
        c = mix(rgba(30, 52, 108), rgba(24, 44, 96), smooth(206, 322, py));
        if (std::fmod(py + 3 * std::sin(px / 11), 9.0) < 1.2)
            c = mix(c, rgba(70, 96, 160), 0.6);
        if (std::abs(px - 130) < 6 + (py - 206) / 10 && hash01(ix / 3, iy / 2) > 0.5)
            c = mix(c, rgba(180, 186, 200), 0.5);
    } else {
        // The near bank and its reeds.
        c = rgba(18, 32, 62);
        if (std::fmod(px * 1.7 + py * 0.3, 13.0) < 1.5)
            c = rgba(26, 46, 70);
    }
    // The ferry: a dark hull, the tall man standing in its stern, the lantern on
    // its pole.
    const double hull = std::max({py - 276, 254 - py, std::abs(px - 132) - 44 + (py - 254) * 0.8});
    if (hull < 0.5)
        c = mix(c, rgba(36, 26, 30), inside(hull));
    const double man
        = std::min(std::hypot(px - 152, py - 212) - 6, std::max(std::abs(px - 152) - 6, std::abs(py - 236) - 18));
    if (man < 0.5)
        c = mix(c, rgba(10, 12, 22), inside(man));
    if (std::abs(px - 104) < 1.2 && py > 222 && py < 256)
        c = rgba(30, 24, 26);
    const double glow = std::hypot(px - 104, py - 222);
    if (glow < 14)
        c = mix(c, rgba(250, 210, 110), smooth(14, 3, glow));
    return c;
}

// The squire's portrait at (px, py) of the canvas.
std::uint32_t squire(double px, double py)
{
    const int ix = static_cast<int>(px), iy = static_cast<int>(py);
    // The umber ground, a crimson curtain at the top left.
    std::uint32_t c = mix(rgba(104, 70, 40), rgba(70, 46, 28), smooth(0, 360, py + std::abs(px - 130)));
    if (px < 78 - py * 0.12 && py < 230) {
        const double fold = 0.5 + 0.5 * std::sin(px / 6 + py / 40);
        c = mix(rgba(120, 24, 28), rgba(170, 40, 40), fold);
    }
    // The coat's shoulders and body, black with a gleam; its gold buttons.
    const double shoulders = 168 + std::pow(std::abs(px - 130) / 40, 2) * 6;
    if (py > shoulders && std::abs(px - 130) < 96 + (py - 170) * 0.2) {
        c = mix(rgba(34, 26, 22), rgba(62, 48, 40), 0.5 + 0.5 * std::sin(px / 14));
        for (int b = 0; b < 5; ++b)
            if (std::hypot(px - 142, py - (214 + 28 * b)) < 4)
                c = rgba(214, 170, 80);
    }
    // The white cravat under the chin.
    if (py > 150 && py < 214 && std::abs(px - 130) < 22 - (py - 150) * 0.3)
        c = mix(rgba(236, 228, 210), rgba(196, 186, 168), hash01(ix / 2, iy / 3));
    // The powdered wig, then the face on it: ruddy, the eyes and the mouth drawn
    // in.
    if (std::hypot((px - 130) / 46, (py - 104) / 56) < 1)
        c = mix(rgba(214, 208, 196), rgba(176, 170, 160), 0.5 + 0.5 * std::sin(py / 4));
    if (std::hypot((px - 130) / 30, (py - 114) / 40) < 1) {
        c = mix(rgba(226, 168, 136), rgba(196, 128, 100), smooth(100, 150, py) * 0.6 + std::abs(px - 130) / 80);
        if (std::hypot(px - 119, py - 104) < 3 || std::hypot(px - 141, py - 104) < 3)
            c = rgba(50, 34, 28);
        if (std::abs(py - 134) < 1.5 && std::abs(px - 130) < 9)
            c = rgba(140, 60, 54);
    }
    // The varnish, yellowed, and its craquelure.
    c = mix(c, rgba(150, 110, 40), 0.12);
    if (hash01(ix / 5 + iy / 7, iy / 5) > 0.97)
        c = scaled(c, 0.8);
    return c;
}

Picture hiddenPortraitBackground()
{
    Picture p(kHiddenPortraitW, kHiddenPortraitH);
    for (int y = 0; y < kHiddenPortraitH; ++y)
        for (int x = 0; x < kHiddenPortraitW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = py < kHiddenPortraitDadoY ? damask(x, y) : hiddenPortraitOak(x, y);
            if (py >= kHiddenPortraitDadoY && py < kHiddenPortraitDadoY + 12)
                c = mix(rgba(96, 64, 38), rgba(58, 38, 22), (py - kHiddenPortraitDadoY) / 12);
            // The picture light's warm pool on the wall and the frame.
            const double pool = std::hypot((px - 422) / 260, (py - 200) / 320);
            if (pool < 1)
                c = mix(c, rgba(230, 200, 140), 0.18 * (1 - pool));
            // The frame's shadow to the lower right.
            if (px >= kFrameX + 8 && px < kFrameX + kFrameW + 8 && py >= kFrameY + 10 && py < kFrameY + kFrameH + 10)
                c = scaled(c, 0.6);
            // The frame: gilt, moulded in three steps lit from the top left.
            const double fx = px - kFrameX, fy = py - kFrameY;
            if (fx >= 0 && fx < kFrameW && fy >= 0 && fy < kFrameH) {
                const double edge = std::min({fx, fy, kFrameW - fx, kFrameH - fy});
                const bool litSide = fx < kFrameW - fy * kFrameW / kFrameH;
                const double step = std::fmod(edge, 13.0) / 13.0;
                c = hiddenPortraitGilt((litSide ? 0.75 : 0.4) + 0.35 * std::sin(step * 3.14159) - (edge > 36 ? 0.3 : 0));
                if (hash01(x / 3, y / 3) > 0.9)
                    c = scaled(c, 0.85);
            }
            const double cx = px - kCanvasX, cy = py - kCanvasY;
            if (cx >= 0 && cx < kCanvasW && cy >= 0 && cy < kCanvasH)
                c = ferryLanding(cx, cy);
            // The picture light: a brass hood on its arm above the frame.
            if (px > 362 && px < 482 && py > 70 && py < 86)
                c = mix(rgba(150, 110, 50), rgba(220, 180, 100), smooth(70, 78, py) - smooth(78, 86, py) + 0.3);
            if (std::abs(px - 422) < 3 && py >= 86 && py < kFrameY)
                c = rgba(120, 90, 40);
            p.at(x, y) = c;
        }
    return p;
}

// Piece n of the squire's portrait, its edges darkened where the paint cracked
// away.
Picture part(int n)
{
    Picture p(kPartW, kPartH);
    const int x0 = (n % 2) * kPartW, y0 = (n / 2) * kPartH;
    for (int y = 0; y < kPartH; ++y)
        for (int x = 0; x < kPartW; ++x) {
            std::uint32_t c = squire(x0 + x + 0.5, y0 + y + 0.5);
            const int edge = std::min({x, y, kPartW - 1 - x, kPartH - 1 - y});
            if (edge < 2)
                c = scaled(c, 0.6 + 0.15 * edge);
            p.at(x, y) = c;
        }
    return p;
}

// The curl of the lifted corner: the canvas's back in the triangle below the
// fold line x + y = size (of a box size x size, the corner at its bottom
// right), shaded towards the fold.
std::uint32_t curl(double px, double py, double size)
{
    const double fold = px + py - size;
    if (fold < -0.5)
        return 0;
    const double t = std::clamp(fold / size, 0.0, 1.0);
    return withAlpha(mix(rgba(170, 150, 116), rgba(236, 222, 190), t), inside(-fold));
}

Picture corner()
{
    Picture p(48, 48);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = curl(px, py, 48);
            // A thin shadow on the paint along the fold.
            const double fold = px + py - 48;
            if (fold < -0.5 && fold > -4)
                c = withAlpha(rgba(20, 12, 8), 0.5);
            p.at(x, y) = c;
        }
    return p;
}

Picture bending()
{
    Picture p(kCanvasW, kCanvasH);
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Ragged strips along the edges: 5 to 13 wide.
            const double edge = std::min({px, py, kCanvasW - px, kCanvasH - py});
            const double along = (px < 14 || kCanvasW - px < 14) ? py : px;
            const double width = 9 + 3 * std::sin(along / 5.3) + 2 * hash01(static_cast<int>(along / 3), 7) - 1;
            std::uint32_t c = 0;
            if (edge < width)
                c = withAlpha(scaled(squire(px, py), 0.85), inside(edge - width));
            // The bottom right corner peeled back over itself: its back in the
            // triangle, the bare canvas it left in the corner behind it, a shadow
            // under the fold.
            const double cx = px - (kCanvasW - 80), cy = py - (kCanvasH - 80);
            if (cx >= 0 && cy >= 0) {
                const std::uint32_t back = curl(cx, cy, 80);
                if (back)
                    c = back;
                else if (cx + cy > 70)
                    c = withAlpha(rgba(20, 12, 8), 0.5);
            }
            p.at(x, y) = c;
        }
    return p;
}

// Cream paper of the note at (px, py), creased at the middles, darker at the
// edges.
std::uint32_t hiddenPortraitPaper(double px, double py, double w, double h, int x, int y)
{
    std::uint32_t c = mix(rgba(238, 228, 200), rgba(220, 206, 172),
        hash01(x / 4, y / 4) * 0.5 + smooth(0.3, 0.5, std::max(std::abs(px / w - 0.5), std::abs(py / h - 0.5))));
    if (std::abs(px - w / 2) < 1 || std::abs(py - h / 2) < 1)
        c = scaled(c, 0.86);
    return c;
}

Picture hiddenPortraitFolded()
{
    Picture p(60, 36);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = scaled(hiddenPortraitPaper(px, py, 60, 36, x, y), 0.9);
            if (x == 0 || y == 0 || x == 59 || y == 35)
                c = scaled(c, 0.7);
            // The black wax that sealed it, broken.
            if (std::hypot(px - 30, py - 18) < 5)
                c = rgba(24, 20, 22);
            p.at(x, y) = c;
        }
    return p;
}

Picture note()
{
    constexpr int w = 220, h = 160;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = hiddenPortraitPaper(px, py, w, h, x, y);
            if (x < 2 || y < 2 || x > w - 3 || y > h - 3)
                c = scaled(c, 0.7);
            // Four lines of a hurried hand in brown ink, the last short; the initials
            // under them.
            for (int line = 0; line < 4; ++line) {
                const double base = 36 + 24 * line, end = line == 3 ? 120 : 196 - 10 * (line % 2);
                if (px > 22 && px < end) {
                    const double wave = base + 5 * std::sin(px * 0.9 + line) * (0.6 + 0.4 * std::sin(px / 7.0));
                    if (std::abs(py - wave) < 1.1 && std::fmod(px + line * 13, 37.0) > 4)
                        c = rgba(82, 50, 30);
                }
            }
            if (px > 150 && px < 196 && std::abs(py - (138 + 6 * std::sin(px / 3))) < 1.3)
                c = rgba(82, 50, 30);
            // A crumb of black sealing wax at the top.
            if (std::hypot((px - 110) / 14, (py - 10) / 8) < 1)
                c = rgba(24, 20, 22);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintHiddenPortrait(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/HiddenPortrait/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", hiddenPortraitBackground());
    for (int n = 0; n < 6; ++n)
        ok = writePng(images + "part" + std::to_string(n) + ".png", part(n)) && ok;
    ok = writePng(images + "corner.png", corner()) && ok;
    ok = writePng(images + "bending.png", bending()) && ok;
    ok = writePng(images + "folded.png", hiddenPortraitFolded()) && ok;
    ok = writePng(images + "note.png", note()) && ok;
    return ok;
}
