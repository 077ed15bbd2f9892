// The heads-up panel drawn offscreen and read back: a notepad whose find list has struck-out
// lines, the pulsing overlay of the buttons, and the cover over the inventory.
#include "panel_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::kButtonGrey;
using game_testing::kCoverColour;
using game_testing::kGlowRed;
using game_testing::kInkColour;
using game_testing::kPageColour;

constexpr u32 kBlack = 0xFF000000;

class PanelDrawTest : public game_testing::PanelTest {
protected:
    PanelDrawTest()
        : PanelTest(testing_support::TestVideo::Offscreen)
    {
    }
    void SetUp() override
    {
        loadPanel();
        panel().Show();
    }
    ~PanelDrawTest() override { endDraw(); }
};

TEST_F(PanelDrawTest, AFoundGroupIsStruckThroughOnEveryLineItTakesBulletIncluded)
{
    panel().SetPersonage("Anna");
    const std::vector<CFindItemsGroup> list = {
        {"clock", {{"c1", 1}}, 0},              // "clocks", found: top at y 80
        {"", {{"ring", 0}}, 1},                 // "a ring": top at 87
        {"long", {{"l1", 1}, {"l2", 1}}, 0},    // two lines of text, found: top at 94
        {"cup", {{"u1", 0}, {"u2", 0}}, 2},     // "two cups": top at 107
    };
    // Under three lines of task text, the list starts at (6, 80); its texts at x 12.
    panel().SetInvestigationTaskText("task_inv", &list, "room");
    draw();
    struct Probe {
        const char* what;
        int x, y;
        u32 colour;
    };
    const Probe probes[] = {
        {"the stroke through the first line, right of its text", 90, 82, kBlack},
        {"the stroke's right end, the text widget's edge", 93, 82, kBlack},
        {"the page right of the stroke", 95, 82, kPageColour},
        {"the page above the stroke", 90, 81, kPageColour},
        {"the first letter above the stroke", 13, 81, kInkColour},
        {"the first letter under the stroke", 13, 82, kBlack},
        {"the bullet's dash under the stroke", 7, 82, kBlack},
        {"the page left of the list", 5, 82, kPageColour},
        {"an unfound line's bullet", 7, 89, kInkColour},
        {"an unfound line's letter", 13, 89, kInkColour},
        {"no stroke on an unfound line", 90, 89, kPageColour},
        {"the stroke through a two-line text's first line", 90, 96, kBlack},
        {"the stroke through its second line", 90, 102, kBlack},
        {"its second line's letter", 13, 101, kInkColour},
        {"between its strokes", 90, 99, kPageColour},
        {"the line after it, unstruck", 90, 109, kPageColour},
        {"the line after it, its bullet", 7, 109, kInkColour},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;
}

TEST_F(PanelDrawTest, TheGlowFadesInOverAFlaggedButtonUnlessItIsDisabledOrUnderTheCursor)
{
    // Evidences at (80, 300), 20 x 20; the back button at (115, 445) in its holder.
    widget("BackBtnPanel")->SetVisible(true);
    struct Case {
        const char* what;
        bool flagged;
        float dt;  // one frame from the phase 0
        int mouseX, mouseY;
        bool covered, enabled;
        bool evidencesGlow, backGlow;
    };
    const Case cases[] = {
        {"not flagged", false, 1 / 0.7f, 300, 10, false, true, false, true},
        {"flagged at the height of the pulse", true, 1 / 0.7f, 300, 10, false, true, true, true},
        {"flagged at the phase 0", true, 0, 300, 10, false, true, false, false},
        {"on the way out", true, 1.5f / 0.7f, 300, 10, false, true, true, true},
        {"under the cursor", true, 1 / 0.7f, 85, 305, false, true, false, true},
        {"under the cursor with the cover shown", true, 1 / 0.7f, 85, 305, true, true, true, true},
        {"disabled", true, 1 / 0.7f, 300, 10, false, false, false, true},
        {"the back button under the cursor", true, 1 / 0.7f, 120, 450, false, true, true, false},
    };
    const auto glows = [this](int x, int y) {
        const u32 c = pixel(x, y);
        const int r = static_cast<int>(c >> 16 & 0xFF), g = static_cast<int>(c >> 8 & 0xFF);
        return r - g > 40;
    };
    for (const Case& c : cases) {
        newPanel().Show();
        widget("BackBtnPanel")->SetVisible(true);
        widget("Evidences")->SetEnabled(c.enabled);
        panel().newEvidenceFlag = c.flagged;
        frame(c.mouseX, c.mouseY, {}, c.dt);
        widget("BlockWidget")->SetVisible(c.covered);
        draw();
        EXPECT_EQ(glows(90, 310), c.evidencesGlow) << c.what;
        EXPECT_EQ(glows(125, 455), c.backGlow) << c.what;
        // The clue button is not flagged: its own look only.
        EXPECT_EQ(pixel(70, 310), kButtonGrey) << c.what;
    }
    // At the height of the pulse the glow is opaque.
    newPanel().Show();
    panel().newEvidenceFlag = true;
    frame(300, 10, {}, 1 / 0.7f);
    ASSERT_NEAR(panel().GetPulsePhase(), 1.0f, 1e-6f);
    draw();
    EXPECT_EQ(pixel(90, 310) & 0xFFF0F0F0, kGlowRed & 0xFFF0F0F0);
}

TEST_F(PanelDrawTest, TheInventoryIsCoveredWhileItIsOffAndTheCoverStaysHidden)
{
    for (const bool on : {true, false, true}) {
        panel().inventoryOn = on;
        draw();
        EXPECT_EQ(pixel(50, 350), on ? kBlack : kCoverColour) << on;
        EXPECT_FALSE(widget("BlockInventory")->IsVisible(true)) << on;
    }
}

} // namespace
