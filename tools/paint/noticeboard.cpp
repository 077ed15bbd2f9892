// The pictures of the puzzle room "NoticeBoard", the village's notice board on Wren Street seen
// close up, into GameData/_Locations/Puzzles/NoticeBoard/Images/ where the room's image list
// names them:
//
//   background.png      the board, 845 x 768: an oak frame under a little tiled roof on two posts,
//                       its cork full of notices, before a brick wall; flagstones at its foot. Where
//                       the four missing notices hung the cork is paler, each patch the notice's
//                       own size and place
//   fete_pinned.png     the church fete's poster, 120 x 170: yellow, a row of bunting, a sun
//   cat_pinned.png      the lost cat's card, 100 x 80: pale blue, a black cat's head
//   jumble_pinned.png   the jumble sale's flyer, 130 x 95: pink, a dotted border, a coat hanger
//   let_pinned.png      the room to let, 105 x 75: white, a little house with a lit window
//                       (each with a red drawing pin at its top middle, 10 pixels down)
//   fete.png, cat.png   the poster and the card as they lie on the flagstones, unpinned and
//                       grubby
//   jumble_folded.png   the jumble flyer and the card of the room to let folded small, 36 x 36,
//   let_folded.png      as they lie on the flagstones and in the inventory
//
// The lettering of the notices is lines of ink, not letters. Computed from formulas, so the same
// build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::disc;
using tone::hash01;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The board in the room's pixels: the frame's outer edge, the cork inside it, the posts.
constexpr int kNoticeFrameX0 = 140, kNoticeFrameY0 = 70, kNoticeFrameX1 = 705, kNoticeFrameY1 = 560;
constexpr int kCorkX0 = 165, kCorkY0 = 105, kCorkX1 = 680, kCorkY1 = 535;
constexpr int kNoticePavementY = 640;

enum class Motif { Bunting, Cat, Hanger, House, Lines };

struct Notice {
    const char* file;
    int width, height;
    std::uint32_t paper, ink;
    Motif motif;
    // Where it hangs on the board (its top left in the room).
    int x, y;
};

// The four that are missing from the board, at the places their board items take (the room's
// objects.ini), and the ones that never left it.
const Notice kFete{"fete", 120, 170, rgba(246, 214, 82), rgba(120, 40, 30), Motif::Bunting, 340, 125};
const Notice kCat{"cat", 100, 80, rgba(186, 214, 236), rgba(30, 36, 60), Motif::Cat, 200, 290};
const Notice kJumble{"jumble", 130, 95, rgba(240, 176, 196), rgba(90, 30, 60), Motif::Hanger, 380, 360};
const Notice kLet{"let", 105, 75, rgba(248, 246, 236), rgba(40, 40, 46), Motif::House, 200, 420};
const std::vector<Notice> kStaying{
    {"parish", 130, 90, rgba(236, 232, 218), rgba(40, 40, 60), Motif::Lines, 185, 130},
    {"bells", 100, 70, rgba(200, 226, 190), rgba(30, 60, 30), Motif::Lines, 530, 135},
    {"buses", 120, 100, rgba(242, 236, 200), rgba(50, 40, 30), Motif::Lines, 525, 240},
    {"piano", 80, 110, rgba(238, 222, 186), rgba(70, 40, 30), Motif::Lines, 565, 395},
    {"choir", 70, 60, rgba(214, 200, 236), rgba(50, 30, 80), Motif::Lines, 330, 460},
};

// Share covered by the segment of that half width from (x0, y0) to (x1, y1).
double noticeSegment(double px, double py, double x0, double y0, double x1, double y1, double half)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return disc(std::hypot(px - x0 - t * dx, py - y0 - t * dy), half);
}

