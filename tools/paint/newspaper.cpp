// The pictures of the puzzle room "Newspaper", the morning paper from the parlour's side table
// seen close up with its word game, into GameData/_Locations/Puzzles/Newspaper/Images/ where the
// room's image list names them, and the folded paper on the side table that opens it, into the
// parlour's Images folder:
//
//   background.png    845 x 768: the paper spread on the dark side table, "THE WREN LANE GAZETTE"
//                     over its columns; on the left the night's news (a headline, columns of
//                     type, an engraving of the ferry by night), on the right the boxed "WORD
//                     GAME": its rule, five numbered rows of seven printed squares (the word
//                     places, 66 apart from y 330, the squares 56 apart from x 349) and the
//                     tray of the letter row above them at y 258
//   01.png .. 07.png  the letter tiles G A R D E N S, 52 x 52: ivory tiles with a black letter
//   submit.png, clear.png, done.png  the game's three buttons printed as coupons, 124 x 40
//   solved.png        the completion: a red rubber stamp "SOLVED", 300 x 120, a little askew, for
//                     over the game's heading
//   paper_arrow.png   the way back into the parlour
//   (WrenParlour) newspaper.png  the paper folded on the side table, 50 x 18
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::channel;
using tone::scaled;
using tone::over;

using ox3k_tools::Stroke;

// The letters of the game, in the order of the room's texts LOC_1..LOC_7.
constexpr const char* kLetters = "GARDENS";

// Where the game lies on the page; room.ini repeats these numbers.
constexpr int kPlaceX = 347, kPlaceY = 330, kPlacePitch = 66, kPlaces = 5;
constexpr int kCellDx = 2, kCellDy = 2, kLetterPitch = 56, kTile = 52, kRowY = 258;

// ---------------------------------------------------------------------------------------------
// Lettering: plain capitals and the digits 1 to 5 in strokes, in a cell one unit high.

