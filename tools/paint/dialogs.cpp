// The skins of the play screen's message panel and hint balloon: a parchment sheet in a brass
// rim for the message (cut in nine by its style, so its corners stay round at any size), its
// round close button in three looks, and the dark ink-coloured balloon of the hints. Also the
// frame of the play screen's other dialogs (dark wood in a brass rim, cut in nine as well),
// their plain wide button in three looks, whose caption is text, the frame of close-ups and the
// shade over the inventory strip. And the comic pages' buttons: paper plates in an ink rim, whose
// captions in ink read on the plate and, the plate faded out, on the page's paper.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Parchment: a warm paper whose tone drifts slowly across the sheet, in a brass rim.
Picture messageFrame()
{
    Picture p = plate(48, 48, 12, 3, rgba(0, 0, 0), rgba(176, 134, 62));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) != rgba(0, 0, 0))
                continue;
            const int grain = static_cast<int>(6 * std::sin(x * 0.7 + y * 0.3) + 4 * std::cos(y * 0.9 - x * 0.2));
            p.at(x, y) = rgba(232 + grain, 216 + grain, 180 + grain, 245);
        }
    }
    return p;
}

// The close button: a brass disc with a dark cross, in the looks normal, pushed (darker, the
// cross moved down a pixel) and hover (brighter), side by side.
Picture closeButton()
{
    constexpr int kSize = 24;
    Picture p(kSize * 3, kSize);
    const int tones[3] = {0, -40, 30};
    for (int look = 0; look < 3; ++look) {
        const int shift = look == 1 ? 1 : 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0 - shift;
                const double d = std::hypot(dx, dy);
                if (d >= 11)
                    continue;
                const int t = tones[look];
                std::uint32_t c = d > 9.5 ? rgba(96 + t, 64 + t, 30 + t) : rgba(204 + t, 162 + t, 82 + t);
                if (d < 7 && (std::abs(dx - dy) < 1.6 || std::abs(dx + dy) < 1.6))
                    c = rgba(60, 36, 20);
                p.at(look * kSize + x, y) = c;
            }
        }
    }
    return p;
}

// Dark wood whose grain runs across the frame, in a doubled brass rim; opaque, so that nothing of
// the room or of a dialog under it shows through a dialog's body.
Picture dialogFrame()
{
    Picture p = plate(48, 48, 10, 3, rgba(0, 0, 0), rgba(190, 148, 70));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) != rgba(0, 0, 0))
                continue;
            const bool innerLine = x == 6 || y == 6 || x == p.width - 7 || y == p.height - 7;
            const int grain = static_cast<int>(5 * std::sin(y * 1.3 + 2 * std::sin(x * 0.15)));
            p.at(x, y) = innerLine ? rgba(120, 92, 44) : rgba(58 + grain, 38 + grain, 24 + grain);
        }
    }
    return p;
}

// The frame around a close-up: a 5-pixel brass moulding, dark at its outer and inner edges,
// open in the middle so that the close-up shows through; cut in nine, it stays 5 pixels wide at
// any size.
Picture closeUpFrame()
{
    constexpr int kSize = 15, kRim = 5;
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int depth = std::min(std::min(x, y), std::min(kSize - 1 - x, kSize - 1 - y));
            if (depth >= kRim)
                continue;
            const bool edge = depth == 0 || depth == kRim - 1;
            p.at(x, y) = edge ? rgba(96, 64, 30) : rgba(206 + 8 * depth, 164 + 6 * depth, 84);
        }
    }
    return p;
}

// The shade laid over the inventory strip (its area, 135 x 72, in the panel's script): the
// column edges darken softly, so the icons seem to slide in and out under the panel's wood; the
// middle stays clear.
Picture inventoryShadow()
{
    constexpr int kWidth = 135, kHeight = 72, kFade = 14;
    Picture p(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int edge = std::min(x, kWidth - 1 - x);
            if (edge >= kFade)
                continue;
            const int alpha = 150 * (kFade - edge) / kFade;
            p.at(x, y) = rgba(20, 12, 6, alpha);
        }
    }
    return p;
}

// The colour with the tone added to each of its channels.
std::uint32_t toned(std::uint32_t c, int t)
{
    return rgba(tone::channel(c, 16) + t, tone::channel(c, 8) + t, tone::channel(c, 0) + t);
}

// A wide caption button, 140 x 40, in the looks normal, pushed and hover side by side: a plate
// of the fill in a rim, each look's tone added to the fill, and to the rim as well with toneRim.
Picture wideButton(const int (&tones)[3], std::uint32_t fill, std::uint32_t rim, bool toneRim)
{
    constexpr int kWidth = 140, kHeight = 40;
    Picture p(kWidth * 3, kHeight);
    for (int look = 0; look < 3; ++look) {
        const int t = tones[look];
        const Picture face = plate(kWidth, kHeight, 9, 2.5, toned(fill, t), toneRim ? toned(rim, t) : rim);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                p.at(look * kWidth + x, y) = face.argb[static_cast<std::size_t>(y * kWidth + x)];
    }
    return p;
}

// The play screen's dialogs' button: a brass-rimmed plate of dark wood, darker pushed and
// brighter under the pointer.
Picture dialogButton() { return wideButton({0, -30, 24}, rgba(92, 58, 32), rgba(204, 162, 82), true); }

// The comic pages' button: a plate of a paper a shade darker than the pages' in an ink rim,
// darker pushed and lighter under the pointer.
Picture comicButton() { return wideButton({0, -26, 12}, rgba(222, 208, 176), rgba(60, 42, 28), false); }

} // namespace

bool paintDialogs(const std::string& gameData)
{
    const std::string panel = gameData + "/Images/GamePanel/";
    if (!ox3k_tools::cli::makeFolder(panel))
        return false;
    bool ok = writePng(panel + "message_frame.png", messageFrame());
    ok = writePng(panel + "message_close.png", closeButton()) && ok;
    // The balloon: ink with a thin brass line, nearly opaque, cut in nine by 8-pixel parts.
    ok = writePng(panel + "hint_frame.png", plate(24, 24, 7, 1.5, rgba(28, 22, 18, 235), rgba(214, 172, 84))) && ok;
    ok = writePng(panel + "dialog_frame.png", dialogFrame()) && ok;
    ok = writePng(panel + "dialog_button.png", dialogButton()) && ok;
    ok = writePng(panel + "comic_button.png", comicButton()) && ok;
    ok = writePng(panel + "closeup_frame.png", closeUpFrame()) && ok;
    ok = writePng(panel + "Inventory_shadow.png", inventoryShadow()) && ok;
    return ok;
}
