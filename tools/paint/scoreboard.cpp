// The pictures of the puzzle room "ScoreBoard", the cricket scoreboard on the village green seen
// close up, into GameData/_Locations/Puzzles/ScoreBoard/Images/ where the room's image list names
// them:
//
//   background.png      the scoreboard, 845 x 768: the evening sky over the trees at the green's
//                       far side, the grass; the board under its little roof, on two white posts,
//                       its face dark green (x 170 to 675, y 110 to 500) in a white frame, with
//                       three rows painted on it in white, TOTAL, WKTS and LAST MAN; right of each
//                       the paler patch where the row's number plate hangs (120 x 84 at x 520 and
//                       y 128, 248 and 368), its two nails 30 in from each side and 10 down
//   plate7.png, plate2.png, plate15.png
//                       the number plates, 120 x 84: black boards with a white rim and their
//                       numbers in white, two holes at the nails' places
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::over;
using tone::scaled;
using tone::withAlpha;

constexpr int kScoreboardW = 845, kScoreboardH = 768;
// The board's frame and face, its roof and posts.
constexpr double kFrameX0 = 160, kFrameX1 = 685, kFrameY0 = 100, kFrameY1 = 510, kFrameWidth = 10;
constexpr double kScoreboardRoofEave = 100, kScoreboardRoofRidge = 58, kScoreboardRoofX0 = 140, kScoreboardRoofX1 = 705;
constexpr std::array<double, 2> kPostX{220, 600};
constexpr double kPostWidth = 26, kScoreboardGroundY = 700;
// The rows: the middle of each, and where its plate hangs.
constexpr std::array<double, 3> kScoreboardRowY{170, 290, 410};
constexpr int kPlateW = 120, kPlateH = 84, kSlotX = 520;
// The nails a plate hangs by, from its top left.
constexpr std::array<double, 2> kNailX{30, 90};
constexpr double kNailY = 10, kNailRadius = 4;

struct Segment {
    double x0, y0, x1, y1;
};

double segmentDistance(double px, double py, const Segment& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - s.x0 - t * dx, py - s.y0 - t * dy);
}

// The painter's strokes of a sign writer's capitals and figures, on a grid 4 wide and 6 high (y
// down), each a polyline; a blank has none.
std::vector<std::vector<std::array<double, 2>>> strokes(char c)
{
    switch (c) {
    case 'T': return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
    case 'O': return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}};
    case 'A': return {{{0, 6}, {2, 0}, {4, 6}}, {{0.8, 3.8}, {3.2, 3.8}}};
    case 'L': return {{{0, 0}, {0, 6}, {4, 6}}};
    case 'W': return {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}};
    case 'K': return {{{0, 0}, {0, 6}}, {{4, 0}, {0, 4}}, {{1.3, 2.9}, {4, 6}}};
    case 'S': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'M': return {{{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}}};
    case 'N': return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    case '1': return {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}};
    case '2': return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}};
    case '5': return {{{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case '7': return {{{0, 0}, {4, 0}, {1.5, 6}}};
    default: return {};
    }
}

// The segments of a text written from (x, y), its letters `unit` pixels to a grid step and
// `advance` pixels apart.
std::vector<Segment> scoreboardLettering(const std::string& text, double x, double y, double unit, double advance)
{
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const double left = x + static_cast<double>(i) * advance;
        for (const auto& line : strokes(text[i]))
            for (std::size_t k = 1; k < line.size(); ++k)
                segments.push_back({left + line[k - 1][0] * unit, y + line[k - 1][1] * unit, left + line[k][0] * unit,
                    y + line[k][1] * unit});
    }
    return segments;
}

// Coverage of a pixel by strokes of half width w.
double scoreboardPaint(const std::vector<Segment>& segments, double px, double py, double w)
{
    double d = 1e9;
    for (const Segment& s : segments)
        d = std::min(d, segmentDistance(px, py, s));
    return inside(d - w);
}

// Painted wood, white or green, its planks running along x (or y when upright).
std::uint32_t paintedWood(std::uint32_t colour, double px, double py, bool upright)
{
    const double along = upright ? py : px, across = upright ? px : py;
    const double fleck = hash01(static_cast<int>(along / 7), static_cast<int>(across / 2));
    const double grain = 0.5 + 0.5 * std::sin(across * 0.9 + 2 * std::sin(along * 0.02));
    return scaled(colour, 0.9 + 0.06 * grain + 0.08 * fleck);
}

// The green behind: sky, trees, grass.
std::uint32_t scoreboardGreen(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    const double crowns = 360 - 30 * std::abs(std::sin(px / 64.0)) - 12 * std::abs(std::sin(px / 21.0 + 2));
    if (py < crowns) {
        const double t = py / 360;
        return t < 0.6 ? mix(rgba(44, 52, 112), rgba(150, 120, 150), t / 0.6)
                       : mix(rgba(150, 120, 150), rgba(236, 168, 128), (t - 0.6) / 0.4);
    }
    if (py < 420) {
        const double leaf = hash01(x / 4, y / 4);
        return mix(rgba(36, 66, 40), rgba(58, 92, 50), leaf * 0.6 + (py - crowns) / 200);
    }
    const double depth = (py - 420) / (kScoreboardH - 420);
    const double tuft = hash01(x / 3, y / 6);
    return scaled(mix(rgba(74, 120, 56), rgba(96, 146, 64), depth), 0.85 + 0.25 * tuft);
}