// The strokes of a character in a cell of height 1 with its top left at (0, 0); its advance
// (width) in units. A character without strokes (a blank) only advances.
double newspaperGlyph(char c, std::vector<Stroke>& s)
{
    const auto line = [&s](double x0, double y0, double x1, double y1) { s.push_back({x0, y0, x1, y1}); };
    const auto arc = [&s](double cx, double cy, double r, double a0, double a1) { s.push_back(ox3k_tools::arc(cx, cy, r, a0, a1)); };
    // The round letters: a top half circle, the sides, a bottom half circle.
    const auto bowlTop = [&](double from, double to) { arc(0.3, 0.3, 0.3, from, to); };
    const auto bowlBottom = [&](double from, double to) { arc(0.3, 0.7, 0.3, from, to); };
    switch (c) {
    case 'A': line(0, 1, 0.3, 0); line(0.3, 0, 0.6, 1); line(0.11, 0.64, 0.49, 0.64); return 0.6;
    case 'B':
        line(0, 0, 0, 1); line(0, 0, 0.33, 0); arc(0.33, 0.25, 0.25, -kPi / 2, kPi / 2);
        line(0, 0.5, 0.35, 0.5); arc(0.35, 0.75, 0.25, -kPi / 2, kPi / 2); line(0, 1, 0.35, 1);
        return 0.6;
    case 'C': bowlTop(kPi, 1.85 * kPi); line(0, 0.3, 0, 0.7); bowlBottom(0.15 * kPi, kPi); return 0.6;
    case 'D':
        line(0, 0, 0, 1); line(0, 0, 0.3, 0); line(0, 1, 0.3, 1); arc(0.3, 0.3, 0.3, -kPi / 2, 0);
        line(0.6, 0.3, 0.6, 0.7); arc(0.3, 0.7, 0.3, 0, kPi / 2);
        return 0.6;
    case 'E': line(0, 0, 0, 1); line(0, 0, 0.55, 0); line(0, 0.5, 0.45, 0.5); line(0, 1, 0.55, 1); return 0.55;
    case 'F': line(0, 0, 0, 1); line(0, 0, 0.55, 0); line(0, 0.5, 0.45, 0.5); return 0.55;
    case 'G':
        bowlTop(kPi, 1.85 * kPi); line(0, 0.3, 0, 0.7); bowlBottom(0, kPi); line(0.6, 0.7, 0.6, 0.55);
        line(0.34, 0.55, 0.6, 0.55);
        return 0.6;
    case 'H': line(0, 0, 0, 1); line(0.6, 0, 0.6, 1); line(0, 0.5, 0.6, 0.5); return 0.6;
    case 'I': line(0.15, 0, 0.15, 1); return 0.3;
    case 'K': line(0, 0, 0, 1); line(0.58, 0, 0, 0.62); line(0.2, 0.45, 0.6, 1); return 0.6;
    case 'L': line(0, 0, 0, 1); line(0, 1, 0.52, 1); return 0.52;
    case 'M': line(0, 1, 0, 0); line(0, 0, 0.36, 0.62); line(0.36, 0.62, 0.72, 0); line(0.72, 0, 0.72, 1); return 0.72;
    case 'N': line(0, 1, 0, 0); line(0, 0, 0.6, 1); line(0.6, 1, 0.6, 0); return 0.6;
    case 'O': bowlTop(kPi, 2 * kPi); line(0, 0.3, 0, 0.7); line(0.6, 0.3, 0.6, 0.7); bowlBottom(0, kPi); return 0.6;
    case 'P':
        line(0, 0, 0, 1); line(0, 0, 0.33, 0); arc(0.33, 0.26, 0.26, -kPi / 2, kPi / 2); line(0, 0.52, 0.33, 0.52);
        return 0.6;
    case 'R':
        line(0, 0, 0, 1); line(0, 0, 0.33, 0); arc(0.33, 0.26, 0.26, -kPi / 2, kPi / 2); line(0, 0.52, 0.33, 0.52);
        line(0.3, 0.52, 0.6, 1);
        return 0.6;
    case 'S': arc(0.3, 0.26, 0.26, kPi / 2, 2 * kPi - 0.35); arc(0.3, 0.74, 0.26, -kPi / 2, kPi - 0.35); return 0.6;
    case 'T': line(0, 0, 0.6, 0); line(0.3, 0, 0.3, 1); return 0.6;
    case 'U': line(0, 0, 0, 0.7); bowlBottom(0, kPi); line(0.6, 0.7, 0.6, 0); return 0.6;
    case 'V': line(0, 0, 0.3, 1); line(0.3, 1, 0.6, 0); return 0.6;
    case 'W': line(0, 0, 0.2, 1); line(0.2, 1, 0.41, 0.36); line(0.41, 0.36, 0.62, 1); line(0.62, 1, 0.82, 0); return 0.82;
    case 'Y': line(0, 0, 0.3, 0.5); line(0.6, 0, 0.3, 0.5); line(0.3, 0.5, 0.3, 1); return 0.6;
    case 'Z': line(0, 0, 0.6, 0); line(0.6, 0, 0, 1); line(0, 1, 0.6, 1); return 0.6;
    case '1': line(0.1, 0.2, 0.32, 0); line(0.32, 0, 0.32, 1); return 0.45;
    case '2': arc(0.3, 0.3, 0.3, kPi, 2.25 * kPi); line(0.512, 0.512, 0, 1); line(0, 1, 0.6, 1); return 0.6;
    case '3': arc(0.3, 0.27, 0.27, 1.15 * kPi, 2.5 * kPi); arc(0.3, 0.73, 0.27, -kPi / 2, 0.85 * kPi); return 0.6;
    case '4': line(0.45, 1, 0.45, 0); line(0.45, 0, 0, 0.7); line(0, 0.7, 0.62, 0.7); return 0.62;
    case '5': line(0.55, 0, 0.06, 0); line(0.06, 0, 0.05, 0.44); arc(0.28, 0.68, 0.32, -2.3, 2.6); return 0.6;
    case '.': line(0.05, 0.95, 0.1, 0.95); return 0.2;
    default: return 0.45;
    }
}

