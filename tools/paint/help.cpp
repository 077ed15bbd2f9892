// The pictures of the help window, into Language/English/Help/ below the GameData folder: one
// small picture for each of its pages, each a sketch of the screen the page explains, and the
// window's previous and next arrows.
//
//   help_page1.png  the play screen: the panel's column with the notepad (one line struck out),
//                   the clock and the inventory strip, and the scene with the magnifier of a
//                   hint over a key and the pointer about to click it
//   help_page2.png  the evidence room: the place buttons along the top of the brown board and
//                   the dockets of the chosen place, one of them picked out in brass
//   help_page3.png  the clue room: the cards on the green felt, one lifted to be read, and the
//                   drawer with its tab below
//   help_prev.png,  brass discs with a dark arrow, in the looks normal, pushed (darker, the
//   help_next.png   arrow a pixel lower) and hover (brighter), side by side
//
// Every page picture is 260 x 170 and opaque, drawn shape over shape from formulas, so the same
// build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 260, kPageHeight = 170;

using tone::channel;

// The colour c lightened (positive) or darkened (negative) by amount in every channel.
std::uint32_t shade(std::uint32_t c, int amount)
{
    return rgba(channel(c, 16) + amount, channel(c, 8) + amount, channel(c, 0) + amount, channel(c, 24));
}

// A picture of one colour to paint on.
Picture ground(int width, int height, std::uint32_t colour)
{
    Picture p(width, height);
    std::fill(p.argb.begin(), p.argb.end(), colour);
    return p;
}

// The rectangle from (x, y), w by h, cut to the picture.
void fillRect(Picture& p, int x, int y, int w, int h, std::uint32_t colour)
{
    for (int j = std::max(y, 0); j < std::min(y + h, p.height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, p.width); ++i)
            p.at(i, j) = colour;
}

// The rectangle with a border of width b in its own colour.
void framedRect(Picture& p, int x, int y, int w, int h, int b, std::uint32_t fill, std::uint32_t border)
{
    fillRect(p, x, y, w, h, border);
    fillRect(p, x + b, y + b, w - 2 * b, h - 2 * b, fill);
}

// Every pixel whose centre lies within width / 2 of the strokes.
void ink(Picture& p, const std::vector<ox3k_tools::Stroke>& strokes, double width, std::uint32_t colour)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (ox3k_tools::distance(x + 0.5, y + 0.5, strokes) <= width / 2)
                p.at(x, y) = colour;
}

// Every pixel whose centre lies within radius r of (cx, cy); inside r - ring only when a ring is
// asked for (ring > 0 paints the ring alone).
void helpDisc(Picture& p, double cx, double cy, double r, std::uint32_t colour, double ring = 0)
{
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && (ring <= 0 || d > r - ring))
                p.at(x, y) = colour;
        }
    }
}

// Short ink lines standing for handwriting, from (x, y) down, each gap pixels below the last.
void writing(Picture& p, int x, int y, const std::vector<int>& lengths, int gap, std::uint32_t colour)
{
    for (std::size_t i = 0; i < lengths.size(); ++i)
        fillRect(p, x, y + static_cast<int>(i) * gap, lengths[i], 2, colour);
}

