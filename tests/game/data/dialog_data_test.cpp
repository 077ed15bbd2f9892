// The play screen's GUI script in the game's demo data, read as the game reads it (after the
// loading screen's script, with the game's images, sounds and texts loaded): the message panel
// and the hint balloon find every window and widget they name, with their skins, fonts and
// sounds, and work on it; the texts of the cases' story events fit the dialogs that show them;
// the panel holds the case's clock and every personage's photo, title and notepad; the help
// window holds its pages, with their pictures and texts that fit, and its buttons; Escape presses
// each dialog's way out. Nothing may be logged as an error.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_image_button.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_window.h"
#include "ox3k/platform/image_decoder.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/button_dialogs.h"
#include "spygame/interface/card_dialogs.h"
#include "spygame/interface/dialog_hint.h"
#include "spygame/interface/dialog_message.h"
#include "spygame/interface/dialog_profiles.h"
#include "spygame/interface/text_dialogs.h"
#include "spygame/model/help_screen_window.h"
#include "spygame/program/game.h"
#include "data_faults.h"
#include "play_screen.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;

class DialogDataTest : public ::testing::Test {
protected:
    DialogDataTest()
    {
        engine().openLog(dir / "test.log");
        test.startGraphics(1024, 768);
        engine().startResources();
        engine().startSound();
        engine().startInput();
        hub = std::make_unique<CResManager>(engine());
        // What the play screen's dialogs use, loaded as the game loads it.
        game_testing::loadPlayScreenResources(engine(), kHome);
        engine().sounds()->LoadList("sounds:_sounds.list", "");
        gui = &engine().startGui();
        game_testing::readPlayScreenScripts(*gui);
    }
    ~DialogDataTest() override
    {
        hub.reset();
        engine().stopGui();
        file_closeArchives();
    }

    aEngine& engine() { return test.engine; }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }
    GUI::Widget* window(const char* name) { return gui->GetRoot()->GetChild(name, true); }

    // The telephone call's Continue, with the box sized to the text it was given: on the frame,
    // clear of its edge and of the text above it.
    void expectCallButtonInItsFrame()
    {
        GUI::Widget* call = window("PhoneCall");
        const aRect16 button = call->GetChild("Continue", true)->GetAbsoluteRect();
        const aRect16 frame = call->GetChild("over_style", true)->GetAbsoluteRect();
        const aRect16 text = call->GetChild("text", true)->GetAbsoluteRect();
        EXPECT_GE(button.x, frame.x + 10);
        EXPECT_LE(button.x + button.width, frame.x + frame.width - 10);
        EXPECT_GE(button.y, text.y + text.height);
        EXPECT_LE(button.y + button.height, frame.y + frame.height - 10);
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    std::unique_ptr<CResManager> hub;
    GUI::Server* gui = nullptr;

private:
    std::size_t m_seen = 0;
};

TEST_F(DialogDataTest, TheMessagePanelFindsItsWindowWidgetsSkinsAndSound)
{
    EXPECT_EQ(faults(), Lines{});
    GUI::Widget* message = window("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->IsVisible(true));
    ASSERT_NE(dynamic_cast<GUI::Window*>(message), nullptr);
    EXPECT_NE(dynamic_cast<GUI::Window*>(message)->GetNormalStyle(), nullptr);
    auto* text = dynamic_cast<GUI::StaticText*>(message->GetChild("text", true));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetFont(true), nullptr);
    EXPECT_NE(dynamic_cast<GUI::StaticImage*>(message->GetChild("PersIcon", true)), nullptr);
    EXPECT_NE(dynamic_cast<GUI::ImageButton*>(message->GetChild("Close", true)), nullptr);

    {
        const CDialogServices services{*gui, *hub, engine().input()};
        CDialogMessage panel(services);
        panel.Create();
        panel.ShowTextFor("msg_case_opened", "", 30);
        for (int frame = 0; frame < 20; ++frame) {
            panel.Update(1.0f / 16);
            gui->Update(1.0f / 16);
            gui->Render();
        }
        EXPECT_TRUE(panel.IsVisible());
        EXPECT_EQ(text->GetText(), *engine().locale().findString("msg_case_opened"));
        // Risen from the bottom edge to the script's place, whole inside the screen.
        EXPECT_EQ(panel.GetRect().y, 600);
        EXPECT_LE(panel.GetRect().y + panel.GetRect().height, 768);
        // The text fits its place.
        EXPECT_LE(text->GetTextHeight(), text->GetHeight());
    }
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(DialogDataTest, TheHintBalloonFindsItsWindowTextSkinAndSound)
{
    EXPECT_EQ(faults(), Lines{});
    GUI::Widget* balloon = window("Hint");
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->IsVisible(true));
    // A balloon is placed in screen coordinates: its parent is the root.
    EXPECT_EQ(balloon->GetParent(), gui->GetRoot());
    ASSERT_NE(dynamic_cast<GUI::Window*>(balloon), nullptr);
    EXPECT_NE(dynamic_cast<GUI::Window*>(balloon)->GetNormalStyle(), nullptr);
    auto* text = dynamic_cast<GUI::StaticText*>(balloon->GetChild("text", true));
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetFont(true), nullptr);

    {
        const CDialogServices services{*gui, *hub, engine().input()};
        CDialogHint hint(services);
        hint.Create();
        hint.ShowAt(500, 400, 100, "hint_clockshop", "");
        gui->Render();
        EXPECT_TRUE(hint.IsVisible());
        EXPECT_EQ(text->GetText(), *engine().locale().findString("hint_clockshop"));
        // One line of the plain font, in the script's width, above the point.
        const aRect16 area = hint.GetRect();
        EXPECT_EQ(area.width, 240);
        EXPECT_GT(text->GetHeight(), 10);
        EXPECT_LT(text->GetHeight(), 30);
        EXPECT_EQ(area.y + area.height, 400 - 2);
    }
    EXPECT_EQ(faults(), Lines{});
}