// The text in capitals of height h from (x, top), letters spaced by gap units; the strokes, and
// its width in pixels through width.
std::vector<Stroke> lettering(const std::string& text, double x, double top, double h, double gap = 0.22, double* width = nullptr)
{
    std::vector<Stroke> strokes;
    double advance = 0;
    for (const char c : text) {
        std::vector<Stroke> one;
        const double w = newspaperGlyph(c, one);
        for (Stroke s : one) {
            s.x0 = x + (advance + s.x0) * h;
            s.y0 = top + s.y0 * h;
            s.x1 = x + (advance + s.x1) * h;
            s.y1 = top + s.y1 * h;
            s.r *= h;
            strokes.push_back(s);
        }
        advance += w + gap;
    }
    if (width)
        *width = (advance - gap) * h;
    return strokes;
}

// The width in pixels of the text at height h.
double textWidth(const std::string& text, double h, double gap = 0.22)
{
    double width = 0;
    lettering(text, 0, 0, h, gap, &width);
    return width;
}

// Inks the strokes with a pen of the width, smooth-edged, over the box they lie in (the box
// widened by the pen; a box clipped to the picture).
void newspaperInk(Picture& p, const std::vector<Stroke>& strokes, double pen, std::uint32_t colour, int left, int top, int right, int bottom)
{
    left = std::max(0, left), top = std::max(0, top), right = std::min(p.width, right), bottom = std::min(p.height, bottom);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const double cover = pen / 2 - ox3k_tools::distance(x + 0.5, y + 0.5, strokes) + 0.5;
            if (cover > 0)
                p.at(x, y) = over(p.at(x, y), colour, cover);
        }
    }
}

// The text inked at height h with its left at x (or centred on x), its top at top.
void write(Picture& p, const std::string& text, double x, double top, double h, double pen, std::uint32_t colour, bool centred = false,
    double gap = 0.22)
{
    double width = 0;
    lettering(text, 0, 0, h, gap, &width);
    if (centred)
        x -= width / 2;
    const int margin = static_cast<int>(pen) + 2;
    newspaperInk(p, lettering(text, x, top, h, gap), pen, colour, static_cast<int>(x) - margin, static_cast<int>(top) - margin,
        static_cast<int>(x + width) + margin, static_cast<int>(top + h) + margin);
}

void newspaperFillRect(Picture& p, int x, int y, int w, int h, std::uint32_t c)
{
    for (int j = std::max(0, y); j < std::min(p.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(p.width, x + w); ++i)
            p.at(i, j) = over(p.at(i, j), c);
}

void outline(Picture& p, int x, int y, int w, int h, int b, std::uint32_t c)
{
    newspaperFillRect(p, x, y, w, b, c);
    newspaperFillRect(p, x, y + h - b, w, b, c);
    newspaperFillRect(p, x, y + b, b, h - 2 * b, c);
    newspaperFillRect(p, x + w - b, y + b, b, h - 2 * b, c);
}

// ---------------------------------------------------------------------------------------------
// The page.

constexpr int kPageLeft = 24, kNewspaperPageTop = 14, kPageRight = 821, kNewspaperPageBottom = 752;
const std::uint32_t kType = rgba(34, 30, 28), kGreyType = rgba(92, 86, 80);

// Lines of type in a column: words as short grey bars with gaps, ragged at the paragraph ends,
// a line every 13 pixels.
void columnOfType(Picture& p, int left, int right, int top, int bottom, int seed)
{
    for (int line = 0, y = top; y + 6 <= bottom; ++line, y += 13) {
        const bool paragraphEnd = hash01(seed, line) < 0.14;
        const int end = paragraphEnd ? left + static_cast<int>((right - left) * (0.3 + 0.5 * hash01(line, seed))) : right;
        int x = left + (line > 0 && hash01(seed + 1, line - 1) < 0.14 ? 12 : 0);
        for (int word = 0; x < end; ++word) {
            const int length = 8 + static_cast<int>(hash01(seed * 31 + line, word) * 30);
            const int w = std::min(length, end - x);
            for (int j = 0; j < 6; ++j)
                for (int i = 0; i < w; ++i)
                    p.at(x + i, y + j) = over(p.at(x + i, y + j), rgba(70, 64, 58, 150 + static_cast<int>(60 * hash01(x + i, y + j))));
            x += w + 5;
        }
    }
}

// The engraving of the ferry by night: a screen of dots whose size follows the picture's
// darkness (a sky, the moon, the river and the ferry with its lantern).
void engraving(Picture& p, int left, int top, int width, int height)
{
    const auto darkness = [&](double u, double v) {
        double d = 0.35 + 0.25 * v;  // the night sky
        if (std::hypot(u - 0.75, v - 0.25) < 0.09)
            d = 0.02;  // the moon
        if (v > 0.62)
            d = 0.7 + 0.15 * std::sin(u * 40 + v * 9);  // the river
        if (v > 0.45 && v < 0.66 && u > 0.18 && u < 0.58 && (v > 0.55 || (u > 0.3 && u < 0.42)))
            d = 0.95;  // the ferry and its cabin
        if (v > 0.3 && v < 0.46 && std::abs(u - 0.36) < 0.008)
            d = 0.95;  // the lantern's pole
        if (std::hypot(u - 0.36, v - 0.3) < 0.03)
            d = 0.0;  // the lantern
        return d;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double cx = std::floor(x / 5.0) * 5 + 2.5, cy = std::floor(y / 5.0) * 5 + 2.5;
            const double r = 2.8 * std::sqrt(darkness(cx / width, cy / height));
            const double cover = r - std::hypot(x + 0.5 - cx, y + 0.5 - cy) + 0.5;
            if (cover > 0)
                p.at(left + x, top + y) = over(p.at(left + x, top + y), kType, cover);
        }
    }
    outline(p, left - 3, top - 3, width + 6, height + 6, 1, kType);
}