// The motif drawn at (x, y) of a notice w x h, its ink or colours over the paper given.
std::uint32_t motif(const Notice& n, double x, double y, std::uint32_t c)
{
    const double w = n.width, h = n.height;
    switch (n.motif) {
    case Motif::Bunting: {
        // A string across the top third and its pennants in turn red, blue and green, and a sun.
        const double stringY = 34 + 6 * std::sin((x / w) * 3.14159);
        if (x > 6 && x < w - 6)
            c = over(c, n.ink, disc(std::abs(y - stringY), 0.8));
        for (int i = 0; i < 6; ++i) {
            const double cx = 14 + i * (w - 28) / 5, top = 34 + 6 * std::sin((cx / w) * 3.14159);
            const double across = std::abs(x - cx), down = y - top;
            if (down >= 0 && down < 16 && across < 7 * (1 - down / 16)) {
                const std::uint32_t colours[3] = {rgba(200, 40, 40), rgba(40, 80, 180), rgba(40, 140, 60)};
                c = colours[i % 3];
            }
        }
        c = over(c, rgba(240, 140, 30), disc(std::hypot(x - w / 2, y - 78), 16));
        return c;
    }
    case Motif::Cat: {
        // A black cat's head at the left: a round head and two ears.
        const double cx = 26, cy = 48;
        double k = disc(std::hypot(x - cx, y - cy), 15);
        const auto ear = [&](double side) {
            const double ex = cx + side * 9, ey = cy - 12;
            return y < cy - 4 && y > ey - 12 && std::abs(x - ex) < (y - (ey - 12)) * 0.45 ? 1.0 : 0.0;
        };
        k = std::max({k, ear(-1), ear(1)});
        c = over(c, rgba(24, 22, 26), k);
        // Its eyes, green.
        c = over(c, rgba(120, 200, 80), disc(std::hypot(x - cx + 5, y - cy + 2), 2.5) + disc(std::hypot(x - cx - 5, y - cy + 2), 2.5));
        return c;
    }
    case Motif::Hanger: {
        // A dotted border and a coat hanger at the right.
        const bool border = (x > 5 && x < w - 5 && (std::abs(y - 6) < 1.5 || std::abs(y - (h - 6)) < 1.5))
            || (y > 5 && y < h - 5 && (std::abs(x - 6) < 1.5 || std::abs(x - (w - 6)) < 1.5));
        if (border && static_cast<int>(x + y) % 6 < 3)
            c = n.ink;
        const double hx = w - 34, hy = 48;
        double k = noticeSegment(x, y, hx - 18, hy + 12, hx + 18, hy + 12, 1.2);
        k = std::max(k, noticeSegment(x, y, hx - 18, hy + 12, hx, hy, 1.2));
        k = std::max(k, noticeSegment(x, y, hx + 18, hy + 12, hx, hy, 1.2));
        k = std::max(k, disc(std::abs(std::hypot(x - hx, y - hy + 6) - 5), 1.1) * (y < hy - 3 ? 1 : 0));
        return over(c, n.ink, k);
    }
    case Motif::House: {
        // A little house at the right, its window lit.
        const double hx = w - 30, base = 58;
        const bool wall = std::abs(x - hx) < 14 && y > base - 20 && y < base;
        const bool roof = y <= base - 20 && y > base - 34 && std::abs(x - hx) < (y - (base - 34)) * 1.2;
        if (wall)
            c = rgba(170, 110, 80);
        if (roof)
            c = rgba(90, 60, 50);
        if (std::abs(x - hx) < 4 && y > base - 14 && y < base - 6)
            c = rgba(250, 210, 90);
        return c;
    }
    case Motif::Lines:
        return c;
    }
    return c;
}

