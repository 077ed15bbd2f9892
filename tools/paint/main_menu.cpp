// The pictures of the game's title screen and its options dialog: the quay of Cindrel at night
// (the town across the river under the moon, a stone quay along the whole width with a gas lamp
// at the left, open water along the bottom where the menu's waves shimmer) and the light of its
// lamps that the menu adds over it, flickering; the brass-rimmed plates of the menu's buttons and
// dialogs, the volume sliders' groove and knob, the check box and its tick, and a soft mist for
// the title's particles. Everything is computed from formulas (roofs and windows from a fixed
// hash), so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

double menuHash01(int a, int b)
{
    std::uint32_t h = static_cast<std::uint32_t>(a) * 2246822519u + static_cast<std::uint32_t>(b) * 3266489917u;
    h = (h ^ (h >> 15)) * 668265263u;
    h ^= h >> 13;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

using tone::channel;
using tone::mix;

// Adds light to an opaque colour.
std::uint32_t glow(std::uint32_t c, int r, int g, int b, double amount)
{
    return rgba(channel(c, 16) + static_cast<int>(r * amount), channel(c, 8) + static_cast<int>(g * amount),
        channel(c, 0) + static_cast<int>(b * amount));
}

constexpr int kHorizon = 430;   // where the far bank meets the water
constexpr int kMoonX = 800, kMoonY = 150;
constexpr double kMoonRadius = 36;
constexpr int kLampX = 300;     // the gas lamp on the quay (the menu's flickering light is there)
constexpr int kLanternY = 396;  // the middle of its lantern
constexpr int kClockX = 580, kClockY = 250;  // the church clock's face
// The stone quay along the whole width of the screen: its walk of coping stones from kWalkTop,
// then its face from kFaceTop, courses of whole bricks down to the water at kQuayBottom.
constexpr int kPierTop = 540;   // the lamp post's foot on the walk
constexpr int kWalkTop = kPierTop - 8, kFaceTop = kPierTop + 6;
constexpr int kCourseHeight = 16, kCourses = 4, kBrickLength = 46, kSlabLength = 92;
constexpr int kQuayBottom = kFaceTop + kCourses * kCourseHeight;

// The far bank's roofline: houses 30 to 70 pixels wide, pointed gables and chimneys, and the
// church tower with its clock at x 560..600.
int roofTop(int x, int& house)
{
    house = 0;
    if (x >= 560 && x < 600)
        return std::abs(x - 580) < 8 ? 160 + std::abs(x - 580) * 7 : 220;
    int left = 0;
    while (true) {
        const int width = 30 + static_cast<int>(40 * menuHash01(house, 11));
        if (x < left + width) {
            int top = kHorizon - 40 - static_cast<int>(menuHash01(house, 3) * 80);
            if (menuHash01(house, 5) > 0.45)
                top += std::abs(x - (left + width / 2)) * 3 / 4;
            if (x > left + width - 10 && x < left + width - 4 && menuHash01(house, 7) > 0.5)
                top -= 14;
            return top;
        }
        left += width;
        ++house;
    }
}

enum class Window { Dark, Warm, Cool };

// The windows in a grid on the far bank's houses (x, y inside house `house`): most dark, some lit
// by lamps (warm), a few by a cold light.
Window windowAt(int x, int y, int house)
{
    const int wx = x % 14, wy = (y - kHorizon) % 22;
    if (wx >= 5 && wx < 10 && (wy + 44) % 22 >= 6 && (wy + 44) % 22 < 14 && y < kHorizon - 12
        && menuHash01(x / 14, y / 22 + house) > 0.72)
        return menuHash01(x / 14 + 3, y / 22) > 0.3 ? Window::Warm : Window::Cool;
    return Window::Dark;
}

// The window lights' reflections: thin wavering streaks in the water below the far bank.
bool onStreak(int x, int y)
{
    const int mirrorX = x + static_cast<int>(2 * std::sin(y * 0.8));
    return y >= kHorizon && y < kHorizon + 120 && mirrorX % 14 >= 6 && mirrorX % 14 < 9
        && menuHash01(mirrorX / 14, 40) > 0.55 && menuHash01(mirrorX / 14, (y - kHorizon) / 5) > 0.35;
}

// The moon's face at (dx, dy) from its centre: pale, a little darker toward the rim, with a few
// soft grey seas. Every term is smooth, so neighbouring pixels differ by a step or two at most.
std::uint32_t moonSurface(double dx, double dy)
{
    struct Sea {
        double x, y, radius, depth;
    };
    static constexpr Sea kSeas[] = {
        {-13, -5, 12, 0.36}, {5, -11, 8, 0.3}, {9, 3, 9, 0.34}, {21, -7, 4, 0.3}, {-2, 16, 6, 0.2}, {-18, 13, 5, 0.16}};
    const double r = std::hypot(dx, dy) / kMoonRadius;
    double shade = 0.35 * r * r;
    for (const Sea& sea : kSeas)
        shade += sea.depth * std::exp(-(std::pow(dx - sea.x, 2) + std::pow(dy - sea.y, 2)) / (sea.radius * sea.radius));
    return mix(rgba(252, 244, 214), rgba(206, 198, 176), shade);
}

// A pixel of the quay, kWalkTop <= y < kQuayBottom: the walk of coping stones, lit along its
// front edge and shadowed under its lip, over the face's courses of bricks laid in bond, each
// stone a little different; the whole lighter under the lamp and darker toward the water.
std::uint32_t quayStone(int x, int y)
{
    std::uint32_t c;
    if (y < kFaceTop) {
        const int tone = static_cast<int>(10 * menuHash01(x / kSlabLength, 101));
        if (x % kSlabLength == 0)
            c = rgba(40, 36, 36);  // the joint between two stones
        else if (y == kWalkTop)
            c = rgba(96 + tone, 90 + tone, 84 + tone);
        else if (y == kFaceTop - 1)
            c = rgba(30, 27, 28);
        else
            c = rgba(70 + tone, 64 + tone, 60 + tone);
    } else {
        const int course = (y - kFaceTop) / kCourseHeight;
        const int shifted = x + course * (kBrickLength / 2);
        const bool joint = (y - kFaceTop) % kCourseHeight == kCourseHeight - 1 || shifted % kBrickLength == 0;
        const int tone = static_cast<int>(10 * menuHash01(shifted / kBrickLength, course)) - 3 * course;
        c = joint ? rgba(22, 20, 22) : rgba(48 + tone, 44 + tone, 46 + tone);
    }
    return glow(c, 60, 44, 20, std::exp(-std::pow((x - kLampX) / 90.0, 2)) * (1 - (y - kPierTop) / 80.0));
}

// The quay at night, 1024 x 768: the main menu's background.
Picture quayScene()
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            const double moon = std::hypot(x - kMoonX, y - kMoonY);
            if (y < kHorizon) {
                // The sky, with the moon, its halo and a few faint stars.
                c = mix(rgba(6, 8, 28), rgba(46, 44, 82), std::pow(y / double(kHorizon), 1.4));
                if (moon < 200)
                    c = glow(c, 90, 90, 110, std::pow((200 - std::max(moon, kMoonRadius)) / (200 - kMoonRadius), 2) * 0.6);
                else if (menuHash01(x, y) > 0.9985 && y < 300)
                    c = rgba(200, 206, 230);
                // The disc over its halo, its rim smoothed over the pixel it crosses.
                if (const double cover = std::clamp(kMoonRadius + 0.5 - moon, 0.0, 1.0); cover > 0)
                    c = mix(c, moonSurface(x - kMoonX, y - kMoonY), cover);
                int house = 0;
                const int top = roofTop(x, house);
                if (y >= top) {
                    c = mix(rgba(14, 14, 30), rgba(22, 20, 36), (y - top) / 120.0);
                    if (const Window window = windowAt(x, y, house); window != Window::Dark)
                        c = window == Window::Warm ? rgba(238, 184, 90) : rgba(180, 196, 220);
                    // The church clock, pale and round.
                    if (std::hypot(x - kClockX, y - kClockY) < 11)
                        c = std::hypot(x - kClockX, y - kClockY) < 9 ? rgba(226, 214, 170) : rgba(70, 60, 40);
                }
            } else {
                // The river: darker toward the viewer, the moon's path of glitter and the town's
                // lights drawn out in streaks.
                const double near = (y - kHorizon) / double(p.height - kHorizon);
                c = mix(rgba(22, 24, 52), rgba(4, 6, 18), std::pow(near, 0.7));
                const double path = std::exp(-std::pow((x - kMoonX) / (40 + 120 * near), 2));
                const double ripple = 0.5 + 0.5 * std::sin(y * 0.9 / (0.2 + near) + std::sin(x * 0.05) * 2);
                c = glow(c, 150, 150, 160, path * ripple * ripple * (1 - near * 0.6) * 0.8);
                // Under the lit windows: thin wavering streaks of their light.
                if (onStreak(x, y))
                    c = glow(c, 170, 120, 60, 0.3 * (1 - (y - kHorizon) / 120.0));
            }
            // The stone quay and its reflection, broken by the water.
            if (y >= kWalkTop && y < kQuayBottom)
                c = quayStone(x, y);
            if (y >= kQuayBottom && y < kQuayBottom + 60 && std::sin(y * 1.3 + x * 0.02) > -0.2)
                c = mix(c, rgba(30, 26, 30), 0.5 * (1 - (y - kQuayBottom) / 60.0));
            // The gas lamp: post, cross bar and lantern glowing warm.
            if (std::abs(x - kLampX) <= 3 && y >= 410 && y < kPierTop)
                c = rgba(30, 28, 26);
            if (std::abs(x - kLampX) <= 10 && y >= kPierTop - 12 && y < kPierTop)
                c = rgba(34, 30, 28);
            const double lantern = std::hypot((x - kLampX) / 12.0, (y - kLanternY) / 16.0);
            if (lantern < 1)
                c = mix(rgba(255, 236, 170), rgba(240, 160, 60), lantern);
            else if (std::abs(x - kLampX) <= 14 && y >= 376 && y < 380)
                c = rgba(30, 28, 26);  // the lantern's cap
            else if (lantern < 6 && y < kHorizon + 200)
                c = glow(c, 120, 80, 30, std::pow((6 - lantern) / 5, 2) * 0.7);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A separable Gaussian blur of a width x height map, sigma in pixels.
std::vector<double> blurred(const std::vector<double>& map, int width, int height, double sigma)
{
    const int radius = static_cast<int>(std::ceil(sigma * 3));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    for (int i = -radius; i <= radius; ++i)
        kernel[static_cast<std::size_t>(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma)) / (sigma * std::sqrt(2 * 3.14159265358979323846));
    const auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    std::vector<double> across(map.size(), 0.0), out(map.size(), 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const double v = map[index(x, y)]; v != 0)
                for (int i = std::max(-radius, -x); i <= std::min(radius, width - 1 - x); ++i)
                    across[index(x + i, y)] += v * kernel[static_cast<std::size_t>(i + radius)];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const double v = across[index(x, y)]; v != 0)
                for (int i = std::max(-radius, -y); i <= std::min(radius, height - 1 - y); ++i)
                    out[index(x, y + i)] += v * kernel[static_cast<std::size_t>(i + radius)];
    return out;
}

