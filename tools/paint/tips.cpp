// The skins of the play screen's tutorial tips: the speech balloon in its four layouts (a
// parchment body in a brown rim with a pointer at one corner, cut in nine by its style so that
// the corner holding the pointer keeps its size), the check box of "don't show" in its normal and
// hover looks, and its tick.
#include "picture.h"

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The balloon's picture: 72 x 60, the pointer 24 pixels tall. Layout 0 has the pointer on top,
// its tip 30 pixels from the left edge; the others are its mirrors (bit 0: left to right,
// bit 1: top to bottom), so the tip stays 30 pixels from its side edge.
constexpr int kBalloonWidth = 72;
constexpr int kBalloonHeight = 60;
constexpr double kPointerHeight = 24;
constexpr double kTipX = 30;
constexpr double kCornerRadius = 10;
constexpr double kRimWidth = 2;

const std::uint32_t kParchment = rgba(240, 226, 192, 250);
const std::uint32_t kTipsRim = rgba(104, 72, 38);

// Inside the balloon of layout 0, at a point in picture coordinates.
bool insideBalloon(double x, double y)
{
    // The body: a rounded rectangle under the pointer.
    const double top = kPointerHeight, bottom = kBalloonHeight, left = 0, right = kBalloonWidth;
    if (x >= left && x <= right && y >= top && y <= bottom) {
        const double cx = std::clamp(x, left + kCornerRadius, right - kCornerRadius);
        const double cy = std::clamp(y, top + kCornerRadius, bottom - kCornerRadius);
        if (std::hypot(x - cx, y - cy) <= kCornerRadius)
            return true;
    }
    // The pointer: a triangle from its tip down to a base that reaches into the body.
    if (y < 0 || y > kPointerHeight + 3)
        return false;
    const double t = y / kPointerHeight;  // 0 at the tip, 1 at the body's edge
    const double from = kTipX - 2 - 6 * t, to = kTipX + 14 * t;
    return x >= from && x <= to;
}

Picture tipsBalloon(int layout)
{
    Picture p(kBalloonWidth, kBalloonHeight);
    const auto inside = [](double x, double y) {
        return x >= 0 && y >= 0 && x <= kBalloonWidth && y <= kBalloonHeight && insideBalloon(x, y);
    };
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!inside(px, py))
                continue;
            // The rim: the shape's edge, or the picture's, within the rim's width.
            bool rim = px < kRimWidth || py > kBalloonHeight - kRimWidth || px > kBalloonWidth - kRimWidth;
            for (int a = 0; a < 16 && !rim; ++a) {
                const double angle = a * 3.14159265358979 / 8;
                rim = !inside(px + kRimWidth * std::cos(angle), py + kRimWidth * std::sin(angle));
            }
            const int mx = (layout & 1) ? p.width - 1 - x : x;
            const int my = (layout & 2) ? p.height - 1 - y : y;
            p.at(mx, my) = rim ? kTipsRim : kParchment;
        }
    }
    return p;
}

// The check box: a light square in the rim's brown, 16 pixels in a 24-pixel cell; the hover
// look beside the normal one has a darker, thicker rim.
Picture tipsCheckBox()
{
    Picture p(48, 24);
    for (int look = 0; look < 2; ++look) {
        const int rim = look == 0 ? 1 : 2;
        for (int y = 4; y < 20; ++y) {
            for (int x = 4; x < 20; ++x) {
                const bool edge = x < 4 + rim || y < 4 + rim || x >= 20 - rim || y >= 20 - rim;
                p.at(look * 24 + x, y) = edge ? (look == 0 ? kTipsRim : rgba(70, 44, 20)) : rgba(252, 246, 230);
            }
        }
    }
    return p;
}

// The tick: a dark ink stroke over the box's cell.
Picture tick()
{
    Picture p(24, 24);
    const auto stroke = [&p](double x0, double y0, double x1, double y1) {
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double dx = x1 - x0, dy = y1 - y0;
                const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                if (std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= 1.6)
                    p.at(x, y) = rgba(40, 60, 30);
            }
        }
    };
    stroke(7, 12, 11, 17);
    stroke(11, 17, 19, 5);
    return p;
}

} // namespace

bool paintTips(const std::string& gameData)
{
    const std::string panel = gameData + "/Images/GamePanel/";
    if (!ox3k_tools::cli::makeFolder(panel))
        return false;
    bool ok = true;
    for (int layout = 0; layout < 4; ++layout)
        ok = writePng(panel + "tip_balloon" + std::to_string(layout) + ".png", tipsBalloon(layout)) && ok;
    ok = writePng(panel + "tip_check.png", tipsCheckBox()) && ok;
    ok = writePng(panel + "tip_tick.png", tick()) && ok;
    return ok;
}