// The play screen's other dialogs: each window is there, hidden, on the screen, with every
// widget its dialog names (texts with a font, pictures where pictures go, buttons that can be
// clicked); each dialog is created, filled as its owner fills it, shown, drawn and hidden.
TEST_F(DialogDataTest, EveryButtonStoryCardAndEvidenceDialogWorksOnTheScript)
{
    EXPECT_EQ(faults(), Lines{});
    const CDialogServices services{*gui, *hub, engine().input()};
    aImage* portrait = engine().images()->GetImage("orvek", "Personages");
    ASSERT_NE(portrait, nullptr);

    struct Case {
        const char* window;
        std::vector<const char*> buttons, texts, images, others;
    } const cases[] = {
        {"InGameMenu", {"resume", "options", "exit", "help"}, {}, {}, {}},
        {"ConfirmSaveExit", {"btn_yes", "btn_no"}, {}, {}, {}},
        {"SolveConfirm", {"Yes", "No"}, {}, {}, {}},
        {"BonusConfirm", {"Yes", "No"}, {}, {}, {}},
        {"MessageMultiClick", {"Ok"}, {}, {}, {}},
        {"MessageOutOfTime", {"Ok"}, {}, {}, {}},
        {"LocFinish", {"Ok"}, {"text"}, {}, {}},
        {"SearchFinish", {"Ok"}, {"text"}, {}, {}},
        {"PickItem", {"Continue"}, {"text"}, {}, {}},
        {"PersonagesHelp", {"Continue"}, {}, {}, {}},
        {"EventForItem", {"Continue"}, {"text"}, {"NPC"}, {}},
        {"ItemIdent", {"Continue"}, {"text"}, {"NPC", "IdentItem"}, {"DialogWindow"}},
        {"PhoneCall", {"Continue"}, {"text"}, {"LeftPers", "RightPers"}, {"DialogWindow", "over_style"}},
        {"InvCard", {"Continue"}, {}, {"InvCardArea"}, {}},
        {"InvCardInCluesRoom", {"Continue"}, {}, {"InvCardArea"}, {}},
        {"InvEvidence", {"Continue"}, {"text"}, {"item_box"}, {"panel", "over_style", "text_window", "text_window_over_style"}},
        {"InvEvidenceInCluesRoom", {"Continue"}, {"text"}, {"item_box"}, {"panel", "over_style", "text_window", "text_window_over_style"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        GUI::Widget* w = window(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->IsVisible(true));
        const aRect16 area = w->GetAbsoluteRect();
        EXPECT_GE(area.x, 0);
        EXPECT_GE(area.y, 0);
        EXPECT_LE(area.x + area.width, 1024);
        EXPECT_LE(area.y + area.height, 768);
        for (const char* name : c.buttons) {
            auto* button = dynamic_cast<GUI::ImageButton*>(w->GetChild(name, true));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->GetText().empty()) << name;
            EXPECT_FALSE(button->IsStatic()) << name;
        }
        for (const char* name : c.texts) {
            auto* text = dynamic_cast<GUI::StaticText*>(w->GetChild(name, true));
            ASSERT_NE(text, nullptr) << name;
            EXPECT_NE(text->GetFont(true), nullptr) << name;
        }
        for (const char* name : c.images)
            EXPECT_NE(dynamic_cast<GUI::StaticImage*>(w->GetChild(name, true)), nullptr) << name;
        for (const char* name : c.others)
            EXPECT_NE(w->GetChild(name, true), nullptr) << name;
    }
    // Yes and no told apart by their Tag.
    EXPECT_NE(window("ConfirmSaveExit")->GetChild("btn_yes", true)->GetTag(), 0);
    EXPECT_EQ(window("ConfirmSaveExit")->GetChild("btn_no", true)->GetTag(), 0);

    // Each dialog filled as its owner fills it, then shown, drawn and hidden.
    const auto run = [&](CDialogBase& dialog, const std::function<void()>& fill) {
        dialog.Create();
        fill();
        dialog.Show();
        gui->Update(1.0f / 16);
        gui->Render();
        EXPECT_TRUE(dialog.IsVisible());
        EXPECT_EQ(dialog.GetState(), 2);
        dialog.Hide();
    };
    const auto nothing = [] {};
    CDialogInGameMenu menu(services);
    CDialogConfirmSaveExit saveExit(services);
    CDialogSolveConfirm solve(services);
    CDialogBonusConfirm bonus(services);
    CDialogMultiClick multiClick(services);
    CDialogOutOfTime outOfTime(services);
    CDialogLocFinish locFinish(services);
    CDialogSearchFinish searchFinish(services);
    CDialogPickItem pick(services);
    CDialogHelpPers helpPers(services);
    for (CDialogBase* dialog : std::initializer_list<CDialogBase*>{&menu, &saveExit, &solve, &bonus, &multiClick, &outOfTime, &helpPers})
        run(*dialog, nothing);
    run(locFinish, [&] { locFinish.SetTextFromTable("dlg_loc_finish", ""); });
    run(searchFinish, [&] { searchFinish.SetText(u""); });
    run(pick, [&] { pick.SetTextFromTable("msg_key_found", ""); });

    CDialogEventForItem event(services);
    run(event, [&] {
        event.SetText("msg_key_found");
        event.SetNpcImage(portrait);
    });
    CDialogItemIdent ident(services);
    run(ident, [&] {
        ident.SetText("dlg_item_ident");
        ident.SetNpcImage(portrait);
    });
    const aRect16 itemPlace = ident.GetItemRect();
    EXPECT_GT(itemPlace.width, 0);
    EXPECT_LE(itemPlace.x + itemPlace.width, 1024);

    CDialogPhoneCall call(services);
    run(call, [&] {
        call.SetText("dlg_phone_call");
        call.SetLeftPortrait(portrait);
        call.SetRightPortrait(portrait);
    });
    {
        // The call's text fits its box, whose bottom stays where the script put it; the box and
        // its button stand above the message panel, whose text may still show under the call;
        // the button inside the frame, under the text.
        GUI::Widget* box = window("PhoneCall")->GetChild("DialogWindow", true);
        auto* text = dynamic_cast<GUI::StaticText*>(box->GetChild("text", true));
        EXPECT_EQ(box->GetY() + box->GetHeight(), 564);
        const int messageTop = window("Message")->GetAbsoluteRect().y;
        for (const GUI::Widget* part : {box, window("PhoneCall")->GetChild("Continue", true)})
            EXPECT_LE(part->GetAbsoluteRect().y + part->GetHeight(), messageTop) << part->GetName();
        EXPECT_GE(text->GetHeight() + 0.5f, text->GetTextHeight());
        EXPECT_GT(text->GetHeight(), 20);
        expectCallButtonInItsFrame();
    }

    CDialogInvCard card(services);
    CDialogInvCardInCluesRoom cardInClues(services);
    run(card, [&] { card.SetCardImage(portrait); });
    run(cardInClues, [&] { cardInClues.SetCardImage(portrait); });
    // A card comes with a message, which stays readable under it.
    for (const char* name : {"InvCard", "InvCardInCluesRoom"})
        EXPECT_LE(window(name)->GetAbsoluteRect().y + window(name)->GetHeight(), window("Message")->GetAbsoluteRect().y)
            << name;

    CDialogPickEvidence evidence(services);
    CDialogInvEvidenceInCluesRoom evidenceInClues(services);
    run(evidence, [&] { evidence.ShowItem(portrait, u"A small brass key, warm as if somebody had held it a long while."); });
    run(evidenceInClues, [&] { evidenceInClues.ShowItem(portrait, u""); });
    {
        // The evidence window stays on the screen around the picture.
        const aRect16 box = evidence.GetItemBoxRect();
        EXPECT_EQ(box.width, portrait->width());
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.y + box.height, 768);
        // Whatever the layout made of the window, its button stays inside it, on the frame and
        // clear of the picture's box and the text under it; with a text and without one.
        for (CDialogPickEvidence* dialog :
            {static_cast<CDialogPickEvidence*>(&evidence), static_cast<CDialogPickEvidence*>(&evidenceInClues)}) {
            GUI::Widget* w = window(dialog == &evidence ? "InvEvidence" : "InvEvidenceInCluesRoom");
            SCOPED_TRACE(w->GetName());
            const aRect16 shown = dialog->GetRect();
            const aRect16 button = w->GetChild("Continue", true)->GetAbsoluteRect();
            const aRect16 frame = w->GetChild("over_style", true)->GetAbsoluteRect();
            EXPECT_GE(button.y, shown.y);
            EXPECT_LE(button.y + button.height, shown.y + shown.height);
            EXPECT_GE(button.x, frame.x + 10);
            EXPECT_GE(button.y, frame.y + 10);
            EXPECT_LE(button.x + button.width, frame.x + frame.width - 10);
            EXPECT_LE(button.y + button.height, frame.y + frame.height - 10);
            for (const char* part : {"item_box", "text_window"}) {
                const GUI::Widget* other = w->GetChild(part, true);
                const aRect16 r = other->GetAbsoluteRect();
                if (other->IsVisible(true))
                    EXPECT_FALSE(button.x < r.x + r.width && r.x < button.x + button.width && button.y < r.y + r.height
                        && r.y < button.y + button.height)
                        << part;
            }
        }
    }
    EXPECT_EQ(faults(), Lines{});
}

