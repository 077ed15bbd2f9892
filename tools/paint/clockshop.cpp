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

constexpr double kPi = 3.14159265358979323846;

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

// The pendulum's swing in four frames of 64 x 128: a rod from the top middle to a brass bob.
Picture pendulumStrip()
{
    Picture p(256, 128);
    const double swing[] = {-0.2, -0.07, 0.07, 0.2};
    for (int frame = 0; frame < 4; ++frame) {
        const double s = std::sin(swing[frame]), co = std::cos(swing[frame]);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 64; ++x) {
                // In the pendulum's own frame: along the rod from the pivot (32, 0).
                const double dx = x - 32.0, dy = static_cast<double>(y);
                const double along = dx * s + dy * co;
                const double across = dx * co - dy * s;
                const bool rod = along > 0 && along < 100 && std::abs(across) < 1.5;
                const double bx = across, by = along - 112;
                const bool bob = bx * bx + by * by < 12 * 12;
                if (bob)
                    p.at(frame * 64 + x, y) = rgba(220, 180, 80);
                else if (rod)
                    p.at(frame * 64 + x, y) = rgba(90, 80, 70);
            }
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

} // namespace

bool paintClockShop(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Rooms/ClockShop/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "clockshop_back.png", workshop());
    ok = writePng(images + "gear.png", gear(96)) && ok;
    ok = writePng(images + "pocket_watch.png", pocketWatch(64)) && ok;
    ok = writePng(images + "pocket_watch_icon.png", pocketWatch(40)) && ok;
    ok = writePng(images + "pendulum_strip.png", pendulumStrip()) && ok;
    ok = writePng(images + "cuckoo_frames.png", cuckooFrames()) && ok;
    ok = writePng(images + "note_card.png", plate(260, 72, 8, 2, rgba(236, 226, 196), rgba(150, 120, 80))) && ok;
    return ok;
}