// A notice: its paper a little uneven, a heading of thick ink, lines of writing below (clear of
// the motif), a faint shadow on its right and lower edges; with pinned, a red drawing pin at its
// top middle, 10 pixels down. A soiled one lay on the flagstones: greyer, with a damp corner.
Picture notice(const Notice& n, bool pinned, bool soiled)
{
    Picture p(n.width, n.height);
    const double w = n.width, h = n.height;
    // Where the writing may run: left of a motif at the right, right of the cat, below bunting.
    double textX0 = 10, textX1 = w - 10, textY0 = 22;
    switch (n.motif) {
    case Motif::Bunting: textY0 = 104; break;
    case Motif::Cat: textX0 = 48; break;
    case Motif::Hanger: textX1 = w - 58; break;
    case Motif::House: textX1 = w - 50; break;
    case Motif::Lines: break;
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = scaled(n.paper, 0.94 + 0.06 * hash01(x / 3 + 11 * n.width, y / 3 + 7 * n.height));
            // The heading: one thick line; the writing: thin lines of uneven length.
            const bool heading = py >= textY0 - 12 && py < textY0 - 5 && px >= textX0 && px < textX1 - 8;
            const int row = static_cast<int>((py - textY0) / 9);
            const double rowEnd = textX1 - 24 * hash01(row, n.width);
            const bool writing = py >= textY0 && py < h - 10 && std::fmod(py - textY0, 9.0) < 2.2 && px >= textX0 && px < rowEnd;
            if (heading || writing)
                c = mix(c, n.ink, heading ? 0.95 : 0.75);
            c = motif(n, px, py, c);
            // The edges shaded, the right and the bottom more.
            const double edge = std::min({px, py, w - px, h - py});
            c = scaled(c, 0.86 + 0.14 * smooth(0, 4, edge) - 0.06 * smooth(w - 6, w, px) - 0.06 * smooth(h - 6, h, py));
            if (soiled) {
                c = mix(c, rgba(120, 116, 108), 0.18);
                c = mix(c, rgba(90, 84, 70), 0.35 * smooth(h * 0.55, 0, std::hypot(px - w, py - h)));
            }
            p.at(x, y) = c;
        }
    if (pinned) {
        for (int y = 0; y < 22 && y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double d = std::hypot(px - w / 2, py - 10);
                std::uint32_t c = over(p.at(x, y), rgba(0, 0, 0, 110), disc(std::hypot(px - w / 2 - 2, py - 12), 6));
                c = over(c, rgba(196, 30, 34), disc(d, 5.5));
                c = over(c, rgba(255, 200, 200), disc(std::hypot(px - w / 2 + 2, py - 8), 1.6) * 0.8);
                p.at(x, y) = c;
            }
    }
    return p;
}

// A notice folded small, 36 x 36: its paper folded twice, the fold a shaded crease across it, a
// line of ink showing, and a corner turned up; clear round the fold's edge.
Picture noticeFolded(const Notice& n)
{
    Picture p(36, 36);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // A slightly skewed square, 28 across, leaning by a few pixels.
            const double u = px - 4 - (py - 4) * 0.12, v = py - 5 - (px - 4) * 0.08;
            if (u < 0 || u > 28 || v < 0 || v > 26)
                continue;
            std::uint32_t c = scaled(n.paper, 0.9 + 0.08 * hash01(x, y + 5 * n.width));
            if (u + v > 44)
                c = scaled(n.paper, 0.72);  // the corner turned up
            if (std::abs(v - 13) < 1.0)
                c = scaled(c, 0.7);  // the crease
            if ((std::abs(v - 7) < 1.0 || std::abs(v - 19) < 1.0) && u > 4 && u < 22)
                c = mix(c, n.ink, 0.7);
            const double edge = std::min({u, v, 28 - u, 26 - v});
            c = scaled(c, 0.8 + 0.2 * smooth(0, 2.5, edge));
            p.at(x, y) = withAlpha(c, smooth(0, 1, edge));
        }
    return p;
}

// The cork at a room pixel: warm brown, speckled; faded paler where a missing notice hung.
std::uint32_t cork(int x, int y)
{
    std::uint32_t c = mix(rgba(168, 120, 72), rgba(120, 82, 46), hash01(x, y));
    c = mix(c, rgba(196, 150, 96), 0.4 * hash01(x / 4, y / 4 + 999));
    for (const Notice* n : {&kFete, &kCat, &kJumble, &kLet}) {
        const double dx = std::min(x + 0.5 - n->x, n->x + n->width - x - 0.5);
        const double dy = std::min(y + 0.5 - n->y, n->y + n->height - y - 0.5);
        const double inside = smooth(-1.5, 2.5, std::min(dx, dy));
        c = mix(c, rgba(222, 186, 132), 0.55 * inside);
        // The hole its pin left.
        if (std::hypot(x + 0.5 - n->x - n->width / 2.0, y + 0.5 - n->y - 10) < 1.6)
            c = rgba(60, 40, 24);
    }
    return c;
}

// Old brick, red and uneven, in a pale mortar.
std::uint32_t noticeBrick(int x, int y)
{
    const int course = y / 24, shifted = x + (course % 2) * 30;
    const int brickIndex = shifted / 60;
    const bool mortar = y % 24 < 3 || shifted % 60 < 3;
    if (mortar)
        return mix(rgba(190, 180, 160), rgba(160, 150, 132), hash01(x, y));
    const std::uint32_t base = mix(rgba(150, 62, 44), rgba(176, 92, 60), hash01(brickIndex, course));
    return scaled(base, 0.9 + 0.12 * hash01(x / 2, y / 2));
}