// The light of the quay's lamps, 512 x 384, which the menu adds over the quay stretched to the
// screen with a flickering alpha: the gas lamp's halo and the pool of light it throws on the
// quay, a soft glow round each lit window of the far bank and its streak in the water, and the
// church clock's face. Black wherever no lamp shines, so the moon, the sky and the open water
// stay as they are. Opaque, the light in the colour alone: a 16-bit texture without alpha adds
// the same.
Picture quayLight()
{
    constexpr int kScreenWidth = 1024, kScreenHeight = 768, kScale = 2;
    // The windows and their streaks at the screen's size, warm and cold apart, blurred into halos.
    std::vector<double> warm(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0.0), cool(warm.size(), 0.0);
    for (int y = 0; y < kHorizon + 120; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + x);
            int house = 0;
            if (y < kHorizon && y >= roofTop(x, house)) {
                const Window window = windowAt(x, y, house);
                warm[i] = window == Window::Warm ? 1.0 : 0.0;
                cool[i] = window == Window::Cool ? 1.0 : 0.0;
            } else if (y >= kHorizon && onStreak(x, y)) {
                warm[i] = 0.3 * (1 - (y - kHorizon) / 120.0);
            }
        }
    }
    warm = blurred(warm, kScreenWidth, kScreenHeight, 5);
    cool = blurred(cool, kScreenWidth, kScreenHeight, 5);

    Picture p(kScreenWidth / kScale, kScreenHeight / kScale);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The halos averaged over the screen pixels this light pixel covers.
            double windowsWarm = 0, windowsCool = 0;
            for (int dy = 0; dy < kScale; ++dy) {
                for (int dx = 0; dx < kScale; ++dx) {
                    const std::size_t i = static_cast<std::size_t>((y * kScale + dy) * kScreenWidth + x * kScale + dx);
                    windowsWarm += warm[i] / (kScale * kScale);
                    windowsCool += cool[i] / (kScale * kScale);
                }
            }
            windowsWarm = std::min(1.0, windowsWarm * 3.2);
            windowsCool = std::min(1.0, windowsCool * 2.0);
            const double sx = x * kScale + kScale / 2.0, sy = y * kScale + kScale / 2.0;
            // The gas lamp: a wide halo in the damp air, brighter close to the lantern.
            const double d = std::hypot(sx - kLampX, sy - kLanternY);
            const double lamp = 0.5 * std::pow(std::max(0.0, 1 - d / 250), 2) + 0.5 * std::pow(std::max(0.0, 1 - d / 70), 2);
            // Its pool on the quay's walk and face.
            double pool = 0;
            if (sy >= kWalkTop && sy < kQuayBottom)
                pool = 0.45 * std::max(0.0, 1 - std::hypot((sx - kLampX) / 190, (sy - kPierTop) / 75));
            const double clock = 0.35 * std::pow(std::max(0.0, 1 - std::hypot(sx - kClockX, sy - kClockY) / 30), 2);
            const double warmth = lamp + pool;
            const double r = 255 * warmth + 255 * windowsWarm + 120 * windowsCool + 230 * clock;
            const double g = 190 * warmth + 170 * windowsWarm + 135 * windowsCool + 215 * clock;
            const double b = 105 * warmth + 80 * windowsWarm + 160 * windowsCool + 160 * clock;
            p.at(x, y) = rgba(static_cast<int>(std::lround(r)), static_cast<int>(std::lround(g)), static_cast<int>(std::lround(b)));
        }
    }
    return p;
}

