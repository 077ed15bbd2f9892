// The pictures of the demo room "ClockShop": the workshop of the silent clockmaker of the first
// investigation. They are written into the room's data folder, Images/ below
// GameData/_Locations/Rooms/ClockShop/, where the room's image list names them. Computed from
// formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The wall clock at the left of the workshop's wall, whose pendulum hangs from (152, 150) in
// front of its trunk: a walnut head with a round top and a cream dial stopped, as every clock
// of the shop, at a quarter past nine; below it the trunk's dark glass, wide enough for the
// pendulum's swing; a turned finial under it. Painted in the room picture's coordinates on a
// clear ground: the clock is a thing of the room (the item the winding key is used on), not
// part of its wall, so that its face and case take the key as its pendulum does.
constexpr int kClockLeft = 104, kClockTop = 40, kClockWidth = 96, kClockHeight = 272;
void wallClock(Picture& p)
{
    const std::uint32_t walnut = rgba(96, 60, 34), rim = rgba(62, 38, 22);
    for (int y = 40; y < 312; ++y) {
        for (int x = 104; x < 200; ++x) {
            const double head = y < 88 ? std::hypot(x + 0.5 - 152, y + 0.5 - 88) - 46 : tone::box(x + 0.5, y + 0.5, 106, 88, 198, 150);
            const double trunk = tone::box(x + 0.5, y + 0.5, 110, 150, 194, 296);
            const double finial = tone::ellipse(x + 0.5, y + 0.5, 152, 300, 18, 10);
            const double body = std::min(std::min(head, trunk), finial);
            if (body > 0.5)
                continue;
            std::uint32_t c = body > -3 ? rim : walnut;
            if (trunk < -6 && y >= 156)
                c = rgba(28 + (x - 110) / 16, 22, 20);  // the glass in front of the pendulum
            p.at(x, y) = tone::over(p.at(x, y), c, tone::inside(body));
        }
    }
    // The dial: cream in a brass ring with twelve marks.
    for (int y = 70; y < 132; ++y) {
        for (int x = 120; x < 184; ++x) {
            const double dx = x + 0.5 - 152, dy = y + 0.5 - 100, r = std::hypot(dx, dy);
            if (r >= 30)
                continue;
            std::uint32_t c = r > 26 ? rgba(200, 160, 70) : rgba(238, 228, 200);
            const double a = std::fmod(std::atan2(dy, dx) + 2 * kPi, kPi / 6);
            if (r > 20 && r < 25 && std::min(a, kPi / 6 - a) * r < 1.2)
                c = rgba(40, 32, 26);
            p.at(x, y) = tone::over(p.at(x, y), c, tone::inside(r - 30));
        }
    }
    const auto hand = [&p](double hours, double length, double halfWidth) {
        const double angle = hours / 12 * 2 * kPi;
        tone::segment(p, 152, 100, 152 + length * std::sin(angle), 100 - length * std::cos(angle), halfWidth, rgba(34, 26, 20));
    };
    hand(9.25, 14, 1.8);
    hand(3, 21, 1.2);
}

// The workshop: panelled dark wall above, the workbench's top below, a shelf line between.
Picture workshop()
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y < 500) {
                const int panel = (x / 170) % 2 ? 6 : 0;
                const bool frame = x % 170 < 6 || y % 250 < 6;
                c = frame ? rgba(58, 36, 24) : rgba(82 + panel - y / 25, 52 + panel - y / 40, 36 - y / 60);
            } else if (y < 516) {
                c = rgba(120, 84, 46);  // the bench's front edge
            } else {
                const int grain = static_cast<int>(6 * std::sin(x / 37.0 + y / 9.0));
                c = rgba(140 + grain - (y - 516) / 12, 98 + grain - (y - 516) / 16, 58);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A brass gear: twelve teeth round a rim, four spokes, a solid hub; clear between the spokes.
Picture gear(int size)
{
    Picture p(size, size);
    const double c = (size - 1) / 2.0;
    const double outer = size / 2.0 - 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::atan2(dy, dx);
            const bool tooth = r < outer && std::fmod(a + 2 * kPi, 2 * kPi / 12) < kPi / 12;
            const bool rim = r < outer * 0.8 && r > outer * 0.62;
            const bool spoke = r < outer * 0.7 && (std::abs(dx) < size / 20.0 || std::abs(dy) < size / 20.0);
            const bool hub = r < outer * 0.2;
            if (hub)
                p.at(x, y) = rgba(150, 110, 40);
            else if (tooth || rim || spoke)
                p.at(x, y) = rgba(200, 160, 70 - static_cast<int>(r / 4));
        }
    }
    return p;
}

