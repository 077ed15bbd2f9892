// The help window over a small GUI script of its own: which page a showing puts on screen, with
// which buttons, for the lists, arrows and starts the game shows it with; its arrows turning the
// pages both ways and OK closing it, through the buttons' clicks; the window brought in front of
// a window shown after it; a script that lacks any of its widgets (logged once, in one line,
// and the rest of the window still working); and the page's picture drawn offscreen and read
// back. Then the running game's help over the demo game, in its first investigation: the pages
// of the evidence and card rooms offered as their locks say, the start page, and the player's
// click on OK taking the game back to where help was opened.
#include "spygame/model/help_screen_window.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "image_writer.h"
#include "model_fixture.h"
#include "resource_fixture.h"
#include "spygame/base/shared_resources.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/rooms_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pages = std::vector<std::uint16_t>;

constexpr u32 kHelpRed = 0xFFFF0000, kHelpGreen = 0xFF00FF00, kHelpBlue = 0xFF0000FF, kHelpBlack = 0xFF000000;

// The window as the game's scripts lay it out, in small: the three pages on top of each other,
// each a picture of one colour (How_to_play red, evidence_room green, clue_room blue), and the
// buttons under them. "Other" is a window of another screen, shown over it.
const char* const kHelpScript = R"(Window Help_screen_back
{
    AreaRect  0 0 320 240
    Visible   0
    Widget pages
    {
        AreaRect  0 0 320 200
        StaticImage How_to_play
        {
            AreaRect     100 50 40 30
            NormalImage  red:Help
        }
        StaticImage evidence_room
        {
            AreaRect     100 50 40 30
            NormalImage  green:Help
        }
        StaticImage clue_room
        {
            AreaRect     100 50 40 30
            NormalImage  blue:Help
        }
    }
    Widget buttons
    {
        AreaRect  0 200 320 40
        ImageButton button_prev
        {
            AreaRect  0 0 40 40
        }
        ImageButton button_ok
        {
            AreaRect  140 0 40 40
        }
        ImageButton button_next
        {
            AreaRect  280 0 40 40
        }
    }
}
Window Other
{
    AreaRect  0 0 320 240
}
)";