const std::uint32_t kWhitePaint = rgba(236, 234, 222);
const std::uint32_t kBoardGreen = rgba(32, 74, 48);

std::uint32_t boardAt(int x, int y, const std::vector<Segment>& labels)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = scoreboardGreen(x, y);
    // The board's shadow on the grass, and its two posts.
    if (std::hypot((px - 422) / 280, (py - kScoreboardGroundY + 4) / 14) < 1)
        c = scaled(c, 0.7);
    for (double postX : kPostX)
        if (px >= postX && px < postX + kPostWidth && py >= kFrameY1 && py < kScoreboardGroundY)
            c = paintedWood(kWhitePaint, px, py, true);
    // The roof: a shallow gable of dark boards over the frame.
    const double slope = (kScoreboardRoofEave - kScoreboardRoofRidge) / ((kScoreboardRoofX1 - kScoreboardRoofX0) / 2);
    const double roofTop = kScoreboardRoofRidge + slope * std::abs(px - (kScoreboardRoofX0 + kScoreboardRoofX1) / 2);
    if (px >= kScoreboardRoofX0 && px < kScoreboardRoofX1 && py >= roofTop && py < kScoreboardRoofEave + 6) {
        c = paintedWood(rgba(84, 60, 48), px, py, false);
        if (py > kScoreboardRoofEave + 2)
            c = scaled(c, 0.6);
    }
    const bool inFrame = px >= kFrameX0 && px < kFrameX1 && py >= kFrameY0 + 6 && py < kFrameY1;
    if (!inFrame)
        return c;
    const bool face = px >= kFrameX0 + kFrameWidth && px < kFrameX1 - kFrameWidth && py >= kFrameY0 + kFrameWidth
        && py < kFrameY1 - kFrameWidth;
    if (!face)
        return paintedWood(kWhitePaint, px, py, px < kFrameX0 + kFrameWidth || px >= kFrameX1 - kFrameWidth);
    // The face: upright planks of green, darker at their joints.
    c = paintedWood(kBoardGreen, px, py, true);
    if (std::fmod(px - kFrameX0 - kFrameWidth, 55.0) < 1.5)
        c = scaled(c, 0.7);
    // Where each plate hangs: paler, out of the weather; its two nails.
    for (double rowY : kScoreboardRowY) {
        const double top = rowY - kPlateH / 2.0;
        if (px >= kSlotX && px < kSlotX + kPlateW && py >= top && py < top + kPlateH)
            c = mix(c, rgba(120, 150, 120), 0.35);
        for (double nx : kNailX) {
            const double nail = std::hypot(px - kSlotX - nx, py - top - kNailY) - kNailRadius;
            if (nail < 0.5)
                c = over(c, mix(rgba(150, 150, 156), rgba(70, 70, 76), (py - top - kNailY + 4) / 8), inside(nail));
        }
    }
    // The painted row names.
    const double ink = scoreboardPaint(labels, px, py, 2.6);
    if (ink > 0)
        c = mix(c, kWhitePaint, ink * 0.92);
    return c;
}

Picture scoreboardBackground()
{
    std::vector<Segment> labels;
    const std::array<const char*, 3> names{"TOTAL", "WKTS", "LAST MAN"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::vector<Segment> row = scoreboardLettering(names[i], 200, kScoreboardRowY[i] - 18, 6, 36);
        labels.insert(labels.end(), row.begin(), row.end());
    }
    Picture p(kScoreboardW, kScoreboardH);
    for (int y = 0; y < kScoreboardH; ++y)
        for (int x = 0; x < kScoreboardW; ++x)
            p.at(x, y) = boardAt(x, y, labels) | 0xFF000000u;
    return p;
}

// A number plate: a black board with a white rim, its number in white in its middle, the two
// holes it hangs by clear.
Picture numberPlate(const std::string& number)
{
    Picture p = plate(kPlateW, kPlateH, 6, 3, rgba(22, 24, 26), kWhitePaint);
    constexpr double kUnit = 8.5, kAdvance = 50;
    const double width = 4 * kUnit + kAdvance * static_cast<double>(number.size() - 1);
    const std::vector<Segment> figures = scoreboardLettering(number, (kPlateW - width) / 2, 20, kUnit, kAdvance);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t& c = p.at(x, y);
            if (!c)
                continue;
            const double px = x + 0.5, py = y + 0.5;
            const double ink = scoreboardPaint(figures, px, py, 4);
            if (ink > 0)
                c = mix(c, kWhitePaint, ink);
            for (double nx : kNailX) {
                const double hole = std::hypot(px - nx, py - kNailY) - (kNailRadius + 1);
                if (hole < 0.5)
                    c = withAlpha(c, 1 - inside(hole));
            }
        }
    return p;
}

} // namespace

bool paintScoreBoard(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/ScoreBoard/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", scoreboardBackground());
    for (const char* number : {"7", "2", "15"})
        ok = writePng(images + "plate" + number + ".png", numberPlate(number)) && ok;
    return ok;
}
