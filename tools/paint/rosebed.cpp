// The pictures of the puzzle room "RoseBed", the old rose bed behind the rose garden of 7 Wren
// Lane seen from above, into GameData/_Locations/Puzzles/RoseBed/Images/ where the room's image
// list names them, and the rose arch that leads there, into the garden's Images folder:
//
//   background.png      the bed, 845 x 768: dark crumbly earth inside a terracotta edging, a
//                       gravel walk round it, a few pebbles and fallen petals on the earth
//   rose1..3.png        the three rose bushes from above, 150 x 150: a rosette of leaves round
//                       one open rose (red, pink, apricot), with the bush's shadow
//   beetle_move0/1.png  a beetle crawling, four frames of 48 x 48 in a row (its legs in a
//                       tripod gait): a green rose chafer (set 0) and a blue one (set 1)
//   beetle_ready0/1.png the same beetle startled, its wing cases parting, two frames
//   beetle_fly0/1.png   the same beetle flying, wing cases up and wings beating, three frames,
//                       its head up
//   spray_big.png       the big insect spray, a pump sprayer with its tin under the barrel, the
//                       nozzle's tip at (2, 22) (the cursor's hot spot)
//   rosebed_arrow.png   the way back into the garden
//   (RoseGarden) rose_arch.png  a rose arch at the left end of the garden's lawn, 76 x 340
//
// A crawling or startled beetle has its head down (+y): the room turns the pictures by -pi/2
// minus the heading, which on our clockwise screen turn keeps a beetle crawling across the bed
// facing the way it goes. That turn mirrors up and down, so a beetle flying off (always up the
// screen) would go tail first with its head down too: the flying one has its head up. Its shell is the only colour in the bed whose green or blue stands well above its
// red, so that it stands out on the earth. Computed from formulas, so the same build always
// writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::channel;
using tone::hash01;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::over;
using tone::withAlpha;

// The beetle frames, their counts, and the rose pictures' size.
constexpr int kBeetle = 48, kCrawlFrames = 4, kReadyFrames = 2, kFlyFrames = 3;
constexpr int kRose = 150;

// Lays the colour over the pixel with that share of it; shares outside the picture are dropped.
void paint(Picture& p, int x, int y, std::uint32_t c, double share)
{
    if (share > 0 && x >= 0 && y >= 0 && x < p.width && y < p.height)
        p.at(x, y) = over(p.at(x, y), withAlpha(c, share * channel(c, 24) / 255.0));
}

// An ellipse about (cx, cy) with half axes a (across) and b (along), turned by `turn` radians:
// the pixel's share inside it (a one-pixel soft rim), and the point's place in the ellipse's own
// axes scaled to the unit circle.
struct Ellipse {
    double cx, cy, a, b, turn = 0;
    double share(double x, double y, double* u = nullptr, double* v = nullptr) const
    {
        const double dx = x - cx, dy = y - cy;
        const double c = std::cos(turn), s = std::sin(turn);
        const double lu = (dx * c + dy * s) / a, lv = (-dx * s + dy * c) / b;
        if (u)
            *u = lu;
        if (v)
            *v = lv;
        const double d = std::sqrt(lu * lu + lv * lv);
        return std::clamp((1 - d) * std::min(a, b) + 0.5, 0.0, 1.0);
    }
};

// The share of the pixel (x, y) on a segment of that half width.
double segmentShare(double x, double y, double x0, double y0, double x1, double y1, double halfWidth)
{
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0;
    return std::clamp(halfWidth + 0.5 - std::hypot(x - x0 - t * dx, y - y0 - t * dy), 0.0, 1.0);
}

// ---------------------------------------------------------------------------------------------
// The bed.

// The bed's earth inside its edging: a rounded rectangle; the edging is kEdging wide round it.
constexpr int kBedLeft = 28, kBedTop = 26, kBedRight = 817, kBedBottom = 700, kEdging = 10;
constexpr double kBedRadius = 40;

// How far inside the bed's rounded rectangle a point lies (negative outside).
double insideBed(double x, double y)
{
    const double cx = std::clamp(x, kBedLeft + kBedRadius, kBedRight - kBedRadius);
    const double cy = std::clamp(y, kBedTop + kBedRadius, kBedBottom - kBedRadius);
    return kBedRadius - std::hypot(x - cx, y - cy);
}

