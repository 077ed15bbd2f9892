// The picture of the game's first splash screen: the engine's mark "ox3k" in brass strokes on a
// night-blue ground with a ring around it. The letters are strokes (segments and arcs) drawn by
// their distance, so their edges are smooth at any size, and the same build writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Stroke {
    // A segment from (x0, y0) to (x1, y1), or with arc set the arc of radius r about (x0, y0)
    // from angle a0 to a1 (radians, clockwise on the screen).
    double x0, y0, x1, y1;
    bool arc = false;
    double r = 0, a0 = 0, a1 = 0;
};

double segmentDistance(double px, double py, const Stroke& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double t = std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

double arcDistance(double px, double py, const Stroke& s)
{
    double a = std::atan2(py - s.y0, px - s.x0);
    while (a < s.a0)
        a += 2 * kPi;
    if (a <= s.a1)
        return std::abs(std::hypot(px - s.x0, py - s.y0) - s.r);
    const auto end = [&](double angle) {
        return std::hypot(px - (s.x0 + s.r * std::cos(angle)), py - (s.y0 + s.r * std::sin(angle)));
    };
    return std::min(end(s.a0), end(s.a1));
}

double distance(double px, double py, const Stroke& s)
{
    return s.arc ? arcDistance(px, py, s) : segmentDistance(px, py, s);
}

Stroke arc(double cx, double cy, double r, double a0, double a1)
{
    return Stroke{cx, cy, 0, 0, true, r, a0, a1};
}

// "ox3k", 120 pixels high, its letters 100 apart from x 352.
std::vector<Stroke> mark()
{
    const double top = 324, bottom = 444, mid = 384;
    std::vector<Stroke> s;
    s.push_back(arc(392, 404, 40, 0, 2 * kPi));               // o
    s.push_back(Stroke{462, 364, 532, 444});                   // x
    s.push_back(Stroke{532, 364, 462, 444});
    s.push_back(arc(592, 354, 30, -kPi * 0.9, kPi * 0.5));     // 3
    s.push_back(arc(592, 414, 30, -kPi * 0.5, kPi * 0.9));
    s.push_back(Stroke{662, top, 662, bottom});                // k
    s.push_back(Stroke{662, mid + 20, 712, mid - 20});
    s.push_back(Stroke{676, mid + 8, 716, bottom});
    return s;
}

} // namespace

bool paintSplash(const std::string& gameData)
{
    const std::string folder = gameData + "/../SplashScr/";
    if (!ox3k_tools::cli::makeFolder(folder))
        return false;
    Picture p(1024, 768);
    const std::vector<Stroke> strokes = mark();
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // A ground darkening from the middle outwards.
            const double fromCentre = std::hypot(x - 512.0, y - 384.0) / 640.0;
            const double ground = std::clamp(1.0 - fromCentre, 0.0, 1.0);
            double r = 8 + 16 * ground, g = 12 + 24 * ground, b = 28 + 48 * ground;
            // The ring, thin and dim; the letters, thick and bright, with a soft glow.
            const double ring = std::abs(std::hypot(x - 537.0, y - 384.0) - 250.0);
            double letter = 1e9;
            for (const Stroke& s : strokes)
                letter = std::min(letter, distance(x + 0.5, y + 0.5, s));
            const double ringCover = std::clamp(2.5 - ring, 0.0, 1.0);
            const double letterCover = std::clamp(9.5 - letter, 0.0, 1.0);
            const double glow = std::exp(-std::max(letter - 9.0, 0.0) / 14.0) * 0.35;
            r += (150 - r) * ringCover * 0.5 + 90 * glow;
            g += (120 - g) * ringCover * 0.5 + 70 * glow;
            b += (70 - b) * ringCover * 0.5 + 30 * glow;
            r += (226 - r) * letterCover;
            g += (184 - g) * letterCover;
            b += (96 - b) * letterCover;
            p.at(x, y) = rgba(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
        }
    }
    return writePng(folder + "ox3k_mark.png", p);
}
