// The pictures of the puzzle room "StoneCircle", the ring of standing stones on the far rise of
// the village green seen close up, into GameData/_Locations/Puzzles/StoneCircle/Images/ where
// the room's image list names them:
//
//   background.png   the stones, 845 x 768: a ring of grey stones on the grassy rise under the
//                    evening sky, the tallest (the king stone) at the back in the middle with a
//                    little owl perched on its top, its yellow eyes wide open; a branch of a
//                    rowan reaching in at the top right
//   eye_close.png    the owl's eyes closing: four frames of 64 x 32 in a row, its lids coming
//                    down from a third of the way to shut
//   eye_open.png     its eyes opening: four frames, from shut to three quarters open (the
//                    background has them wide open)
//   LEAF1.png ...    the six rowan leaves that hang from the branch, each on its stalk, which
//   LEAF6.png        the room swings about the stalk's top
//   seal.png         a brass desk seal lying in the grass at the king stone's foot, its face
//                    black with sealing wax, 48 x 28
//
// The owl's eyes are at (416, 102) and (444, 102), 11 across the iris; the eye frames go at
// (398, 86). Each leaf's picture is 24 wide with its stalk's top at (12, 1).
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kStoneWidth = 845, kStoneHeight = 768;
// The far fields' edge and the rise's crest behind the ring.
constexpr double kStoneHorizon = 300;
// The owl: its head's middle and radius, its body below, its eyes and their iris radius.
constexpr double kOwlX = 430, kStoneHeadY = 104, kHeadR = 34, kBodyY = 152, kBodyRx = 36, kBodyRy = 44;
constexpr double kEyeLeftX = 416, kEyeRightX = 444, kEyeY = 102, kIris = 11;
// Where the eye frames go: their top left in the room.
constexpr int kEyeFrameX = 398, kEyeFrameY = 86, kEyeFrameW = 64, kEyeFrameH = 32;
// The rowan branch at the top right: from the right edge to its tip, and the points its six
// leaves hang from (their stalks' tops).
constexpr double kStoneBranchX0 = 845, kStoneBranchY0 = 22, kBranchX1 = 560, kBranchY1 = 56;
double branchY(double x) { return kStoneBranchY0 + (kBranchY1 - kStoneBranchY0) * (kStoneBranchX0 - x) / (kStoneBranchX0 - kBranchX1); }
constexpr std::array<double, 6> kLeafX{592, 632, 672, 716, 760, 808};
constexpr std::array<int, 6> kLeafLength{58, 64, 54, 66, 60, 52};

// The sky, the far fields and the rise's grass.
std::uint32_t stoneLand(double px, double py)
{
    if (py < kStoneHorizon - 8 - 10 * std::sin(px / 90)) {
        // The evening sky over the green, deep blue overhead and rose at the horizon.
        std::uint32_t sky = mix(rgba(54, 62, 118), rgba(226, 164, 142), smooth(20, kStoneHorizon, py));
        // A few thin clouds low down, lit from below.
        const double cloud = std::exp(-std::pow((py - 150 - 20 * std::sin(px / 140)) / 22, 2))
            * (0.5 + 0.5 * std::sin(px / 53 + 1.1)) * (0.7 + 0.3 * std::sin(px / 17 + py / 11));
        return mix(sky, rgba(240, 186, 170), 0.5 * cloud);
    }
    if (py < kStoneHorizon + 24) {
        // The far fields in strips, hedges between them.
        const double strip = std::sin(px / 70 + py / 6);
        std::uint32_t c = mix(rgba(70, 96, 70), rgba(96, 112, 76), 0.5 + 0.5 * strip);
        if (std::abs(std::fmod(px + 3 * py, 120.0)) < 3)
            c = rgba(40, 62, 46);
        return c;
    }
    // The rise's grass, tufted, darker towards the front.
    const double depth = smooth(kStoneHorizon + 24, kStoneHeight, py);
    const std::uint32_t c = mix(rgba(104, 134, 76), rgba(58, 98, 42), depth);
    const double tuft = hash01(static_cast<int>(px) / 3, static_cast<int>(py) / (2 + static_cast<int>(6 * depth)));
    return scaled(c, 0.86 + 0.22 * tuft);
}

