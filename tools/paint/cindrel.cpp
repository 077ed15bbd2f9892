// The pictures of the game's demo data: Cindrel, a river town at night, and the odds and ends of
// Dr. Orvek's casework. Each picture is written where the game's image lists name it, below the
// GameData folder. Everything is computed from formulas (the town's roofs and windows from a
// fixed hash), so the same build always writes the same bytes.
#include "picture.h"

#include "command_line.h"
#include "print.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A fixed hash of two integers to 0..1, for the town's irregular roofs and lit windows.
double cindrelHash01(int a, int b)
{
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFF) / 16777215.0;
}

int lerp(int a, int b, double t) { return a + static_cast<int>(std::lround((b - a) * std::clamp(t, 0.0, 1.0))); }

std::uint32_t cindrelMix(std::uint32_t a, std::uint32_t b, double t)
{
    const auto part = [&](int shift) { return lerp(static_cast<int>((a >> shift) & 0xFF), static_cast<int>((b >> shift) & 0xFF), t); };
    return rgba(part(16), part(8), part(0), part(24));
}

// Draws src over dst with src's alpha; the result is as opaque as the more opaque of the two.
std::uint32_t cindrelOver(std::uint32_t dst, std::uint32_t src)
{
    const double a = static_cast<double>(src >> 24) / 255.0;
    const std::uint32_t colour = cindrelMix(dst | 0xFF000000u, src | 0xFF000000u, a) & 0x00FFFFFFu;
    return colour | (std::max(dst >> 24, src >> 24) << 24);
}

// The town at night, seen across the river: a sky with the moon, rows of roofs and chimneys
// with lit windows, the water below with the lights' reflections. In colour, or in faded brown
// ink (the loading screen's picture before its colours come in).
Picture town(bool colour)
{
    Picture p(1024, 768);
    constexpr int kRiver = 560;
    // Roof heights: each house 40 to 90 pixels wide, two rows of houses.
    const auto roofTop = [](int x, int row) {
        int left = 0, house = 0;
        while (true) {
            const int width = 40 + static_cast<int>(50 * cindrelHash01(house, row + 7));
            if (x < left + width) {
                const double h = cindrelHash01(house, row);
                const int base = row == 0 ? 330 : 400;
                int top = base - static_cast<int>(h * 120);
                const int mid = left + width / 2;
                if (cindrelHash01(house, row + 3) > 0.5)
                    top += std::abs(x - mid) * 2 / 3;  // a pointed gable
                if (x > left + width - 12 && x < left + width - 4 && cindrelHash01(house, row + 5) > 0.4)
                    top -= 18;  // a chimney
                return std::pair<int, int>(top, house);
            }
            left += width;
            ++house;
        }
    };
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double sky = y / 560.0;
            std::uint32_t c = cindrelMix(rgba(12, 16, 48), rgba(60, 58, 96), sky);
            const double moon = std::hypot(x - 820.0, y - 130.0);
            if (moon < 46)
                c = rgba(250, 240, 200);
            else if (moon < 140)
                c = cindrelMix(c, rgba(120, 120, 150), (140 - moon) / 94 * 0.5);
            for (int row = 0; row < 2; ++row) {
                const auto [top, house] = roofTop(x, row);
                if (y >= top && y < kRiver) {
                    c = row == 0 ? rgba(28, 26, 40) : rgba(18, 16, 26);
                    // Windows: a grid per house, some of them lit.
                    const int wx = (x / 14), wy = (y / 22);
                    if (x % 14 > 4 && x % 14 < 11 && y % 22 > 6 && y % 22 < 17 && y > top + 20 && cindrelHash01(wx * 31 + house, wy + row * 50) > 0.78)
                        c = rgba(255, 196, 90);
                }
            }
            if (y >= kRiver) {
                const double depth = (y - kRiver) / 208.0;
                c = cindrelMix(rgba(30, 40, 70), rgba(8, 10, 24), depth);
                // Reflections: broken horizontal strokes under the lit windows' columns.
                const double ripple = std::sin(y * 0.9 + x * 0.05) * std::sin(y * 0.23);
                if (ripple > 0.6 && cindrelHash01(x / 14, 3) > 0.55)
                    c = cindrelMix(c, rgba(230, 170, 80), 0.6 * (1 - depth));
                if (std::abs(x - 820 + 6 * std::sin(y * 0.7)) < 30 * (1 - depth) && ripple > 0.2)
                    c = cindrelMix(c, rgba(220, 220, 200), 0.5);
            }
            if (!colour) {
                const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
                const double l = (0.3 * r + 0.59 * g + 0.11 * b) / 255.0;
                c = cindrelMix(rgba(46, 34, 24), rgba(226, 208, 172), 0.15 + 0.85 * l);
            }
            p.at(x, y) = c;
        }
    }
    return p;
}

