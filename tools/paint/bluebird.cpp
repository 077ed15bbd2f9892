// The pictures of the puzzle room "Bluebird", the old oak on the village green seen close up from
// its bench, into GameData/_Locations/Puzzles/Bluebird/Images/ where the room's image list names
// them:
//
//   background.png   the oak, 845 x 768: its furrowed trunk on the left, its low branch reaching
//                    across to the right and rising a little, the leaves overhead with the
//                    morning sky between them, the green beyond and the bench under the branch
//   fly_in.png       the bluebird flying in from the upper left: five frames of 192 x 128 in a row
//   land.png         the bird braking over the branch and settled on it: two frames
//   sit.png          the bird perched, flicking its tail and bobbing: four frames
//   fly_out.png      the bird crouching, springing up and away to the upper right: six frames
//   message.png      the slip of paper from the ring on the bird's leg, unrolled, and the little
//                    brass ring beside it, 170 x 64, lying on the bench's seat
//
// Every frame of the bird has its feet at (96, 122) when it sits, so that all its animations
// start at one point: the room sets their top left corner at a point of the branch's top less
// that offset. The branch's top runs straight, from (360, 318.6) to (760, 277.8) of the room.
//
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tone::hash01;
using tone::inside;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

// The branch: its middle line and half thickness, straight from the trunk (x 170) to the
// picture's right edge.
constexpr double kBranchX0 = 170, kBranchY0 = 360, kBranchRise = 0.12, kBranchHalf0 = 22, kBranchThin = 0.018;
double branchMiddle(double x) { return kBranchY0 - kBranchRise * (x - kBranchX0); }
double branchHalf(double x) { return kBranchHalf0 - kBranchThin * (x - kBranchX0); }
// The trunk's middle and half width at a height, flaring into its roots at the foot.
constexpr double kTrunkX = 110, kBluebirdGroundY = 600;
double trunkHalf(double y) { return 66 + 26 * smooth(470, kBluebirdGroundY + 40, y) + 6 * std::sin(y / 57); }
// The bench under the branch.
constexpr double kBenchX0 = 430, kBenchX1 = 800, kSeatY = 600;
// The bird's frames and where its feet are in each.
constexpr int kBluebirdFrameW = 192, kBluebirdFrameH = 128;
constexpr double kFeetX = 96, kFeetY = 122;

// The sky through the leaves, the distant trees, the green and the bench's grass.
std::uint32_t distance(double px, double py)
{
    if (py < 470) {
        const std::uint32_t sky = mix(rgba(150, 192, 228), rgba(232, 226, 206), smooth(0, 470, py));
        // A far line of trees over the green's far side.
        const double far = 440 - 26 * std::sin(px / 61) - 14 * std::sin(px / 23 + 1.3);
        return py > far ? mix(rgba(88, 118, 84), rgba(70, 100, 70), hash01(static_cast<int>(px) / 9, 4)) : sky;
    }
    // The grass, lighter far off, with blades in tufts.
    const double depth = smooth(470, 768, py);
    std::uint32_t c = mix(rgba(140, 170, 92), rgba(72, 118, 48), depth);
    const double tuft = hash01(static_cast<int>(px) / 3, static_cast<int>(py) / (2 + static_cast<int>(6 * depth)));
    return scaled(c, 0.88 + 0.2 * tuft);
}

