// The pictures of the demo room "WrenParlour": the parlour of 7 Wren Lane, where a fire was fed
// all night, of the second investigation. They are written into the room's data folder, Images/
// below GameData/_Locations/Rooms/WrenParlour/, where the room's image list names them.
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The parlour: striped wallpaper with a night window on the left and a side table on the right,
// a stone fireplace in the middle whose soot climbs the wall above the mantelpiece, the cold grate
// with its heap of ash, and floorboards below the skirting.
Picture parlour()
{
    Picture p(1024, 768);
    constexpr int kSkirting = 544, kFloor = 560;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y < kSkirting) {
                // Faded green stripes, with a small dot between them, darkened by the soot that
                // rose from the fireplace's mouth.
                const bool stripe = x % 48 < 20;
                const bool dot = !stripe && (x % 48 - 34) * (x % 48 - 34) + (y % 40 - 20) * (y % 40 - 20) < 9;
                int r = stripe ? 96 : 84, g = stripe ? 110 : 98, b = stripe ? 88 : 78;
                if (dot)
                    r += 26, g += 22, b += 10;
                const double dx = (x - 512) / 170.0, rise = std::clamp((400.0 - y) / 360.0, 0.0, 1.0);
                const double soot = std::exp(-dx * dx * (1.0 + 2.0 * rise)) * (1.0 - 0.6 * rise) * 0.85;
                c = rgba(static_cast<int>(r * (1 - soot)), static_cast<int>(g * (1 - soot)), static_cast<int>(b * (1 - soot)));
            } else if (y < kFloor) {
                c = rgba(64, 44, 30);  // the skirting
            } else {
                const int plank = (y - kFloor) / 26, seam = (x + plank * 173) % 260;
                const int grain = static_cast<int>(6 * std::sin(x / 23.0 + plank * 1.7));
                c = (y - kFloor) % 26 < 2 || seam < 2 ? rgba(52, 34, 22) : rgba(118 + grain - plank * 3, 80 + grain - plank * 2, 50);
            }
            // The window: four panes of night sky in a white frame, the moon in the upper left;
            // wholly right of the panel, which hides the picture's left 89 pixels.
            if (x >= 100 && x < 240 && y >= 80 && y < 400) {
                const bool frame = x < 108 || x >= 232 || y < 88 || y >= 392 || std::abs(x - 170) < 4 || std::abs(y - 240) < 4;
                c = frame ? rgba(214, 208, 192) : rgba(22, 30, 62 + (y - 80) / 8);
                if (!frame && std::hypot(x - 136.0, y - 140.0) < 18)
                    c = rgba(240, 234, 204);
            }
            // The side table: a dark top on two turned legs.
            if ((y >= 470 && y < 482 && x >= 790 && x < 970) || (y >= 482 && y < 620 && (std::abs(x - 808) < 5 || std::abs(x - 952) < 5)))
                c = rgba(70, 40, 26);
            // The fireplace: a stone surround, the mantelpiece over it, the black mouth under its
            // arch with the grate's bars and a grey heap of ash.
            if (x >= 352 && x < 672 && y >= 264 && y < kFloor) {
                const bool joint = (y - 264) % 32 < 2 || (x - 352 + ((y - 264) / 32 % 2) * 40) % 80 < 2;
                c = joint ? rgba(120, 112, 100) : rgba(168, 160, 146);
                const double ax = (x - 512) / 100.0, ay = (y - 380) / 40.0;
                const bool mouth = std::abs(x - 512) < 100 && y >= 340 && (y >= 380 || ax * ax + ay * ay < 1);
                if (mouth) {
                    c = rgba(20 + (y - 340) / 12, 18 + (y - 340) / 14, 16);
                    const double heap = 548 - 34 * std::exp(-((x - 512) / 60.0) * ((x - 512) / 60.0));
                    if (y > heap)
                        c = rgba(122 + static_cast<int>(10 * std::sin(x * 0.7 + y)), 118, 112);
                    if (y >= 470 && y < 520 && std::abs(x - 512) < 80 && (x - 432) % 20 < 4)
                        c = rgba(46, 42, 40);  // the grate's bars
                }
            }
            if (x >= 330 && x < 694 && y >= 244 && y < 264)
                c = y < 248 ? rgba(128, 86, 52) : rgba(92, 58, 34);  // the mantelpiece
            p.at(x, y) = c;
        }
    }
    return p;
}

