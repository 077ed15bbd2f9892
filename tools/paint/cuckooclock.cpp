// The pictures of the close-up "CuckooClock": the workshop's cuckoo clock seen close. They are
// written into the room's data folder, Images/ below GameData/_Locations/CloseUps/CuckooClock/,
// where the room's image list names them. Computed from formulas, so the same build always
// writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The clock's dial: its centre and radius on the clock's front.
constexpr int kCuckooDialX = 512, kCuckooDialY = 460, kCuckooDialRadius = 104;

// The dial's face at (x, y) of the clock's front: cream inside a brass ring, with twelve dark
// marks; 0 outside the dial.
std::uint32_t dialFace(int x, int y)
{
    const double dx = x - static_cast<double>(kCuckooDialX), dy = y - static_cast<double>(kCuckooDialY);
    const double r = std::hypot(dx, dy);
    if (r >= kCuckooDialRadius)
        return 0;
    std::uint32_t c = r > kCuckooDialRadius - 10 ? rgba(200, 160, 70) : rgba(238, 228, 200);
    const double a = std::fmod(std::atan2(dy, dx) + 2 * kPi, kPi / 6);
    if (r > 74 && r < 90 && std::min(a, kPi / 6 - a) * r < 2.0)
        c = rgba(40, 32, 26);
    return c;
}

// The dial's two hands at the time given (hours on the dial, minutes on the dial as hours), with
// the brass boss over both, on a picture whose left top lies at (left, top) of the clock's front.
void dialHands(Picture& p, int left, int top, double hourAt, double minuteAt)
{
    const double cx = kCuckooDialX - left, cy = kCuckooDialY - top;
    const auto hand = [&](double hours, double length, double halfWidth) {
        const double angle = hours / 12 * 2 * kPi;
        tone::segment(p, cx, cy, cx + length * std::sin(angle), cy - length * std::cos(angle), halfWidth, rgba(34, 26, 20));
    };
    hand(hourAt, 54, 4.5);
    hand(minuteAt, 80, 2.8);
    for (int y = static_cast<int>(cy) - 10; y < cy + 11; ++y)
        for (int x = static_cast<int>(cx) - 10; x < cx + 11; ++x)
            p.at(x, y) = tone::over(p.at(x, y), rgba(190, 150, 64), tone::inside(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - 7));
}

// The clock's front filling the screen: a carved walnut case with a gabled roof against the
// dark wall, the bird's opening under the gable, a cream dial with twelve marks and its hands at
// a quarter past nine, and a carved ledge across the bottom where small things lie.
Picture clockFront()
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(40 - y / 40, 28 - y / 60, 22 - y / 80);  // the wall
            const int fromMiddle = std::abs(x - 512);
            const bool roof = y >= 60 && y < 200 && fromMiddle < (y - 60) * 2 + 120;
            const bool caseBody = y >= 200 && y < 580 && fromMiddle < 300;
            if (roof || caseBody) {
                const int grain = static_cast<int>(7 * std::sin(y / 13.0 + std::sin(x / 29.0) * 2));
                c = rgba(104 + grain, 66 + grain, 38 + grain / 2);
                // The carved leaves along the roof's edges.
                if (roof && fromMiddle > (y - 60) * 2 + 96)
                    c = rgba(132 + grain, 90 + grain, 50);
            }
            // The bird's opening: a dark arch under the gable.
            const double ax = (x - 512) / 48.0, ay = (y - 250) / 40.0;
            if ((ay < 0 && ax * ax + ay * ay < 1) || (ay >= 0 && std::abs(x - 512) < 48 && y < 352))
                c = rgba(18, 12, 8);
            if (const std::uint32_t face = dialFace(x, y))
                c = face;
            // The ledge: a lighter carved board across the case's foot.
            if (y >= 580 && y < 660 && fromMiddle < 340)
                c = y < 588 ? rgba(150, 106, 60) : rgba(122 + static_cast<int>(6 * std::sin(x / 17.0)), 80, 44);
            p.at(x, y) = c;
        }
    }
    // The hands where every clock in the shop stopped, at a quarter past nine: the hour hand a
    // quarter of the way from nine to ten, the minute hand on the three.
    dialHands(p, 0, 0, 9.25, 3);
    return p;
}

