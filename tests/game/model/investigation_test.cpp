// The game's own investigation over the demo game's data, driven by the running game: Play
// loads and enters the first investigation, the record's bytes, what a loaded record does with
// rooms that are gone and with dialog states, restarting, the play area, the texts by the
// language rule, and unloading; and the game's rules the running game takes part in: the
// restart when the clock runs out, the help on an album room's first visit, the bonus round.
#include "model_fixture.h"

#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_locale.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item.h"

#include <cstring>
#include <functional>
#include <map>

namespace {

using game_testing::RunningGameTest;

class InvestigationTest : public RunningGameTest {
protected:
    InvestigationTest()
    {
        make();
        setUp();
        enterTheFirstInvestigation();
    }
    CInvestigation& investigation() { return running->GetInvestigation(); }

    // The investigation's own part of the record, as it writes it (the game's investigation
    // follows it with its own fields).
    std::vector<u8> record()
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        SaveLoadSystem system;
        investigation().CInvestigation::SaveSelf(system, out);
        return bytes;
    }
    bool load(const std::vector<u8>& bytes)
    {
        SaveLoadSystem system;
        aByteReader in(bytes.data(), bytes.size());
        return investigation().CInvestigation::LoadSelf(system, in);
    }
    static std::vector<u8> recordOf(i32 state, i32 saved, const std::string& mapReturn, const std::string& current,
        u8 mapEnabled, const std::vector<std::string>& stack)
    {
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        out.writeI32(state);
        out.writeI32(saved);
        out.writeString(mapReturn);
        out.writeString(current);
        out.writeU8(mapEnabled);
        out.writeU32(static_cast<u32>(stack.size()));
        for (const std::string& name : stack)
            out.writeString(name);
        return bytes;
    }
    std::vector<std::string> stackNames()
    {
        std::vector<std::string> names;
        for (const CBaseRoomBase* room : investigation().GetRoomStack())
            names.push_back(room->GetName());
        return names;
    }
};

TEST_F(InvestigationTest, PlayEntersTheFirstInvestigationInThePlayArea)
{
    CInvestigation& played = investigation();
    EXPECT_EQ(played.GetName(), running->GetInvestigations().front());
    EXPECT_EQ(played.GetKey(), "Investigation : " + played.GetName());
    EXPECT_EQ(played.GetFolder(), "gamedata:_Investigations/" + played.GetName() + "/");
    EXPECT_EQ(played.GetPlayArea().x, 1024 - 845);
    EXPECT_EQ(played.GetPlayArea().width, 845);
    EXPECT_EQ(played.GetPlayArea().height, 768);
    EXPECT_EQ(played.GetSavedState(), -1);
    ASSERT_NE(played.GetCurrentRoom(), nullptr);
    const bool onMap = played.GetStartRoom().empty();
    EXPECT_EQ(played.GetState(), onMap ? kInvOnMap : kInvInRoom);
    if (!onMap)
        EXPECT_EQ(played.GetCurrentRoom()->GetName(), played.GetStartRoom());
    EXPECT_NE(log().find("Load investigation: " + played.GetName()), std::string::npos);
    // Every room but the map is centred in the play area.
    for (const auto& [name, room] : running->GetRoomsManager().GetRooms()) {
        if (room->GetClassName() == "GlobalMap" || room->GetWidth() == 0)
            continue;
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(room->GetOffset().x, static_cast<float>(179 + static_cast<i16>(845 - room->GetWidth()) / 2));
    }
}