// The earth: crumbs and clods in a few even steps of brown, so that the picture packs small.
std::uint32_t earth(int x, int y)
{
    const double clod = hash01(x / 9 + (y / 7) * 3, y / 9);
    const double crumb = hash01(x / 2, y / 2);
    const double ridge = 0.5 + 0.5 * std::sin(x / 23.0 + std::sin(y / 31.0) * 2) * std::sin(y / 17.0 + x / 61.0);
    const double t = std::floor((0.45 * clod + 0.3 * crumb + 0.25 * ridge) * 6) / 6;
    std::uint32_t c = mix(rgba(58, 40, 28), rgba(124, 88, 60), t);
    // Pebbles: small pale stones, grey with a warm cast.
    const double px = x / 40.0, py = y / 40.0;
    const int cellX = static_cast<int>(std::floor(px)), cellY = static_cast<int>(std::floor(py));
    if (hash01(cellX + 311, cellY + 17) < 0.22) {
        const double sx = cellX + 0.2 + 0.6 * hash01(cellX, cellY + 5), sy = cellY + 0.2 + 0.6 * hash01(cellX + 9, cellY);
        const double r = (2.5 + 3 * hash01(cellX + 3, cellY + 3)) / 40.0;
        const double d = std::hypot((px - sx) * 1.3, py - sy);
        if (d < r)
            c = d < r * 0.55 && px < sx ? rgba(176, 168, 156) : rgba(136, 128, 118);
    }
    return c;
}

// A fallen petal's share at (x, y): petals lie in a few cells near the roses.
std::uint32_t petal(int x, int y, std::uint32_t c)
{
    const struct {
        double x, y, turn;
        std::uint32_t colour;
    } petals[] = {{296, 240, 0.6, rgba(196, 34, 52)}, {120, 330, 2.1, rgba(176, 30, 48)}, {742, 232, 1.2, rgba(236, 128, 156)},
        {548, 80, 2.8, rgba(226, 118, 146)}, {540, 556, 0.3, rgba(244, 176, 96)}, {316, 590, 1.7, rgba(232, 166, 90)}};
    for (const auto& f : petals) {
        const Ellipse e{f.x, f.y, 4.5, 7, f.turn};
        double u = 0;
        const double s = e.share(x + 0.5, y + 0.5, &u);
        if (s > 0)
            c = mix(c, scaled(f.colour, 1.0 + 0.15 * u), s);
    }
    return c;
}

// The gravel walk round the bed: pale grey-brown grit.
std::uint32_t gravel(int x, int y)
{
    const double t = std::floor((0.6 * hash01(x / 2, y / 2) + 0.4 * hash01(x / 5 + 7, y / 4)) * 4) / 4;
    return mix(rgba(164, 156, 142), rgba(206, 198, 182), t);
}

