// The demo game's panel as the game's home folder holds it: "gui:index.agui" (read after the
// loading screen's script, as the game reads it) builds every widget the panel looks up with
// its pictures, font and texts, and the panel drawn offscreen on the game's 1024 x 768 screen
// shows a notepad whose found group is struck out, under a message sliding in and a balloon; a
// Continue cleared in the albums draws nothing; the comic window's buttons read on the page.
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "data_faults.h"
#include "play_screen.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/dialog_hint.h"
#include "spygame/interface/dialog_message.h"
#include "spygame/interface/scene_player.h"
#include "spygame/interface/spy_game_panel.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;

class DemoPanelTest : public ::testing::Test {
protected:
    DemoPanelTest()
    {
        game_testing::loadPlayScreenResources(engine(), kHome);
        game_testing::readPlayScreenScripts(gui);
        panel.Create();
    }
    ~DemoPanelTest() override
    {
        if (test.graph().isInScene())
            test.graph().endScene();
        file_closeArchives();
    }

    aEngine& engine() { return test.engine; }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }
    u32 pixel(int x, int y) { return test.graph().device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000; }
    // The GUI drawn over black: the pixels of the rectangle.
    std::vector<u32> drawnIn(const aRect16& r)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFF000000;
        graph.setTextureFilter(false);
        graph.beginScene();
        gui.Render();
        std::vector<u32> pixels = graph.device().readBackBuffer(r.x, r.y, r.width, r.height);
        graph.endScene();
        return pixels;
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    CMarnothDialogSpyGamePanel panel{services};

private:
    GUI::Server& start()
    {
        engine().openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        engine().startResources();
        engine().startInput();
        return engine().startGui();
    }
    std::size_t m_seen = 0;
};