Picture newspaperPage()
{
    Picture p(845, 768);
    // The side table, dark polished wood with a long grain, lit a little from the window.
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double grain = std::sin(y * 0.19 + 3 * std::sin(x * 0.011 + y * 0.002)) * 0.5 + 0.5;
            const int k = static_cast<int>(grain * 3);
            p.at(x, y) = rgba(74 + 6 * k - y / 40, 44 + 3 * k - y / 60, 28 + k);
        }
    }
    // The paper's shadow on the wood, then the paper: newsprint that yellows a little towards its
    // edges, with the fold across its middle.
    newspaperFillRect(p, kPageLeft + 7, kNewspaperPageTop + 9, kPageRight - kPageLeft, kNewspaperPageBottom - kNewspaperPageTop, rgba(20, 10, 6, 110));
    for (int y = kNewspaperPageTop; y < kNewspaperPageBottom; ++y) {
        for (int x = kPageLeft; x < kPageRight; ++x) {
            const double edge = std::min({x - kPageLeft, kPageRight - 1 - x, y - kNewspaperPageTop, kNewspaperPageBottom - 1 - y}) / 40.0;
            const double yellow = 1 - std::min(edge, 1.0);
            std::uint32_t c = rgba(236 - static_cast<int>(10 * yellow), 230 - static_cast<int>(14 * yellow), 212 - static_cast<int>(26 * yellow));
            const double fold = y - 396.0;
            if (std::abs(fold) < 6)
                c = scaled(c, fold < 0 ? 1.0 - 0.012 * (6 + fold) : 1.0 - 0.05 * (6 - fold) / 6);
            p.at(x, y) = c;
        }
    }

    // The masthead, its rules and the edition line.
    write(p, "THE WREN LANE GAZETTE", 422.5, 38, 40, 5.0, kType, true, 0.24);
    newspaperFillRect(p, 44, 96, 758, 3, kType);
    newspaperFillRect(p, 44, 102, 758, 1, kType);
    write(p, "MORNING EDITION", 48, 109, 11, 1.5, kGreyType);
    write(p, "ONE PENNY", 798 - textWidth("ONE PENNY", 11), 109, 11, 1.5, kGreyType);
    newspaperFillRect(p, 44, 127, 758, 1, kType);

    // The night's news on the left: a headline over columns of type, and the engraving.
    write(p, "FIRE KEPT", 167, 144, 24, 3.0, kType, true);
    write(p, "ALL NIGHT", 167, 176, 24, 3.0, kType, true);
    newspaperFillRect(p, 90, 210, 154, 1, kGreyType);
    columnOfType(p, 46, 288, 220, 400, 3);
    engraving(p, 50, 412, 234, 130);
    write(p, "THE FERRY BY NIGHT", 167, 552, 9, 1.3, kGreyType, true);
    columnOfType(p, 46, 288, 572, 690, 7);
    newspaperFillRect(p, 300, 140, 1, 596, kGreyType);

    // The word game, boxed in a double rule.
    outline(p, 312, 140, 494, 598, 2, kType);
    outline(p, 317, 145, 484, 588, 1, kType);
    write(p, "WORD GAME", 559, 156, 32, 3.6, kType, true, 0.3);
    write(p, "HOW MANY WORDS CAN YOU MAKE FROM THE LETTERS", 559, 202, 10, 1.4, kGreyType, true);
    write(p, "FIND THREE FOR A FAIR SCORE. FIVE FOR A GOOD ONE.", 559, 220, 10, 1.4, kGreyType, true);
    newspaperFillRect(p, 360, 238, 398, 1, kGreyType);
    // Five numbered rows of seven squares, one row for each word; the first three must be found,
    // the last two are the bonus, printed lighter.
    for (int row = 0; row < kPlaces; ++row) {
        const int y = kPlaceY + row * kPlacePitch + kCellDy;
        const std::uint32_t square = row < 3 ? rgba(130, 122, 110) : rgba(176, 168, 154);
        write(p, std::string(1, static_cast<char>('1' + row)), 326, y + 16, 20, 2.4, row < 3 ? kType : kGreyType);
        for (int k = 0; k < 7; ++k)
            outline(p, kPlaceX + kCellDx + k * kLetterPitch, y, kTile, kTile, 1, square);
    }
    // The tray of the letters, shaded.
    newspaperFillRect(p, kPlaceX - 6, kRowY - 8, 7 * kLetterPitch + 8, kTile + 16, rgba(60, 50, 40, 40));
    outline(p, kPlaceX - 6, kRowY - 8, 7 * kLetterPitch + 8, kTile + 16, 1, kGreyType);
    return p;
}

