// The drawings of the cards and evidence dockets, each the thing the card or docket stands for:
// of "The Stopped Clock" the clockmaker's note, the pocket watch, the note behind the cuckoo, the
// cracked spectacles, the torn cobweb, the oil can, the grey feather and the loose brass screw;
// of "Ashes at Wren Lane" the calling card from the puzzle box and what the cuckoo clocks drop,
// the locker key on its tag, the rolled note and the railway ticket.
// Drawn with smooth edges from shapes measured in a square box, so one drawing serves a
// thumbnail and a dialog's picture alike. Computed from formulas, so the same build always
// writes the same bytes.
#include "picture.h"

#include "print.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using tone::inside;
using tone::over;

// The drawing's box: its middle and half its side in pixels; points are given in units of that
// half side from the middle, x to the right and y down.
struct Box {
    double cx, cy, k;
    double x(double u) const { return cx + u * k; }
    double y(double v) const { return cy + v * k; }
};

// A shape laid over the picture by its signed distance (pixels, negative inside).
void fill(Picture& p, const std::function<double(double, double)>& distance, std::uint32_t c)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double cover = inside(distance(x + 0.5, y + 0.5));
            if (cover > 0)
                p.at(x, y) = over(p.at(x, y), c, cover);
        }
}

void clueDisc(Picture& p, const Box& b, double u, double v, double r, std::uint32_t c)
{
    fill(p, [&](double px, double py) { return std::hypot(px - b.x(u), py - b.y(v)) - r * b.k; }, c);
}

void ring(Picture& p, const Box& b, double u, double v, double r, double halfWidth, std::uint32_t c)
{
    fill(p, [&](double px, double py) { return std::abs(std::hypot(px - b.x(u), py - b.y(v)) - r * b.k) - halfWidth * b.k; }, c);
}

void rect(Picture& p, const Box& b, double u0, double v0, double u1, double v1, std::uint32_t c)
{
    fill(p, [&](double px, double py) { return tone::box(px, py, b.x(u0), b.y(v0), b.x(u1), b.y(v1)); }, c);
}

void line(Picture& p, const Box& b, double u0, double v0, double u1, double v1, double halfWidth, std::uint32_t c)
{
    tone::segment(p, b.x(u0), b.y(v0), b.x(u1), b.y(v1), std::max(0.5, halfWidth * b.k), c);
}

// A clock's hands at the hour given (a dial of radius r about (u, v)).
void hands(Picture& p, const Box& b, double u, double v, double r, double hours, std::uint32_t c)
{
    const double hour = hours / 12 * 2 * kPi, minute = std::fmod(hours, 1.0) * 2 * kPi;
    line(p, b, u, v, u + 0.55 * r * std::sin(hour), v - 0.55 * r * std::cos(hour), 0.035, c);
    line(p, b, u, v, u + 0.85 * r * std::sin(minute), v - 0.85 * r * std::cos(minute), 0.022, c);
}

// A sheet of paper with its words: printed where the box is large enough to read them, lines of
// ink where it is not.
void cluePaper(Picture& p, const Box& b, std::uint32_t sheet, const std::string& words, bool folded)
{
    const std::uint32_t ink = rgba(40, 44, 80), edge = rgba(120, 100, 70);
    rect(p, b, -0.78, -0.62, 0.78, 0.66, rgba(60, 40, 20, 90));  // its shadow
    rect(p, b, -0.84, -0.7, 0.72, 0.58, edge);
    rect(p, b, -0.82, -0.68, 0.7, 0.56, sheet);
    if (folded)
        line(p, b, -0.06, -0.68, -0.06, 0.56, 0.012, tone::scaled(sheet, 0.8));
    if (b.k >= 60) {
        printCentred(p, words, b.x(-0.06), b.y(-0.06), static_cast<int>(1.3 * b.k), PrintStyle{std::max(11, static_cast<int>(b.k / 6)), false, ink});
        return;
    }
    for (int i = 0; i < 4; ++i)
        line(p, b, -0.66, -0.4 + i * 0.26, i == 3 ? 0.1 : 0.54, -0.4 + i * 0.26, 0.03, ink);
}