// A vertical gradient strip for the progress bar: it is stretched to any width, so it has no
// ends of its own, only a highlight along the top and a shade along the bottom.
Picture barStrip()
{
    Picture p(16, 24);
    for (int y = 0; y < p.height; ++y) {
        const std::uint32_t c = y < 2 ? rgba(255, 236, 170) : y > 20 ? rgba(140, 70, 20) : cindrelMix(rgba(250, 200, 90), rgba(196, 110, 30), (y - 2) / 18.0);
        for (int x = 0; x < p.width; ++x)
            p.at(x, y) = c;
    }
    return p;
}

// A wax seal: a red disc with a wavy edge, a raised ring and a six-pointed star pressed in.
Picture waxSeal(int size)
{
    Picture p(size, size);
    const double r0 = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r0, dy = y + 0.5 - r0;
            const double d = std::hypot(dx, dy) / r0, a = std::atan2(dy, dx);
            const double edge = 0.92 + 0.05 * std::sin(a * 11) + 0.02 * std::sin(a * 29);
            if (d > edge)
                continue;
            const double light = 0.75 + 0.25 * (-dx - dy) / (size * 0.8);
            int r = static_cast<int>(170 * light), g = static_cast<int>(24 * light), b = static_cast<int>(30 * light);
            if (std::abs(d - 0.68) < 0.05)
                r += 50, g += 14;  // the raised ring
            const double star = std::cos(3 * a) * std::cos(3 * a);
            if (d < 0.25 + 0.3 * star * star)
                r -= 50, g -= 8;  // the pressed star
            p.at(x, y) = rgba(r, g, b, d > edge - 0.03 ? 200 : 255);
        }
    }
    return p;
}

// A four-pointed star with a soft core, white, for glittering particles.
Picture star(int size)
{
    Picture p(size, size);
    const double h = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = std::abs(x + 0.5 - h) / h, dy = std::abs(y + 0.5 - h) / h;
            const double rays = std::max(0.0, 1 - dx - 6 * dy) + std::max(0.0, 1 - dy - 6 * dx);
            const double core = std::max(0.0, 1 - std::hypot(dx, dy) * 2.5);
            const double a = std::min(1.0, rays + core * core);
            if (a > 0)
                p.at(x, y) = rgba(255, 255, 255, static_cast<int>(255 * a));
        }
    }
    return p;
}

// A soft ring, white, for swelling rings of light.
Picture softRing(int size)
{
    Picture p(size, size);
    const double h = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - h, y + 0.5 - h) / h;
            const double a = std::max(0.0, 1 - std::abs(d - 0.75) * 6);
            if (a > 0)
                p.at(x, y) = rgba(255, 255, 255, static_cast<int>(255 * a));
        }
    }
    return p;
}

