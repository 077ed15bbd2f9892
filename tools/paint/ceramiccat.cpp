// The pictures of the puzzle room "CeramicCat", number 9's lit upstairs window seen close up from
// Wren Lane, with the china cat that stood on its sill lying broken, into
// GameData/_Locations/Puzzles/CeramicCat/Images/ where the room's image list names them:
//
//   background.png      the window, 845 x 768: the brick front of number 9 at night, the sash
//                       window open in its white frame on a lamplit room of dusky rose paper, lace
//                       curtains at both sides, a broad cream sill with a folded cloth on it
//   piece1..4.png       the cat's four pieces, each the cat's own pixels inside its rectangle of
//                       the cat (the rest clear): 1 the right ear, 2 the curled tail, 3 the head
//                       with the left ear, 4 the body on its base with the collar and the painted
//                       flower on its chest (numbered so that the inventory, which shows the last
//                       three it was handed, shows the head and the body)
//   piece<n>_2..4.png   the same piece turned a quarter, a half and three quarters clockwise: how
//                       it hangs on the mouse in the turns that do not fit
//   outline1..4.png     where each piece belongs: its shape as a faint pale ghost with a dotted rim
//   shard1..4.png       each piece in small (at most 38 x 38), the inventory's picture of it
//   cat_mended.png      the completion: the cracks filled with gold and a warm glow round the cat,
//                       its frame 12 pixels wider than the cat's on each side
//
// The cat is a sitting white china cat painted in Delft blue, 220 x 300 in its frame, whose top
// left the room lays at (312, 290) of its picture; a piece's rectangle of that frame is where the
// room lays its picture (the room's objects.ini). Computed from formulas, so the same build always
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
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kCatW = 220, kCatH = 300;
// The piece rectangles in the cat's frame: left, top, width, height (the ear, the tail, the head,
// the body). The ear and the tail hang off the head and the body.
struct Rect {
    int x, y, w, h;
};
constexpr std::array<Rect, 4> kPieces{{{108, 0, 52, 52}, {168, 140, 52, 156}, {50, 0, 120, 140}, {24, 116, 168, 180}}};
// The most an inventory picture may measure either way.
constexpr int kIconSize = 38;
// The completion's margin round the cat's frame.
constexpr int kGlow = 12;

// A zigzag of the given amplitude and period: the broken edges of china.
double zigzag(double t, double period, double amplitude)
{
    const double f = t / period - std::floor(t / period);
    return amplitude * (4 * std::abs(f - 0.5) - 1);
}

// The signed distance to a triangle (negative inside), good enough near its edges.
double triangle(double u, double v, std::array<double, 6> p)
{
    double d = -1e9;
    for (int i = 0; i < 3; ++i) {
        const double ax = p[2 * i], ay = p[2 * i + 1], bx = p[(2 * i + 2) % 6], by = p[(2 * i + 3) % 6];
        const double ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
        // The corners go clockwise on the screen: the inside lies to the right of each edge.
        d = std::max(d, ((u - ax) * ey - (v - ay) * ex) / len);
    }
    return d;
}

constexpr std::array<double, 6> kLeftEar{66, 54, 74, 4, 106, 36};
constexpr std::array<double, 6> kRightEar{114, 36, 146, 4, 154, 54};

// The tail, a quadratic curve from the body's right side out and up; the parameter of its point
// nearest (u, v) and the distance there.
std::pair<double, double> tailNearest(double u, double v)
{
    double best = 1e9, at = 0;
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const double x = (1 - t) * (1 - t) * 178 + 2 * t * (1 - t) * 222 + t * t * 204;
        const double y = (1 - t) * (1 - t) * 272 + 2 * t * (1 - t) * 262 + t * t * 168;
        const double d = std::hypot(u - x, v - y);
        if (d < best)
            best = d, at = t;
    }
    return {at, best};
}

