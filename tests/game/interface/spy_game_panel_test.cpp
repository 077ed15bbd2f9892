// The heads-up panel on a script of its own: result codes of its buttons, the hint counters and
// the bonus hints' total, the pulse at a fixed time step, the hit test, the inventory arrows and
// the game's Continue and bonus buttons, the saved record's bytes, the notepad's
// personages, task texts and find lists, and scripts that lack its widgets.
#include "allocation_counter.h"
#include "panel_fixture.h"

#include "ox3k/gui/gui_static_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;
using game_testing::PanelTest;

class PanelCodesTest : public PanelTest {
protected:
    void SetUp() override
    {
        loadPanel();
        panel().Show();
    }
};

TEST_F(PanelCodesTest, EachButtonReportsItsCodeUntilTheWindowIsNextDrawn)
{
    struct Case {
        const char* button;
        int x, y;
        int code;
    };
    panel().ShowContinueButton(true);
    widget("BonusConfirm_button")->SetVisible(true);
    widget("BackBtnPanel")->SetVisible(true);
    const Case cases[] = {
        {"Back", 120, 450, 3}, {"Map", 25, 305, 4}, {"Menu", 45, 305, 5}, {"ArrowLeft", 5, 345, 6},
        {"ArrowRight", 95, 345, 7}, {"Clues", 65, 305, 8}, {"Evidences", 85, 305, 9}, {"Hints", 5, 305, 10},
        {"Solve", 5, 325, 12}, {"Continue", 10, 365, 13}, {"BonusConfirm_button", 60, 365, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(click(c.x, c.y), c.code) << c.button;
        // Unread, the code stays through frames without a click until the window is drawn.
        frame(300, 10);
        EXPECT_EQ(panel().GetState(), c.code) << c.button;
        draw();
        EXPECT_EQ(panel().GetState(), 2) << c.button;
    }
}

TEST_F(PanelCodesTest, TheHintCountersFollowTheirCallsAndClicks)
{
    enum Op { Set, Add, Allow, Take, PressDisabled };
    // Each step acts on the panel; then the count, its text, the button, the bonus hints not
    // used up and the state read before the next draw are checked.
    struct Step {
        Op op;
        int value;
        int count;
        const char16_t* text;
        bool enabled;
        unsigned bonus;
        int state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a new panel", {{Allow, 1, 1, u"1", true, 0, 2}}},
        {"disallowed keeps the count",
            {{Set, 3, 3, u"3", true, 0, 2}, {Allow, 0, 3, u"3", false, 0, 2}, {Allow, 1, 3, u"3", true, 0, 2}}},
        {"bonus hints are used up last",
            {{Add, 2, 3, u"3", true, 2, 2}, {Take, 0, 2, u"2", true, 2, 10}, {Take, 0, 1, u"1", true, 1, 10},
                {Take, 0, 0, u"0", false, 0, 10}}},
        {"none left", {{Set, 0, 0, u"0", false, 0, 2}, {PressDisabled, 0, 0, u"0", false, 0, 11}, {Add, 1, 1, u"1", true, 1, 2}}},
        {"pressed while disallowed",
            {{Set, 2, 2, u"2", true, 0, 2}, {Allow, 0, 2, u"2", false, 0, 2}, {PressDisabled, 0, 2, u"2", false, 0, 11}}},
        // Compared as unsigned, a negative count does not cap the bonus hints.
        {"a negative count", {{Add, 4, 5, u"5", true, 4, 2}, {Set, -1, -1, u"-1", true, 4, 2}}},
    };
    for (const Case& c : cases) {
        newPanel().Show();
        for (const Step& step : c.steps) {
            switch (step.op) {
            case Set: panel().SetHintsCount(step.value); break;
            case Add: panel().AddHints(step.value); break;
            case Allow: panel().SetHintsEnabled(step.value != 0); break;
            case Take: click(5, 305); break;
            case PressDisabled:
                frame(5, 305);
                frame(5, 305, {0});
                break;
            }
            EXPECT_EQ(panel().GetHintsCount(), step.count) << c.name;
            EXPECT_EQ(widget("HintsCount")->GetText(), std::u16string(step.text)) << c.name;
            EXPECT_EQ(widget("Hints")->IsEnabled(), step.enabled) << c.name;
            EXPECT_EQ(panel().GetBonusHintsCount(), step.bonus) << c.name;
            EXPECT_EQ(panel().GetState(), step.state) << c.name;
            draw();
        }
        // The release after a press, away from the panel.
        frame(300, 10);
    }
    endDraw();
}

TEST_F(PanelCodesTest, AHiddenPanelTakesNoPressOnItsDisabledHintButton)
{
    panel().SetHintsCount(0);
    panel().Hide();
    frame(5, 305);
    frame(5, 305, {0});
    EXPECT_EQ(panel().GetState(), 1);
}

TEST_F(PanelCodesTest, ThePulseMovesAtItsSpeedOnlyWhileTheCoverIsHidden)
{
    struct Case {
        float dt;
        int frames;
        bool covered;
        float phase;
    };
    const Case cases[] = {
        {0.5f, 1, false, 0.35f},
        {0.5f, 5, false, 1.75f},
        // 2.1 reaches the end of the period: the phase starts again at 0, not at 0.1.
        {0.5f, 6, false, 0.0f},
        {0.5f, 7, false, 0.35f},
        {1 / 0.7f, 1, false, 1.0f},
        {0.02f, 100, false, 1.4f},
        {0.5f, 3, true, 0.0f},
    };
    for (const Case& c : cases) {
        newPanel().Show();
        widget("BlockWidget")->SetVisible(c.covered);
        for (int i = 0; i < c.frames; ++i)
            frame(300, 10, {}, c.dt);
        EXPECT_NEAR(panel().GetPulsePhase(), c.phase, 1e-4f) << c.dt << " x " << c.frames;
    }
}

TEST_F(PanelCodesTest, ThePanelIsHitOnItsBodyAndOnTheBackButtonWhileItShows)
{
    struct Case {
        i16 x, y;
        bool backHidden, backShown;
    };
    const Case cases[] = {
        {0, 0, true, true},
        {99, 479, true, true},
        {100, 0, false, false},
        {50, 480, false, false},
        {-1, 5, false, false},
        {110, 440, false, true},
        {139, 469, false, true},
        {140, 450, false, false},
        {120, 470, false, false},
    };
    for (const Case& c : cases) {
        widget("BackBtnPanel")->SetVisible(false);
        EXPECT_EQ(panel().HitTest(c.x, c.y), c.backHidden) << c.x << "," << c.y;
        widget("BackBtnPanel")->SetVisible(true);
        EXPECT_EQ(panel().HitTest(c.x, c.y), c.backShown) << c.x << "," << c.y;
    }
    const aRect16 area = panel().GetInventoryArea();
    EXPECT_EQ((std::vector<int>{area.x, area.y, area.width, area.height}), (std::vector<int>{10, 340, 80, 20}));
}

// ---------------------------------------------------------------------------------------------
// The saved record

std::vector<u8> saved(CDialogSpyGamePanel& panel)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    panel.SaveSelf(system, out);
    return bytes;
}