// The bed from above, 845 x 768.
Picture bed()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double inside = insideBed(x + 0.5, y + 0.5);
            std::uint32_t c;
            if (inside >= 0) {
                c = petal(x, y, earth(x, y));
                // The earth a little darker along the edging, in its shadow.
                if (inside < 8)
                    c = scaled(c, 0.8 + 0.025 * std::floor(inside));
            } else if (inside > -kEdging) {
                // The terracotta edging: tiles 24 long, each with a rounded top lit from the
                // upper left.
                const double along = (std::abs(x - 422) > 380 ? y : x) / 24.0;
                const bool joint = std::fmod(along, 1.0) < 0.08;
                const double across = -inside / kEdging;
                c = joint ? rgba(96, 56, 40) : scaled(rgba(176, 92, 62), 1.1 - 0.35 * std::abs(across - 0.4));
            } else {
                c = gravel(x, y);
                // The edging's shadow on the gravel, to the lower right.
                if (inside > -kEdging - 5)
                    c = scaled(c, 0.85);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A rose bush from above, 150 x 150: its shadow, seven leaves round it with five smaller ones
// between, and in the middle one open rose of the colour given.
Picture roseBush(std::uint32_t colour, double twist)
{
    Picture p(kRose, kRose);
    const double cx = kRose / 2.0, cy = kRose / 2.0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The shadow, to the lower right.
            const double sd = std::hypot(px - cx - 6, py - cy - 8) / 68;
            if (sd < 1)
                paint(p, x, y, rgba(20, 14, 10, 110), std::pow(1 - sd, 0.6));
            // The leaves: the small ones below, then the large ones, each serrated along its rim
            // with a pale midrib.
            for (int layer = 0; layer < 2; ++layer) {
                const int count = layer == 0 ? 5 : 7;
                const double reach = layer == 0 ? 36 : 44, halfLength = layer == 0 ? 20 : 25, halfWidth = layer == 0 ? 9 : 12;
                for (int k = 0; k < count; ++k) {
                    const double a = twist + (k + (layer == 0 ? 0.5 : 0)) * 2 * kPi / count;
                    const Ellipse leaf{cx + reach * std::cos(a), cy + reach * std::sin(a), halfWidth, halfLength, a - kPi / 2};
                    double u = 0, v = 0;
                    const double serration = 1 + 0.08 * std::sin(18 * std::atan2(py - leaf.cy, px - leaf.cx));
                    Ellipse rim = leaf;
                    rim.a *= serration;
                    const double s = rim.share(px, py, &u, &v);
                    if (s <= 0)
                        continue;
                    const double tone = hash01(k + 10 * layer, 3);
                    std::uint32_t green = mix(rgba(40, 86, 44), rgba(74, 132, 62), 0.3 + 0.5 * tone + 0.2 * (layer == 0 ? -1 : 0));
                    green = scaled(green, 1.0 - 0.18 * u);  // lit from the side the light comes
                    if (std::abs(u) < 0.07)
                        green = mix(green, rgba(150, 186, 110), 0.6);
                    else if (std::abs(std::fmod(v * 4 + std::abs(u) * 2 + 8, 1.0)) < 0.12)
                        green = scaled(green, 0.85);  // the veins
                    paint(p, x, y, green, s);
                }
            }
            // The rose: rings of petals round a tight heart, each petal's rim darker.
            const double r = std::hypot(px - cx, py - cy), a = std::atan2(py - cy, px - cx);
            if (r < 31) {
                const double ring = r < 10 ? 0 : r < 20 ? 1 : 2;
                const double petals = ring == 0 ? 3 : 5, spin = twist + ring * 0.7 + r * 0.04;
                const double edge = std::abs(std::sin((a - spin) * petals / 2));
                double light = 0.75 + 0.35 * (r / 31) - 0.3 * std::pow(edge, 12);
                if (ring > 0 && std::fmod(r, 10.0) > 8.5)
                    light *= 0.8;  // the shade under the ring outside it
                if (r < 4)
                    light *= 0.7;
                paint(p, x, y, scaled(colour, light), std::clamp(31 - r, 0.0, 1.0));
            }
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The beetles.

// A beetle's colours: its shell, the shade at the shell's rim and the shine on top.
struct Shell {
    std::uint32_t base, dark, shine;
};

// One beetle frame, 48 x 48, the head down: crawling (its legs at the gait's phase), startled
// (its wing cases parted by `lift`) or flying (`lift` 1, its wings beating at `wing` of their
// length).
Picture beetle(const Shell& shell, double gait, double lift, double wing)
{
    Picture p(kBeetle, kBeetle);
    const double cx = kBeetle / 2.0, cy = kBeetle / 2.0;
    const std::uint32_t legColour = rgba(38, 30, 22), membrane = rgba(214, 204, 184, 150);
    const bool flying = lift >= 1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // The legs (tucked in flight), each a thigh to the knee and a shin to the foot; the
            // tripods (left front, right middle, left hind and the others) swing opposite ways.
            const struct {
                double hipX, hipY, kneeX, kneeY, footX, footY;
                int tripod;
            } legs[3] = {{6, 11, 11, 15, 15, 22, 0}, {8, 3, 13, 5, 17, 4, 1}, {8, -4, 12, -9, 15, -16, 0}};
            for (const auto& leg : legs) {
                for (const int side : {-1, 1}) {
                    const double swing = (leg.tripod == (side < 0 ? 0 : 1) ? 1 : -1) * 3 * std::sin(gait * 2 * kPi);
                    const double tuck = flying ? 0.55 : 1.0;
                    const double kx = side * leg.kneeX * tuck, ky = leg.kneeY + swing / 2;
                    const double fx = side * leg.footX * tuck, fy = leg.footY + swing;
                    const double s = std::max(segmentShare(px, py, side * leg.hipX, leg.hipY, kx, ky, 1.1),
                        segmentShare(px, py, kx, ky, fx, fy, 0.8));
                    paint(p, x, y, legColour, s);
                }
            }
            // The antennae, each ending in a small club.
            for (const int side : {-1, 1}) {
                paint(p, x, y, legColour, segmentShare(px, py, side * 2, 20, side * 6, 24, 0.6));
                paint(p, x, y, legColour, Ellipse{side * 6.5, 25, 1.4, 1.8, 0}.share(px, py));
            }
            // The wings under the wing cases, spread out backwards in flight.
            if (wing > 0) {
                for (const int side : {-1, 1}) {
                    // Out sideways from the hinge and a little back, past the raised wing cases.
                    const double turn = std::atan2(-0.3, side * 1.0), length = 23 * wing;
                    const Ellipse w{side * 3 + std::cos(turn) * length / 2, 3 + std::sin(turn) * length / 2, length / 2, 6, turn};
                    double u = 0;
                    const double s = w.share(px, py, &u);
                    std::uint32_t c = membrane;
                    if (std::abs(std::fmod(u * 3 + 3, 1.0)) < 0.12)
                        c = rgba(150, 130, 110, 170);  // the veins
                    paint(p, x, y, c, s);
                }
            }
            // The underside of the body, seen between the wing cases when they part.
            if (lift > 0)
                paint(p, x, y, rgba(70, 52, 40), Ellipse{0, -5, 7.5, 12, 0}.share(px, py));
            // The wing cases: a pair of half shells meeting at the seam, turned out about their
            // hinges behind the shield as they lift.
            for (const int side : {-1, 1}) {
                const double open = lift * (flying ? 0.45 : 0.3);
                const double hx = side * 2.0, hy = 7.0;
                // The point turned back about the hinge into the closed case's place.
                const double c = std::cos(-side * open), s = std::sin(-side * open);
                const double qx = hx + (px - hx) * c - (py - hy) * s, qy = hy + (px - hx) * s + (py - hy) * c;
                if (qx * side < -0.5)
                    continue;  // the other half's
                double u = 0, v = 0;
                const double share = Ellipse{0, -5, 10, 13, 0}.share(qx, qy, &u, &v);
                if (share <= 0)
                    continue;
                // Rounded: darker towards the rim, a shine high on the left, the seam dark.
                const double rim = std::hypot(u, v);
                std::uint32_t colour = mix(shell.base, shell.dark, smooth(0.55, 1.0, rim));
                colour = mix(colour, shell.shine, 0.8 * std::exp(-std::pow((u + 0.35) / 0.22, 2) - std::pow((v + 0.2) / 0.45, 2)));
                if (std::abs(qx) < 0.8 && lift <= 0)
                    colour = shell.dark;
                if (flying)
                    colour = scaled(colour, 1.1);  // turned up to the light
                paint(p, x, y, colour, share);
            }
            // The shield behind the head and the head itself.
            double u = 0, v = 0;
            double share = Ellipse{0, 10, 7.5, 5, 0}.share(px, py, &u, &v);
            if (share > 0) {
                std::uint32_t colour = mix(shell.base, shell.dark, smooth(0.5, 1.0, std::hypot(u, v)));
                colour = mix(colour, shell.shine, 0.6 * std::exp(-std::pow((u + 0.3) / 0.25, 2) - std::pow((v + 0.3) / 0.4, 2)));
                paint(p, x, y, colour, share);
            }
            share = Ellipse{0, 17, 4.5, 3.5, 0}.share(px, py);
            paint(p, x, y, mix(shell.dark, shell.base, 0.35), share);
        }
    }
    return p;
}