// A teacup, 48 x 36: a white bowl with a blue band, a handle on the right, on its saucer.
Picture teacup()
{
    Picture p(48, 36);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double bx = (x - 20.5) / 16.0, by = (y - 6.0) / 24.0;
            const bool bowl = y >= 6 && y < 29 && bx * bx + by * by < 1;
            const double handle = std::hypot((x - 37.0) / 7.0, (y - 15.0) / 7.0);
            const bool saucer = y >= 29 && y < 34 && std::abs(x - 21.5) < 21 - (y - 29);
            if (bowl)
                p.at(x, y) = y >= 10 && y < 14 ? rgba(60, 90, 160) : rgba(242 - x, 240 - x, 232 - x);
            else if (handle < 1 && handle > 0.55 && x > 34)
                p.at(x, y) = rgba(226, 224, 214);
            else if (saucer)
                p.at(x, y) = rgba(230, 228, 220);
        }
    }
    return p;
}

// The poker, 32 x 140: an iron rod with a hook at its foot and a brass knob on top, with a clear
// margin either side of it: the poker takes a click anywhere in its picture's rectangle, so its
// thin shaft and hook take one a few pixels off as well as its knob.
Picture poker()
{
    Picture p(32, 140);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool knob = std::hypot(x - 15.5, y - 8.5) < 8;
            const bool rod = y >= 14 && y < 134 && std::abs(x - 15.5) < 2.5;
            const bool hook = y >= 120 && y < 138 && std::abs(std::hypot(x - 21.0, y - 128.0) - 6.0) < 2.0 && x > 18;
            if (knob)
                p.at(x, y) = rgba(214 - y * 4, 170 - y * 4, 70);
            else if (rod || hook)
                p.at(x, y) = rgba(62, 60, 64);
        }
    }
    return p;
}

// A matchbox, 44 x 28: a red label with a yellow flame on a buff box, a striking strip along
// its lower edge.
Picture parlourMatchbox()
{
    Picture p(44, 28);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(208, 180, 128);
            if (x >= 6 && x < 38 && y >= 4 && y < 20)
                c = rgba(176, 40, 34);
            const double fx = (x - 22.0) / 4.0, fy = (y - 12.0) / 6.0;
            if (fx * fx + fy * fy < 1 && y > 7)
                c = rgba(246, 200, 60);
            if (y >= 22)
                c = (x + y) % 3 ? rgba(90, 60, 44) : rgba(60, 40, 30);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A silver thimble, 20 x 24: a rounded cap dotted with dimples, a rim at its open end.
Picture parlourThimble()
{
    Picture p(20, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x - 9.5) / 9.0, dy = (y - 9.0) / 9.0;
            // A dome over a side that widens a little towards the rim.
            const bool body = (y >= 9 && std::abs(x - 9.5) < 8.0 + (y - 9) * 0.1) || dx * dx + dy * dy < 1;
            if (!body)
                continue;
            std::uint32_t c = rgba(200 - static_cast<int>(40 * dx), 202 - static_cast<int>(40 * dx), 210);
            if (y >= 20)
                c = rgba(150, 150, 160);  // the rim
            else if ((x % 4 == 1) && (y % 4 == 1))
                c = rgba(120, 122, 132);  // a dimple
            p.at(x, y) = c;
        }
    }
    return p;
}

// Half a letter, 72 x 52: cream paper written in lines, its lower right burnt away along a
// ragged black edge.
Picture charredLetter()
{
    Picture p(72, 52);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double edge = 84 - 0.9 * y + 5 * std::sin(y * 0.9) + 3 * std::sin(y * 2.3 + 1);
            if (x > edge)
                continue;
            std::uint32_t c = rgba(232 - y / 2, 220 - y / 2, 186 - y);
            if (y % 7 == 3 && x > 5 && x < edge - 6 && (x / 5 + y) % 4 != 0)
                c = rgba(70, 60, 80);  // the writing
            if (x > edge - 4)
                c = rgba(30, 24, 20);  // the charred rim
            else if (x > edge - 9)
                c = rgba(140, 96, 56);  // scorched paper
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintWrenParlour(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", parlour());
    ok = writePng(images + "teacup.png", teacup()) && ok;
    ok = writePng(images + "poker.png", poker()) && ok;
    ok = writePng(images + "matchbox.png", parlourMatchbox()) && ok;
    ok = writePng(images + "thimble.png", parlourThimble()) && ok;
    ok = writePng(images + "charred_letter.png", charredLetter()) && ok;
    return ok;
}