// The buttons' four looks stacked in the order image buttons cut them (normal, pushed, hover,
// disabled), 256 x 48 each: a dark lacquered plate with a brass rim; hover lights the rim and
// the plate, pushed sinks it.
Picture buttonStrip()
{
    Picture p(256, 48 * 4);
    const std::uint32_t fills[4] = {rgba(28, 22, 26, 238), rgba(18, 14, 16, 245), rgba(58, 42, 34, 245), rgba(40, 40, 44, 200)};
    const std::uint32_t rims[4] = {rgba(196, 150, 72), rgba(150, 110, 52), rgba(252, 212, 120), rgba(110, 106, 100)};
    for (int look = 0; look < 4; ++look) {
        const Picture one = plate(256, 48, 14, 2.5, fills[look], rims[look]);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 256; ++x) {
                std::uint32_t c = one.argb[static_cast<std::size_t>(y * 256 + x)];
                // A soft sheen along the top of the plate.
                if ((c >> 24) != 0 && y > 3 && y < 18 && c != rims[look])
                    c = glow(c, 30, 24, 16, (18 - y) / 15.0 * (look == 1 ? 0.2 : 0.6)) | (c & 0xFF000000u);
                p.at(x, look * 48 + y) = c;
            }
        }
    }
    return p;
}