void cluePocketWatch(Picture& p, const Box& b)
{
    const std::uint32_t gold = rgba(214, 170, 70), dark = rgba(120, 84, 30);
    // The chain curling away to the right.
    for (int i = 0; i < 9; ++i)
        ring(p, b, 0.42 + i * 0.06, -0.72 + i * 0.1 + 0.02 * i * i, 0.035, 0.014, dark);
    rect(p, b, -0.08, -0.86, 0.08, -0.7, gold);  // the crown
    ring(p, b, 0, -0.92, 0.09, 0.03, gold);      // the bow
    clueDisc(p, b, 0, 0.06, 0.74, dark);
    clueDisc(p, b, 0, 0.06, 0.7, gold);
    clueDisc(p, b, 0, 0.06, 0.56, rgba(248, 242, 224));
    for (int h = 0; h < 12; ++h) {
        const double a = h * kPi / 6;
        line(p, b, 0.48 * std::sin(a), 0.06 - 0.48 * std::cos(a), 0.53 * std::sin(a), 0.06 - 0.53 * std::cos(a), 0.02, rgba(40, 32, 26));
    }
    hands(p, b, 0, 0.06, 0.5, 9.25, rgba(30, 24, 20));
    clueDisc(p, b, 0, 0.06, 0.04, rgba(30, 24, 20));
}

void clueSpectacles(Picture& p, const Box& b)
{
    const std::uint32_t wire = rgba(60, 50, 40);
    line(p, b, -0.9, -0.1, -0.72, -0.02, 0.025, wire);  // the temples
    line(p, b, 0.9, -0.1, 0.72, -0.02, 0.025, wire);
    for (const double u : {-0.42, 0.42}) {
        clueDisc(p, b, u, 0.05, 0.34, rgba(200, 220, 235, 150));
        ring(p, b, u, 0.05, 0.34, 0.035, wire);
    }
    line(p, b, -0.1, -0.02, 0.1, -0.02, 0.03, wire);  // the bridge
    // The crack across the right lens.
    line(p, b, 0.22, -0.18, 0.4, 0.04, 0.012, rgba(250, 250, 255));
    line(p, b, 0.4, 0.04, 0.34, 0.2, 0.012, rgba(250, 250, 255));
    line(p, b, 0.4, 0.04, 0.62, 0.12, 0.012, rgba(250, 250, 255));
}

void clueCobweb(Picture& p, const Box& b)
{
    const std::uint32_t silk = rgba(90, 90, 96);
    constexpr int kSpokes = 9;
    for (int i = 0; i < kSpokes; ++i) {
        const double a = i * 2 * kPi / kSpokes + 0.2;
        if (i == 6)
            continue;  // the torn side
        line(p, b, 0, 0, 0.85 * std::cos(a), 0.85 * std::sin(a), 0.012, silk);
    }
    for (int turn = 1; turn <= 4; ++turn) {
        const double r = 0.2 * turn;
        for (int i = 0; i < kSpokes; ++i) {
            if (i == 5 || i == 6)
                continue;
            const double a0 = i * 2 * kPi / kSpokes + 0.2, a1 = a0 + 2 * kPi / kSpokes;
            line(p, b, r * std::cos(a0), r * std::sin(a0), r * std::cos(a1), r * std::sin(a1), 0.01, silk);
        }
    }
    // Loose ends where it tore.
    line(p, b, 0.2 * std::cos(5.0), 0.2 * std::sin(5.0) + 0.3, 0.05, 0.75, 0.01, silk);
}