// The texts the demo cases' story events show fit the dialogs that show them: each message on
// the message panel, each identification, item event, search's and place's end in its box; a
// telephone call's box grows upwards with its text, but stays under the two portraits. The
// texts are the case's, under its name, as the case loads them.
TEST_F(DialogDataTest, TheStoryEventsTextsFitTheirDialogs)
{
    const CDialogServices services{*gui, *hub, engine().input()};
    CDialogMessage message(services);
    CDialogItemIdent ident(services);
    CDialogEventForItem event(services);
    CDialogSearchFinish searchFinish(services);
    CDialogLocFinish locFinish(services);
    CDialogPhoneCall call(services);
    for (CDialogBase* dialog : std::initializer_list<CDialogBase*>{&message, &ident, &event, &searchFinish, &locFinish, &call})
        dialog->Create();
    const auto text = [&](const char* window) { return dynamic_cast<GUI::StaticText*>(this->window(window)->GetChild("text", true)); };
    const auto fits = [](GUI::StaticText* box) { return box && box->GetTextHeight() <= box->GetHeight() + 0.5f; };
    GUI::Widget* callBox = window("PhoneCall")->GetChild("DialogWindow", true);
    const int portraitsBottom = window("PhoneCall")->GetChild("LeftPers", true)->GetAbsoluteRect().y
        + window("PhoneCall")->GetChild("LeftPers", true)->GetHeight();

    int shown = 0;
    aStringList investigations("gamedata:_Investigations/_investigations.list");
    for (investigations.first(); !investigations.isEnd(); investigations.next()) {
        const std::string name = investigations.getLine(), folder = "gamedata:_Investigations/" + name + "/";
        SCOPED_TRACE(name);
        const aOptionsFile settings(folder + "_investigation.ini");
        const bool own = settings.isExist("Main", "InternalLanguage") && settings.getValue("Main", "InternalLanguage") == "English";
        engine().locale().loadFile("language:Text/Inv_common.txt", name);
        engine().locale().loadFile(own ? folder + "Locale/investigation.txt" : "language:_Investigations/" + name + "/investigation.txt", name);
        const aOptionsFile events(folder + "_events.ini");
        for (const aOptionsFile::Section& section : events.sections()) {
            std::string key;
            for (const auto& [k, value] : section.keys)
                if (k == "TextId")
                    key = value;
            if (key.empty())
                continue;
            SCOPED_TRACE(section.name + " " + key);
            ++shown;
            if (section.name == "ShowMessage") {
                message.ShowTextFor(key, name, 30);
                for (int frame = 0; frame < 20; ++frame) {
                    message.Update(1.0f / 16);
                    gui->Update(1.0f / 16);
                }
                EXPECT_TRUE(fits(text("Message")));
                message.Hide();
            } else if (section.name == "NpcItemIdent") {
                ident.SetText(key, name);
                EXPECT_TRUE(fits(text("ItemIdent")));
            } else if (section.name == "EventForItem") {
                event.SetText(key, name);
                EXPECT_TRUE(fits(text("EventForItem")));
            } else if (section.name == "SearchFinish") {
                searchFinish.SetTextFromTable(key, name);
                EXPECT_TRUE(fits(text("SearchFinish")));
            } else if (section.name == "LocationFinish") {
                locFinish.SetTextFromTable(key, name);
                EXPECT_TRUE(fits(text("LocFinish")));
            } else if (section.name == "ChangePersonages") {
                call.SetText(key, name);
                EXPECT_TRUE(fits(text("PhoneCall")));
                EXPECT_GE(callBox->GetAbsoluteRect().y, portraitsBottom);
                expectCallButtonInItsFrame();
            } else {
                ADD_FAILURE() << "a text of an event that shows none";
            }
        }
    }
    EXPECT_GT(shown, 5);
    EXPECT_EQ(faults(), Lines{});
}