// The clock at midnight, laid over its front at (400, 196), 224 x 372: the bird out of its
// opening on its perch, beak open as it calls, and below it the whole dial again with both hands
// on the twelve, covering the stopped one. Clear everywhere else, so the case, the opening's
// dark and whatever lies about the clock show through.
constexpr int kMidnightLeft = 400, kMidnightTop = 196;
Picture cuckooAtMidnight()
{
    Picture p(224, 372);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int fx = x + kMidnightLeft, fy = y + kMidnightTop;  // on the clock's front
            if (const std::uint32_t face = dialFace(fx, fy)) {
                p.at(x, y) = face;
                continue;
            }
            const double px = fx + 0.5, py = fy + 0.5;
            // The perch, a turned peg out of the opening's foot, under the bird's feet.
            const double perch = tone::box(px, py, 486, 322, 566, 329);
            // The bird, seen from its side and facing right: its body, its tail fanned down to the
            // left, its head, its open beak; a darker wing over the body and a dark eye.
            const double body = tone::ellipse(px, py, 516, 298, 34, 21);
            const double tail = tone::box(px, py, 470, 296, 492, 306) + std::max(0.0, (px - 470) * 0.25);
            const double head = std::hypot(px - 549, py - 280) - 15;
            const double upperBeak = std::max(tone::box(px, py, 560, 268, 588, 279), (py - 268) - (588 - px) * 0.45);
            const double lowerBeak = std::max(tone::box(px, py, 560, 283, 584, 294), (294 - py) - (584 - px) * 0.45);
            const double wing = tone::ellipse(px, py, 508, 296, 22, 11);
            const double eye = std::hypot(px - 553, py - 276) - 2.6;
            const double bird = std::min(std::min(body, tail), std::min(head, std::min(upperBeak, lowerBeak)));
            std::uint32_t c = 0;
            c = tone::over(c, rgba(122, 80, 44), tone::inside(perch));
            c = tone::over(c, rgba(230, 200, 120), tone::inside(std::min(std::min(body, tail), head)));
            c = tone::over(c, rgba(240, 140, 40), tone::inside(std::min(upperBeak, lowerBeak)));
            c = tone::over(c, rgba(170, 120, 70), tone::inside(wing));
            c = tone::over(c, rgba(20, 14, 10), tone::inside(eye));
            if (bird > 0.5 && perch > 0.5)
                c = 0;
            p.at(x, y) = c;
        }
    }
    // Its two legs down onto the perch.
    for (const double at : {508.0, 524.0})
        tone::segment(p, at - kMidnightLeft, 312 - kMidnightTop, at - 1 - kMidnightLeft, 322 - kMidnightTop, 1.2, rgba(200, 110, 36));
    dialHands(p, kMidnightLeft, kMidnightTop, 12, 12);
    return p;
}

// The bird's little door, 96 x 128: an arched board with two planks, a rim and a small knob;
// clear around the arch so the opening's edge shows.
Picture cuckooDoor()
{
    Picture p(96, 128);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double ax = (x - 47.5) / 48.0, ay = (y - 47.5) / 48.0;
            if (y < 48 && ax * ax + ay * ay >= 1)
                continue;
            const bool rim = x < 4 || x >= 92 || y >= 124 || (y < 48 && ax * ax + ay * ay > 0.84);
            const int plank = x < 48 ? 0 : 10;
            std::uint32_t c = rim ? rgba(84, 52, 28) : rgba(150 + plank, 104 + plank, 58);
            if (std::hypot(x - 76.0, y - 80.0) < 5)
                c = rgba(214, 176, 84);  // the knob
            p.at(x, y) = c;
        }
    }
    return p;
}