// The oak's leaves overhead: clumps of dark and lit green over the sky; 0 where the sky shows.
std::uint32_t leaves(double px, double py)
{
    // The canopy hangs lower near the trunk and over the branch's far end.
    const double hang = 150 + 70 * std::exp(-std::pow((px - 120) / 200, 2)) + 50 * std::exp(-std::pow((px - 800) / 90, 2))
        + 24 * std::sin(px / 37) + 14 * std::sin(px / 13 + 2);
    if (py > hang + 30)
        return 0;
    // Leaves in small clumps: two grids of round leaves, the second half a cell off the first,
    // each cell's leaf there where the hash says so, denser high up.
    const double density = 1 - smooth(hang - 40, hang + 30, py);
    for (int grid = 0; grid < 2; ++grid) {
        const double gx = px + grid * 5.5, gy = py + grid * 4.5;
        const int cx = static_cast<int>(gx) / 11, cy = static_cast<int>(gy) / 9;
        if (hash01(cx + 31 * grid, cy) > 0.3 + 0.7 * density)
            continue;
        const double lx = std::fmod(gx, 11.0) - 5.5, ly = std::fmod(gy, 9.0) - 4.5;
        const double a = hash01(cx, cy + 17 * grid) * std::numbers::pi;
        const double u = lx * std::cos(a) + ly * std::sin(a), v = -lx * std::sin(a) + ly * std::cos(a);
        if (std::hypot(u / 6.5, v / 3.6) > 1)
            continue;
        const double lit = hash01(cx + 7, cy + 3 + grid);
        return mix(rgba(34, 70, 30), rgba(110, 150, 60), lit * (0.4 + 0.6 * smooth(0, 300, px)) * (0.8 + 0.2 * u / 6.5));
    }
    // Deep in the crown, the shade between the leaves; lower down, the sky.
    if (py < hang - 60)
        return scaled(rgba(30, 58, 28), 0.8 + 0.3 * hash01(static_cast<int>(px) / 4, static_cast<int>(py) / 4));
    return 0;
}

// Oak bark: grey brown in deep vertical furrows, lit from the left.
std::uint32_t bark(double across, double along, double lit)
{
    const double furrow = std::abs(std::sin(across * 0.45 + 0.8 * std::sin(along / 23)));
    std::uint32_t c = mix(rgba(58, 48, 40), rgba(132, 118, 100), std::pow(furrow, 0.6));
    c = mix(c, rgba(90, 104, 70), 0.25 * hash01(static_cast<int>(across) / 4, static_cast<int>(along) / 9));
    return scaled(c, lit);
}

std::uint32_t backgroundAt(int x, int y)
{
    const double px = x + 0.5, py = y + 0.5;
    std::uint32_t c = distance(px, py);
    // The bench: a back of three slats on two posts, the seat, its legs; its shadow on the grass.
    if (py > kSeatY + 14 && py < kSeatY + 100 && px > kBenchX0 - 10 && px < kBenchX1 + 30
        && std::hypot((px - (kBenchX0 + kBenchX1) / 2 - 20) / 210, (py - kSeatY - 88) / 14) < 1)
        c = scaled(c, 0.6);
    const auto wood = [&](double shade) {
        return scaled(mix(rgba(122, 86, 54), rgba(150, 112, 72), hash01(static_cast<int>(px) / 30, static_cast<int>(py) / 3)), shade);
    };
    for (const double post : {kBenchX0 + 14, kBenchX1 - 14})
        if (std::abs(px - post) < 7 && py > 508 && py < kSeatY + 88)
            c = wood(std::abs(px - post) > 5 ? 0.6 : 0.85);
    for (int slat = 0; slat < 3; ++slat) {
        const double top = 514 + 24 * slat;
        if (px > kBenchX0 && px < kBenchX1 && py >= top && py < top + 16)
            c = wood(py < top + 2 ? 1.05 : (py > top + 13 ? 0.65 : 0.9));
    }
    if (px > kBenchX0 - 8 && px < kBenchX1 + 8 && py >= kSeatY && py < kSeatY + 14)
        c = wood(py < kSeatY + 3 ? 1.1 : 0.75);
    // The trunk, its roots spreading into the grass.
    const double half = trunkHalf(py);
    const double dx = px - kTrunkX;
    if (std::abs(dx) < half && py < kBluebirdGroundY + 30 + 10 * std::sin(dx / 13)) {
        const double n = dx / half;
        const double lit = 0.55 + 0.5 * std::max(0.0, -0.5 * n + 0.85 * std::sqrt(1 - n * n));
        c = tone::over(c, withAlpha(bark(dx + 300, py, lit), inside((std::abs(dx) - half))));
    }
    // The branch, its underside in shadow, a knot here and there.
    const double middle = branchMiddle(px), bh = branchHalf(px);
    if (px > kBranchX0 - 20 && std::abs(py - middle) < bh + 1) {
        const double n = (py - middle) / bh;
        const double lit = 0.45 + 0.6 * std::max(0.0, -0.6 * n + 0.8 * std::sqrt(std::max(0.0, 1 - n * n)));
        std::uint32_t b = bark(py - middle + 200, px * 0.6, lit);
        for (const double knot : {300.0, 520.0, 690.0}) {
            const double k = std::hypot((px - knot) / 9, (py - middle) / 5);
            if (k < 1)
                b = scaled(b, 0.6 + 0.4 * k);
        }
        c = tone::over(c, withAlpha(b, inside(std::abs(py - middle) - bh)));
    }
    // Twigs with a few leaves off the branch's top.
    for (const double twig : {250.0, 440.0, 610.0, 790.0}) {
        const double base = branchMiddle(twig) - branchHalf(twig);
        const double t = (base - py) / 50;
        if (t > 0 && t < 1 && std::abs(px - (twig + 18 * t * t)) < 2.2 - t)
            c = scaled(rgba(84, 70, 56), 0.9);
        const double lx = px - (twig + 20), ly = py - (base - 52);
        if (std::hypot(lx / 12, ly / 6) < 1)
            c = mix(rgba(60, 104, 44), rgba(104, 146, 62), 0.5 + lx / 24);
    }
    if (const std::uint32_t leaf = leaves(px, py); leaf != 0)
        c = leaf;
    return c;
}

