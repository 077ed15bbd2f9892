// The pictures of the workshop's yard across the street, where the clockmaker went: the room
// "WorkshopYard" (the yard at night in the rain, with its shed, its pigeon loft and a lantern),
// the room "YardShed" (inside the shed) and the small close-up "PigeonLoft" (inside the loft).
// Each room's pictures are written into its data folder, Images/ below
// GameData/_Locations/<category>/<room>/, where the room's image list names them. Computed from
// formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace {

using tone::hash01;

// Colour a towards colour b by t (0 to 1), alpha from a.
std::uint32_t yardMix(std::uint32_t a, std::uint32_t b, double t)
{
    const auto channel = [&](int shift) {
        const double from = (a >> shift) & 0xFF, to = (b >> shift) & 0xFF;
        return static_cast<int>(from + (to - from) * std::clamp(t, 0.0, 1.0));
    };
    return rgba(channel(16), channel(8), channel(0), static_cast<int>(a >> 24));
}

// Rain: thin slanting streaks, paler than what lies behind them.
std::uint32_t rain(std::uint32_t c, int x, int y)
{
    const int lane = (x + y / 3) / 7;
    const int along = (y + static_cast<int>(hash01(lane, 1) * 400)) % 90;
    if ((x + y / 3) % 7 == 0 && along < 14 && hash01(lane, 2) > 0.55)
        return yardMix(c, rgba(170, 180, 200), 0.35);
    return c;
}

// Wooden planks running upright, each a shade of its own, with dark seams.
std::uint32_t plank(int x, int y, int width, int r, int g, int b)
{
    const int board = x / width;
    const int shade = static_cast<int>(14 * hash01(board, 9)) - 7;
    const int grain = static_cast<int>(4 * std::sin(y / 11.0 + board * 2.3));
    if (x % width < 2)
        return rgba(r / 3, g / 3, b / 3);
    return rgba(r + shade + grain, g + shade + grain, b + shade / 2);
}

// The yard at night in the rain: the back of the workshop's house across it, brick with a lit
// window, the wooden shed on the left (its door is a picture of its own), the post the pigeon
// loft stands on at the right, a crate in the middle, and wet cobbles with puddles below.
Picture yard()
{
    Picture p(1024, 768);
    constexpr int kGround = 520;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = yardMix(rgba(10, 14, 36), rgba(36, 40, 66), y / 160.0);  // the sky
            if (y >= 90 && y < kGround) {
                // Brick, the courses offset by half a brick.
                const int course = (y - 90) / 18, bx = (x + (course % 2) * 24) / 48;
                const bool joint = (y - 90) % 18 < 2 || (x + (course % 2) * 24) % 48 < 2;
                const int shade = static_cast<int>(16 * hash01(bx, course)) - 8;
                c = joint ? rgba(40, 34, 34) : rgba(86 + shade - y / 16, 44 + shade / 2 - y / 30, 36 - y / 40);
                // The lit window, with its cross of glazing bars and a glow round it.
                const double glow = std::hypot((x - 560) / 110.0, (y - 210) / 90.0);
                if (glow < 1.0)
                    c = yardMix(c, rgba(200, 140, 60), 0.35 * (1 - glow));
                if (x >= 510 && x < 610 && y >= 160 && y < 260)
                    c = std::abs(x - 560) < 3 || std::abs(y - 210) < 3 || x < 516 || x >= 604 || y < 166 || y >= 254
                        ? rgba(60, 44, 30)
                        : rgba(250, 196 - (y - 160) / 3, 96);
            }
            if (y >= kGround) {
                // Cobbles: rounded stones in rows, shining where the puddles are.
                const int row = (y - kGround) / 22, cx = (x + (row % 2) * 17) / 34;
                const double sx = ((x + (row % 2) * 17) % 34 - 17) / 16.0, sy = ((y - kGround) % 22 - 11) / 10.0;
                const double stone = sx * sx + sy * sy;
                const int shade = static_cast<int>(18 * hash01(cx, row + 40));
                c = stone < 1 ? rgba(58 + shade, 58 + shade, 66 + shade) : rgba(24, 24, 30);
                const double puddle = std::hypot((x - 620) / 150.0, (y - 640) / 36.0);
                if (puddle < 1)
                    c = yardMix(rgba(30, 34, 56), rgba(200, 150, 80), std::max(0.0, 0.5 - std::abs(x - 560) / 120.0));
            }
            // The shed: plank walls under a sloping tarred roof.
            if (x >= 120 && x < 340 && y >= 240 && y < kGround)
                c = plank(x, y, 22, 92, 66, 44);
            if (x >= 104 && x < 356 && y >= 200 && y < 240 + (x - 104) / 12 && y >= 200 + (356 - x) / 8)
                c = rgba(30, 28, 30);
            // The post of the loft and the crate with its slats.
            if (std::abs(x - 764) < 8 && y >= 262 && y < kGround + 20)
                c = rgba(70, 52, 36);
            if (x >= 440 && x < 540 && y >= 486 && y < 546)
                c = (y - 486) % 20 < 2 || x < 444 || x >= 536 ? rgba(70, 50, 30) : rgba(134, 98, 58);
            p.at(x, y) = rain(c, x, y);
        }
    }
    return p;
}

