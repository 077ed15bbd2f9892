#include "title.h"

#include "colour.h"
#include "strokes.h"

#include <algorithm>
#include <cmath>

namespace videogen {

namespace {

using ox3k_tools::Stroke;

// The layout, in pixels of a 640 x 400 frame.
constexpr double kLayoutWidth = 640, kLayoutHeight = 400;
constexpr double kCentreX = 320;
constexpr double kClockY = 140, kRingRadius = 88, kFaceRadius = 76;
constexpr double kCapHeight = 54, kNameTop = 262, kLetterGap = 0.42, kLetterHalfWidth = 4;
constexpr double kFlourishY = 342, kFlourishHalfLength = 200;

constexpr Colour kBrass{226, 184, 96};
constexpr Colour kPaleBrass{244, 214, 140};
constexpr Colour kDimBrass{170, 136, 76};
constexpr Colour kSpark{255, 236, 184};

// 0 before start, 1 after start + length, smooth in between.
double phase(double t, double start, double length)
{
    const double s = std::clamp((t - start) / length, 0.0, 1.0);
    return s * s * (3 - 2 * s);
}

// Share of a pixel covered by a stroke of that half width at distance d from its centre line.
double cover(double d, double halfWidth) { return std::clamp(halfWidth + 0.5 - d, 0.0, 1.0); }

void over(Colour& c, Colour paint, double alpha)
{
    c.r += (paint.r - c.r) * alpha;
    c.g += (paint.g - c.g) * alpha;
    c.b += (paint.b - c.b) * alpha;
}

void add(Colour& c, Colour light, double amount)
{
    c.r += light.r * amount;
    c.g += light.g * amount;
    c.b += light.b * amount;
}

// The capitals of "CINDREL" in a box one unit high, each with its width.
struct Glyph {
    double width;
    std::vector<Stroke> strokes;
};

std::vector<Glyph> nameGlyphs()
{
    using ox3k_tools::arc;
    return {
        {0.85, {arc(0.5, 0.5, 0.5, 0.25 * kPi, 1.75 * kPi)}},                                        // C
        {0.0, {Stroke{0, 0, 0, 1}}},                                                               // I
        {0.72, {Stroke{0, 1, 0, 0}, Stroke{0, 0, 0.72, 1}, Stroke{0.72, 1, 0.72, 0}}},             // N
        {0.78, {Stroke{0, 0, 0, 1}, Stroke{0, 0, 0.28, 0}, Stroke{0, 1, 0.28, 1},
                   arc(0.28, 0.5, 0.5, -0.5 * kPi, 0.5 * kPi)}},                                   // D
        {0.7, {Stroke{0, 1, 0, 0}, Stroke{0, 0, 0.38, 0}, Stroke{0, 0.54, 0.38, 0.54},
                  arc(0.38, 0.27, 0.27, -0.5 * kPi, 0.5 * kPi), Stroke{0.36, 0.54, 0.7, 1}}},      // R
        {0.62, {Stroke{0, 0, 0, 1}, Stroke{0, 0, 0.62, 0}, Stroke{0, 0.5, 0.5, 0.5}, Stroke{0, 1, 0.62, 1}}},  // E
        {0.6, {Stroke{0, 0, 0, 1}, Stroke{0, 1, 0.6, 1}}},                                         // L
    };
}

// The name's strokes in layout pixels, centred under the clock; left and right receive the
// horizontal extent of their centre lines.
std::vector<Stroke> nameStrokes(double& left, double& right)
{
    const std::vector<Glyph> glyphs = nameGlyphs();
    double units = kLetterGap * static_cast<double>(glyphs.size() - 1);
    for (const Glyph& glyph : glyphs)
        units += glyph.width;
    left = kCentreX - units * kCapHeight / 2;
    right = kCentreX + units * kCapHeight / 2;
    std::vector<Stroke> strokes;
    double pen = left;
    for (const Glyph& glyph : glyphs) {
        for (Stroke s : glyph.strokes) {
            s.x0 = pen + s.x0 * kCapHeight;
            s.y0 = kNameTop + s.y0 * kCapHeight;
            s.x1 = pen + s.x1 * kCapHeight;
            s.y1 = kNameTop + s.y1 * kCapHeight;
            s.r *= kCapHeight;
            strokes.push_back(s);
        }
        pen += (glyph.width + kLetterGap) * kCapHeight;
    }
    return strokes;
}

// A point at a distance from the clock's centre, at an angle clockwise from twelve.
void onDial(double angle, double distance, double& x, double& y)
{
    x = kCentreX + distance * std::sin(angle);
    y = kClockY - distance * std::cos(angle);
}

Stroke hand(double angle, double tail, double length)
{
    Stroke s{0, 0, 0, 0};
    onDial(angle, -tail, s.x0, s.y0);
    onDial(angle, length, s.x1, s.y1);
    return s;
}

} // namespace

TitleScene::TitleScene(int width, int height, int fps)
    : m_width(width)
    , m_fps(fps)
    , m_scale(std::min(width / kLayoutWidth, height / kLayoutHeight))
    , m_left((width - kLayoutWidth * m_scale) / 2)
    , m_top((height - kLayoutHeight * m_scale) / 2)
    , m_name(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 1e9)
{
    // The name never moves: its distances are worked out once, near it only.
    const std::vector<Stroke> strokes = nameStrokes(m_nameLeft, m_nameRight);
    for (int y = 0; y < height; ++y) {
        const double ly = (y + 0.5 - m_top) / m_scale;
        if (ly < kNameTop - 40 || ly > kNameTop + kCapHeight + 40)
            continue;
        for (int x = 0; x < width; ++x) {
            const double lx = (x + 0.5 - m_left) / m_scale;
            if (lx > m_nameLeft - 40 && lx < m_nameRight + 40)
                m_name[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                    ox3k_tools::distance(lx, ly, strokes);
        }
    }
}

Rgb TitleScene::at(int frame, int x, int y) const
{
    const double t = frame / static_cast<double>(m_fps);
    const double lx = (x + 0.5 - m_left) / m_scale, ly = (y + 0.5 - m_top) / m_scale;
    const double fromCentre = std::hypot(lx - kCentreX, ly - kClockY);
    Colour c{0, 0, 0};

    // Moonlight behind the clock, and its face a shade lighter than the night.
    const double dawn = phase(t, 0, 0.8);
    add(c, Colour{20, 24, 46}, dawn * std::exp(-std::pow(fromCentre / 130, 2)));
    over(c, Colour{16, 20, 40}, dawn * cover(fromCentre, kRingRadius) * 0.8);

    // The ring, drawn clockwise from twelve with a spark at its head, and the dial's inner line;
    // the ring's glow and the spark fade out well within 48 pixels of it.
    const double drawn = phase(t, 0.1, 1.1);
    if (drawn > 0 && std::abs(fromCentre - kRingRadius) < 48) {
        const Stroke ring = ox3k_tools::arc(kCentreX, kClockY, kRingRadius, -0.5 * kPi, -0.5 * kPi + drawn * 2 * kPi);
        const double d = ox3k_tools::distance(lx, ly, ring);
        add(c, Colour{70, 54, 24}, 0.4 * std::exp(-std::max(d - 2.5, 0.0) / 6));
        over(c, kBrass, cover(d, 2.5));
        double headX = 0, headY = 0;
        onDial(drawn * 2 * kPi, kRingRadius, headX, headY);
        const double spark = 1 - phase(t, 1.1, 0.5);
        add(c, kSpark, spark * std::exp(-(std::pow(lx - headX, 2) + std::pow(ly - headY, 2)) / 50));
    }
    over(c, kDimBrass, phase(t, 0.7, 0.5) * cover(std::abs(fromCentre - kFaceRadius), 0.9));

    // The hours' ticks, each coming out as the ring passes it; the quarters' are bolder.
    if (fromCentre > 50 && fromCentre < 76) {
        for (int hour = 0; hour < 12; ++hour) {
            const double angle = hour * kPi / 6;
            const double shown = phase(drawn * 12 - hour, 0, 1.5);
            if (shown <= 0)
                continue;
            Stroke tick{0, 0, 0, 0};
            onDial(angle, 62, tick.x0, tick.y0);
            onDial(angle, 70, tick.x1, tick.y1);
            over(c, kDimBrass, shown * cover(ox3k_tools::distance(lx, ly, tick), hour % 3 == 0 ? 2.0 : 1.2));
        }
    }

    // The hands run on from a quarter past ten to midnight, slowing as they come to rest.
    if (fromCentre < 72) {
        const double run = std::clamp((t - 0.3) / 1.8, 0.0, 1.0);
        const double left = std::pow(1 - run, 3);  // of the hour and three quarters to go
        const double minute = -1.75 * left * 2 * kPi, hourAngle = minute / 12;
        const double shown = phase(t, 0.25, 0.4);
        over(c, kPaleBrass, shown * cover(ox3k_tools::distance(lx, ly, hand(hourAngle, 6, 40)), 2.8));
        over(c, kPaleBrass, shown * cover(ox3k_tools::distance(lx, ly, hand(minute, 10, 58)), 1.6));
        over(c, kBrass, shown * cover(fromCentre, 4.5));
    }

    // The name, written out from the left behind a bright edge, with a warm glow about it.
    const double name = m_name[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
    if (name < 60) {
        const double edge = m_nameLeft - 40 + phase(t, 1.0, 1.0) * (m_nameRight - m_nameLeft + 80);
        const double written = std::clamp((edge - lx) / 30, 0.0, 1.0);
        add(c, Colour{70, 54, 24}, written * 0.35 * std::exp(-std::max(name - kLetterHalfWidth, 0.0) / 8));
        over(c, kBrass, written * cover(name, kLetterHalfWidth));
        const double writing = 1 - phase(t, 1.9, 0.2);
        add(c, kSpark, writing * cover(name, kLetterHalfWidth) * std::exp(-std::pow((lx - edge) / 12, 2)));
    }

    // The flourish opens out from a small diamond under the name.
    const double dx = std::abs(lx - kCentreX), dy = std::abs(ly - kFlourishY);
    if (dy < 8) {
        const double open = phase(t, 1.7, 0.7) * kFlourishHalfLength;
        if (dx < open)
            over(c, kBrass, cover(dy, 0.9 * (1 - dx / kFlourishHalfLength)));
        over(c, kBrass, phase(t, 1.6, 0.3) * std::clamp((1 - dx / 9 - dy / 5.5) * 5, 0.0, 1.0));
    }

    // A glint passes over the brass once it is all there.
    if (t > 2.2 && t < kSettled) {
        const double along = 100 + (t - 2.2) / (kSettled - 2.2) * 760;
        const double glint = std::exp(-std::pow((lx + 0.45 * ly - along) / 16, 2));
        const double brass = std::clamp((c.r - c.b) / (kBrass.r - kBrass.b), 0.0, 1.0);
        over(c, Colour{255, 250, 230}, 0.6 * glint * brass);
    }

    // Nothing reaches the border: the frame melts into a black screen.
    const double border =
        std::max(std::abs(lx - kCentreX) / (kLayoutWidth / 2), std::abs(ly - kLayoutHeight / 2) / (kLayoutHeight / 2));
    const double keep = phase(0.98 - border, 0, 0.18);
    const auto byte = [keep](double v) { return static_cast<int>(std::clamp(std::lround(v * keep), 0L, 255L)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

} // namespace videogen