// The panel: the case's clock, its face a picture and over it the clock's own widget, which
// draws nothing itself (the clock draws its hands as it starts to render, so a picture of its
// own would cover them) and takes its clicks for the pause, and its text beside it, inside the panel's
// column and clear of every button and the inventory there; its face, two hands and warning
// among the panel's pictures, each hand a blade along +x longer than it is high (the clock
// turns it about x 2, half its height); the word it shows while paused. And every personage of
// every case has a photo with its picture, a title with its text and a notepad page with its
// two texts, all named after the personage.
TEST_F(DialogDataTest, ThePanelHoldsTheClockAndEveryPersonagesPhotoTitleAndNotepad)
{
    GUI::Widget* column = window("GamePanel");
    ASSERT_NE(column, nullptr);
    auto* face = dynamic_cast<GUI::StaticImage*>(column->GetChild("clock_face", true));
    GUI::Widget* clock = column->GetChild("clock", true);
    auto* text = dynamic_cast<GUI::StaticText*>(column->GetChild("clock_text", true));
    ASSERT_NE(face, nullptr);
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(face->GetNormalImage(), nullptr);
    EXPECT_EQ(dynamic_cast<GUI::StaticImage*>(clock), nullptr);
    EXPECT_EQ(clock->GetAbsoluteRect(), face->GetAbsoluteRect());
    EXPECT_TRUE(clock->IsVisible(true));
    EXPECT_FALSE(clock->IsStatic());
    EXPECT_NE(text->GetFont(true), nullptr);
    const aRect16 panel = column->GetAbsoluteRect();
    const auto inside = [&](const aRect16& r) {
        return r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width && r.y + r.height <= panel.y + panel.height;
    };
    const auto overlap = [](const aRect16& a, const aRect16& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (GUI::Widget* part : {static_cast<GUI::Widget*>(face), static_cast<GUI::Widget*>(text)}) {
        SCOPED_TRACE(part->GetName());
        EXPECT_TRUE(inside(part->GetAbsoluteRect()));
        for (const char* name : {"BackBtnPanel", "Hints", "Map", "Menu", "Clues", "Evidences", "SolveBtnPanel", "ArrowLeft",
                 "ArrowRight", "Continue", "BonusConfirm_button", "InventoryArea", "PersonagesNotepads"}) {
            GUI::Widget* other = column->GetChild(name, true);
            ASSERT_NE(other, nullptr) << name;
            EXPECT_FALSE(overlap(part->GetAbsoluteRect(), other->GetAbsoluteRect())) << name;
        }
    }
    EXPECT_FALSE(overlap(face->GetAbsoluteRect(), text->GetAbsoluteRect()));
    aImageManager& images = *engine().images();
    for (const char* name : {"clock_hand_h", "clock_hand_m", "clock_warning"})
        ASSERT_NE(images.GetImage(name, "GamePanel"), nullptr) << name;
    for (const char* hand : {"clock_hand_h", "clock_hand_m"}) {
        const aImage& image = *images.GetImage(hand, "GamePanel");
        EXPECT_GT(image.width(), 2 * image.height()) << hand;
        EXPECT_GE(image.height(), 2) << hand;
        // Shorter than the face's radius, so the hand stays on the face.
        EXPECT_LT(image.width() - 2, face->GetWidth() / 2) << hand;
    }
    ASSERT_NE(engine().locale().findString("clock.pause"), nullptr);
    EXPECT_FALSE(engine().locale().findString("clock.pause")->empty());

    std::set<std::string> personages;
    aStringList investigations("gamedata:_Investigations/_investigations.list");
    for (investigations.first(); !investigations.isEnd(); investigations.next()) {
        Lines names;
        aOptionsFile("gamedata:_Investigations/" + investigations.getLine() + "/_investigation.ini")
            .getList(names, "Personages", "PersonagesList");
        personages.insert(names.begin(), names.end());
    }
    EXPECT_EQ(personages, (std::set<std::string>{"Mira", "Orvek"}));
    for (const std::string& name : personages) {
        SCOPED_TRACE(name);
        auto* photo = dynamic_cast<GUI::StaticImage*>(window("PersonagesFotos")->GetChild(name, false));
        ASSERT_NE(photo, nullptr);
        EXPECT_NE(photo->GetNormalImage(), nullptr);
        auto* title = dynamic_cast<GUI::StaticText*>(window("PersonagesTitles")->GetChild(name, false));
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->GetText().empty());
        GUI::Widget* notepad = window("PersonagesNotepads")->GetChild(name, false);
        ASSERT_NE(notepad, nullptr);
        for (const char* part : {"text", "text2"})
            EXPECT_NE(dynamic_cast<GUI::StaticText*>(notepad->GetChild(part, false)), nullptr) << part;
    }
    EXPECT_EQ(faults(), Lines{});
}