// The shed's door, 96 x 176: boards held by a Z of battens, a latch; lit a little from the
// window across the yard.
Picture shedDoor()
{
    Picture p(96, 176);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = plank(x, y, 24, 118, 84, 52);
            const bool batten = (y >= 24 && y < 36) || (y >= 140 && y < 152) || std::abs((176 - y) * 96 / 176 - x) < 7;
            if (batten && y >= 24 && y < 152)
                c = rgba(96, 66, 40);
            if (x < 3 || x >= 93 || y < 3 || y >= 173)
                c = rgba(50, 36, 24);
            if (std::hypot(x - 78.0, y - 92.0) < 5)
                c = rgba(170, 170, 176);  // the latch
            p.at(x, y) = c;
        }
    }
    return p;
}

// The pigeon loft, 128 x 112: a box under a pitched roof with two round holes, a landing
// board, and a pigeon sitting on it.
Picture pigeonLoft()
{
    Picture p(128, 112);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool roof = y < 36 && std::abs(x - 63.5) < 8 + y * 1.6;
            const bool box = y >= 36 && y < 100 && x >= 8 && x < 120;
            const bool board = y >= 100 && y < 108 && x >= 0 && x < 128;
            std::uint32_t c = 0;
            if (roof)
                c = rgba(46, 40, 44);
            else if (box)
                c = plank(x, y, 16, 150, 130, 100);
            else if (board)
                c = rgba(110, 80, 50);
            for (const int hx : {40, 88})
                if (std::hypot(x - hx, y - 64.0) < 12)
                    c = rgba(16, 12, 10);
            // The pigeon: a grey body, a paler head, a dark beak.
            if (std::hypot((x - 70) / 16.0, (y - 92) / 9.0) < 1 || std::hypot(x - 86.0, y - 82.0) < 6)
                c = std::hypot(x - 86.0, y - 82.0) < 6 ? rgba(180, 184, 196) : rgba(130, 134, 150);
            if (x >= 91 && x < 95 && y >= 82 && y < 84)
                c = rgba(40, 30, 30);
            if (c != 0)
                p.at(x, y) = c;
        }
    }
    return p;
}