TEST_F(DemoPanelTest, TheScriptHoldsEveryWidgetOfThePanelWithItsPictures)
{
    EXPECT_EQ(faults(), Lines{});
    // Each picture of the panel and every button's strip of five looks found its image.
    for (const char* name : {"GamePanel", "BlockWidget", "BlockInventory"}) {
        const auto* picture = dynamic_cast<const GUI::StaticImage*>(widget(name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_NE(picture->GetNormalImage(), nullptr) << name;
    }
    aImageManager& images = *engine().images();
    for (const char* name : {"Back", "Solve", "Hints", "Evidences", "Clues", "Map", "Menu", "ArrowLeft", "ArrowRight",
             "Continue", "BonusConfirm_button"}) {
        const aImage* strip = images.GetImage(widget(name)->Get("image"));
        ASSERT_NE(strip, nullptr) << name;
        EXPECT_EQ(strip->height() % 5, 0) << name;
        EXPECT_EQ(strip->height() / 5, widget(name)->GetHeight()) << name;
        EXPECT_EQ(strip->width(), widget(name)->GetWidth()) << name;
    }
    // The positions the find lists and overlays are placed by are screen positions.
    for (const char* name : {"SpyGameInterface", "GamePanel"}) {
        EXPECT_EQ(widget(name)->GetX(), 0) << name;
        EXPECT_EQ(widget(name)->GetY(), 0) << name;
    }
    EXPECT_EQ(widget("PersonagesNotepads")->GetChild("Orvek", false)->GetX(), 0);
    EXPECT_EQ(widget("PersonagesNotepads")->GetChild("Orvek", false)->GetY(), 0);

    panel.SetPersonage("Orvek");
    panel.SetLevelNumber(1, "StoppedClock");
    EXPECT_EQ(faults(), Lines{});
    EXPECT_EQ(panel.GetCurrentPersonage(), "Orvek");
    EXPECT_EQ(widget("LevelNumber")->GetText(), u"Investigation 1");
    EXPECT_EQ(widget("LevelName")->GetText(), u"The Stopped Clock");
    EXPECT_EQ(widget("HintsCount")->GetText(), u"1");
    EXPECT_EQ(panel.GetPrefixChar(), u'\u2013');

    // The rooms start right of the panel's column, and the panel's window leaves them to
    // whatever is shown over them: no widget of the panel takes a point of the room.
    EXPECT_TRUE(panel.HitTest(178, 767));
    EXPECT_FALSE(panel.HitTest(179, 300));
    panel.Show();
    widget("BackBtnPanel")->SetVisible(true);
    for (const auto& [x, y] : {std::pair{179, 0}, std::pair{500, 300}, std::pair{200, 720}, std::pair{1023, 767}}) {
        const GUI::Widget* hit = gui.GetRoot()->GetChildAt(x, y, true, true);
        for (; hit; hit = hit->GetParent())
            EXPECT_NE(hit->GetName(), "SpyGameInterface") << x << "," << y;
    }
    const aRect16 inventory = panel.GetInventoryArea();
    EXPECT_EQ((std::vector<int>{inventory.x, inventory.y, inventory.width, inventory.height}), (std::vector<int>{22, 684, 135, 72}));
}

// The hints' badge holds the most hints the panel counts on one line, inside the Hints button's
// frame and clear of its magnifier's handle (the button's lower left quarter), as it holds one.
TEST_F(DemoPanelTest, TheHintsBadgeHoldsTheMostHintsOnOneLineInsideTheButton)
{
    panel.Show();
    auto* badge = dynamic_cast<GUI::StaticText*>(widget("HintsCount"));
    GUI::Widget* button = widget("Hints");
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(button, nullptr);
    constexpr int kFrame = 3;  // the brass rim of the button's picture
    const aRect16 inside{static_cast<i16>(button->GetAbsoluteX() + kFrame), static_cast<i16>(button->GetAbsoluteY() + kFrame),
        static_cast<u16>(button->GetWidth() - 2 * kFrame), static_cast<u16>(button->GetHeight() - 2 * kFrame)};
    for (const int hints : {1, 42, CDialogSpyGamePanel::kMaxHints}) {
        SCOPED_TRACE(hints);
        panel.SetHintsCount(hints);
        gui.Update(0);
        EXPECT_EQ(badge->GetText(), a_1251_to_wide(std::to_string(hints)));
        (void)badge->GetTextHeight();
        const GUI::TextLayout& digits = badge->GetLayout();
        ASSERT_EQ(digits.GetLineCount(), 1u);
        // Where the digits stand on the screen.
        const float left = static_cast<float>(badge->GetAbsoluteX()) + digits.GetWord(0).x;
        const float right = left + digits.GetTextWidth();
        const float top = static_cast<float>(badge->GetAbsoluteY()) + (badge->GetHeight() - digits.GetTextHeight()) / 2;
        EXPECT_GE(left, inside.x + inside.width / 2.0f - 12);
        EXPECT_LE(right, static_cast<float>(inside.x + inside.width));
        EXPECT_GE(top, static_cast<float>(inside.y));
        EXPECT_LE(top + digits.GetTextHeight(), static_cast<float>(inside.y + inside.height));
    }
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DemoPanelTest, TheNotepadStrikesOutAFoundGroupThroughItsBullet)
{
    const std::string texts = "task = \"Find out what stopped the clocks.\"\nkey_1 = \"a key\"\nring = \"a ring\"\n";
    engine().locale().parseText(texts.c_str(), static_cast<u32>(texts.size()), "case.txt", "case");
    const std::vector<CFindItemsGroup> list = {{"key", {{"k", 1}}, 0}, {"", {{"ring", 0}}, 1}};
    panel.SetPersonage("Orvek");
    panel.SetInvestigationTaskText("task", &list, "case");
    panel.Show();
    ASSERT_EQ(faults(), Lines{});

    GUI::Widget* text = widget("PersonagesNotepads")->GetChild("Orvek", false)->GetChild("text", false);
    const aVector2 start = panel.SetNotepadText(text, "task", "case");
    aFont* note = gui.GetFont("note");
    ASSERT_NE(note, nullptr);
    CStrikeHeights strikes;
    const int row = strikes.Get(*note, panel.GetPrefixChar());
    ASSERT_GT(row, 0);

    aGraphServer& graph = test.graph();
    graph.clearColor = 0xFF000000;
    graph.beginScene();
    graph.setTextureFilter(false);
    gui.Render();
    const int x = static_cast<int>(start.x), y = static_cast<int>(start.y);
    // The stroke: black across the text widget's width, through the bullet, on the page.
    for (const int at : {x + 2, x + 100, x + text->GetWidth() - 2})
        EXPECT_EQ(pixel(at, y + row), 0xFF000000u) << at;
    EXPECT_GT(pixel(x + 100, y + row - 1) >> 16 & 0xFF, 150u) << "the notepad's paper above the stroke";
    // The unfound line below it is not struck: one line of text and the gap under it.
    const int next = y + static_cast<int>(note->getFontHeight()) + 3;
    EXPECT_GT(pixel(x + 100, next + row) >> 16 & 0xFF, 150u) << "the notepad's paper";
}

// The play screen's dialogs drawn together: the panel's notepad with a struck-out group, the
// message a little over half-way up from the bottom edge and fading in with its slide, and a
// balloon over a point of the room, each where its rules put it.
TEST_F(DemoPanelTest, AMessageSlidingInAndABalloonOverTheNotepad)
{
    CDialogMessage message{services};
    CDialogHint hint{services};
    message.Create();
    hint.Create();
    const std::string texts = "task = \"Find out what stopped the clocks.\"\nkey_1 = \"a key\"\nring = \"a ring\"\n";
    engine().locale().parseText(texts.c_str(), static_cast<u32>(texts.size()), "case.txt", "case");
    const std::vector<CFindItemsGroup> list = {{"key", {{"k", 1}}, 0}, {"", {{"ring", 0}}, 1}};
    panel.SetPersonage("Orvek");
    panel.SetInvestigationTaskText("task", &list, "case");
    panel.Show();
    GUI::Widget* text = widget("PersonagesNotepads")->GetChild("Orvek", false)->GetChild("text", false);
    const aVector2 start = panel.SetNotepadText(text, "task", "case");

    // The play screen: the loading screen's window is out of the way.
    widget("LoadingScreen")->SetVisible(false);
    const float dt = 1.0f / 16;
    message.ShowText("msg_case_opened", "");
    for (int frame = 0; frame < 3; ++frame)
        message.Update(dt);
    ASSERT_EQ(message.GetSlide(), 3 * 3 * dt);
    // Its place in the script is y 600; out of sight it stands at the screen's height.
    const aRect16 sliding = message.GetRect();
    EXPECT_EQ(sliding.y, static_cast<int>(768 - (768 - 600) * 0.5625f));

    // The mouse rests for more than half a second.
    for (int frame = 0; frame < 10; ++frame)
        hint.Update(dt);
    ASSERT_TRUE(hint.CanShow(600, 300));
    hint.ShowAt(600, 300, 200, "hint_clockshop", "");
    for (int frame = 0; frame < 4; ++frame)
        hint.Update(dt);
    ASSERT_TRUE(hint.IsVisible());
    EXPECT_EQ(hint.GetFade(), 1.0f);
    const aRect16 balloon = hint.GetRect();
    EXPECT_EQ(balloon.y + balloon.height, 300 - 2);
    EXPECT_EQ(balloon.x, 600 - balloon.width / 2);
    ASSERT_EQ(faults(), Lines{});

    aGraphServer& graph = test.graph();
    graph.clearColor = 0xFF000000;
    const auto draw = [&] {
        graph.beginScene();
        graph.setTextureFilter(false);
        gui.Render();
    };
    const auto brightness = [](u32 argb) { return (argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF); };
    draw();
    // The notepad's found group is struck through.
    aFont* note = gui.GetFont("note");
    ASSERT_NE(note, nullptr);
    CStrikeHeights strikes;
    const int row = strikes.Get(*note, panel.GetPrefixChar());
    EXPECT_EQ(pixel(static_cast<int>(start.x) + 100, static_cast<int>(start.y) + row), 0xFF000000u);
    // The message's frame starts at its sliding place, with nothing above it.
    const int column = sliding.x + sliding.width / 2;
    const u32 fading = pixel(column, sliding.y + 2);
    EXPECT_GT(brightness(fading), 0u);
    EXPECT_EQ(pixel(column, sliding.y - 2), 0xFF000000u);
    // The balloon stands over the point, above the room's black.
    EXPECT_GT(brightness(pixel(balloon.x + 2, balloon.y + balloon.height / 2)), 0u);
    EXPECT_EQ(pixel(balloon.x - 2, balloon.y + balloon.height / 2), 0xFF000000u);
    EXPECT_EQ(pixel(600, 300 + 8), 0xFF000000u);
    graph.endScene();

    // Fully in, the message stands at its place at full strength: brighter than half-way.
    for (int frame = 0; frame < 3; ++frame)
        message.Update(dt);
    EXPECT_EQ(message.GetRect().y, 600);
    draw();
    EXPECT_GT(brightness(pixel(column, 600 + 2)), brightness(fading));
    EXPECT_EQ(faults(), Lines{});
}


// In the albums the game leaves Continue up but clear (its alpha 0), to come back as it was once
// the player leaves them: nothing of it is drawn there, its caption no more than its picture, so
// nothing stands on the panel where it is; out of the albums it shows whole again, its caption
// with it, however often the albums cleared it.
TEST_F(DemoPanelTest, AContinueClearedInTheAlbumsDrawsNothingItsCaptionNeither)
{
    widget("LoadingScreen")->SetVisible(false);
    panel.SetPersonage("Mira");
    panel.Show();
    const aRect16 button = widget("Continue")->GetAbsoluteRect();
    const auto drawn = [&] { return drawnIn(button); };
    panel.ShowContinueButton(false);
    const std::vector<u32> without = drawn();
    panel.ShowContinueButton(true);
    const std::vector<u32> shown = drawn();
    EXPECT_NE(shown, without);
    panel.SetContinueButtonTransparent(true);
    EXPECT_TRUE(panel.IsContinueButtonTransparent());
    EXPECT_TRUE(panel.IsContinueButtonVisible());
    EXPECT_EQ(drawn(), without);
    panel.SetContinueButtonTransparent(true);
    EXPECT_EQ(drawn(), without);
    panel.SetContinueButtonTransparent(false);
    EXPECT_FALSE(panel.IsContinueButtonTransparent());
    EXPECT_EQ(drawn(), shown);
    EXPECT_EQ(faults(), Lines{});
}

// The comic window over the intro's first page: the words of its Skip and Next read on the page
// whether the buttons show or have faded out while the reader rests, many of their pixels
// standing well apart from what lies under them (the button's plate, or the page's paper once
// the plate has faded).
TEST_F(DemoPanelTest, TheComicsSkipAndNextReadOnThePageShownOrFadedOut)
{
    widget("LoadingScreen")->SetVisible(false);
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    ScenePlayer player(services, profiles);
    player.Create();
    player.PlayScene("language:Comics/", "intro", true, "", "");
    // Four seconds without input: the page faded in, the buttons faded out after their two.
    for (int i = 0; i < 40; ++i)
        player.Update(0.1f);
    ASSERT_EQ(player.GetShownPage(), 0);
    for (const char* name : {"skip", "next"}) {
        SCOPED_TRACE(name);
        GUI::Widget* button = widget("Comics")->GetChild(name, true);
        ASSERT_TRUE(button->IsVisible(true));
        ASSERT_EQ(button->GetAlpha(true), 0.0f);
        const aRect16 r = button->GetAbsoluteRect();
        const std::u16string caption = button->GetText();
        ASSERT_FALSE(caption.empty());
        for (const float alpha : {0.0f, 1.0f}) {
            SCOPED_TRACE(alpha);
            button->SetAlpha(alpha);
            const std::vector<u32> with = drawnIn(r);
            button->SetText(u"");
            const std::vector<u32> without = drawnIn(r);
            button->SetText(caption);
            int standing = 0;
            for (std::size_t i = 0; i < with.size(); ++i) {
                int most = 0;
                for (const int shift : {0, 8, 16})
                    most = std::max(most, std::abs(static_cast<int>(with[i] >> shift & 0xFF) - static_cast<int>(without[i] >> shift & 0xFF)));
                standing += most >= 100 ? 1 : 0;
            }
            EXPECT_GT(standing, 40);
        }
    }
    EXPECT_EQ(faults(), Lines{});
}

// The body of every dialog of the play screen is opaque: two points of it, inside its frame's
// rim and clear of its widgets, show the same over a black room and over a white one, so that
// nothing of the room, of a dialog under it or of a message shows through.
TEST_F(DemoPanelTest, EveryDialogsBodyHidesWhatIsBehindIt)
{
    widget("LoadingScreen")->SetVisible(false);
    // The window, and its descendant whose frame is the dialog's body (none: the window's own).
    const std::pair<const char*, const char*> bodies[] = {{"InGameMenu", nullptr}, {"ConfirmSaveExit", nullptr},
        {"SolveConfirm", nullptr}, {"BonusConfirm", nullptr}, {"MessageMultiClick", nullptr},
        {"MessageOutOfTime", nullptr}, {"LocFinish", nullptr}, {"SearchFinish", nullptr}, {"PickItem", nullptr},
        {"PersonagesHelp", nullptr}, {"EventForItem", nullptr}, {"ItemIdent", "DialogWindow"},
        {"PhoneCall", "DialogWindow"}, {"InvCard", nullptr}, {"InvCardInCluesRoom", nullptr}, {"InvEvidence", "panel"},
        {"InvEvidenceInCluesRoom", "panel"}};
    aGraphServer& graph = test.graph();
    graph.setTextureFilter(false);
    for (const auto& [name, part] : bodies) {
        SCOPED_TRACE(name);
        GUI::Widget* window = widget(name);
        ASSERT_NE(window, nullptr);
        GUI::Widget* body = part ? window->GetChild(part, true) : window;
        ASSERT_NE(body, nullptr);
        window->SetVisible(true);
        window->BringToFront();
        const aRect16 area = body->GetAbsoluteRect();
        const std::pair<int, int> points[] = {{area.x + 14, area.y + 14}, {area.x + area.width / 2, area.y + area.height - 14}};
        std::vector<u32> seen;
        for (const u32 behind : {0xFF000000u, 0xFFFFFFFFu}) {
            graph.clearColor = behind;
            graph.beginScene();
            gui.Render();
            for (const auto& [x, y] : points)
                seen.push_back(pixel(x, y));
            graph.endScene();
        }
        window->SetVisible(false);
        EXPECT_EQ(seen[0], seen[2]) << "the body's top left";
        EXPECT_EQ(seen[1], seen[3]) << "the body's foot";
    }
    EXPECT_EQ(faults(), Lines{});
}

} // namespace