// The play screen in small.
Picture howToPlay()
{
    const std::uint32_t wall = rgba(92, 70, 52), floor = rgba(60, 44, 34), wood = rgba(54, 36, 24);
    const std::uint32_t brass = rgba(204, 162, 82), paper = rgba(238, 226, 196), inkColour = rgba(58, 42, 30);
    Picture p = ground(kPageWidth, kPageHeight, wall);
    // The scene: the wall with its panelling, the floor, a shelf with a cup and a box on it.
    for (int x = 70; x < kPageWidth; x += 38)
        fillRect(p, x, 0, 2, 118, shade(wall, -16));
    fillRect(p, 54, 118, kPageWidth - 54, kPageHeight - 118, floor);
    fillRect(p, 84, 58, 150, 6, shade(wood, 20));
    framedRect(p, 100, 38, 22, 20, 2, rgba(170, 190, 200), rgba(90, 100, 110));
    framedRect(p, 186, 34, 34, 24, 2, rgba(150, 96, 60), rgba(90, 56, 34));
    // The key on the floor, under the magnifier of a hint.
    ink(p, {{150, 132, 176, 132}, {170, 132, 170, 138}, {176, 132, 176, 137}}, 3, brass);
    helpDisc(p, 146, 132, 6, brass, 3);
    helpDisc(p, 160, 132, 22, rgba(250, 236, 170), 3);
    ink(p, {{176, 148, 192, 164}}, 6, shade(brass, -60));
    // The pointer, about to click the key.
    ink(p, {{196, 104, 196, 122}, {196, 104, 209, 117}, {196, 122, 201, 118}, {201, 118, 209, 117}, {201, 118, 206, 128}}, 2.5,
        rgba(250, 246, 236));

    // The panel's column: dark wood with a brass edge.
    fillRect(p, 0, 0, 54, kPageHeight, wood);
    fillRect(p, 52, 0, 2, kPageHeight, brass);
    // The notepad: the things to find, the first found and struck out.
    framedRect(p, 6, 8, 40, 62, 1, paper, shade(paper, -60));
    writing(p, 10, 16, {30, 24, 28, 20, 26}, 10, inkColour);
    fillRect(p, 8, 16, 34, 2, rgba(190, 40, 30));
    // The clock, its hands at twenty past.
    helpDisc(p, 26, 96, 15, paper);
    helpDisc(p, 26, 96, 15, brass, 2.5);
    ink(p, {{26, 96, 26, 85}, {26, 96, 33, 101}}, 2, inkColour);
    // The inventory strip: three cells, the first holding a key.
    for (int i = 0; i < 3; ++i)
        framedRect(p, 5 + i * 15, 128, 13, 22, 1, shade(wood, 24), brass);
    ink(p, {{9, 139, 15, 139}}, 2, brass);
    return p;
}

// The evidence room in small.
Picture evidenceRoom()
{
    const std::uint32_t board = rgba(70, 50, 35), plateFace = rgba(220, 200, 160), brass = rgba(214, 172, 84);
    Picture p = ground(kPageWidth, kPageHeight, rgba(30, 22, 16));
    fillRect(p, 6, 6, kPageWidth - 12, kPageHeight - 12, board);
    // The place buttons along the top; the first is the place chosen.
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t face = i == 0 ? shade(plateFace, 20) : shade(plateFace, -50);
        framedRect(p, 16 + i * 80, 14, 68, 22, 2, face, rgba(60, 44, 30));
        // A little house on each: the place's sign.
        ink(p, {{28.0 + i * 80, 30, 28.0 + i * 80, 24}, {28.0 + i * 80, 24, 33.0 + i * 80, 19}, {33.0 + i * 80, 19, 38.0 + i * 80, 24},
                   {38.0 + i * 80, 24, 38.0 + i * 80, 30}},
            2, rgba(70, 50, 34));
        writing(p, 44 + i * 80, 24, {30}, 0, rgba(70, 50, 34));
    }
    // The dockets of that place: folders with a tab, a label and a clip of paper showing.
    const std::uint32_t faces[] = {rgba(150, 190, 210), rgba(210, 210, 210), rgba(120, 150, 90)};
    for (int i = 0; i < 3; ++i) {
        const int x = 22 + i * 78, y = 54;
        if (i == 1)
            fillRect(p, x - 4, y - 4, 66, 104, brass);
        fillRect(p, x + 6, y - 6, 22, 8, shade(faces[i], -30));
        framedRect(p, x, y, 58, 96, 2, faces[i], shade(faces[i], -80));
        fillRect(p, x + 8, y + 8, 42, 30, rgba(240, 234, 220));
        writing(p, x + 12, y + 14, {30, 22, 26}, 7, rgba(90, 80, 70));
        writing(p, x + 10, y + 50, {36, 28, 38, 20}, 9, shade(faces[i], -90));
    }
    // A pin in the picked docket.
    helpDisc(p, 129, 54, 4, rgba(190, 40, 30));
    return p;
}

