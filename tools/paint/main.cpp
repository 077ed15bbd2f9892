// ox3k_paint: paints the demo pictures of the engine sample and writes them as PNG files, and
// the demo GUI's region bitmap.
//   ox3k_paint <picture folder> [GUI folder]
// Writes hall.png (a 1024x768 room backdrop), door.png and candle.png (sprites with alpha), and
// portrait.jng (a JPEG picture with an alpha channel in a JNG file), cursor.png (the four
// frames of the sprite cursor), flame.png (eight frames of a fire), and spark.png and smoke.png
// (soft dots for particles), and the demo GUI's pictures gui_*.png: the dialog's skin, buttons
// and marks, the style button's plates, the scroll bars' tracks, thumbs and arrows.
// Everything is computed from formulas, so the pictures are ours and the same on every build.
//   ox3k_paint --set cindrel <GameData folder>
// Paints the game's demo pictures into the GameData tree instead (see cindrel.cpp).
#include "command_line.h"
#include "image_writer.h"
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A panelled hall: a warm wall, a wooden floor, a window of moonlight.
Picture sampleHall()
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c;
            if (y < 520) {
                const int panel = ((x / 128) + (y / 130)) % 2 ? 8 : 0;
                c = rgba(120 - y / 12 + panel, 70 - y / 20 + panel, 50 - y / 30);
            } else {
                const int board = ((x + (y / 40) * 37) / 96) % 2 ? 12 : 0;
                c = rgba(90 + board - (y - 520) / 10, 55 + board / 2 - (y - 520) / 16, 30);
            }
            const double dx = (x - 760) / 110.0, dy = (y - 220) / 140.0;
            if (dx * dx + dy * dy < 1.0)
                c = rgba(40 + static_cast<int>(60 * (1 - dy)), 60 + static_cast<int>(60 * (1 - dy)), 120);
            p.at(x, y) = c;
        }
    }
    return p;
}

// An arched door, transparent around the arch.
Picture sampleDoor()
{
    Picture p(160, 256);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = (x - 80) / 80.0, dy = (y - 80) / 80.0;
            const bool inside = y >= 80 || dx * dx + dy * dy <= 1.0;
            if (!inside)
                continue;
            const int plank = (x / 32) % 2 ? 10 : 0;
            p.at(x, y) = rgba(100 + plank, 60 + plank / 2, 30);
            if ((x - 120) * (x - 120) + (y - 150) * (y - 150) < 36)
                p.at(x, y) = rgba(220, 190, 60);  // the knob
        }
    }
    return p;
}

// A candle with a soft flame whose alpha fades out.
Picture sampleCandle()
{
    Picture p(48, 96);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (y >= 40 && x >= 16 && x < 32)
                p.at(x, y) = rgba(235, 225, 200);
            const double dx = (x - 24) / 10.0, dy = (y - 22) / 18.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 1.0)
                p.at(x, y) = rgba(255, 200 + static_cast<int>(50 * (1 - d)), 80, static_cast<int>(255 * (1 - d * d)));
        }
    }
    return p;
}

// The sprite cursor: four 32x32 frames side by side of an arrow whose tip glows and fades.
Picture cursorStrip()
{
    Picture p(128, 32);
    for (int frame = 0; frame < 4; ++frame) {
        const int glow = 120 + frame * 40;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // An arrow: a triangle from the tip (0, 0), with a short stem.
                const bool head = x <= y && x + y / 2 < 22 && y < 24;
                const bool stem = y >= 14 && y < 30 && x >= y - 14 && x <= y - 8;
                const bool edge = head && (x == 0 || x == y || x + y / 2 >= 20 || y == 23);
                std::uint32_t c = 0;
                if (head || stem)
                    c = edge || stem ? rgba(20, 20, 30) : rgba(250, 245, 230);
                if (x * x + y * y < 30 && (head || x + y < 6))
                    c = rgba(255, glow, 60);
                p.at(frame * 32 + x, y) = c;
            }
        }
    }
    return p;
}