double bodyDistance(double u, double v) { return std::max((std::hypot((u - 110) / 78, (v - 195) / 95) - 1) * 80, v - 288); }
double headDistance(double u, double v) { return std::hypot(u - 110, v - 80) - 52; }
double tailDistance(double u, double v) { return tailNearest(u, v).second - 10; }

// The signed distance to the cat's whole outline.
double catDistance(double u, double v)
{
    return std::min({bodyDistance(u, v), headDistance(u, v), triangle(u, v, kLeftEar), triangle(u, v, kRightEar), tailDistance(u, v)});
}

// The piece a point of the cat belongs to (1 to 4), 0 off the cat. The cracks run zigzag: under
// the head across the neck, under the right ear, and down beside the body where the tail joins.
int pieceAt(double u, double v)
{
    if (catDistance(u, v) > 0.5)
        return 0;
    if (u >= 110 + zigzag(v, 8, 3) && v < 44 + zigzag(u, 9, 4))
        return 1;
    if (v < 128 + zigzag(u, 14, 6))
        return 3;
    if (v > 150 && u > 178 + zigzag(v, 12, 4))
        return 2;
    return 4;
}

// Lambert shading of a glazed dome at normalised (nx, ny), lit from the upper left.
double dome(double nx, double ny)
{
    const double z = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
    return std::clamp(-0.45 * nx - 0.5 * ny + 0.74 * z, 0.0, 1.0);
}

// The cat's colour at (u, v) of its frame, alpha its coverage: white glaze shaded round, a dark
// rim, the Delft blue painting.
std::uint32_t catColour(double u, double v)
{
    const double d = catDistance(u, v);
    if (d > 0.5)
        return 0;
    const std::uint32_t blue = rgba(40, 70, 150);
    double light = 0.75;
    const double dHead = headDistance(u, v), dBody = bodyDistance(u, v);
    if (dHead <= 0.5 && v < 128)
        light = dome((u - 110) / 56.0, (v - 80) / 56.0);
    else if (dBody <= 0.5)
        light = dome((u - 110) / 84.0, (v - 195) / 100.0);
    std::uint32_t c = mix(rgba(150, 156, 176), rgba(250, 248, 242), 0.35 + 0.65 * light);
    // A highlight on the glaze.
    if (std::hypot(u - 84, v - 56) < 6 || std::hypot((u - 70) / 8.0, (v - 150) / 14.0) < 1)
        c = rgba(255, 255, 255);
    // The ears' blue insides.
    if (triangle(u, v, {74, 48, 78, 16, 98, 38}) < 0 || triangle(u, v, {122, 38, 142, 16, 146, 48}) < 0)
        c = blue;
    // The eyes, green with slit pupils; the pink nose; the whiskers.
    for (const double ex : {90.0, 130.0}) {
        if (std::hypot((u - ex) / 9, (v - 78) / 6) < 1)
            c = std::abs(u - ex) < 1.6 ? rgba(20, 24, 30) : rgba(90, 170, 150);
    }
    if (triangle(u, v, {104, 92, 116, 92, 110, 99}) < 0)
        c = rgba(226, 140, 150);
    for (const int side : {-1, 1})
        for (int k = -1; k <= 1; ++k) {
            const double x0 = 110 + side * 12, y0 = 100 + 3 * k;
            const double t = (u - x0) * side;
            if (t > 0 && t < 36 && std::abs(v - (y0 + k * t * 0.2)) < 0.8)
                c = blue;
        }
    // The collar, a blue band round the neck.
    if (dBody <= 0 && std::abs(v - (140 + 0.004 * (u - 110) * (u - 110))) < 3)
        c = blue;
    // The flower on the chest: five petals round a yellow heart.
    for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * 3.14159265358979 / 5;
        if (std::hypot(u - (110 + 16 * std::sin(a)), v - (196 - 16 * std::cos(a))) < 9)
            c = blue;
    }
    if (std::hypot(u - 110, v - 196) < 6)
        c = rgba(230, 190, 60);
    // Small blue sprigs over the body.
    if (dBody < -6 && dHead > 0 && std::fmod(u + 7 * std::floor(v / 30), 34.0) < 3 && std::fmod(v, 30.0) < 8 && v > 160)
        c = blue;
    // Blue rings along the tail.
    if (const auto [t, dist] = tailNearest(u, v); dist < 10.5 && dBody > 0 && std::fmod(t * 6, 1.0) < 0.35)
        c = blue;
    // The dark rim of the glaze.
    if (d > -2)
        c = mix(c, rgba(80, 86, 110), 0.7);
    return withAlpha(c, inside(d));
}