// A storm lantern, 40 x 56: a wire handle, a tin cap and base, and a glass with a small flame.
Picture lantern()
{
    Picture p(40, 56);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x - 19.5;
            std::uint32_t c = 0;
            if (y < 10 && std::abs(std::hypot(dx, y - 10.0) - 9) < 1.2)
                c = rgba(150, 150, 156);  // the handle
            else if (y >= 10 && y < 16 && std::abs(dx) < 12)
                c = rgba(80, 96, 80);  // the cap
            else if (y >= 16 && y < 46 && std::abs(dx) < 10 + (y < 31 ? (y - 16) / 5 : (46 - y) / 5)) {
                const double flame = std::hypot(dx / 3.5, (y - 32) / 7.0);
                c = flame < 1 ? rgba(255, 220, 120) : rgba(220, 190, 120, 190);
                if (std::abs(dx) > 8 + (y < 31 ? (y - 16) / 5 : (46 - y) / 5))
                    c = rgba(100, 110, 100);  // the wire guard round the glass
            } else if (y >= 46 && std::abs(dx) < 14)
                c = rgba(70, 84, 70);  // the base
            if (c != 0)
                p.at(x, y) = c;
        }
    }
    return p;
}

// Inside the shed, 845 x 768: plank walls, a small dusty window, a row of tools on hooks, a
// floor of boards. The open door and the workbench are pictures of their own.
Picture shed()
{
    Picture p(845, 768);
    constexpr int kFloor = 560;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = y < kFloor ? plank(x, y, 40, 74 - y / 20, 54 - y / 28, 38 - y / 40)
                                         : (y - kFloor) % 30 < 2 ? rgba(34, 24, 18) : rgba(96 - (y - kFloor) / 10, 70 - (y - kFloor) / 14, 44);
            if (x >= 560 && x < 700 && y >= 90 && y < 200)
                c = std::abs(x - 630) < 3 || std::abs(y - 145) < 3 || x < 566 || x >= 694 || y < 96 || y >= 194
                    ? rgba(60, 44, 30)
                    : yardMix(rgba(40, 50, 80), rgba(110, 110, 120), hash01(x / 5, y / 5) * 0.5);
            // The tools' shapes on their hooks: a saw, a hammer and a pair of tongs.
            const bool saw = x >= 260 && x < 400 && y >= 140 && y < 170 - (x - 260) / 10;
            const bool hammer = (std::abs(x - 450) < 4 && y >= 130 && y < 220) || (x >= 432 && x < 468 && y >= 124 && y < 140);
            const bool tongs = (std::abs(x - 500 - (y - 130) / 10) < 3 || std::abs(x - 512 + (y - 130) / 10) < 3) && y >= 130 && y < 230;
            if (saw || hammer || tongs)
                c = rgba(48, 44, 46);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The shed's open door, 112 x 200: the door frame with the wet yard and the lit window beyond.
Picture yardDoor()
{
    Picture p(112, 200);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = y < 130 ? yardMix(rgba(30, 26, 40), rgba(60, 40, 36), y / 130.0) : rgba(40, 40, 50);
            if (x >= 60 && x < 84 && y >= 50 && y < 74)
                c = rgba(250, 196, 96);  // the window across the yard
            if (y >= 130 && std::hypot((x - 60) / 40.0, (y - 170) / 12.0) < 1)
                c = rgba(150, 110, 60);  // its light in a puddle
            c = rain(c, x, y);
            if (x < 8 || x >= 104 || y < 8)
                c = rgba(60, 42, 28);
            p.at(x, y) = c;
        }
    }
    return p;
}

// The workbench's pixel (x, y) of 280 x 120, in the dark or in the lantern's light: a heavy top
// over an apron, two legs and a shelf between them near the floor; clear around it.
std::uint32_t workbenchAt(int x, int y, bool lit)
{
    const double k = lit ? 1.8 : 1.0;
    const auto wood = [k](int r, int g, int b) { return rgba(static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k)); };
    if (y < 24)
        return wood(88 + static_cast<int>(5 * std::sin(x / 13.0)), 60, 38);
    if ((x >= 12 && x < 32) || (x >= 248 && x < 268))
        return wood(60, 42, 28);
    if (x >= 12 && x < 268 && (y < 40 || (y >= 84 && y < 96)))
        return wood(50, 36, 24);
    return 0;
}

