// The play screen's button, story, card and evidence dialogs on a script of their own: every
// dialog's buttons and codes, the phone call's darkening and growing box, the identification's
// item place, the card picture, and the evidence layout grown from the script's areas.
#include "dialog_fixture.h"
#include "pixel_font.h"

#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "spygame/interface/button_dialogs.h"
#include "spygame/interface/card_dialogs.h"
#include "spygame/interface/text_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::kDt;

// A window of the button dialogs at (100, 100), its buttons side by side at y 10, 60 apart.
std::string buttonWindow(const std::string& name, const std::vector<std::string>& buttons)
{
    // The window starts hidden, so a button answers clicks only after the dialog has shown it.
    // Four buttons take x 10, 70, 130 and 190, and the last ends at 240, inside the 300 wide
    // window.
    std::string s = "Window " + name + "\n{\nAreaRect 100 100 300 200\nVisible 0\n";
    int x = 10;
    for (const std::string& button : buttons) {
        // A click aimed at the first button's middle lands at (100 + 10 + 25, 100 + 10 + 10), that
        // is (135, 120) on the screen. The text below starts at y 50, clear of the buttons, which
        // end at 30.
        s += "  StyleButton " + button + "\n  {\n  AreaRect " + std::to_string(x) + " 10 50 20\n  }\n";
        x += 60;
    }
    s += "  StaticText text\n  {\n  AreaRect 10 50 280 40\n  }\n}\n";
    return s;
}

// The name Pixel must match the entry of the font list that SetUp puts in the script. The expected
// heights below depend on the size and the wrapping set here: 60 words make 12 lines, 48 pixels.
const char* const kTextFont = "  Font Pixel\n  FontSize 1\n  WordWrap 1\n";

// The story, card and evidence windows. The phone call's box ends at y 400 on the screen; its
// text is 108 wide, five words of "aaaa" a line, 4 pixels a line. The identified item's place
// sits inside DialogWindow, itself inside the window.
std::string storyWindows()
{
    // A std::string, because the literals round it are joined with +, which two plain character
    // pointers do not have.
    const std::string font = kTextFont;
    return "Window EventForItem\n{\nAreaRect 100 100 400 200\nVisible 0\n"
           "  StaticImage NPC\n  {\n  AreaRect 10 10 64 64\n  }\n"
           "  StaticText text\n  {\n  AreaRect 90 10 200 100\n" + font + "  }\n"
           "  StyleButton Continue\n  {\n  AreaRect 150 160 100 30\n  }\n}\n"
           "Window ItemIdent\n{\nAreaRect 50 40 500 400\nVisible 0\n"
           "  Widget DialogWindow\n  {\n  AreaRect 20 30 300 200\n"
           "    StaticText text\n    {\n    AreaRect 90 10 200 100\n" + font + "    }\n"
           "    StaticImage IdentItem\n    {\n    AreaRect 10 12 64 64\n    }\n  }\n"
           "  StaticImage NPC\n  {\n  AreaRect 340 10 64 64\n  }\n"
           "  StyleButton Continue\n  {\n  AreaRect 150 300 100 30\n  }\n}\n"
           "Window PhoneCall\n{\nAreaRect 0 0 640 480\nVisible 0\n"
           "  StaticImage LeftPers\n  {\n  AreaRect 10 10 64 64\n  }\n"
           "  StaticImage RightPers\n  {\n  AreaRect 560 10 64 64\n  }\n"
           "  Widget DialogWindow\n  {\n  AreaRect 100 300 400 100\n"
           "    Widget over_style\n    {\n    AreaRect 0 0 400 100\n    }\n"
           "    StaticText text\n    {\n    AreaRect 20 20 108 40\n" + font + "    }\n  }\n"
           "  StyleButton Continue\n  {\n  AreaRect 270 420 100 30\n  }\n}\n";
}