// The piece's rectangle of the cat, its own pixels only.
Picture catPiece(int n)
{
    const Rect r = kPieces[static_cast<std::size_t>(n - 1)];
    Picture p(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const double u = r.x + x + 0.5, v = r.y + y + 0.5;
            if (pieceAt(u, v) == n)
                p.at(x, y) = catColour(u, v);
        }
    return p;
}

// The picture turned by quarters clockwise.
Picture turned(const Picture& from, int quarters)
{
    const bool swap = quarters % 2 == 1;
    Picture p(swap ? from.height : from.width, swap ? from.width : from.height);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            int tx = x, ty = y;
            if (quarters == 1)
                tx = from.height - 1 - y, ty = x;
            else if (quarters == 2)
                tx = from.width - 1 - x, ty = from.height - 1 - y;
            else if (quarters == 3)
                tx = y, ty = from.width - 1 - x;
            p.at(tx, ty) = from.argb[static_cast<std::size_t>(y * from.width + x)];
        }
    return p;
}

// Where piece n belongs: its shape as a faint pale ghost, its rim dotted.
Picture catOutline(int n)
{
    const Rect r = kPieces[static_cast<std::size_t>(n - 1)];
    Picture p(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const double u = r.x + x + 0.5, v = r.y + y + 0.5;
            if (pieceAt(u, v) != n)
                continue;
            bool rim = false;
            for (const auto& [du, dv] : {std::pair{-2.0, 0.0}, {2.0, 0.0}, {0.0, -2.0}, {0.0, 2.0}})
                rim = rim || pieceAt(u + du, v + dv) != n;
            const bool dot = (x / 3 + y / 3) % 2 == 0;
            p.at(x, y) = rim ? (dot ? rgba(250, 244, 226, 200) : 0) : rgba(250, 244, 226, 46);
        }
    return p;
}

// The picture made smaller by a whole-pixel box average (alpha-weighted) to fit kIconSize.
Picture icon(const Picture& from)
{
    const double k = std::min(1.0, static_cast<double>(kIconSize) / std::max(from.width, from.height));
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

// The completion over the cat's frame and kGlow round it: gold along every crack, and warm
// lamplight round the cat's outline.
Picture mended()
{
    Picture p(kCatW + 2 * kGlow, kCatH + 2 * kGlow);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = x - kGlow + 0.5, v = y - kGlow + 0.5;
            const int own = pieceAt(u, v);
            if (own == 0) {
                const double d = catDistance(u, v);
                p.at(x, y) = withAlpha(rgba(255, 214, 130), 0.45 * (1 - smooth(0, kGlow, d)));
                continue;
            }
            bool crack = false;
            for (const auto& [du, dv] : {std::pair{-1.5, 0.0}, {1.5, 0.0}, {0.0, -1.5}, {0.0, 1.5}}) {
                const int other = pieceAt(u + du, v + dv);
                crack = crack || (other != 0 && other != own);
            }
            if (crack)
                p.at(x, y) = mix(rgba(236, 196, 84), rgba(180, 130, 40), hash01(x / 2, y / 2) * 0.5);
        }
    return p;
}

