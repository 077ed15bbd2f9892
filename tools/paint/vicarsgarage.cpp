// The pictures of the puzzle room "VicarsGarage", the inside of the vicar's garage seen close
// up, into GameData/_Locations/Puzzles/VicarsGarage/Images/ where the room's image list names
// them:
//
//   background.png     the room, 845 x 768: whitewashed brick under the roof's beams, a hook
//                      in each side wall; the back of the vicar's old black motor car at the
//                      lower left; a concrete floor; a low bench and a wicker laundry basket at
//                      the lower right
//   line.png           the washing line strung from hook to hook, 781 x 12, sagging a little
//   hung_sheet.png     the linen as it hangs from the line once pegged, its top on the line and
//   hung_surplice.png  two pegs holding it: a striped bedsheet 170 x 250, the vicar's white
//   hung_cloth.png     surplice 150 x 270, the altar cloth 160 x 190 (a red border, a gold
//   hung_towel.png     cross, a scorched corner), a red-check tea towel 110 x 150
//   folded_sheet.png   the same four folded, as they lie on the bench and the basket and as the
//   folded_surplice.png  player carries them: 90 x 40, 96 x 40, 100 x 40, 70 x 32
//   folded_cloth.png
//   folded_towel.png
//
// The line runs at y 150 from x 32 to 813; the room's objects.ini hangs the linen from it.
// Computed from formulas, so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::mix;
using tone::scaled;
using tone::smooth;
using tone::withAlpha;

constexpr int kGarageFloorY = 600;
constexpr int kLineX0 = 32, kLineX1 = 813, kLineY = 150;

// Whitewashed brick: courses 18 high, bricks 52 long, the mortar a little darker.
std::uint32_t garageBrick(int x, int y)
{
    const int course = y / 18;
    const int shift = course % 2 ? 26 : 0;
    const bool mortar = y % 18 < 2 || (x + shift) % 52 < 2;
    const double patch = hash01((x + shift) / 52, course);
    std::uint32_t c = mix(rgba(226, 222, 210), rgba(206, 198, 184), patch * 0.7);
    return mortar ? scaled(c, 0.86) : c;
}

// The back of the old car, at (x, y) over c: a rounded black body, its rear window, the spare
// wheel on the boot, chrome bumper and two red lamps.
std::uint32_t car(double x, double y, std::uint32_t c)
{
    const double cx = 170, cy = 560;
    // The body: a squashed disc cut flat at the floor.
    const double body = std::hypot((x - cx) / 160, (y - cy) / 120);
    if (body < 1 && y < 690)
        c = mix(rgba(36, 36, 42), rgba(14, 14, 18), std::clamp((x - cx) / 160 * 0.5 + 0.5 - (cy - y) / 300, 0.0, 1.0));
    // Its roof, higher and narrower, with the rear window.
    const double roof = std::hypot((x - cx) / 110, (y - 470) / 70);
    if (roof < 1 && y < 540)
        c = rgba(24, 24, 30);
    if (std::hypot((x - cx) / 60, (y - 470) / 30) < 1 && y < 490)
        c = mix(rgba(90, 100, 110), rgba(60, 66, 74), (y - 440) / 50);
    // The spare wheel on the boot.
    const double wheel = std::hypot(x - cx, y - 590);
    if (wheel < 44)
        c = wheel < 16 ? rgba(170, 170, 176) : wheel < 40 ? rgba(28, 28, 30) : rgba(10, 10, 12);
    // Bumper and lamps.
    if (y >= 670 && y < 684 && std::abs(x - cx) < 150)
        c = mix(rgba(220, 222, 228), rgba(130, 134, 140), (y - 670) / 14.0);
    if (std::hypot(x - (cx - 120), y - 620) < 9 || std::hypot(x - (cx + 120), y - 620) < 9)
        c = rgba(170, 30, 24);
    // Tyres below.
    if (y >= 684 && y < 730 && (std::abs(x - (cx - 110)) < 26 || std::abs(x - (cx + 110)) < 26))
        c = rgba(20, 20, 22);
    return c;
}