TEST_F(InvestigationTest, TheRecordWithTwoStackedRoomsHasItsGoldenBytes)
{
    const std::vector<u8> golden = {
        5, 0, 0, 0,                                               // state: in a room
        0xFF, 0xFF, 0xFF, 0xFF,                                   // saved state -1
        'C', 'l', 'o', 'c', 'k', 'S', 'h', 'o', 'p', 0,           // map-return room
        'C', 'u', 'c', 'k', 'o', 'o', 'C', 'l', 'o', 'c', 'k', 0, // current room
        1,                                                        // map enabled
        2, 0, 0, 0,                                               // two stacked rooms, bottom first
        'G', 'l', 'o', 'b', 'a', 'l', 'M', 'a', 'p', 0,
        'C', 'l', 'o', 'c', 'k', 'S', 'h', 'o', 'p', 0,
    };
    EXPECT_EQ(recordOf(5, -1, "ClockShop", "CuckooClock", 1, {"GlobalMap", "ClockShop"}), golden);
    ASSERT_TRUE(load(golden));
    EXPECT_EQ(investigation().GetState(), kInvInRoom);
    EXPECT_EQ(investigation().GetCurrentRoom()->GetName(), "CuckooClock");
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"GlobalMap", "ClockShop"}));
    EXPECT_EQ(investigation().GetMapReturnRoom(), "ClockShop");
    EXPECT_EQ(record(), golden);
}

// The game's investigation writes the clock's record after the investigation's (then its own
// fields), and reads them back.
TEST_F(InvestigationTest, TheGamesRecordIsTheInvestigationsThenTheClocks)
{
    auto& game = dynamic_cast<CMarnothInvestigation&>(investigation());
    game.GetClock().SetRemaining(1234.5f);
    std::vector<u8> expected = record();
    aByteWriter clock(expected);
    game.GetClock().Save(clock);
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    game.SaveSelf(system, out);
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

    game.GetClock().SetRemaining(1.0f);
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(game.LoadSelf(system, in));
    EXPECT_FLOAT_EQ(game.GetClock().GetRemaining(), 1234.5f);
    // Without the clock's record the load fails.
    const std::vector<u8> cut = record();
    aByteReader cutIn(cut.data(), cut.size());
    EXPECT_FALSE(game.LoadSelf(system, cutIn));
}

TEST_F(InvestigationTest, TheRunningGamesRecordIsTheNameAndANul)
{
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    running->SaveSelf(system, out);
    std::vector<u8> golden(running->GetCurrentInvestigationName().begin(), running->GetCurrentInvestigationName().end());
    golden.push_back(0);
    EXPECT_EQ(bytes, golden);
    EXPECT_EQ(running->GetKey(), "<SpyMain>");
}