// A pocket watch: a gold case, a white face and two dark hands at ten past ten.
Picture pocketWatch(int size)
{
    Picture p(size, size);
    const double c = (size - 1) / 2.0;
    const double outer = size / 2.0 - 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x - c, dy = y - c;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r >= outer)
                continue;
            std::uint32_t colour = r > outer * 0.8 ? rgba(214, 170, 70) : rgba(245, 240, 225);
            // Hands: towards 10 (up-left) and 2 (up-right), as thin segments from the centre.
            for (const double angle : {-2.0 * kPi / 3.0, -kPi / 6.0}) {
                const double along = dx * std::cos(angle) + dy * std::sin(angle);
                const double across = -dx * std::sin(angle) + dy * std::cos(angle);
                if (along > 0 && along < outer * 0.65 && std::abs(across) < size / 40.0 + 0.5)
                    colour = rgba(30, 26, 24);
            }
            p.at(x, y) = colour;
        }
    }
    return p;
}

// The pendulum at the angle given (radians from hanging straight down) in the clock painted at
// column left of a strip of the clock's frames: a rod from the pivot (152, 150) of the room
// picture to a bob of the colour given.
void pendulum(Picture& p, int left, double swing, std::uint32_t bob)
{
    const double s = std::sin(swing), co = std::cos(swing);
    const int pivotX = left + 152 - kClockLeft, pivotY = 150 - kClockTop;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            // In the pendulum's own frame: along the rod from the pivot.
            const double dx = x - 32.0, dy = static_cast<double>(y);
            const double along = dx * s + dy * co;
            const double across = dx * co - dy * s;
            const bool rod = along > 0 && along < 100 && std::abs(across) < 1.5;
            const double bx = across, by = along - 112;
            const bool onBob = bx * bx + by * by < 12 * 12;
            if (onBob)
                p.at(pivotX - 32 + x, pivotY + y) = bob;
            else if (rod)
                p.at(pivotX - 32 + x, pivotY + y) = rgba(90, 80, 70);
        }
    }
}

// The wall clock alone, cut to its box (96 x 272 from (104, 40) of the room picture), at column
// left of the strip.
void clockInStrip(Picture& strip, int left)
{
    Picture room(kClockLeft + kClockWidth, kClockTop + kClockHeight);
    wallClock(room);
    for (int y = 0; y < kClockHeight; ++y)
        for (int x = 0; x < kClockWidth; ++x)
            strip.at(left + x, y) = room.at(kClockLeft + x, kClockTop + y);
}

// The wall clock going, its pendulum's swing in four frames of 96 x 272: the whole clock in each,
// so that the clock takes a click on its face, its case and its glass as on its pendulum.
Picture pendulumStrip()
{
    Picture p(4 * kClockWidth, kClockHeight);
    const double swing[] = {-0.2, -0.07, 0.07, 0.2};
    for (int frame = 0; frame < 4; ++frame) {
        clockInStrip(p, frame * kClockWidth);
        pendulum(p, frame * kClockWidth, swing[frame], rgba(220, 180, 80));
    }
    return p;
}

// The wall clock run down, 96 x 272: its pendulum hanging still, its bob dulled with dust. It is
// what the winding key is used on, on its face as on its pendulum.
Picture pendulumStill()
{
    Picture p(kClockWidth, kClockHeight);
    clockInStrip(p, 0);
    pendulum(p, 0, 0.0, rgba(150, 130, 90));
    return p;
}