// The picture upside down, top row last: a beetle turned head up. Its left and right stay, so
// its shine stays on the left.
Picture headUp(const Picture& down)
{
    Picture p(down.width, down.height);
    for (int y = 0; y < down.height; ++y)
        for (int x = 0; x < down.width; ++x)
            p.at(x, y) = down.argb[static_cast<std::size_t>((down.height - 1 - y) * down.width + x)];
    return p;
}

// Frames side by side in one strip.
template <typename Frame>
Picture roseBedStrip(int frames, Frame frame)
{
    Picture p(kBeetle * frames, kBeetle);
    for (int f = 0; f < frames; ++f) {
        const Picture one = frame(f);
        for (int y = 0; y < kBeetle; ++y)
            for (int x = 0; x < kBeetle; ++x)
                p.at(f * kBeetle + x, y) = one.argb[static_cast<std::size_t>(y * kBeetle + x)];
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// The spray, the way back and the garden's arch.

// The big insect spray, 150 x 72: a tin-plate pump barrel along the top with a wooden grip at its
// back end and the nozzle at its front (the tip at (2, 22)), and below the front the red tin of
// spray with its cream label and a black beetle on it.
Picture sprayBig()
{
    Picture p(150, 72);
    const std::uint32_t tin = rgba(222, 184, 70), brass = rgba(200, 160, 72), wood = rgba(148, 94, 50), red = rgba(186, 40, 36);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The tin: an upright can, its top and bottom rounded in view.
            if (px >= 14 && px < 56 && py >= 32 && py < 70) {
                const double across = (px - 35) / 21;
                std::uint32_t c = scaled(red, 1.12 - 0.4 * across * across - (across < -0.5 ? -0.15 : 0));
                if (py >= 42 && py < 60)
                    c = scaled(rgba(238, 224, 186), 1.05 - 0.25 * across * across);
                if (Ellipse{35, 51, 6, 4.5, 0}.share(px, py) > 0.5 || segmentShare(px, py, 27, 47, 43, 55, 0.7) > 0.5
                    || segmentShare(px, py, 27, 55, 43, 47, 0.7) > 0.5)
                    c = rgba(30, 24, 20);  // the beetle on the label, its legs crossed
                if (py < 34 || py >= 68)
                    c = scaled(c, 0.7);
                p.at(x, y) = c;
            }
            // The neck from the tin up into the barrel.
            if (px >= 28 && px < 40 && py >= 28 && py < 33)
                p.at(x, y) = scaled(brass, 0.9);
            // The barrel, lit along its top.
            if (px >= 22 && px < 128 && py >= 13 && py < 31) {
                const double across = (py - 22) / 9;
                std::uint32_t c = scaled(tin, 1.1 - 0.45 * across * across + (across < -0.4 ? 0.12 : 0));
                if (std::fmod(px - 22, 35.0) < 2)
                    c = scaled(c, 0.75);  // the seams of the tin plate
                p.at(x, y) = c;
            }
            // The pump's rod and the wooden grip across its end.
            if (px >= 128 && px < 140 && py >= 20 && py < 24)
                p.at(x, y) = rgba(150, 150, 156);
            const double grip = Ellipse{142, 22, 5.5, 15, 0}.share(px, py);
            if (grip > 0)
                paint(p, x, y, scaled(wood, 1.1 - 0.3 * std::abs(px - 140) / 5), grip);
            // The nozzle: a cone narrowing to its tip at the front.
            if (px >= 2 && px < 22 && std::abs(py - 22) < 1.5 + (px - 2) * 0.3)
                p.at(x, y) = scaled(brass, py < 21 ? 1.15 : 0.9);
        }
    }
    return p;
}