Picture bluebirdBackground()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = backgroundAt(x, y);
    return p;
}

// One pose of the bird in its frame: its body's middle, the tilt of its body (radians, head up
// positive), the near wing's beat (0 folded, 1 raised, -1 lowered), the tail's lift (negative
// up), whether it stands on its legs, and which way it faces (1 right, -1 left).
struct Pose {
    double x, y;
    double tilt = 0;
    double wing = 0;
    bool folded = true;
    double tail = 0;
    bool legs = false;
};

// The bird's colours.
const std::uint32_t kBack = rgba(58, 112, 206), kWing = rgba(38, 78, 172), kWingTip = rgba(24, 46, 110);
const std::uint32_t kBreast = rgba(212, 118, 58), kBelly = rgba(236, 232, 220), kBeak = rgba(48, 42, 38);
const std::uint32_t kLeg = rgba(84, 70, 64), kRing = rgba(232, 192, 72);

// A wing in the bird's own coordinates (u forward, v down): spread up or down from the shoulder
// by the beat, or folded along the back. Its alpha share, 0 outside.
double wingShape(double u, double v, const Pose& pose, double shift)
{
    if (pose.folded) {
        const double a = 0.12;
        const double wu = (u + 5) * std::cos(a) - (v + 3) * std::sin(a), wv = (u + 5) * std::sin(a) + (v + 3) * std::cos(a);
        return std::hypot(wu / 16, wv / 6.5) < 1 ? 1 : 0;
    }
    const double reach = 12 + 14 * std::abs(pose.wing);
    const double dir = pose.wing >= 0 ? -1 : 1;
    // The wing's leading edge from the shoulder, sweeping back towards its tip.
    const double along = (v + 3 - shift) * dir;
    if (along < -3 || along > reach)
        return 0;
    const double t = along / reach;
    const double front = 8 - 10 * t, back = -10 - 6 * t;
    return u > back && u < front ? 1 : 0;
}

