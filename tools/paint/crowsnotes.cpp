// The pictures of the puzzle room "CrowsNotes", Dr. Crow's case notes from the doctor's bag left
// on the pavement of Wren Lane, into GameData/_Locations/Puzzles/CrowsNotes/Images/ where the
// room's image list names them:
//
//   background.png      the casebook open on a walnut desk, 845 x 768: a cream page ruled in
//                       faint blue, a red margin between the column of patients' cards on the
//                       left and the notes on the right, a blank band at its head for the title
//   person_card.png     a patient's index card, 210 x 110, white with a red rule at its head
//   note_slip.png       a note slip, 450 x 100, yellowed, a brass paper clip at its top left
//   person_mark.png     the amber glow about a card while it is chosen, 226 x 126, clear inside
//   note_mark.png       the same glow about a note slip, 466 x 116
//   strike.png          the doctor's red-brown stroke through a note, 440 x 24
//   stamp.png           his round red "seen" stamp with a cross, 130 x 130
//
// The texts on the cards, the slips and the page are the room's text objects; these are only
// what they lie on. Computed from formulas, so the same build always writes the same bytes.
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

// The page on the desk, and where its margin and its first ruled line lie.
constexpr int kPageX0 = 34, kPageX1 = 811, kPageY0 = 28, kPageY1 = 740;
constexpr int kMarginX = 300, kFirstRule = 120, kRuleStep = 32;

// Walnut of the desk, the grain running across.
std::uint32_t crowWalnut(double x, double y)
{
    const double grain = 0.5 + 0.5 * std::sin(y * 0.35 + 3.0 * std::sin(x / 53.0) + std::sin(x / 11.0 + y / 31.0));
    return mix(rgba(92, 58, 36), rgba(66, 40, 24), grain * 0.8 + 0.2 * hash01(static_cast<int>(x) / 4, static_cast<int>(y)));
}

// Paper of a tint at a point, with a faint fibre.
std::uint32_t crowPaper(std::uint32_t tint, int x, int y) { return scaled(tint, 0.97 + 0.03 * hash01(x, y)); }

Picture casebook()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = crowWalnut(px, py);
            // The page's shadow on the desk, down and to the right.
            const double shadow = std::max(px - kPageX1, py - kPageY1);
            if (px > kPageX0 + 8 && py > kPageY0 + 8 && shadow > 0 && shadow < 10)
                c = scaled(c, 0.55 + 0.045 * shadow);
            const double edge = std::max({kPageX0 - px, px - kPageX1, kPageY0 - py, py - kPageY1});
            const double cover = inside(edge);
            if (cover > 0) {
                std::uint32_t page = crowPaper(rgba(244, 236, 214), x, y);
                // Yellowed towards the edges.
                page = mix(page, rgba(226, 208, 170), smooth(-40, 0, edge) * 0.6);
                // The ruled lines, below the head of the page.
                if (py > kFirstRule - 2 && (y - kFirstRule) % kRuleStep == 0)
                    page = mix(page, rgba(150, 176, 214), 0.55);
                // The red margin, doubled.
                if (std::abs(px - kMarginX) < 1 || std::abs(px - (kMarginX + 4)) < 1)
                    page = mix(page, rgba(200, 70, 70), 0.6);
                c = mix(c, page, cover);
            }
            p.at(x, y) = c;
        }
    return p;
}

// A rectangle of paper with a one-pixel darker rim and a soft shadow below and right, in a
// picture of its size (the shadow takes the last 3 pixels).
Picture paperRect(int w, int h, std::uint32_t tint)
{
    Picture p(w, h);
    const int iw = w - 3, ih = h - 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < iw && y < ih) {
                const bool rim = x == 0 || y == 0 || x == iw - 1 || y == ih - 1;
                p.at(x, y) = rim ? scaled(tint, 0.8) : crowPaper(tint, x, y);
            } else if (x >= 3 && y >= 3) {
                p.at(x, y) = rgba(40, 26, 16, 70);
            }
        }
    return p;
}