// A round brass knob for the sliders, 20 x 32, lit from the top left.
Picture sliderKnob()
{
    Picture p(20, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 20; ++x) {
            const double cx = std::clamp(x + 0.5, 10.0, 10.0), cy = std::clamp(y + 0.5, 10.0, 22.0);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > 9.5)
                continue;
            const double light = std::clamp(1.0 - (x + y) / 40.0, 0.0, 1.0);
            std::uint32_t c = mix(rgba(140, 96, 40), rgba(252, 222, 140), light);
            if (d > 8)
                c = rgba(90, 60, 24);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The sliders' groove: a sunken line with rounded ends, 240 x 32.
Picture sliderGroove()
{
    Picture p(240, 32);
    const Picture groove = plate(240, 10, 5, 1.5, rgba(12, 10, 14, 230), rgba(150, 116, 62));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 240; ++x)
            p.at(x, 11 + y) = groove.argb[static_cast<std::size_t>(y * 240 + x)];
    return p;
}

// The check box's box, 28 x 28, with 10 clear pixels to its right that keep the caption off
// it; its tick is drawn in the same square.
Picture checkBox()
{
    Picture p(38, 28);
    const Picture box = plate(28, 28, 6, 2, rgba(14, 12, 16, 220), rgba(196, 150, 72));
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x)
            p.at(x, y) = box.argb[static_cast<std::size_t>(y * 28 + x)];
    return p;
}