// Oak: a warm brown with a grain running along x (horizontal) or y.
std::uint32_t noticeOak(int x, int y, bool alongX, double light)
{
    const double along = alongX ? x : y, across = alongX ? y : x;
    const double grain = 0.5 + 0.5 * std::sin(across * 0.9 + 3 * std::sin(along * 0.02 + across * 0.1));
    return scaled(mix(rgba(110, 72, 40), rgba(140, 96, 56), grain * 0.6 + 0.4 * hash01(x / 3, y)), light);
}

Picture noticeRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y >= kNoticePavementY) {
                // Flagstones, their joints darker, the far ones smaller.
                const int row = (y - kNoticePavementY) / 44, col = (x + (row % 2) * 50) / 100;
                const bool joint = (y - kNoticePavementY) % 44 < 2 || (x + (row % 2) * 50) % 100 < 2;
                c = joint ? rgba(70, 70, 72) : scaled(mix(rgba(150, 148, 140), rgba(124, 124, 120), hash01(col, row)), 0.92 + 0.1 * hash01(x / 3, y / 3));
            } else {
                c = noticeBrick(x, y);
                // The board's shadow on the wall.
                if (x > kNoticeFrameX0 + 10 && x < kNoticeFrameX1 + 16 && y > kNoticeFrameY0 && y < kNoticeFrameY1 + 14)
                    c = scaled(c, 0.72);
            }
            const bool post = y >= kNoticeFrameY1 && y < kNoticePavementY + 12 && ((x >= 180 && x < 202) || (x >= 643 && x < 665));
            if (post)
                c = noticeOak(x, y, false, 0.85);
            // The roof: a little ridge of dark tiles over the frame.
            const double roofBottom = kNoticeFrameY0 + 6, roofTop = 28 + std::abs(x - 422.5) * 0.08;
            if (x >= kNoticeFrameX0 - 22 && x < kNoticeFrameX1 + 22 && y >= roofTop && y < roofBottom) {
                const bool tileEdge = static_cast<int>(y - roofTop) % 12 < 2 || (x + (static_cast<int>(y - roofTop) / 12) * 9) % 18 < 2;
                c = tileEdge ? rgba(46, 40, 40) : scaled(rgba(96, 70, 66), 0.85 + 0.2 * hash01(x / 18, y / 12));
            }
            if (x >= kNoticeFrameX0 && x < kNoticeFrameX1 && y >= kNoticeFrameY0 + 6 && y < kNoticeFrameY1) {
                const bool rail = y < kCorkY0 || y >= kCorkY1;
                c = noticeOak(x, y, rail, rail ? 1.0 : 0.92);
                if (x >= kCorkX0 && x < kCorkX1 && y >= kCorkY0 && y < kCorkY1) {
                    c = cork(x, y);
                    // The frame's inner edge throws a little shadow onto the cork.
                    const double edge = std::min({x - kCorkX0, y - kCorkY0, kCorkX1 - 1 - x, kCorkY1 - 1 - y}) + 0.5;
                    c = scaled(c, 0.7 + 0.3 * smooth(0, 6, edge));
                }
            }
            p.at(x, y) = c;
        }
    // The notices that never left the board, each pinned, with its shadow on the cork.
    for (const Notice& n : kStaying) {
        Picture one = notice(n, true, false);
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x) {
                const int rx = n.x + x, ry = n.y + y;
                p.at(rx + 3, ry + 3) = scaled(p.at(rx + 3, ry + 3), 0.8);
            }
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                p.at(n.x + x, n.y + y) = over(p.at(n.x + x, n.y + y), one.at(x, y));
    }
    return p;
}

} // namespace

bool paintNoticeBoard(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/NoticeBoard/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", noticeRoom());
    for (const Notice* n : {&kFete, &kCat, &kJumble, &kLet}) {
        const std::string name = n->file;
        ok = writePng(images + name + "_pinned.png", notice(*n, true, false)) && ok;
        if (n == &kFete || n == &kCat)
            ok = writePng(images + name + ".png", notice(*n, false, true)) && ok;
        else
            ok = writePng(images + name + "_folded.png", noticeFolded(*n)) && ok;
    }
    return ok;
}