bool load(CDialogSpyGamePanel& panel, const std::vector<u8>& bytes)
{
    aByteReader in(bytes.data(), bytes.size());
    SaveLoadSystem system;
    return panel.LoadSelf(system, in) && in.remaining() == 0;
}

TEST_F(PanelCodesTest, TheBonusHintsTotalIsSetApartFromTheCount)
{
    enum Op { Add, SetTotal, SetCount };
    struct Step {
        Op op;
        int value;
        int count;
        const char16_t* text;
        unsigned total, bonus;
    };
    // One game: bonus hints come in, a restart carries the unused ones into the count and sets
    // the total back to 0, a later total above the count is capped by it.
    const Step steps[] = {
        {Add, 2, 3, u"3", 2, 2},
        {SetTotal, 0, 3, u"3", 0, 0},
        {SetCount, 7, 7, u"7", 0, 0},
        {SetTotal, 9, 7, u"7", 9, 7},
        {Add, 1, 8, u"8", 10, 8},
        {SetTotal, 4, 8, u"8", 4, 4},
    };
    for (const Step& step : steps) {
        switch (step.op) {
        case Add: panel().AddHints(step.value); break;
        case SetTotal: panel().SetBonusHintsTotal(static_cast<unsigned>(step.value)); break;
        case SetCount: panel().SetHintsCount(step.value); break;
        }
        SCOPED_TRACE(step.value);
        EXPECT_EQ(panel().GetHintsCount(), step.count);
        EXPECT_EQ(widget("HintsCount")->GetText(), std::u16string(step.text));
        EXPECT_EQ(panel().GetBonusHintsTotal(), step.total);
        EXPECT_EQ(panel().GetBonusHintsCount(), step.bonus);
        // The total is what the record keeps.
        const std::vector<u8> bytes = saved(panel());
        EXPECT_EQ(bytes[2], step.total);
    }
}

