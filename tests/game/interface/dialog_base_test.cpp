// The dialog base: the owner's polling protocol over a scripted window, the localized text, the
// subscriptions' lifetime, and windows or widgets that the scripts lack.
#include "dialog_fixture.h"

#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/gfx/a_image_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game_testing::DialogTest;

// A dialog in the shape of every game dialog: window "Dlg", "BeginRender" -> 2, "Ok" -> 3,
// "Cancel" -> 4.
class TestDialog : public CDialogBase {
public:
    using CDialogBase::CDialogBase;
    // The state is 0 before Create and 1 after it; Show then gives 2 and a click the button's
    // code. The window has to be found first, since the widgets are looked up inside it.
    void Create() override
    {
        // A second call returns here, so the lookups and subscriptions are not repeated and a
        // state of 2 stays 2, as in the case "CSC".
        if (GetState() != 0)
            return;
        if (GUI::Widget* window = FindWindow("Dlg")) {
            window->SetNotifyRender(true);
            // Each draw of the window overwrites a click's code with 2, so an owner has to read
            // the code between the update and the draw.
            SubscribeButton(window, "BeginRender", 2);
        }
        SubscribeButton(FindWidget("Ok"), "Click", 3);
        SubscribeButton(FindWidget("Cancel"), "Click", 4);
        CDialogBase::Create();
    }
    using CDialogBase::GetWindow;
};

// Ok at (110..160, 110..130) and Cancel at (210..260, 110..130) on the screen.
const char* const kScript =
    "Window Outer\n{\nAreaRect 0 0 640 480\n"
    "  Window Dlg\n  {\n  AreaRect 100 100 300 200\n"
    "    StyleButton Ok\n    {\n    AreaRect 10 10 50 20\n    }\n"
    "    StyleButton Cancel\n    {\n    AreaRect 110 10 50 20\n    }\n"
    "    StaticText text\n    {\n    AreaRect 10 50 280 40\n    }\n"
    "    StaticImage NPC\n    {\n    AreaRect 10 100 64 64\n    }\n"
    "  }\n}\n";