// A fire in eight 64x64 frames, four to a row: tongues of flame that rise and sway.
Picture flameFrames()
{
    Picture p(256, 128);
    for (int frame = 0; frame < 8; ++frame) {
        const int ox = (frame % 4) * 64, oy = (frame / 4) * 64;
        const double phase = frame * 0.785398;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const double h = (63 - y) / 63.0;  // 0 at the bottom, 1 at the top
                const double sway = 6 * std::sin(phase + h * 4) * h;
                const double half = 22 * (1 - h) * (0.8 + 0.2 * std::sin(phase * 2 + h * 9));
                const double d = std::fabs(x - 32 - sway) / (half + 0.5);
                if (d >= 1 || h > 0.95)
                    continue;
                const double heat = (1 - d) * (1 - h);
                p.at(ox + x, oy + y) = rgba(255, 80 + static_cast<int>(175 * heat), static_cast<int>(60 * heat * heat),
                    static_cast<int>(255 * std::min(1.0, (1 - d) * 1.5) * std::min(1.0, (1 - h) * 3)));
            }
        }
    }
    return p;
}

} // namespace

// The demo dialog's skin: a panel of 48 x 48 with rounded 16-pixel corners, a gold rim and a
// dark wooden fill, sliced in nine by the style.
Picture dialogFrame()
{
    Picture p(48, 48);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Distance outside the rounded rectangle inset by the corner radius.
            const double cx = std::clamp(x + 0.5, 12.0, 36.0), cy = std::clamp(y + 0.5, 12.0, 36.0);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > 12.0)
                continue;
            const bool rim = d > 9.5;
            p.at(x, y) = rim ? rgba(214, 172, 84) : rgba(58 + y / 4, 36 + y / 6, 24, 235);
        }
    }
    return p;
}

// An arrow head of a scroll bar's button, pointing left or right, on a dark plate.
Picture arrow(bool right)
{
    Picture p = plate(20, 20, 4, 1, rgba(40, 26, 16, 230), rgba(214, 172, 84));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int along = right ? x - 6 : 13 - x;  // 0 at the arrow's base
            if (along >= 0 && along <= 7 && std::abs(y * 2 + 1 - 20) <= 2 * (7 - along))
                p.at(x, y) = rgba(240, 210, 140);
        }
    }
    return p;
}

// A button's four looks stacked as a vertical glyph strip of 112 x 28 each: normal, hover,
// pushed, disabled.
Picture buttonStrip()
{
    Picture p(112, 28 * 4);
    const int fills[4][3] = {{120, 78, 40}, {160, 110, 56}, {84, 52, 28}, {96, 92, 88}};
    for (int glyph = 0; glyph < 4; ++glyph) {
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 112; ++x) {
                const bool edge = x < 2 || y < 2 || x >= 110 || y >= 26;
                const int shade = glyph == 2 ? -y : y;
                p.at(x, glyph * 28 + y) = edge ? rgba(214, 172, 84)
                                              : rgba(fills[glyph][0] + shade, fills[glyph][1] + shade, fills[glyph][2] + shade / 2);
            }
        }
    }
    return p;
}

// Small marks of the dialog: a check box's box and tick, a radio button's ring and dot, the
// slider's groove and thumb.
Picture markPicture(int width, int height, bool (*inside)(double x, double y, int w, int h), std::uint32_t colour)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inside(x + 0.5, y + 0.5, width, height))
                p.at(x, y) = colour;
    return p;
}