// The workbench in the dark, 280 x 120: a heavy top over an apron, two legs and a shelf between
// them near the floor, too dark to make anything out on it; what the shed shows until the
// lantern lights it.
Picture darkWorkbench()
{
    Picture p(280, 120);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = workbenchAt(x, y, false);
            // Shapes on the top, half lost in the dark: a box, a coil of wire.
            if (y < 6 && ((x >= 60 && x < 110) || std::abs(x - 190) < 20))
                c = rgba(40, 36, 34);
            if (c != 0)
                p.at(x, y) = c;
        }
    }
    return p;
}

// Where the lit workbench's picture lies over the dark one's place (420, 380 in the shed).
constexpr int kLitLeft = 120, kLitTop = 200;

// The workbench in the lantern's light, 520 x 420, laid over the shed from (300, 180): the
// lantern standing on the bench, its warm light falling round it over the back wall, the tools
// and the floor, and the bench itself lit, with what lies on it: a half-built clock movement
// (two brass plates, wheels between them) and a pigeon's ring.
Picture litWorkbench()
{
    Picture p(520, 420);
    const double lampX = kLitLeft + 140, lampY = kLitTop - 30;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // An oval of light that fades out before the picture's edges.
            const double d = std::hypot((x - lampX) / 250, (y - lampY) / 165);
            if (d < 1)
                p.at(x, y) = rgba(255, 196, 110, static_cast<int>(150 * std::pow(1 - d, 1.4)));
        }
    }
    const auto put = [&p](int left, int top, int x, int y, std::uint32_t c) {
        if (c >> 24)
            p.at(left + x, top + y) = tone::over(p.at(left + x, top + y), c);
    };
    // The bench, its wood in the light.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 280; ++x)
            put(kLitLeft, kLitTop, x, y, workbenchAt(x, y, true));
    // The clock movement: two plates on pillars, two wheels with their teeth between them.
    const double mx = kLitLeft + 70, my = kLitTop - 28;
    for (int y = static_cast<int>(my) - 36; y < kLitTop + 2; ++y) {
        for (int x = static_cast<int>(mx) - 44; x < static_cast<int>(mx) + 44; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = 0;
            if (std::abs(px - mx) < 40 && py > kLitTop - 6)
                c = rgba(176, 136, 60);  // the bottom plate
            for (const auto& [wx, wy, r] : {std::tuple{mx - 14, my, 20.0}, std::tuple{mx + 20, my + 8, 13.0}}) {
                const double dr = std::hypot(px - wx, py - wy), a = std::atan2(py - wy, px - wx);
                const double teeth = std::cos(a * r) > 0 ? 2.5 : 0;
                if (dr < r + teeth && dr > r * 0.3)
                    c = dr < r * 0.75 && std::fmod(a + 4 * kPi, kPi / 2) < kPi / 3 ? 0 : rgba(214, 170, 72);
                if (dr < r * 0.3 && dr > r * 0.15)
                    c = rgba(150, 110, 40);
            }
            if ((std::abs(px - mx + 36) < 2.5 || std::abs(px - mx - 36) < 2.5) && py > my - 30 && py < kLitTop - 6)
                c = rgba(200, 200, 206);  // the pillars
            if (c != 0)
                p.at(x, y) = tone::over(p.at(x, y), c);
        }
    }
    // The pigeon's ring: a small aluminium band lying flat, with its stamped number's glint.
    for (int y = kLitTop - 12; y < kLitTop + 2; ++y)
        for (int x = kLitLeft + 190; x < kLitLeft + 220; ++x) {
            const double e = std::hypot((x + 0.5 - kLitLeft - 205) / 13.0, (y + 0.5 - kLitTop + 5) / 5.0);
            if (e < 1 && e > 0.62)
                p.at(x, y) = tone::over(p.at(x, y), rgba(206, 210, 220));
        }
    // The lantern standing on the bench.
    const Picture lamp = lantern();
    for (int y = 0; y < lamp.height; ++y)
        for (int x = 0; x < lamp.width; ++x)
            put(static_cast<int>(lampX) - 20, kLitTop - lamp.height, x, y, lamp.argb[static_cast<std::size_t>(y * lamp.width + x)]);
    return p;
}