// The way back into the garden, 72 x 36: a dark green plate with a pale arrow pointing left.
Picture roseBedArrow() { return leftArrowPlate(rgba(24, 40, 26, 210), rgba(190, 150, 80), rgba(236, 226, 186)); }

// The rose arch at the left end of the garden's lawn, 76 x 340: two white posts and their round
// top, a climbing rose twined up them with a few roses in flower, and between the posts a deep
// green shade where the walk goes through (clear enough to show the wall, yet a click on it
// finds the arch).
Picture roseArch()
{
    Picture p(76, 340);
    const double cx = 38, top = 44;
    const std::uint32_t paintWhite = rgba(230, 226, 214);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double r = std::hypot(px - cx, py - top);
            const bool through = (py >= top && px >= 17 && px < 59) || (py < top && r < 21);
            if (through)
                p.at(x, y) = rgba(26, 44, 28, 96);
            const bool post = py >= top && ((px >= 9 && px < 17) || (px >= 59 && px < 67));
            const bool bow = py < top && r >= 21 && r < 29;
            if (post || bow) {
                const double shade = post ? (std::fmod(px - 9, 50.0) < 2.5 ? 0.8 : 1.0) : (py < top - 20 ? 1.05 : 0.9);
                p.at(x, y) = scaled(paintWhite, shade);
            }
            // The climbing rose: leaves along a stem winding round each post and over the top.
            for (const int side : {-1, 1}) {
                const double postX = cx + side * 25;
                const double wind = postX + 7 * std::sin(py / 11.0 + side);
                if (py >= top - 4 && py < 332 && std::abs(px - wind) < 1.2)
                    paint(p, x, y, rgba(70, 96, 40), 1);
                for (int k = 0; k < 26; ++k) {
                    const double ly = top + 6 + k * 11.3, lx = postX + 7 * std::sin(ly / 11.0 + side) + (k % 2 ? 5 : -5);
                    const double s = Ellipse{lx, ly, 2.8, 4.5, (k % 2 ? 0.9 : -0.9)}.share(px, py);
                    if (s > 0)
                        paint(p, x, y, mix(rgba(44, 92, 46), rgba(84, 140, 64), hash01(k, side + 5)), s);
                }
            }
            for (int k = 0; k < 14; ++k) {
                const double a = kPi + k * kPi / 13, lx = cx + 25 * std::cos(a), ly = top + 25 * std::sin(a);
                const double s = Ellipse{lx, ly, 3, 4.5, a}.share(px, py);
                if (s > 0)
                    paint(p, x, y, mix(rgba(44, 92, 46), rgba(84, 140, 64), hash01(k, 11)), s);
            }
            // Roses in flower, red and pink, mostly over the top and high on the posts.
            const double roses[][3] = {{20, 28, 0}, {38, 13, 1}, {57, 26, 0}, {12, 70, 1}, {64, 96, 0}, {10, 150, 0}, {66, 188, 1}, {12, 262, 1}};
            for (const auto& rose : roses) {
                const double d = std::hypot(px - rose[0], py - rose[1]);
                if (d < 5.5) {
                    const std::uint32_t colour = rose[2] > 0 ? rgba(236, 128, 156) : rgba(196, 34, 52);
                    paint(p, x, y, scaled(colour, 0.75 + 0.35 * std::abs(std::sin(std::atan2(py - rose[1], px - rose[0]) * 2.5 + d))),
                        std::clamp(5.5 - d, 0.0, 1.0));
                }
            }
        }
    }
    return p;
}

} // namespace