std::string cardWindows()
{
    std::string s;
    for (const char* name : {"InvCard", "InvCardInCluesRoom"})
        s += std::string("Window ") + name + "\n{\nAreaRect 100 50 400 380\nVisible 0\n"
             "  StaticImage InvCardArea\n  {\n  AreaRect 40 30 200 250\n  }\n"
             "  StyleButton Continue\n  {\n  AreaRect 150 330 100 30\n  }\n}\n";
    // The six spaces before "StaticText text" matter: PartialScriptTest searches for that exact
    // line to rename the widget. Since InvEvidence is written first, the search finds its text and
    // leaves the twin's alone.
    for (const char* name : {"InvEvidence", "InvEvidenceInCluesRoom"})
        s += std::string("Window ") + name + "\n{\nAreaRect 120 60 400 300\nVisible 0\n"
             "  Widget panel\n  {\n  AreaRect 20 20 360 220\n"
             "    Widget over_style\n    {\n    AreaRect 0 0 360 220\n    }\n"
             "    StaticImage item_box\n    {\n    AreaRect 130 10 100 100\n    }\n"
             "    Widget text_window\n    {\n    AreaRect 10 120 340 60\n"
             "      Widget text_window_over_style\n      {\n      AreaRect 0 0 340 60\n      }\n"
             "      StaticText text\n      {\n      AreaRect 8 8 108 40\n" + std::string(kTextFont) + "      }\n    }\n  }\n"
             "  StyleButton Continue\n  {\n  AreaRect 150 250 100 30\n  }\n}\n";
    return s;
}

// n words of "aaaa": five of them make a line of a 108-wide text.
std::string words(int n)
{
    std::string s;
    // The space goes before each word but the first, so words(2) is "aaaa aaaa" with nothing
    // trailing, and words(0) is empty.
    for (int i = 0; i < n; ++i)
        s += i ? " aaaa" : "aaaa";
    return s;
}

std::u16string wideWords(int n)
{
    // Kept in a variable so that both iterators come from the same string. Widening character by
    // character is right here because the words are plain ASCII.
    const std::string narrow = words(n);
    return std::u16string(narrow.begin(), narrow.end());
}

// Loads one script holding the windows of every dialog tested with it. Each test then makes its
// own dialogs over those windows, so a dialog has to leave its window fit for the next one.
class GameDialogsTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        // The folder has to exist before the font is written into it, and the font has to be there
        // before load reads the script that names it.
        std::filesystem::create_directories(dir / "gui/font");
        game_testing::writePixelFont(dir / "gui/font");
        std::string script = "fontlist\n{\nPixel gui:font/font.ini\n}\n";
        script += buttonWindow("InGameMenu", {"resume", "options", "exit", "help"});
        script += buttonWindow("ConfirmSaveExit", {"btn_yes", "btn_no"});
        script += buttonWindow("SolveConfirm", {"Yes", "No"});
        script += buttonWindow("BonusConfirm", {"Yes", "No"});
        script += buttonWindow("MessageMultiClick", {"Ok"});
        script += buttonWindow("MessageOutOfTime", {"Ok"});
        // Names compare case-insensitively when they are looked up.
        script += buttonWindow("locfinish", {"OK"});
        script += buttonWindow("SearchFinish", {"Ok"});
        script += buttonWindow("PickItem", {"Continue"});
        script += buttonWindow("PersonagesHelp", {"Continue"});
        script += storyWindows();
        script += cardWindows();
        load(script);
        texts("ONE = \"aaaa\"\nTWO = \"" + words(8) + "\"\nTALL = \"" + words(60) + "\"\n");
        // CLUE goes into the group "Clues" and the keys above into the unnamed one, so a lookup
        // has to use the group it is given to find both.
        texts("CLUE = \"aaaa aaaa\"\n", "Clues");
    }
    aImage* picture(const std::string& name, int width, int height)
    {
        // The file is written first, then loaded by a list line made of its name and formats, and
        // found again by the name without its extension. The tests only borrow the pointer and do
        // not delete it.
        png("images/" + name + ".png", width, height);
        hub.GetImageManager()->LoadFile(dir / "images/", name + ".png 8888 8888", "");
        return hub.GetImageManager()->GetImage(name);
    }
    // A click at the middle of the named descendant of the window, where it is on the screen.
    void clickOn(const std::string& window, const std::string& button)
    {
        GUI::Widget* target = widget(window)->GetChild(button, true);
        // A failed ASSERT leaves only this helper: the calling test goes on without the click, and
        // its next state check then fails too.
        ASSERT_NE(target, nullptr) << button;
        // Read at the moment of the click, so it follows a window that a layout has moved.
        // Continue of the phone call, at (270, 420, 100, 30) in a window at (0, 0), is clicked at
        // (320, 435).
        const aRect16 area = target->GetAbsoluteRect();
        click(area.x + area.width / 2, area.y + area.height / 2);
    }
    bool noDialogLines()
    {
        // Looks for lines that begin with either prefix, which is what comparing rfind(..., 0)
        // with 0 tests. The first one found is reported with its text and ends the search.
        for (const std::string& line : logged())
            if (line.rfind("CDialogBase", 0) == 0 || line.rfind("EventSet", 0) == 0) {
                ADD_FAILURE() << line;
                return false;
            }
        return true;
    }
};