class DialogBaseTest : public DialogTest {
protected:
    void SetUp() override { load(kScript); }
    // The dialogs' own lines logged since the last look at the log.
    game_testing::Lines dialogLines()
    {
        game_testing::Lines lines;
        // rfind from position 0 can match only at index 0, so this keeps the lines that start with
        // the class name and drops what other code logged.
        for (const std::string& line : logged())
            if (line.rfind("CDialogBase", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

// One step of an owner's frame loop and what GetState and IsVisible give after it.
struct ProtocolCase {
    const char* name;
    // C Create, S Show, H Hide, o a click on Ok, c a click on Cancel, d the GUI drawn, f a
    // frame without input.
    const char* steps;
    std::vector<int> states;  // after each step
    // Indexed with the same i as states, so it needs one character for each step.
    const char* visible;      // after each step: 1 visible, 0 not
};

// Each case replays its steps on a new dialog and compares state and visibility after every one.
// In "CSod" the states run 1 created, 2 shown, 3 by the click on Ok, and back to 2 when the draw
// launches "BeginRender".
TEST_F(DialogBaseTest, OwnersSeeAClickFromTheUpdateThatLaunchesItUntilTheNextDraw)
{
    const ProtocolCase cases[] = {
        {"a created dialog starts hidden", "C", {1}, "0"},
        {"a click is read in the frame of the update", "CSo", {1, 2, 3}, "011"},
        {"each button its own code", "CSc", {1, 2, 4}, "011"},
        {"a frame without a draw keeps the code", "CSof", {1, 2, 3, 3}, "0111"},
        {"the next draw takes the code away", "CSod", {1, 2, 3, 2}, "0111"},
        {"a later click replaces a code not read", "CSoc", {1, 2, 3, 4}, "0111"},
        {"read, then hidden: 1", "CSoH", {1, 2, 3, 1}, "0110"},
        {"Show after a code: 2", "CSoS", {1, 2, 3, 2}, "0111"},
        {"before Create, Show and Hide do nothing", "SHS", {0, 0, 0}, "111"},
        {"a second Create does nothing", "CSC", {1, 2, 2}, "011"},
        {"a hidden dialog takes no clicks", "Co", {1, 1}, "00"},
        {"a hidden dialog is not drawn", "CSHd", {1, 2, 1, 1}, "0100"},
    };
    for (const ProtocolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and the one before may have left it hidden, while "SHS"
        // expects it visible throughout, because Show and Hide leave it alone before Create.
        widget("Dlg")->SetVisible(true);  // as the script made it
        TestDialog dialog(services);
        const std::string steps = c.steps;
        ASSERT_EQ(steps.size(), c.states.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
            case 'C': dialog.Create(); break;
            case 'S': dialog.Show(); break;
            case 'H': dialog.Hide(); break;
            // click runs three frames and the button's event is launched in the last one's update,
            // so the code can be read right after it.
            case 'o': click(120, 115); break;
            case 'c': click(220, 115); break;
            case 'd': draw(); break;
            case 'f': frame(0, 0); break;
            }
            EXPECT_EQ(dialog.GetState(), c.states[i]) << "after step " << i;
            EXPECT_EQ(widget("Dlg")->IsVisible(true), c.visible[i] == '1') << "after step " << i;
        }
        // Moves the pointer off the buttons while this case's dialog still exists, so that the
        // next case starts with no button under the mouse.
        frame(0, 0);
    }
}

TEST_F(DialogBaseTest, IsVisibleIsTheWindowsOwnFlagWhateverItsAncestors)
{
    TestDialog dialog(services);
    dialog.Create();
    widget("Outer")->SetVisible(false);
    dialog.Show();
    EXPECT_TRUE(dialog.IsVisible());
    // With false the ancestors count too: the window's own flag is set, but the hidden Outer makes
    // the answer false.
    EXPECT_FALSE(widget("Dlg")->IsVisible(false));
    dialog.Hide();
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetRect(), (aRect16{100, 100, 300, 200}));
}

TEST_F(DialogBaseTest, ShowBringsTheWindowToTheFrontOfItsParent)
{
    load("Window Other\n{\nAreaRect 0 0 10 10\n}\n", "other.agui");
    TestDialog dialog(services);
    dialog.Create();
    // The back of the order is the front of the screen: Other, loaded later, lies over Outer among
    // the root's children.
    ASSERT_NE(gui.GetRoot()->GetZOrder().back(), widget("Outer"));
    widget("Other")->SetParent(widget("Outer"));  // a sibling drawn over the dialog
    ASSERT_EQ(widget("Outer")->GetZOrder().back(), widget("Other"));
    dialog.Show();
    EXPECT_EQ(widget("Outer")->GetZOrder().back(), widget("Dlg"));
}

// The group is part of the lookup: "NOTE" is found in "Clues" but not with the empty group. A
// missing key gives a line that names the key, instead of an empty text.
TEST_F(DialogBaseTest, TextsFromTheTablesOrTheMissingKeyLine)
{
    texts("GREETING = \"Good evening\"\n");
    texts("NOTE = \"A note\"\n", "Clues");
    struct Case {
        const char* key;
        const char* group;
        std::u16string text;
    } const cases[] = {
        {"GREETING", "", u"Good evening"},
        {"NOTE", "Clues", u"A note"},
        {"abc", "", u"String 'abc' not found!"},
        {"NOTE", "", u"String 'NOTE' not found!"},
        {"\xC4\xE0", "", u"String '\u0414\u0430' not found!"},  // a Windows-1251 key
    };
    TestDialog dialog(services);
    dialog.Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dialog.SetTextFromTable(c.key, c.group);
        EXPECT_EQ(widget("text")->GetText(), c.text);
    }
}

TEST_F(DialogBaseTest, TheNpcImageIsShownWholeAndNullShowsNone)
{
    png("images/face.png", 8, 4);
    hub.GetImageManager()->LoadFile(dir / "images/", "face.png 8888 8888", "");
    aImage* face = hub.GetImageManager()->GetImage("face");
    ASSERT_NE(face, nullptr);
    TestDialog dialog(services);
    dialog.Create();
    auto* npc = dynamic_cast<GUI::StaticImage*>(widget("NPC"));
    ASSERT_NE(npc, nullptr);
    dialog.SetNpcImage(face);
    ASSERT_NE(npc->GetNormalImage(), nullptr);
    // The rectangle is the whole 8 x 4 image, not the 64 x 64 area of the widget.
    EXPECT_EQ(npc->GetNormalRect(), (aRect16{0, 0, 8, 4}));
    dialog.SetNpcImage(nullptr);
    EXPECT_EQ(npc->GetNormalImage(), nullptr);
}

TEST_F(DialogBaseTest, ANameKeepsItsFirstCodeAndUnknownEventsStayDead)
{
    TestDialog dialog(services);
    dialog.Create();
    dialog.Show();
    // Create has already bound Ok to 3, so 9 is refused, and the click further down still gives 3.
    EXPECT_FALSE(dialog.SubscribeButton(widget("Ok"), "Click", 9));
    EXPECT_FALSE(dialog.SubscribeButton(nullptr, "Click", 9));
    logged();
    // True although the event does not exist: the name "text" had no code yet, and the missing
    // event is just logged.
    EXPECT_TRUE(dialog.SubscribeButton(widget("text"), "NoSuchEvent", 7));
    EXPECT_TRUE(loggedLine("EventSet::SubscribeEvent - event NoSuchEvent not found"));
    click(120, 115);
    EXPECT_EQ(dialog.GetState(), 3);

    // The handler reports only names bound to a code.
    dialog.SubscribeEvent(widget("NPC"), "Click", GUI::bindMember(static_cast<CDialogBase*>(&dialog), &CDialogBase::OnButtonEvent));
    GUI::WidgetEventArgs args;
    // NPC was subscribed without a code, so the handler returns false and the state stays 3.
    args.window = widget("NPC");
    EXPECT_FALSE(dialog.OnButtonEvent(args));
    EXPECT_FALSE(dialog.OnButtonEvent(GUI::EventArgs()));
    EXPECT_EQ(dialog.GetState(), 3);
    args.window = widget("Cancel");
    EXPECT_TRUE(dialog.OnButtonEvent(args));
    EXPECT_EQ(dialog.GetState(), 4);
}

TEST_F(DialogBaseTest, TheDestructorTakesEverySubscriptionBack)
{
    // The events belong to the script's widgets, which outlive the dialog, so the pointers can
    // still be read after the inner block.
    GUI::Event* onClick = widget("Ok")->GetEvent("Click");
    GUI::Event* render = widget("Dlg")->GetEvent("BeginRender");
    {
        TestDialog dialog(services);
        dialog.Create();
        dialog.SubscribeEvent(widget("Ok"), "Click", GUI::bindMember(static_cast<CDialogBase*>(&dialog), &CDialogBase::OnButtonEvent));
        dialog.SubscribeEvent(widget("Ok"), "NoSuchEvent", GUI::bindMember(static_cast<CDialogBase*>(&dialog), &CDialogBase::OnButtonEvent));
        // One from Create and one from the direct SubscribeEvent above.
        EXPECT_EQ(onClick->GetSubscriberCount(), 2u);
        EXPECT_EQ(render->GetSubscriberCount(), 1u);
        dialog.Show();
    }
    EXPECT_EQ(onClick->GetSubscriberCount(), 0u);
    EXPECT_EQ(render->GetSubscriberCount(), 0u);
    // The window stays, and clicks and draws reach no dialog that is gone.
    EXPECT_TRUE(widget("Dlg")->IsVisible(true));
    // A subscription left behind would call into the destroyed dialog here.
    click(120, 115);
    draw();
}

TEST_F(DialogBaseTest, AMissingWindowIsLoggedOnceAndTheDialogCarriesOn)
{
    logged();
    struct Dialog : CDialogBase {
        using CDialogBase::CDialogBase;
        void Create() override
        {
            if (GetState() != 0)
                return;
            FindWindow("Missing");
            // With no window there is nothing to search, and no line of its own is logged for the
            // widget.
            SubscribeButton(FindWidget("Ok"), "Click", 3);
            CDialogBase::Create();
        }
    } dialog(services);
    dialog.Create();
    dialog.Create();
    dialog.Show();
    // The state follows the protocol even without a window, 2 after Show and 1 after Hide, so an
    // owner that polls it needs no special case.
    EXPECT_EQ(dialog.GetState(), 2);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetRect(), (aRect16{0, 0, 0, 0}));
    dialog.SetTextFromTable("abc");
    dialog.SetNpcImage(nullptr);
    dialog.Hide();
    EXPECT_EQ(dialog.GetState(), 1);
    EXPECT_EQ(dialogLines(), (game_testing::Lines{"CDialogBase: window 'Missing' not found!"}));
}