// The clue room in small.
Picture clueRoom()
{
    const std::uint32_t felt = rgba(30, 60, 40), brass = rgba(176, 140, 64), paper = rgba(240, 230, 200);
    Picture p = ground(kPageWidth, kPageHeight, brass);
    fillRect(p, 4, 4, kPageWidth - 8, kPageHeight - 8, felt);
    // The cards laid out, each with its emblem (a ring, a bar, a dot) and a line of writing.
    const std::uint32_t faces[] = {paper, rgba(200, 160, 60), rgba(180, 200, 230)};
    for (int i = 0; i < 3; ++i) {
        const int x = 18 + i * 50, y = 18;
        framedRect(p, x, y, 40, 52, 2, faces[i], rgba(40, 30, 24));
        const double cx = x + 20, cy = y + 16;
        if (i == 0)
            helpDisc(p, cx, cy, 7, rgba(50, 40, 32), 2.5);
        else if (i == 1)
            fillRect(p, x + 8, y + 14, 24, 5, rgba(50, 40, 32));
        else
            helpDisc(p, cx, cy, 5, rgba(50, 40, 32));
        writing(p, x + 8, y + 32, {24, 18}, 6, rgba(90, 80, 70));
    }
    // The card lifted to be read, larger and tilted a little, over the others' row.
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            // Turned by about 6 degrees about (206, 60).
            const double dx = x + 0.5 - 206, dy = y + 0.5 - 60;
            const double u = dx * 0.9945 + dy * 0.1045, v = -dx * 0.1045 + dy * 0.9945;
            if (std::abs(u) > 32 || std::abs(v) > 44)
                continue;
            const bool border = std::abs(u) > 29 || std::abs(v) > 41;
            const bool line = std::abs(u) < 22 && v > -4 && v < 32 && std::fmod(v + 40, 9) < 2;
            const bool emblem = std::hypot(u, v + 24) < 9 && std::hypot(u, v + 24) > 6;
            p.at(x, y) = border ? rgba(40, 30, 24) : line || emblem ? rgba(70, 56, 40) : paper;
        }
    }
    // The drawer below: its front, its brass handle and the tab above it.
    framedRect(p, 20, 112, 150, 46, 3, rgba(96, 64, 38), rgba(54, 36, 24));
    fillRect(p, 80, 132, 30, 5, brass);
    framedRect(p, 62, 96, 66, 18, 2, rgba(214, 196, 150), rgba(60, 44, 30));
    ink(p, {{90, 109, 95, 101}, {95, 101, 100, 109}}, 2, rgba(70, 50, 34));
    return p;
}

// An arrow button in its three looks: a brass disc with a dark triangle pointing left or right.
Picture arrowButton(bool right)
{
    constexpr int kSize = 48;
    Picture p(kSize * 3, kSize);
    const int tones[3] = {0, -40, 30};
    for (int look = 0; look < 3; ++look) {
        const int shift = look == 1 ? 1 : 0, t = tones[look];
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0 - shift;
                const double d = std::hypot(dx, dy);
                if (d >= 22)
                    continue;
                std::uint32_t c = d > 19.5 ? rgba(96 + t, 64 + t, 30 + t) : rgba(204 + t, 162 + t, 82 + t);
                // The triangle: its point 10 pixels out from the centre, its back 7 pixels in.
                const double along = right ? dx : -dx;
                if (along > -7 && along < 10 && std::abs(dy) < (10 - along) * 0.75)
                    c = rgba(60, 36, 20);
                p.at(look * kSize + x, y) = c;
            }
        }
    }
    return p;
}

} // namespace

bool paintHelp(const std::string& gameData)
{
    const std::string help = gameData + "/Language/English/Help/";
    if (!ox3k_tools::cli::makeFolder(help))
        return false;
    bool ok = writePng(help + "help_page1.png", howToPlay());
    ok = writePng(help + "help_page2.png", evidenceRoom()) && ok;
    ok = writePng(help + "help_page3.png", clueRoom()) && ok;
    ok = writePng(help + "help_prev.png", arrowButton(false)) && ok;
    ok = writePng(help + "help_next.png", arrowButton(true)) && ok;
    return ok;
}