// The bird's colour at a point of its frame, clear outside it.
std::uint32_t birdAt(double x, double y, const Pose& pose)
{
    std::uint32_t c = 0;
    // The legs down to the feet on the branch, the gold ring on the near one, the toes.
    if (pose.legs) {
        for (const double legX : {kFeetX - 4, kFeetX + 3}) {
            const double top = pose.y + 8;
            if (y > top && y < kFeetY + 1 && std::abs(x - legX - (kFeetY - y) * 0.05) < 1.1)
                c = kLeg;
            if (std::abs(y - kFeetY) < 1 && std::abs(x - legX) < 4.5)
                c = kLeg;
        }
        if (y > kFeetY - 10 && y < kFeetY - 5 && std::abs(x - (kFeetX + 3.3)) < 2.4)
            c = y < kFeetY - 8.8 ? mix(kRing, rgba(255, 250, 220), 0.5) : kRing;
    }
    const double dx = x - pose.x, dy = y - pose.y;
    const double u = dx * std::cos(pose.tilt) - dy * std::sin(pose.tilt);
    const double v = dx * std::sin(pose.tilt) + dy * std::cos(pose.tilt);
    // The far wing, seen above the back while raised.
    if (!pose.folded && pose.wing > 0.3 && wingShape(u - 3, v + 2, pose, 0) > 0)
        c = scaled(kWing, 0.7);
    // The tail, fanned a little, lifted by the flick.
    if (u < -10 && u > -36) {
        const double back = -10 - u;
        const double w = 3 + back * 0.17;
        const double mid = 2 + pose.tail * back;
        if (std::abs(v - mid) < w)
            c = std::abs(v - mid) > w - 1.2 || u < -33 ? kWingTip : scaled(kWing, 0.9);
    }
    // The body: blue back, rust breast, white belly under the tail.
    const double body = std::hypot(u / 19, v / 12.5);
    if (body < 1) {
        const double backLine = -2 + 0.12 * u;
        std::uint32_t b = kBack;
        if (v > backLine)
            b = u > -8 ? mix(kBreast, rgba(236, 160, 100), smooth(-8, 14, u) * 0.4) : kBelly;
        b = mix(b, kBack, smooth(backLine + 2, backLine - 1, v));
        c = scaled(b, 0.8 + 0.25 * (1 - body) - 0.1 * v / 12.5);
    }
    // The near wing.
    if (wingShape(u, v, pose, 0) > 0) {
        std::uint32_t w = kWing;
        if (pose.folded && u < -12)
            w = kWingTip;
        if (std::fmod(u + 40, 5.0) < 0.9 && (pose.folded ? v > -3 : true))
            w = scaled(w, 0.75);
        c = w;
    }
    // The head with its eye and its short dark beak.
    const double hu = u - 16, hv = v + 7;
    if (std::hypot(hu, hv) < 9.5) {
        c = scaled(kBack, 0.95 + 0.1 * (-hv / 9.5));
        if (hv > 2 && hu > -2)
            c = mix(c, kBreast, 0.7);
    }
    if (std::hypot(u - 20, v + 9) < 1.9)
        c = std::hypot(u - 20.6, v + 9.6) < 0.6 ? rgba(255, 255, 255) : rgba(12, 10, 10);
    if (u > 24.5 && u < 32 && std::abs(v + 6.6) < 1.9 * (32 - u) / 7.5)
        c = kBeak;
    return c;
}

// The pose drawn with 4 x 4 samples a pixel into a frame's place of a strip.
void drawPose(Picture& strip, int frame, const Pose& pose)
{
    constexpr int kSamples = 4;
    for (int y = 0; y < kBluebirdFrameH; ++y)
        for (int x = 0; x < kBluebirdFrameW; ++x) {
            std::array<double, 3> sum{};
            int count = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const std::uint32_t c = birdAt(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples, pose);
                    if (c == 0)
                        continue;
                    ++count;
                    for (int i = 0; i < 3; ++i)
                        sum[static_cast<std::size_t>(i)] += tone::channel(c, 16 - 8 * i);
                }
            if (count == 0)
                continue;
            strip.at(frame * kBluebirdFrameW + x, y) = rgba(static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                static_cast<int>(sum[2] / count), 255 * count / (kSamples * kSamples));
        }
}

Picture strip(const std::vector<Pose>& poses)
{
    Picture p(kBluebirdFrameW * static_cast<int>(poses.size()), kBluebirdFrameH);
    for (std::size_t i = 0; i < poses.size(); ++i)
        drawPose(p, static_cast<int>(i), poses[i]);
    return p;
}