TEST_F(InvestigationTest, ALoadedRecordGoesOnWhereItWasOrEntersTheInvestigationAgain)
{
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        int state;
        std::vector<std::string> stack;
        const char* logLine;
        // In the menu's state: the state it returns to.
        int resumes = -1;
    };
    const Case cases[] = {
        {"a room that is there", recordOf(kInvInRoom, -1, "", "ClockShop", 1, {"GlobalMap"}), kInvInRoom, {"GlobalMap"},
            nullptr},
        {"the in-game menu over a room", recordOf(kInvInGameMenu, kInvInRoom, "", "ClockShop", 1, {}), kInvInGameMenu,
            {}, nullptr},
        {"a stacked room that is gone", recordOf(kInvInRoom, -1, "", "ClockShop", 1, {"Attic", "GlobalMap"}),
            kInvInRoom, {"GlobalMap"}, "the saved room 'Attic' no longer exists and is dropped"},
        {"a current room that is gone", recordOf(kInvInRoom, -1, "", "Attic", 1, {"GlobalMap"}), kInvReady, {},
            "the saved state 5 cannot go on (no room to play)"},
        {"no current room", recordOf(kInvOnMap, -1, "", "", 1, {}), kInvReady, {}, "no room to play"},
        // A window closed over a dialog: held as the menu holds play, over the room, the map or
        // the album it was opened in (ResumeFromMenu shows it again).
        {"a dialog over a room", recordOf(kInvPickItem, kInvInRoom, "", "ClockShop", 1, {}), kInvInGameMenu, {},
            nullptr, kInvInRoom},
        {"the menu over a dialog", recordOf(kInvInGameMenu, kInvSolveConfirm, "", "ClockShop", 1, {}), kInvInGameMenu,
            {}, nullptr, kInvInRoom},
        {"the menu over a dialog on the map", recordOf(kInvInGameMenu, kInvLocationFinish, "", "GlobalMap", 1, {}),
            kInvInGameMenu, {}, nullptr, kInvOnMap},
        {"a dialog without a room", recordOf(kInvInGameMenu, kInvPhoneCall, "", "", 1, {}), kInvReady, {},
            "the saved state 23 cannot go on (no room to play)"},
        {"a state no save holds", recordOf(kInvLoaded, -1, "", "ClockShop", 1, {}), kInvReady, {}, "cannot go on"},
        {"saved ready", recordOf(kInvReady, -1, "", "", 1, {}), kInvReady, {}, nullptr},
        // Closed in a close-up: nothing to go back from, so nothing to go back to.
        {"finished without a room", recordOf(kInvFinished, -1, "", "", 1, {"ClockShop"}), kInvFinished, {}, nullptr},
        {"finished in a room that is gone", recordOf(kInvFinished, -1, "", "Attic", 1, {"GlobalMap"}), kInvFinished,
            {}, "the saved room 'Attic' no longer exists and is dropped"},
        {"the menu over the finish without a room", recordOf(kInvInGameMenu, kInvFinished, "", "", 1, {"ClockShop"}),
            kInvInGameMenu, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = log().size();
        ASSERT_TRUE(load(c.bytes));
        EXPECT_EQ(investigation().GetState(), c.state);
        EXPECT_EQ(stackNames(), c.stack);
        if (c.state == kInvReady)
            EXPECT_EQ(investigation().GetCurrentRoom(), nullptr);
        if (c.resumes != -1)
            EXPECT_EQ(investigation().GetSavedState(), c.resumes);
        if (c.logLine)
            EXPECT_NE(log().find(c.logLine, before), std::string::npos);
    }
}

TEST_F(InvestigationTest, ACutRecordIsRefusedAndChangesNothing)
{
    const std::vector<u8> whole = recordOf(kInvInRoom, -1, "", "ClockShop", 0, {"GlobalMap"});
    const std::vector<u8> now = record();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(load(std::vector<u8>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size))));
        EXPECT_EQ(record(), now);
    }
    // A count larger than the bytes left.
    std::vector<u8> huge = recordOf(kInvInRoom, -1, "", "ClockShop", 0, {});
    huge[huge.size() - 1] = 0x7F;
    EXPECT_FALSE(load(huge));
}

TEST_F(InvestigationTest, RestartGoesBackToReadyAndEntryBackIntoPlay)
{
    ASSERT_TRUE(load(recordOf(kInvInRoom, -1, "ClockShop", "ClockShop", 0, {"GlobalMap"})));
    investigation().Restart(true);
    EXPECT_EQ(investigation().GetState(), kInvReady);
    EXPECT_EQ(investigation().GetCurrentRoom(), nullptr);
    EXPECT_TRUE(investigation().GetRoomStack().empty());
    // The game's investigation keeps the map-enabled flag across its restart.
    EXPECT_FALSE(investigation().IsMapEnabled());
    EXPECT_EQ(investigation().GetMapReturnRoom(), "");
    EXPECT_EQ(investigation().GetSavedState(), -1);
    EXPECT_EQ(running->GetPlayGui().panel.GetHintsCount(), investigation().GetIni().getInt("Main", "StartHintsCount"));
    investigation().Entry();
    EXPECT_NE(investigation().GetCurrentRoom(), nullptr);
    EXPECT_NE(investigation().GetState(), kInvReady);
    // Entry only from ready.
    investigation().Entry();
    EXPECT_NE(investigation().GetState(), kInvReady);
}

