// The small things hidden about the clockmaker's workshop for the find lists: on the wall a
// calendar, a framed photograph, a pair of scissors, a moth and a brass clock weight on its
// chain; on the bench a thimble, a spool of thread, a candle, a bar magnet, a brush, a pencil, an
// iron clock weight and a loose mainspring. Written beside the room's other pictures; computed
// from formulas, so the same build always writes the same bytes. Each is opaque at its middle,
// where a player clicks it.
#include "picture.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A wall calendar, 44 x 56: a red band with two rings over a pale page ruled in day squares.
Picture calendar()
{
    Picture p(44, 56);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(240, 234, 218);
            if (y < 12)
                c = rgba(176, 40, 36);
            else if (y >= 18 && y < 52 && x >= 4 && x < 40 && ((x - 4) % 6 == 0 || (y - 18) % 6 == 0))
                c = rgba(150, 140, 128);
            if ((std::hypot(x - 12.0, y - 3.0) < 2.5 || std::hypot(x - 32.0, y - 3.0) < 2.5))
                c = rgba(60, 56, 52);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A framed photograph, 40 x 48: a dark frame round a sepia oval with a head and shoulders.
Picture photo()
{
    Picture p(40, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = rgba(70, 44, 26);
            const double ox = (x - 19.5) / 14.0, oy = (y - 23.5) / 19.0;
            if (ox * ox + oy * oy < 1) {
                c = rgba(196, 164, 120);
                const bool head = std::hypot((x - 19.5) / 6.0, (y - 18.0) / 7.5) < 1;
                const bool shoulders = std::hypot((x - 19.5) / 13.0, (y - 44.0) / 14.0) < 1;
                if (head || shoulders)
                    c = rgba(96, 70, 48);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A pair of scissors, 44 x 24, lying open: two steel blades from a pivot to the right and two
// black finger loops to the left.
Picture scissors()
{
    Picture p(44, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double up = std::abs(y - (11.5 - (x - 18) * 0.28)), down = std::abs(y - (11.5 + (x - 18) * 0.28));
            const double taper = 2.6 - (x - 18) * 0.08;
            const bool blade = x >= 18 && x < 44 && (up < taper || down < taper);
            const double top = std::hypot(x - 8.0, y - 6.0), bottom = std::hypot(x - 8.0, y - 17.0);
            const bool loop = (top < 6 && top > 3) || (bottom < 6 && bottom > 3);
            const bool shank = x >= 12 && x < 20 && std::abs(y - 11.5) < 2.5;
            if (blade)
                p.at(x, y) = rgba(196, 200, 206);
            else if (loop || shank)
                p.at(x, y) = rgba(36, 34, 36);
            if (std::hypot(x - 19.0, y - 11.5) < 2)
                p.at(x, y) = rgba(120, 120, 124);  // the pivot
        }
    }
    return p;
}

// A moth resting on the wall, 28 x 18: dusty grey-brown wings either side of a dark body.
Picture moth()
{
    Picture p(28, 18);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = std::abs(x - 13.5);
            const bool fore = std::hypot((dx - 6) / 7.0, (y - 6.0) / 6.0) < 1;
            const bool hind = std::hypot((dx - 4) / 5.0, (y - 12.5) / 4.5) < 1;
            const bool body = dx < 2 && y >= 2 && y < 17;
            if (body)
                p.at(x, y) = rgba(60, 48, 40);
            else if (fore || hind)
                p.at(x, y) = rgba(150 - static_cast<int>(dx * 2), 132 - static_cast<int>(dx * 2), 112);
        }
    }
    return p;
}

// A clock weight shaped like a pine cone, 20 wide: rows of scales on an oval body under a hook,
// in brass or in iron; the brass one hangs from a short chain, which makes it 56 high, the iron
// one lies 44 high.
Picture weight(bool brass)
{
    const int chain = brass ? 12 : 0;
    Picture p(20, 44 + chain);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (y < chain) {
                if (std::abs(x - 9.5) < (y % 4 < 2 ? 2.5 : 1.0))
                    p.at(x, y) = rgba(150, 130, 90);
                continue;
            }
            const int by = y - chain;
            const bool hook = std::abs(x - 9.5) < 2 && by < 6;
            const double ox = (x - 9.5) / 9.5, oy = (by - 25.0) / 19.0;
            if (ox * ox + oy * oy < 1 && by >= 6) {
                const bool scale = (by + (x % 6 < 3 ? 0 : 3)) % 6 == 0;
                const int shade = scale ? -40 : 0;
                p.at(x, y) = brass ? rgba(200 + shade, 160 + shade, 70 + shade / 2) : rgba(84 + shade / 2, 86 + shade / 2, 92);
            } else if (hook) {
                p.at(x, y) = brass ? rgba(170, 136, 60) : rgba(60, 62, 66);
            }
        }
    }
    return p;
}

// A silver thimble, 24 x 26: a cone with a rounded top, dimpled, over a plain rim.
Picture thimble()
{
    Picture p(24, 26);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double half = 7 + y * 0.18;
            const double dx = x - 11.5;
            const bool top = y < 5 && std::hypot(dx / 7.0, (y - 5.0) / 4.0) < 1;
            if (!(top || (y >= 5 && std::abs(dx) < half)))
                continue;
            std::uint32_t c = rgba(200 - static_cast<int>(dx * 4), 204 - static_cast<int>(dx * 4), 212);
            if (y >= 22)
                c = rgba(222, 224, 230);  // the rim
            else if (y > 4 && (x + (y / 3) % 2 * 2) % 4 == 0 && y % 3 == 0)
                c = rgba(120, 122, 130);  // the dimples
            p.at(x, y) = c;
        }
    }
    return p;
}

