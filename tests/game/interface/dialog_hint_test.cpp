// The hint balloon: sized to its text, placed about the point inside the screen, fading in, and
// gone on a mouse move, a press of the first or second button, or after twenty seconds.
#include "spygame/interface/dialog_hint.h"

#include "dialog_fixture.h"
#include "pixel_font.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using game_testing::kDt;

// The balloon is 120 x 30 in the script, its text 6 pixels in from the left: a margin of 6.
const char* const kHintScript =
    "fontlist\n{\nPixel gui:font/font.ini\n}\n"
    "Window Hint\n{\nAreaRect 50 60 120 30\n"
    "  StaticText text\n  {\n  AreaRect 6 6 108 18\n  Font Pixel\n  FontSize 1\n  WordWrap 1\n  }\n"
    "}\n";

class DialogHintTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir / "gui/font");
        game_testing::writePixelFont(dir / "gui/font");
        load(kHintScript);
        // "aaaa" is 15 pixels wide: eight of them with their spaces take two lines of 108
        // pixels, and one of 288.
        texts("ONE = \"aaaa\"\nTWO = \"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa\"\n");
        wav("sounds/show_hint.wav", 2000);
        hub.GetSoundManager()->LoadFile(dir / "sounds/", "show_hint.wav 1", "");
    }
    // The mouse at (x, y) with the buttons down for one frame, then the balloon's update.
    void frame(CDialogHint& hint, int x, int y, std::set<int> buttons = {})
    {
        input(x, y, buttons);
        hint.Update(kDt);
    }
    // The balloon shown at the point after the mouse rested there.
    void showAt(CDialogHint& hint, int x, int y, int width = 100, const std::string& key = "ONE")
    {
        for (int i = 0; i < 9; ++i)
            frame(hint, x, y);
        ASSERT_TRUE(hint.CanShow(x, y));
        hint.ShowAt(x, y, width, key, "");
    }
    GUI::Widget& window() { return *widget("Hint"); }
};

