// The pictures of Wren Lane outside number 7 and of the parlour's ways out into the case's puzzle
// rooms. Into the room "WrenStreet" (below GameData/_Locations/Rooms/WrenStreet/Images/): the
// street at dusk with its six house fronts, their doors, the notice board on the pavement and the
// way back in. Into the parlour's Images folder: its front door, the attic hatch in its ceiling,
// the cuckoo clock on its wall, the sewing basket on its floor and its window at night with the
// fireflies beyond it. The street's and the rose garden's ways into the later puzzle rooms too: a
// lit window here and there, a bag and a pillar box on the pavement, a wicket in the garden wall.
// Computed from formulas, so the same build always writes the same bytes.
//
//   (WrenStreet) background.png     the street, 845 x 768
//   (WrenStreet) <front>_door.png   the door of each house front, 64 x 104
//   (WrenStreet) notice_board.png   the village notice board, 96 x 110
//   (WrenStreet) street_arrow.png   the way back into the parlour
//   (WrenParlour) front_door.png, attic_hatch.png, cuckoo_clock.png, sewing_basket.png,
//                 night_window.png
//   (WrenStreet) cat_window.png     number 9's lit upstairs window, a cat on its sill, 40 x 56
//   (WrenStreet) fax_window.png     the post office's lit upstairs window, its fax machine, 40 x 56
//   (WrenStreet) doctors_bag.png    a doctor's bag left on the pavement, 60 x 44
//   (WrenStreet) pillar_box.png     the pillar box on the pavement, 40 x 118
//   (WrenStreet) hall_window.png    the village hall's lit window, its book on a lectern, 40 x 56
//   (WrenStreet) cell_window.png    the police station's barred window upstairs, lit, 40 x 56
//   (RoseGarden) hedge_door.png     a wicket in the garden wall, overgrown by the hedge, 70 x 140
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using tone::hash01;
using tone::mix;
using tone::scaled;

// The six house fronts along the street, left to right, 140 wide each from x 2: the post office,
// the tea room, the police station, the vicar's garage, the village hall and number 9. Each has
// the top of its wall, its wall colour, the colour of its door and the name of its door's
// picture; the doors stand at the front's x + 38, y 412.
struct Front {
    int top;
    std::uint32_t wall, door;
    const char* picture;
};
constexpr int kFrontWidth = 140, kFrontsX = 2, kDoorDx = 38, kStreetDoorY = 412, kStreetDoorW = 64, kStreetDoorH = 104;
constexpr int kPavement = 516, kKerb = 600;
const std::array<Front, 6> kFronts{{
    {150, 0xFFA4503Cu, 0xFFB8322Au, "post_office_door.png"},
    {122, 0xFFDCCCA4u, 0xFF4E7A5Au, "tea_room_door.png"},
    {140, 0xFF7C8498u, 0xFF1E2E5Cu, "police_station_door.png"},
    {176, 0xFF8C7C68u, 0xFF5E6E5Au, "vicars_garage_door.png"},
    {96, 0xFFC8A86Eu, 0xFF6A4226u, "village_hall_door.png"},
    {134, 0xFF96AA8Cu, 0xFF2E4A6Au, "number_nine_door.png"},
}};

// The sign over each door, drawn into a 40 x 24 box: an envelope, a teacup, a blue lamp, a
// wheel, a bust and a 9.
bool signMark(int front, int x, int y)
{
    const double cx = x - 20.0, cy = y - 12.0;
    switch (front) {
    case 0:  // an envelope: its edge and the flap's two lines
        return (std::abs(cx) < 16 && std::abs(cy) < 10 && (std::abs(cx) > 14 || std::abs(cy) > 8)) || (std::abs(cy + 10 - std::abs(cx) * 0.6) < 1.2 && std::abs(cx) < 15);
    case 1:  // a cup on its saucer
        return (cy > -6 && cy < 5 && std::abs(cx) < 9 - cy * 0.3) || (cy >= 6 && cy < 8 && std::abs(cx) < 14) || std::abs(std::hypot(cx - 11, cy) - 4) < 1.3;
    case 2:  // the lamp: a square lantern with its cap
        return (std::abs(cx) < 7 && std::abs(cy) < 8) || (cy < -8 && cy > -11 && std::abs(cx) < 10);
    case 3: {  // a wheel with four spokes
        const double r = std::hypot(cx, cy);
        return std::abs(r - 9) < 1.8 || (r < 9 && (std::abs(cx) < 1.2 || std::abs(cy) < 1.2));
    }
    case 4:  // a bust: the head on its shoulders and plinth
        return std::hypot(cx, cy + 4) < 5 || (cy > 1 && cy < 7 && std::abs(cx) < 4 + (cy - 1) * 1.4) || (cy >= 7 && cy < 10 && std::abs(cx) < 8);
    default: {  // a 9: a ring on a tail
        const double r = std::hypot(cx, cy + 3);
        return std::abs(r - 5) < 1.6 || (cx > 3.4 && cx < 6.6 && cy > -3 && cy < 10);
    }
    }
}