using Factory = std::function<std::unique_ptr<CDialogBase>(const CDialogServices&)>;
template <class T>
Factory make()
{
    // Hides the dialog's type behind CDialogBase, so that dialogs of different classes fit in one
    // table. Nothing is built until the test calls the factory with its services.
    return [](const CDialogServices& s) { return std::make_unique<T>(s); };
}

struct Button {
    const char* name;  // as the script spells it
    // What GetState returns once the button is clicked. The values 1 and 2 are taken by the hidden
    // and the shown state, so codes start at 3.
    int code;
};

// Takes each dialog through its whole life: created, clicked while hidden, shown, each button
// clicked, hidden with a code pending, destroyed. An owner has to read the code between the click
// and the next draw, or it is lost.
TEST_F(GameDialogsTest, EveryButtonReportsItsCodeInTheFrameOfTheClickUntilTheNextDraw)
{
    struct Case {
        const char* window;
        Factory factory;
        // Must not be empty: the test takes its front and its back. The back one is clicked last,
        // just before the dialog is hidden.
        std::vector<Button> buttons;
    } const cases[] = {
        {"InGameMenu", make<CDialogInGameMenu>(), {{"resume", 3}, {"options", 4}, {"exit", 5}, {"help", 6}}},
        {"ConfirmSaveExit", make<CDialogConfirmSaveExit>(), {{"btn_yes", 3}, {"btn_no", 4}}},
        {"SolveConfirm", make<CDialogSolveConfirm>(), {{"Yes", 3}, {"No", 4}}},
        {"BonusConfirm", make<CDialogBonusConfirm>(), {{"Yes", 3}, {"No", 4}}},
        {"MessageMultiClick", make<CDialogMultiClick>(), {{"Ok", 3}}},
        {"MessageOutOfTime", make<CDialogOutOfTime>(), {{"Ok", 3}}},
        {"locfinish", make<CDialogLocFinish>(), {{"OK", 3}}},
        {"SearchFinish", make<CDialogSearchFinish>(), {{"Ok", 3}}},
        {"PickItem", make<CDialogPickItem>(), {{"Continue", 3}}},
        {"PersonagesHelp", make<CDialogHelpPers>(), {{"Continue", 3}}},
        {"EventForItem", make<CDialogEventForItem>(), {{"Continue", 3}}},
        {"ItemIdent", make<CDialogItemIdent>(), {{"Continue", 3}}},
        {"PhoneCall", make<CDialogPhoneCall>(), {{"Continue", 3}}},
        {"InvCard", make<CDialogInvCard>(), {{"Continue", 3}}},
        {"InvCardInCluesRoom", make<CDialogInvCardInCluesRoom>(), {{"Continue", 3}}},
        {"InvEvidence", make<CDialogPickEvidence>(), {{"Continue", 3}}},
        {"InvEvidenceInCluesRoom", make<CDialogInvEvidenceInCluesRoom>(), {{"Continue", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<CDialogBase> dialog = c.factory(services);
        dialog->Create();
        EXPECT_EQ(dialog->GetState(), 1);
        EXPECT_FALSE(widget(c.window)->IsVisible(true));
        // Hidden, it takes no click.
        clickOn(c.window, c.buttons.front().name);
        EXPECT_EQ(dialog->GetState(), 1);
        dialog->Show();
        EXPECT_EQ(dialog->GetState(), 2);
        for (const Button& button : c.buttons) {
            SCOPED_TRACE(button.name);
            clickOn(c.window, button.name);
            EXPECT_EQ(dialog->GetState(), button.code);
            frame(0, 0);
            EXPECT_EQ(dialog->GetState(), button.code) << "a frame without a draw keeps it";
            draw();
            EXPECT_EQ(dialog->GetState(), 2) << "the next draw takes it away";
        }
        // Read, then hidden by the owner.
        clickOn(c.window, c.buttons.back().name);
        // The code is still pending here, with no draw in between. Hide drops it at once, so the
        // state goes from the code straight to 1 and not back to 2.
        dialog->Hide();
        EXPECT_EQ(dialog->GetState(), 1);
        EXPECT_FALSE(dialog->IsVisible());
        dialog.reset();
        // Its subscriptions went with it: the window takes clicks for nobody.
        widget(c.window)->SetVisible(true);
        // A subscription left behind would call into the destroyed dialog here.
        clickOn(c.window, c.buttons.front().name);
        // Hidden again because the button windows share one place on the screen: left visible,
        // this one could take the clicks meant for the next case.
        widget(c.window)->SetVisible(false);
    }
    EXPECT_TRUE(noDialogLines());
}

TEST_F(GameDialogsTest, TheButtonDialogsTableNamesEveryWindowOnceAndNoButtonTwice)
{
    std::set<std::string> windows;
    for (const ButtonDialogLayout& layout : kButtonDialogs) {
        ASSERT_NE(layout.window, nullptr);
        // insert gives false in second when the name is already in the set, so a window listed
        // twice fails here under its name.
        EXPECT_TRUE(windows.insert(layout.window).second) << layout.window;
        std::set<std::string> names;
        std::set<int> codes;
        for (const DialogButton& button : layout.buttons) {
            // A layout's list may have unused places, marked by a null name. They carry no code to
            // check, and a std::string must not be made from null.
            if (!button.name)
                continue;
            // Names and codes are collected per window, so two windows may both have a "Continue"
            // with code 3, but one window may not.
            EXPECT_TRUE(names.insert(button.name).second) << layout.window << " " << button.name;
            EXPECT_TRUE(codes.insert(button.code).second) << layout.window << " " << button.code;
            EXPECT_GE(button.code, 3);
        }
        EXPECT_FALSE(names.empty()) << layout.window;
    }
    CDialogPickItem pick(services);
    // Create has not been called: the dialog knows its layout from construction on.
    EXPECT_STREQ(pick.GetLayout().window, "PickItem");
}

// SetText takes a key and a group, and the three dialogs have to give the same text for the same
// pair. A key that is not found gives a line naming it instead of an empty text.
TEST_F(GameDialogsTest, StoryTextsFromTheTablesOrTheMissingKeyLine)
{
    struct Case {
        const char* key;
        const char* group;
        std::u16string text;
    } const cases[] = {
        {"ONE", "", u"aaaa"},
        {"CLUE", "Clues", u"aaaa aaaa"},
        {"abc", "", u"String 'abc' not found!"},
    };
    CDialogEventForItem event(services);
    CDialogItemIdent ident(services);
    CDialogPhoneCall call(services);
    event.Create();
    ident.Create();
    call.Create();
    // In these two windows the text lies inside DialogWindow, so it is reached in two steps, while
    // EventForItem has its text directly in the window.
    GUI::Widget* const identText = widget("ItemIdent")->GetChild("DialogWindow")->GetChild("text");
    GUI::Widget* const callText = widget("PhoneCall")->GetChild("DialogWindow")->GetChild("text");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        event.SetText(c.key, c.group);
        ident.SetText(c.key, c.group);
        call.SetText(c.key, c.group);
        EXPECT_EQ(widget("EventForItem")->GetChild("text")->GetText(), c.text);
        EXPECT_EQ(identText->GetText(), c.text);
        EXPECT_EQ(callText->GetText(), c.text);
    }
    // The missing-key line is laid out like any text: one line of lowercase words and
    // unknown signs, so the box is one line high.
    EXPECT_EQ(widget("PhoneCall")->GetChild("DialogWindow")->GetHeight(), 64);
}

TEST_F(GameDialogsTest, TheIdentifiedItemsPlaceIsMovedByTheWindowOnlyAndPortraitsAreWhole)
{
    CDialogItemIdent ident(services);
    ident.Create();
    // IdentItem at (10, 12) in DialogWindow at (20, 30) in the window at (50, 40).
    EXPECT_EQ(ident.GetItemRect(), (aRect16{60, 52, 64, 64}));
    widget("ItemIdent")->SetPosition(70, 45);
    // Worked out from where the window is now, not stored by Create: 70 + 10 and 45 + 12.
    EXPECT_EQ(ident.GetItemRect(), (aRect16{80, 57, 64, 64}));

    // The two pictures differ in size from each other and from the 64 x 64 places, so swapped
    // portraits or a rectangle taken from the widget would show.
    aImage* left = picture("left", 20, 30);
    aImage* right = picture("right", 40, 10);
    CDialogPhoneCall call(services);
    call.Create();
    call.SetLeftPortrait(left);
    call.SetRightPortrait(right);
    auto* leftPers = dynamic_cast<GUI::StaticImage*>(widget("LeftPers"));
    auto* rightPers = dynamic_cast<GUI::StaticImage*>(widget("RightPers"));
    ASSERT_TRUE(leftPers && rightPers);
    EXPECT_EQ(leftPers->GetNormalRect(), (aRect16{0, 0, 20, 30}));
    EXPECT_EQ(rightPers->GetNormalRect(), (aRect16{0, 0, 40, 10}));
}

TEST_F(GameDialogsTest, ThePhoneCallsBoxGrowsUpwardsFromTheScriptsLayout)
{
    // The script: DialogWindow (100, 300, 400, 100), its frame 100 high, its text 40 high.
    struct Case {
        const char* name;
        std::u16string text;
        int textHeight;
        // The height is the text's plus the script's 60 round it, and y is 400 less that height: a
        // text of 48 gives 108 and y 292, above the script's 300.
        aRect16 box;
    } const cases[] = {
        {"one line: shorter than the script, bottom unmoved", u"aaaa", 4, {100, 336, 400, 64}},
        {"two lines", std::u16string(u"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa"), 8, {100, 332, 400, 68}},
        {"taller than the script", wideWords(60), 48, {100, 292, 400, 108}},
        {"after a tall one, from the script again", u"aaaa", 4, {100, 336, 400, 64}},
        {"no text", u"", 0, {100, 340, 400, 60}},
    };
    // Looked up outside the dialog's block because the widgets belong to the loaded window and
    // outlive the dialog; the checks after the block need them.
    GUI::Widget* const box = widget("PhoneCall")->GetChild("DialogWindow");
    GUI::Widget* const frameWidget = box->GetChild("over_style");
    GUI::Widget* const text = box->GetChild("text");
    {
        CDialogPhoneCall call(services);
        call.Create();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            call.LayoutText(c.text);
            // The cast is needed because braces do not allow an int to be narrowed to the
            // rectangle's 16-bit height.
            EXPECT_EQ(text->GetArea(), (aRect16{20, 20, 108, static_cast<u16>(c.textHeight)}));
            EXPECT_EQ(box->GetArea(), c.box);
            // The bottom edge is the fixed one, the script's 300 + 100, whatever the text.
            EXPECT_EQ(box->GetY() + box->GetHeight(), 400);
            EXPECT_EQ(frameWidget->GetArea(), (aRect16{0, 0, 400, c.box.height}));
        }
    }
    // The dialog gave the script's layout back.
    EXPECT_EQ(box->GetArea(), (aRect16{100, 300, 400, 100}));
    EXPECT_EQ(text->GetArea(), (aRect16{20, 20, 108, 40}));
    EXPECT_EQ(frameWidget->GetArea(), (aRect16{0, 0, 400, 100}));
}

TEST_F(GameDialogsTest, ThePhoneCallDarkensTheScreenInHalfASecondFromEveryShow)
{
    struct Case {
        const char* name;
        // S Show, u an update of a sixteenth, c a click on Continue, d the GUI drawn, H Hide.
        const char* steps;
        // One entry for each letter of steps, the first being the fade right after Show. The sizes
        // are compared before the steps run, since both are read with the same index.
        std::vector<int> eighths;  // the fade after each step, in eighths
    } const cases[] = {
        {"clear to dark in half a second, then it stays", "Suuuuuuuuu", {0, 1, 2, 3, 4, 5, 6, 7, 8, 8}},
        {"hidden, it stops", "SuuHuu", {0, 1, 2, 2, 2, 2}},
        {"a pending code stops it until the next draw", "Suucudu", {0, 1, 2, 2, 2, 2, 3}},
        {"a second Show starts from clear", "SuuuuSu", {0, 1, 2, 3, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDialogPhoneCall call(services);
        call.Create();
        const std::string steps = c.steps;
        ASSERT_EQ(steps.size(), c.eighths.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            switch (steps[i]) {
            case 'S': call.Show(); break;
            // One update adds a sixteenth of a second, an eighth of the half second the fade
            // takes. After "Suuc" the next u adds nothing because the click's code is pending; d
            // clears it and the last u brings 3 eighths.
            case 'u': call.Update(kDt); break;
            case 'c': clickOn("PhoneCall", "Continue"); break;
            case 'd': draw(); break;
            case 'H': call.Hide(); break;
            }
            EXPECT_FLOAT_EQ(call.GetFade(), c.eighths[i] / 8.0f) << "after step " << i;
        }
    }

    // The darkening drawn before the window: black, alpha trunc(fade * 0.5 * 255), and the
    // state back to 2.
    struct Dark {
        int updates;
        // One update gives 0.125 * 0.5 * 255 = 15.9, cut to 15 or 0x0F; eight give 127.5, cut to
        // 0x7F. Twenty give the same, as the fade stops at 1.
        u32 color;
    } const darks[] = {{0, 0x00000000}, {1, 0x0F000000}, {4, 0x3F000000}, {8, 0x7F000000}, {20, 0x7F000000}};
    for (const Dark& d : darks) {
        SCOPED_TRACE(d.updates);
        CDialogPhoneCall call(services);
        call.Create();
        call.Show();
        for (int i = 0; i < d.updates; ++i)
            call.Update(kDt);
        clickOn("PhoneCall", "Continue");
        ASSERT_EQ(call.GetState(), 3);
        // Opaque white is none of the expected colours, so the check after the draw proves that
        // the dialog set its own, even with no update, where the alpha is 0.
        hub.GetGDI().color = 0xFFFFFFFF;
        draw();
        EXPECT_EQ(hub.GetGDI().color, d.color);
        EXPECT_EQ(call.GetState(), 2);
    }
}

TEST_F(GameDialogsTest, TheCardTakesThePicturesSizeAndLetsItGoWhenHidden)
{
    aImage* card = picture("card", 180, 240);
    CDialogInvCard dialog(services);
    dialog.Create();
    auto* area = dynamic_cast<GUI::StaticImage*>(widget("InvCard")->GetChild("InvCardArea"));
    ASSERT_NE(area, nullptr);
    dialog.SetCardImage(card);
    dialog.Show();
    EXPECT_NE(area->GetNormalImage(), nullptr);
    EXPECT_EQ(area->GetNormalRect(), (aRect16{0, 0, 180, 240}));
    // The script's place is 200 x 250 at (40, 30). The widget takes the picture's 180 x 240 and
    // keeps its corner, so the card is not stretched.
    EXPECT_EQ(area->GetArea(), (aRect16{40, 30, 180, 240}));
    dialog.Hide();
    EXPECT_EQ(area->GetNormalImage(), nullptr);
    dialog.Show();
    // Hide drops the picture, so an owner has to call SetCardImage again before each Show that
    // should have one.
    EXPECT_EQ(area->GetNormalImage(), nullptr) << "shown again without a picture";

    // The twin works on its own window.
    CDialogInvCardInCluesRoom twin(services);
    twin.Create();
    twin.SetCardImage(card);
    // The size is set by SetCardImage itself: the twin has not been shown yet.
    EXPECT_EQ(widget("InvCardInCluesRoom")->GetChild("InvCardArea")->GetArea(), (aRect16{40, 30, 180, 240}));
    EXPECT_EQ(area->GetNormalImage(), nullptr);
}

// The layout runs from the inside out. The box and the text set the text window, that sets the
// panel, and the panel sets the window, each keeping the script's margins: 20 round the text, 40
// under the text window, 80 round the panel.
TEST_F(GameDialogsTest, TheEvidenceLayoutGrowsFromTheScriptsAreasAroundItsCentre)
{
    // The script: window (120, 60, 400, 300), panel (20, 20, 360, 220), item_box
    // (130, 10, 100, 100), text_window (10, 120, 340, 60), text (8, 8, 108, 40).
    struct Case {
        const char* name;
        // The least size of the item box. The script's 100 x 100 holds where it is larger, so 50 x
        // 50 changes nothing, while 113 x 131 widens everything by 13 and lowers the text window
        // by 31.
        int minW, minH;
        std::u16string text;
        // The window moves by half its change in size, the fraction dropped. At 413 x 295 it is 13
        // wider and 5 lower than the script's, so x is 120 - 6 = 114 and y is 60 + 2 = 62.
        aRect16 window, panel, box, textWindow, textArea;
        // With an empty text the text window is hidden and has no height. The panel then ends 40
        // below the box: 110 + 40 = 150.
        bool textShown;
    } const cases[] = {
        {"a tall text: taller by what it needs, centred", 50, 50, wideWords(60),
            {120, 56, 400, 308}, {20, 20, 360, 228}, {130, 10, 100, 100}, {10, 120, 340, 68}, {8, 8, 108, 48}, true},
        {"a small box and no text: the box's bottom and the margin", 50, 50, u"",
            {120, 95, 400, 230}, {20, 20, 360, 150}, {130, 10, 100, 100}, {10, 120, 340, 0}, {8, 8, 108, 0}, false},
        {"one line", 50, 50, u"aaaa",
            {120, 78, 400, 264}, {20, 20, 360, 184}, {130, 10, 100, 100}, {10, 120, 340, 24}, {8, 8, 108, 4}, true},
        {"a larger box: everything wider, the text lower", 113, 131, u"aaaa",
            {114, 62, 413, 295}, {20, 20, 373, 215}, {130, 10, 113, 131}, {10, 151, 353, 24}, {8, 8, 121, 4}, true},
        {"a larger box without text", 113, 131, u"",
            {114, 79, 413, 261}, {20, 20, 373, 181}, {130, 10, 113, 131}, {10, 151, 353, 0}, {8, 8, 121, 0}, false},
    };
    GUI::Widget* const window = widget("InvEvidence");
    GUI::Widget* const panel = window->GetChild("panel");
    GUI::Widget* const frameWidget = panel->GetChild("over_style");
    GUI::Widget* const box = panel->GetChild("item_box");
    GUI::Widget* const textWindow = panel->GetChild("text_window");
    GUI::Widget* const textFrame = textWindow->GetChild("text_window_over_style");
    GUI::Widget* const text = textWindow->GetChild("text");
    {
        CDialogPickEvidence dialog(services);
        dialog.Create();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share one dialog, so a layout that started from the previous one's sizes
            // instead of the script's would fail from the second case on.
            dialog.SetContent(c.minW, c.minH, c.text);
            EXPECT_EQ(window->GetArea(), c.window);
            EXPECT_EQ(panel->GetArea(), c.panel);
            EXPECT_EQ(frameWidget->GetArea(), (aRect16{0, 0, c.panel.width, c.panel.height}));
            EXPECT_EQ(box->GetArea(), c.box);
            EXPECT_EQ(textWindow->GetArea(), c.textWindow);
            EXPECT_EQ(textFrame->GetArea(), (aRect16{0, 0, c.textWindow.width, c.textWindow.height}));
            EXPECT_EQ(text->GetArea(), c.textArea);
            // Show has not been called here, so this asks for the text window's own flag, not for
            // whether it can be seen on the screen.
            EXPECT_EQ(textWindow->IsVisible(true), c.textShown);
            EXPECT_EQ(text->GetText(), c.text);
        }

        // A picture 100 wide in a box made 112 wide: the box takes its width, moved right by 6.
        aImage* item = picture("item", 100, 88);
        dialog.ShowItem(item, u"");
        EXPECT_EQ(box->GetArea(), (aRect16{136, 10, 100, 100}));
        // The window stays as wide as the 112 box made it: 400 + 12, moved left by 6. Only the box
        // shrinks to the picture, and its shift by the same 6 keeps the picture centred.
        EXPECT_EQ(window->GetArea(), (aRect16{114, 95, 412, 230}));
        // The window's place plus the box's: 114 + 136 and 95 + 10. As with the identified item,
        // the widget between them, here the panel at (20, 20), is not counted in.
        EXPECT_EQ(dialog.GetItemBoxRect(), (aRect16{250, 105, 100, 100}));
        EXPECT_NE(dynamic_cast<GUI::StaticImage*>(box)->GetNormalImage(), nullptr);
        // The next layout starts with an empty box.
        dialog.SetContent(0, 0, u"");
        EXPECT_EQ(dynamic_cast<GUI::StaticImage*>(box)->GetNormalImage(), nullptr);
        EXPECT_EQ(box->GetArea(), (aRect16{130, 10, 100, 100}));
    }
    // The dialog gave every widget the script's area back.
    EXPECT_EQ(window->GetArea(), (aRect16{120, 60, 400, 300}));
    EXPECT_EQ(panel->GetArea(), (aRect16{20, 20, 360, 220}));
    EXPECT_EQ(frameWidget->GetArea(), (aRect16{0, 0, 360, 220}));
    EXPECT_EQ(box->GetArea(), (aRect16{130, 10, 100, 100}));
    EXPECT_EQ(textWindow->GetArea(), (aRect16{10, 120, 340, 60}));
    EXPECT_EQ(textFrame->GetArea(), (aRect16{0, 0, 340, 60}));
    EXPECT_EQ(text->GetArea(), (aRect16{8, 8, 108, 40}));
}

// A script without the phone call's window and without the evidence window's text.
class PartialScriptTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        std::string script = cardWindows();
        const std::string text = "      StaticText text\n";
        // Renaming keeps the script well formed and takes away just the name the dialog looks for.
        // The twin window keeps its text.
        script.replace(script.find(text), text.size(), "      StaticText words\n");
        load(script);
        // Throws away what loading wrote to the log, so the tests compare only the lines their own
        // dialogs cause.
        logged();
    }
};

