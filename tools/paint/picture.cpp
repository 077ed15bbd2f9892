/*
 * Turns colours and distances into pixels in memory, then hands finished pictures on to be encoded
 * and written. Shapes are worked out pixel by pixel from formulas: a distance taken at the pixel's
 * centre (hence the + 0.5) gives a share of cover, and `over` blends a colour in by that share.
 * Colours are ARGB words whose red, green and blue are not multiplied by alpha, and all packing
 * with limits goes through `rgba`. Nothing keeps state between calls, so the same arguments paint
 * the same pixels.
 */
#include "picture.h"

#include "command_line.h"
#include "image_writer.h"

#include <algorithm>
#include <cmath>

std::uint32_t rgba(int r, int g, int b, int a)
{
    // Clamping comes before the shifts, so a component out of range cannot spill into its
    // neighbour: 300 packs as 255, -5 as 0.
    const auto c = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

namespace tone {

double hash01(int a, int b)
{
    // Unsigned arithmetic wraps, so negative and large coordinates hash in a defined way.
    std::uint32_t h = static_cast<std::uint32_t>(a) * 374761393u + static_cast<std::uint32_t>(b) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeping 24 bits and dividing by 2^24 holds the result below 1.
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0;
}

int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto part = [&](int shift) { return static_cast<int>(std::lround(channel(a, shift) + (channel(b, shift) - channel(a, shift)) * t)); };
    return rgba(part(16), part(8), part(0), part(24));
}

std::uint32_t scaled(std::uint32_t c, double k)
{
    // Products are cut to whole numbers, and a k above 1 saturates in `rgba`: 200 * 1.5 = 300
    // becomes 255.
    return rgba(static_cast<int>(channel(c, 16) * k), static_cast<int>(channel(c, 8) * k), static_cast<int>(channel(c, 0) * k),
        channel(c, 24));
}

double smooth(double edge0, double edge1, double x)
{
    // The edges must differ, as their difference divides. With edge0 above edge1 the step falls
    // instead of rising.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

std::uint32_t withAlpha(std::uint32_t c, double alpha)
{
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255 + 0.5) << 24);
}

std::uint32_t over(std::uint32_t dst, std::uint32_t src, double cover)
{
    const double sa = channel(src, 24) / 255.0 * std::clamp(cover, 0.0, 1.0), da = channel(dst, 24) / 255.0;
    // Weights are divided out by the joint alpha to keep colours unmultiplied. Opaque white at
    // cover 0.5 over opaque black: sa 0.5, a 1, each channel 127.5 + 0.5 = 128.
    const double a = sa + da * (1 - sa);
    // Both layers clear: leaves before the division by a.
    if (a <= 0)
        return 0;
    const auto part = [&](int shift) {
        return static_cast<int>((channel(src, shift) * sa + channel(dst, shift) * da * (1 - sa)) / a + 0.5);
    };
    return rgba(part(16), part(8), part(0), static_cast<int>(a * 255 + 0.5));
}

// The edge is softened over one pixel: d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5 gives 0.
double inside(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

double ellipse(double px, double py, double cx, double cy, double rx, double ry)
{
    // k is 1 on the rim. Scaling by the smaller radius reads short along the longer axis: with
    // radii 20 and 10, a point 10 beyond the long end gives 5.
    const double k = std::hypot((px - cx) / rx, (py - cy) / ry);
    return (k - 1) * std::min(rx, ry);
}

double box(double px, double py, double x0, double y0, double x1, double y1)
{
    const double qx = std::max(x0 - px, px - x1), qy = std::max(y0 - py, py - y1);
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
}

void segment(Picture& p, double x0, double y0, double x1, double y1, double halfWidth, std::uint32_t c)
{
    // The extra pixel leaves room for the soft edge; the loops then clip these bounds to the
    // picture.
    const int left = static_cast<int>(std::min(x0, x1) - halfWidth - 1), right = static_cast<int>(std::max(x0, x1) + halfWidth + 1);
    const int top = static_cast<int>(std::min(y0, y1) - halfWidth - 1), bottom = static_cast<int>(std::max(y0, y1) + halfWidth + 1);
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = std::max(0, top); y <= std::min(p.height - 1, bottom); ++y)
        for (int x = std::max(0, left); x <= std::min(p.width - 1, right); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // A stroke of no length keeps t at 0 and comes out as a round dot.
            const double t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0) : 0;
            const double share = std::clamp(halfWidth + 0.5 - std::hypot(px - x0 - t * dx, py - y0 - t * dy), 0.0, 1.0);
            if (share > 0)
                p.at(x, y) = over(p.at(x, y), c, share);
        }
}

