// Drawing a room and placing it: the background clipped to the room's rectangle (read back from
// an offscreen frame), the viewport given back, the mouse device switched by where the cursor
// is, and the offset and scale that carry the items with the room.
#include "hall_room_fixture.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using RoomDrawTest = game_testing::HallRoomTest;

bool near(aVector2 a, aVector2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

TEST_F(RoomDrawTest, SetOffsetMovesTheSceneItemsAndMakesTheRectangle)
{
    item("KEY").SetInInventory(true);
    const aVector2 keyAt = item("KEY").GetPosition();
    room.SetOffset({100.7f, 50.2f}, nullptr);
    EXPECT_TRUE(near(item("BOX").GetPosition(), {110.7f, 70.2f}));
    EXPECT_TRUE(near(item("KEY").GetPosition(), keyAt)) << "an item in the inventory keeps its screen place";
    EXPECT_EQ(room.m_rect, (aRect16{100, 50, 320, 200}));

    const aRect16 clip{0, 0, 64, 32};
    room.SetOffset({90, 40}, &clip);
    EXPECT_TRUE(near(item("BOX").GetPosition(), {100, 60}));
    EXPECT_EQ(room.m_rect, clip);
}

TEST_F(RoomDrawTest, SetScaleChangesItemScalesByTheDifferenceAndMovesThemAboutTheOffset)
{
    item("KEY").SetScale({2, 2}, false, false);
    room.SetOffset({40, 30}, nullptr);
    const aRect16 rect = room.m_rect;
    room.SetScale({0.5f, 0.5f}, false);
    EXPECT_TRUE(near(room.GetScale(), {0.5f, 0.5f}));
    EXPECT_TRUE(near(item("BOX").GetScale(), {0.5f, 0.5f}));
    EXPECT_TRUE(near(item("KEY").GetScale(), {1.5f, 1.5f})) << "the same amount, not the same factor";
    // (10, 20) in the room, (50, 50) on the screen, comes to half its distance from the offset.
    EXPECT_TRUE(near(item("BOX").GetPosition(), {45, 40}));
    EXPECT_EQ(room.m_rect, rect) << "scaling leaves the rectangle to SetOffset";
    EXPECT_EQ(room.GetWidth(), 160);

    room.SetScale({0, -1}, false);
    EXPECT_TRUE(near(room.GetScale(), {0.01f, 0.01f}));
}

class BigRoomDrawTest : public game_testing::HallRoomTest {
protected:
    BigRoomDrawTest() : HallRoomFixture(testing_support::TestVideo::Null, 1024, 768) {}
};

TEST_F(BigRoomDrawTest, KeepingTheCentreMovesTheOffsetByHalfTheLostSize)
{
    room.SetScale({0.5f, 0.5f}, true);
    EXPECT_TRUE(near(room.GetOffset(), {256, 192}));
    EXPECT_TRUE(near(item("BOX").GetPosition(), {256 + 5, 192 + 10}));
}

TEST_F(RoomDrawTest, TheMouseIsSharedOffTheBackBufferAndByTheRoomsFlagsOnIt)
{
    struct Case {
        int x, y;
        bool inside, outside;  // the room's flags
        bool exclusive;        // the mouse after Draw
    } const cases[] = {
        {50, 50, false, true, true},    // in the room, exclusive wanted
        {50, 50, true, false, false},   // in the room, shared wanted
        {500, 300, true, false, true},  // on the screen beside the room
        {500, 300, false, true, false},
        {-1, 50, false, false, false},  // off the back buffer: always shared
        {50, 480, false, false, false},
    };
    room.Enter("Case", nullptr);
    for (const Case& c : cases) {
        room.m_mouseSharedInside = c.inside;
        room.m_mouseSharedOutside = c.outside;
        mouseAt(c.x, c.y);
        room.Draw();
        EXPECT_EQ(test.engine.input()->isMouseExclusive(), c.exclusive) << c.x << ", " << c.y;
        int x = 0, y = 0;
        test.engine.input()->getMousePos(&x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

class RoomPixelsTest : public game_testing::HallRoomTest {
protected:
    RoomPixelsTest() : HallRoomFixture(testing_support::TestVideo::Offscreen) {}

    // Draws the room on a white frame; the pixel read back.
    u32 drawnPixel(int x, int y)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        const aRect16 before = graph.getViewport();
        room.Draw();
        EXPECT_EQ(graph.getViewport(), before) << "the room gives the viewport back";
        const u32 pixel = graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000;
        graph.endScene();
        return pixel;
    }
};

TEST_F(RoomPixelsTest, TheBackgroundIsDrawnAtTheOffsetClippedToTheRectangle)
{
    const aRect16 clip{100, 50, 100, 100};
    room.SetOffset({100, 50}, &clip);
    room.m_state = kRoomLoaded;
    EXPECT_EQ(drawnPixel(150, 130), 0xFFFFFFFFu) << "state 3: nothing drawn";
    room.m_state = kRoomIdle;
    EXPECT_EQ(drawnPixel(150, 130), 0xFF003250u) << "state 4 draws (the room under a close-up)";
    EXPECT_EQ(room.GetState(), kRoomIdle);
    room.Enter("Case", nullptr);
    EXPECT_EQ(drawnPixel(150, 130), 0xFF003250u);
    EXPECT_EQ(drawnPixel(250, 130), 0xFFFFFFFFu) << "beside the rectangle";
    EXPECT_EQ(drawnPixel(150, 160), 0xFFFFFFFFu) << "below the rectangle";

    const aRect16 offScreen{700, 500, 100, 100};
    room.SetOffset({100, 50}, &offScreen);
    EXPECT_EQ(drawnPixel(150, 130), 0xFFFFFFFFu) << "a rectangle off the screen draws nothing";
}

} // namespace