void clueOilCan(Picture& p, const Box& b)
{
    const std::uint32_t green = rgba(70, 120, 70), brass = rgba(200, 160, 70);
    line(p, b, 0.1, -0.3, 0.88, -0.86, 0.045, brass);  // the spout
    ring(p, b, -0.62, 0.1, 0.26, 0.05, green);          // the handle
    fill(p, [&](double px, double py) { return tone::ellipse(px, py, b.x(0), b.y(0.3), 0.58 * b.k, 0.5 * b.k); }, green);
    fill(p, [&](double px, double py) { return tone::ellipse(px, py, b.x(-0.18), b.y(0.18), 0.18 * b.k, 0.22 * b.k); }, rgba(130, 180, 120));
    rect(p, b, -0.14, -0.34, 0.2, -0.16, brass);  // the cap
    line(p, b, -0.5, 0.72, 0.5, 0.72, 0.04, rgba(40, 70, 40));
}

void clueFeather(Picture& p, const Box& b)
{
    const std::uint32_t grey = rgba(130, 134, 146), quill = rgba(236, 232, 220);
    // The vane: barbs either side of a shaft that runs slantwise from bottom left to top right.
    for (int i = 0; i < 26; ++i) {
        const double t = 0.1 + i * 0.033;
        const double u = -0.75 + 1.45 * t, v = 0.78 - 1.5 * t;
        const double length = 0.34 * std::sin(t * kPi);
        line(p, b, u, v, u - length * 0.8, v - length * 0.35, 0.026, grey);
        line(p, b, u, v, u + length * 0.45, v + length * 0.6, 0.026, tone::scaled(grey, 0.85));
    }
    line(p, b, -0.85, 0.9, 0.72, -0.72, 0.018, quill);
}

void clueScrew(Picture& p, const Box& b)
{
    const std::uint32_t brass = rgba(206, 168, 76), shade = rgba(150, 116, 44);
    // Seen from the side: a domed head with its slot, the threaded shank, the point.
    fill(p, [&](double px, double py) { return std::max(tone::ellipse(px, py, b.x(0), b.y(-0.45), 0.42 * b.k, 0.3 * b.k), b.y(-0.45) - py); }, brass);
    rect(p, b, -0.42, -0.45, 0.42, -0.38, shade);
    line(p, b, 0, -0.76, 0, -0.5, 0.04, rgba(60, 44, 20));
    fill(p, [&](double px, double py) {
        const double v = (py - b.cy) / b.k, u = (px - b.cx) / b.k;
        const double half = v < 0.55 ? 0.16 : 0.16 * (0.9 - v) / 0.35;
        return std::max(std::abs(u) - half, std::max(-0.38 - v, v - 0.9)) * b.k;
    }, brass);
    for (int i = 0; i < 8; ++i) {
        const double v = -0.3 + i * 0.11;
        line(p, b, -0.16, v + 0.05, 0.16, v - 0.03, 0.018, shade);
    }
}

// A small brass key lying slantwise, its bow at the top left, and its round card tag with the
// locker's number on a string through the bow.
void clueBrassKey(Picture& p, const Box& b)
{
    const std::uint32_t brass = rgba(206, 168, 76), shade = rgba(140, 106, 40);
    line(p, b, -0.42, -0.42, 0.56, 0.56, 0.07, brass);  // the shank
    ring(p, b, -0.52, -0.52, 0.2, 0.06, brass);          // the bow
    line(p, b, 0.36, 0.36, 0.2, 0.52, 0.07, brass);      // the bits
    line(p, b, 0.5, 0.5, 0.36, 0.64, 0.06, brass);
    line(p, b, -0.42, -0.42, 0.56, 0.56, 0.015, shade);
    line(p, b, -0.6, -0.36, -0.3, 0.16, 0.012, rgba(90, 70, 50));  // the string
    clueDisc(p, b, -0.24, 0.34, 0.24, rgba(120, 100, 70));
    clueDisc(p, b, -0.24, 0.34, 0.22, rgba(244, 236, 214));
    if (b.k >= 60)
        printCentred(p, "14", b.x(-0.24), b.y(0.34), static_cast<int>(0.4 * b.k), PrintStyle{std::max(11, static_cast<int>(b.k / 5)), true, rgba(40, 44, 80)});
    else
        line(p, b, -0.34, 0.34, -0.14, 0.34, 0.04, rgba(40, 44, 80));
}