Picture personCard()
{
    Picture p = paperRect(210, 110, rgba(252, 250, 244));
    for (int x = 1; x < 206; ++x) {
        p.at(x, 22) = mix(p.at(x, 22), rgba(200, 60, 60), 0.8);
        for (int y = 48; y < 106; y += 20)
            p.at(x, y) = mix(p.at(x, y), rgba(150, 176, 214), 0.4);
    }
    return p;
}

Picture noteSlip()
{
    Picture p = paperRect(450, 100, rgba(248, 240, 212));
    // The clip: a loop of brass wire over the top left, two long sides joined by rounded ends.
    for (int y = 0; y < 40; ++y)
        for (int x = 10; x < 40; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double d = 1e9;
            // The outer loop (x 14..34, y 2..36) and the inner one (x 19..29, y 6..30).
            for (const auto [x0, x1, y0, y1] : {std::array<double, 4>{14, 34, 2, 36}, std::array<double, 4>{19, 29, 8, 30}}) {
                const double r = (x1 - x0) / 2, cx = (x0 + x1) / 2;
                const double cy = std::clamp(py, y0 + r, y1 - r);
                d = std::min(d, std::abs(std::hypot(px - cx, py - cy) - r));
            }
            const double cover = inside(d - 1.2);
            if (cover > 0)
                p.at(x, y) = tone::over(p.at(x, y), rgba(176, 142, 70), cover);
        }
    return p;
}

// The amber glow about a w x h rectangle, in a picture 8 larger on every side: strongest at the
// rectangle's edge, fading out over the 8 pixels, and clear inside.
Picture crowGlow(int w, int h)
{
    Picture p(w + 16, h + 16);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5 - 8, py = y + 0.5 - 8;
            const double dx = std::max({-px, px - w, 0.0}), dy = std::max({-py, py - h, 0.0});
            const double out = std::hypot(dx, dy);
            if (px > 2 && py > 2 && px < w - 2 && py < h - 2)
                continue;
            const double a = out > 0 ? 1 - smooth(0, 8, out) : 1.0;
            p.at(x, y) = rgba(255, 178, 40, static_cast<int>(230 * a));
        }
    return p;
}

// The doctor's stroke through a note: a thick line of red-brown ink, a little wavy and rising to
// the right, thinning at its two ends.
Picture strike()
{
    Picture p(440, 24);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double t = px / p.width;
            const double centre = 14 - 4 * t + 1.5 * std::sin(t * 2 * kPi * 1.5);
            const double half = 3.2 * std::min(1.0, std::min(t, 1 - t) * 12);
            const double cover = inside(std::abs(py - centre) - half);
            if (cover > 0)
                p.at(x, y) = withAlpha(mix(rgba(150, 36, 28), rgba(120, 26, 22), hash01(x / 3, y)), cover * 0.92);
        }
    return p;
}

// The round rubber stamp: two red rings, a cross in the middle, pressed unevenly.
Picture stamp()
{
    Picture p(130, 130);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5 - 65, py = y + 0.5 - 65;
            const double r = std::hypot(px, py);
            double cover = std::max(inside(std::abs(r - 60) - 3.5), inside(std::abs(r - 50) - 1.5));
            const bool arm = (std::abs(px) < 9 && std::abs(py) < 30) || (std::abs(py) < 9 && std::abs(px) < 30);
            if (arm)
                cover = 1;
            if (cover <= 0)
                continue;
            // Ink pressed harder at the lower left.
            const double press = 0.7 + 0.3 * smooth(60, -60, px - py) - 0.25 * hash01(x / 2, y / 2);
            p.at(x, y) = withAlpha(rgba(190, 30, 40), cover * std::clamp(press, 0.3, 1.0));
        }
    return p;
}

} // namespace

bool paintCrowsNotes(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/CrowsNotes/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", casebook());
    ok = writePng(images + "person_card.png", personCard()) && ok;
    ok = writePng(images + "note_slip.png", noteSlip()) && ok;
    ok = writePng(images + "person_mark.png", crowGlow(210, 110)) && ok;
    ok = writePng(images + "note_mark.png", crowGlow(450, 100)) && ok;
    ok = writePng(images + "strike.png", strike()) && ok;
    ok = writePng(images + "stamp.png", stamp()) && ok;
    return ok;
}
