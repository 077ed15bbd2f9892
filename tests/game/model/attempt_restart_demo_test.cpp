// A restart after the clock ran out gives nothing away, over the demo game's two cases played by
// the running game. What the attempt did goes with it: the events it fired and what their causes
// stood on (the rooms' items, the personages' scripts and strips, the places and the bonus
// round's ribbon on the location map), so that the new attempt is the case as it began. No event
// fires in its first frames, nor when the map is first opened, that did not fire when the case
// began; in each room the same events wait ready as then; the hints and the clock are the case's
// own; and done again, the attempt fires the same events and wins the same rewards as the first
// time: each once, by its own cause. The bonus round offered and not played before the clock
// ran out is the case in point: offered again only by the loft's tube, it pays when played.
#include "model_fixture.h"

#include "spygame/interface/play_gui.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/model/spy_events.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

// The game's investigation, whose player the test takes into a room as the developer item
// locator does (nothing stacked under it), or into a close-up over the current room.
class AttemptProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;
    void Into(const std::string& name)
    {
        CBaseRoomBase* room = m_rooms->FindRoom(name);
        if (!room)
            throw std::runtime_error("no room " + name);
        if (m_currentRoom)
            m_currentRoom->Leave();
        m_roomStack.clear();
        EnterRoom(room);
        UpdateNavigationButtons();
        UpdateMapButton();
        SetState(kInvInRoom);
    }
    void Over(const std::string& name)
    {
        CBaseRoomBase* room = m_rooms->FindRoom(name);
        if (!room)
            throw std::runtime_error("no room " + name);
        m_roomStack.push_back(m_currentRoom);
        m_currentRoom->Leave();
        EnterRoom(room);
        UpdateNavigationButtons();
        SetState(kInvInRoom);
    }
};

class AttemptRestartTest : public RunningGameTest {
public:
    AttemptRestartTest()
    {
        // The second case's puzzle rooms are made as the program makes them, for this test only.
        RegisterPuzzleRooms();
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<AttemptProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
        enterTheFirstInvestigation();
        closeTheTips();
    }
    ~AttemptRestartTest() override
    {
        running.reset();
        for (const char* key : GetBuiltPuzzleClasses())
            CRoomsManager::RegisterRoomClass(key, nullptr);
    }

    CSpyEventsManager& events() { return dynamic_cast<CSpyEventsManager&>(probe->GetEvents()); }
    // The events fired, in the order of the case's file.
    std::vector<std::string> fired()
    {
        std::vector<std::string> names;
        for (const auto& event : events().GetEvents())
            if (event->IsFired())
                names.push_back(event->GetName());
        return names;
    }
    bool hasFired(const std::string& name)
    {
        const CSpyEventBase* event = events().FindEvent(name);
        if (!event)
            throw std::runtime_error("no event " + name);
        return event->IsFired();
    }
    CSpyItem& roomItem(const std::string& room, const std::string& name)
    {
        CBaseRoomBase* found = running->GetRoomsManager().FindRoom(room);
        if (!found || !found->GetItemManager()->HasItem(name))
            throw std::runtime_error(room + ":" + name + " is no item");
        return *found->GetItemManager()->GetItem(name);
    }
    CScriptedPersonage& orvek()
    {
        CScriptedPersonage* current = static_cast<CPersonagesRoster&>(running->GetPersonages()).GetCurrent();
        if (!current || current->GetName() != "Orvek")
            throw std::runtime_error("Dr. Orvek is not the current personage");
        return *current;
    }
    CGlobalMap& map() { return dynamic_cast<CGlobalMap&>(*probe->GetMapRoom()); }
    CMarnothDialogSpyGamePanel& panel() { return running->GetPlayGui().panel; }
    std::string room() { return probe->GetCurrentRoom() ? probe->GetCurrentRoom()->GetName() : std::string(); }
    // Frames of play, the tutorial balloons that open closed, until the story is quiet (in a
    // room one ready event fires a frame).
    void settle()
    {
        for (int i = 0; i < 12; ++i)
            closeTheTips();
    }
    // The panel's Map button clicked, then the frames on the map.
    void openTheMap()
    {
        GUI::Widget* button = widget("SpyGameInterface")->GetChild("Map", true);
        ASSERT_TRUE(panel().IsMapEnabled()) << "in " << room();
        click(*button);
        settle();
        ASSERT_EQ(room(), "GlobalMap") << "state " << probe->GetState() << " running " << running->GetState();
    }
    // Back in the case's start room with nothing stacked, its clock run out and the dialog's OK
    // clicked: the new attempt's first frames, its balloons closed.
    void runTheClockOut()
    {
        probe->Into(probe->GetStartRoom());
        settle();
        ASSERT_EQ(probe->GetState(), kInvInRoom);
        probe->GetClock().SetRemaining(0.1f);
        for (int i = 0; i < 20 && probe->GetState() == kInvInRoom; ++i)
            frame();
        ASSERT_EQ(probe->GetState(), kInvOutOfTime);
        click(*widget("MessageOutOfTime")->GetChild("Ok", true));
        settle();
        ASSERT_EQ(room(), probe->GetStartRoom());
    }