// The panel's parts each have a place of their own on its column, none drawn over another: the
// case's number and name, the personage's photo and title, the two buttons that come and go (the
// bonus round's and Continue, which may show together), the notepad, the clock with its text and
// the Back button beside it, the other buttons and the inventory strip with its arrows. Each
// case's name stands on its own line.
TEST_F(DialogDataTest, ThePanelsPartsStandApartNoneDrawnOverAnother)
{
    GUI::Widget* column = window("GamePanel");
    ASSERT_NE(column, nullptr);
    const aRect16 panel = column->GetAbsoluteRect();
    const char* const names[] = {"LevelNumber", "LevelName", "PersonagesFotos", "PersonagesTitles", "BonusConfirm_button",
        "Continue", "PersonagesNotepads", "clock_face", "clock_text", "BackBtnPanel", "Hints", "Map", "Menu", "Clues",
        "Evidences", "SolveBtnPanel", "ArrowLeft", "InventoryArea", "ArrowRight"};
    std::vector<aRect16> parts;
    for (const char* name : names) {
        GUI::Widget* part = column->GetChild(name, true);
        ASSERT_NE(part, nullptr) << name;
        const aRect16 r = part->GetAbsoluteRect();
        EXPECT_TRUE(r.x >= panel.x && r.y >= panel.y && r.x + r.width <= panel.x + panel.width && r.y + r.height <= panel.y + panel.height)
            << name;
        parts.push_back(r);
    }
    const auto overlap = [](const aRect16& a, const aRect16& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(parts[i], parts[j])) << names[i] << " and " << names[j];

    auto* name = dynamic_cast<GUI::StaticText*>(column->GetChild("LevelName", true));
    ASSERT_NE(name, nullptr);
    aStringList investigations("gamedata:_Investigations/_investigations.list");
    int cases = 0;
    for (investigations.first(); !investigations.isEnd(); investigations.next(), ++cases) {
        const std::u16string* text = engine().locale().findString("inv_name_" + investigations.getLine());
        ASSERT_NE(text, nullptr) << investigations.getLine();
        name->SetText(*text);
        EXPECT_LE(name->GetTextHeight(), static_cast<float>(name->GetHeight())) << investigations.getLine();
        EXPECT_EQ(name->GetLayout().GetLineCount(), 1u) << investigations.getLine();
    }
    EXPECT_EQ(cases, 2);
    EXPECT_EQ(faults(), Lines{});
}