// A saved hints count no game gives is held to 0..kMaxHints with one line, and the rest of the
// record is kept; the next hint or bonus then counts on from there. Added hints stay within the
// range too, with a line, however many are added.
TEST_F(PanelCodesTest, HintCountsOutOfRangeAreHeldWhenLoadedOrAddedWithOneLine)
{
    constexpr int kMost = CDialogSpyGamePanel::kMaxHints;
    struct Case {
        const char* name;
        i32 saved;      // the count in the record
        int loaded;     // what is taken
        int added;      // then AddHints
        int count;      // and the count after it
        int lines;      // the lines of both
        const char16_t* text;
    };
    const Case cases[] = {
        {"in range", 7, 7, 2, 9, 0, u"9"},
        {"the most", kMost, kMost, 0, kMost, 0, u"9999"},
        {"one above", kMost + 1, kMost, 0, kMost, 1, u"9999"},
        {"the int's most", INT32_MAX, kMost, 1, kMost, 2, u"9999"},
        {"below 0", -1, 0, 0, 0, 1, u"0"},
        {"the int's least", INT32_MIN, 0, -1, 0, 2, u"0"},
        {"added past the int's most", 5, 5, INT32_MAX, kMost, 1, u"9999"},
        {"taken past the int's least", 5, 5, INT32_MIN, 0, 1, u"0"},
    };
    panel().AddHints(2);
    panel().newCluesFlag = true;
    const std::vector<u8> base = saved(panel());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> bytes = base;
        const auto count = static_cast<u32>(c.saved);
        for (int i = 0; i < 4; ++i)
            bytes[10 + static_cast<std::size_t>(i)] = static_cast<u8>(count >> (8 * i));
        newPanel();
        panelLines();
        ASSERT_TRUE(load(panel(), bytes));
        EXPECT_EQ(panel().GetHintsCount(), c.loaded);
        EXPECT_EQ(panel().GetBonusHintsTotal(), 2u);
        EXPECT_TRUE(panel().newCluesFlag);
        panel().AddHints(c.added);
        EXPECT_EQ(panel().GetHintsCount(), c.count);
        EXPECT_EQ(widget("HintsCount")->GetText(), std::u16string(c.text));
        EXPECT_EQ(widget("Hints")->IsEnabled(), c.count != 0);
        const Lines lines = panelLines();
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
        for (const std::string& line : lines)
            EXPECT_NE(line.find(" hints are out of 0..9999; "), std::string::npos) << line;
        // Taking a hint counts down from what was held.
        if (c.count != 0) {
            EXPECT_EQ(click(5, 305), 10);
            EXPECT_EQ(panel().GetHintsCount(), c.count - 1);
            draw();
            frame(300, 10);
        }
    }
    endDraw();
    // The line of a saved count names the record.
    std::vector<u8> bytes = base;
    bytes[13] = 0x80;  // INT32_MIN's top byte over a count of 3
    newPanel();
    panelLines();
    ASSERT_TRUE(load(panel(), bytes));
    EXPECT_EQ(panelLines(), Lines{"CDialogSpyGamePanel: the saved hints count: -2147483645 hints are out of 0..9999; 0 taken"});
}