class HelpScreenTest : public game_testing::ResourceTest {
protected:
    explicit HelpScreenTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
        for (const auto& [name, colour] : {std::pair{"red", kHelpRed}, std::pair{"green", kHelpGreen}, std::pair{"blue", kHelpBlue}}) {
            const std::vector<u32> pixels(8 * 8, colour);
            write(std::string("images/") + name + ".png", ox3k_tools::encodePng(8, 8, pixels.data()));
            test.engine.images()->LoadFile("images:", std::string(name) + ".png 8888 8888", "Help");
        }
        write("gui/help.agui", kHelpScript);
        gui.load("gui:help.agui");
        gui.InitializeWidgets();
    }

    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    // The names of the pages visible with their parents, in page order ("" for none).
    std::string onScreen()
    {
        std::string names;
        for (const char* name : cHelpScreenWindow::kPageNames)
            if (GUI::Widget* page = widget(name); page && page->IsVisible())
                names += (names.empty() ? "" : ",") + std::string(name);
        return names;
    }
    // The pages of the showing in rotation order.
    std::string rotation()
    {
        std::string names;
        for (const GUI::Widget* page : help.GetShownPages())
            names += (names.empty() ? "" : ",") + page->GetName();
        return names;
    }
    // The buttons visible with their parents, as "<" (previous), "ok" and ">" (next).
    std::string buttons()
    {
        std::string shown;
        for (const auto& [name, mark] : {std::pair{"button_prev", "<"}, std::pair{"button_ok", "ok"}, std::pair{"button_next", ">"}})
            if (GUI::Widget* button = widget(name); button && button->IsVisible())
                shown += mark;
        return shown;
    }
    // The button clicked as the GUI server reports a click: its "Click" launched.
    bool click(const char* name)
    {
        GUI::MouseEventArgs args;
        args.window = widget(name);
        widget(name)->LaunchEvent("Click", args);
        return args.handled;
    }
    // The help window's lines logged since the last look.
    game_testing::Lines helpLines()
    {
        game_testing::Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("cHelpScreen", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    GUI::Server& gui{startInputAndGui()};
    cHelpScreenWindow help;

private:
    GUI::Server& startInputAndGui()
    {
        test.engine.startInput();
        return test.engine.startGui();
    }
};

TEST_F(HelpScreenTest, AShowingPutsHowToPlayFirstThenTheListedPagesAndTurnsToTheStartWhileTheArrowsShow)
{
    struct Case {
        const char* what;
        Pages pages;
        bool arrows;
        int start;
        const char* onScreen;
        const char* rotation;
        const char* buttons;
    } const cases[] = {
        {"the main menu's: no list", {}, false, 0, "How_to_play", "How_to_play", "ok"},
        {"one page never has arrows, so its start is ignored", {}, true, 2, "How_to_play", "How_to_play", "ok"},
        {"both rooms' pages from the clue page", {1, 2}, true, 2, "clue_room", "clue_room,How_to_play,evidence_room", "<ok>"},
        {"one extra page: two turns come round to the first", {1}, true, 2, "How_to_play", "How_to_play,evidence_room", "<ok>"},
        {"a start beyond the last page wraps", {1, 2}, true, 4, "evidence_room", "evidence_room,clue_room,How_to_play", "<ok>"},
        {"the largest start wraps as well", {1, 2}, true, INT_MAX, "evidence_room", "evidence_room,clue_room,How_to_play",
            "<ok>"},
        {"arrows hidden: the start is ignored", {1, 2}, false, 2, "How_to_play", "How_to_play,evidence_room,clue_room", "ok"},
        {"the pages in the order given", {2, 1}, true, 1, "clue_room", "clue_room,evidence_room,How_to_play", "<ok>"},
        {"an index without a page is left out", {2, 7, 1}, true, 0, "How_to_play", "How_to_play,clue_room,evidence_room",
            "<ok>"},
        {"a start below 0 stays on the first page", {1, 2}, true, -3, "How_to_play", "How_to_play,evidence_room,clue_room",
            "<ok>"},
        {"a page listed twice comes twice", {1, 1}, true, 2, "evidence_room", "evidence_room,How_to_play,evidence_room", "<ok>"},
    };
    help.Init(gui);
    EXPECT_FALSE(help.IsVisible());
    // Each showing starts afresh from whatever the one before left on screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        help.Show(c.pages, c.arrows, c.start);
        EXPECT_TRUE(help.IsVisible());
        EXPECT_EQ(onScreen(), c.onScreen);
        EXPECT_EQ(rotation(), c.rotation);
        EXPECT_EQ(buttons(), c.buttons);
    }
    EXPECT_EQ(helpLines(), game_testing::Lines{});
}

TEST_F(HelpScreenTest, TheArrowsTurnThePagesBothWaysAndOkClosesTheWindow)
{
    help.Init(gui);
    help.Show({1, 2}, true, 2);
    ASSERT_EQ(onScreen(), "clue_room");
    EXPECT_TRUE(click("button_next"));
    EXPECT_EQ(onScreen(), "How_to_play");
    EXPECT_TRUE(click("button_prev"));
    EXPECT_EQ(onScreen(), "clue_room");
    EXPECT_TRUE(click("button_prev"));
    EXPECT_EQ(onScreen(), "evidence_room");
    EXPECT_TRUE(click("button_prev"));
    EXPECT_EQ(onScreen(), "How_to_play");
    EXPECT_EQ(rotation(), "How_to_play,evidence_room,clue_room");

    // OK hides the window; the page stays where it was for whoever looks.
    EXPECT_TRUE(click("button_ok"));
    EXPECT_FALSE(help.IsVisible());
    EXPECT_FALSE(widget("Help_screen_back")->IsVisible(true));
    EXPECT_TRUE(widget("How_to_play")->IsVisible(true));

    // With one page the arrows have nothing to turn (were they clicked anyway).
    help.Show({}, true, 0);
    EXPECT_FALSE(help.OnNext(GUI::EventArgs{}));
    EXPECT_FALSE(help.OnPrev(GUI::EventArgs{}));
    EXPECT_EQ(onScreen(), "How_to_play");
    EXPECT_EQ(rotation(), "How_to_play");
}

