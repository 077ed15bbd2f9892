// The investigation's drawing read back from an offscreen frame over the frame's scripted rooms
// (which draw nothing themselves): the developer highlights, whose item under the mouse shows
// its hit area while Z is held, and the red line of a state the drawing does not know, in a
// font "sys_s" of the test's own.
#include "frame_fixture.h"
#include "investigation_frame_fixture.h"

#include "ox3k/platform/render_device.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace frame_testing;

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kRed = 0xFFFF0000;

// "sys_s": every printable character a 3 x 4 block of white, the space 2 wide and empty, one
// pixel between characters; a line is 4 pixels high.
void writeBlockFont(const std::string& folder, GUI::Server& gui)
{
    std::filesystem::create_directories(folder + "/sys_s");
    std::vector<u32> atlas(8 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            atlas[static_cast<std::size_t>(y * 8 + x)] = kWhite;
    testing_support::writeFile(folder + "/sys_s/atlas.png", ox3k_tools::encodePng(8, 4, atlas.data()));
    std::string ini = "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n[Charlist]\n";
    ini += "20 = 4 0 2 4 0 0\n";
    for (int c = 0x21; c < 0x7F; ++c) {
        char line[64];
        std::snprintf(line, sizeof line, "%x = 0 0 3 4 0 0\n", c);
        ini += line;
    }
    testing_support::writeFile(folder + "/sys_s/font.ini", ini);
    testing_support::writeFile(folder + "/own.agui", "fontlist\n{\n    sys_s " + folder + "/sys_s/font.ini\n}\n");
    gui.load(folder + "/own.agui");
}

class InvestigationDrawTest : public InvestigationFrameFixture {
protected:
    InvestigationDrawTest()
        : InvestigationFrameFixture(testing_support::TestVideo::Offscreen, writeBlockFont)
    {
        // The running game hides the loading screen as it enters the investigation.
        if (GUI::Widget* loading = gui->GetRoot()->GetChild("LoadingScreen", false))
            loading->SetVisible(false);
    }

    // The investigation drawn into a fresh black frame, left open to be read.
    void draw()
    {
        openFrame.next();
        inv().Render();
    }
    u32 pixel(int x, int y) { return openFrame.pixel(x, y) | 0xFF000000; }
    // The mouse there and Z held or not, as the input server reads them.
    void input(int x, int y, bool zHeld)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.input->keys[CInvestigation::kHitAreaKey] = zHeld ? 0x80 : 0;
        test.engine.input()->update();
    }
    // The item locator's outline of the room's item, as the developer asks for it.
    void locate(const std::string& request)
    {
        settings.EnableCheatKeys = true;
        inv().OnWindowMessage(CInvestigation::kItemLocatorMessage, 0, 0);
        for (const char c : request)
            inv().OnWindowMessage(CInvestigation::kItemLocatorMessage, 1, c);
        inv().OnWindowMessage(CInvestigation::kItemLocatorMessage, 2, 0);
        settings.EnableCheatKeys = false;
    }

    testing_support::OpenFrame openFrame{test.graph()};
};

// An item outlined by the locator: outlined in the highlight colour away from the mouse, in
// white under it, and under it with Z held its hit area (the pixels where the room finds it) is
// filled in the highlight colour in place of the outline.
TEST_F(InvestigationDrawTest, WithZHeldOverAnOutlinedItemItsHitAreaIsDrawnInPlaceOfItsRectangle)
{
    // Hall's pictures: the left half see-through, so the hit area is the right half.
    std::vector<u32> halves(16 * 16, 0x00000000);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            halves[static_cast<std::size_t>(y * 16 + x)] = 0xFF808080;
    testing_support::writeFile(
        made("GameData/_Locations/Rooms/Hall/Images/background.png"), ox3k_tools::encodePng(16, 16, halves.data()));
    start();
    for (const char* hidden : {"BOX", "CUP1"})
        item("Hall", hidden)->SetVisible(false);
    CSpyItem* cup = item("Hall", "CUP2");
    cup->SetPositionInt(600, 300, true);
    ASSERT_EQ(item_rect(*cup).x, 600);
    ASSERT_EQ(item_rect(*cup).width, 16);
    locate("Hall.CUP2");
    ASSERT_EQ(inv().GetHighlights().size(), 1u);
    const u32 highlight = 0xFF0000FF;

    struct Case {
        const char* what;
        int mouseX, mouseY;
        bool zHeld;
        u32 leftEdge, hitInside, seeThroughInside;  // at (600, 308), (611, 308), (603, 308)
    } const cases[] = {
        {"away from the mouse", 900, 600, false, highlight, kBlack, kBlack},
        {"away from the mouse, Z held", 900, 600, true, highlight, kBlack, kBlack},
        {"under the mouse", 612, 308, false, kWhite, kBlack, kBlack},
        {"under the mouse, Z held", 612, 308, true, kBlack, highlight, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input(c.mouseX, c.mouseY, c.zHeld);
        draw();
        EXPECT_EQ(pixel(600, 308), c.leftEdge);
        EXPECT_EQ(pixel(611, 308), c.hitInside);
        EXPECT_EQ(pixel(603, 308), c.seeThroughInside);
        // The hit area's corners: the whole right half, and nothing past it.
        if (c.hitInside == highlight) {
            EXPECT_EQ(pixel(608, 300), highlight);
            EXPECT_EQ(pixel(615, 315), highlight);
            EXPECT_EQ(pixel(607, 300), kBlack);
            EXPECT_EQ(pixel(616, 308), kBlack);
            EXPECT_EQ(pixel(611, 316), kBlack);
        }
    }
}

// A state the drawing does not know (below 5, 21, 102) draws only "Error - unknown state!" in red
// at the top left, in the GUI server's font "sys_s".
TEST_F(InvestigationDrawTest, AStateTheDrawingDoesNotKnowDrawsTheErrorLineInRedAtTheTopLeft)
{
    start();
    // 19 blocks of 3 x 4 and three spaces: "Error" covers x 0 to 18, "-" x 23 to 25.
    const std::vector<std::pair<int, int>> red = {{0, 0}, {2, 3}, {16, 0}, {18, 3}, {23, 1}, {25, 2}};
    const std::vector<std::pair<int, int>> black = {{3, 1}, {19, 1}, {22, 1}, {26, 1}, {1, 4}, {0, 5}};
    for (const int state : {kInvReady, kInvFinished, kInvRestartRequested}) {
        SCOPED_TRACE(state);
        game().Await(state);
        draw();
        for (const auto& [x, y] : red)
            EXPECT_EQ(pixel(x, y), kRed) << x << ", " << y;
        for (const auto& [x, y] : black)
            EXPECT_EQ(pixel(x, y), kBlack) << x << ", " << y;
        // Red only along that line.
        const std::vector<u32> band = test.graph().device().readBackBuffer(0, 0, 200, 4);
        int reds = 0;
        for (const u32 argb : band)
            reds += (argb | 0xFF000000) == kRed;
        EXPECT_EQ(reds, 19 * 3 * 4);
        game().Await(kInvInRoom);
    }
}

} // namespace