// Wicker: criss-cross strands in straw colours.
std::uint32_t wicker(double x, double y)
{
    const double weave = std::sin(x * 0.5) * std::sin(y * 0.7);
    return mix(rgba(186, 150, 90), rgba(130, 96, 52), 0.5 + 0.5 * weave);
}

Picture garageRoom()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            std::uint32_t c = garageBrick(x, y);
            // The roof's beams and boards in the dark above.
            if (y < 56)
                c = y % 28 < 22 ? scaled(rgba(90, 66, 44), 0.7 + 0.2 * hash01(x / 40, y / 28)) : rgba(40, 30, 22);
            // A hook in each side wall for the line.
            for (const int hx : {kLineX0 - 8, kLineX1 + 8})
                if (std::abs(px - hx) < 5 && std::abs(py - kLineY) < 7)
                    c = rgba(70, 70, 76);
            if (y >= kGarageFloorY) {
                c = scaled(rgba(150, 146, 138), 0.9 + 0.1 * hash01(x / 4, y / 4));
                // A dark oil stain under the car.
                if (std::hypot((px - 170) / 150, (py - 730) / 30) < 1)
                    c = scaled(c, 0.6);
            }
            // The shadow along the foot of the wall.
            if (y >= kGarageFloorY && y < kGarageFloorY + 10)
                c = scaled(c, 0.75 + 0.025 * (y - kGarageFloorY));
            c = car(px, py, c);
            // The bench: a plank on two legs.
            if (x >= 420 && x < 640 && y >= 660 && y < 674)
                c = rgba(140, 100, 60);
            if ((std::abs(px - 440) < 7 || std::abs(px - 620) < 7) && y >= 674 && y < 740)
                c = rgba(110, 76, 44);
            // The laundry basket: a wicker tub, its rim lighter.
            if (x >= 650 && x < 830 && y >= 612 && y < 730) {
                const double taper = (py - 612) / 118 * 10;
                if (px > 650 + taper && px < 830 - taper)
                    c = py < 624 ? rgba(204, 170, 110) : wicker(px, py);
            }
            p.at(x, y) = c;
        }
    return p;
}

// The line from hook to hook, 781 x 12: a twisted cord sagging 4 pixels in the middle.
Picture garageLine()
{
    Picture p(kLineX1 - kLineX0, 12);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double t = (x + 0.5) / p.width;
            const double middle = 4 + 4 * std::sin(t * 3.14159265358979);
            const double d = std::abs(y + 0.5 - middle);
            if (d < 1.8) {
                const double twist = 0.5 + 0.5 * std::sin((x + 0.5) * 1.3 + (y + 0.5) * 2);
                p.at(x, y) = withAlpha(mix(rgba(210, 200, 176), rgba(150, 140, 118), twist), smooth(1.8, 0.8, d));
            }
        }
    return p;
}

// What one linen looks like at (u, v), both 0..1 across its flat cloth, and x, y in pixels.
enum class Linen { Sheet, Surplice, Cloth, Towel };

