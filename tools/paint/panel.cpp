// The pictures of the play screen's panel: the column of dark wood down the left of the screen,
// the personage's notepad page, the covers laid over the panel and over its inventory, the
// buttons, and the case's clock (its face, its two hands and the red glow of its warning). Every button picture is a vertical strip of five equal looks, in the order normal,
// pushed, hover, disabled and glow: the GUI's image buttons use the first four, and the panel
// fades the fifth in and out over a button that wants the player's attention. Computed from
// formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using tone::channel;

// The coverage of a button's symbol at (u, v), both 0..1 across the face: 0 outside, 1 inside.
using Symbol = std::function<double(double u, double v)>;

double panelInside(bool b) { return b ? 1.0 : 0.0; }

// A stroke from (x1, y1) to (x2, y2) of half width w, in face units.
double panelSegment(double u, double v, double x1, double y1, double x2, double y2, double w)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double t = std::clamp(((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return panelInside(std::hypot(u - x1 - t * dx, v - y1 - t * dy) < w);
}

double panelTriangle(double u, double v, double ax, double ay, double bx, double by, double cx, double cy)
{
    const auto side = [&](double px, double py, double qx, double qy) { return (qx - px) * (v - py) - (qy - py) * (u - px); };
    const double s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
    return panelInside((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0));
}

// One look of a button: a brass-rimmed plate of the fill colour with the symbol in ink on it.
// Pushed looks sit one pixel lower and darker, hover looks brighter, the disabled look grey,
// and the glow look is the symbol and rim alone in warm light, to be drawn over the others.
enum class Look { Normal, Pushed, Hover, Disabled, Glow };

void paintLook(Picture& p, int top, int width, int height, const Symbol& symbol, Look look)
{
    const double radius = std::min(width, height) * 0.22;
    const int shift = look == Look::Pushed ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5, py = y + 0.5 - shift;
            const double cx = std::clamp(px, radius, width - radius), cy = std::clamp(py, radius, height - radius);
            const double d = std::hypot(px - cx, py - cy);
            if (d > radius || py < 0)
                continue;
            const bool rim = d > radius - 2.5 || px < 2.5 || px > width - 2.5 || py < 2.5 || py > height - 2.5;
            const double ink = symbol(px / width, py / height);
            const double light = 1.0 - 0.35 * py / height;
            int r = static_cast<int>(96 * light), g = static_cast<int>(60 * light), b = static_cast<int>(34 * light);
            int a = 255;
            if (rim)
                r = 214, g = 172, b = 84;
            if (ink > 0)
                r = 246, g = 226, b = 170;
            switch (look) {
            case Look::Normal:
                break;
            case Look::Pushed:
                r = r * 3 / 4, g = g * 3 / 4, b = b * 3 / 4;
                break;
            case Look::Hover:
                r += 34, g += 28, b += 18;
                break;
            case Look::Disabled: {
                const int grey = (r * 3 + g * 6 + b) / 10;
                r = g = b = grey / 2 + 40;
                a = 200;
                break;
            }
            case Look::Glow:
                if (!rim && ink <= 0)
                    continue;
                r = 255, g = 236, b = 150;
                break;
            }
            p.at(x, top + y) = rgba(r, g, b, a);
        }
    }
}

Picture panelButtonStrip(int width, int height, const Symbol& symbol)
{
    Picture p(width, height * 5);
    const Look looks[] = {Look::Normal, Look::Pushed, Look::Hover, Look::Disabled, Look::Glow};
    for (int i = 0; i < 5; ++i)
        paintLook(p, i * height, width, height, symbol, looks[i]);
    return p;
}