// ---------------------------------------------------------------------------------------------
// The pieces of the game.

// A letter tile, 52 x 52: ivory, its edge darker and its top left catching the light, the letter
// in black in its middle.
Picture newspaperTile(char letter)
{
    Picture p(kTile, kTile);
    const Picture base = plate(kTile, kTile, 6, 2, rgba(246, 240, 222), rgba(120, 108, 92));
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            std::uint32_t c = base.argb[static_cast<std::size_t>(y * kTile + x)];
            if (c != 0 && x > 2 && y > 2 && x < kTile - 3 && y < kTile - 3 && (x < 5 || y < 5))
                c = rgba(255, 252, 240);
            else if (c != 0 && x > 2 && y > 2 && x < kTile - 3 && y < kTile - 3 && (x > kTile - 7 || y > kTile - 7))
                c = rgba(222, 212, 190);
            p.at(x, y) = c;
        }
    }
    const std::string text(1, letter);
    write(p, text, kTile / 2.0, 10, 32, 5.0, rgba(20, 18, 18), true);
    return p;
}

// A button printed as a coupon, 124 x 40: a dashed cut line round a pale box, the word in black.
Picture coupon(const std::string& word)
{
    Picture p(124, 40);
    newspaperFillRect(p, 0, 0, 124, 40, rgba(250, 246, 232));
    for (int x = 0; x < 124; ++x)
        for (const int y : {0, 39})
            if (x % 8 < 5)
                p.at(x, y) = kType;
    for (int y = 0; y < 40; ++y)
        for (const int x : {0, 123})
            if (y % 8 < 5)
                p.at(x, y) = kType;
    outline(p, 4, 4, 116, 32, 2, kType);
    write(p, word, 62, 12, 16, 2.6, kType, true, 0.3);
    return p;
}