// Inside the pigeon loft, 480 x 360: rows of nest boxes, straw, two pigeons asleep and the
// ledge along the front where things are put down.
Picture loft()
{
    Picture p(480, 360);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = plank(x, y, 30, 120, 96, 66);
            // Two rows of four nest boxes, dark inside.
            const int bx = (x - 24) % 110, by = (y - 24) % 88;
            if (x >= 24 && x < 464 && y >= 24 && y < 200) {
                c = bx < 8 || by < 8 ? rgba(90, 66, 44) : rgba(34, 26, 20);
                if (bx >= 8 && by > 60 && hash01(x / 3, y / 3) > 0.4)
                    c = rgba(190, 160, 80);  // straw
            }
            // Two pigeons asleep in the upper boxes.
            for (const int px : {90, 310})
                if (std::hypot((x - px) / 26.0, (y - 70) / 16.0) < 1)
                    c = std::hypot(x - px - 18.0, y - 62.0) < 7 ? rgba(170, 176, 190) : rgba(120, 126, 142);
            // The ledge.
            if (y >= 236 && y < 250)
                c = rgba(150, 112, 70);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A pigeon's message tube, 72 x 28: a tin tube with a cap at each end and a roll of paper
// showing at its open end.
Picture messageTube()
{
    Picture p(72, 28);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double r = std::abs(y - 13.5);
            std::uint32_t c = 0;
            if (x >= 6 && x < 58 && r < 9)
                c = rgba(190 - static_cast<int>(r * 8), 192 - static_cast<int>(r * 8), 200 - static_cast<int>(r * 6));
            if ((x < 10 || (x >= 52 && x < 58)) && r < 11)
                c = rgba(120, 124, 134);  // the caps
            if (x >= 58 && x < 70 && r < 6)
                c = x % 4 == 0 ? rgba(200, 190, 160) : rgba(240, 232, 206);  // the paper
            if (c != 0)
                p.at(x, y) = c;
        }
    }
    return p;
}

// The way back out of the loft, 72 x 36: a dark plate with a pale arrow pointing left.
Picture loftArrow()
{
    Picture p = plate(72, 36, 8, 2, rgba(30, 22, 16, 210), rgba(190, 150, 80));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool head = x >= 12 && x < 32 && std::abs(y - 17.5) < (x - 12) * 0.6;
            const bool shaft = x >= 30 && x < 60 && std::abs(y - 17.5) < 3;
            if (head || shaft)
                p.at(x, y) = rgba(236, 220, 180);
        }
    }
    return p;
}

bool paintRoom(const std::string& images, std::initializer_list<std::pair<const char*, Picture>> pictures)
{
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = true;
    for (const auto& [name, picture] : pictures)
        ok = writePng(images + name, picture) && ok;
    return ok;
}

} // namespace

bool paintYard(const std::string& gameData)
{
    const std::string locations = gameData + "/_Locations/";
    bool ok = paintRoom(locations + "Rooms/WorkshopYard/Images/",
        {{"background.png", yard()}, {"shed_door.png", shedDoor()}, {"pigeon_loft.png", pigeonLoft()}, {"lantern.png", lantern()}});
    ok = paintRoom(locations + "Rooms/YardShed/Images/",
             {{"background.png", shed()}, {"yard_door.png", yardDoor()}, {"workbench.png", darkWorkbench()},
                 {"workbench_lit.png", litWorkbench()}})
        && ok;
    ok = paintRoom(locations + "CloseUps/PigeonLoft/Images/",
             {{"background.png", loft()}, {"message_tube.png", messageTube()}, {"loft_arrow.png", loftArrow()}})
        && ok;
    return ok;
}