// Wren Lane at dusk: a sky fading to the glow of the west, the six fronts with windows lit here
// and there, a sign over each door (the doors themselves are items of the room), the flagged
// pavement and the road.
Picture street()
{
    Picture p(845, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double t = std::clamp(y / 180.0, 0.0, 1.0);
            std::uint32_t c = mix(rgba(58, 72, 124), rgba(228, 160, 120), t * t);
            if (y >= kPavement) {
                if (y < kKerb) {
                    const bool joint = (y - kPavement) % 28 < 2 || (x + ((y - kPavement) / 28) * 31) % 62 < 2;
                    c = joint ? rgba(118, 116, 112) : rgba(160 + static_cast<int>(10 * hash01(x / 62, (y - kPavement) / 28)), 156, 150);
                } else if (y < kKerb + 6) {
                    c = rgba(188, 184, 176);  // the kerb
                } else {
                    const int grain = static_cast<int>(12 * hash01(x, y));
                    c = rgba(58 + grain, 58 + grain, 62 + grain);
                    if (std::abs(y - 690) < 3 && x % 90 < 50)
                        c = rgba(210, 206, 190);  // the road's faded middle line
                }
            }
            const int i = std::clamp((x - kFrontsX) / kFrontWidth, 0, 5);
            const Front& f = kFronts[static_cast<std::size_t>(i)];
            const int fx = x - kFrontsX - i * kFrontWidth;
            if (x >= kFrontsX && y < kPavement) {
                if (y >= f.top) {
                    // The wall: brick courses on the post office, plain render elsewhere, a
                    // shadow at each front's left edge.
                    c = f.wall;
                    if (i == 0 && ((y - f.top) % 14 < 2 || (fx + ((y - f.top) / 14 % 2) * 14) % 28 < 2))
                        c = scaled(f.wall, 0.75);
                    if (fx < 4)
                        c = scaled(c, 0.7);
                    // Two windows upstairs and one beside the door, some lit.
                    const int wy = y - f.top - 34;
                    const bool upper = wy >= 0 && wy < 56 && ((fx >= 16 && fx < 56) || (fx >= 84 && fx < 124));
                    if (upper) {
                        const bool bar = std::abs((fx < 70 ? fx - 36 : fx - 104)) < 2 || std::abs(wy - 28) < 2;
                        const bool lit = hash01(i, fx < 70 ? 1 : 2) < 0.5;
                        c = bar ? rgba(236, 230, 214) : (lit ? rgba(246, 214, 130) : rgba(40, 48, 74));
                    }
                    // The sign band over the door, its mark in the middle.
                    if (y >= 366 && y < 398 && fx >= 22 && fx < 118) {
                        c = y < 368 || y >= 396 ? rgba(40, 34, 30) : rgba(236, 226, 200);
                        if (signMark(i, fx - 50, y - 370))
                            c = rgba(40, 34, 30);
                    }
                    // The doorway behind the door item, dark.
                    if (fx >= kDoorDx - 4 && fx < kDoorDx + kStreetDoorW + 4 && y >= kStreetDoorY - 4)
                        c = rgba(34, 28, 24);
                    // The step under the door.
                    if (y >= kPavement - 6 && fx >= kDoorDx - 10 && fx < kDoorDx + kStreetDoorW + 10)
                        c = rgba(150, 146, 138);
                } else if (y >= f.top - 18) {
                    c = rgba(62, 58, 64);  // the roof's edge
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A front's door, 64 x 104: panels and a knob in its own colour; the garage's is of upright
// boards, the police station's has a blue lamp's glass, number 9's a brass 9.
Picture frontDoor(int front)
{
    const std::uint32_t colour = kFronts[static_cast<std::size_t>(front)].door;
    Picture p(kStreetDoorW, kStreetDoorH);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = colour;
            if (front == 3) {
                if (x % 16 < 2)
                    c = scaled(colour, 0.6);
            } else {
                const bool panel = (x >= 8 && x < 28) || (x >= 36 && x < 56);
                const bool rows = (y >= 10 && y < 46) || (y >= 56 && y < 96);
                if (panel && rows && (x % 28 == 8 || x % 28 == 27 || y == 10 || y == 45 || y == 56 || y == 95))
                    c = scaled(colour, 0.65);
            }
            if (x < 2 || x >= kStreetDoorW - 2 || y < 2)
                c = scaled(colour, 0.5);
            if (std::hypot(x - 52.0, y - 56.0) < 3.5)
                c = rgba(220, 186, 80);  // the knob
            p.at(x, y) = c;
        }
    }
    return p;
}

// The village notice board, 96 x 110: a green-framed board under a little roof on two posts, a few
// papers pinned to its cork.
Picture noticeBoard()
{
    Picture p(96, 110);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            if (y < 8 && std::abs(x - 47.5) < 48 - (8 - y) * 2)
                c = rgba(52, 74, 56);  // the roof
            else if (y >= 8 && y < 70 && x >= 6 && x < 90) {
                c = (x < 10 || x >= 86 || y < 12 || y >= 66) ? rgba(46, 90, 60) : rgba(176, 130, 84);
                const bool paper = (x >= 16 && x < 38 && y >= 18 && y < 44) || (x >= 46 && x < 80 && y >= 16 && y < 36) ||
                    (x >= 52 && x < 74 && y >= 42 && y < 62);
                if (paper && c != rgba(46, 90, 60))
                    c = (y % 5 == 2 && x % 22 > 4) ? rgba(90, 90, 110) : rgba(240, 236, 222);
            } else if (y >= 70 && (std::abs(x - 18) < 4 || std::abs(x - 78) < 4))
                c = rgba(70, 52, 36);  // the posts
            p.at(x, y) = c;
        }
    }
    return p;
}