TEST_F(PanelCodesTest, TheArrowsAndTheGamesButtonsAreShownThroughThePanel)
{
    struct Case {
        bool left, right;
    };
    const Case arrows[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : arrows) {
        SCOPED_TRACE(testing::Message() << c.left << c.right);
        panel().ShowInventoryArrows(c.left, c.right);
        EXPECT_EQ(widget("ArrowLeft")->IsVisible(true), c.left);
        EXPECT_EQ(widget("ArrowRight")->IsVisible(true), c.right);
        EXPECT_EQ(panel().IsLeftInventoryArrowVisible(), c.left);
        EXPECT_EQ(panel().IsRightInventoryArrowVisible(), c.right);
        const std::vector<u8> bytes = saved(panel());
        EXPECT_EQ(bytes[25], c.left ? 1 : 0);
        EXPECT_EQ(bytes[26], c.right ? 1 : 0);
    }
    // A shown arrow answers its click; a hidden one lets the click through.
    panel().ShowInventoryArrows(false, true);
    EXPECT_EQ(click(5, 345), 2);
    EXPECT_EQ(click(95, 345), 7);
    draw();

    EXPECT_FALSE(panel().IsBonusConfirmButtonVisible());
    panel().ShowBonusConfirmButton(true);
    EXPECT_TRUE(widget("BonusConfirm_button")->IsVisible(true));
    EXPECT_TRUE(panel().IsBonusConfirmButtonVisible());
    EXPECT_EQ(saved(panel())[1], 1);
    EXPECT_EQ(click(60, 365), 14);
    draw();
    panel().ShowBonusConfirmButton(false);
    EXPECT_FALSE(panel().IsBonusConfirmButtonVisible());
    EXPECT_EQ(click(60, 365), 2);
    draw();

    EXPECT_FALSE(panel().IsContinueButtonVisible());
    panel().ShowContinueButton(true);
    EXPECT_TRUE(panel().IsContinueButtonVisible());
    EXPECT_FALSE(panel().IsContinueButtonTransparent());
    panel().SetContinueButtonTransparent(true);
    EXPECT_EQ(widget("Continue")->GetAlpha(true), 0.0f);
    EXPECT_TRUE(panel().IsContinueButtonTransparent());
    EXPECT_TRUE(panel().IsContinueButtonVisible()) << "transparent is not hidden";
    panel().SetContinueButtonTransparent(false);
    EXPECT_EQ(widget("Continue")->GetAlpha(true), 1.0f);
    EXPECT_FALSE(panel().IsContinueButtonTransparent());
    // Only the button's own alpha counts.
    widget("GamePanel")->SetAlpha(0.0f);
    EXPECT_FALSE(panel().IsContinueButtonTransparent());
    widget("GamePanel")->SetAlpha(1.0f);

    // With the window hidden everything on it reads hidden, as the record keeps it.
    panel().ShowInventoryArrows(true, true);
    panel().ShowBonusConfirmButton(true);
    panel().Hide();
    EXPECT_FALSE(panel().IsLeftInventoryArrowVisible());
    EXPECT_FALSE(panel().IsRightInventoryArrowVisible());
    EXPECT_FALSE(panel().IsBonusConfirmButtonVisible());
    EXPECT_FALSE(panel().IsContinueButtonVisible());
    endDraw();
}

TEST_F(PanelCodesTest, TheRecordIsTwentySevenBytesInItsOrder)
{
    panel().ShowContinueButton(true);
    panel().AddHints(2);
    panel().SetHintsCount(5);
    frame(300, 10, {}, 1.0f);  // the pulse at 0.7
    panel().SetHintsEnabled(false);
    panel().inventoryOn = false;
    panel().newEvidenceFlag = true;
    widget("BlockWidget")->SetVisible(true);
    widget("BackBtnPanel")->SetVisible(true);
    widget("Map")->SetEnabled(false);
    widget("ArrowLeft")->SetVisible(false);
    const std::vector<u8> golden = {
        1, 0,                    // Continue shown, BonusConfirm_button hidden
        2, 0, 0, 0,              // bonus hints
        0x33, 0x33, 0x33, 0x3F,  // the pulse, 0.7f
        5, 0, 0, 0,              // hints left
        0, 0, 1, 0,              // hints allowed, inventory on, new evidence, new clues
        1, 0, 1, 1,              // window shown, cover not hidden, Back and Solve shown
        0, 1, 1,                 // Map, Clues, Evidences enabled
        0, 1,                    // ArrowLeft, ArrowRight shown
    };
    ASSERT_EQ(golden.size(), CMarnothDialogSpyGamePanel::kRecordSize);
    EXPECT_EQ(saved(panel()), golden);

    // Loaded into a new panel over a tree in other states, it restores them all.
    widget("BlockWidget")->SetVisible(false);
    widget("BackBtnPanel")->SetVisible(false);
    widget("SolveBtnPanel")->SetVisible(false);
    widget("Map")->SetEnabled(true);
    widget("ArrowLeft")->SetVisible(true);
    panel().ShowContinueButton(false);
    newPanel();
    ASSERT_TRUE(load(panel(), golden));
    EXPECT_EQ(saved(panel()), golden);
    EXPECT_EQ(panel().GetState(), 2);
    EXPECT_EQ(widget("HintsCount")->GetText(), u"5");
    EXPECT_FALSE(widget("Hints")->IsEnabled());
    EXPECT_EQ(panel().GetBonusHintsCount(), 2u);
    EXPECT_FALSE(panel().inventoryOn);
}