TEST_F(HelpScreenTest, AShowingBringsTheWindowInFrontOfWindowsShownAfterIt)
{
    help.Init(gui);
    GUI::Widget* window = widget("Help_screen_back");
    widget("Other")->BringToFront();
    ASSERT_NE(gui.GetRoot()->GetZOrder().back(), window);
    help.Show({}, false, 0);
    EXPECT_EQ(gui.GetRoot()->GetZOrder().back(), window);
}

TEST_F(HelpScreenTest, AScriptThatLacksWidgetsIsLoggedOnceAndTheRestOfTheWindowWorks)
{
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        const char* line;  // the one line Init logs
        bool visible;      // after Show({1, 2}, arrows, start 2)
        const char* onScreen;
        const char* rotation;
        const char* buttons;
    } const cases[] = {
        {"no window", {"Help_screen_back"}, "cHelpScreen: window \"Help_screen_back\" not found; help is not shown", false, "",
            "", ""},
        {"no pages", {"pages"}, "cHelpScreen: window \"Help_screen_back\" lacks \"pages\"; help goes on without them", true, "",
            "", "ok"},
        {"no buttons: no next arrow to turn to the start", {"buttons"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"buttons\"; help goes on without them", true, "How_to_play",
            "How_to_play,evidence_room,clue_room", ""},
        {"no next arrow", {"button_next"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"button_next\"; help goes on without them", true, "How_to_play",
            "How_to_play,evidence_room,clue_room", "<ok"},
        {"no previous arrow", {"button_prev"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"button_prev\"; help goes on without them", true, "clue_room",
            "clue_room,How_to_play,evidence_room", "ok>"},
        {"no OK", {"button_ok"}, "cHelpScreen: window \"Help_screen_back\" lacks \"button_ok\"; help goes on without them",
            true, "clue_room", "clue_room,How_to_play,evidence_room", "<>"},
        {"no first page", {"How_to_play"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"How_to_play\"; help goes on without them", true, "evidence_room",
            "evidence_room,clue_room", "<ok>"},
        {"no evidence page", {"evidence_room"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"evidence_room\"; help goes on without them", true, "How_to_play",
            "How_to_play,clue_room", "<ok>"},
        {"two missing, in one line", {"button_prev", "clue_room"},
            "cHelpScreen: window \"Help_screen_back\" lacks \"button_prev\", \"clue_room\"; help goes on without them", true,
            "How_to_play", "How_to_play,evidence_room", "ok>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<GUI::Widget*, GUI::Widget*>> taken;  // widget, parent
        for (const char* name : c.removed) {
            GUI::Widget* found = widget(name);
            ASSERT_NE(found, nullptr);
            taken.emplace_back(found, found->GetParent());
            found->GetParent()->RemoveChild(found);
        }
        {
            cHelpScreenWindow partial;
            partial.Init(gui);
            EXPECT_EQ(helpLines(), game_testing::Lines{c.line});
            partial.Show({1, 2}, true, 2);
            EXPECT_EQ(partial.IsVisible(), c.visible);
            for (int i = 0; i < 2; ++i) {
                partial.OnNext(GUI::EventArgs{});
                partial.OnPrev(GUI::EventArgs{});
            }
            EXPECT_EQ(onScreen(), c.onScreen);
            std::string names;
            for (const GUI::Widget* page : partial.GetShownPages())
                names += (names.empty() ? "" : ",") + page->GetName();
            EXPECT_EQ(names, c.rotation);
            EXPECT_EQ(buttons(), std::string(c.buttons));
            EXPECT_TRUE(partial.OnOk(GUI::EventArgs{}));
            EXPECT_FALSE(partial.IsVisible());
            // Nothing more is said after Init.
            EXPECT_EQ(helpLines(), game_testing::Lines{});
        }
        for (const auto& [found, parent] : taken)
            parent->AddChild(found);
        widget("Help_screen_back")->SetVisible(false);
    }
}

// Drawn for real: the page on screen is the one whose picture shows where the pages lie.
class HelpScreenDrawTest : public HelpScreenTest {
protected:
    HelpScreenDrawTest()
        : HelpScreenTest(testing_support::TestVideo::Offscreen)
    {
    }
    ~HelpScreenDrawTest() override { endDraw(); }

    // The colour drawn in the middle of the pages' place.
    u32 drawnPage()
    {
        aGraphServer& graph = test.graph();
        endDraw();
        graph.clearColor = kHelpBlack;
        graph.beginScene();
        gui.Render();
        return graph.device().readBackBuffer(120, 65, 1, 1)[0] | 0xFF000000;
    }
    void endDraw()
    {
        if (test.graph().isInScene())
            test.graph().endScene();
    }
};

TEST_F(HelpScreenDrawTest, ThePictureOfThePageOnScreenIsDrawnAndNothingOnceClosed)
{
    help.Init(gui);
    EXPECT_EQ(drawnPage(), kHelpBlack);
    help.Show({1, 2}, true, 2);
    EXPECT_EQ(drawnPage(), kHelpBlue);
    help.OnNext(GUI::EventArgs{});
    EXPECT_EQ(drawnPage(), kHelpRed);
    help.OnPrev(GUI::EventArgs{});
    help.OnPrev(GUI::EventArgs{});
    EXPECT_EQ(drawnPage(), kHelpGreen);
    help.OnOk(GUI::EventArgs{});
    EXPECT_EQ(drawnPage(), kHelpBlack);
}

// The running game with the game's own investigation, in the first investigation of the demo
// game, whose evidence room and card room both exist.
class RunningGameHelpTest : public game_testing::RunningGameTest {
protected:
    RunningGameHelpTest()
    {
        make();
        QueueSharedResources(*hub, false);
        setUp();
        enterTheFirstInvestigation();
    }
    CInvDockets& evidenceRoom() { return dynamic_cast<CInvDockets&>(*running->GetRoomsManager().FindRoom("InvDockets")); }
    CInvCards& cardRoom() { return dynamic_cast<CInvCards&>(*running->GetRoomsManager().FindRoom("InvCards")); }
    std::string rotation()
    {
        std::string names;
        for (const GUI::Widget* page : running->GetHelpWindow().GetShownPages())
            names += (names.empty() ? "" : ",") + page->GetName();
        return names;
    }
    std::string onScreen()
    {
        const std::vector<GUI::Widget*>& shown = running->GetHelpWindow().GetShownPages();
        return shown.empty() || !shown.front()->IsVisible() ? "" : shown.front()->GetName();
    }
};

TEST_F(RunningGameHelpTest, HelpOffersThePageOfEachRoomThatIsNotLockedAndGoesBackToPlayOnOk)
{
    auto& game = dynamic_cast<CMarnothInvestigation&>(running->GetInvestigation());
    ASSERT_EQ(game.GetEvidenceRoom(), &evidenceRoom());
    ASSERT_EQ(game.GetCardRoom(), &cardRoom());
    struct Case {
        bool evidenceLocked, cardsLocked;
        int start;
        const char* rotation;
        const char* onScreen;
    } const cases[] = {
        {true, true, 0, "How_to_play", "How_to_play"},
        {false, true, 1, "evidence_room,How_to_play", "evidence_room"},
        {true, false, 1, "clue_room,How_to_play", "clue_room"},
        {false, false, 2, "clue_room,How_to_play,evidence_room", "clue_room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.evidenceLocked ? "evidence locked, " : "evidence open, ") +
                     (c.cardsLocked ? "cards locked" : "cards open"));
        evidenceRoom().m_albumEmpty = c.evidenceLocked;
        cardRoom().m_albumEmpty = c.cardsLocked;
        running->ShowHelp(c.start);
        EXPECT_EQ(running->GetState(), CRunningGame::kHelp);
        EXPECT_EQ(running->GetHelpReturnState(), CRunningGame::kPlaying);
        EXPECT_TRUE(running->GetHelpScreen()->IsVisible());
        EXPECT_EQ(rotation(), c.rotation);
        EXPECT_EQ(onScreen(), c.onScreen);
        // Help stays until the player clicks its OK: play goes on from where it was.
        EXPECT_EQ(frame(), CRunningGame::kHelp);
        click(*widget("button_ok"));
        EXPECT_FALSE(running->GetHelpScreen()->IsVisible());
        EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
        EXPECT_EQ(frame(), CRunningGame::kPlaying);
    }
}

} // namespace
