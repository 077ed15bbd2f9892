// The demo game's comic scenes, full-screen pages (1024 x 768) of panels in ink frames on paper,
// written as plain JPEG files where the comic player looks for them, Language/English/Comics/.
// The scene "intro", intro_p1.jpg to intro_p3.jpg: page one is the town at night and the
// clockmaker's lit window; page two the detective at the shop's door and the stopped clocks
// inside; page three the pocket watch found under the counter, close up. The scene "midnight"
// of the demo investigation's story, midnight_p1.jpg and midnight_p2.jpg: page one the tower
// clock of the square at twelve, its works wound with the crank, its bell striking; page two the
// workshop's clocks going again, the cuckoo out, and the clockmaker home at his door with his
// lantern. The balloons' words are printed in English, the language whose folder holds the pages.
#include "picture.h"

#include "command_line.h"
#include "print.h"
#include "image_writer.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kComicWidth = 1024;
constexpr int kComicHeight = 768;

// A speech balloon in a panel's 0..1 coordinates: its middle, its radii, the tip of its tail,
// and the words printed in it.
struct Balloon {
    double cx, cy, rx, ry, tx, ty;
    const char* words;  // none: the panel has no balloon
};
constexpr Balloon kNoBalloon{0, 0, 0, 0, 0, 0, nullptr};

struct Panel {
    int x, y, w, h;
    // The colour of the panel's point (u, v), both 0..1 across the panel.
    std::function<std::uint32_t(double u, double v)> paint;
    Balloon balloon;
};

