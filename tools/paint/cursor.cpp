// The game's mouse cursor: a brass arrow with a dark outline and a soft shadow, its tip at the
// top-left corner of a 32 x 32 frame (the GUI script's hot spot 1 1). The arrow is drawn by its
// distance to the outline, so its edges are smooth, and the same build writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct Point {
    double x, y;
};

// The arrow's outline, clockwise from its tip: the head's left edge, the notch, the tail and
// back up the head's right edge.
constexpr Point kArrow[] = {{1.5, 1.5}, {1.5, 23}, {7, 18}, {11, 27}, {14.5, 25.5}, {10.5, 17}, {17.5, 17}};
constexpr int kCorners = sizeof kArrow / sizeof kArrow[0];

// Distance from (px, py) to the arrow's outline, negative inside.
double signedDistance(double px, double py)
{
    double nearest = 1e9;
    bool inside = false;
    for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
        const Point a = kArrow[j], b = kArrow[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(px - a.x - t * dx, py - a.y - t * dy));
        // Even-odd crossing of a ray to the right.
        if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) / dy * dx)
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

Picture arrow()
{
    constexpr double kOutline = 1.4;  // the dark rim's width, half inside the outline
    Picture p(32, 32);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double d = signedDistance(x + 0.5, y + 0.5);
            // The shadow, two pixels down and right, soft and faint.
            const double shadowDistance = signedDistance(x - 1.5, y - 1.5);
            const double shadow = 0.4 * std::clamp((1.5 - shadowDistance) / 3, 0.0, 1.0);
            // The arrow itself: opaque up to half a pixel outside its rim.
            const double cover = std::clamp(kOutline / 2 + 0.5 - d, 0.0, 1.0);
            // Brass inside the rim, lit from the top left.
            const double brass = std::clamp(-d - kOutline / 2 + 0.5, 0.0, 1.0);
            const double light = std::clamp(1.0 - (x + y) / 36.0, 0.0, 1.0);
            const double r = 40 + brass * (150 + 100 * light - 40), g = 30 + brass * (106 + 110 * light - 30),
                         b = 24 + brass * (48 + 90 * light - 24);
            // The arrow over its shadow: alpha and colour of the two layers combined.
            const double alpha = cover + shadow * (1 - cover);
            if (alpha <= 0)
                continue;
            const double k = cover / alpha;
            p.at(x, y) = rgba(static_cast<int>(std::lround(r * k)), static_cast<int>(std::lround(g * k)),
                static_cast<int>(std::lround(b * k)), static_cast<int>(std::lround(255 * alpha)));
        }
    }
    return p;
}

} // namespace

bool paintCursor(const std::string& gameData)
{
    const std::string images = gameData + "/Images/";
    return ox3k_tools::cli::makeFolder(images) && writePng(images + "cursor_arrow.png", arrow());
}