// The parlour's front door, 84 x 250: a dark green door with six panels, a brass knob and
// letter slot, under a fanlight of the street's evening.
Picture parlourFrontDoor()
{
    Picture p(84, 250);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(230, 224, 208);  // the frame
            if (x >= 6 && x < 78 && y >= 6) {
                if (y < 40) {
                    const bool bar = std::abs(x - 42) < 2 || (y - 6) % 34 < 2;
                    c = bar ? rgba(230, 224, 208) : mix(rgba(70, 84, 136), rgba(226, 160, 120), (y - 6) / 34.0);
                } else if (y < 46) {
                    c = rgba(230, 224, 208);
                } else {
                    c = rgba(38, 74, 56);
                    const int px = (x - 14) % 32, py = (y - 56) % 64;
                    if (x >= 14 && x < 78 && y >= 56 && y < 242 && px < 24 && py < 54 && (px < 2 || px >= 22 || py < 2 || py >= 52))
                        c = rgba(26, 52, 40);
                    if (std::hypot(x - 66.0, y - 150.0) < 4)
                        c = rgba(222, 188, 84);
                    if (x >= 30 && x < 54 && y >= 118 && y < 124)
                        c = rgba(200, 168, 74);  // the letter slot
                }
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The attic hatch in the ceiling, 140 x 56: a panel of boards in its frame, a cord hanging
// from its ring.
Picture atticHatch()
{
    Picture p(140, 56);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            if (y < 28) {
                c = (x < 4 || x >= 136 || y < 3 || y >= 25) ? rgba(214, 208, 192) : rgba(150, 116, 80);
                if (c != rgba(214, 208, 192) && x % 22 < 2)
                    c = rgba(110, 82, 56);
            }
            if (std::abs(std::hypot(x - 70.0, y - 28.0) - 4) < 1.3)
                c = rgba(200, 168, 74);  // the ring
            if (std::abs(x - 70) < 1.5 && y >= 32 && y < 50)
                c = rgba(190, 180, 150);  // the cord
            if (std::hypot(x - 70.0, y - 51.0) < 4)
                c = rgba(200, 60, 50);  // its tassel
            p.at(x, y) = c;
        }
    }
    return p;
}