// The help window, where its code looks for its parts: each page with its picture from the
// image group "Help", shown at the picture's own size, and its title and text from the game's
// texts, each fitting its box; the arrows with their pictures and OK with its caption.
TEST_F(DialogDataTest, TheHelpWindowHoldsItsPagesWithPicturesAndTextsThatFitAndItsButtons)
{
    GUI::Widget* help = window("Help_screen_back");
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsVisible(true));
    GUI::Widget* pages = help->GetChild("pages", true);
    GUI::Widget* buttons = help->GetChild("buttons", true);
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(buttons, nullptr);
    const struct {
        const char* page;
        const char* prefix;  // of its widgets' names and its texts' keys
        const char* picture;
    } cases[] = {
        {"How_to_play", "help_how", "help_page1"},
        {"evidence_room", "help_evidence", "help_page2"},
        {"clue_room", "help_clue", "help_page3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        GUI::Widget* page = pages->GetChild(c.page, true);
        ASSERT_NE(page, nullptr);
        const std::string prefix = c.prefix;
        auto* picture = dynamic_cast<GUI::StaticImage*>(page->GetChild(prefix + "_picture", true));
        ASSERT_NE(picture, nullptr);
        const aImage* image = picture->GetNormalImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width(), engine().images()->GetImage(c.picture, "Help")->width());
        EXPECT_EQ(static_cast<int>(image->width()), picture->GetWidth());
        EXPECT_EQ(static_cast<int>(image->height()), picture->GetHeight());
        for (const char* part : {"_title", "_text"}) {
            auto* text = dynamic_cast<GUI::StaticText*>(page->GetChild(prefix + part, true));
            ASSERT_NE(text, nullptr) << part;
            const std::u16string* wanted = engine().locale().findString(prefix + part);
            ASSERT_NE(wanted, nullptr) << part;
            EXPECT_FALSE(wanted->empty()) << part;
            EXPECT_EQ(text->GetText(), *wanted) << part;
            EXPECT_NE(text->GetFont(), nullptr) << part;
            EXPECT_LE(text->GetTextHeight(), text->GetHeight()) << part;
        }
    }
    for (const char* arrow : {"button_prev", "button_next"}) {
        auto* button = dynamic_cast<GUI::ImageButton*>(buttons->GetChild(arrow, true));
        ASSERT_NE(button, nullptr) << arrow;
        EXPECT_NE(button->GetStateImage(GUI::ImageButton::StateNormal), nullptr) << arrow;
    }
    GUI::Widget* ok = buttons->GetChild("button_ok", true);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetText(), *engine().locale().findString("dlg_ok"));
    EXPECT_EQ(faults(), Lines{});
}