// A strip of paper rolled up tight, one end of it unrolled a little with its words.
void clueRolledNote(Picture& p, const Box& b)
{
    const std::uint32_t sheet = rgba(240, 232, 206), shade = rgba(190, 176, 140);
    clueDisc(p, b, -0.6, -0.1, 0.2, shade);
    rect(p, b, -0.6, -0.3, 0.1, 0.1, sheet);
    clueDisc(p, b, 0.1, -0.1, 0.2, sheet);
    ring(p, b, 0.1, -0.1, 0.1, 0.02, shade);
    line(p, b, -0.6, 0.1, 0.1, 0.1, 0.015, shade);
    rect(p, b, -0.5, 0.1, 0.72, 0.62, sheet);  // the end unrolled
    rect(p, b, -0.5, 0.6, 0.72, 0.63, shade);
    for (int i = 0; i < 3; ++i)
        line(p, b, -0.4, 0.24 + i * 0.13, i == 2 ? 0.2 : 0.6, 0.24 + i * 0.13, 0.025, rgba(40, 44, 80));
}

// A railway ticket of card, its corner clipped, with its printing: where from and to, the class.
void clueTrainTicket(Picture& p, const Box& b)
{
    const std::uint32_t card = rgba(226, 214, 170), ink = rgba(60, 40, 30);
    rect(p, b, -0.76, -0.4, 0.82, 0.5, rgba(60, 40, 20, 90));  // its shadow
    rect(p, b, -0.84, -0.48, 0.76, 0.44, rgba(120, 100, 70));
    rect(p, b, -0.82, -0.46, 0.74, 0.42, card);
    line(p, b, -0.82, -0.2, 0.74, -0.2, 0.012, ink);
    if (b.k >= 60) {
        printCentred(p, "FIRST", b.x(-0.04), b.y(-0.33), static_cast<int>(1.4 * b.k), PrintStyle{std::max(11, static_cast<int>(b.k / 7)), true, ink});
        printCentred(p, "To the coast", b.x(-0.04), b.y(0.1), static_cast<int>(1.4 * b.k), PrintStyle{std::max(11, static_cast<int>(b.k / 7)), false, ink});
        return;
    }
    line(p, b, -0.5, -0.33, 0.4, -0.33, 0.04, ink);
    for (int i = 0; i < 2; ++i)
        line(p, b, -0.66, 0.02 + i * 0.2, i == 1 ? 0.1 : 0.56, 0.02 + i * 0.2, 0.03, ink);
}

} // namespace

bool drawClue(Picture& p, const std::string& name, double cx, double cy, double size)
{
    const Box b{cx, cy, size / 2};
    if (name == "NOTE")
        cluePaper(p, b, rgba(246, 240, 220), "Closed until the clocks speak again.", false);
    else if (name == "HIDDEN_NOTE")
        cluePaper(p, b, rgba(236, 226, 196), "Wind me at midnight, not before.", true);
    else if (name == "POCKET_WATCH")
        cluePocketWatch(p, b);
    else if (name == "SPECTACLES")
        clueSpectacles(p, b);
    else if (name == "COBWEB")
        clueCobweb(p, b);
    else if (name == "OIL_CAN")
        clueOilCan(p, b);
    else if (name == "FEATHER")
        clueFeather(p, b);
    else if (name == "SCREW")
        clueScrew(p, b);
    else if (name == "CALLING_CARD")
        cluePaper(p, b, rgba(250, 246, 236), "E. Vance", false);
    else if (name == "BRASS_KEY")
        clueBrassKey(p, b);
    else if (name == "ROLLED_NOTE")
        clueRolledNote(p, b);
    else if (name == "TRAIN_TICKET")
        clueTrainTicket(p, b);
    else
        return false;
    return true;
}