TEST_F(InvestigationTest, ResumingFromTheMenuReturnsToTheSavedStateWithTheProfilesVolumes)
{
    ASSERT_TRUE(load(recordOf(kInvInGameMenu, kInvInRoom, "", "ClockShop", 1, {})));
    investigation().ResumeFromMenu();
    EXPECT_EQ(investigation().GetState(), kInvInRoom);
    // In any other state only the volumes change.
    investigation().ResumeFromMenu();
    EXPECT_EQ(investigation().GetState(), kInvInRoom);
}

TEST_F(InvestigationTest, SelectingAPersonageNotActiveIsLoggedAndChangesNothing)
{
    const std::string current = running->GetPersonages().GetCurrentName();
    investigation().SelectPersonage("Nobody");
    EXPECT_NE(log().find("CInvestigation:SelectPersonage: not find 'Nobody' in active personages list!"),
        std::string::npos);
    EXPECT_EQ(running->GetPersonages().GetCurrentName(), current);
}

TEST_F(InvestigationTest, UnloadingLetsTheInvestigationsRoomsAndTextsGo)
{
    const std::string name = investigation().GetName();
    std::vector<std::string> listed;
    for (const auto& [roomName, room] : running->GetRoomsManager().GetRooms())
        listed.push_back(roomName);
    investigation().Unload();
    EXPECT_EQ(investigation().GetState(), kInvInitialised);
    EXPECT_EQ(investigation().GetName(), "");
    EXPECT_EQ(investigation().GetCurrentRoom(), nullptr);
    // Only the screen rooms stay.
    for (const auto& [roomName, room] : running->GetRoomsManager().GetRooms())
        EXPECT_TRUE(roomName == "GlobalMap" || roomName == "InvCards" || roomName == "InvDockets") << roomName;
    // Unloading twice does nothing more.
    investigation().Unload();
    EXPECT_EQ(investigation().GetState(), kInvInitialised);
}