// The cuckoo clock on the wall, 90 x 150: a carved house with a pointed roof, a dial, the little
// door of its cuckoo shut, and two pine-cone weights on their chains.
Picture cuckooClock()
{
    Picture p(90, 150);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            const double cx = x - 44.5;
            if (y < 30 && std::abs(cx) < y * 1.5)
                c = rgba(84, 50, 30);  // the roof
            else if (y >= 30 && y < 96 && std::abs(cx) < 36)
                c = rgba(122, 80, 48);  // the house
            if (y >= 14 && y < 26 && std::abs(cx) < 6)
                c = rgba(52, 30, 20);  // the cuckoo's door
            const double r = std::hypot(cx, y - 62.0);
            if (r < 20) {
                c = rgba(236, 226, 200);
                const double a = std::atan2(y - 62.0, cx);
                if (r > 16 && std::fmod(a + 7 * M_PI, M_PI / 6) < 0.12)
                    c = rgba(40, 30, 24);
                if ((std::abs(cx) < 1.2 && y < 62 && y > 48) || (std::abs(y - 62.0) < 1.2 && cx > 0 && cx < 10))
                    c = rgba(30, 24, 20);  // the hands
            }
            for (int side : {-1, 1}) {
                const double wx = x - (44.5 + side * 16);
                if (y >= 96 && y < 124 && std::abs(wx) < 1)
                    c = rgba(200, 170, 80);  // a chain
                if (y >= 124 && std::hypot(wx * 1.6, y - 136.0) < 12)
                    c = rgba(92, 60, 34);  // a weight
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// The sewing basket on the floor, 110 x 70: a wicker basket under its lid, a red thread and a
// pin cushion peeping out.
Picture sewingBasket()
{
    Picture p(110, 70);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            const double cx = x - 54.5;
            if (y >= 22 && std::abs(cx) < 50 - (y - 22) * 0.15) {
                const bool weave = ((x / 6) + (y / 5)) % 2 == 0;
                c = weave ? rgba(176, 132, 78) : rgba(150, 108, 60);
                if (y >= 22 && y < 27)
                    c = rgba(120, 84, 46);  // the rim
            }
            if (y >= 8 && y < 22 && std::hypot(cx + 18, (y - 22) * 1.6) < 16)
                c = rgba(200, 60, 70);  // the cushion
            if (std::abs(std::hypot(cx - 20, y - 22.0) - 10) < 2 && y < 22)
                c = rgba(220, 40, 40);  // the thread's loop
            p.at(x, y) = c;
        }
    }
    return p;
}

// The parlour's window at night, 180 x 320, as the parlour's picture has it, with fireflies
// glinting in the garden beyond its lower panes.
Picture nightWindow()
{
    Picture p(140, 320);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int px = x + 100, py = y + 80;
            const bool frame = px < 108 || px >= 232 || py < 88 || py >= 392 || std::abs(px - 170) < 4 || std::abs(py - 240) < 4;
            std::uint32_t c = frame ? rgba(214, 208, 192) : rgba(22, 30, 62 + (py - 80) / 8);
            if (!frame && std::hypot(px - 136.0, py - 140.0) < 18)
                c = rgba(240, 234, 204);
            if (!frame && py > 250)
                for (int k = 0; k < 7; ++k) {
                    const double fx = 114 + 112 * hash01(k, 5), fy = 270 + 110 * hash01(k, 9);
                    const double glow = std::exp(-std::hypot(px - fx, py - fy) / 2.5);
                    c = mix(c, rgba(230, 240, 110), std::min(1.0, glow * 1.4));
                }
            p.at(x, y) = c;
        }
    }
    return p;
}

// An upstairs window as the street's picture has it, lit, 40 x 56: its bars, and whatever stands
// behind its panes where `inside` says so, in a shade darker than the lamplight.
template <typename Inside>
Picture litWindow(Inside inside)
{
    Picture p(40, 56);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool bar = std::abs(x - 20) < 2 || std::abs(y - 28) < 2;
            std::uint32_t c = bar ? rgba(236, 230, 214) : rgba(246, 214, 130);
            if (const std::uint32_t thing = inside(x, y))
                c = thing;
            p.at(x, y) = c;
        }
    }
    return p;
}

