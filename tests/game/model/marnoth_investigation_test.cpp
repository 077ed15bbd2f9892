// The game's own rules of the investigation over the frame's scripted rooms, at a fixed frame
// time: the penalty for clicking about the scene, the clock running out, the album rooms locked
// until their first docket or card and their help pages, the Continue button in the album rooms,
// the rooms' tooltips, the pause, the restart's hints and buttons, the Map button after going
// back, the ini's clicks and hints, and the record's own fields.
#include "investigation_frame_fixture.h"

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/rooms/inv_dockets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>

namespace {

using namespace frame_testing;

// A point of Hall, which fills the play area right of the panel.
constexpr int kSceneX = 600, kSceneY = 300;

class MarnothInvestigationTest : public InvestigationFrameFixture {
protected:
    // The investigation's ini, written before start().
    void writeIni(const std::string& text, const std::string& name = "Case")
    {
        testing_support::writeFile(made("GameData/_Investigations/" + name + "/_investigation.ini"), text);
    }
    // A fresh investigation, rooms and play screen, started on the ini given.
    void startOn(const std::string& ini, const std::string& name = "Case")
    {
        investigation.reset();
        rooms.reset();
        playGui.reset();
        writeIni(ini, name);
        start(name);
    }
    // Frames until the clicks' window has started anew.
    void newClickWindow()
    {
        for (int i = 0; i < 100 && game().GetClickTimer() != 0.0f; ++i)
            frame();
    }
    // A left click at the point: a frame at rest, one pressed, one released.
    void clickAt(int x, int y)
    {
        mouseX = x;
        mouseY = y;
        leftDown = false;
        frame();
        leftDown = true;
        frame();
        leftDown = false;
        frame();
    }
    CRoomBase& hall() { return dynamic_cast<CRoomBase&>(script("Hall").Room()); }
    CInvDockets& dockets() { return dynamic_cast<CInvDockets&>(*inv().GetEvidenceRoom()); }
    CInvCards& cards() { return dynamic_cast<CInvCards&>(*inv().GetCardRoom()); }
    bool pauseShown() { return playGui->pauseWindow && playGui->pauseWindow->IsVisible(); }
    void personageScript(const std::string& itemName, const std::string& about, const std::string& clickUse)
    {
        game_testing::FakePersonage::Script itemScript;
        itemScript.about = about;
        itemScript.clickUse = clickUse;
        cast.orvek.scripts[itemName] = itemScript;
    }
    // The room reports the item picked in the next frame.
    void pick(const std::string& room, const std::string& itemName)
    {
        script(room).picked = item(room, itemName);
        script(room).next = kRoomPickDone;
        frame();
    }
};

// ---------------------------------------------------------------------------------------------
// Clicking about the scene

// Three scene clicks in the clicks' window of a timed room cost 30 seconds and play
// "multiclick"; the first time in the game the warning dialog opens over the room and closes
// back into it.
TEST_F(MarnothInvestigationTest, ThreeMissesInTheWindowCostThirtySecondsAndWarnTheFirstTime)
{
    start();
    ASSERT_EQ(game().GetClickLimit(), 3);
    ASSERT_FLOAT_EQ(game().GetClickWindow(), 1.1f);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the first time" : "the second time");
        stopSounds();
        newClickWindow();
        clickAt(kSceneX, kSceneY);
        clickAt(kSceneX, kSceneY);
        EXPECT_EQ(game().GetClickCount(), 2);
        leftDown = false;
        frame();
        const float before = game().GetClock().GetRemaining();
        leftDown = true;
        frame();
        EXPECT_NEAR(before - game().GetClock().GetRemaining(), 30.0f, 2 * kDt);
        EXPECT_TRUE(played(multiClickSound));
        EXPECT_EQ(game().GetClickCount(), 0);
        EXPECT_TRUE(game().IsMultiClickWarned());
        EXPECT_EQ(inv().GetState(), first ? kInvMultiClick : kInvInRoom);
        EXPECT_EQ(playGui->multiClick.IsVisible(), first);
        EXPECT_EQ(blockVisible(), first);
        leftDown = false;
        frame();
        if (first) {
            EXPECT_EQ(inv().GetSavedState(), kInvInRoom);
            click("MessageMultiClick", "Ok");
            EXPECT_EQ(inv().GetState(), kInvInRoom);
            EXPECT_FALSE(playGui->multiClick.IsVisible());
            EXPECT_FALSE(blockVisible());
        }
    }
}