TEST_F(InvestigationTest, TextsComeFromTheInvestigationOnlyForTheGamesLanguageAndGoWithIt)
{
    const aLocaleServer& texts = hub->GetTextTable();
    // The first case carries its texts for the game's language in its own folder.
    ASSERT_EQ(investigation().GetName(), "StoppedClock");
    EXPECT_EQ(investigation().GetTextTablePath(), "gamedata:_Investigations/StoppedClock/Locale/investigation.txt");
    EXPECT_NE(texts.findString("inv_task", "StoppedClock"), nullptr);
    EXPECT_NE(texts.findString("search_finish", "StoppedClock"), nullptr);

    // Loading the second unloads the first whole: its rooms, its texts.
    investigation().Load(CRunningGame::kInvestigationsFolder, "WrenLane");
    EXPECT_EQ(investigation().GetState(), kInvLoaded);
    EXPECT_EQ(investigation().GetTextTablePath(), "language:_Investigations/WrenLane/investigation.txt");
    EXPECT_EQ(texts.findString("inv_task", "StoppedClock"), nullptr);
    EXPECT_EQ(texts.findString("search_finish", "StoppedClock"), nullptr);
    EXPECT_NE(texts.findString("inv_task", "WrenLane"), nullptr);
    EXPECT_NE(texts.findString("search_finish", "WrenLane"), nullptr);
    EXPECT_FALSE(running->GetRoomsManager().RoomExists("ClockShop"));
    EXPECT_TRUE(running->GetRoomsManager().RoomExists("WrenParlour"));
    EXPECT_EQ(investigation().GetStartRoom(), "WrenParlour");
    EXPECT_EQ(investigation().GetKey(), "Investigation : WrenLane");

    // With another game language the first case's own texts are not used.
    std::ofstream(dir / "Game.ini") << "[Other]\nLanguage = Russian\n";
    settings.Load(dir / "Game.ini");
    ASSERT_EQ(settings.GetLanguage(), "Russian");
    investigation().Load(CRunningGame::kInvestigationsFolder, "StoppedClock");
    EXPECT_EQ(investigation().GetTextTablePath(), "language:_Investigations/StoppedClock/investigation.txt");
    EXPECT_EQ(texts.findString("inv_task", "StoppedClock"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The game's rules as the running game plays them

// The game's investigation, noting the help pages it asks the running game for.
class HelpProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;
    void OpenHelp(int startPage) override
    {
        pages.push_back(startPage);
        CMarnothInvestigation::OpenHelp(startPage);
    }
    std::vector<int> pages;
};

class GameRulesTest : public RunningGameTest {
protected:
    GameRulesTest()
    {
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<HelpProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
        enterTheFirstInvestigation();
        // The workshop's tutorial tips, which come up as a new game enters it.
        if (!closeTheTips())
            throw std::runtime_error("the workshop's tips did not end");
    }
    GUI::Widget& button(const std::string& window, const std::string& name)
    {
        GUI::Widget* holder = widget(window);
        GUI::Widget* found = holder ? holder->GetChild(name, true) : nullptr;
        if (!found)
            throw std::runtime_error("no button " + name + " in " + window);
        return *found;
    }
    static i32 i32At(const std::vector<u8>& bytes, std::size_t at)
    {
        i32 value = -1;
        if (bytes.size() >= at + 4)
            std::memcpy(&value, bytes.data() + at, 4);
        return value;
    }

    HelpProbe* probe = nullptr;
};

// Out of time: once its dialog is closed the running game restarts the investigation from its
// start, saves it ready to be entered and enters it; the hints are the bonus hints not used and
// the case's start hints.
TEST_F(GameRulesTest, TheClockRunOutRestartsTheCaseAndSavesItWithTheUnusedBonusHints)
{
    CMarnothDialogSpyGamePanel& panel = running->GetPlayGui().panel;
    ASSERT_EQ(probe->GetStartHints(), 5);
    panel.AddHints(2);
    panel.SetHintsCount(1);
    probe->GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 50 && probe->GetState() == kInvInRoom; ++i)
        frame();
    ASSERT_EQ(probe->GetState(), kInvOutOfTime);
    ASSERT_FALSE(std::filesystem::exists(saveFile()));
    click(button("MessageOutOfTime", "Ok"));
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(probe->GetState(), kInvInRoom);
    EXPECT_EQ(probe->GetCurrentRoom()->GetName(), probe->GetStartRoom());
    EXPECT_EQ(panel.GetHintsCount(), 1 + 5);
    EXPECT_EQ(panel.GetBonusHintsTotal(), 0u);
    EXPECT_GT(probe->GetClock().GetRemaining(), probe->GetClock().GetTotal() - 1.0f);
    // The panel's record: two bytes of its own, the bonus hints, the pulse, then the hints.
    EXPECT_EQ(i32At(savedRecord(CDialogSpyGamePanel::kSaveKey), 2 + 4 + 4), 1 + 5);
    EXPECT_EQ(i32At(savedRecord(CInvestigation::kKeyPrefix + probe->GetName()), 0), kInvReady);
}

// From the main menu on, before any investigation is built, the screen rooms keep what
// survives their resets in the game investigation's store.
class MainMenuScreenRooms : public RunningGameTest {};

TEST_F(MainMenuScreenRooms, KeepTheirSpecialInfoInTheInvestigationsStore)
{
    make();
    setUp();
    ASSERT_EQ(running->GetState(), CSpyMain::kMainMenu);
    auto& game = dynamic_cast<CMarnothInvestigation&>(running->GetInvestigation());
    for (const char* name : CRunningGame::kScreenRooms)
        EXPECT_EQ(running->GetRoomsManager().FindRoom(name)->m_specialInfo, &game.GetSpecialInfo()) << name;
}

// The first visit of the evidence room, opened by its first docket, shows the help on the
// evidence page, over the play: the running game's help state, which returns to play.
TEST_F(GameRulesTest, TheFirstVisitOfTheEvidenceRoomOpensTheHelpOnItsPage)
{
    auto& dockets = dynamic_cast<CInvDockets&>(*probe->GetEvidenceRoom());
    EXPECT_TRUE(probe->IsEvidenceRoomLocked());
    EXPECT_FALSE(running->GetPlayGui().panel.IsEvidencesEnabled());
    dockets.m_albumEmpty = false;
    probe->EnableEvidenceRoomButton(true);
    // The album's tutorial tip comes up once it is open.
    ASSERT_TRUE(closeTheTips());
    ASSERT_TRUE(dockets.m_firstVisit);
    // The button's click comes with the button's release.
    GUI::Widget& evidences = button("SpyGameInterface", "Evidences");
    mouseX = evidences.GetAbsoluteX() + evidences.GetWidth() / 2;
    mouseY = evidences.GetAbsoluteY() + evidences.GetHeight() / 2;
    frame();
    leftDown = true;
    frame();
    leftDown = false;
    EXPECT_EQ(frame(), CRunningGame::kHelp);
    EXPECT_EQ(running->GetHelpReturnState(), CRunningGame::kPlaying);
    EXPECT_EQ(probe->GetState(), kInvEvidenceRoom);
    EXPECT_EQ(probe->pages, std::vector<int>{CMarnothInvestigation::kEvidenceHelpPage});
}

// On the map the bonus round's item shows the panel's bonus button; its confirmation answered
// no leaves both, yes hides both; off the map the button goes.
TEST_F(GameRulesTest, TheBonusRoundOnTheMapOffersItsButtonAndItsConfirmationTakesBoth)
{
    CMarnothDialogSpyGamePanel& panel = running->GetPlayGui().panel;
    probe->GoToMap();
    CSpyItem* bonus = probe->GetMapRoom()->GetItem("BONUS_ROUND");
    ASSERT_NE(bonus, nullptr);
    // The map's tutorial tip.
    ASSERT_TRUE(closeTheTips());
    EXPECT_FALSE(panel.IsBonusConfirmButtonVisible());
    bonus->SetVisible(true);
    frame();
    EXPECT_TRUE(panel.IsBonusConfirmButtonVisible());
    // The bonus round's tutorial tip.
    ASSERT_TRUE(closeTheTips());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        click(button("SpyGameInterface", "BonusConfirm_button"));
        ASSERT_EQ(probe->GetState(), kInvBonusConfirm);
        EXPECT_TRUE(running->GetPlayGui().bonusConfirm.IsVisible());
        click(button("BonusConfirm", yes ? "Yes" : "No"));
        EXPECT_EQ(probe->GetState(), kInvOnMap);
        EXPECT_FALSE(running->GetPlayGui().bonusConfirm.IsVisible());
        EXPECT_EQ(panel.IsBonusConfirmButtonVisible(), !yes);
        EXPECT_EQ(bonus->IsVisible(), !yes);
    }
    bonus->SetVisible(true);
    frame();
    ASSERT_TRUE(panel.IsBonusConfirmButtonVisible());
    dynamic_cast<CInvDockets&>(*probe->GetEvidenceRoom()).m_firstVisit = false;
    probe->GoToEvidenceRoom();
    frame();
    EXPECT_FALSE(panel.IsBonusConfirmButtonVisible());
}