bool paintRoseBed(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/RoseBed/Images/";
    const std::string garden = gameData + "/_Locations/Puzzles/RoseGarden/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(garden))
        return false;
    bool ok = writePng(images + "background.png", bed());
    const std::uint32_t petals[3] = {rgba(196, 34, 52), rgba(236, 128, 156), rgba(244, 176, 96)};
    for (int n = 0; n < 3; ++n)
        ok = writePng(images + "rose" + std::to_string(n + 1) + ".png", roseBush(petals[n], 0.4 + 1.3 * n)) && ok;
    // A green rose chafer and a blue one; their shells keep green or blue far above red.
    const std::array<Shell, 2> shells{{{rgba(52, 160, 88), rgba(22, 84, 46), rgba(176, 238, 186)},
        {rgba(72, 84, 198), rgba(28, 32, 104), rgba(186, 194, 250)}}};
    for (int set = 0; set < 2; ++set) {
        const Shell& shell = shells[static_cast<std::size_t>(set)];
        const std::string n = std::to_string(set);
        ok = writePng(images + "beetle_move" + n + ".png",
                 roseBedStrip(kCrawlFrames, [&](int f) { return beetle(shell, static_cast<double>(f) / kCrawlFrames, 0, 0); }))
            && ok;
        ok = writePng(images + "beetle_ready" + n + ".png",
                 roseBedStrip(kReadyFrames, [&](int f) { return beetle(shell, 0, 0.4 + 0.5 * f, 0.15 + 0.15 * f); }))
            && ok;
        ok = writePng(images + "beetle_fly" + n + ".png",
                 roseBedStrip(kFlyFrames, [&](int f) { return headUp(beetle(shell, 0, 1, 1.0 - 0.3 * f)); }))
            && ok;
    }
    ok = writePng(images + "spray_big.png", sprayBig()) && ok;
    ok = writePng(images + "rosebed_arrow.png", roseBedArrow()) && ok;
    ok = writePng(garden + "rose_arch.png", roseArch()) && ok;
    return ok;
}