// A click that did something in the room, a click on the panel, an item on the cursor, the
// window running out between clicks: the count starts again. An untimed room, the map and the
// album rooms count nothing.
TEST_F(MarnothInvestigationTest, TheCountStartsAgainOnAClickThatCountsForSomethingAndRunsOnlyInTimedRooms)
{
    struct Case {
        const char* what;
        const char* ini;
        std::function<void()> before;  // before the third click
        int thirdX, thirdY;
        int count;  // after the second click
    };
    const std::string plain = "[Main]\nStartRoom=Hall\n";
    const Case cases[] = {
        {"a click that did something", "", [this] { hall().m_clickHandled = true; }, kSceneX, kSceneY, 2},
        {"a click on the panel", "", [] {}, -1, -1, 2},
        {"an item on the cursor", "", [this] { hall().SetItemOnCursor(item("Hall", "BOX"), nullptr, nullptr); },
            kSceneX, kSceneY, 2},
        {"the window over between clicks", "", [this] { frames(30); }, kSceneX, kSceneY, 2},
        {"an untimed room", "NoISpyRooms=Hall\n", [] {}, kSceneX, kSceneY, 0},
        {"the map", "", [this] { inv().GoToMap(); }, kSceneX, kSceneY, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOn(plain + c.ini);
        newClickWindow();
        clickAt(kSceneX, kSceneY);
        clickAt(kSceneX, kSceneY);
        EXPECT_EQ(game().GetClickCount(), c.count);
        const float before = game().GetClock().GetRemaining();
        c.before();
        const int state = inv().GetState();
        if (c.thirdX < 0) {
            press(widget("SpyGameInterface", "Hints"));
            release();
        } else {
            clickAt(c.thirdX, c.thirdY);
        }
        EXPECT_EQ(inv().GetState(), state);
        EXPECT_FALSE(game().IsMultiClickWarned());
        EXPECT_FALSE(played(multiClickSound));
        EXPECT_GT(game().GetClock().GetRemaining(), before - 10.0f);
        EXPECT_LT(game().GetClickCount(), 3);
    }
}

// ---------------------------------------------------------------------------------------------
// The clock

// The clock run out in a room: "time_out", the dialog with its sound over the room; closed, the
// investigation asks the running game for its restart (102) and does nothing more.
TEST_F(MarnothInvestigationTest, TheClockRunOutOpensItsDialogThenAsksForTheRestart)
{
    start();
    game().GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 20 && inv().GetState() == kInvInRoom; ++i)
        frame();
    ASSERT_EQ(inv().GetState(), kInvOutOfTime);
    EXPECT_EQ(inv().GetSavedState(), kInvInRoom);
    EXPECT_TRUE(played(timeOutSound));
    EXPECT_TRUE(played(dialogSound));
    EXPECT_TRUE(playGui->outOfTime.IsVisible());
    EXPECT_TRUE(blockVisible());
    frames(3);
    EXPECT_EQ(inv().GetState(), kInvOutOfTime);
    click("MessageOutOfTime", "Ok");
    EXPECT_EQ(inv().GetState(), kInvRestartRequested);
    EXPECT_FALSE(playGui->outOfTime.IsVisible());
    EXPECT_FALSE(blockVisible());
    const int updates = script("Hall").updates + script("Hall").pausedUpdates;
    EXPECT_EQ(frame(), kInvRestartRequested);
    EXPECT_EQ(script("Hall").updates + script("Hall").pausedUpdates, updates);
}

// The window closes over the clock's end: it ends as its OK ends it, the restart asked for; over
// anything else the state stays, for the save to keep.
TEST_F(MarnothInvestigationTest, AWindowClosedOverTheClocksEndAsksForTheRestart)
{
    start();
    EXPECT_EQ(game().EndForClose(), kInvInRoom);
    game().GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 20 && inv().GetState() == kInvInRoom; ++i)
        frame();
    ASSERT_EQ(inv().GetState(), kInvOutOfTime);
    EXPECT_EQ(game().EndForClose(), kInvRestartRequested);
    EXPECT_FALSE(playGui->outOfTime.IsVisible());
    EXPECT_FALSE(blockVisible());
}

// Without its dialog the clock's end asks for the restart at once.
TEST_F(MarnothInvestigationTest, TheClockRunOutWithoutItsDialogAsksForTheRestartAtOnce)
{
    start("Case", {"MessageOutOfTime"});
    game().GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 20 && inv().GetState() == kInvInRoom; ++i)
        frame();
    EXPECT_EQ(inv().GetState(), kInvRestartRequested);
    EXPECT_FALSE(blockVisible());
}

// [Timer] gives the whole time and the warning time; without it the clock has 1500 seconds and
// warns from 120 on, which is said once.
TEST_F(MarnothInvestigationTest, TheTimerSectionGivesTheWholeTimeAndTheWarningOrTheirDefaults)
{
    struct Case {
        const char* ini;  // after [Main]'s start room
        float total, warning;
        bool said;
    };
    const std::string line =
        "CMarnothInvestigation: \"gamedata:_Investigations/Case/_investigation.ini\" has no [Timer]: 1500 s taken, the "
        "warning at 120 s";
    for (const Case& c : {Case{"", 1500.0f, 120.0f, true}, Case{"[Timer]\nAllTime=600\nWarningTime=90\n", 600.0f, 90.0f, false},
             Case{"[Timer]\nWarningTime=0\nAllTime=45\n", 45.0f, 0.0f, false}}) {
        SCOPED_TRACE(c.ini);
        std::size_t seen = 0;
        testing_support::newLogMessages(dir / "test.log", seen);
        startOn(std::string("[Main]\nStartRoom=Hall\n") + c.ini);
        const cClocks& clock = game().GetClock();
        EXPECT_FLOAT_EQ(clock.GetTotal(), c.total);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), c.total);
        EXPECT_FLOAT_EQ(clock.GetWarningTime(), c.warning);
        const auto said = testing_support::newLogMessages(dir / "test.log", seen);
        EXPECT_EQ(std::count(said.begin(), said.end(), line), c.said ? 1 : 0);
    }
}