TEST_F(DialogBaseTest, AMissingWidgetIsLoggedOnceAndSkipped)
{
    load("Window Bare\n{\nAreaRect 0 0 100 100\n  StyleButton Ok\n  {\n  AreaRect 0 0 10 10\n  }\n}\n", "bare.agui");
    logged();
    struct Dialog : CDialogBase {
        using CDialogBase::CDialogBase;
        void Create() override
        {
            if (GetState() != 0)
                return;
            FindWindow("Bare");
            SubscribeButton(FindWidget("Ok"), "Click", 3);
            // Dlg is still loaded and has a Cancel, yet the name is reported missing: the search
            // stays inside the dialog's own window.
            SubscribeButton(FindWidget("Cancel"), "Click", 4);
            CDialogBase::Create();
        }
    } dialog(services);
    dialog.Create();
    dialog.Show();
    // SetTextFromTable and SetText both want the widget "text", and SetNpcImage is called twice,
    // yet each missing name gives one line.
    dialog.SetTextFromTable("abc");
    dialog.SetText(u"again");
    dialog.SetNpcImage(nullptr);
    dialog.SetNpcImage(nullptr);
    EXPECT_EQ(dialogLines(), (game_testing::Lines{
        "CDialogBase: widget 'Cancel' not found in window 'Bare'!",
        "CDialogBase: widget 'text' not found in window 'Bare'!",
        "CDialogBase: widget 'NPC' not found in window 'Bare'!",
    }));
}

} // namespace