// The bench's drawer front, 160 x 60: planks with a bevelled frame and a brass knob. The hover
// view is the same front in a warmer light; the locked view has a lock plate with its keyhole
// in place of the knob.
enum class DrawerLook { Plain, Lit, Locked };
Picture drawer(DrawerLook look)
{
    Picture p(160, 60);
    const int light = look == DrawerLook::Lit ? 34 : 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool frame = x < 5 || y < 5 || x >= 155 || y >= 55;
            const int grain = static_cast<int>(5 * std::sin(x / 11.0 + std::sin(y / 7.0)));
            std::uint32_t c = frame ? rgba(92 + light, 58 + light, 30 + light / 2)
                                    : rgba(128 + grain + light, 86 + grain + light, 48 + light / 2);
            if (look == DrawerLook::Lit && frame && (x < 2 || y < 2 || x >= 158 || y >= 58))
                c = rgba(240, 210, 140);  // the lit edge
            const double dx = x - 79.5, dy = y - 29.5;
            if (look == DrawerLook::Locked) {
                if (std::abs(dx) < 11 && std::abs(dy) < 15)
                    c = rgba(200, 160, 70);  // the lock plate
                if (dx * dx + (dy + 4) * (dy + 4) < 9 || (std::abs(dx) < 1.5 && dy > -4 && dy < 8))
                    c = rgba(24, 16, 10);  // its keyhole
            } else if (dx * dx + dy * dy < 36) {
                c = rgba(210, 170, 80 + light);  // the knob
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// Whether the point (x, y) of the brass key lying on its side, 48 x 20, is the key: a ring, a
// shaft and a bit with two teeth.
bool brassKeyAt(int x, int y)
{
    const double r = std::hypot(x - 9.5, y - 9.5);
    const bool ring = r < 9 && r > 4.5;
    const bool shaft = x >= 17 && x < 46 && y >= 8 && y < 12;
    const bool bit = y >= 12 && y < 18 && ((x >= 36 && x < 40) || (x >= 42 && x < 46));
    return ring || shaft || bit;
}

std::uint32_t brassKeyColour(int y) { return rgba(206 - y * 3, 164 - y * 3, 60); }

// A small brass key, 48 x 20, lying on its side. Its shadow is the same shape, black and
// see-through.
Picture brassKey(bool shadow)
{
    Picture p(48, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (brassKeyAt(x, y))
                p.at(x, y) = shadow ? rgba(0, 0, 0, 90) : brassKeyColour(y);
        }
    }
    return p;
}

// The brass key in the inventory, 36 x 36: the same key turned to stand corner to corner, its
// ring low on the left, so that it shows whole in its cell of the strip, apart from its
// neighbours.
Picture brassKeyIcon()
{
    return standingIcon(48, 20, [](int x, int y) { return brassKeyAt(x, y) ? brassKeyColour(y) : 0u; });
}

// The clock's winding key, 48 x 32, in steel: two wings over a hollow square socket.
Picture windingKey()
{
    Picture p(48, 32);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double lx = (x - 13.5) / 11.0, rx = (x - 34.5) / 11.0, wy = (y - 10.5) / 8.0;
            const bool wing = lx * lx + wy * wy < 1 || rx * rx + wy * wy < 1;
            const bool shaft = x >= 20 && x < 28 && y >= 10 && y < 32;
            const bool socket = x >= 22 && x < 26 && y >= 26;
            if ((wing || shaft) && !socket)
                p.at(x, y) = rgba(176 - y, 182 - y, 192 - y);
        }
    }
    return p;
}

// An oil can, 48 x 48: a round green body with a brass cap and a long thin spout whose tip is
// the top-right corner.
Picture oilCan()
{
    Picture p(48, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double bx = (x - 18.5) / 15.0, by = (y - 34.5) / 12.0;
            const bool body = bx * bx + by * by < 1;
            const bool cap = std::abs(x - 18.5) < 5 && y >= 19 && y < 24;
            // The spout: a line from the body's shoulder (28, 26) to the tip (46, 2).
            const double t = std::clamp(((x - 28.0) * 18 + (y - 26.0) * -24) / (18.0 * 18 + 24 * 24), 0.0, 1.0);
            const bool spout = std::hypot(x - (28 + 18 * t), y - (26 - 24 * t)) < 1.6;
            if (body)
                p.at(x, y) = rgba(56 + static_cast<int>(30 * (1 - bx - by) / 2), 96, 58);
            else if (cap || spout)
                p.at(x, y) = rgba(196, 160, 76);
        }
    }
    return p;
}

// A cobweb across a corner, 56 x 56: threads spreading from the top-right corner, crossed by
// arcs, pale and see-through.
Picture cobweb()
{
    Picture p(56, 56);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = 55.5 - x, dy = y + 0.5;
            const double r = std::hypot(dx, dy), a = std::atan2(dy, dx);  // 0 to pi/2
            if (r > 54)
                continue;
            const double spoke = std::fmod(a, kPi / 10);
            const bool thread = std::min(spoke, kPi / 10 - spoke) * r < 0.7;
            const bool arc = std::fmod(r + 3 * std::sin(a * 10), 9) < 0.9;
            if (thread || arc)
                p.at(x, y) = rgba(230, 230, 236, 150);
        }
    }
    return p;
}

// The clockmaker's spectacles, 56 x 24: two round wire rims with faint lenses and a bridge.
Picture shopSpectacles()
{
    Picture p(56, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double left = std::hypot(x - 13.5, y - 12.5), right = std::hypot(x - 42.5, y - 12.5);
            const bool rim = (left < 11 && left > 9) || (right < 11 && right > 9);
            const bool bridge = x >= 24 && x < 32 && std::abs(y - (9 - std::sin((x - 24) * kPi / 8) * 2)) < 1.0;
            if (rim || bridge)
                p.at(x, y) = rgba(44, 42, 46);
            else if (left < 9 || right < 9)
                p.at(x, y) = rgba(200, 220, 240, 48);
        }
    }
    return p;
}

