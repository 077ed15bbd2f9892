/*
 * Draws primitives into a 32x32 offscreen back buffer and compares the pixels that differ from the
 * clear colour with the expected set. The fixture opens a scene before each test body, so a test
 * can draw, read the result with lit(), and call clear() before the next shape. Another engine and
 * a null server check where drawing goes when the painter is bound elsewhere or to nothing.
 */
#include "ox3k/gfx/a_gdi.h"

#include "ox3k/gfx/a_graph_server.h"
#include "frame_fixture.h"
#include "log_capture.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testing_support::TestEngine;
using testing_support::TestVideo;

constexpr u32 kBack = 0xFF000000, kInk = 0xFFFFFFFF;

class GdiTest : public ::testing::Test {
protected:
    GdiTest()
    {
        // Must precede beginScene(), which clears with this colour; lit() counts every pixel that
        // differs from it.
        gs.clearColor = kBack;
        gs.beginScene();
    }
    ~GdiTest() override
    {
        if (gs.isInScene())
            gs.endScene();
    }
    // The lit pixels of the back buffer as (x, y) pairs.
    std::set<std::pair<int, int>> lit()
    {
        std::set<std::pair<int, int>> out;
        const auto pixels = gs.device().readBackBuffer(0, 0, 32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (pixels[static_cast<std::size_t>(y) * 32 + static_cast<std::size_t>(x)] != kBack)
                    out.insert({x, y});
        return out;
    }
    // Starting a new scene wipes the buffer, but gdi keeps its colour and segment count.
    void clear()
    {
        gs.endScene();
        gs.beginScene();
    }

    // Declaration order matters: gs comes from test, and gdi takes the address of gs.
    TestEngine test{TestVideo::Offscreen};
    aGraphServer& gs{testing_support::startedGraphics(test, 32, 32)};
    aGDI gdi{&gs};
};

// Both corners are inclusive, so a 5-wide rectangle at 10 ends at 14.
std::set<std::pair<int, int>> square(int x0, int y0, int x1, int y1, bool border)
{
    std::set<std::pair<int, int>> out;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (!border || x == x0 || x == x1 || y == y0 || y == y1)
                out.insert({x, y});
    return out;
}

TEST_F(GdiTest, RectangleOutlineCoversTheEdgeOfTheFilledOne)
{
    gdi.color = kInk;
    gdi.drawRect(10, 10, 5, 5, true);
    EXPECT_EQ(lit(), square(10, 10, 14, 14, false));
    clear();
    gdi.drawRect(10, 10, 5, 5, false);
    EXPECT_EQ(lit(), square(10, 10, 14, 14, true));
    clear();
    gdi.drawRect(aRect16{2, 3, 4, 2}, true);
    EXPECT_EQ(lit(), square(2, 3, 5, 4, false));
}

TEST_F(GdiTest, PointsLinesAndTheLastPoint)
{
    // No colour is set here, so the default one must differ from kBack.
    gdi.drawPoint(3, 4);
    EXPECT_EQ(lit(), (std::set<std::pair<int, int>>{{3, 4}}));
    clear();
    gdi.drawLine(1, 1, 5, 1);  // the end point is not drawn, as Direct3D's lines
    EXPECT_EQ(lit(), square(1, 1, 4, 1, false));
    EXPECT_EQ(gdi.lastPointX, 5);
    clear();
    std::vector<float> xy;
    // Every point gets its own pixel: 31 full rows (992) plus 8 in the last row, ending at (7,
    // 31).
    for (int i = 0; i < 1000; ++i) {
        xy.push_back(static_cast<float>(i % 32));
        xy.push_back(static_cast<float>(i / 32));
    }
    gdi.drawPoints(xy.data(), 1000);
    EXPECT_EQ(lit().size(), 1000u);  // three chunks, all drawn
    EXPECT_EQ(gdi.lastPointX, static_cast<float>(999 % 32));
    EXPECT_EQ(gdi.lastPointY, static_cast<float>(999 / 32));
}

TEST_F(GdiTest, ColourChangesOnlyLaterPrimitives)
{
    gdi.color = 0xFFFF0000;
    gdi.drawPoint(1, 1);
    gdi.color = 0xFF00FF00;
    gdi.drawPoint(2, 1);
    const auto pixels = gs.device().readBackBuffer(1, 1, 2, 1);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF00FF00u);
}

TEST_F(GdiTest, TrianglesQuadsEllipsesAndRings)
{
    gdi.drawTriangle(0, 0, 8, 0, 0, 8, true);
    EXPECT_TRUE(lit().count({1, 1}));
    // The slanted edge runs along x + y = 8, which leaves (7, 7) outside.
    EXPECT_FALSE(lit().count({7, 7}));
    clear();
    gdi.drawQuad(4, 4, 12, 4, 12, 12, 4, 12, true);
    // The far edges at 12 are not covered, hence 11.
    EXPECT_EQ(lit(), square(4, 4, 11, 11, false));
    clear();
    gdi.drawEllipse(16, 16, 10, 6, true);
    EXPECT_TRUE(lit().count({16, 16}));
    // Both probes lie 8 from the centre: inside the horizontal radius of 10, outside the vertical
    // radius of 6.
    EXPECT_TRUE(lit().count({24, 16}));
    EXPECT_FALSE(lit().count({16, 24}));
    clear();
    gdi.drawEllipse(16, 16, 10, 10, false);
    EXPECT_FALSE(lit().count({16, 16}));  // only the rim
    EXPECT_TRUE(lit().count({26, 16}) || lit().count({25, 16}));
    clear();
    gdi.drawRing(16, 16, 4, 4, 16, 16, 10, 10);
    EXPECT_FALSE(lit().count({16, 16}));
    // 7 from the centre, between the radii 4 and 10.
    EXPECT_TRUE(lit().count({23, 16}));
    // Too many segments for the scratch array: nothing is drawn.
    clear();
    gdi.segments = 300;
    gdi.drawRing(16, 16, 4, 4, 16, 16, 10, 10);
    EXPECT_TRUE(lit().empty());
}

TEST_F(GdiTest, DrawsThroughTheGraphServerItIsGiven)
{
    TestEngine other;
    aGraphServer& elsewhere = testing_support::startedGraphics(other, 32, 32);
    ASSERT_TRUE(elsewhere.beginScene());
    aGDI painter(&elsewhere);
    painter.drawRect(0, 0, 32, 32, true);
    // Flushed before the draw calls are counted.
    elsewhere.device().flush();
    EXPECT_EQ(elsewhere.device().drawCalls(), 1u);
    EXPECT_TRUE(lit().empty());
    elsewhere.endScene();
}

TEST(GdiWithoutServer, LogsAndDrawsNothing)
{
    testing_support::LogCapture log;
    aGDI lonely(nullptr);
    lonely.drawRect(0, 0, 5, 5, true);
    lonely.drawLine(0, 0, 1, 1);
    // Two draws, yet exactly one message in total.
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"aGDI. Error, aGraphServer object not created!"}));
}

} // namespace