// A folded note, 64 x 40: cream paper with a darker fold down its middle and faint lines.
Picture foldedNote()
{
    Picture p(64, 40);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(236 - x / 8, 226 - x / 8, 196);
            if (std::abs(x - 32) < 1)
                c = rgba(180, 168, 140);
            else if (y > 6 && y < 34 && y % 7 == 0 && x > 6 && x < 58 && std::abs(x - 32) > 3)
                c = rgba(120, 110, 120);
            if (x == 0 || y == 0 || x == 63 || y == 39)
                c = rgba(170, 156, 124);
            p.at(x, y) = c;
        }
    }
    return p;
}

// An acorn, 40 x 48: a brown nut under a rough cap with a short stalk.
Picture acorn()
{
    Picture p(40, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double nx = (x - 19.5) / 13.0, ny = (y - 30.0) / 16.0;
            const double cx = (x - 19.5) / 17.0, cy = (y - 16.0) / 9.0;
            if (cx * cx + cy * cy < 1 && y < 20)
                p.at(x, y) = (x + y) % 4 < 2 ? rgba(110, 84, 48) : rgba(92, 70, 40);  // the cap
            else if (nx * nx + ny * ny < 1 && y >= 16)
                p.at(x, y) = rgba(176 - static_cast<int>(40 * nx), 118 - static_cast<int>(30 * nx), 50);
            else if (std::abs(x - 20) < 2 && y >= 2 && y < 8)
                p.at(x, y) = rgba(80, 60, 36);  // the stalk
        }
    }
    return p;
}

// A feather, 64 x 24, lying slantwise: a pale quill with soft grey barbs on both sides.
Picture feather()
{
    Picture p(64, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double quill = 18.0 - x * 12.0 / 63.0;  // the quill's y at x
            const double off = y - quill;
            const double half = x < 8 ? 0 : 8.0 * std::sin((x - 8) * kPi / 56.0);
            if (std::abs(off) < 0.8 && x < 62)
                p.at(x, y) = rgba(240, 236, 224);
            else if (std::abs(off) < half)
                p.at(x, y) = rgba(170 + (x % 3) * 10, 170 + (x % 3) * 10, 180, 220);
        }
    }
    return p;
}

// A small brass screw, 24 x 24, seen from above: a round head with its slot.
Picture screw()
{
    Picture p(24, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double r = std::hypot(x - 11.5, y - 11.5);
            if (r >= 11)
                continue;
            std::uint32_t c = rgba(214 - static_cast<int>(r * 4), 172 - static_cast<int>(r * 4), 76);
            if (std::abs((x - 11.5) - (y - 11.5)) < 1.5 && r < 9)
                c = rgba(70, 54, 28);  // the slot
            p.at(x, y) = c;
        }
    }
    return p;
}

// The colour of the point (x, y) of the clock's winding crank lying on its side, 48 x 24: a
// steel arm with a square socket at one end and a wooden handle at the other; 0 off it.
std::uint32_t crankAt(int x, int y)
{
    const bool socket = x < 12 && y >= 6 && y < 18 && !(x >= 3 && x < 9 && y >= 9 && y < 15);
    const bool arm = x >= 12 && x < 38 && y >= 10 && y < 14;
    const bool handle = x >= 36 && x < 46 && y >= 2 && y < 22;
    if (handle)
        return rgba(140, 90, 48);
    if (socket || arm)
        return rgba(170 - y, 176 - y, 186 - y);
    return 0;
}

// The crank, 48 x 24.
Picture crank()
{
    Picture p(48, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (const std::uint32_t c = crankAt(x, y))
                p.at(x, y) = c;
        }
    }
    return p;
}

// The crank in the inventory, 36 x 36: the same crank turned to stand corner to corner, its
// socket low on the left, so that it shows whole in its cell of the strip, apart from its
// neighbours.
Picture crankIcon()
{
    return standingIcon(48, 24, crankAt);
}

// The way back, 96 x 48: a dark plate with a pale arrow pointing left.
Picture backArrow()
{
    Picture p = plate(96, 48, 10, 2, rgba(30, 22, 16, 210), rgba(190, 150, 80));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool head = x >= 18 && x < 44 && std::abs(y - 23.5) < (x - 18) * 0.6;
            const bool shaft = x >= 40 && x < 78 && std::abs(y - 23.5) < 4;
            if (head || shaft)
                p.at(x, y) = rgba(236, 220, 180);
        }
    }
    return p;
}

