#include "ox3k/util/a_rect16.h"

#include <gtest/gtest.h>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const aRect16& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

TEST(Rect16, Set)
{
    aRect16 r;
    EXPECT_EQ(r, (aRect16{0, 0, 0, 0}));
    r.set(-3, 4, 65535, 6);
    EXPECT_EQ(r, (aRect16{-3, 4, 65535, 6}));
}

TEST(Rect16, IsInside)
{
    const struct {
        aRect16 rect;
        i16 px, py;
        bool inside;
    } cases[] = {
        {{10, 20, 30, 40}, 10, 20, true},  // left and top edges belong to it
        {{10, 20, 30, 40}, 39, 59, true},
        {{10, 20, 30, 40}, 40, 20, false}, // right edge does not
        {{10, 20, 30, 40}, 10, 60, false}, // nor the bottom edge
        {{10, 20, 30, 40}, 9, 30, false},
        {{10, 20, 30, 40}, 20, 19, false},
        {{-5, -5, 10, 10}, -5, 4, true},
        {{0, 0, 0, 0}, 0, 0, false},
        // Far edges beyond 32767 do not wrap.
        {{32000, 32000, 1000, 1000}, 32767, 32767, true},
        {{-32768, -32768, 65535, 65535}, 32766, 32766, true},
        {{-32768, -32768, 65535, 65535}, 32767, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.isInside(c.px, c.py), c.inside) << c.rect << " at " << c.px << ", " << c.py;
}

TEST(Rect16, Intersect)
{
    const struct {
        aRect16 a, b, overlap;
    } cases[] = {
        {{0, 0, 100, 50}, {50, 25, 100, 100}, {50, 25, 50, 25}},
        {{0, 0, 100, 100}, {10, 20, 5, 6}, {10, 20, 5, 6}},        // contained
        {{-20, -10, 30, 30}, {0, 0, 100, 100}, {0, 0, 10, 20}},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},         // touching: width 0, not zero
        {{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 10, 10, 0}},
        {{0, 0, 10, 10}, {11, 0, 10, 10}, {0, 0, 0, 0}},           // disjoint
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {0, 30, 10, 10}, {0, 0, 0, 0}},
        // The right edge 30000 + 10000 wraps in 16 bits, so this overlap is empty.
        {{30000, 0, 10000, 10}, {0, 0, 32767, 10}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersect(c.b), c.overlap) << c.a << " and " << c.b;
        EXPECT_EQ(c.b.intersect(c.a), c.overlap) << c.b << " and " << c.a;
    }
}

TEST(Rect16, Overlaps)
{
    const struct {
        aRect16 a, b;
        bool overlap;
    } cases[] = {
        {{0, 0, 100, 50}, {50, 25, 100, 100}, true},
        {{0, 0, 100, 100}, {10, 20, 5, 6}, true},    // contained
        {{10, 20, 5, 6}, {10, 20, 5, 6}, true},      // itself
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false},    // sharing only an edge
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {{0, 0, 10, 10}, {10, 10, 5, 5}, false},     // sharing only a corner
        {{0, 0, 10, 10}, {9, 9, 5, 5}, true},        // one pixel in common
        {{0, 0, 10, 10}, {11, 0, 10, 10}, false},
        {{-20, -10, 30, 30}, {0, 0, 100, 100}, true},
        {{5, 5, 0, 0}, {5, 5, 0, 0}, false},        // empty, with itself
        {{5, 5, 0, 10}, {0, 0, 20, 20}, true},       // only edges are compared: a line inside counts
        {{20, 5, 0, 10}, {0, 0, 20, 20}, false},     // a line on the far edge does not
        // Far edges past 32767 do not wrap, unlike intersect's.
        {{30000, 0, 10000, 10}, {32000, 0, 700, 10}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.overlaps(c.b), c.overlap) << c.a << " and " << c.b;
        EXPECT_EQ(c.b.overlaps(c.a), c.overlap) << c.b << " and " << c.a;
    }
    static_assert(aRect16{0, 0, 2, 2}.overlaps(aRect16{1, 1, 2, 2}));
}

} // namespace