// The symbols.
double panelBackArrow(double u, double v)
{
    // A hooked arrow turning back to the left.
    const double d = std::hypot(u - 0.55, v - 0.55);
    const double hook = panelInside(d > 0.16 && d < 0.26 && (u > 0.55 || v < 0.55));
    return std::max({hook, panelSegment(u, v, 0.25, 0.34, 0.55, 0.34, 0.05), panelTriangle(u, v, 0.16, 0.34, 0.32, 0.2, 0.32, 0.48)});
}
double solveKey(double u, double v)
{
    // A key: a ring, a shaft and two bits.
    const double ring = panelInside(std::abs(std::hypot(u - 0.3, v - 0.5) - 0.12) < 0.05);
    return std::max({ring, panelSegment(u, v, 0.42, 0.5, 0.8, 0.5, 0.05), panelSegment(u, v, 0.7, 0.5, 0.7, 0.66, 0.04),
        panelSegment(u, v, 0.8, 0.5, 0.8, 0.62, 0.04)});
}
double hintLens(double u, double v)
{
    // A magnifying glass, its handle down to the left, leaving room for the count at the right.
    const double lens = panelInside(std::abs(std::hypot(u - 0.42, v - 0.38) - 0.17) < 0.05);
    return std::max(lens, panelSegment(u, v, 0.3, 0.52, 0.14, 0.78, 0.06));
}
double evidenceFolder(double u, double v)
{
    // A folder with its tab.
    const double body = panelInside(u > 0.18 && u < 0.82 && v > 0.34 && v < 0.76);
    const double tab = panelInside(u > 0.18 && u < 0.44 && v > 0.26 && v <= 0.34);
    const double fold = panelInside(u > 0.22 && u < 0.78 && std::abs(v - 0.44) < 0.02);
    return std::max(body, tab) * (1 - fold);
}
double clueCards(double u, double v)
{
    // Two cards fanned out, the front one with a line of writing.
    const auto card = [&](double cx, double cy, double angle) {
        const double s = std::sin(angle), c = std::cos(angle);
        const double x = (u - cx) * c + (v - cy) * s, y = -(u - cx) * s + (v - cy) * c;
        return std::abs(x) < 0.16 && std::abs(y) < 0.22;
    };
    const bool back = card(0.42, 0.5, -0.3), front = card(0.58, 0.52, 0.25);
    const bool writing = front && std::abs(v - 0.5) < 0.025 && u > 0.5 && u < 0.66;
    return panelInside((back || front) && !writing);
}
double mapSheet(double u, double v)
{
    // A folded map with a route across it.
    const double sheet = panelInside(u > 0.18 && u < 0.82 && v > 0.24 && v < 0.76);
    const bool fold = std::abs(u - 0.39) < 0.015 || std::abs(u - 0.61) < 0.015;
    const double route = panelSegment(u, v, 0.26, 0.66, 0.5, 0.4, 0.03) + panelSegment(u, v, 0.5, 0.4, 0.74, 0.34, 0.03);
    return route > 0 ? 0 : sheet * panelInside(!fold);
}
double menuLines(double u, double v)
{
    return std::max({panelSegment(u, v, 0.26, 0.32, 0.74, 0.32, 0.05), panelSegment(u, v, 0.26, 0.5, 0.74, 0.5, 0.05),
        panelSegment(u, v, 0.26, 0.68, 0.74, 0.68, 0.05)});
}
double arrowLeft(double u, double v) { return panelTriangle(u, v, 0.2, 0.5, 0.8, 0.3, 0.8, 0.7); }
double arrowRight(double u, double v) { return panelTriangle(u, v, 0.8, 0.5, 0.2, 0.3, 0.2, 0.7); }
double continueArrows(double u, double v)
{
    // Two arrow heads to the right, at the right end of a wide button whose caption is text.
    return std::max(panelTriangle(u, v, 0.84, 0.5, 0.76, 0.3, 0.76, 0.7), panelTriangle(u, v, 0.93, 0.5, 0.85, 0.3, 0.85, 0.7));
}
double bonusStar(double u, double v)
{
    // A five-pointed star at the left end of a wide button, 139 x 30.
    const double x = (u - 0.12) * 4.27, y = v - 0.5;
    const double r = std::hypot(x, y), a = std::atan2(y, x) + kPi / 2;
    const double spike = 0.16 + 0.16 * std::pow(std::abs(std::cos(a * 2.5)), 3);
    return panelInside(r < spike);
}

// The panel's column: dark wood with a brass rail along its right edge and a groove under the
// buttons, and a shallow well where the inventory lies.
Picture panelColumn()
{
    Picture p(179, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int grain = static_cast<int>(9 * std::sin(y * 0.021 + std::sin(x * 0.13) * 2.0 + x * 0.03));
            std::uint32_t c = rgba(70 + grain, 44 + grain / 2, 28 + grain / 3);
            if (x >= 173)
                c = rgba(240 - (x - 173) * 18, 196 - (x - 173) * 14, 100 - (x - 173) * 8);
            if (y >= 680 && y < 760 && x >= 4 && x < 175)
                c = rgba(44 + grain / 2, 28, 20);  // the inventory's well
            if (y == 514 || y == 515)
                c = rgba(36, 22, 14);  // the groove above the buttons
            p.at(x, y) = c;
        }
    }
    return p;
}

// A page of the notepad: cream paper with faint blue rules, a red margin and a torn top edge.
Picture notepadPage()
{
    Picture p(167, 250);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double tear = 3 + 2 * std::sin(x * 0.9) + 1.5 * std::sin(x * 0.37);
            if (y < tear)
                continue;
            std::uint32_t c = rgba(242, 232, 204);
            if (y % 18 == 17 && y > 20)
                c = rgba(196, 204, 222);
            if (x == 6)
                c = rgba(214, 140, 130);
            const int shade = (x > 160 ? (x - 160) * 8 : 0) + (y > 242 ? (y - 242) * 8 : 0);
            p.at(x, y) = rgba(channel(c, 16) - shade, channel(c, 8) - shade, channel(c, 0) - shade);
        }
    }
    return p;
}

// A cover: one colour, stretched over whatever it hides.
Picture panelCover(std::uint32_t colour)
{
    Picture p(8, 8);
    std::fill(p.argb.begin(), p.argb.end(), colour);
    return p;
}