// One standing stone: its base's middle, height, half width at the base and at the top, and a
// lean (the top's shift sideways).
struct Stone {
    double x, base, height, halfBase, halfTop, lean;
};

// The ring seen from the side, the back stones first. The king stone (index 0) stands at the
// back in the middle; none of the front stones hides it.
const std::array<Stone, 9> kStones{{
    {430, 412, 222, 50, 36, -4},
    {205, 430, 120, 34, 24, 6},
    {660, 432, 130, 36, 26, -5},
    {110, 478, 140, 40, 28, 8},
    {752, 476, 136, 40, 30, -6},
    {90, 560, 170, 48, 34, -10},
    {780, 556, 160, 46, 34, 9},
    {250, 626, 196, 56, 40, 6},
    {618, 632, 186, 54, 38, -8},
}};

// Grey stone, pitted and spotted with lichen, lit from the left.
std::uint32_t stoneAt(const Stone& s, int index, double px, double py)
{
    const double t = (s.base - py) / s.height;  // 0 at the base, 1 at the top
    const double middle = s.x + s.lean * t;
    const double half = s.halfBase + (s.halfTop - s.halfBase) * t;
    const double n = (px - middle) / half;
    const double lit = 0.62 + 0.42 * std::max(0.0, -0.55 * n + 0.8 * std::sqrt(std::max(0.0, 1 - n * n)));
    const double grain = hash01(static_cast<int>(px) / 5 + 97 * index, static_cast<int>(py) / 4);
    std::uint32_t c = mix(rgba(128, 126, 118), rgba(160, 156, 146), grain);
    // Pits and cracks running down the stone.
    if (std::abs(std::sin(px / 7 + py / 41 + index)) < 0.06)
        c = scaled(c, 0.7);
    // Lichen: pale yellow-green patches.
    const double lichen = hash01(static_cast<int>(px) / 9 + 13 * index, static_cast<int>(py) / 7);
    if (lichen > 0.9)
        c = mix(c, rgba(196, 200, 128), 0.6);
    // Moss where the grass meets it.
    c = mix(c, rgba(82, 110, 52), 0.6 * smooth(0.12, 0.0, t));
    return scaled(c, lit);
}

// Cover of the stone at a point, 0 outside; its top rounded off.
double stoneCover(const Stone& s, double px, double py)
{
    if (py > s.base + 6 || py < s.base - s.height - s.halfTop)
        return 0;
    const double t = (s.base - py) / s.height;
    const double middle = s.x + s.lean * std::min(t, 1.0);
    const double half = s.halfBase + (s.halfTop - s.halfBase) * std::min(t, 1.0);
    double d = std::abs(px - middle) - half;
    if (t > 1) {
        // The rounded top: an ellipse over the top's width.
        const double dy = (py - (s.base - s.height)) / s.halfTop;
        const double dx = (px - middle) / s.halfTop;
        d = (std::hypot(dx, dy) - 1) * s.halfTop;
    }
    // The foot sinks into the grass unevenly.
    const double foot = s.base + 3 * std::sin(px / 9);
    return inside(d) * inside(py - foot);
}

