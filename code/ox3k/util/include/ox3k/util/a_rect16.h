// aRect16: the engine's rectangle of 16-bit numbers (signed x and y, unsigned width and height),
// the area of every widget and the clip viewport of the graph server. A plain value.
#pragma once

#include "ox3k/platform/types.h"

#include <algorithm>

struct aRect16 {
    i16 x = 0;
    i16 y = 0;
    u16 width = 0;
    u16 height = 0;

    void set(i16 newX, i16 newY, u16 newWidth, u16 newHeight)
    {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }

    // x <= px < x + width and y <= py < y + height. The far edges are computed in full int
    // range, so a rectangle reaching past 32767 still holds the points near the limit.
    constexpr bool isInside(i16 px, i16 py) const
    {
        return x <= px && px < x + width && y <= py && py < y + height;
    }

    // The overlap of two rectangles, or all zero when they do not overlap. Rectangles that only
    // touch give an overlap of width or height 0 at the touching edge, not the zero rectangle.
    // The far edges wrap in 16-bit signed arithmetic, as everything drawn with the result does.
    constexpr aRect16 intersect(const aRect16& other) const
    {
        const i16 left = std::max(x, other.x);
        const i16 top = std::max(y, other.y);
        const i16 right = std::min(static_cast<i16>(x + width), static_cast<i16>(other.x + other.width));
        const i16 bottom = std::min(static_cast<i16>(y + height), static_cast<i16>(other.y + other.height));
        if (right < left || bottom < top)
            return {};
        return {left, top, static_cast<u16>(right - left), static_cast<u16>(bottom - top)};
    }

    // Whether the two share an area: on both axes each starts strictly before the other ends, in
    // full int range. Rectangles that only touch do not overlap, nor does an empty rectangle
    // with itself; a rectangle of width or height 0 lying inside another does.
    constexpr bool overlaps(const aRect16& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }

    friend constexpr bool operator==(const aRect16&, const aRect16&) = default;
};

static_assert(sizeof(aRect16) == 8);