// A WarningTime that is no number, or not below AllTime (the warning would tick through the whole
// case), is refused with one line naming the file and the key; the default warning is taken, or
// for a case shorter than that the defaults' share of its time (120 of 1500 s).
TEST_F(MarnothInvestigationTest, AWarningTimeThatIsNoNumberOrNotBelowTheWholeTimeTakesTheDefaultsWarning)
{
    struct Case {
        const char* all;
        const char* warning;
        float taken;
        const char* line;  // "" for none
    };
    const Case cases[] = {
        {"600", "90", 90.0f, ""},
        {"600", "0", 0.0f, ""},
        {"600", "599", 599.0f, ""},
        // Read as numbers, exponent forms too: not as the digits before the 'e'.
        {"600", "9e1", 90.0f, ""},
        {"600", "1e3", 120.0f, "WarningTime = 1000 is not below AllTime; 120 taken"},
        {"600", "nan", 120.0f, "WarningTime = \"nan\" is not a number; 120 taken"},
        {"600", "soon", 120.0f, "WarningTime = \"soon\" is not a number; 120 taken"},
        {"600", "600", 120.0f, "WarningTime = 600 is not below AllTime; 120 taken"},
        {"600", "5000", 120.0f, "WarningTime = 5000 is not below AllTime; 120 taken"},
        {"60", "90", 4.8f, "WarningTime = 90 is not below AllTime; 4.8 taken"},
        {"60", "nan", 4.8f, "WarningTime = \"nan\" is not a number; 4.8 taken"},
        {"100", "-1", 8.0f, "WarningTime = -1 is below 0 seconds; 8 taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("AllTime=") + c.all + " WarningTime=" + c.warning);
        std::size_t seen = 0;
        testing_support::newLogMessages(dir / "test.log", seen);
        startOn(std::string("[Main]\nStartRoom=Hall\n[Timer]\nAllTime=") + c.all + "\nWarningTime=" + c.warning + "\n");
        EXPECT_FLOAT_EQ(game().GetClock().GetWarningTime(), c.taken);
        const Names lines = testing_support::newLogMessages(dir / "test.log", seen);
        if (*c.line == 0) {
            EXPECT_EQ(count(lines, "CMarnothInvestigation"), 0);
            continue;
        }
        ASSERT_EQ(count(lines, "CMarnothInvestigation"), 1);
        EXPECT_EQ(count(lines, std::string("CMarnothInvestigation: \"gamedata:_Investigations/Case/_investigation.ini\" "
                                           "[Timer] ") + c.line),
            1);
        // No warning from the start: after the first frame the time left is still above it.
        frame();
        EXPECT_GT(game().GetClock().GetRemaining(), game().GetClock().GetWarningTime());
    }
}

// A bonus of more seconds than its 16 bits hold gives the most they hold: cut to its low bits,
// 999999999 took 13825 seconds off, and the case ran out in the first frame of every attempt.
TEST_F(MarnothInvestigationTest, ABonusOfMoreSecondsThanItHoldsGivesTheMostNotALoss)
{
    const std::string ini = "[Main]\nStartRoom=Hall\n[Timer]\nAllTime=600\n";
    writeIni(ini);
    realEvents = true;
    eventsText = "[BonusEvent]\nEventName=Bonus\nAddTime=999999999\n";
    start();
    cClocks& clock = game().GetClock();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FLOAT_EQ(clock.GetTotal(), 600.0f + 32767.0f);
        frame();
        EXPECT_EQ(inv().GetState(), kInvInRoom);
        EXPECT_GT(clock.GetRemaining(), 600.0f);
        inv().Restart(true);
        inv().Entry();
    }
}

// Bonus time is the attempt's own: the restart after the clock ran out starts from the
// investigation's time, where the bonus fires again and gives its minute once more, and so does
// the restart of a game continued with a bonus in its clock.
TEST_F(MarnothInvestigationTest, EveryAttemptAfterTheClockRanOutStartsFromTheInvestigationsOwnTime)
{
    const std::string ini = "[Main]\nStartRoom=Hall\n[Timer]\nAllTime=600\n";
    writeIni(ini);
    realEvents = true;
    // Fired as the investigation is entered, once an attempt.
    eventsText = "[BonusEvent]\nEventName=Bonus\nAddTime=60\n";
    start();
    cClocks& clock = game().GetClock();
    ASSERT_FLOAT_EQ(clock.GetTotal(), 660.0f);
    const auto runOut = [&] {
        clock.SetRemaining(0.1f);
        for (int i = 0; i < 20 && inv().GetState() == kInvInRoom; ++i)
            frame();
        ASSERT_EQ(inv().GetState(), kInvOutOfTime);
        click("MessageOutOfTime", "Ok");
        ASSERT_EQ(inv().GetState(), kInvRestartRequested);
    };
    for (int attempt = 2; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        runOut();
        // As the running game restarts it.
        inv().Restart(true);
        EXPECT_FLOAT_EQ(clock.GetTotal(), 600.0f);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), 600.0f);
        inv().Entry();
        EXPECT_FLOAT_EQ(clock.GetTotal(), 660.0f);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), 660.0f);
    }

    // Saved with the attempt's bonus, then continued as the running game continues a game.
    std::vector<u8> bytes;
    {
        aByteWriter out(bytes);
        SaveLoadSystem system;
        game().SaveSelf(system, out);
    }
    eventsText.clear();
    startOn(ini);
    ASSERT_FLOAT_EQ(game().GetClock().GetTotal(), 600.0f);
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        ASSERT_TRUE(game().LoadSelf(system, in));
    }
    EXPECT_FLOAT_EQ(game().GetClock().GetTotal(), 660.0f);
    game().GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 20 && inv().GetState() == kInvInRoom; ++i)
        frame();
    click("MessageOutOfTime", "Ok");
    ASSERT_EQ(inv().GetState(), kInvRestartRequested);
    inv().Restart(true);
    EXPECT_FLOAT_EQ(game().GetClock().GetTotal(), 600.0f);
    EXPECT_FLOAT_EQ(game().GetClock().GetRemaining(), 600.0f);
}

// ---------------------------------------------------------------------------------------------
// The album rooms