// The bird sitting: its body's middle over its feet, leaning forward with its head up.
Pose sitting(double tail = 0, double drop = 0)
{
    Pose p{kFeetX - 2, kFeetY - 22 + drop};
    p.tilt = 0.5;
    p.legs = true;
    p.tail = tail;
    return p;
}

Pose flying(double x, double y, double wing, double tilt = 0.08)
{
    Pose p{x, y};
    p.tilt = tilt;
    p.wing = wing;
    p.folded = false;
    return p;
}

Picture flyIn()
{
    std::vector<Pose> poses;
    const double sx = 16, sy = 16, ex = kFeetX - 14, ey = kFeetY - 36;
    const std::array<double, 5> at{0.0, 0.22, 0.44, 0.64, 0.82};
    for (std::size_t i = 0; i < at.size(); ++i)
        poses.push_back(flying(sx + (ex - sx) * at[i], sy + (ey - sy) * at[i], i % 2 == 0 ? 1.0 : -1.0));
    return strip(poses);
}

Picture land()
{
    Pose brake = flying(kFeetX - 6, kFeetY - 28, 1.0, 0.55);
    brake.legs = true;
    return strip({brake, sitting()});
}

Picture sit() { return strip({sitting(), sitting(-0.35), sitting(0, 1.5), sitting()}); }

Picture flyOut()
{
    Pose crouch = sitting(0.1, 2);
    crouch.folded = false;
    crouch.wing = 0.5;
    std::vector<Pose> poses{crouch};
    const double sx = kFeetX + 6, sy = kFeetY - 40, ex = 184, ey = 12;
    const std::array<double, 5> at{0.0, 0.25, 0.5, 0.72, 0.92};
    for (std::size_t i = 0; i < at.size(); ++i)
        poses.push_back(flying(sx + (ex - sx) * at[i], sy + (ey - sy) * at[i], i % 2 == 0 ? 1.0 : -1.0, 0.3));
    return strip(poses);
}

// The slip from the ring: a strip of thin paper still curling at its ends, three lines of a small
// hand on it, and the brass ring lying open beside it.
Picture message()
{
    Picture p(170, 64);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            // Its shadow on the seat.
            if (px > 8 && px < 136 && py > 16 && py < 60)
                c = withAlpha(rgba(30, 20, 10), 0.35);
            if (px > 4 && px < 130 && py > 10 && py < 54) {
                c = mix(rgba(246, 240, 222), rgba(222, 210, 180), py / 64);
                // The curl at each end, shaded round.
                for (const double end : {10.0, 124.0})
                    if (std::abs(px - end) < 6)
                        c = scaled(c, 0.75 + 0.25 * std::cos((px - end) / 6 * std::numbers::pi / 2));
                for (int line = 0; line < 3; ++line) {
                    const double base = 22 + 10 * line;
                    if (px > 20 && px < 112 - 18 * line && std::abs(py - base - std::sin(px * 0.7 + line) * 0.8) < 0.9
                        && hash01(static_cast<int>(px) / 6, line) > 0.18)
                        c = rgba(40, 40, 70);
                }
            }
            // The brass ring, open at its seam.
            const double ring = std::hypot(px - 152, py - 36);
            if (std::abs(ring - 9) < 2.6 && !(px > 158 && std::abs(py - 36) < 2.5))
                c = mix(kRing, rgba(140, 100, 30), smooth(-2.6, 2.6, (py - 36) / 9 * 2.6));
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintBluebird(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/Bluebird/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", bluebirdBackground());
    ok = writePng(images + "fly_in.png", flyIn()) && ok;
    ok = writePng(images + "land.png", land()) && ok;
    ok = writePng(images + "sit.png", sit()) && ok;
    ok = writePng(images + "fly_out.png", flyOut()) && ok;
    ok = writePng(images + "message.png", message()) && ok;
    return ok;
}