TEST_F(DialogHintTest, TheBalloonIsSizedToItsTextAndPlacedAboutThePointInsideTheScreen)
{
    struct Case {
        const char* name;
        int x, y, width;
        const char* key;
        aRect16 area;  // of the window
        int textHeight;
    } const cases[] = {
        {"a narrow width gives the script's width", 300, 200, 80, "ONE", {240, 182, 120, 16}, 4},
        {"a wider one is taken", 300, 200, 200, "ONE", {200, 182, 200, 16}, 4},
        {"the text wraps at the width less the margins", 300, 200, 100, "TWO", {240, 178, 120, 20}, 8},
        {"a wide balloon keeps the text on one line", 300, 200, 300, "TWO", {150, 182, 300, 16}, 4},
        {"no room above: 24 below the point", 300, 10, 100, "ONE", {240, 34, 120, 16}, 4},
        {"just room above", 300, 18, 100, "ONE", {240, 0, 120, 16}, 4},
        {"below the bottom: pushed up to end at the bottom", 300, 490, 100, "ONE", {240, 464, 120, 16}, 4},
        {"at the left edge: x 0", 10, 200, 100, "ONE", {0, 182, 120, 16}, 4},
        {"at the right edge: ends at the right edge", 630, 200, 100, "ONE", {520, 182, 120, 16}, 4},
        {"an odd width is halved down", 300, 200, 121, "ONE", {240, 182, 121, 16}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogHint hint(services);
        hint.Create();
        showAt(hint, c.x, c.y, c.width, c.key);
        EXPECT_TRUE(hint.IsVisible());
        EXPECT_EQ(hint.GetState(), 2);
        EXPECT_EQ(window().GetArea(), c.area);
        EXPECT_EQ(widget("text")->GetArea(), (aRect16{6, 6, static_cast<u16>(c.area.width - 12), static_cast<u16>(c.textHeight)}));
    }
    // Each balloon gave the window back the script's size.
    EXPECT_EQ(window().GetWidth(), 120);
    EXPECT_EQ(window().GetHeight(), 30);
}

TEST_F(DialogHintTest, AMissingKeyShowsTheMissingKeyLine)
{
    CDialogHint hint(services);
    hint.Create();
    showAt(hint, 300, 200, 100, "abc");
    EXPECT_EQ(widget("text")->GetText(), u"String 'abc' not found!");
}

// What the mouse does in one frame, and what the balloon shows after the balloon's update.
struct Frame {
    int x, y;
    std::set<int> buttons;
    int frames;  // repeated
    bool visible;
    float alpha;
};

TEST_F(DialogHintTest, TheBalloonFadesInAndGoesOnAMoveAPressOrAfterTwentySeconds)
{
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    } const cases[] = {
        {"it fades in over a fifth of a second",
            {{300, 200, {}, 1, true, 0.3125f}, {300, 200, {}, 1, true, 0.625f}, {300, 200, {}, 1, true, 0.9375f},
             {300, 200, {}, 1, true, 1}, {300, 200, {}, 10, true, 1}}},
        {"a move of one pixel closes it in that frame", {{300, 200, {}, 3, true, 0.9375f}, {301, 200, {}, 1, false, 0.9375f}}},
        {"a press of the left button closes it", {{300, 200, {}, 1, true, 0.3125f}, {300, 200, {0}, 1, false, 0.3125f}}},
        {"a press of the right button closes it", {{300, 200, {1}, 1, false, 0}}},
        {"the middle button does not", {{300, 200, {2}, 1, true, 0.3125f}, {300, 200, {2}, 5, true, 1}}},
        {"left alone it stays 20 s", {{300, 200, {}, 319, true, 1}, {300, 200, {}, 1, false, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogHint hint(services);
        hint.Create();
        showAt(hint, 300, 200);
        EXPECT_FLOAT_EQ(window().GetAlpha(true), 0);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE(i);
            const Frame& f = c.frames[i];
            for (int n = 0; n < f.frames; ++n)
                frame(hint, f.x, f.y, f.buttons);
            EXPECT_EQ(hint.IsVisible(), f.visible);
            EXPECT_EQ(hint.GetState(), f.visible ? 2 : 1);
            EXPECT_FLOAT_EQ(window().GetAlpha(true), f.alpha);
        }
        frame(hint, 0, 0);  // the buttons up again
    }
}

TEST_F(DialogHintTest, ABalloonShowsOnlyAfterHalfASecondsRestAndNotTwiceForOnePoint)
{
    CDialogHint hint(services);
    hint.Create();
    EXPECT_FALSE(hint.CanShow(300, 200));
    frame(hint, 300, 200);  // the mouse came here: its rest starts
    for (int i = 0; i < 7; ++i)
        frame(hint, 300, 200);
    EXPECT_FLOAT_EQ(hint.GetRestTime(), 0.4375f);
    EXPECT_FALSE(hint.CanShow(300, 200));
    frame(hint, 300, 200);
    EXPECT_TRUE(hint.CanShow(300, 200));

    aSound* sound = hub.GetSoundManager()->GetSound("show_hint");
    hint.ShowAt(300, 200, 100, "ONE", "");
    const int played = sound->getChannel();
    EXPECT_NE(played, -1);
    EXPECT_FALSE(hint.CanShow(310, 200));  // visible

    frame(hint, 302, 200);  // a small move closes it
    EXPECT_FALSE(hint.IsVisible());
    EXPECT_FLOAT_EQ(hint.GetRestTime(), 0);
    for (int i = 0; i < 8; ++i)
        frame(hint, 302, 200);
    // The owner still passes the place's point: refused; another place's point is taken.
    EXPECT_FALSE(hint.CanShow(300, 200));
    EXPECT_TRUE(hint.CanShow(400, 200));
    EXPECT_EQ(sound->getChannel(), played);

    // Hidden by somebody else, the rest starts anew.
    hint.ShowAt(400, 200, 100, "ONE", "");
    EXPECT_NE(sound->getChannel(), played);
    hint.Hide();
    EXPECT_FALSE(hint.CanShow(500, 200));
}

TEST_F(DialogHintTest, WithoutItsWindowTheBalloonDoesNothing)
{
    load("Window Other\n{\nAreaRect 0 0 10 10\n}\n", "other.agui");
    GUI::Widget* gone = widget("Hint");
    gui.GetRoot()->RemoveChild(gone);
    delete gone;
    logged();
    CDialogHint hint(services);
    hint.Create();
    for (int i = 0; i < 9; ++i)
        frame(hint, 300, 200);
    ASSERT_TRUE(hint.CanShow(300, 200));
    hint.ShowAt(300, 200, 100, "ONE", "");
    EXPECT_FALSE(hint.IsVisible());
    frame(hint, 300, 200);
    EXPECT_TRUE(loggedLine("CDialogBase: window 'Hint' not found!"));
}

TEST_F(DialogHintTest, WithoutItsTextTheBalloonKeepsTheScriptsHeight)
{
    GUI::Widget* text = widget("text");
    window().RemoveChild(text);
    delete text;
    logged();
    CDialogHint hint(services);
    hint.Create();
    showAt(hint, 300, 200, 150);
    hint.ShowAt(310, 200, 150, "ONE", "");
    EXPECT_TRUE(hint.IsVisible());
    EXPECT_EQ(window().GetArea(), (aRect16{235, 168, 150, 30}));
    const game_testing::Lines lines = logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CDialogBase: widget 'text' not found in window 'Hint'!"), 1);
}

} // namespace
