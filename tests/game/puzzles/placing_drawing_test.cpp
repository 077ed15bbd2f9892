// The placing rooms drawn offscreen and read back: the tea room's targets light up under the mouse
// (their items ask for it) until their object is set on them; a target placed and then shown again
// by the story stays unlit under the mouse, while a target still waiting lights.
#include "frame_fixture.h"
#include "puzzle_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace game_testing {
namespace {

constexpr u32 kBackground = 0xFF808080;
constexpr u32 kTarget = 0xFF806040;

// The background 400 x 300; the targets SPOT1 (100, 100) and CUP (250, 100), 40 x 40, light up
// under the mouse; SPOT11 over SPOT1, hidden; the spoon and the kettle, objects of 20 x 20.
class TeaRoomDrawing : public PuzzleDriver {
protected:
    TeaRoomDrawing()
        : PuzzleDriver("Tea", testing_support::TestVideo::Offscreen)
    {
    }

    void startTea()
    {
        picture("background", 400, 300, kBackground);
        picture("box", 40, 40, kTarget);
        picture("small", 20, 20, 0xFF20C020);
        item("SPOON", 20, 250, "small", "IsQuestItem=Cursor\n");
        item("KETTLE", 60, 250, "small", "IsQuestItem=Cursor\n");
        item("SPOT1", 100, 100, "box", "IsQuestItem=None\nHighlightOnMouseHover=1\n");
        item("SPOT11", 100, 100, "box", "IsQuestItem=None\nVisible=0\n");
        item("CUP", 250, 100, "box", "IsQuestItem=None\nHighlightOnMouseHover=1\n");
        start("TeaRoomPuzzle", "[TeaOptions]\nSPOON = SPOT1\nKETTLE = CUP\n");
    }

    // The room with the mouse resting at (x, y) in the frame before: the pixel there.
    u32 lookWithTheMouseAt(int x, int y)
    {
        frame(x, y);
        openFrame.next();
        room->Draw();
        return openFrame.pixel(x, y) | 0xFF000000;
    }

    testing_support::OpenFrame openFrame{test.graph()};
};

TEST_F(TeaRoomDrawing, APlacedTargetShownAgainNoLongerLightsUnderTheMouse)
{
    startTea();
    ASSERT_EQ(lookWithTheMouseAt(380, 20), kBackground);
    carry("SPOON");
    const u32 lit = lookWithTheMouseAt(120, 120);
    ASSERT_NE(lit, kTarget);
    frame(120, 120, kPressed);
    ASSERT_FALSE(visible("SPOT1"));
    ASSERT_TRUE(visible("SPOT11"));

    // The story shows the target again in place of what stands on it.
    itemOf("SPOT11")->SetVisible(false);
    itemOf("SPOT1")->SetVisible(true);
    EXPECT_EQ(lookWithTheMouseAt(120, 120), kTarget);
    // The cup still waits for its kettle and lights as before.
    EXPECT_EQ(lookWithTheMouseAt(270, 120), lit);
}

} // namespace
} // namespace game_testing