double noise(double x, double y, double cell, int seed)
{
    const double gx = x / cell, gy = y / cell;
    // Floor, not a plain cast, keeps cells even across zero: -0.5 belongs to cell -1, where a cast
    // would give 0.
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    const double fx = smooth(0, 1, gx - ix), fy = smooth(0, 1, gy - iy);
    const auto h = [&](int a, int b) { return hash01(a * 7 + seed, b * 13 - seed); };
    const double top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * fx;
    const double bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

double disc(double d, double r) { return std::clamp(r + 0.5 - d, 0.0, 1.0); }

double cover(double d, double halfWidth) { return std::clamp(halfWidth + 0.5 - d, 0.0, 1.0); }

} // namespace tone

bool writeFile(const std::string& path, const std::string& bytes)
{
    if (bytes.empty()) {
        ox3k_tools::cli::complain("cannot encode " + path);
        return false;
    }
    return ox3k_tools::cli::writeFile(path, bytes);
}

bool writePng(const std::string& path, const Picture& p) { return writeFile(path, ox3k_tools::encodePng(p.width, p.height, p.argb.data())); }

Picture standingIcon(int width, int height, const std::function<std::uint32_t(int x, int y)>& colourAt)
{
    // Smaller by this much, a thing 48 long keeps its ends inside the picture's corners.
    constexpr double kShrink = 1.35;
    Picture p(36, 36);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double dx = x + 0.5 - 18, dy = y + 0.5 - 18;
            // Works backwards from each icon pixel to the thing's own point, so the turned picture
            // has no holes. At 1.35 a length of 48 takes about 35.6 pixels of the diagonal.
            const int tx = static_cast<int>(std::floor(width / 2.0 + (dx - dy) * kShrink / std::sqrt(2.0)));
            const int ty = static_cast<int>(std::floor(height / 2.0 + (dx + dy) * kShrink / std::sqrt(2.0)));
            if (tx >= 0 && tx < width && ty >= 0 && ty < height)
                p.at(x, y) = colourAt(tx, ty);
        }
    }
    return p;
}

// A soft round dot for sparks, white with its alpha falling off to the rim.
Picture softDot(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (x + 0.5 - size / 2.0) / (size / 2.0), dy = (y + 0.5 - size / 2.0) / (size / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 1)
                p.at(x, y) = rgba(255, 255, 255, static_cast<int>(255 * (1 - d) * (1 - d)));
        }
    }
    return p;
}

// A rounded plate of any size with a rim: the sample GUI's style button looks (cut in nine by
// their styles) and scroll bars, and the game's bars and frames.
Picture plate(int width, int height, double radius, double rimWidth, std::uint32_t fill, std::uint32_t rim)
{
    // The radius must be no more than half of either side, or the clamps below get a lower bound
    // above their upper one.
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance outside the rectangle inset by the radius, and from the nearest edge.
            const double cx = std::clamp(x + 0.5, radius, width - radius), cy = std::clamp(y + 0.5, radius, height - radius);
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d > radius)
                continue;
            // Measuring from the inset rectangle gives straight sides and corners the same rim:
            // with radius 8 and rim 2, columns 0 and 1 have d 7.5 and 6.5, column 2 has 5.5 and is
            // fill.
            p.at(x, y) = d > radius - rimWidth ? rim : fill;
        }
    }
    return p;
}

Picture leftArrowPlate(std::uint32_t fill, std::uint32_t rim, std::uint32_t arrow)
{
    Picture p = plate(72, 36, 8, 2, fill, rim);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // 17.5 is the middle of 36 rows, so the arrow is symmetric. The head widens from its
            // tip at the left, and overlaps the shaft by two columns to leave no gap.
            const bool head = x >= 12 && x < 32 && std::abs(y - 17.5) < (x - 12) * 0.6;
            const bool shaft = x >= 30 && x < 60 && std::abs(y - 17.5) < 3;
            if (head || shaft)
                p.at(x, y) = arrow;
        }
    }
    return p;
}