Picture checkTick()
{
    Picture p(28, 28);
    const auto nearSegment = [](double px, double py, double ax, double ay, double bx, double by) {
        const double t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), 0.0, 1.0);
        return std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay));
    };
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            const double d = std::min(nearSegment(x + 0.5, y + 0.5, 7, 14, 12, 20), nearSegment(x + 0.5, y + 0.5, 12, 20, 22, 7));
            if (d < 2.6)
                p.at(x, y) = rgba(252, 220, 140, static_cast<int>(255 * std::min(1.0, 2.6 - d)));
        }
    }
    return p;
}

// A wide soft puff of mist for the title's fog and clouds: white, its alpha falling off
// smoothly and a little unevenly.
Picture mist()
{
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double angle = std::atan2(y + 0.5 - 32, x + 0.5 - 32);
            const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / (30 * (0.85 + 0.15 * std::sin(3 * angle)));
            if (d < 1)
                p.at(x, y) = rgba(255, 255, 255, static_cast<int>(200 * std::pow(1 - d * d, 2)));
        }
    }
    return p;
}

} // namespace

bool paintMainMenu(const std::string& gameData)
{
    const std::string images = gameData + "/Images/";
    if (!ox3k_tools::cli::makeFolder(images + "Menu") || !ox3k_tools::cli::makeFolder(images + "Particles"))
        return false;
    bool ok = writePng(images + "Menu/main_menu_back.png", quayScene());
    ok = writePng(images + "Menu/main_menu_light.png", quayLight()) && ok;
    ok = writePng(images + "Menu/menu_button.png", buttonStrip()) && ok;
    // The dialogs' plate is opaque inside its rim: the menu's buttons never show through it.
    ok = writePng(images + "Menu/menu_frame.png", plate(64, 64, 16, 3, rgba(24, 20, 26), rgba(196, 150, 72))) && ok;
    ok = writePng(images + "Menu/options_groove.png", sliderGroove()) && ok;
    ok = writePng(images + "Menu/options_knob.png", sliderKnob()) && ok;
    ok = writePng(images + "Menu/options_box.png", checkBox()) && ok;
    ok = writePng(images + "Menu/options_tick.png", checkTick()) && ok;
    ok = writePng(images + "Particles/mist.png", mist()) && ok;
    return ok;
}