TEST_F(PanelCodesTest, TheRecordGoesThroughASaveFileUnderItsKey)
{
    // As a child of the running investigation is saved: the panel's record in a game save.
    const std::string file = dir / "game.save";
    panel().AddHints(3);
    panel().newCluesFlag = true;
    widget("ArrowRight")->SetVisible(false);
    const std::vector<u8> record = saved(panel());
    {
        SaveLoadSystem system;
        system.BeginSave(file, 4735);
        system.SaveEntity(panel());
        ASSERT_TRUE(system.Finish());
    }
    widget("ArrowRight")->SetVisible(true);
    CMarnothDialogSpyGamePanel& loaded = newPanel();
    EXPECT_EQ(loaded.GetKey(), "<SpyGameInterface>");
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(file, 4735));
    ASSERT_TRUE(system.LoadEntity(loaded));
    EXPECT_EQ(saved(loaded), record);
    EXPECT_EQ(loaded.GetHintsCount(), 4);
    EXPECT_TRUE(loaded.newCluesFlag);
    EXPECT_FALSE(widget("ArrowRight")->IsVisible(true));
}

TEST_F(PanelCodesTest, AHiddenWindowSavesItsButtonsHiddenAndLoadsHiddenHolders)
{
    widget("BackBtnPanel")->SetVisible(true);
    panel().Hide();
    const std::vector<u8> bytes = saved(panel());
    ASSERT_EQ(bytes.size(), 27u);
    // Window, Back, Solve and both arrows read hidden with the window; the cover is hidden too.
    EXPECT_EQ(std::vector<u8>(bytes.begin() + 18, bytes.end()), (std::vector<u8>{0, 1, 0, 0, 1, 1, 1, 0, 0}));
    panel().Show();
    ASSERT_TRUE(load(panel(), bytes));
    EXPECT_EQ(panel().GetState(), 1);
    for (const char* name : {"SpyGameInterface", "BackBtnPanel", "SolveBtnPanel", "ArrowLeft", "ArrowRight"})
        EXPECT_FALSE(widget(name)->IsVisible(true)) << name;
    // The buttons inside the holders keep their own flags.
    EXPECT_TRUE(widget("Back")->IsVisible(true));
    EXPECT_TRUE(widget("Solve")->IsVisible(true));
}