// The small things hidden about the clock for the find lists, each opaque at its middle, where
// a player clicks it.

// A ladybird, 24 x 20: a red shell split down the middle with black spots, and a black head.
Picture ladybird()
{
    Picture p(24, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool head = std::hypot((x - 11.5) / 5.0, (y - 3.5) / 3.5) < 1;
            const bool shell = std::hypot((x - 11.5) / 11.0, (y - 12.0) / 8.0) < 1;
            if (shell) {
                const bool spot = std::hypot(std::abs(x - 11.5) - 5, y - 10.0) < 2.2 || std::hypot(std::abs(x - 11.5) - 4, y - 16.0) < 1.8;
                p.at(x, y) = spot || std::abs(x - 11.5) < 0.8 ? rgba(20, 16, 16) : rgba(206, 36, 28);
            } else if (head) {
                p.at(x, y) = rgba(20, 16, 16);
            }
        }
    }
    return p;
}

// A brass coat button, 24 x 24: a domed disc with a raised rim and four thread holes.
Picture cuckooButton()
{
    Picture p(24, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double r = std::hypot(x - 11.5, y - 11.5);
            if (r >= 11.5)
                continue;
            std::uint32_t c = r > 9 ? rgba(170, 130, 50) : rgba(220 - static_cast<int>(r * 6), 180 - static_cast<int>(r * 6), 80);
            if (std::hypot(std::abs(x - 11.5) - 3, std::abs(y - 11.5) - 3) < 1.4)
                c = rgba(60, 40, 20);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A matchbox, 36 x 24: a blue label on a pale box, a red striking strip along its edge.
Picture matchbox()
{
    Picture p(36, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(226, 214, 186);
            if (y >= 20)
                c = rgba(150, 60, 40);
            else if (x >= 6 && x < 30 && y >= 4 && y < 16)
                c = std::hypot(x - 18.0, y - 10.0) < 4 ? rgba(240, 200, 60) : rgba(40, 70, 140);
            p.at(x, y) = c;
        }
    }
    return p;
}

// An old silver coin, 26 x 26: a milled rim round a worn face with a crown's three points.
Picture coin()
{
    Picture p(26, 26);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double r = std::hypot(x - 12.5, y - 12.5);
            if (r >= 12.5)
                continue;
            std::uint32_t c = rgba(196 - static_cast<int>(r * 2), 198 - static_cast<int>(r * 2), 204);
            if (r > 10.5)
                c = (x + y) % 2 ? rgba(150, 152, 160) : rgba(210, 212, 218);
            const bool crown = y >= 9 && y < 16 && std::abs(x - 12.5) < 6 && (y >= 13 || std::fmod(std::abs(x - 12.5) + 1, 5) < 2);
            if (crown)
                c = rgba(130, 132, 140);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A brooch, 26 x 22: an oval gold mount round a red stone with a glint.
Picture brooch()
{
    Picture p(26, 22);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double o = std::hypot((x - 12.5) / 12.5, (y - 10.5) / 10.5);
            if (o >= 1)
                continue;
            std::uint32_t c = (x + y) % 3 ? rgba(214, 172, 70) : rgba(176, 136, 50);
            if (o < 0.62)
                c = std::hypot(x - 10.0, y - 8.0) < 1.6 ? rgba(255, 220, 220) : rgba(150, 20, 40);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A small speckled egg, 16 x 20, pale blue with brown freckles.
Picture egg()
{
    Picture p(16, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double half = y < 11 ? 6.5 : 7.5;
            if (std::hypot((x - 7.5) / 7.5, (y - 11.0) / (y < 11 ? 10.5 : half * 1.2)) >= 1)
                continue;
            const bool freckle = (x * 7 + y * 13) % 17 == 0;
            p.at(x, y) = freckle ? rgba(120, 80, 50) : rgba(190 - x, 220 - x, 226);
        }
    }
    return p;
}

// A beetle, 24 x 20: a shiny green-black back on six thin legs.
Picture cuckooBeetle()
{
    Picture p(24, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool back = std::hypot((x - 11.5) / 7.0, (y - 11.0) / 8.5) < 1;
            const bool head = std::hypot((x - 11.5) / 4.0, (y - 2.5) / 2.5) < 1;
            const bool leg = (y == 7 || y == 11 || y == 15) && std::abs(x - 11.5) < 11.5;
            if (back)
                p.at(x, y) = std::hypot(x - 9.0, y - 8.0) < 2 ? rgba(120, 170, 130) : rgba(30, 60, 40);
            else if (head || leg)
                p.at(x, y) = rgba(20, 24, 20);
        }
    }
    return p;
}

// A brass whistle, 36 x 14: a round chamber, a square mouthpiece and its dark slot.
Picture whistle()
{
    Picture p(36, 14);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool chamber = std::hypot(x - 8.0, y - 7.0) < 7;
            const bool pipe = x >= 8 && x < 36 && y >= 2 && y < 10;
            if (x >= 12 && x < 16 && y >= 2 && y < 5)
                p.at(x, y) = rgba(40, 30, 20);  // the slot
            else if (chamber || pipe)
                p.at(x, y) = rgba(210 - y * 4, 170 - y * 4, 70);
        }
    }
    return p;
}

