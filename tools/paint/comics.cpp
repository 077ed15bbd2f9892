// The demo game's comic scene "intro": three full-screen pages (1024 x 768) of panels in ink
// frames on paper, written as plain JPEG files where the comic player looks for them,
// Language/English/Comics/intro_p1.jpg to intro_p3.jpg. Page one is the town at night and the
// clockmaker's lit window; page two the detective at the shop's door and the stopped clocks
// inside; page three the pocket watch found under the counter, close up. The balloons are left
// without words, so the pages serve every language.
#include "picture.h"

#include "command_line.h"
#include "image_writer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Panel {
    int x, y, w, h;
    // The colour of the panel's point (u, v), both 0..1 across the panel.
    std::function<std::uint32_t(double u, double v)> paint;
};

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    const auto c = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<int>(x + 0.5);
    };
    return rgba(c(16), c(8), c(0));
}

// Paper with a faint grain, the panels inside ink frames 4 pixels wide.
Picture page(const std::vector<Panel>& panels)
{
    Picture p(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int grain = static_cast<int>(4 * std::sin(x * 0.31 + y * 0.17));
            p.at(x, y) = rgba(240 + grain, 232 + grain, 214 + grain);
        }
    for (const Panel& panel : panels)
        for (int y = panel.y; y < panel.y + panel.h; ++y)
            for (int x = panel.x; x < panel.x + panel.w; ++x) {
                const bool frame = x < panel.x + 4 || x >= panel.x + panel.w - 4 || y < panel.y + 4 || y >= panel.y + panel.h - 4;
                p.at(x, y) = frame ? rgba(24, 20, 18)
                                   : panel.paint((x - panel.x) / static_cast<double>(panel.w), (y - panel.y) / static_cast<double>(panel.h));
            }
    return p;
}

// A speech balloon: a white ellipse with an ink rim and a tail towards (tx, ty), painted over a
// panel's colour (all in the panel's 0..1 coordinates; aspect is the panel's width / height).
std::uint32_t balloon(std::uint32_t under, double u, double v, double cx, double cy, double rx, double ry, double tx, double ty)
{
    const double dx = (u - cx) / rx, dy = (v - cy) / ry;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The tail: a thin triangle from the balloon's lower edge to the tip.
    const double along = (v - cy) / (ty - cy);
    const bool tail = along > 0.5 && along < 1 && std::abs(u - (cx + (tx - cx) * along)) < 0.02 * (1 - along) * 2;
    if (d < 0.94 || tail)
        return rgba(252, 250, 244);
    if (d < 1.0)
        return rgba(24, 20, 18);
    return under;
}

// The town at night: a deep sky with stars, roofs in silhouette, one warm window.
std::uint32_t townAtNight(double u, double v)
{
    std::uint32_t c = mix(rgba(14, 18, 48), rgba(60, 52, 90), v);
    // Stars scattered by a hash of the point.
    if (std::fmod(std::abs(std::sin(u * 12989.8 + v * 78233.0) * 43758.5453), 1.0) < 0.002 && v < 0.5)
        c = rgba(240, 236, 200);
    const double roof = 0.55 + 0.12 * std::abs(std::sin(u * 9.0)) + (std::fmod(u * 6, 1.0) < 0.08 ? -0.1 : 0);
    if (v > roof)
        c = rgba(20, 16, 24);
    if (u > 0.62 && u < 0.7 && v > 0.72 && v < 0.82)
        c = rgba(250, 196, 90);
    return c;
}

// The lit shop window close: warm light, the shapes of clocks on shelves.
std::uint32_t shopWindow(double u, double v)
{
    std::uint32_t c = mix(rgba(250, 200, 110), rgba(170, 100, 40), std::hypot(u - 0.5, v - 0.5) * 1.6);
    for (int i = 0; i < 4; ++i) {
        const double cx = 0.16 + i * 0.23, cy = i % 2 ? 0.35 : 0.62;
        const double d = std::hypot((u - cx) * 1.8, v - cy);
        if (d < 0.11)
            c = d > 0.095 ? rgba(70, 40, 20) : rgba(244, 232, 200);
    }
    if (v > 0.8)
        c = rgba(90, 56, 30);
    return balloon(c, u, v, 0.7, 0.16, 0.22, 0.11, 0.62, 0.34);
}