// A new game's album rooms keep their buttons off until the first docket or card opens them;
// the first visit opens the help on the room's page.
TEST_F(MarnothInvestigationTest, TheAlbumRoomsOpenWithTheirFirstDocketOrCardAndShowTheirHelpOnTheFirstVisit)
{
    lockedAlbums = true;
    start();
    EXPECT_TRUE(game().IsEvidenceRoomLocked());
    EXPECT_TRUE(game().IsCardRoomLocked());
    EXPECT_FALSE(panel().IsEvidencesEnabled());
    EXPECT_FALSE(panel().IsCluesEnabled());
    // A room whose album is locked leaves its help page out: the clue page comes first after the
    // rules.
    cards().m_albumEmpty = false;
    ASSERT_TRUE(inv().GoToCardRoom());
    EXPECT_EQ(game().helpPages, std::vector<int>{CMarnothInvestigation::kEvidenceHelpPage});
    inv().GoBack();
    cards().m_albumEmpty = true;
    game().helpPages.clear();

    personageScript("BOX", "about_box", "INVDOCKET");
    pick("Hall", "BOX");
    ASSERT_EQ(inv().GetState(), kInvClue);
    EXPECT_FALSE(game().IsEvidenceRoomLocked());
    EXPECT_TRUE(panel().IsEvidencesEnabled());
    EXPECT_EQ(dockets().GetDocketValues().at("BOX"), "about_box");
    click("InvEvidence", "Continue");
    EXPECT_EQ(inv().GetState(), kInvInRoom);
    // A picked card of the same kind: its room opens too.
    personageScript("CUP1", "", "INVCARD");
    pick("Hall", "CUP1");
    ASSERT_EQ(inv().GetState(), kInvCard);
    EXPECT_FALSE(game().IsCardRoomLocked());
    EXPECT_TRUE(panel().IsCluesEnabled());
    click("InvCard", "Continue");

    // The first visits: the evidence page, then (the evidence page there) the clue page.
    ASSERT_TRUE(dockets().m_firstVisit);
    clickPanel("Evidences");
    EXPECT_EQ(inv().GetState(), kInvEvidenceRoom);
    EXPECT_EQ(game().helpPages, std::vector<int>{CMarnothInvestigation::kEvidenceHelpPage});
    dockets().m_firstVisit = false;
    inv().GoBack();
    ASSERT_TRUE(cards().m_firstVisit);
    clickPanel("Clues");
    EXPECT_EQ(inv().GetState(), kInvCardRoom);
    EXPECT_EQ(game().helpPages,
        (std::vector<int>{CMarnothInvestigation::kEvidenceHelpPage, CMarnothInvestigation::kClueHelpPage}));
    cards().m_firstVisit = false;
    // Later visits open no help.
    inv().GoBack();
    clickPanel("Evidences");
    EXPECT_EQ(inv().GetState(), kInvEvidenceRoom);
    EXPECT_EQ(game().helpPages.size(), 2u);

    // A new game locks both again.
    game().ResetForNewGame();
    EXPECT_TRUE(game().IsEvidenceRoomLocked());
    EXPECT_TRUE(game().IsCardRoomLocked());
}

// The Continue button is see-through in the album rooms, where a click leaves it, and whole
// elsewhere.
TEST_F(MarnothInvestigationTest, TheContinueButtonFadesInTheAlbumRooms)
{
    start();
    playGui->panel.ShowContinueButton(true);
    const std::pair<std::function<void()>, bool> steps[] = {
        {[] {}, false},
        {[this] { inv().GoToEvidenceRoom(); }, true},
        {[this] { inv().GoToCardRoom(); }, true},
        {[this] { inv().GoBack(); }, false},
        {[this] { inv().GoToMap(); }, false},
    };
    for (const auto& [step, transparent] : steps) {
        step();
        frame();
        EXPECT_EQ(playGui->panel.IsContinueButtonTransparent(), transparent) << current();
        EXPECT_TRUE(playGui->panel.IsContinueButtonVisible());
    }
    playGui->panel.ShowContinueButton(false);
    inv().GoToEvidenceRoom();
    frame();
    EXPECT_FALSE(playGui->panel.IsContinueButtonTransparent());
}

// ---------------------------------------------------------------------------------------------
// Tooltips, the pause

// A room's pending tooltip is shown at its item in a room (the tip balloon, state 15) and only
// taken on the map; that frame the room is not updated.
TEST_F(MarnothInvestigationTest, ARoomsPendingTooltipShowsAtItsItemInARoomAndIsOnlyTakenOnTheMap)
{
    start();
    for (const bool onMap : {false, true}) {
        SCOPED_TRACE(onMap ? "on the map" : "in a room");
        if (onMap)
            inv().GoToMap();
        const std::string roomName = current();
        auto& room = dynamic_cast<CRoomBase&>(script(roomName).Room());
        room.SetToolTip(item(roomName, "BOX"), "inventory");
        room.m_pendingToolTip = 0;
        const int updates = script(roomName).updates;
        frame();
        EXPECT_EQ(room.m_pendingToolTip, -1);
        EXPECT_EQ(script(roomName).updates, updates);
        EXPECT_EQ(inv().GetState(), onMap ? kInvOnMap : kInvTip);
        EXPECT_EQ(playGui->tips.IsShown(), !onMap);
        playGui->tips.Hide();
        frame();
    }
}

// The pause shows its window and silences the music, the sounds and the ambients; resumed, the
// profile's volumes come back. Nothing of the room runs under it. The comic pages, the banner
// and a finished investigation are never paused.
TEST_F(MarnothInvestigationTest, ThePauseShowsItsWindowSilencesAndStopsTheFrameButNotInEveryState)
{
    start();
    aSoundManager& sounds = *hub->GetSoundManager();
    sounds.LoadList("sounds:_sounds.list", "");
    sounds.LoadList("sounds:_sounds.list", "~Ambients~");
    game_testing::loadAll(*hub);
    profiles.Current().soundVolume = 0.6f;
    profiles.Current().ambientVolume = 0.4f;
    const auto volumeOf = [&](const std::string& group) {
        aSound* sound = sounds.GetSound("click", group);
        return sound ? sound->getMasterVolume() : -1.0f;
    };
    inv().SetPause(true);
    EXPECT_TRUE(pauseShown());
    EXPECT_FLOAT_EQ(volumeOf(""), 0.0f);
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.0f);
    const int updates = script("Hall").updates;
    const float remaining = game().GetClock().GetRemaining();
    frames(5);
    EXPECT_EQ(script("Hall").updates, updates);
    EXPECT_FLOAT_EQ(game().GetClock().GetRemaining(), remaining);
    inv().SetPause(false);
    EXPECT_FALSE(pauseShown());
    EXPECT_FLOAT_EQ(volumeOf(""), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.4f);
    frame();
    EXPECT_EQ(script("Hall").updates, updates + 1);

    for (const int state : {kInvComics, kInvCompleteBanner, kInvFinished}) {
        SCOPED_TRACE(state);
        game().Await(state);
        inv().SetPause(true);
        EXPECT_FALSE(pauseShown());
        EXPECT_FLOAT_EQ(volumeOf(""), 0.6f);
        game().Await(kInvInRoom);
    }
}