// Escape presses each dialog's way out as a click on it would, with the pointer away from the
// dialog: the No of a question, the only button of a notice, a story, card or evidence dialog,
// the failed save's "Play on" (never its "Leave unsaved", offered or not), the OK of help, and
// in the profiles the list's Close, the new name's Cancel and the deletion's No (each panel
// over the list taking the key before the list). The in-game menu's way out is its Resume.
TEST_F(DialogDataTest, EscapePressesEachDialogsWayOut)
{
    const CDialogServices services{*gui, *hub, engine().input()};
    constexpr int kEscape = 0x01;
    const auto frame = [&](bool escape) {
        test.input->keys[kEscape] = escape ? 0x80 : 0;
        test.input->cursorX = 5;
        test.input->cursorY = 5;
        engine().input()->update();
        gui->Update(1.0f / 16);
    };
    // A left click on the middle of the widget, pressed and let go.
    const auto click = [&](GUI::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const aRect16 area = widget->GetAbsoluteRect();
        test.input->cursorX = area.x + area.width / 2;
        test.input->cursorY = area.y + area.height / 2;
        for (const u8 button : {0x80, 0x00}) {
            test.input->mouse.buttons[0] = button;
            engine().input()->update();
            gui->Update(1.0f / 16);
        }
    };
    aImage* portrait = engine().images()->GetImage("orvek", "Personages");
    ASSERT_NE(portrait, nullptr);

    // Every dialog of buttons, the play screen's and the menu's notices, each with what Escape
    // answers in it.
    const std::map<std::string, int> escapeAnswers{{"InGameMenu", 3}, {"ConfirmSaveExit", 4},
        {"SolveConfirm", 4}, {"BonusConfirm", 4}, {"MessageMultiClick", 3}, {"MessageOutOfTime", 3}, {"LocFinish", 3},
        {"SearchFinish", 3}, {"PickItem", 3}, {"PersonagesHelp", 3}, {"SaveFailed", CDialogSaveFailed::PlayOn},
        {"profiles_not_saved", 3}, {"game_notice", 3}};
    std::vector<std::unique_ptr<CButtonDialog>> buttonDialogs;
    for (const ButtonDialogLayout& layout : kButtonDialogs)
        buttonDialogs.push_back(std::make_unique<CButtonDialog>(services, layout));
    for (const ButtonDialogLayout* layout : {&CGame::kNotSavedNotice, &CGame::kGameNotice})
        buttonDialogs.push_back(std::make_unique<CButtonDialog>(services, *layout));
    CDialogSaveFailed saveFailed(services);
    CDialogEventForItem event(services);
    CDialogItemIdent ident(services);
    CDialogPhoneCall call(services);
    CDialogInvCard card(services);
    CDialogInvCardInCluesRoom cardInClues(services);
    CDialogPickEvidence evidence(services);
    CDialogInvEvidenceInCluesRoom evidenceInClues(services);
    std::vector<CDialogBase*> dialogs{&saveFailed, &event, &ident, &call, &card, &cardInClues, &evidence, &evidenceInClues};
    for (const auto& dialog : buttonDialogs)
        dialogs.push_back(dialog.get());
    cHelpScreenWindow help;
    help.Init(*gui);
    for (const char* folder : {"user", "saves"})
        std::filesystem::create_directories(dir / folder);
    ProfilesManager profiles("Cindrel", dir / "user/", dir / "saves/");
    (void)profiles.Load();
    ASSERT_EQ(profiles.CreateProfile("ann"), ProfilesManager::CreateResult::Created);
    ASSERT_EQ(profiles.CreateProfile("bob"), ProfilesManager::CreateResult::Created);
    CDialogProfiles profilesDialog(services, profiles);
    profilesDialog.Create();
    GUI::Widget* list = window("profiles_list");
    GUI::Widget* create = window("create_new_profile");
    GUI::Widget* confirm = window("confirm_profile_delete");

    // A dialog opened as its owner opens it, and what it answers: its state, or for help and
    // the profiles what is still up.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<int()> answer;
        int waiting;   // the answer while it waits for the player
        int escaped;   // and after Escape
    };
    const auto shown = [](CDialogBase& dialog, std::function<void()> fill = {}) {
        return [&dialog, fill] {
            dialog.Create();
            if (fill)
                fill();
            dialog.Show();
        };
    };
    const auto state = [](CDialogBase& dialog) { return [&dialog] { return dialog.GetState(); }; };
    // How many of the windows show.
    const auto up = [](GUI::Widget* a, GUI::Widget* b) {
        return [a, b] { return (a->IsVisible(true) ? 1 : 0) + (b->IsVisible(true) ? 1 : 0); };
    };
    constexpr int kShown = CDialogBase::Shown;
    std::vector<Case> cases;
    for (const auto& dialog : buttonDialogs) {
        const char* name = dialog->GetLayout().window;
        ASSERT_EQ(escapeAnswers.count(name), 1u) << name;
        cases.push_back({name, shown(*dialog), state(*dialog), kShown, escapeAnswers.at(name)});
    }
    cases.insert(cases.end(), {
        {"SaveFailed with Leave offered: Play on", shown(saveFailed, [&] { saveFailed.OfferLeave(true); }), state(saveFailed),
            kShown, CDialogSaveFailed::PlayOn},
        {"SaveFailed alone: Play on", shown(saveFailed, [&] { saveFailed.OfferLeave(false); }), state(saveFailed), kShown,
            CDialogSaveFailed::PlayOn},
        {"EventForItem: Continue", shown(event, [&] { event.SetText("msg_key_found"); }), state(event), kShown, 3},
        {"ItemIdent: Continue", shown(ident, [&] { ident.SetText("dlg_item_ident"); }), state(ident), kShown, 3},
        {"PhoneCall: Continue", shown(call, [&] { call.SetText("dlg_phone_call"); }), state(call), kShown, 3},
        {"InvCard: Continue", shown(card, [&] { card.SetCardImage(portrait); }), state(card), kShown, 3},
        {"InvCardInCluesRoom: Continue", shown(cardInClues, [&] { cardInClues.SetCardImage(portrait); }), state(cardInClues),
            kShown, 3},
        {"InvEvidence: Continue", shown(evidence, [&] { evidence.ShowItem(portrait, u"A key."); }), state(evidence), kShown, 3},
        {"InvEvidenceInCluesRoom: Continue", shown(evidenceInClues, [&] { evidenceInClues.ShowItem(portrait, u""); }),
            state(evidenceInClues), kShown, 3},
        {"Help_screen_back: OK", [&] { help.Show({1, 2}, true, 0); }, [&] { return help.IsVisible() ? 1 : 0; }, 1, 0},
        {"profiles_list: Close", [&] { profilesDialog.ShowDialog(false); }, [&] { return profilesDialog.GetMode(); },
            CDialogProfiles::Choosing, CDialogProfiles::Closed},
        {"create_new_profile over the list: Cancel",
            [&] {
                profilesDialog.ShowDialog(false);
                click(list->GetChild("new_profile", true));
            },
            up(list, create), 2, 1},
        {"confirm_profile_delete over the list: No", [&] { click(list->GetChild("del_profile", true)); }, up(list, confirm), 2,
            1},
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        frame(false);
        EXPECT_EQ(c.answer(), c.waiting);
        frame(true);
        EXPECT_EQ(c.answer(), c.escaped);
        frame(false);
        gui->Render();
        for (CDialogBase* dialog : dialogs)
            dialog->Hide();
    }
    // The list is still up under the deletion's No: its Close takes the key then, and every
    // profile is still there.
    frame(true);
    frame(false);
    EXPECT_FALSE(list->IsVisible(true));
    EXPECT_EQ(profilesDialog.GetMode(), CDialogProfiles::Closed);
    EXPECT_EQ(profiles.Profiles().size(), 2u);
    EXPECT_EQ(faults(), Lines{});
}