// The little owl on the king stone: brown speckled with white, a paler facial disc, its eyes
// wide open.
std::uint32_t owlAt(double px, double py, std::uint32_t under)
{
    const double body = std::hypot((px - kOwlX) / kBodyRx, (py - kBodyY) / kBodyRy);
    const double head = std::hypot(px - kOwlX, py - kStoneHeadY) / kHeadR;
    if (body > 1.02 && head > 1.02)
        return under;
    std::uint32_t c = rgba(118, 84, 56);
    const double speck = hash01(static_cast<int>(px) / 2, static_cast<int>(py) / 2);
    if (speck > 0.9 && py > kStoneHeadY - kHeadR + 6)
        c = rgba(222, 210, 186);
    // The breast streaked paler.
    if (body <= 1 && py > kBodyY - 10 && std::abs(px - kOwlX) < 22 && std::sin(px / 2.2) > 0.4)
        c = mix(c, rgba(210, 192, 160), 0.6);
    // The facial disc and white brows over the eyes.
    const double disc = std::hypot((px - kOwlX) / 30, (py - kStoneHeadY - 2) / 24);
    if (disc < 1)
        c = mix(c, rgba(176, 146, 112), 0.7 * (1 - disc * disc));
    for (const double ex : {kEyeLeftX, kEyeRightX})
        if (std::abs(std::hypot(px - ex, py - kEyeY + 2) - (kIris + 3)) < 1.6 && py < kEyeY - 4)
            c = rgba(236, 230, 214);
    // The beak between the eyes.
    if (py > kEyeY + 4 && py < kEyeY + 16 && std::abs(px - kOwlX) < 4.5 - 0.35 * (py - kEyeY - 4))
        c = rgba(200, 190, 120);
    // The feet on the stone's top.
    if (py > kBodyY + kBodyRy - 8 && std::abs(std::abs(px - kOwlX) - 14) < 5)
        c = rgba(150, 140, 110);
    const double edge = std::min(body, head);
    return tone::over(under, c, inside((edge - 1) * kHeadR));
}

// An owl's eye with its lid down over the given share of the iris from the top (0 wide open,
// 1 shut); transparent outside the eye and its lid.
std::uint32_t eyeAt(double px, double py, double ex, double lid)
{
    const double r = std::hypot(px - ex, py - kEyeY);
    if (r > kIris + 1.5)
        return 0;
    // The lid: feathers the owl's brown, its lower edge a dark line.
    const double lidEdge = kEyeY - kIris + 2 * kIris * lid;
    std::uint32_t c;
    if (py < lidEdge - 1.2)
        c = mix(rgba(132, 96, 66), rgba(168, 134, 100), hash01(static_cast<int>(px) / 2, static_cast<int>(py) / 2));
    else if (py < lidEdge + 0.8)
        c = rgba(48, 32, 22);
    else if (r < 5)
        c = rgba(14, 10, 8);
    else
        c = mix(rgba(252, 212, 40), rgba(238, 168, 20), smooth(5, kIris, r));
    // A dark rim round the eye.
    if (r > kIris - 0.6)
        c = rgba(52, 36, 24);
    return withAlpha(c, inside(r - kIris - 1));
}

std::uint32_t stoneBackgroundAt(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = stoneLand(px, py);
    // Each stone's shadow on the grass to its right, then the stones, back ones first.
    for (std::size_t i = 0; i < kStones.size(); ++i) {
        const Stone& s = kStones[i];
        if (std::hypot((px - s.x - s.halfBase * 1.2) / (s.halfBase * 1.8), (py - s.base - 2) / 9) < 1)
            c = scaled(c, 0.72);
        const double cover = stoneCover(s, px, py);
        if (cover > 0)
            c = tone::over(c, stoneAt(s, static_cast<int>(i), px, py), cover);
        if (i == 0)
            c = owlAt(px, py, c);
    }
    // The owl's eyes, wide open.
    for (const double ex : {kEyeLeftX, kEyeRightX})
        c = tone::over(c, eyeAt(px, py, ex, 0));
    // The hollow at the king stone's foot, where the seal lies half in the grass.
    if (std::hypot((px - 470) / 30, (py - 420) / 9) < 1)
        c = scaled(c, 0.6);
    // The rowan branch at the top right, thinning towards its tip, with a few leaves of its own
    // close along it.
    if (px > kBranchX1 - 4) {
        const double half = 2.5 + 4.5 * (px - kBranchX1) / (kStoneBranchX0 - kBranchX1);
        const double d = std::abs(py - branchY(px)) - half;
        c = tone::over(c, scaled(rgba(96, 74, 58), 0.8 + 0.3 * smooth(half, -half, py - branchY(px))), inside(d));
        for (int k = 0; k < 8; ++k) {
            const double lx = kBranchX1 + 12 + 36 * k, ly = branchY(lx) - 8;
            const double u = (px - lx) / 15, v = (py - ly) / 5;
            if (std::hypot(u, v) < 1)
                c = mix(rgba(58, 100, 40), rgba(96, 140, 56), 0.5 + 0.5 * u);
        }
    }
    return c;
}