// The clock's click pauses, unless an item is on the cursor.
TEST_F(MarnothInvestigationTest, TheClocksClickPausesWithNothingOnTheCursor)
{
    start();
    const GUI::EventArgs args;
    hall().SetItemOnCursor(item("Hall", "BOX"), nullptr, nullptr);
    EXPECT_TRUE(game().OnClockClick(args));
    EXPECT_FALSE(pauseShown());
    hall().SetItemOnCursor(nullptr, nullptr, nullptr);
    click("SpyGameInterface", "clock");
    EXPECT_TRUE(pauseShown());
    EXPECT_TRUE(game().OnClockClick(args));
    EXPECT_FALSE(pauseShown());
}

// A game entered into a window without the keyboard focus starts paused, in its room or not.
TEST_F(MarnothInvestigationTest, AnEntryWithoutTheKeyboardFocusPauses)
{
    start();
    bool focused = false;
    inv().SetKeyboardFocusQuery([&focused] { return focused; });
    for (const bool withFocus : {true, false}) {
        SCOPED_TRACE(withFocus ? "focused" : "not focused");
        focused = withFocus;
        inv().Restart(false);
        inv().Entry();
        EXPECT_EQ(inv().GetState(), kInvInRoom);
        EXPECT_EQ(pauseShown(), !withFocus);
    }
}

// ---------------------------------------------------------------------------------------------
// Restart, the ini, the Map button after going back

// A restart keeps the bonus hints not used (on top of the start hints) and the map-enabled
// flag, and takes back the clicks, the clock, the Continue and bonus buttons and the pause.
TEST_F(MarnothInvestigationTest, ARestartKeepsTheUnusedBonusHintsAndTheMapFlagAndStartsTheRestAgain)
{
    writeIni("[Main]\nStartRoom=Hall\nStartHintsCount=4\n");
    start();
    EXPECT_EQ(game().GetStartHints(), 4);
    CMarnothDialogSpyGamePanel& p = playGui->panel;
    p.AddHints(3);
    p.SetHintsCount(2);
    game().DisableMap();
    p.ShowContinueButton(true);
    p.ShowBonusConfirmButton(true);
    inv().SetPause(true);
    game().GetClock().SetRemaining(5.0f);
    inv().Restart(true);
    EXPECT_EQ(p.GetHintsCount(), 2 + 4);
    EXPECT_EQ(p.GetBonusHintsTotal(), 0u);
    EXPECT_FALSE(inv().IsMapEnabled());
    EXPECT_FALSE(p.IsContinueButtonVisible());
    EXPECT_FALSE(p.IsBonusConfirmButtonVisible());
    EXPECT_FALSE(pauseShown());
    EXPECT_FLOAT_EQ(game().GetClock().GetRemaining(), game().GetClock().GetTotal());
    EXPECT_EQ(game().GetClickCount(), 0);
    EXPECT_EQ(game().GetClickTimer(), 0.0f);
    // A new game: the start hints alone.
    game().ResetForNewGame();
    EXPECT_EQ(p.GetHintsCount(), 4);
}

// A new game forgets the multi-click warning, the bonus hints and the special info, is due the
// optional puzzle's tip again and locks both albums; every room keeps its special info in the
// investigation's store.
TEST_F(MarnothInvestigationTest, ANewGameForgetsTheWarningAndTheSpecialInfoAndLocksTheAlbums)
{
    start();
    for (const auto& [name, room] : rooms->GetRooms())
        EXPECT_EQ(room->m_specialInfo, &game().GetSpecialInfo()) << name;
    newClickWindow();
    for (int i = 0; i < 3; ++i)
        clickAt(kSceneX, kSceneY);
    ASSERT_TRUE(game().IsMultiClickWarned());
    click("MessageMultiClick", "Ok");
    game().GetSpecialInfo().SelectRoom("Hall");
    game().GetSpecialInfo().SetKey("BOX", "0");
    game().ClearOptionalPuzzleTipPending();
    panel().AddHints(2);
    game().ResetForNewGame();
    EXPECT_FALSE(game().IsMultiClickWarned());
    EXPECT_TRUE(game().GetSpecialInfo().GetRooms().empty());
    EXPECT_TRUE(game().IsOptionalPuzzleTipPending());
    EXPECT_EQ(panel().GetBonusHintsTotal(), 0u);
    EXPECT_EQ(panel().GetHintsCount(), CMarnothInvestigation::kDefaultStartHints);
    EXPECT_TRUE(game().IsEvidenceRoomLocked());
    EXPECT_TRUE(game().IsCardRoomLocked());
}