// The case's clock, 48 x 48: a cream dial in a brass rim with a mark for every hour, the
// quarters longer, and a brass boss in the middle for the hands to turn on. The edges are
// smoothed by how much of each pixel the disc covers.
Picture clockFace()
{
    constexpr int kSize = 48;
    constexpr double kCentre = kSize / 2.0, kRadius = 23.5, kRim = 3.0;
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - kCentre, dy = y + 0.5 - kCentre;
            const double d = std::hypot(dx, dy);
            const double cover = std::clamp(kRadius - d + 0.5, 0.0, 1.0);
            if (cover <= 0)
                continue;
            std::uint32_t c = rgba(242 - static_cast<int>(d), 232 - static_cast<int>(d), 204 - static_cast<int>(d * 1.5));
            if (d > kRadius - kRim) {
                // The rim, lit from the top left.
                const int light = static_cast<int>(30 * (-dx - dy) / d);
                c = rgba(214 + light, 172 + light, 84 + light / 2);
            } else {
                // The hour marks: ink strokes pointing at the centre.
                const double angle = std::atan2(dy, dx);
                const double step = kPi / 6;
                const double nearest = std::round(angle / step) * step;
                const double across = std::abs(d * std::sin(angle - nearest));
                const bool quarter = static_cast<int>(std::lround(nearest / step) + 12) % 3 == 0;
                if (across < (quarter ? 1.2 : 0.7) && d > (quarter ? 13.5 : 16.0) && d < kRadius - kRim - 1.0)
                    c = rgba(46, 34, 24);
                if (d < 2.6)
                    c = rgba(214, 172, 84);
            }
            p.at(x, y) = rgba(channel(c, 16), channel(c, 8), channel(c, 0), static_cast<int>(255 * cover));
        }
    }
    return p;
}

// A hand of the clock in ink, pointing along +x from its pivot at (2, half the height), about
// which the clock turns it: a round tail around the pivot, then a blade that tapers to the tip.
Picture clockHand(int length, int height)
{
    Picture p(length, height);
    const double pivotX = 2.0, pivotY = height / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < length; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double halfWidth = pivotY * (1.0 - 0.6 * std::max(0.0, px - pivotX) / (length - pivotX));
            const double blade = std::clamp(halfWidth - std::abs(py - pivotY) + 0.5, 0.0, 1.0) * std::clamp(length - px + 0.5, 0.0, 1.0);
            const double tail = std::clamp(pivotY - std::hypot(px - pivotX, py - pivotY) + 0.5, 0.0, 1.0);
            const double cover = px < pivotX ? tail : std::max(blade, tail);
            if (cover > 0)
                p.at(x, y) = rgba(40, 30, 24, static_cast<int>(255 * cover));
        }
    }
    return p;
}

// The clock's warning, 56 x 56, laid centred over the face: a red glow around its rim and a
// faint red wash over the dial. The clock fades it in and out.
Picture clockWarning()
{
    constexpr int kSize = 56;
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double d = std::hypot(x + 0.5 - kSize / 2.0, y + 0.5 - kSize / 2.0);
            const double ring = std::max(0.0, 1.0 - std::abs(d - 25.0) / 3.5);
            const double wash = d < 22.0 ? 0.25 : 0.0;
            const double a = std::max(ring, wash);
            if (a > 0)
                p.at(x, y) = rgba(232, 44, 30, static_cast<int>(255 * a));
        }
    }
    return p;
}

} // namespace

bool paintPanel(const std::string& gameData)
{
    const std::string folder = gameData + "/Images/GamePanel/";
    if (!ox3k_tools::cli::makeFolder(folder))
        return false;
    struct Strip {
        const char* name;
        int width, height;
        double (*symbol)(double, double);
    };
    const Strip strips[] = {
        {"btn_back", 48, 48, panelBackArrow},
        {"btn_solve", 48, 48, solveKey},
        {"btn_hints", 48, 48, hintLens},
        {"btn_evidences", 48, 48, evidenceFolder},
        {"btn_clues", 48, 48, clueCards},
        {"btn_map", 48, 48, mapSheet},
        {"btn_menu", 48, 48, menuLines},
        {"btn_arrow_left", 16, 40, arrowLeft},
        {"btn_arrow_right", 16, 40, arrowRight},
        {"btn_continue", 139, 30, continueArrows},
        {"btn_bonus", 139, 30, bonusStar},
    };
    bool ok = true;
    for (const Strip& strip : strips)
        ok = writePng(folder + strip.name + ".png", panelButtonStrip(strip.width, strip.height, strip.symbol)) && ok;
    ok = writePng(folder + "panel_column.png", panelColumn()) && ok;
    ok = writePng(folder + "notepad_page.png", notepadPage()) && ok;
    ok = writePng(folder + "block_cover.png", panelCover(rgba(16, 10, 6, 150))) && ok;
    ok = writePng(folder + "inventory_cover.png", panelCover(rgba(30, 20, 14, 210))) && ok;
    ok = writePng(folder + "clock_face.png", clockFace()) && ok;
    ok = writePng(folder + "clock_hand_h.png", clockHand(16, 6)) && ok;
    ok = writePng(folder + "clock_hand_m.png", clockHand(22, 4)) && ok;
    ok = writePng(folder + "clock_warning.png", clockWarning()) && ok;
    return ok;
}