// A portrait against an oval of lamplight, in silhouette, drawn on a 128 x 160 design scaled to
// the size given: Dr. Orvek in profile with his hat, head and coat collar; Mira, his assistant,
// facing out, her hair up in a bun, a scarf at her neck; old Fenn the lamplighter in his flat
// cap and muffler, his pole over his shoulder; the clockmaker, bald between two white tufts, a
// loupe at his eye and a leather apron over his coat.
enum class Sitter { Orvek, Mira, Fenn, Clockmaker };
Picture cindrelPortrait(Sitter sitter, int width = 128, int height = 160)
{
    Picture p(width, height);
    for (int py = 0; py < p.height; ++py) {
        for (int px = 0; px < p.width; ++px) {
            const double x = px * 128.0 / width, y = py * 160.0 / height;
            const double ox = (x - 64) / 62.0, oy = (y - 80) / 78.0;
            const double oval = ox * ox + oy * oy;
            if (oval > 1)
                continue;
            std::uint32_t c = cindrelMix(rgba(236, 200, 130), rgba(120, 80, 50), oval);
            const bool coat = std::hypot((x - 64) / 56.0, (y - 170) / 62.0) < 1;
            if (sitter == Sitter::Orvek) {
                const bool head = std::hypot((x - 62) / 24.0, (y - 72) / 30.0) < 1 || (x > 36 && x < 44 && y > 70 && y < 80);
                const bool brim = y > 44 && y < 52 && x > 26 && x < 100;
                const bool crown = y > 14 && y <= 44 && x > 40 && x < 86 - (44 - y) / 6;
                const bool collar = y > 100 && std::abs(x - 64) < (y - 96) * 0.9 && std::abs(x - 64) > (y - 100) * 0.5;
                if (head || brim || crown || coat)
                    c = rgba(36, 28, 30);
                if (collar && coat)
                    c = rgba(70, 56, 52);
                if (y > 40 && y < 45 && x > 42 && x < 84)
                    c = rgba(120, 30, 30);  // the hat band
            } else if (sitter == Sitter::Mira) {
                const bool head = std::hypot((x - 64) / 22.0, (y - 70) / 28.0) < 1;
                const bool bun = std::hypot((x - 64) / 15.0, (y - 36) / 12.0) < 1;
                const bool neck = std::abs(x - 64) < 9 && y > 90 && y < 112;
                if (head || bun || neck || coat)
                    c = rgba(40, 30, 34);
                if (coat && y < 118 && std::abs(x - 64) < 26 - (y - 104) * 0.4)
                    c = rgba(40, 96, 104);  // the scarf
            } else if (sitter == Sitter::Fenn) {
                const bool pole = std::abs((x - 96) - (150 - y) * 0.16) < 2.2 && y > 12;
                const bool head = std::hypot((x - 62) / 23.0, (y - 76) / 27.0) < 1;
                const bool cap = std::hypot((x - 62) / 27.0, (y - 54) / 13.0) < 1 && y < 58;
                const bool peak = y >= 52 && y < 58 && x > 62 && x < 98;
                const bool neck = std::abs(x - 62) < 10 && y > 94 && y < 112;
                if (pole)
                    c = rgba(60, 44, 34);
                if (head || cap || peak || neck || coat)
                    c = rgba(34, 30, 28);
                if (coat && y < 120 && std::abs(x - 64) < 30 - (y - 104) * 0.3)
                    c = rgba(130, 40, 34);  // the muffler
            } else {
                const bool head = std::hypot((x - 64) / 24.0, (y - 72) / 29.0) < 1;
                const bool tufts = std::hypot((x - 38) / 9.0, (y - 66) / 12.0) < 1 || std::hypot((x - 90) / 9.0, (y - 66) / 12.0) < 1;
                const bool neck = std::abs(x - 64) < 10 && y > 94 && y < 112;
                if (head || neck || coat)
                    c = rgba(38, 30, 30);
                if (tufts)
                    c = rgba(214, 208, 196);
                if (std::abs(std::hypot(x - 74, y - 70) - 6) < 1.6)
                    c = rgba(214, 172, 84);  // the loupe's rim
                if (coat && y > 122 && std::abs(x - 64) < 22 + (y - 122) * 0.2)
                    c = rgba(120, 76, 44);  // the apron
            }
            p.at(px, py) = rgba(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF),
                oval > 0.92 ? static_cast<int>(255 * (1 - oval) / 0.08) : 255);
        }
    }
    return p;
}

// The heads-up panel's backing along the bottom of the screen: dark wood with a brass rail.
Picture panelBack()
{
    Picture p(1024, 128);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int grain = static_cast<int>(10 * std::sin(x * 0.013 + std::sin(y * 0.11) * 2.0 + y * 0.02));
            std::uint32_t c = rgba(74 + grain, 46 + grain / 2, 28, 240);
            if (y < 6)
                c = cindrelMix(rgba(240, 200, 110), rgba(150, 100, 40), y / 5.0);
            p.at(x, y) = c;
        }
    }
    return p;
}

// A magnifying glass, the panel's badge.
Picture magnifier()
{
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double d = std::hypot(x + 0.5 - 26, y + 0.5 - 26);
            const double along = ((x - 36) + (y - 36)) / std::sqrt(2.0), across = ((x - 36) - (y - 36)) / std::sqrt(2.0);
            if (d < 17)
                p.at(x, y) = rgba(170, 210, 230, 110 + static_cast<int>(3 * (17 - d)));
            if (d >= 17 && d < 22)
                p.at(x, y) = rgba(214, 172, 84);
            if (along > 0 && along < 30 && std::abs(across) < 4)
                p.at(x, y) = rgba(80, 44, 24);
        }
    }
    return p;
}