TEST_F(PartialScriptTest, MissingWindowsAndWidgetsAreLoggedOnceAndSkipped)
{
    CDialogPhoneCall call(services);
    call.Create();
    call.Show();
    call.Update(kDt);
    call.LayoutText(u"aaaa");
    draw();
    // The state moves to shown even without a window, so an owner that waits on the state goes on
    // as usual.
    EXPECT_EQ(call.GetState(), 2);
    // Five calls ran without the window and a single line came of it. The widgets that would be in
    // it are not reported one by one.
    EXPECT_EQ(logged(), (game_testing::Lines{"CDialogBase: window 'PhoneCall' not found!"}));

    CDialogPickEvidence dialog(services);
    dialog.Create();
    EXPECT_EQ(logged(), (game_testing::Lines{"CDialogBase: widget 'text' not found in window 'InvEvidence'!"}));
    dialog.SetContent(113, 50, u"aaaa");
    dialog.Show();
    draw();
    // Laid out with a text of no height: the text window keeps the script's margins.
    EXPECT_EQ(widget("InvEvidence")->GetChild("panel")->GetArea(), (aRect16{20, 20, 373, 220}));
    // Laying out, showing and drawing add no further line about the missing text: it was reported
    // by Create.
    EXPECT_EQ(logged(), game_testing::Lines{});
}

} // namespace