// [ClicksWarning] and [Main] StartHintsCount, or their defaults; a missing key reads 0.
TEST_F(MarnothInvestigationTest, TheClicksAndTheStartHintsComeFromTheIniOrTheirDefaults)
{
    struct Case {
        const char* ini;  // after [Main]'s start room
        int limit;
        float window, penalty;
        int hints;
    };
    const Case cases[] = {
        {"", 3, 1.1f, 30.0f, 5},
        {"StartHintsCount=3\n[ClicksWarning]\nclicks_limit=4\ntime_between_clicks=1.5\ntime_out=20\n", 4, 1.5f,
            20.0f, 3},
        {"[ClicksWarning]\nclicks_limit=2\n", 2, 0.0f, 0.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        startOn(std::string("[Main]\nStartRoom=Hall\n") + c.ini);
        EXPECT_EQ(game().GetClickLimit(), c.limit);
        EXPECT_FLOAT_EQ(game().GetClickWindow(), c.window);
        EXPECT_FLOAT_EQ(game().GetPenalty(), c.penalty);
        EXPECT_EQ(game().GetStartHints(), c.hints);
        EXPECT_EQ(panel().GetHintsCount(), c.hints);
    }
}

// Hint counts stay within 0..CDialogSpyGamePanel::kMaxHints wherever they come from or are added
// up: the ini's StartHintsCount (refused as the ini's times are: the default, or the bound
// passed), a bonus's AddHints in a timed room or as bonus hints, and the restart's bonus hints
// kept and start hints. Each fault is said in one line; none overflows.
TEST_F(MarnothInvestigationTest, HintCountsStayWithinWhatThePanelCountsWithOneLineEach)
{
    constexpr int kMost = CDialogSpyGamePanel::kMaxHints;
    struct Case {
        const char* main;    // after [Main]'s start room
        const char* events;  // the bonus, fired on entering Hall
        int count, bonus;    // after the entry
        int used, again;     // then hints used up, and bonus hints given again
        int restarted;       // after a restart
        Names lines;         // parts of the lines said, one each
    };
    const std::string file = "\"gamedata:_Investigations/Case/_investigation.ini\" [Main] ";
    const Case cases[] = {
        {"StartHintsCount=3\n", "", 3, 0, 0, 0, 3, {}},
        {"StartHintsCount=-5\n", "", 5, 0, 0, 0, 5, {file + "StartHintsCount = -5 is below 0; 5 taken"}},
        {"StartHintsCount=2147483647\n", "", kMost, 0, 0, 0, kMost,
            {file + "StartHintsCount = 2147483647 is more than the panel counts; 9999 taken"}},
        {"StartHintsCount=2147483647\n", "AddHints=1\n", kMost, 0, 0, 0, kMost,
            {"StartHintsCount = 2147483647", "CMarnothInvestigation::ExecuteBonus(). BonusEvent 'Gift', 9999 hints and "
                                             "AddHints = 1: 10000 hints are out of 0..9999; 9999 taken"}},
        {"StartHintsCount=2\n", "AddHints=-3\n", 0, 0, 0, 0, 2,
            {"2 hints and AddHints = -3: -1 hints are out of 0..9999; 0 taken"}},
        {"StartHintsCount=2147483647\nNoISpyRooms=Hall\n", "AddHints=1\n", kMost, 0, 0, 0, kMost,
            {"StartHintsCount = 2147483647", "9999 hints and AddHints = 1: 10000 hints"}},
        // The bonus total grows past what the count keeps once hints are used between bonuses.
        {"StartHintsCount=9000\nNoISpyRooms=Hall\n", "AddHints=2000\n", kMost, 999, 999, 999, kMost,
            {"9000 hints and AddHints = 2000: 11000 hints are out of 0..9999; 9999 taken",
                "CMarnothInvestigation::Restart(). The bonus hints not used and the start hints: 10998 hints are out "
                "of 0..9999; 9999 taken"}},
    };
    realEvents = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.main) + c.events);
        eventsText = *c.events ? std::string("[BonusEvent]\nEventName=Gift\n") + c.events : std::string();
        std::size_t seen = 0;
        testing_support::newLogMessages(dir / "test.log", seen);
        startOn(std::string("[Main]\nStartRoom=Hall\n") + c.main);
        EXPECT_EQ(panel().GetHintsCount(), c.count);
        EXPECT_EQ(panel().GetBonusHintsTotal(), static_cast<unsigned>(c.bonus));
        panel().SetHintsCount(panel().GetHintsCount() - c.used);
        panel().AddHints(c.again);
        inv().Restart(true);
        EXPECT_EQ(panel().GetHintsCount(), c.restarted);
        const Names lines = testing_support::newLogMessages(dir / "test.log", seen);
        EXPECT_EQ(count(lines, " hints are out of ") + count(lines, "StartHintsCount"), static_cast<int>(c.lines.size()));
        for (const std::string& line : c.lines)
            EXPECT_EQ(count(lines, line), 1) << line;
    }
}