// A wooden spool of red thread, 28 x 32: two flanges with the thread wound between them.
Picture spool()
{
    Picture p(28, 32);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool flange = y < 5 || y >= 27;
            if (flange)
                p.at(x, y) = rgba(190, 150, 96);
            else if (x >= 3 && x < 25)
                p.at(x, y) = (y + x / 7) % 3 == 0 ? rgba(150, 30, 34) : rgba(196, 46, 48);
        }
    }
    return p;
}

// A candle in a brass stick, 20 x 60: a flame over a cream candle over a round tray.
Picture candle()
{
    Picture p(20, 60);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x - 9.5;
            const bool flame = y < 14 && std::hypot(dx / 3.5, (y - 8.0) / 6.0) < 1;
            const bool wick = y >= 12 && y < 16 && std::abs(dx) < 1;
            const bool body = y >= 16 && y < 50 && std::abs(dx) < 5;
            const bool tray = y >= 50 && (std::abs(dx) < 10 - (y - 50) * 0.2 && (y >= 55 || std::abs(dx) < 4));
            if (flame)
                p.at(x, y) = y < 7 ? rgba(255, 236, 150) : rgba(250, 170, 60);
            else if (wick)
                p.at(x, y) = rgba(40, 30, 24);
            else if (body)
                p.at(x, y) = rgba(242 - static_cast<int>(std::abs(dx) * 6), 232 - static_cast<int>(std::abs(dx) * 6), 200);
            else if (tray)
                p.at(x, y) = rgba(196, 156, 70);
        }
    }
    return p;
}

// A bar magnet, 36 x 12: a red half and a grey half, with a pale edge along the top.
Picture magnet()
{
    Picture p(36, 12);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = y < 2 ? rgba(230, 226, 220) : x < 18 ? rgba(186, 34, 34) : rgba(140, 144, 150);
    return p;
}

// A small cleaning brush, 44 x 16: a varnished handle and a block of dark bristles at its end.
Picture brush()
{
    Picture p(44, 16);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool handle = x < 28 && std::abs(y - 7.5) < 3.5 - (x < 4 ? 4 - x : 0) * 0.5;
            const bool ferrule = x >= 26 && x < 30 && std::abs(y - 7.5) < 4.5;
            const bool bristles = x >= 30 && std::abs(y - 7.5) < 6 + (x - 30) * 0.1;
            if (ferrule)
                p.at(x, y) = rgba(190, 190, 196);
            else if (handle)
                p.at(x, y) = rgba(150, 90, 44);
            else if (bristles)
                p.at(x, y) = (x + y) % 3 ? rgba(50, 40, 34) : rgba(80, 66, 54);
        }
    }
    return p;
}

// A yellow pencil, 56 x 10: a pink eraser in a tin band, the painted body, the bare wood of the
// sharpened end and its lead.
Picture pencil()
{
    Picture p(56, 10);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dy = std::abs(y - 4.5);
            std::uint32_t c = 0;
            if (x < 5)
                c = rgba(230, 140, 150);
            else if (x < 9)
                c = rgba(180, 180, 170);
            else if (x < 44)
                c = dy < 1.5 ? rgba(250, 210, 60) : rgba(226, 180, 40);
            else if (dy < 5 - (x - 44) * 0.42)
                c = x < 52 ? rgba(226, 196, 150) : rgba(50, 50, 54);
            if (c)
                p.at(x, y) = c;
        }
    }
    return p;
}

// A loose mainspring, 24 x 24: a flat steel coil of three-pixel turns round its arbor, dull with
// old oil.
Picture mainspring()
{
    Picture p(24, 24);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x - 11.5, dy = y - 11.5;
            const double r = std::hypot(dx, dy);
            if (r >= 11.5)
                continue;
            // Along the spiral r = 3 (turns + angle / 2 pi): the steel is the inner half of each turn.
            const double turn = (r - 3 * (std::atan2(dy, dx) + kPi) / (2 * kPi)) / 3;
            if (r < 3 || turn - std::floor(turn) < 0.5)
                p.at(x, y) = rgba(120, 122, 128);
        }
    }
    return p;
}

} // namespace

bool paintClockShopFinds(const std::string& images)
{
    bool ok = writePng(images + "calendar.png", calendar());
    ok = writePng(images + "photo.png", photo()) && ok;
    ok = writePng(images + "scissors.png", scissors()) && ok;
    ok = writePng(images + "moth.png", moth()) && ok;
    ok = writePng(images + "brass_weight.png", weight(true)) && ok;
    ok = writePng(images + "iron_weight.png", weight(false)) && ok;
    ok = writePng(images + "thimble.png", thimble()) && ok;
    ok = writePng(images + "spool.png", spool()) && ok;
    ok = writePng(images + "candle.png", candle()) && ok;
    ok = writePng(images + "magnet.png", magnet()) && ok;
    ok = writePng(images + "brush.png", brush()) && ok;
    ok = writePng(images + "pencil.png", pencil()) && ok;
    ok = writePng(images + "mainspring.png", mainspring()) && ok;
    return ok;
}