// Number 9's lit window, a china cat sitting on the sill of its lower left pane.
Picture catWindow()
{
    return litWindow([](int x, int y) -> std::uint32_t {
        const double cx = x - 9.5;
        const bool body = std::hypot(cx * 1.1, y - 48.0) < 8 && y < 56;
        const bool head = std::hypot(cx, y - 38.0) < 5;
        const bool ears = y >= 31 && y < 36 && (std::abs(cx - 3.5 + (y - 31) * 0.3) < 1.6 || std::abs(cx + 3.5 - (y - 31) * 0.3) < 1.6);
        const bool tail = std::abs(std::hypot(x - 17.0, y - 46.0) - 5) < 1.3 && x > 16 && y < 52;
        if (body || head || ears || tail)
            return (std::hypot(cx, y - 38.0) < 1.2 || std::hypot(cx - 3, y - 48.0) < 1.5) ? rgba(60, 90, 170) : rgba(244, 240, 232);
        return 0;
    });
}

// The post office's lit window, the grey box of its fax machine on the table behind the lower panes
// with a sheet standing out of it.
Picture faxWindow()
{
    return litWindow([](int x, int y) -> std::uint32_t {
        if (y >= 44 && x >= 4 && x < 36)
            return (y == 44 || x == 4 || x == 35) ? rgba(50, 50, 56) : rgba(96, 98, 104);
        if (y >= 34 && y < 44 && x >= 12 && x < 28)
            return y % 3 == 0 && x >= 14 && x < 26 ? rgba(120, 120, 130) : rgba(250, 248, 240);
        return 0;
    });
}

// The village hall's window: a book open on a lectern behind the lower panes.
Picture hallWindow()
{
    return litWindow([](int x, int y) -> std::uint32_t {
        const double cx = x - 19.5;
        if (y >= 34 && y < 42 && std::abs(cx) < 14 - (41 - y) * 0.4)
            return std::abs(cx) < 1 ? rgba(120, 100, 80) : rgba(250, 246, 232);  // the open pages
        if (y >= 42 && y < 45 && std::abs(cx) < 15)
            return rgba(96, 40, 36);  // the book's cover
        if (y >= 45 && std::abs(cx) < 3)
            return rgba(86, 60, 40);  // the lectern
        return 0;
    });
}

// The police station's window upstairs, by the cell: lit, with iron bars across it.
Picture cellWindow()
{
    return litWindow([](int x, int y) -> std::uint32_t {
        if (x % 8 == 3 || x % 8 == 4)
            return rgba(40, 40, 46);
        if (y >= 40 && x >= 6 && x < 16)
            return rgba(120, 90, 60);  // a coffee pot on the sill
        return 0;
    });
}

// A doctor's bag of black leather on the pavement, 60 x 44: its handle over the brass clasp.
Picture doctorsBag()
{
    Picture p(60, 44);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = 0;
            const double cx = x - 29.5;
            if (y >= 14 && std::abs(cx) < 26 + (y - 14) * 0.12 && (y > 18 || std::abs(cx) < 22 + (y - 14)))
                c = scaled(rgba(44, 36, 34), 0.8 + 0.3 * (1.0 - std::abs(cx) / 30));
            if (y >= 20 && y < 23 && std::abs(cx) < 26)
                c = rgba(28, 22, 22);  // the seam of its mouth
            if (std::abs(cx) < 4 && y >= 18 && y < 25)
                c = rgba(212, 178, 84);  // the clasp
            if (y < 16 && std::abs(std::hypot(cx, (y - 16) * 1.4) - 11) < 2)
                c = rgba(34, 28, 26);  // the handle
            p.at(x, y) = c;
        }
    }
    return p;
}