std::uint32_t cloth(Linen kind, double u, double v, double x, double y)
{
    const std::uint32_t white = mix(rgba(246, 246, 240), rgba(226, 228, 224), 0.5 + 0.5 * std::sin(x * 0.12));
    switch (kind) {
    case Linen::Sheet:
        // Thin blue stripes down a white sheet.
        return static_cast<int>(x) % 22 < 3 ? mix(white, rgba(120, 150, 200), 0.6) : white;
    case Linen::Surplice:
        // Lace along the hem.
        if (v > 0.9)
            return (static_cast<int>(x / 4) + static_cast<int>(y / 4)) % 2 ? white : rgba(200, 200, 196);
        return white;
    case Linen::Cloth: {
        // A red border, a gold cross in the middle, and the corner scorched brown.
        std::uint32_t c = white;
        if (u < 0.08 || u > 0.92 || v < 0.08 || v > 0.92)
            c = rgba(170, 30, 40);
        if ((std::abs(u - 0.5) < 0.04 && std::abs(v - 0.5) < 0.25) || (std::abs(v - 0.42) < 0.04 && std::abs(u - 0.5) < 0.18))
            c = rgba(214, 172, 60);
        const double scorch = std::hypot(u - 1, v - 1);
        if (scorch < 0.35)
            c = mix(c, rgba(70, 40, 20), smooth(0.35, 0.12, scorch));
        return c;
    }
    case Linen::Towel: {
        // Red check on white.
        const bool a = static_cast<int>(x) / 10 % 2 != 0, b = static_cast<int>(y) / 10 % 2 != 0;
        return a && b ? rgba(190, 40, 40) : a || b ? rgba(226, 140, 136) : white;
    }
    }
    return white;
}

// The linen of the kind hanging, w x h: its top edge straight on the line, its sides falling in
// soft folds, a surplice shaped with its sleeves; two wooden pegs on its top edge.
Picture hung(Linen kind, int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double u = px / w, v = py / h;
            bool in = py > 4;
            if (kind == Linen::Surplice) {
                // Sleeves out wide at the top, the body narrower below them and flaring to the hem.
                const double half = v < 0.35 ? 0.5 : 0.3 + 0.2 * (v - 0.35) / 0.65;
                in = in && std::abs(u - 0.5) < half;
            }
            if (!in)
                continue;
            // Folds: light and shade running down.
            const double fold = 0.92 + 0.08 * std::sin(px * 0.18 + std::sin(py * 0.03));
            p.at(x, y) = scaled(cloth(kind, u, v, px, py), fold);
        }
    // The pegs, on the line.
    for (const double at : {0.2, 0.8}) {
        const int px0 = static_cast<int>(w * at) - 3;
        for (int y = 0; y < 22; ++y)
            for (int x = px0; x < px0 + 7; ++x)
                p.at(x, y) = x == px0 + 3 ? rgba(120, 90, 50) : rgba(190, 150, 96);
    }
    return p;
}

// The linen folded, w x h: a flat bundle with its folds as two darker lines, a soft shadow at
// its foot.
Picture folded(Linen kind, int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double corner = std::min({px, w - px, py, h - py});
            if (corner < 0.5)
                continue;
            std::uint32_t c = cloth(kind, px / w, py / h, px, py);
            if (std::abs(py - h / 3.0) < 1 || std::abs(py - 2 * h / 3.0) < 1)
                c = scaled(c, 0.8);
            if (py > h - 4)
                c = scaled(c, 0.75);
            p.at(x, y) = c;
        }
    return p;
}

} // namespace

bool paintVicarsGarage(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Puzzles/VicarsGarage/Images/";
    if (!ox3k_tools::cli::makeFolder(images))
        return false;
    bool ok = writePng(images + "background.png", garageRoom());
    ok = writePng(images + "line.png", garageLine()) && ok;
    ok = writePng(images + "hung_sheet.png", hung(Linen::Sheet, 170, 250)) && ok;
    ok = writePng(images + "hung_surplice.png", hung(Linen::Surplice, 150, 270)) && ok;
    ok = writePng(images + "hung_cloth.png", hung(Linen::Cloth, 160, 190)) && ok;
    ok = writePng(images + "hung_towel.png", hung(Linen::Towel, 110, 150)) && ok;
    ok = writePng(images + "folded_sheet.png", folded(Linen::Sheet, 90, 40)) && ok;
    ok = writePng(images + "folded_surplice.png", folded(Linen::Surplice, 96, 40)) && ok;
    ok = writePng(images + "folded_cloth.png", folded(Linen::Cloth, 100, 40)) && ok;
    ok = writePng(images + "folded_towel.png", folded(Linen::Towel, 70, 32)) && ok;
    return ok;
}