// The words the game closes a case with, from its texts (below the folder the build gives as
// CINDREL_TEXTS), without their full stop; empty when they are missing.
std::string caseClosedWords()
{
    std::string words = gameText(std::string(CINDREL_TEXTS) + "/Text/Main.txt", "credits.case_closed");
    if (!words.empty() && words.back() == '.')
        words.pop_back();
    return words;
}

// The banner of a solved case, 512 x 256: a gold ribbon with notched ends across the foot of a
// round seal, the words printed in dark brown along the ribbon.
bool caseClosedBanner(Picture& p)
{
    const Picture seal = waxSeal(128);
    for (int y = 0; y < seal.height; ++y)
        for (int x = 0; x < seal.width; ++x)
            p.at(192 + x, 4 + y) = cindrelOver(p.at(192 + x, 4 + y), seal.argb[static_cast<std::size_t>(y * seal.width + x)]);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int fromEnd = std::min(x, 511 - x);
            const bool notch = fromEnd < 40 && std::abs(y - 150) < 40 - fromEnd;
            if (y > 110 && y < 190 && !notch) {
                const double shade = 0.8 + 0.2 * std::sin((y - 110) / 80.0 * kPi);
                std::uint32_t c = rgba(static_cast<int>(214 * shade), static_cast<int>(160 * shade), static_cast<int>(60 * shade));
                if (y < 116 || y > 184)
                    c = rgba(120, 80, 30);
                p.at(x, y) = c;
            }
        }
    }
    const std::string words = caseClosedWords();
    PrintStyle style{40, true, rgba(72, 40, 16)};
    while (style.size > 16 && printWidth(words, style) > 400)
        style.size -= 2;
    return !words.empty() && printCentred(p, words, 256, 150, 420, style);
}

// A rubber stamp's print: a red rim with two bars, worn in places.
Picture cindrelStamp()
{
    Picture p(256, 128);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool rim = (x >= 4 && x < 12) || (x >= 244 && x < 252) || (y >= 4 && y < 12) || (y >= 116 && y < 124);
            const bool inside = x >= 4 && x < 252 && y >= 4 && y < 124;
            const bool bars = ((y >= 40 && y < 50) || (y >= 78 && y < 88)) && x >= 28 && x < 228;
            if (inside && (rim || bars))
                p.at(x, y) = rgba(180, 30, 30, cindrelHash01(x / 2, y / 2) > 0.2 ? 220 : 60);
        }
    }
    return p;
}

// A flourish for the menu's title: two gold lines swinging out of a diamond.
Picture flourish()
{
    Picture p(512, 128);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x - 256.0;
            const double curve = 64 + 22 * std::sin(dx / 40.0) * std::exp(-std::abs(dx) / 180.0);
            const double mirror = 128 - curve;
            const double width = 2.5 * (1 - std::abs(dx) / 256.0);
            if (std::abs(y - curve) < width || std::abs(y - mirror) < width)
                p.at(x, y) = rgba(226, 184, 96);
            if (std::abs(dx) + std::abs(y - 64.0) < 18)
                p.at(x, y) = rgba(240, 210, 130);
        }
    }
    return p;
}

} // namespace