// The cuckoo clock's little door in four frames of 64 x 64: shut, ajar, open, the bird out.
Picture cuckooFrames()
{
    Picture p(256, 64);
    for (int frame = 0; frame < 4; ++frame) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::uint32_t c = rgba(96, 60, 34);  // the clock's wooden face
                const bool opening = x >= 20 && x < 44 && y >= 16 && y < 48;
                if (opening) {
                    const int doorWidth = 24 - frame * 8;  // the door folds away to the left
                    c = x - 20 < doorWidth ? rgba(140, 96, 52) : rgba(20, 14, 10);
                }
                if (frame == 3) {
                    const double dx = x - 36.0, dy = y - 30.0;
                    if (dx * dx / 144.0 + dy * dy / 64.0 < 1)
                        c = rgba(230, 200, 120);  // the bird
                    if (x >= 46 && x < 54 && std::abs(y - 30) < 2)
                        c = rgba(240, 140, 40);  // its beak
                }
                if (x < 2 || y < 2 || x >= 62 || y >= 62)
                    c = rgba(60, 38, 22);
                p.at(frame * 64 + x, y) = c;
            }
        }
    }
    return p;
}

// The clockmaker's ledger lying open, 96 x 60: two pale pages ruled with rows of tiny figures
// over a dark red binding, the spine down the middle.
Picture ledger()
{
    Picture p(96, 60);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(118, 34, 30);  // the binding
            const bool page = x >= 4 && x < 92 && y >= 4 && y < 56 && std::abs(x - 47.5) > 1.5;
            if (page) {
                c = rgba(236, 226, 198);
                // Rows of figures: short dark dashes every fifth row, with gaps between columns.
                const int column = (x < 48 ? x - 8 : x - 52);
                if (y >= 9 && y < 52 && (y - 9) % 5 == 0 && column >= 0 && column < 36 && column % 9 < 6)
                    c = rgba(70, 60, 56);
            }
            if (std::abs(x - 47.5) <= 1.5)
                c = rgba(80, 22, 20);  // the spine
            p.at(x, y) = c;
        }
    }
    return p;
}

// A watchmaker's loupe, 36 x 36, seen from the front: a black barrel round a pale bluish lens
// with a glint, small enough for an inventory cell.
Picture loupe()
{
    Picture p(36, 36);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double r = std::hypot(x - 17.5, y - 17.5);
            if (r >= 17)
                continue;
            std::uint32_t c = r > 12 ? rgba(30 + static_cast<int>(r), 28, 30) : rgba(170, 200, 220, 200);
            if (std::hypot(x - 13.0, y - 12.0) < 3)
                c = rgba(250, 252, 255);  // the glint
            p.at(x, y) = c;
        }
    }
    return p;
}

// A folded polishing cloth, 38 x 28: soft yellow chamois with a darker fold across it and a
// frayed lower edge.
Picture shopCloth()
{
    Picture p(38, 28);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int ragged = static_cast<int>(2 * std::sin(x * 1.3) + 2);
            if (y >= p.height - ragged)
                continue;
            const int shade = static_cast<int>(8 * std::sin(x / 5.0 + y / 7.0));
            std::uint32_t c = rgba(226 + shade, 196 + shade, 110);
            if (std::abs(y - 11 - x / 8) < 1)
                c = rgba(176, 146, 74);  // the fold
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintClockShop(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Rooms/ClockShop/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", workshop());
    ok = writePng(images + "gear.png", gear(96)) && ok;
    ok = writePng(images + "pocket_watch.png", pocketWatch(64)) && ok;
    ok = writePng(images + "pocket_watch_icon.png", pocketWatch(40)) && ok;
    ok = writePng(images + "pendulum_strip.png", pendulumStrip()) && ok;
    ok = writePng(images + "cuckoo_frames.png", cuckooFrames()) && ok;
    ok = writePng(images + "note_card.png", plate(260, 72, 8, 2, rgba(236, 226, 196), rgba(150, 120, 80))) && ok;
    ok = writePng(images + "pendulum_still.png", pendulumStill()) && ok;
    ok = writePng(images + "drawer.png", drawer(DrawerLook::Plain)) && ok;
    ok = writePng(images + "drawer_hover.png", drawer(DrawerLook::Lit)) && ok;
    ok = writePng(images + "drawer_locked.png", drawer(DrawerLook::Locked)) && ok;
    ok = writePng(images + "brass_key.png", brassKey(false)) && ok;
    ok = writePng(images + "brass_key_shadow.png", brassKey(true)) && ok;
    ok = writePng(images + "brass_key_icon.png", brassKeyIcon()) && ok;
    ok = writePng(images + "winding_key.png", windingKey()) && ok;
    ok = writePng(images + "oil_can.png", oilCan()) && ok;
    ok = writePng(images + "cobweb.png", cobweb()) && ok;
    ok = writePng(images + "spectacles.png", shopSpectacles()) && ok;
    ok = writePng(images + "ledger.png", ledger()) && ok;
    ok = writePng(images + "loupe.png", loupe()) && ok;
    ok = writePng(images + "cloth.png", shopCloth()) && ok;
    ok = paintClockShopFinds(images) && ok;
    return ok;
}