// The detective at the door: a long coat and a hat against the shop's door.
std::uint32_t detectiveAtDoor(double u, double v)
{
    std::uint32_t c = mix(rgba(80, 52, 34), rgba(50, 32, 22), u);
    if (u > 0.55 && u < 0.9 && v > 0.15)
        c = rgba(110, 70, 40);  // the door
    if (u > 0.82 && u < 0.85 && v > 0.55 && v < 0.6)
        c = rgba(220, 180, 70);  // its knob
    const bool body = std::abs(u - 0.3) < 0.09 + 0.1 * (v - 0.35) && v > 0.35;
    const bool head = std::hypot((u - 0.3) * 1.4, v - 0.27) < 0.07;
    const bool hat = v > 0.17 && v < 0.23 && std::abs(u - 0.3) < 0.09;
    if (body || head || hat)
        c = rgba(28, 26, 30);
    return balloon(c, u, v, 0.64, 0.09, 0.2, 0.07, 0.4, 0.2);
}

// The stopped clocks inside: faces on the wall, every hand at the same hour.
std::uint32_t stoppedClocks(double u, double v)
{
    std::uint32_t c = mix(rgba(120, 84, 52), rgba(70, 46, 28), v);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            const double cx = 0.14 + col * 0.24, cy = 0.3 + row * 0.42;
            const double dx = (u - cx) * 1.5, dy = v - cy;
            const double d = std::hypot(dx, dy);
            if (d < 0.15) {
                c = d > 0.13 ? rgba(180, 140, 60) : rgba(246, 238, 214);
                const bool hourHand = dy < 0 && dy > -0.08 && std::abs(dx) < 0.008;
                const bool minuteHand = dx > 0 && dx < 0.1 && std::abs(dy) < 0.008;
                if (hourHand || minuteHand)
                    c = rgba(30, 24, 20);
            }
        }
    return c;
}

// The pocket watch under the counter, close up: gold case, a cracked glass.
std::uint32_t pocketWatch(double u, double v)
{
    std::uint32_t c = mix(rgba(40, 30, 26), rgba(16, 12, 10), std::hypot(u - 0.5, v - 0.5));
    const double dx = (u - 0.5) * 1.35, dy = v - 0.55;
    const double d = std::hypot(dx, dy);
    if (d < 0.36)
        c = d > 0.31 ? mix(rgba(230, 190, 80), rgba(150, 110, 40), (dy + 0.36) / 0.72) : rgba(248, 242, 224);
    if (d < 0.31 && std::abs(dy + 0.6 * dx - 0.05) < 0.004)
        c = rgba(120, 120, 130);  // the crack
    if (std::abs(dx) < 0.04 && dy < -0.36 && dy > -0.44)
        c = rgba(210, 170, 70);  // the crown
    return c;
}

// The last panel: the watch's hands at the hour the clocks stopped, and a balloon.
std::uint32_t theHour(double u, double v)
{
    std::uint32_t c = mix(rgba(230, 220, 196), rgba(200, 186, 160), v);
    const double dx = (u - 0.5) * 2.0, dy = v - 0.5;
    if (std::hypot(dx, dy) < 0.3) {
        c = rgba(250, 246, 232);
        if ((dy < 0 && dy > -0.2 && std::abs(dx) < 0.012) || (dx > 0 && dx < 0.25 && std::abs(dy) < 0.012))
            c = rgba(30, 24, 20);
    }
    return balloon(c, u, v, 0.5, 0.12, 0.3, 0.08, 0.56, 0.26);
}

bool writeJpeg(const std::string& path, const Picture& p)
{
    return writeFile(path, ox3k_tools::encodeJpeg(p.width, p.height, p.argb.data(), 88));
}

} // namespace

bool paintComics(const std::string& gameData)
{
    const std::string comics = gameData + "/Language/English/Comics/";
    if (!ox3k_tools::cli::makeFolder(comics))
        return false;
    bool ok = writeJpeg(comics + "intro_p1.jpg",
        page({{24, 24, 976, 430, townAtNight}, {24, 478, 976, 266, shopWindow}}));
    ok = writeJpeg(comics + "intro_p2.jpg",
        page({{24, 24, 470, 720, detectiveAtDoor}, {518, 24, 482, 720, stoppedClocks}})) && ok;
    ok = writeJpeg(comics + "intro_p3.jpg",
        page({{24, 24, 976, 480, pocketWatch}, {24, 528, 976, 216, theHour}})) && ok;
    return ok;
}