    // What the first case's player does, as play does it to Dr. Orvek and the rooms, each
    // followed by the frames that fire what it causes.
    // The clockmaker's ledger read through the loupe: it unlocks, and counts as won.
    void readTheLedger()
    {
        probe->Into("ClockShop");
        orvek().EnterRoom("ClockShop");
        orvek().SetFocusedItem("LEDGER");
        orvek().OnUseInventoryItemToFocusedItem("LOUPE");
        roomItem("ClockShop", "LEDGER").Unlock();
        settle();
    }
    // The yard's lantern taken into the strip.
    void takeTheLantern()
    {
        probe->Into("WorkshopYard");
        orvek().SetFocusedItem("LANTERN");
        orvek().OnPickFocusedItem();
        orvek().GetInventory().AddItem(&roomItem("WorkshopYard", "LANTERN"));
        settle();
    }
    // The loft's message tube taken: picked, and shown with Dr. Orvek's words.
    void takeTheTube()
    {
        probe->Into("PigeonLoft");
        orvek().SetFocusedItem("MESSAGE_TUBE");
        orvek().OnPickFocusedItem();
        (void)orvek().GetFocusedItemAbout();
        settle();
    }
    // On the map, as its button or a place finished takes the player there.
    void toTheMap()
    {
        probe->GoToMap();
        settle();
    }
    // A story dialog answered by its button, and the frames after it.
    void answer(const char* window, const char* button)
    {
        click(*widget(window)->GetChild(button, true));
        settle();
    }
    // Back in the yard with its lantern taken, never lighting the shed, and the loft's message
    // read: old Fenn takes his lantern back (his dialog's Continue), the yard's search is over, the
    // dialog's OK, and the map follows.
    void finishTheYard()
    {
        probe->Into("WorkshopYard");
        settle();
        ASSERT_EQ(probe->GetState(), kInvItemIdent);
        answer(CDialogItemIdent::kWindowName, "Continue");
        ASSERT_EQ(probe->GetState(), kInvLocationFinish);
        answer("LocFinish", "Ok");
        ASSERT_EQ(room(), "GlobalMap");
    }
    // The cuckoo clock searched close up over the workshop: the note behind its door taken and
    // the whole of its task done; its search over (the dialog's OK); back out into the workshop.
    void searchTheCuckooClock()
    {
        probe->Into("ClockShop");
        probe->Over("CuckooClock");
        orvek().SetFocusedItem("HIDDEN_NOTE");
        orvek().OnPickFocusedItem();
        roomItem("CuckooClock", "HIDDEN_NOTE").SetInInventory(true);
        for (CFindItemsGroup& group : orvek().GetRoomInfo("CuckooClock").taskList) {
            for (const CFindItem& item : std::vector<CFindItem>(group.items)) {
                if (item.kind == CFindItem::kUsed)
                    group.OnItemUsed(item.name);
                else if (item.kind == CFindItem::kClicked)
                    group.OnItemClicked(item.name);
                else
                    group.OnItemFound(item.name);
            }
        }
        settle();
        ASSERT_EQ(probe->GetState(), kInvSearchFinish);
        answer("SearchFinish", "Ok");
        probe->GoBack();
    }
    // Out in the workshop the telephone rings: the call answered, Mira takes over.
    void answerTheCall()
    {
        settle();
        ASSERT_EQ(probe->GetState(), kInvPhoneCall);
        answer("PhoneCall", "Continue");
        ASSERT_EQ(running->GetPersonages().GetCurrentName(), "Mira");
    }
    // The panel's bonus button on the map and Yes in its confirmation.
    void playTheBonusRound()
    {
        ASSERT_TRUE(panel().IsBonusConfirmButtonVisible());
        click(*widget("BonusConfirm_button"));
        ASSERT_EQ(probe->GetState(), kInvBonusConfirm);
        click(*widget("BonusConfirm")->GetChild("Yes", true));
        settle();
    }
    // The aside solved by the panel's Solve, and the frames until its message is up.
    void solve(const std::string& aside, const std::string& event)
    {
        probe->Into("WrenParlour");
        probe->Over(aside);
        probe->SolveCurrentRoom();
        for (int i = 0; i < 300 && !hasFired(event); ++i)
            closeTheTips();
        ASSERT_TRUE(hasFired(event)) << aside;
        settle();
    }