std::uint32_t comicMix(std::uint32_t a, std::uint32_t b, double t)
{
    const auto c = [&](int shift) {
        const double x = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<int>(x + 0.5);
    };
    return rgba(c(16), c(8), c(0));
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

// Paper with a faint grain, the panels inside ink frames 4 pixels wide.
Picture page(const std::vector<Panel>& panels)
{
    Picture p(kComicWidth, kComicHeight);
    for (int y = 0; y < kComicHeight; ++y)
        for (int x = 0; x < kComicWidth; ++x) {
            const int grain = static_cast<int>(4 * std::sin(x * 0.31 + y * 0.17));
            p.at(x, y) = rgba(240 + grain, 232 + grain, 214 + grain);
        }
    for (const Panel& panel : panels)
        for (int y = panel.y; y < panel.y + panel.h; ++y)
            for (int x = panel.x; x < panel.x + panel.w; ++x) {
                const bool frame = x < panel.x + 4 || x >= panel.x + panel.w - 4 || y < panel.y + 4 || y >= panel.y + panel.h - 4;
                const double u = (x - panel.x) / static_cast<double>(panel.w), v = (y - panel.y) / static_cast<double>(panel.h);
                std::uint32_t c = frame ? rgba(24, 20, 18) : panel.paint(u, v);
                const Balloon& b = panel.balloon;
                if (!frame && b.words)
                    c = balloon(c, u, v, b.cx, b.cy, b.rx, b.ry, b.tx, b.ty);
                p.at(x, y) = c;
            }
    return p;
}

// The page with each balloon's words printed in ink, in lines that keep inside its oval.
Picture page(const std::vector<Panel>& panels, bool& printed)
{
    Picture p = page(panels);
    const PrintStyle style{19, true, rgba(24, 20, 18)};
    for (const Panel& panel : panels) {
        const Balloon& b = panel.balloon;
        if (!b.words)
            continue;
        printed = printCentred(p, b.words, panel.x + b.cx * panel.w, panel.y + b.cy * panel.h,
                      static_cast<int>(1.5 * b.rx * panel.w), style) && printed;
    }
    return p;
}

// The town at night: a deep sky with stars, roofs in silhouette, one warm window.
std::uint32_t townAtNight(double u, double v)
{
    std::uint32_t c = comicMix(rgba(14, 18, 48), rgba(60, 52, 90), v);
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
    std::uint32_t c = comicMix(rgba(250, 200, 110), rgba(170, 100, 40), std::hypot(u - 0.5, v - 0.5) * 1.6);
    for (int i = 0; i < 4; ++i) {
        const double cx = 0.16 + i * 0.23, cy = i % 2 ? 0.35 : 0.62;
        const double d = std::hypot((u - cx) * 1.8, v - cy);
        if (d < 0.11)
            c = d > 0.095 ? rgba(70, 40, 20) : rgba(244, 232, 200);
    }
    if (v > 0.8)
        c = rgba(90, 56, 30);
    return c;
}

// The detective at the door: a long coat and a hat against the shop's door.
std::uint32_t detectiveAtDoor(double u, double v)
{
    std::uint32_t c = comicMix(rgba(80, 52, 34), rgba(50, 32, 22), u);
    if (u > 0.55 && u < 0.9 && v > 0.15)
        c = rgba(110, 70, 40);  // the door
    if (u > 0.82 && u < 0.85 && v > 0.55 && v < 0.6)
        c = rgba(220, 180, 70);  // its knob
    const bool body = std::abs(u - 0.3) < 0.09 + 0.1 * (v - 0.35) && v > 0.35;
    const bool head = std::hypot((u - 0.3) * 1.4, v - 0.27) < 0.07;
    const bool hat = v > 0.17 && v < 0.23 && std::abs(u - 0.3) < 0.09;
    if (body || head || hat)
        c = rgba(28, 26, 30);
    return c;
}

// The stopped clocks inside: faces on the wall, every hand at the same hour.
std::uint32_t stoppedClocks(double u, double v)
{
    std::uint32_t c = comicMix(rgba(120, 84, 52), rgba(70, 46, 28), v);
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
std::uint32_t comicPocketWatch(double u, double v)
{
    std::uint32_t c = comicMix(rgba(40, 30, 26), rgba(16, 12, 10), std::hypot(u - 0.5, v - 0.5));
    const double dx = (u - 0.5) * 1.35, dy = v - 0.55;
    const double d = std::hypot(dx, dy);
    if (d < 0.36)
        c = d > 0.31 ? comicMix(rgba(230, 190, 80), rgba(150, 110, 40), (dy + 0.36) / 0.72) : rgba(248, 242, 224);
    if (d < 0.31 && std::abs(dy + 0.6 * dx - 0.05) < 0.004)
        c = rgba(120, 120, 130);  // the crack
    if (std::abs(dx) < 0.04 && dy < -0.36 && dy > -0.44)
        c = rgba(210, 170, 70);  // the crown
    return c;
}

// The last panel: the watch's hands at the hour the clocks stopped, and a balloon.
std::uint32_t theHour(double u, double v)
{
    std::uint32_t c = comicMix(rgba(230, 220, 196), rgba(200, 186, 160), v);
    const double dx = (u - 0.5) * 2.0, dy = v - 0.5;
    if (std::hypot(dx, dy) < 0.3) {
        c = rgba(250, 246, 232);
        if ((dy < 0 && dy > -0.2 && std::abs(dx) < 0.012) || (dx > 0 && dx < 0.25 && std::abs(dy) < 0.012))
            c = rgba(30, 24, 20);
    }
    return c;
}

// True on a clock face's two hands both pointing up at twelve (dx, dy from the face's centre).
bool handsAtTwelve(double dx, double dy, double length)
{
    return dy < 0 && dy > -length && std::abs(dx) < 0.012;
}

// The square at midnight: the moon, the tower against the sky with its lit clock at twelve, the
// roofs around its foot.
std::uint32_t towerAtMidnight(double u, double v)
{
    std::uint32_t c = comicMix(rgba(10, 14, 40), rgba(52, 48, 86), v);
    if (std::hypot((u - 0.18) * 2.2, v - 0.2) < 0.09)
        c = rgba(248, 240, 204);
    const bool shaft = std::abs(u - 0.5) < 0.07 && v > 0.2;
    const bool spire = v > 0.04 && v <= 0.2 && std::abs(u - 0.5) < 0.07 * (v - 0.04) / 0.16;
    if (shaft || spire)
        c = rgba(30, 26, 36);
    const double dx = (u - 0.5) * 2.2, dy = v - 0.34;
    const double d = std::hypot(dx, dy);
    if (d < 0.1) {
        c = d > 0.088 ? rgba(200, 160, 70) : rgba(250, 226, 150);
        if (handsAtTwelve(dx, dy, 0.075))
            c = rgba(30, 24, 20);
    }
    const double roof = 0.72 + 0.08 * std::abs(std::sin(u * 11.0));
    if (v > roof && std::abs(u - 0.5) > 0.07)
        c = rgba(18, 14, 22);
    if (v > roof + 0.06 && std::fmod(u * 23.0, 1.0) < 0.3 && std::fmod(v * 17.0, 1.0) < 0.4 && std::abs(u - 0.5) > 0.1)
        c = rgba(250, 196, 90);
    return c;
}

// The tower's works by lantern light: two great gears and the crank fitted to the winding arbor.
std::uint32_t towerWorks(double u, double v)
{
    std::uint32_t c = comicMix(rgba(200, 140, 70), rgba(60, 36, 20), std::hypot(u - 0.3, v - 0.4) * 1.4);
    const auto gear = [&](double cx, double cy, double r, int teeth) {
        const double dx = (u - cx) * 1.77, dy = v - cy;
        const double d = std::hypot(dx, dy);
        const double tooth = std::cos(std::atan2(dy, dx) * teeth) > 0.3 ? 0.025 : 0.0;
        if (d < r + tooth && d > r * 0.25)
            c = d < r * 0.8 && std::fmod(std::atan2(dy, dx) + 4.0, 0.9) < 0.5 ? comicMix(c, rgba(60, 36, 20), 0.5) : rgba(196, 150, 64);
    };
    gear(0.3, 0.45, 0.28, 18);
    gear(0.72, 0.6, 0.18, 12);
    const bool arm = std::abs(v - 0.45) < 0.025 && u > 0.3 && u < 0.55;
    const bool handle = std::abs(u - 0.55) < 0.02 && v > 0.45 && v < 0.7;
    if (arm || handle)
        c = rgba(40, 34, 36);
    return c;
}

// The great bell striking twelve: the bell in its frame, and a balloon for its voice.
std::uint32_t bellStrikes(double u, double v)
{
    std::uint32_t c = comicMix(rgba(66, 60, 92), rgba(24, 22, 40), v);
    const double w = 0.16 + 0.2 * std::max(0.0, v - 0.3);
    if (v > 0.3 && v < 0.78 && std::abs(u - 0.38) < w)
        c = comicMix(rgba(214, 170, 80), rgba(120, 86, 34), std::abs(u - 0.38) / w);
    if (v > 0.26 && v <= 0.3 && std::abs(u - 0.38) < 0.05)
        c = rgba(90, 70, 40);
    if (std::hypot((u - 0.38) * 1.3, v - 0.82) < 0.05)
        c = rgba(120, 86, 34);  // the clapper
    return c;
}

// The workshop at twelve: the wall clocks going, every hand up, and the cuckoo out of its door
// calling, with a balloon.
std::uint32_t clocksSpeakAgain(double u, double v)
{
    std::uint32_t c = comicMix(rgba(150, 104, 62), rgba(84, 56, 34), v);
    for (int i = 0; i < 3; ++i) {
        const double cx = 0.2, cy = 0.18 + i * 0.3;
        const double dx = (u - cx) * 0.78, dy = v - cy;
        const double d = std::hypot(dx, dy);
        if (d < 0.11) {
            c = d > 0.095 ? rgba(180, 140, 60) : rgba(246, 238, 214);
            if (handsAtTwelve(dx, dy, 0.08))
                c = rgba(30, 24, 20);
        }
    }
    // The cuckoo clock: its house, its open door and the bird leaning out.
    const bool house = u > 0.46 && u < 0.8 && v > 0.36 && v < 0.8;
    const bool gable = v > 0.2 && v <= 0.36 && std::abs(u - 0.63) < 0.17 * (v - 0.2) / 0.16;
    if (house || gable)
        c = rgba(96, 58, 30);
    if (std::abs(u - 0.63) < 0.05 && v > 0.4 && v < 0.52)
        c = rgba(30, 20, 14);
    if (std::hypot((u - 0.63) * 0.78, v - 0.45) < 0.03 || (u > 0.66 && u < 0.72 && std::abs(v - 0.45) < 0.012))
        c = rgba(212, 164, 70);
    return c;
}

// The clockmaker home: the shop's door open on the night, his lantern's glow, and Mira meeting
// him on the step.
std::uint32_t clockmakerHome(double u, double v)
{
    std::uint32_t c = comicMix(rgba(84, 56, 34), rgba(50, 32, 22), u);
    if (u > 0.4 && u < 0.85 && v > 0.1)
        c = comicMix(rgba(20, 22, 52), rgba(44, 40, 74), v);  // the open door, the night outside
    const double glow = std::hypot((u - 0.72) * 0.55, v - 0.5);
    if (glow < 0.3)
        c = comicMix(c, rgba(250, 200, 110), (0.3 - glow) / 0.3 * 0.8);
    // The clockmaker: a round-shouldered figure in an apron, his lantern held out.
    const bool head = std::hypot((u - 0.62) * 0.55, v - 0.3) < 0.04;
    const bool body = v > 0.33 && std::abs(u - 0.62) < 0.06 + 0.14 * (v - 0.33);
    if (head || body)
        c = rgba(30, 24, 26);
    if (std::hypot((u - 0.75) * 0.55, v - 0.5) < 0.02)
        c = rgba(255, 230, 150);
    // Mira, her hair up, facing him.
    const bool miraHead = std::hypot((u - 0.22) * 0.55, v - 0.34) < 0.036;
    const bool bun = std::hypot((u - 0.22) * 0.55, v - 0.295) < 0.02;
    const bool miraBody = v > 0.37 && std::abs(u - 0.22) < 0.05 + 0.1 * (v - 0.37);
    if (miraHead || bun || miraBody)
        c = rgba(36, 30, 34);
    if (miraBody && v < 0.43)
        c = rgba(40, 96, 104);  // her scarf
    return c;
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
    bool printed = true;
    // The comic player's buttons stand in a band of paper along the foot of every page
    // (Comics.agui), 76 pixels high: the panels end above it, at y 692.
    bool ok = writeJpeg(comics + "intro_p1.jpg",
        page({{24, 24, 976, 430, townAtNight, kNoBalloon},
                 {24, 478, 976, 214, shopWindow, {0.7, 0.211, 0.22, 0.149, 0.62, 0.448, "Still lit, at this hour?"}}},
            printed));
    ok = writeJpeg(comics + "intro_p2.jpg",
             page({{24, 24, 470, 668, detectiveAtDoor, {0.64, 0.108, 0.3, 0.086, 0.4, 0.216, "Closed? With every clock stopped?"}},
                      {518, 24, 482, 668, stoppedClocks, kNoBalloon}},
                 printed)) && ok;
    ok = writeJpeg(comics + "intro_p3.jpg",
             page({{24, 24, 976, 480, comicPocketWatch, kNoBalloon},
                      {24, 528, 976, 164, theHour, {0.5, 0.198, 0.3, 0.158, 0.56, 0.395, "A quarter past nine, like every clock in the shop."}}},
                 printed)) && ok;
    ok = writeJpeg(comics + "midnight_p1.jpg",
             page({{24, 24, 976, 430, towerAtMidnight, kNoBalloon}, {24, 478, 470, 214, towerWorks, kNoBalloon},
                      {518, 478, 482, 214, bellStrikes, {0.74, 0.373, 0.24, 0.224, 0.5, 0.684, "DONG! DONG! ... twelve."}}},
                 printed)) && ok;
    ok = writeJpeg(comics + "midnight_p2.jpg",
             page({{24, 24, 560, 668, clocksSpeakAgain, {0.78, 0.162, 0.2, 0.108, 0.68, 0.453, "Cuckoo! Cuckoo!"}},
                      {608, 24, 392, 668, clockmakerHome, {0.44, 0.119, 0.4, 0.092, 0.6, 0.291, "Midnight, and every clock going again!"}}},
                 printed)) && ok;
    ok = printed && ok;
    return ok;
}