// Back into a room with nothing stacked, the Map button shows only while the map-enabled flag is
// set and the room is timed: a map room of another class than the location map's says nothing
// of its places (the demo's map, whose places count too, is map_button_demo_test.cpp's). Without
// a map it stays off. From the map into a room it shows whatever the flag.
TEST_F(MarnothInvestigationTest, TheMapButtonBackInARoomDependsOnTheFlagAndTheRoomsClock)
{
    struct Case {
        const char* what;
        const char* name;
        const char* ini;
        bool mapEnabled;
        bool button;
    };
    const Case cases[] = {
        {"a timed room", "Case", "", true, true},
        {"the flag off", "Case", "", false, false},
        {"an untimed room", "Case", "NoISpyRooms=Hall\n", true, false},
        {"no map", "Bare", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOn(std::string("[Main]\nStartRoom=Hall\n") + c.ini, c.name);
        if (!c.mapEnabled)
            game().DisableMap();
        script("Hall").next = kRoomZoomRoomClicked;
        script("Hall").target = "Desk";
        frame();
        ASSERT_EQ(current(), "Desk");
        EXPECT_FALSE(panel().IsMapEnabled());
        clickPanel("Back");
        EXPECT_EQ(current(), "Hall");
        EXPECT_EQ(panel().IsMapEnabled(), c.button);
    }
    // From the map through a door, with the flag off.
    startOn("[Main]\nStartRoom=Hall\n");
    game().DisableMap();
    inv().GoToMap();
    script("GlobalMap").next = kRoomDoorClicked;
    script("GlobalMap").target = "Study";
    frame();
    ASSERT_EQ(current(), "Study");
    EXPECT_TRUE(panel().IsMapEnabled());
}

// The solve confirmation's yes solves the room only when it is not solved yet and not the map.
TEST_F(MarnothInvestigationTest, SolvingSolvesOnlyARoomNotSolvedYetAndNeverTheMap)
{
    start();
    for (const auto& [room, solved, calls] :
        {std::tuple{"Hall", false, 1}, std::tuple{"Hall", true, 0}, std::tuple{"GlobalMap", false, 0}}) {
        SCOPED_TRACE(std::string(room) + (solved ? " solved" : ""));
        if (std::string(room) == "GlobalMap")
            inv().GoToMap();
        dynamic_cast<CRoomBase&>(script(room).Room()).m_solved = solved;
        journal().clear();
        game().SolveCurrentRoom();
        EXPECT_EQ(std::count(journal().begin(), journal().end(), std::string(room) + " Solve"), calls);
    }
}

// The albums' introduction tips are switched off for the albums already open.
TEST_F(MarnothInvestigationTest, TheIntroductionTipsOfTheOpenAlbumsAreSwitchedOff)
{
    lockedAlbums = true;
    start();
    cards().m_albumEmpty = false;
    game().DisableOpenRoomIntroTips();
    EXPECT_FALSE(playGui->tips.IsTipActive("card_room_intro"));
    EXPECT_TRUE(playGui->tips.IsTipActive("evidence_room_intro"));
}

// ---------------------------------------------------------------------------------------------
// The record

class MarnothRecordTest : public MarnothInvestigationTest {
protected:
    std::vector<u8> saved()
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        SaveLoadSystem system;
        game().SaveSelf(system, out);
        return bytes;
    }
    bool load(const std::vector<u8>& bytes)
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        return game().LoadSelf(system, in);
    }
    std::vector<u8> baseRecord()
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        SaveLoadSystem system;
        game().CInvestigation::SaveSelf(system, out);
        return bytes;
    }
};

// After the investigation's record and the clock's: the warned flag, the tip flag, the clicks'
// limit, window and penalty, the rooms without find lists, the special info and the comic page
// being read (0 without a comic). Loaded back it saves the same bytes; the clicks counted so far
// are not kept. A record of a save from before the page was kept, without it, loads too.
TEST_F(MarnothRecordTest, TheGamesFieldsFollowTheClockAndLoadBackIntoTheSameBytes)
{
    writeIni("[Main]\nStartRoom=Hall\nNoISpyRooms=Study, Desk\n[ClicksWarning]\nclicks_limit=4\n"
             "time_between_clicks=1.5\ntime_out=20\n");
    start();
    game().GetSpecialInfo().SelectRoom("Hall");
    game().GetSpecialInfo().SetKey("BOX", "0");
    game().ClearOptionalPuzzleTipPending();
    std::vector<u8> expected = baseRecord();
    aByteWriter out(expected);
    game().GetClock().Save(out);
    const std::vector<u8> own = {
        0,                        // not warned
        0,                        // the optional-puzzle tip shown
        4, 0,                     // click limit
        0x00, 0x00, 0xC0, 0x3F,   // click window 1.5
        0x00, 0x00, 0xA0, 0x41,   // penalty 20
        2, 0, 0, 0, 'S', 't', 'u', 'd', 'y', 0, 'D', 'e', 's', 'k', 0,
    };
    expected.insert(expected.end(), own.begin(), own.end());
    game().GetSpecialInfo().Save(out);
    out.writeI32(0);
    const std::vector<u8> bytes = saved();
    EXPECT_EQ(bytes, expected);

    // Changed, then loaded back.
    newClickWindow();
    clickAt(kSceneX, kSceneY);
    ASSERT_EQ(game().GetClickCount(), 1);
    game().GetSpecialInfo().Clear();
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(saved(), bytes);
    EXPECT_EQ(game().GetClickCount(), 0);
    EXPECT_EQ(game().GetClickTimer(), 0.0f);
    ASSERT_EQ(game().GetNoISpyRooms().size(), 2u);
    EXPECT_FALSE(game().IsTimedRoom(rooms->FindRoom("Study")));
    EXPECT_FALSE(game().IsOptionalPuzzleTipPending());
    EXPECT_FALSE(pauseShown());

    game().GetSpecialInfo().Clear();
    ASSERT_TRUE(load(std::vector<u8>(bytes.begin(), bytes.end() - 4)));
    EXPECT_EQ(saved(), bytes);
}