// The window at night: number 9's brick front, the open sash on its lamplit room, the lace
// curtains, the sill and the folded cloth the cat stood on.
Picture catNightWindow()
{
    constexpr int kLeft = 110, kRight = 735, kTop = 70, kSill = 566;
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // London stock bricks by night, blue-grey with their joints.
            const int row = y / 24, shift = row % 2 == 0 ? 0 : 26;
            const bool joint = (x + shift) % 52 >= 50 || y % 24 >= 22;
            std::uint32_t c = joint ? rgba(58, 60, 66) : mix(rgba(78, 72, 80), rgba(96, 84, 84), hash01((x + shift) / 52, row));
            // The room inside: dusky rose paper with a darker stripe, lit by a lamp at the left.
            if (px >= kLeft && px < kRight && py >= kTop && py < kSill) {
                c = (x / 22) % 2 == 0 ? rgba(150, 96, 92) : rgba(132, 82, 82);
                const double lamp = std::exp(-std::hypot(px - 200, py - 260) / 260.0);
                c = mix(scaled(c, 0.55), rgba(250, 200, 130), 0.15 + 0.6 * lamp * lamp);
                // A picture frame hanging on the far wall.
                if (px > 520 && px < 640 && py > 140 && py < 230)
                    c = px < 528 || px > 632 || py < 148 || py > 222 ? rgba(150, 120, 60) : rgba(70, 80, 70);
            }
            // The white window frame and the raised sash's bar across the top.
            const bool frame = (px >= kLeft - 20 && px < kLeft) || (px >= kRight && px < kRight + 20) || (py >= kTop - 20 && py < kTop)
                || (py >= 140 && py < 156);
            if (frame && px >= kLeft - 20 && px < kRight + 20 && py >= kTop - 20 && py < kSill)
                c = mix(rgba(236, 232, 222), rgba(190, 184, 172), hash01(x / 3, y / 5) * 0.3);
            // Lace curtains at both sides: translucent white with a lattice of holes.
            const double curtain = px < kLeft + 120 ? px - kLeft : kRight - px;
            if (py >= kTop && py < kSill && curtain >= 0 && curtain < 110 - 30 * std::sin((py - kTop) / 160.0)) {
                const bool hole = std::hypot(std::fmod(px, 12.0) - 6, std::fmod(py, 12.0) - 6) < 3;
                c = mix(c, rgba(246, 240, 228), hole ? 0.25 : 0.7);
            }
            // The sill: its top lit from inside, its front in shadow.
            if (px >= kLeft - 50 && px < kRight + 50 && py >= kSill && py < kSill + 80) {
                const bool top = py < kSill + 40;
                c = top ? mix(rgba(226, 216, 190), rgba(196, 186, 160), (py - kSill) / 40) : rgba(150, 142, 122);
            }
            // The folded cloth on the sill, where the cat stood.
            if (px >= 280 && px < 570 && py >= kSill + 4 && py < kSill + 36)
                c = mix(rgba(236, 230, 240), rgba(200, 196, 214), (py - kSill - 4) / 32 + 0.1 * std::sin(px / 9));
            // The dark of the night round the lamplit window.
            const double glow = std::exp(-std::hypot((px - 422) / 1.4, py - 330) / 520.0);
            c = mix(rgba(0, 0, 0), c, 0.5 + 0.5 * glow);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintCeramicCat(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/CeramicCat/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", catNightWindow());
    for (int n = 1; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        const Picture own = catPiece(n);
        ok = writePng(images + "piece" + number + ".png", own) && ok;
        for (int k = 2; k <= 4; ++k)
            ok = writePng(images + "piece" + number + "_" + std::to_string(k) + ".png", turned(own, k - 1)) && ok;
        ok = writePng(images + "outline" + number + ".png", catOutline(n)) && ok;
        ok = writePng(images + "shard" + number + ".png", icon(own)) && ok;
    }
    ok = writePng(images + "cat_mended.png", mended()) && ok;
    return ok;
}