Picture stoneBackground()
{
    Picture p(kStoneWidth, kStoneHeight);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = stoneBackgroundAt(x, y);
    return p;
}

// The four frames of the eyes with the lids down so far, laid in a row.
Picture eyes(const std::array<double, 4>& lids)
{
    Picture p(kEyeFrameW * 4, kEyeFrameH);
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < kEyeFrameH; ++y)
            for (int x = 0; x < kEyeFrameW; ++x) {
                const double px = kEyeFrameX + x + 0.5, py = kEyeFrameY + y + 0.5;
                std::uint32_t c = 0;
                for (const double ex : {kEyeLeftX, kEyeRightX})
                    c = tone::over(c, eyeAt(px, py, ex, lids[static_cast<std::size_t>(f)]));
                p.at(f * kEyeFrameW + x, y) = c;
            }
    return p;
}

// A rowan leaflet hanging from its stalk: the stalk from (12, 1) down 10, then the blade, a
// long oval with a toothed edge and a paler midrib, lit on one side.
Picture leaf(int length, int index)
{
    Picture p(24, length + 2);
    const double top = 11, bottom = length, mid = (top + bottom) / 2, halfLen = (bottom - top) / 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            if (py < top + 2 && std::abs(px - 12) < 1.2 && py > 1)
                c = rgba(120, 110, 60);
            const double v = (py - mid) / halfLen;
            const double half = 9.5 * std::sqrt(std::max(0.0, 1 - v * v)) * (1 - 0.15 * v);
            const double tooth = 0.8 * std::abs(std::sin(py * 1.3));
            const double d = std::abs(px - 12) - (half - tooth);
            if (d < 0.5 && std::abs(v) <= 1) {
                std::uint32_t g = mix(rgba(54, 104, 36), rgba(110, 160, 64), px / 24);
                g = scaled(g, 0.9 + 0.2 * hash01(x / 3 + 11 * index, y / 3));
                if (std::abs(px - 12) < 0.9)
                    g = mix(g, rgba(180, 200, 120), 0.6);
                c = withAlpha(g, inside(d));
            }
            p.at(x, y) = c;
        }
    return p;
}

// The brass seal on its side in the grass: the turned handle to the left, the round face to the
// right, black with wax, a smear of it on the grass by it.
Picture seal()
{
    Picture p(48, 28);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // The shadow under it.
            if (std::hypot((px - 24) / 22, (py - 22) / 5) < 1)
                c = withAlpha(rgba(20, 30, 10), 0.4);
            // The handle: a turned knob and neck, along the middle.
            const double handleHalf = px < 14 ? 6 - 0.25 * std::abs(px - 8) : 3.5 + 0.5 * std::max(0.0, px - 28);
            if (px > 3 && px < 36 && std::abs(py - 14) < handleHalf) {
                const double n = (py - 14) / handleHalf;
                c = scaled(mix(rgba(236, 196, 96), rgba(150, 104, 36), smooth(-0.8, 0.9, n)), px < 14 ? 1.05 : 0.95);
                if (std::abs(n) < 0.15 && std::fmod(px, 6.0) < 3)
                    c = rgba(252, 236, 170);
            }
            // The face seen edge on, a brass rim round black wax.
            if (px >= 34 && px < 44 && std::abs(py - 14) < 10)
                c = px < 37 ? rgba(200, 150, 60) : mix(rgba(26, 22, 24), rgba(60, 54, 58), hash01(x, y));
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintStoneCircle(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/StoneCircle/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", stoneBackground());
    ok = writePng(images + "eye_close.png", eyes({0.35, 0.65, 0.9, 1.0})) && ok;
    ok = writePng(images + "eye_open.png", eyes({1.0, 0.75, 0.5, 0.25})) && ok;
    for (std::size_t i = 0; i < kLeafX.size(); ++i)
        ok = writePng(images + "LEAF" + std::to_string(i + 1) + ".png", leaf(kLeafLength[i], static_cast<int>(i)))
            && ok;
    ok = writePng(images + "seal.png", seal()) && ok;
    return ok;
}