// The panel's clock pauses play. Over the in-game menu, its options, its help and the quit
// confirmation the game waits already: the clock's click brings no pause, and each screen's
// buttons take the player back to play, where the game answers its Menu button again. Over the
// out-of-time dialog (play, for the running game) no pause stays either: the dialog goes on.
TEST_F(GameRulesTest, TheClockPausesOnlyPlayAndEveryScreenOverItKeepsItsWayOn)
{
    GUI::Widget& clock = button("SpyGameInterface", "clock");
    const auto toTheMenu = [&] {
        click(button("SpyGameInterface", "Menu"));
        ASSERT_EQ(running->GetState(), CRunningGame::kInGameMenu);
        frame();
    };
    const auto resume = [&] {
        click(button("InGameMenu", "resume"));
        ASSERT_EQ(running->GetState(), CRunningGame::kPlaying);
    };
    struct Case {
        const char* screen;
        std::function<void()> open;
        int state;
        std::function<void()> back;
    } const cases[] = {
        {"the in-game menu", [] {}, CRunningGame::kInGameMenu, [] {}},
        {"the options", [&] { click(button("InGameMenu", "options")); }, CRunningGame::kOptions,
            [&] { click(button("OptionsMenu", "btn_cancel")); }},
        {"the help", [&] { click(button("InGameMenu", "help")); }, CRunningGame::kHelp,
            [&] { click(button("Help_screen_back", "button_ok")); }},
        {"the quit confirmation", [&] { click(button("InGameMenu", "exit")); }, CRunningGame::kQuitConfirmation,
            [&] { click(button("ConfirmSaveExit", "btn_no")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        toTheMenu();
        c.open();
        ASSERT_EQ(running->GetState(), c.state);
        click(clock);
        EXPECT_FALSE(probe->IsPaused());
        EXPECT_EQ(running->GetState(), c.state);
        c.back();
        EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
        resume();
        EXPECT_EQ(probe->GetState(), kInvInRoom);
    }

    // In play the clock pauses, and a click anywhere goes on.
    click(clock);
    EXPECT_TRUE(probe->IsPaused());
    clickAt(500, 300);
    EXPECT_FALSE(probe->IsPaused());
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);

    probe->GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 50 && probe->GetState() == kInvInRoom; ++i)
        frame();
    ASSERT_EQ(probe->GetState(), kInvOutOfTime);
    click(clock);
    clickAt(500, 300);
    EXPECT_FALSE(probe->IsPaused());
    click(button("MessageOutOfTime", "Ok"));
    EXPECT_EQ(probe->GetState(), kInvInRoom);
    // The case begun again brings its tips again.
    ASSERT_TRUE(closeTheTips());
    toTheMenu();
    resume();
}

// How many entries each manager of the resource hub holds.
std::map<std::string, std::size_t> heldResources(CResManager& hub)
{
    return {{"images", hub.GetImageManager()->GetCount()}, {"sounds", hub.GetSoundManager()->GetCount()},
        {"animations", hub.GetAnimManager().GetCount()}, {"advanced animations", hub.GetAdvAnimManager()->GetCount()},
        {"particle systems", hub.GetParticleManager().GetCount()}};
}

class InvestigationResourcesTest : public RunningGameTest {
protected:
    InvestigationResourcesTest()
    {
        make();
        setUp();
    }
};

// What the managers hold is the played investigation's and the game's own, never what an
// investigation played before it held: the first case, the second, then the first again (a new
// game after the end) hold the same as the first time.
TEST_F(InvestigationResourcesTest, TheManagersHoldOnlyThePlayedInvestigationsResources)
{
    const std::map<std::string, std::size_t> before = heldResources(*hub);
    enterTheFirstInvestigation();
    ASSERT_TRUE(closeTheTips());
    const std::map<std::string, std::size_t> first = heldResources(*hub);
    EXPECT_GT(first.at("images"), before.at("images"));
    EXPECT_GT(first.at("sounds"), before.at("sounds"));

    ASSERT_TRUE(running->NextInvestigation());
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying, 5000));
    ASSERT_NE(running->GetCurrentInvestigationName(), running->GetInvestigations().front());
    EXPECT_NE(heldResources(*hub), first);

    // The last case ended, the game begins again with the first.
    while (running->NextInvestigation())
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying, 5000));
    running->StartFirstInvestigation();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying, 5000));
    ASSERT_TRUE(closeTheTips());
    EXPECT_EQ(heldResources(*hub), first);

    // Unloaded, and its rooms' ambient sounds let go as the next investigation's building lets
    // them go, it leaves the managers as they were before it.
    running->GetInvestigation().Unload();
    a_unload_unused_ambient_sounds(hub->GetSoundManager());
    EXPECT_EQ(heldResources(*hub), before);
}

} // namespace