bool paintCindrel(const std::string& gameData)
{
    const std::string images = gameData + "/Images/";
    const std::string language = gameData + "/Language/English/";
    const auto folders = {images + "LoadingScreen", images + "Particles", images + "Personages", images + "GamePanel",
        images + "Menu", language + "Images/LoadingScreen", language + "Images/GamePanel", language + "Images/Menu"};
    for (const std::string& folder : folders)
        if (!ox3k_tools::cli::makeFolder(folder))
            return false;
    Picture banner(512, 256);
    bool ok = caseClosedBanner(banner) && writePng(images + "Investigation_complete.png", banner);
    ok = writePng(images + "LoadingScreen/loading_back.png", town(false)) && ok;
    ok = writePng(images + "LoadingScreen/loading_inlay.png", town(true)) && ok;
    ok = writePng(images + "LoadingScreen/loading_track.png", plate(600, 24, 10, 2, rgba(30, 22, 16, 220), rgba(150, 112, 60))) && ok;
    ok = writePng(images + "LoadingScreen/loading_bar.png", barStrip()) && ok;
    ok = writePng(images + "LoadingScreen/inv_number_frame.png", plate(600, 72, 14, 3, rgba(24, 18, 14, 200), rgba(214, 172, 84))) && ok;
    ok = writePng(images + "Particles/spark.png", softDot(16)) && ok;
    ok = writePng(images + "Particles/star.png", star(32)) && ok;
    // The star of a hint's ring, which the rooms ask for by name in the global group.
    ok = writePng(images + "star.png", star(24)) && ok;
    ok = writePng(images + "Particles/ring.png", softRing(32)) && ok;
    ok = writePng(images + "Personages/orvek.png", cindrelPortrait(Sitter::Orvek)) && ok;
    ok = writePng(images + "Personages/mira.png", cindrelPortrait(Sitter::Mira)) && ok;
    // The story's dialogs: the two ends of the telephone call and the townsfolk who speak to
    // Mira, at the sizes of the dialogs' pictures.
    ok = writePng(images + "call_orvek.png", cindrelPortrait(Sitter::Orvek, 160, 200)) && ok;
    ok = writePng(images + "call_mira.png", cindrelPortrait(Sitter::Mira, 160, 200)) && ok;
    ok = writePng(images + "npc_fenn.png", cindrelPortrait(Sitter::Fenn, 160, 220)) && ok;
    ok = writePng(images + "npc_clockmaker.png", cindrelPortrait(Sitter::Clockmaker, 160, 220)) && ok;
    ok = writePng(images + "GamePanel/panel_back.png", panelBack()) && ok;
    ok = writePng(language + "Images/case_stamp.png", cindrelStamp()) && ok;
    ok = writePng(language + "Images/LoadingScreen/load_seal.png", waxSeal(96)) && ok;
    ok = writePng(language + "Images/GamePanel/panel_badge.png", magnifier()) && ok;
    ok = writePng(language + "Images/Menu/menu_title.png", flourish()) && ok;
    ok = paintClockShop(gameData) && ok;
    ok = paintCuckooClock(gameData) && ok;
    ok = paintWrenParlour(gameData) && ok;
    ok = paintRoseGarden(gameData) && ok;
    ok = paintNewspaper(gameData) && ok;
    ok = paintPuzzleBox(gameData) && ok;
    ok = paintInvitation(gameData) && ok;
    ok = paintHedgeMaze(gameData) && ok;
    ok = paintRoseBed(gameData) && ok;
    ok = paintShrine(gameData) && ok;
    ok = paintShedDoor(gameData) && ok;
    ok = paintWrenStreet(gameData) && ok;
    ok = paintPostOffice(gameData) && ok;
    ok = paintTeaRoom(gameData) && ok;
    ok = paintAttic(gameData) && ok;
    ok = paintNoticeBoard(gameData) && ok;
    ok = paintPoliceStation(gameData) && ok;
    ok = paintVicarsGarage(gameData) && ok;
    ok = paintCuckoos(gameData) && ok;
    ok = paintFireflies(gameData) && ok;
    ok = paintSewingBasket(gameData) && ok;
    ok = paintVillageHall(gameData) && ok;
    ok = paintNumberNine(gameData) && ok;
    ok = paintCeramicCat(gameData) && ok;
    ok = paintFaxMachine(gameData) && ok;
    ok = paintCrowsNotes(gameData) && ok;
    ok = paintPillarBox(gameData) && ok;
    ok = paintHedgeDoor(gameData) && ok;
    ok = paintJailCell(gameData) && ok;
    ok = paintWrenGreen(gameData) && ok;
    ok = paintAppointmentBook(gameData) && ok;
    ok = paintFountain(gameData) && ok;
    ok = paintBluebird(gameData) && ok;
    ok = paintBirdTable(gameData) && ok;
    ok = paintScoreBoard(gameData) && ok;
    ok = paintChapelWindow(gameData) && ok;
    ok = paintManorHedge(gameData) && ok;
    ok = paintHiddenPortrait(gameData) && ok;
    ok = paintHotHouse(gameData) && ok;
    ok = paintStoneCircle(gameData) && ok;
    ok = paintPortraitHall(gameData) && ok;
    ok = paintYard(gameData) && ok;
    ok = paintPanel(gameData) && ok;
    ok = paintDialogs(gameData) && ok;
    ok = paintProfiles(gameData) && ok;
    ok = paintTips(gameData) && ok;
    ok = paintComics(gameData) && ok;
    ok = paintScreens(gameData) && ok;
    ok = paintGlobalMap(gameData) && ok;
    ok = paintSplash(gameData) && ok;
    ok = paintMainMenu(gameData) && ok;
    ok = paintCursor(gameData) && ok;
    ok = paintHelp(gameData) && ok;
    return ok;
}