// The red rubber stamp "SOLVED", 300 x 120, turned a little: a double frame round the word, the
// ink uneven where the rubber did not quite touch.
Picture newspaperStamp()
{
    Picture p(300, 120);
    const double angle = -0.12, c = std::cos(angle), s = std::sin(angle);
    std::vector<Stroke> strokes = lettering("SOLVED", 0, 0, 46, 0.3);
    const double width = textWidth("SOLVED", 46, 0.3);
    for (Stroke& k : strokes) {
        k.x0 += 150 - width / 2, k.x1 += 150 - width / 2;
        k.y0 += 37, k.y1 += 37;
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The pixel in the stamp's own upright frame.
            const double dx = x + 0.5 - 150, dy = y + 0.5 - 60;
            const double u = 150 + dx * c + dy * s, v = 60 - dx * s + dy * c;
            double cover = 4.6 / 2 - ox3k_tools::distance(u, v, strokes) + 0.5;
            const double frame = std::min({std::abs(u - 16), std::abs(u - 284), std::abs(v - 20), std::abs(v - 100)});
            const double inner = std::min({std::abs(u - 24), std::abs(u - 276), std::abs(v - 28), std::abs(v - 92)});
            // The frames: a broad one and a fine one inside it.
            if (u > 12 && u < 288 && v > 16 && v < 104 && !(u > 20 && u < 280 && v > 24 && v < 96))
                cover = std::max(cover, 2.5 - frame + 0.5);
            if (u > 22 && u < 278 && v > 26 && v < 94 && !(u > 26 && u < 274 && v > 30 && v < 90))
                cover = std::max(cover, 1.0 - inner + 0.5);
            if (cover <= 0)
                continue;
            // The rubber's gaps, in small patches.
            const double gap = hash01(static_cast<int>(u) / 3, static_cast<int>(v) / 3);
            p.at(x, y) = rgba(186, 26, 36, gap < 0.12 ? 60 : static_cast<int>(225 * std::clamp(cover, 0.0, 1.0)));
        }
    }
    return p;
}

// The way back into the parlour, 72 x 36: a dark plate with a pale arrow pointing left.
Picture paperArrow()
{
    Picture p = plate(72, 36, 8, 2, rgba(40, 28, 20, 215), rgba(196, 170, 120));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool head = x >= 12 && x < 32 && std::abs(y - 17.5) < (x - 12) * 0.6;
            const bool shaft = x >= 30 && x < 60 && std::abs(y - 17.5) < 3;
            if (head || shaft)
                p.at(x, y) = rgba(240, 232, 206);
        }
    }
    return p;
}

// The paper folded on the parlour's side table, 50 x 18, seen from the front: its folded edge
// along the top, the masthead's black band and lines of type on its face, a shadow at its foot.
Picture foldedPaper()
{
    Picture p(50, 18);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The top edge leans: the far end of the fold lies a little lower.
            const double top = 2 + x * 0.04;
            if (y + 0.5 < top)
                continue;
            std::uint32_t c = rgba(226, 220, 200);
            if (y + 0.5 < top + 1.5)
                c = rgba(248, 244, 230);  // the fold, catching the light
            else if (y >= 5 && y < 8 && x >= 4 && x < 40)
                c = rgba(40, 36, 34);  // the masthead
            else if ((y == 10 || y == 13) && x >= 4 && x < 46 && (x / 5 + y) % 4 != 0)
                c = rgba(120, 114, 106);  // the type
            if (y >= 16)
                c = rgba(60, 40, 28, 160);  // its shadow on the table
            if (x == 0 || x == 49)
                c = scaled(c, 0.85);
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintNewspaper(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Newspaper/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour))
        return false;
    bool ok = writePng(images + "background.png", newspaperPage());
    for (int n = 1; kLetters[n - 1] != '\0'; ++n)
        ok = writePng(images + "0" + std::to_string(n) + ".png", newspaperTile(kLetters[n - 1])) && ok;
    ok = writePng(images + "submit.png", coupon("SUBMIT")) && ok;
    ok = writePng(images + "clear.png", coupon("CLEAR")) && ok;
    ok = writePng(images + "done.png", coupon("DONE")) && ok;
    ok = writePng(images + "solved.png", newspaperStamp()) && ok;
    ok = writePng(images + "paper_arrow.png", paperArrow()) && ok;
    ok = writePng(parlour + "newspaper.png", foldedPaper()) && ok;
    return ok;
}