// A time or a click count of the ini that the clock or the record cannot hold is refused with one
// line naming the file and the key, and the default (or the bound passed) is taken; whatever is
// taken is saved and loaded back, and the clock does not run out at once.
TEST_F(MarnothRecordTest, IniValuesTheRecordCannotHoldAreBoundedAndLoadBackFromTheSave)
{
    constexpr float kMost = cClocks::kMaxRecordSeconds;
    const std::string timer = "[Timer]\nWarningTime=120\nAllTime=600\n";
    const std::string clicks = "[ClicksWarning]\nclicks_limit=3\ntime_between_clicks=1.1\ntime_out=30\n";
    const auto replaced = [](std::string text, const std::string& key, const std::string& value) {
        const std::size_t at = text.find(key + "=");
        const std::size_t end = text.find('\n', at);
        return text.replace(at, end - at, key + "=" + value);
    };
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        float taken;
    };
    const Case cases[] = {
        {"Timer", "AllTime", "2000000000", kMost},
        {"Timer", "AllTime", "2147483647", kMost},
        // Past the bound by less than a float tells apart.
        {"Timer", "AllTime", "1000000001", kMost},
        {"Timer", "AllTime", "-5", 1500.0f},
        {"Timer", "AllTime", "0", 1500.0f},
        {"Timer", "AllTime", "nan", 1500.0f},
        // Read as a number, not as the 1 before its 'e'.
        {"Timer", "AllTime", "1e308", kMost},
        {"Timer", "AllTime", "inf", kMost},
        {"Timer", "WarningTime", "-1", 120.0f},
        {"Timer", "WarningTime", "2000000000", 120.0f},
        {"Timer", "WarningTime", "nan", 120.0f},
        {"ClicksWarning", "time_between_clicks", "inf", kMost},
        {"ClicksWarning", "time_between_clicks", "nan", 1.1f},
        {"ClicksWarning", "time_between_clicks", "1e10", kMost},
        {"ClicksWarning", "time_between_clicks", "-1e30", 1.1f},
        {"ClicksWarning", "time_out", "inf", kMost},
        {"ClicksWarning", "time_out", "nan", 30.0f},
        {"ClicksWarning", "time_out", "1e10", kMost},
        {"ClicksWarning", "time_out", "-1e30", 30.0f},
        // A penalty that takes off no time the clock counts.
        {"ClicksWarning", "time_out", "1e-45", 0.0f},
        {"ClicksWarning", "time_out", "0.000001", 0.0f},
        {"ClicksWarning", "time_out", "soon", 30.0f},
        {"ClicksWarning", "time_between_clicks", "1e-7", 0.0f},
        {"ClicksWarning", "clicks_limit", "70000", 32767.0f},
        {"ClicksWarning", "clicks_limit", "-1", 3.0f},
        {"ClicksWarning", "clicks_limit", "0", 3.0f},
    };
    const auto taken = [this](const std::string& key) {
        const cClocks& clock = game().GetClock();
        if (key == "AllTime")
            return clock.GetTotal();
        if (key == "WarningTime")
            return clock.GetWarningTime();
        if (key == "time_between_clicks")
            return game().GetClickWindow();
        if (key == "time_out")
            return game().GetPenalty();
        return static_cast<float>(game().GetClickLimit());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const bool onTimer = std::string(c.section) == "Timer";
        // The lines of the loading, which start() reads past.
        std::size_t seen = 0;
        testing_support::newLogMessages(dir / "test.log", seen);
        startOn("[Main]\nStartRoom=Hall\n" + (onTimer ? replaced(timer, c.key, c.value) : timer) +
                (onTimer ? clicks : replaced(clicks, c.key, c.value)));
        EXPECT_FLOAT_EQ(taken(c.key), c.taken);
        Names refused;
        for (const std::string& line : testing_support::newLogMessages(dir / "test.log", seen))
            if (line.rfind("CMarnothInvestigation", 0) == 0)
                refused.push_back(line);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("\"gamedata:_Investigations/Case/_investigation.ini\" [" + std::string(c.section) +
                                  "] " + c.key + " = "),
            std::string::npos)
            << refused[0];
        // A time not above 0 would run out on the first frame.
        frame();
        EXPECT_EQ(inv().GetState(), kInvInRoom);

        const std::vector<u8> bytes = saved();
        game().GetClock().SetTotal(1.0f);
        ASSERT_TRUE(load(bytes));
        EXPECT_FLOAT_EQ(taken(c.key), c.taken);
        EXPECT_EQ(saved(), bytes);
    }
}

// Every record cut short, one naming a room no longer there, and one whose penalty is no time:
// a refused record changes nothing, a room that is gone is told and left out. Loaded without the
// keyboard focus, the game waits paused.
TEST_F(MarnothRecordTest, ACutOrImpossibleRecordChangesNothing)
{
    start();
    const std::vector<u8> whole = saved();
    // Another state to load over.
    game().GetClock().SetRemaining(7.0f);
    clickAt(kSceneX, kSceneY);
    const std::vector<u8> before = saved();
    ASSERT_NE(before, whole);
    // Cut short anywhere but before the comic page (a save from before the page was kept).
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        if (size == whole.size() - 4)
            continue;
        EXPECT_FALSE(load(std::vector<u8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))));
        ASSERT_EQ(saved(), before);
    }
    // The penalty not a number.
    std::vector<u8> noTime = whole;
    const std::size_t penaltyAt = baseRecord().size() + cClocks::kRecordSize + 2 + 2 + 4;
    const float nan = std::nanf("");
    std::memcpy(noTime.data() + penaltyAt, &nan, 4);
    EXPECT_FALSE(load(noTime));
    EXPECT_EQ(saved(), before);
    // A count of rooms past the record's end.
    std::vector<u8> tooMany = whole;
    std::memset(tooMany.data() + penaltyAt + 4, 0xFF, 4);
    EXPECT_FALSE(load(tooMany));
    EXPECT_EQ(saved(), before);

    // A room that is gone; without the focus.
    SaveLoadSystem system;
    std::vector<u8> gone = baseRecord();
    aByteWriter out(gone);
    game().GetClock().Save(out);
    out.writeU8(1);
    out.writeU8(1);
    out.writeI16(3);
    out.writeFloat(1.1f);
    out.writeFloat(30.0f);
    out.writeU32(2);
    out.writeString("Attic");
    out.writeString("Study");
    out.writeU32(0);
    logged();
    inv().SetKeyboardFocusQuery([] { return false; });
    ASSERT_TRUE(load(gone));
    EXPECT_EQ(count(logged(), "CMarnothInvestigation. loading. Cann't find room: \"Attic\" !"), 1);
    ASSERT_EQ(game().GetNoISpyRooms().size(), 1u);
    EXPECT_EQ(game().GetNoISpyRooms().front()->GetName(), "Study");
    EXPECT_TRUE(game().IsMultiClickWarned());
    EXPECT_TRUE(pauseShown());
}

} // namespace
