// The picture of the game's first splash screen: the engine's mark "ox3k" in brass strokes on a
// night-blue ground with a ring around it. The letters are strokes (segments and arcs) drawn by
// their distance, so their edges are smooth at any size, and the same build writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ox3k_tools::arc;
using ox3k_tools::Stroke;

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
            const double letter = ox3k_tools::distance(x + 0.5, y + 0.5, strokes);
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