bool boxRim(double x, double y, int w, int h) { return x < 2 || y < 2 || x > w - 2 || y > h - 2; }
bool tickMark(double x, double y, int, int)
{
    // Two strokes: down to (8, 15) from (3, 10), then up to (17, 4).
    const auto near = [](double px, double py, double ax, double ay, double bx, double by) {
        const double t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)), 0.0, 1.0);
        return std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)) < 1.8;
    };
    return near(x, y, 3, 10, 8, 15) || near(x, y, 8, 15, 17, 4);
}
bool ring(double x, double y, int w, int) { const double d = std::hypot(x - w / 2.0, y - w / 2.0); return d <= w / 2.0 && d > w / 2.0 - 2; }
bool dot(double x, double y, int w, int) { return std::hypot(x - w / 2.0, y - w / 2.0) <= w / 4.0; }
bool groove(double, double y, int, int h) { return y > h / 2.0 - 2 && y < h / 2.0 + 2; }
bool whole(double, double, int, int) { return true; }

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_paint", {{"--set", "NAME"}}, {"picture folder"}, {"GUI folder"},
        "Paints the demo pictures into the picture folder: hall.png, door.png, candle.png, cursor.png,\n"
        "flame.png, spark.png, smoke.png, the GUI's gui_*.png and portrait.jng; and, when a GUI folder\n"
        "is given, the round button's hit region round.bmp into it. Missing folders are made.\n"
        "With --set cindrel it paints the game's demo pictures instead: the picture folder is then the\n"
        "game's GameData folder, and each picture goes where the game's image lists name it (the\n"
        "loading screen, particles, personages, panel, menu and help pictures, and the banner of a\n"
        "solved case). --set sample is the default.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        const std::string set = args.option("--set").value_or("sample");
        if (set == "cindrel") {
            if (args.size() > 1)
                throw ox3k_tools::cli::BadArgument("the cindrel set takes no GUI folder");
            return paintCindrel(args[0]) ? 0 : 1;
        }
        if (set != "sample")
            throw ox3k_tools::cli::BadArgument("unknown set '" + set + "': the sets are sample and cindrel");
        const std::string folder = args[0];
        if (!ox3k_tools::cli::makeFolder(folder) || (args.size() > 1 && !ox3k_tools::cli::makeFolder(args[1])))
            return 1;
        bool ok = writePng(folder + "/hall.png", sampleHall());
        ok = writePng(folder + "/door.png", sampleDoor()) && ok;
        ok = writePng(folder + "/candle.png", sampleCandle()) && ok;
        ok = writePng(folder + "/cursor.png", cursorStrip()) && ok;
        ok = writePng(folder + "/flame.png", flameFrames()) && ok;
        ok = writePng(folder + "/spark.png", softDot(16)) && ok;
        ok = writePng(folder + "/smoke.png", softDot(48)) && ok;
        // The round button's hit region of the demo GUI script (written where the script expects
        // it when a second folder is given).
        if (args.size() > 1)
            ok = writeFile(args[1] + "/round.bmp", ox3k_tools::encodeMaskBmp(ox3k_tools::discMask(32))) && ok;
        ok = writePng(folder + "/gui_frame.png", dialogFrame()) && ok;
        ok = writePng(folder + "/gui_button.png", buttonStrip()) && ok;
        ok = writePng(folder + "/gui_box.png", markPicture(20, 20, boxRim, rgba(232, 200, 120))) && ok;
        ok = writePng(folder + "/gui_tick.png", markPicture(20, 20, tickMark, rgba(250, 240, 200))) && ok;
        ok = writePng(folder + "/gui_ring.png", markPicture(20, 20, ring, rgba(232, 200, 120))) && ok;
        ok = writePng(folder + "/gui_dot.png", markPicture(20, 20, dot, rgba(250, 240, 200))) && ok;
        ok = writePng(folder + "/gui_groove.png", markPicture(200, 24, groove, rgba(214, 172, 84))) && ok;
        ok = writePng(folder + "/gui_thumb.png", markPicture(12, 24, whole, rgba(240, 210, 140))) && ok;
        ok = writePng(folder + "/gui_plate.png", plate(48, 48, 12, 2.5, rgba(120, 78, 40, 240), rgba(214, 172, 84))) && ok;
        ok = writePng(folder + "/gui_plate_hover.png", plate(48, 48, 12, 2.5, rgba(160, 110, 56, 240), rgba(250, 214, 130))) && ok;
        ok = writePng(folder + "/gui_plate_pushed.png", plate(48, 48, 12, 2.5, rgba(84, 52, 28, 240), rgba(214, 172, 84))) && ok;
        ok = writePng(folder + "/gui_track_h.png", plate(152, 20, 6, 1, rgba(40, 26, 16, 220), rgba(128, 96, 64))) && ok;
        ok = writePng(folder + "/gui_thumb_h.png", plate(32, 20, 6, 1.5, rgba(240, 210, 140), rgba(160, 120, 60))) && ok;
        ok = writePng(folder + "/gui_track_v.png", plate(14, 154, 5, 1, rgba(40, 26, 16, 220), rgba(128, 96, 64))) && ok;
        ok = writePng(folder + "/gui_thumb_v.png", plate(14, 40, 5, 1.5, rgba(240, 210, 140), rgba(160, 120, 60))) && ok;
        ok = writePng(folder + "/gui_arrow_left.png", arrow(false)) && ok;
        ok = writePng(folder + "/gui_arrow_right.png", arrow(true)) && ok;
        const Picture portrait = sampleDoor();
        ok = writeFile(folder + "/portrait.jng", ox3k_tools::encodeJng(portrait.width, portrait.height, portrait.argb.data(), true)) && ok;
        return ok ? 0 : 1;
    });
}