// A postage stamp, 24 x 28: a white perforated edge round a green picture with a pale oval.
Picture postageStamp()
{
    Picture p(24, 28);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool edge = x < 3 || y < 3 || x >= 21 || y >= 25;
            const bool notch = edge && ((x < 1 || x >= 23) ? y % 4 == 1 : (y < 1 || y >= 27) ? x % 4 == 1 : false);
            if (notch)
                continue;
            std::uint32_t c = edge ? rgba(244, 240, 230) : rgba(60, 120, 80);
            if (!edge && std::hypot((x - 11.5) / 6.0, (y - 13.5) / 8.0) < 1)
                c = rgba(200, 220, 190);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A spider, 24 x 24: a black body on eight bent legs, hard to make out on the dark wood.
Picture spider()
{
    Picture p(24, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x - 11.5, dy = y - 11.5;
            const bool body = std::hypot(dx / 4.0, dy / 5.0) < 1;
            const double a = std::atan2(dy, std::abs(dx));
            const bool leg = std::abs(dx) > 3 && std::abs(dx) < 11.5 && std::fmod(a + kPi, kPi / 5) < 0.12;
            if (body || leg)
                p.at(x, y) = rgba(16, 12, 10);
        }
    }
    return p;
}

} // namespace

bool paintCuckooClock(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/CloseUps/CuckooClock/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", clockFront());
    ok = writePng(images + "cuckoo_door.png", cuckooDoor()) && ok;
    ok = writePng(images + "cuckoo_midnight.png", cuckooAtMidnight()) && ok;
    ok = writePng(images + "folded_note.png", foldedNote()) && ok;
    ok = writePng(images + "acorn.png", acorn()) && ok;
    ok = writePng(images + "feather.png", feather()) && ok;
    ok = writePng(images + "screw.png", screw()) && ok;
    ok = writePng(images + "crank.png", crank()) && ok;
    ok = writePng(images + "crank_icon.png", crankIcon()) && ok;
    ok = writePng(images + "back_arrow.png", backArrow()) && ok;
    ok = writePng(images + "ladybird.png", ladybird()) && ok;
    ok = writePng(images + "button.png", cuckooButton()) && ok;
    ok = writePng(images + "matchbox.png", matchbox()) && ok;
    ok = writePng(images + "coin.png", coin()) && ok;
    ok = writePng(images + "brooch.png", brooch()) && ok;
    ok = writePng(images + "egg.png", egg()) && ok;
    ok = writePng(images + "beetle.png", cuckooBeetle()) && ok;
    ok = writePng(images + "whistle.png", whistle()) && ok;
    ok = writePng(images + "stamp.png", postageStamp()) && ok;
    ok = writePng(images + "spider.png", spider()) && ok;
    return ok;
}