// A red pillar box on the pavement, 40 x 118: its round cap, the posting slot, the door with its
// plate, and the black foot it stands on.
Picture pillarBox()
{
    Picture p(40, 118);
    const std::uint32_t red = rgba(188, 32, 30);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 19.5, shade = 0.55 + 0.55 * std::sin(M_PI * (x + 0.5) / 40.0);
            std::uint32_t c = 0;
            if (y < 16 && std::hypot(cx, (y - 16) * 1.3) < 20)
                c = scaled(red, shade);  // the cap
            else if (y >= 16 && y < 108 && std::abs(cx) < 17)
                c = scaled(red, shade);
            if (y >= 16 && y < 20)
                c = scaled(red, shade * 0.7);  // the cap's rim
            if (y >= 30 && y < 34 && std::abs(cx) < 10)
                c = rgba(20, 12, 12);  // the slot
            if (y >= 48 && y < 90 && std::abs(cx) < 12 && (std::abs(cx) > 10.5 || y < 49 || y >= 89))
                c = scaled(red, shade * 0.6);  // the door's edge
            if (y >= 54 && y < 66 && std::abs(cx) < 7)
                c = rgba(236, 226, 200);  // the plate of collection times
            if (std::hypot(cx - 8, y - 72.0) < 1.8)
                c = rgba(212, 178, 84);  // the keyhole's brass
            if (y >= 108)
                c = std::abs(cx) < 19 ? rgba(30, 28, 28) : 0;  // the foot
            p.at(x, y) = c;
        }
    }
    return p;
}

// A wicket of weathered boards under an arch in the garden wall, 70 x 140, the hedge from the far
// side grown over its top and down its edges.
Picture hedgeDoor()
{
    Picture p(70, 140);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double cx = x - 34.5;
            std::uint32_t c = 0;
            if (y >= 30 || std::hypot(cx, (y - 30) * 1.15) < 34) {
                c = rgba(118, 112, 92);
                if (x % 14 < 2)
                    c = rgba(80, 76, 62);
                if (std::abs(y - 60) < 3 || std::abs(y - 112) < 3)
                    c = rgba(60, 56, 50);  // the ledges
                if (std::hypot(x - 56.0, y - 86.0) < 3)
                    c = rgba(40, 36, 34);  // the keyhole
            }
            if (c != 0) {
                const double edge = std::min({static_cast<double>(x), 69.0 - x, static_cast<double>(y) + 6});
                const double leafy = hash01(x / 5, y / 5) * 22 - edge;
                if (leafy > 2)
                    c = hash01(x, y) < 0.5 ? rgba(46, 92, 44) : rgba(30, 70, 34);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

} // namespace

bool paintWrenStreet(const std::string& gameData)
{
    const std::string images = gameData + "/_Locations/Rooms/WrenStreet/Images/";
    const std::string parlour = gameData + "/_Locations/Rooms/WrenParlour/Images/";
    const std::string garden = gameData + "/_Locations/Puzzles/RoseGarden/Images/";
    if (!ox3k_tools::cli::makeFolder(images) || !ox3k_tools::cli::makeFolder(parlour) || !ox3k_tools::cli::makeFolder(garden))
        return false;
    bool ok = writePng(images + "background.png", street());
    for (int i = 0; i < 6; ++i)
        ok = writePng(images + kFronts[static_cast<std::size_t>(i)].picture, frontDoor(i)) && ok;
    ok = writePng(images + "notice_board.png", noticeBoard()) && ok;
    ok = writePng(images + "street_arrow.png", leftArrowPlate(rgba(70, 60, 52), rgba(214, 208, 192), rgba(236, 226, 200))) && ok;
    ok = writePng(parlour + "front_door.png", parlourFrontDoor()) && ok;
    ok = writePng(parlour + "attic_hatch.png", atticHatch()) && ok;
    ok = writePng(parlour + "cuckoo_clock.png", cuckooClock()) && ok;
    ok = writePng(parlour + "sewing_basket.png", sewingBasket()) && ok;
    ok = writePng(parlour + "night_window.png", nightWindow()) && ok;
    ok = writePng(images + "cat_window.png", catWindow()) && ok;
    ok = writePng(images + "fax_window.png", faxWindow()) && ok;
    ok = writePng(images + "doctors_bag.png", doctorsBag()) && ok;
    ok = writePng(images + "pillar_box.png", pillarBox()) && ok;
    ok = writePng(images + "hall_window.png", hallWindow()) && ok;
    ok = writePng(images + "cell_window.png", cellWindow()) && ok;
    ok = writePng(garden + "hedge_door.png", hedgeDoor()) && ok;
    return ok;
}