TEST_F(PanelCodesTest, LoadingClearsTheTasksThenRestoresTheFlagsAndRefusesBadRecordsWhole)
{
    const std::vector<CFindItemsGroup> list = {{"clock", {{"a", 1}}, 0}};
    panel().SetPersonage("Anna");
    panel().SetInvestigationTaskText("task_inv", &list, "room");
    panel().SetRoomTaskText("task_room", &list, "room");
    panel().newCluesFlag = true;
    panel().newEvidenceFlag = true;
    const std::vector<u8> bytes = saved(panel());
    ASSERT_TRUE(load(panel(), bytes));
    EXPECT_EQ(widget("PersonagesNotepads")->GetChild("Anna", false)->GetChild("text", false)->GetText(), u"");
    EXPECT_TRUE(panel().newCluesFlag);
    EXPECT_TRUE(panel().newEvidenceFlag);

    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    std::vector<u8> shortRecord(bytes.begin(), bytes.end() - 1);
    std::vector<u8> endOfPulse = bytes;
    endOfPulse[9] = 0x40;  // 2.0f: never inside the period
    endOfPulse[8] = 0;
    endOfPulse[7] = 0;
    endOfPulse[6] = 0;
    std::vector<u8> notANumber = bytes;
    notANumber[9] = 0x7F;
    notANumber[8] = 0xC0;
    const Case cases[] = {{"one byte short", shortRecord}, {"a phase of 2", endOfPulse}, {"a phase that is no number", notANumber},
        {"nothing", {}}};
    panel().SetHintsCount(7);
    panel().Hide();
    const std::vector<u8> before = saved(panel());
    for (const Case& c : cases) {
        aByteReader in(c.bytes.data(), c.bytes.size());
        SaveLoadSystem system;
        EXPECT_FALSE(panel().LoadSelf(system, in)) << c.name;
        EXPECT_EQ(saved(panel()), before) << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The notepad

class NotepadTest : public PanelCodesTest {
protected:
    GUI::Widget* notepadText(const std::string& personage, const char* name)
    {
        return widget("PersonagesNotepads")->GetChild(personage, false)->GetChild(name, false);
    }
    bool shows(const char* holder, const std::string& child)
    {
        return widget(holder)->GetChild(child, false)->IsVisible(true);
    }
};

TEST_F(NotepadTest, APersonageShowsItsOwnPartsAndAMissingOneIsLogged)
{
    struct Case {
        const char* name;
        Lines lines;
        const char* current;
        bool annaShown, borisShown;
    };
    const Case cases[] = {
        {"Anna", {}, "Anna", true, false},
        {"Boris", {}, "Boris", false, true},
        {"Carl", {"CDialogSpyGamePanel::SetPersonage(). Notepad for personage 'Carl' not exist"}, "Boris", false, false},
        // Names are matched exactly.
        {"anna",
            {"CDialogSpyGamePanel::SetPersonage(). Foto for personage 'anna' not exist",
                "CDialogSpyGamePanel::SetPersonage(). Title for personage 'anna' not exist",
                "CDialogSpyGamePanel::SetPersonage(). Notepad for personage 'anna' not exist"},
            "Boris", false, false},
    };
    panelLines();
    for (const Case& c : cases) {
        panel().SetPersonage(c.name);
        EXPECT_EQ(panelLines(), c.lines) << c.name;
        EXPECT_EQ(panel().GetCurrentPersonage(), c.current) << c.name;
        EXPECT_EQ(shows("PersonagesNotepads", "Anna"), c.annaShown) << c.name;
        EXPECT_EQ(shows("PersonagesNotepads", "Boris"), c.borisShown) << c.name;
        for (const char* holder : {"PersonagesFotos", "PersonagesTitles"})
            for (const char* personage : {"Anna", "Boris", "Carl"})
                EXPECT_EQ(shows(holder, personage), std::string(personage) == c.name) << c.name << " " << holder;
    }
    // Without its own notepad, the tasks keep going to the notepad of the one before.
    panel().SetRoomTaskText("task_room", nullptr, "room");
    EXPECT_EQ(notepadText("Boris", "text2")->GetText(), u"search");
}

TEST_F(NotepadTest, TaskTextsPushTheirListsDownAndTheOptionalTaskSharesTheFirstText)
{
    panel().SetPersonage("Anna");
    // The notepads at (2, 60), "text" at (4, 4) of its page: 3 lines of 4 pixels, 2 apart.
    struct Case {
        const char* key;
        const char* widget;
        float x, y;
        const char16_t* text;
    };
    const Case cases[] = {
        {"task_inv", "text", 6, 80, u"find\nthe\npapers"},
        {"", "text", 6, 64, u""},
        {"task_room", "text2", 6, 164, u"search"},
        {"", "text2", 6, 160, u""},
    };
    for (const Case& c : cases) {
        const aVector2 point = panel().SetNotepadText(notepadText("Anna", c.widget), c.key, "room");
        EXPECT_EQ(point.x, c.x) << c.key << " " << c.widget;
        EXPECT_EQ(point.y, c.y) << c.key << " " << c.widget;
        EXPECT_EQ(notepadText("Anna", c.widget)->GetText(), c.text) << c.key << " " << c.widget;
    }

    const std::vector<CFindItemsGroup> first = {{"", {{"ring", 0}}, 1}};
    const std::vector<CFindItemsGroup> optional = {{"cup", {{"c1", 0}, {"c2", 0}}, 2}};
    panel().SetInvestigationTaskText("task_inv", &first, "room");
    panel().SetOptionalTaskText("task_opt", &optional, "room");
    EXPECT_EQ(notepadText("Anna", "text")->GetText(), u"also");
    draw();
    endDraw();
    EXPECT_EQ(panel().GetListView(CDialogSpyGamePanel::SlotInvestigation).GetLineText(0), u"a ring");
    EXPECT_EQ(panel().GetListView(CDialogSpyGamePanel::SlotOptional).GetLineText(0), u"two cups");
    EXPECT_EQ(panel().GetListView(CDialogSpyGamePanel::SlotRoom).GetLineCount(), 0u);

    // Clearing empties every text and flag.
    panel().newCluesFlag = true;
    panel().ClearTaskTexts();
    EXPECT_EQ(notepadText("Anna", "text")->GetText(), u"");
    EXPECT_FALSE(panel().newCluesFlag);
    draw();
    endDraw();
    EXPECT_EQ(panel().GetListView(CDialogSpyGamePanel::SlotOptional).GetLineCount(), 0u);
}

TEST_F(NotepadTest, AListIsLaidOutOnlyWhenWhatItShowsChanges)
{
    panel().SetPersonage("Anna");
    std::vector<CFindItemsGroup> list = {
        {"clock", {{"c1", 1}, {"c2", 1}}, 0},
        {"", {{"ring", 0}}, 1},
        {"cup", {{"u1", 0}, {"u2", 0}}, 2},
        {"", {{"missing_key", 0}}, 1},
    };
    panel().SetInvestigationTaskText("task_inv", &list, "room");
    const CFindListView& view = panel().GetListView(CDialogSpyGamePanel::SlotInvestigation);
    const auto lines = [&view] {
        std::vector<std::u16string> texts;
        for (std::size_t i = 0; i < view.GetLineCount(); ++i)
            texts.push_back(view.GetLineText(i));
        return texts;
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        int layouts;
        std::vector<std::u16string> texts;
    };
    const Case cases[] = {
        // A found group keeps the text of its last count; a key the tables lack shows as "@key".
        {"first drawing", [] {}, 4, {u"clocks", u"a ring", u"two cups", u"@missing_key"}},
        {"ten frames later", [] {}, 4, {u"clocks", u"a ring", u"two cups", u"@missing_key"}},
        {"one cup found", [&] { list[2].remaining = 1; }, 5, {u"clocks", u"a ring", u"@cup_1", u"@missing_key"}},
        {"the ring found", [&] { list[1].remaining = 0; }, 5, {u"clocks", u"a ring", u"@cup_1", u"@missing_key"}},
        {"a group added", [&] { list.push_back({"clock", {}, 2}); }, 6,
            {u"clocks", u"a ring", u"@cup_1", u"@missing_key", u"two clocks"}},
        {"a group removed", [&] { list.erase(list.begin()); }, 10, {u"a ring", u"@cup_1", u"@missing_key", u"two clocks"}},
        {"another colour", [&] { static_cast<GUI::StaticText*>(notepadText("Anna", "text"))->SetTextColor(0xFFFF0000); },
            14, {u"a ring", u"@cup_1", u"@missing_key", u"two clocks"}},
    };
    for (const Case& c : cases) {
        c.apply();
        for (int i = 0; i < 10; ++i) {
            draw();
            frame(300, 10);
        }
        endDraw();
        EXPECT_EQ(view.GetLayoutCount(), c.layouts) << c.change;
        EXPECT_EQ(lines(), c.texts) << c.change;
    }
    // One font and one bullet: the bullet's glyph was scanned once.
    EXPECT_EQ(panel().GetStrikeHeights().GetScanCount(), 1);
}

TEST_F(NotepadTest, WarmFramesOfThePanelAllocateNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "counted only under AddressSanitizer";
    panel().SetPersonage("Anna");
    // Names and texts longer than any string keeps inside itself, so that a text made per frame
    // shows; found and unfound groups, named and unnamed, in all three tasks.
    std::vector<CFindItemsGroup> tasks = {
        {"long", {{"AnItemWithAVeryLongNameIndeed", 1}}, 0},
        {"", {{"AnotherItemWithAVeryLongNameIndeed", 0}}, 1},
        {"clock", {{"c1", 0}, {"c2", 0}}, 2},
    };
    panel().SetInvestigationTaskText("task_inv", &tasks, "room");
    panel().SetRoomTaskText("task_room", &tasks, "room");
    panel().SetOptionalTaskText("task_opt", &tasks, "room");
    panel().newCluesFlag = true;
    panel().newEvidenceFlag = true;
    panel().inventoryOn = false;
    widget("BackBtnPanel")->SetVisible(true);
    game_testing::CountingInventory inventory;
    panel().currentInventory = &inventory;
    const auto frames = [this](int count) {
        for (int i = 0; i < count; ++i) {
            frame(300 + i % 7, 10);
            draw();
        }
        endDraw();
    };
    frames(20);
    testing_support::AllocationCounter counter;
    frames(20);
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(inventory.draws, 40);
    EXPECT_EQ(panel().GetListView(CDialogSpyGamePanel::SlotRoom).GetLineCount(), 3u);
}

TEST_F(NotepadTest, TheStrokeRunsThroughTheBulletsDashOrHalfwayDownWithoutOne)
{
    aFont* font = gui.GetFont("Pixel");
    ASSERT_NE(font, nullptr);
    CStrikeHeights strikes;
    EXPECT_EQ(strikes.Get(*font, u'-'), 2);
    // A block is inked from its first row; the blank and a character without a glyph are not.
    EXPECT_EQ(strikes.Get(*font, u'a'), 0);
    EXPECT_EQ(strikes.Get(*font, u' '), -1);
    EXPECT_EQ(strikes.Get(*font, u'#'), -1);
    EXPECT_EQ(strikes.Get(*font, u'-'), 2);
    EXPECT_EQ(strikes.GetScanCount(), 4);
}

TEST_F(NotepadTest, TheInventoryIsDrawnWithThePanelAndTheLevelIsNamed)
{
    game_testing::CountingInventory inventory;
    panel().currentInventory = &inventory;
    draw();
    draw();
    endDraw();
    EXPECT_EQ(inventory.draws, 2);
    panel().Hide();
    draw();
    endDraw();
    EXPECT_EQ(inventory.draws, 2);

    // The case's number and its title, its own by its name in the list; without one of its own,
    // the title of its number.
    panel().SetLevelNumber(2, "Attic");
    EXPECT_EQ(widget("LevelNumber")->GetText(), u"Case 2");
    EXPECT_EQ(widget("LevelName")->GetText(), u"the attic");
    panel().SetLevelNumber(2, "Cellar");
    EXPECT_EQ(widget("LevelNumber")->GetText(), u"Case 2");
    EXPECT_EQ(widget("LevelName")->GetText(), u"ashes");
}

// ---------------------------------------------------------------------------------------------
// Missing widgets

TEST_F(PanelTest, AScriptWithoutThePanelsWidgetsIsLoggedOnceAndThePanelCarriesOn)
{
    struct Case {
        const char* name;
        const char* script;
        std::size_t lines;  // the dialog base's lines at Create
        std::size_t firstUse;  // the lines of the first round of calls
    };
    const Case cases[] = {
        // Every widget but the window: 19 of the base and 3 of the game's panel; then the three
        // parts of the personage, and "InventoryArea", looked up on request.
        {"an empty window", "Window SpyGameInterface\n{\nAreaRect 0 0 640 480\n}\n", 22, 4},
        {"no window", "Window Other\n{\nAreaRect 0 0 640 480\n}\n", 1, 3},
    };
    for (const Case& c : cases) {
        made.reset();
        gui.GetRoot()->DestroyChildren();
        logged();
        loadPanel(c.script);
        EXPECT_EQ(panelLines().size(), c.lines) << c.name;
        const std::vector<CFindItemsGroup> list = {{"clock", {{"c", 1}}, 0}};
        game_testing::CountingInventory inventory;
        for (int round = 0; round < 2; ++round) {
            panel().Show();
            panel().currentInventory = &inventory;
            panel().inventoryOn = false;
            panel().newCluesFlag = true;
            panel().SetPersonage("Anna");
            panel().SetInvestigationTaskText("task_inv", &list, "room");
            panel().SetRoomTaskText("task_room", &list, "room");
            panel().SetHintsCount(0);
            panel().AddHints(1);
            panel().SetLevelNumber(1, "Attic");
            panel().ShowContinueButton(true);
            panel().SetContinueButtonTransparent(true);
            panel().ShowBonusConfirmButton(true);
            panel().ShowInventoryArrows(true, true);
            EXPECT_FALSE(panel().IsContinueButtonTransparent()) << c.name;
            EXPECT_FALSE(panel().IsBonusConfirmButtonVisible()) << c.name;
            EXPECT_FALSE(panel().IsLeftInventoryArrowVisible()) << c.name;
            frame(5, 305, {0});
            EXPECT_FALSE(panel().HitTest(5, 305)) << c.name;
            EXPECT_EQ(panel().GetInventoryArea().width, 0) << c.name;
            draw();
            endDraw();
            const std::vector<u8> bytes = saved(panel());
            EXPECT_EQ(bytes.size(), 27u) << c.name;
            EXPECT_TRUE(load(panel(), bytes)) << c.name;
            panel().ClearTaskTexts();
            // Only the personage's own lines: nothing of the panel is reported twice.
            const Lines lines = panelLines();
            EXPECT_EQ(lines.size(), round == 0 ? c.firstUse : 3u) << c.name << " " << round;
        }
    }
}

} // namespace