    AttemptProbe* probe = nullptr;
};

// The loft's tube taken, the bonus round offered on the map and not played, the clock run out
// in the workshop. The new attempt offers nothing in its first frames, and the map, opened
// before the tube is found again, shows no ribbon and pays nothing (no message, no hints, the
// clock at the case's 15:00). Found again, the tube offers the round again; played, it pays its
// two hints and two minutes with its message.
TEST_F(AttemptRestartTest, TheBonusRoundOfferedBeforeTheClockRanOutIsOfferedAgainByTheTubeAndPaysWhenPlayed)
{
    readTheLedger();
    takeTheLantern();
    takeTheTube();
    toTheMap();
    ASSERT_TRUE(hasFired("BonusOffered"));
    ASSERT_TRUE(map().IsBonusRoundVisible());
    ASSERT_FALSE(hasFired("BonusRound"));

    runTheClockOut();
    const int startHints = panel().GetHintsCount();
    EXPECT_EQ(startHints, 5);
    EXPECT_FLOAT_EQ(probe->GetClock().GetTotal(), 900.0f);
    EXPECT_FALSE(hasFired("BonusOffered")) << "the round is offered again without the tube";
    EXPECT_FALSE(map().IsBonusRoundVisible());

    openTheMap();
    EXPECT_FALSE(map().IsBonusRoundVisible());
    EXPECT_FALSE(panel().IsBonusConfirmButtonVisible());
    EXPECT_FALSE(hasFired("BonusRound")) << "the round pays before it is played";
    EXPECT_NE(running->GetPlayGui().message.GetTextKey(), "bonus_round_played");
    EXPECT_EQ(panel().GetHintsCount(), startHints);
    EXPECT_FLOAT_EQ(probe->GetClock().GetTotal(), 900.0f);
    EXPECT_LE(probe->GetClock().GetRemaining(), 900.0f);

    takeTheTube();
    toTheMap();
    EXPECT_TRUE(hasFired("BonusOffered"));
    ASSERT_TRUE(map().IsBonusRoundVisible());
    const float remaining = probe->GetClock().GetRemaining();
    playTheBonusRound();
    EXPECT_TRUE(hasFired("BonusRound"));
    EXPECT_FALSE(map().IsBonusRoundVisible());
    EXPECT_EQ(panel().GetHintsCount(), startHints + 2);
    EXPECT_FLOAT_EQ(probe->GetClock().GetTotal(), 900.0f + 120.0f);
    EXPECT_FLOAT_EQ(probe->GetClock().GetRemaining(), remaining + 120.0f);
    EXPECT_EQ(running->GetPlayGui().message.GetTextKey(), "bonus_round_played");
}

// The bonus round's reward is the attempt's: won on the map, which is none of the case's untimed
// rooms (the clock is only paused there), its two hints are not bonus hints kept at a restart;
// they go with the attempt as its two minutes do, and the round played again pays them again.
TEST_F(AttemptRestartTest, TheBonusRoundsHintsGoWithTheAttemptAsItsMinutesDo)
{
    readTheLedger();
    takeTheLantern();
    takeTheTube();
    toTheMap();
    const int hints = panel().GetHintsCount();
    playTheBonusRound();
    ASSERT_EQ(panel().GetHintsCount(), hints + 2);
    EXPECT_EQ(panel().GetBonusHintsCount(), 0u);

    runTheClockOut();
    EXPECT_EQ(panel().GetHintsCount(), 5) << "the case's start hints alone";
    EXPECT_FLOAT_EQ(probe->GetClock().GetTotal(), 900.0f);
}

// The restart itself takes the ribbon off the map, before the map is entered again (the save
// taken at the restart holds the map so). A game saved at a restart by an earlier build, whose
// map still shows the attempt before's ribbon, goes on without it: continued, its first frames
// offer nothing either.
TEST_F(AttemptRestartTest, ARestartAndAGameSavedAtOneShowTheMapAsTheResetScriptsHaveIt)
{
    readTheLedger();
    takeTheLantern();
    takeTheTube();
    toTheMap();
    ASSERT_TRUE(map().IsBonusRoundVisible());
    probe->Restart(true);
    EXPECT_FALSE(map().IsBonusRoundVisible());

    // Saved at the restart as an earlier build saved it, then back in the main menu.
    roomItem("GlobalMap", "BONUS_ROUND").SetVisible(true);
    ASSERT_TRUE(running->SaveGame());
    probe->Close();
    running->GetPlayGui().HideGui();
    running->GoToMainMenu();
    enterTheFirstInvestigation();
    settle();
    EXPECT_EQ(room(), "ClockShop");
    EXPECT_FALSE(hasFired("BonusOffered")) << "the continued game offers the round without the tube";
    EXPECT_FALSE(map().IsBonusRoundVisible());
}