// The comic player's buttons stand on the paper of every page of the demo's comics, clear of
// the panels' ink frames and pictures by a few pixels all round, and clear of one another when
// they show together (the arrows with "skip" before the last page, with "finish" on it).
TEST_F(DialogDataTest, TheComicsButtonsStandOnThePaperUnderEveryPagesPanels)
{
    GUI::Widget* comics = window("Comics");
    ASSERT_NE(comics, nullptr);
    std::vector<aRect16> buttons;
    for (const char* name : {"prev", "next", "finish", "skip"}) {
        GUI::Widget* button = comics->GetChild(name, true);
        ASSERT_NE(button, nullptr) << name;
        buttons.push_back(button->GetAbsoluteRect());
    }
    const auto overlap = [](const aRect16& a, const aRect16& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // prev, next, skip together; prev, finish together.
    EXPECT_FALSE(overlap(buttons[0], buttons[1]));
    EXPECT_FALSE(overlap(buttons[0], buttons[3]));
    EXPECT_FALSE(overlap(buttons[1], buttons[3]));
    EXPECT_FALSE(overlap(buttons[0], buttons[2]));

    // The paper: a pale, faintly grained tone (the pages are JPEG: a little noise).
    const auto paper = [](u32 c) {
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r >= 222 && g >= 214 && b >= 196 && r >= b;
    };
    constexpr int kClear = 6;
    int pages = 0;
    for (const std::string scene : {"intro", "midnight"}) {
        for (int n = 1;; ++n) {
            const std::string file = kHome + "/GameData/Language/English/Comics/" + scene + "_p" + std::to_string(n) + ".jpg";
            const std::optional<std::string> bytes = testing_support::readFile(file);
            if (!bytes)
                break;
            SCOPED_TRACE(file);
            ++pages;
            const auto page = platform::decodeImage(reinterpret_cast<const u8*>(bytes->data()), bytes->size());
            ASSERT_TRUE(page);
            ASSERT_EQ(page->width, 1024);
            ASSERT_EQ(page->height, 768);
            for (const aRect16& button : buttons) {
                int inked = 0;
                for (int y = button.y - kClear; y < button.y + button.height + kClear; ++y)
                    for (int x = button.x - kClear; x < button.x + button.width + kClear; ++x)
                        inked += paper(page->pixels[static_cast<std::size_t>(y * 1024 + x)]) ? 0 : 1;
                EXPECT_EQ(inked, 0) << "under the button at " << button.x << ", " << button.y;
            }
        }
    }
    EXPECT_EQ(pages, 5);
}

// The card dialog fits the demo's cards: each card picture stands in the frame with an even
// margin round it, and Continue close under it, the frame ending a margin under the button; no
// empty band between the card and its button or beside the card. In the card album's dialog as
// in play's.
TEST_F(DialogDataTest, TheCardDialogFitsEachOfTheDemosCards)
{
    const CDialogServices services{*gui, *hub, engine().input()};
    CDialogInvCard card(services);
    CDialogInvCardInCluesRoom cardInClues(services);
    const std::string folder = kHome + "/GameData/_Locations/Global/InvCards/Images/InvCards/";
    int cards = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().string();
        SCOPED_TRACE(file);
        ++cards;
        aImage picture(test.graph(), file, aImage::PixelFormat::A4R4G4B4, aImage::PixelFormat::A8R8G8B8);
        ASSERT_GT(picture.width(), 0u);
        for (CDialogInvCard* dialog : {&card, static_cast<CDialogInvCard*>(&cardInClues)}) {
            dialog->Create();
            dialog->SetCardImage(&picture);
            dialog->Show();
            GUI::Widget* w = window(dialog == &card ? "InvCard" : "InvCardInCluesRoom");
            SCOPED_TRACE(w->GetName());
            const aRect16 frame = w->GetAbsoluteRect();
            const aRect16 shown = w->GetChild("InvCardArea", true)->GetAbsoluteRect();
            const aRect16 button = w->GetChild("Continue", true)->GetAbsoluteRect();
            EXPECT_EQ(shown.width, picture.width());
            EXPECT_EQ(shown.height, picture.height());
            const int left = shown.x - frame.x, right = frame.x + frame.width - shown.x - shown.width;
            const int top = shown.y - frame.y;
            EXPECT_GE(left, 20);
            EXPECT_LE(left, 40);
            EXPECT_EQ(left, right);
            EXPECT_EQ(top, left);
            const int under = button.y - (shown.y + shown.height);
            EXPECT_GE(under, 10);
            EXPECT_LE(under, 30);
            EXPECT_GE(button.x, frame.x + 20);
            EXPECT_LE(button.x + button.width, frame.x + frame.width - 20);
            const int foot = frame.y + frame.height - (button.y + button.height);
            EXPECT_GE(foot, 16);
            EXPECT_LE(foot, 32);
            dialog->Hide();
        }
    }
    // The first case's three and Wren Lane's calling card.
    EXPECT_EQ(cards, 4);
    EXPECT_EQ(faults(), Lines{});
}

} // namespace