// An attempt of one of the demo's cases, played by the causes of some of its events.
struct Attempt {
    const char* name;
    bool secondCase;
    std::function<void(AttemptRestartTest&)> play;
};

// The case as it stands: the events fired, the hints, the clock's whole time and the ribbon.
struct CaseState {
    std::vector<std::string> fired;
    int hints = 0;
    float total = 0;
    bool ribbon = false;

    friend bool operator==(const CaseState&, const CaseState&) = default;
};

void PrintTo(const CaseState& state, std::ostream* out)
{
    *out << "fired {";
    for (const std::string& name : state.fired)
        *out << ' ' << name;
    *out << " }, " << state.hints << " hints, " << state.total << " s, ribbon " << (state.ribbon ? "shown" : "off");
}

class AttemptsOfBothCases : public AttemptRestartTest, public ::testing::WithParamInterface<Attempt> {
protected:
    CaseState state()
    {
        return {fired(), panel().GetHintsCount(), probe->GetClock().GetTotal(), map().IsBonusRoundVisible()};
    }
    // The events ready in each room of the case, as the player in it would find them; the
    // player back in the start room.
    std::map<std::string, std::vector<std::string>> readyInEachRoom()
    {
        std::map<std::string, std::vector<std::string>> ready;
        for (const std::string& name : CRoomsManager::ReadRoomList(probe->GetFolder() + "_rooms.list", false)) {
            probe->Into(name);
            std::vector<std::string>& there = ready[name];
            for (const auto& event : events().GetEvents())
                if (!event->IsFired() && event->CheckConditions())
                    there.push_back(event->GetName());
        }
        probe->Into(probe->GetStartRoom());
        return ready;
    }
};

TEST_P(AttemptsOfBothCases, ANewAttemptIsTheCaseAsItBeganAndFiresEachEventAgainOnlyByItsCause)
{
    const Attempt& attempt = GetParam();
    if (attempt.secondCase) {
        ASSERT_TRUE(running->NextInvestigation());
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
        settle();
    }
    // The case as it began: in its start room, with the map opened, and in each room.
    const CaseState began = state();
    openTheMap();
    const CaseState beganOnTheMap = state();
    const auto readyAtTheBeginning = readyInEachRoom();

    attempt.play(*this);
    const CaseState played = state();
    ASSERT_GT(played.fired.size(), beganOnTheMap.fired.size()) << "the attempt fired nothing";

    runTheClockOut();
    EXPECT_EQ(state(), began) << "the new attempt's first frames";
    openTheMap();
    EXPECT_EQ(state(), beganOnTheMap) << "the new attempt's map";
    EXPECT_EQ(readyInEachRoom(), readyAtTheBeginning);

    attempt.play(*this);
    EXPECT_EQ(state(), played) << "the attempt done again";
}

const Attempt kAttempts[] = {
    {"LedgerRead", false, [](AttemptRestartTest& t) { t.readTheLedger(); }},
    {"BonusOffered", false,
        [](AttemptRestartTest& t) {
            t.readTheLedger();
            t.takeTheLantern();
            t.takeTheTube();
            t.toTheMap();
        }},
    {"BonusRoundPlayed", false,
        [](AttemptRestartTest& t) {
            t.readTheLedger();
            t.takeTheLantern();
            t.takeTheTube();
            t.toTheMap();
            t.playTheBonusRound();
        }},
    {"MiraTakesOver", false,
        [](AttemptRestartTest& t) {
            t.readTheLedger();
            t.takeTheLantern();
            t.takeTheTube();
            t.finishTheYard();
            t.searchTheCuckooClock();
            t.answerTheCall();
        }},
    {"AsidesSolved", true,
        [](AttemptRestartTest& t) {
            t.solve("PuzzleBox", "TilesOpened");
            t.solve("Newspaper", "WordsFound");
            t.solve("Shrine", "ShrineOpened");
        }},
};

INSTANTIATE_TEST_SUITE_P(DemoCases, AttemptsOfBothCases, ::testing::ValuesIn(kAttempts),
    [](const ::testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

} // namespace
