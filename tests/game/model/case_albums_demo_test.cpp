// The two albums and the clock's restart over the demo game's two cases, played by the running
// game: "The Stopped Clock" leaves its dockets and its card in the albums when it closes, and
// "Ashes at Wren Lane" files its own beside them as they are taken (the cuckoos' three things as
// dockets of a place of their own, the puzzle box's calling card as a card). A docket clicked in
// the evidence album shows again the words it was filed with, whichever case filed it; the
// game's first docket, whichever it is, shows its words as it is taken, before the tip that
// evidence has come in. When the
// parlour's clock runs out, the case starts again from its beginning: a solved aside (the puzzle
// box) is back at its start with its message to come again, the case's own dockets and card
// are withdrawn, and the first case's stay.
#include "model_fixture.h"

#include "spygame/interface/card_dialogs.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/spy_events.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using game_testing::RunningGameTest;

// The game's investigation, whose player the test takes into a room as the developer item
// locator does, and whose story the test moves on with an event of its own.
class CaseProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;
    void GoInto(const std::string& name)
    {
        CBaseRoomBase* room = m_rooms->FindRoom(name);
        if (!room)
            throw std::runtime_error("no room " + name);
        if (m_currentRoom) {
            m_roomStack.push_back(m_currentRoom);
            m_currentRoom->Leave();
        }
        EnterRoom(room);
        UpdateNavigationButtons();
    }
};

class CaseAlbumsDemoTest : public RunningGameTest {
protected:
    CaseAlbumsDemoTest()
    {
        // The cases' puzzle rooms are made as the program makes them, for this test only.
        RegisterPuzzleRooms();
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<CaseProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
        enterTheFirstInvestigation();
        closeTheTips();
    }

    ~CaseAlbumsDemoTest() override
    {
        running.reset();
        for (const char* key : GetBuiltPuzzleClasses())
            CRoomsManager::RegisterRoomClass(key, nullptr);
    }

    CInvDockets& dockets() { return dynamic_cast<CInvDockets&>(*probe->GetEvidenceRoom()); }
    CInvCards& cards() { return dynamic_cast<CInvCards&>(*probe->GetCardRoom()); }
    CSpyItem& itemOf(const std::string& room, const std::string& name)
    {
        CBaseRoomBase* found = running->GetRoomsManager().FindRoom(room);
        if (!found || !found->GetItemManager()->HasItem(name))
            throw std::runtime_error("no item " + room + ":" + name);
        return *found->GetItem(name);
    }
    // The text of the dialog's text widget.
    std::u16string dialogText(const char* window) { return widget(window)->GetChild("text", true)->GetText(); }
    // The evidence album's words for a docket, as its texts hold them.
    std::u16string docketWords(const std::string& id) { return hub->GetString(id, "InvDockets"); }

    // What the player of "The Stopped Clock" files in the albums, as the picks file them: the
    // screw and the feather from the cuckoo clock, the note behind its door.
    void fileTheFirstCases()
    {
        ASSERT_TRUE(dockets().OpenNewCard("SCREW", "StoppedClock", "docket_screw"));
        ASSERT_TRUE(dockets().OpenNewCard("FEATHER", "StoppedClock", "docket_feather"));
        ASSERT_TRUE(cards().OpenNewCard("HIDDEN_NOTE", "StoppedClock"));
    }
    // "The Stopped Clock" closed, as its last event closes it, with what its player filed; then
    // frames until "Ashes at Wren Lane" is played, its tips closed.
    void onToWrenLane()
    {
        fileTheFirstCases();
        auto& events = dynamic_cast<CSpyEventsManager&>(probe->GetEvents());
        events.AddEventsText("[InvestigationClose]\nEventName=TestClosed\n", "test/_events.ini", probe->GetName());
        CSpyEventBase& close = *events.GetEvents().back();
        close.SetFired();
        probe->ExecuteEvent(close);
        ASSERT_EQ(probe->GetState(), kInvFinished);
        for (int i = 0; i < 2000 && (running->GetCurrentInvestigationName() != "WrenLane" || running->GetState() != CRunningGame::kPlaying); ++i)
            frame();
        ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
        ASSERT_EQ(running->GetState(), CRunningGame::kPlaying);
        closeTheTips();
        ASSERT_EQ(probe->GetState(), kInvInRoom);
        // The albums' first visits were the first case's: no help screen over them here.
        dockets().m_firstVisit = false;
        cards().m_firstVisit = false;
    }

    // The item taken as a click on it takes it (the room reports it picked at once); the state
    // the investigation shows it in.
    int take(const std::string& room, const std::string& name)
    {
        CSpyItem& item = itemOf(room, name);
        item.SetVisible(true);
        if (!probe->GetCurrentRoom()->PickItem(&item, false))
            return -1;
        frame();
        return probe->GetState();
    }
    // The dialog's Continue clicked, then the tips that follow closed.
    void carryOn(const char* window)
    {
        click(*widget(window)->GetChild("Continue", true));
        closeTheTips();
    }
    // The album's place button or docket clicked where it is drawn.
    void clickOn(CSpyItem& item)
    {
        clickAt(static_cast<int>(item.GetPosition().x) + item.GetWidth() / 2,
            static_cast<int>(item.GetPosition().y) + item.GetHeight() / 2);
    }

    // The puzzle box solved by the panel's Solve, its lid's fade over: the calling card shows.
    void solveThePuzzleBox()
    {
        probe->GoInto("PuzzleBox");
        probe->SolveCurrentRoom();
        for (int i = 0; i < 200 && !itemOf("PuzzleBox", "CALLING_CARD").IsVisible(); ++i)
            frame();
        ASSERT_TRUE(itemOf("PuzzleBox", "CALLING_CARD").IsVisible());
        frame();
    }
    bool fired(const std::string& event)
    {
        for (const auto& each : dynamic_cast<CSpyEventsManager&>(probe->GetEvents()).GetEvents())
            if (each->GetName() == event)
                return each->IsFired();
        throw std::runtime_error("no event " + event);
    }

    CaseProbe* probe = nullptr;
};

const std::vector<std::string> kCuckooThings{"BRASS_KEY", "ROLLED_NOTE", "TRAIN_TICKET"};

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

// The cuckoos' three things, each shown as a clue with Dr. Orvek's words as it is taken, are
// dockets of the evidence album, on a place of their own beside the first case's; the calling
// card of the puzzle box is a card of the album beside the first case's note.
TEST_F(CaseAlbumsDemoTest, TheSecondCasesFindsGoIntoTheAlbumsBesideTheFirstCases)
{
    onToWrenLane();
    probe->GoInto("Cuckoos");
    for (const std::string& thing : kCuckooThings) {
        SCOPED_TRACE(thing);
        ASSERT_EQ(take("Cuckoos", thing), kInvClue);
        EXPECT_EQ(dialogText(CDialogPickEvidence::kWindowName), docketWords("docket_" + lowerCase(thing)));
        carryOn(CDialogPickEvidence::kWindowName);
        EXPECT_EQ(itemOf("InvDockets", "ICO_" + thing).userString, "WrenLane");
    }
    solveThePuzzleBox();
    ASSERT_EQ(take("PuzzleBox", "CALLING_CARD"), kInvCard);
    carryOn(CDialogInvCard::kWindowName);

    ASSERT_TRUE(probe->GoToEvidenceRoom());
    closeTheTips();
    // The case's own place, lit, with its three dockets; the first case's place beside it.
    EXPECT_TRUE(itemOf("InvDockets", "Cuckoos").IsVisible());
    EXPECT_TRUE(itemOf("InvDockets", "CuckooClock").IsVisible());
    EXPECT_FALSE(itemOf("InvDockets", "ClockShop").IsVisible());
    for (const std::string& thing : kCuckooThings)
        EXPECT_TRUE(itemOf("InvDockets", "ICO_" + thing).IsVisible()) << thing;
    EXPECT_FALSE(itemOf("InvDockets", "ICO_SCREW").IsVisible());
    // The first case's place shows its two dockets, and the cuckoos' go.
    clickOn(itemOf("InvDockets", "CuckooClock"));
    EXPECT_TRUE(itemOf("InvDockets", "ICO_SCREW").IsVisible());
    EXPECT_TRUE(itemOf("InvDockets", "ICO_FEATHER").IsVisible());
    EXPECT_FALSE(itemOf("InvDockets", "ICO_BRASS_KEY").IsVisible());
    probe->GoBack();

    ASSERT_TRUE(probe->GoToCardRoom());
    closeTheTips();
    EXPECT_TRUE(itemOf("InvCards", "ICO_HIDDEN_NOTE").IsVisible());
    EXPECT_TRUE(itemOf("InvCards", "ICO_CALLING_CARD").IsVisible());
    EXPECT_EQ(itemOf("InvCards", "ICO_CALLING_CARD").userString, "WrenLane");
}

// The first docket of the game, whichever of the cuckoo clock's two the player takes first: its
// words show in the clue dialog as it is taken, and only then, the dialog closed, the tip that
// evidence has come in.
class FirstDocket : public CaseAlbumsDemoTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstDocket, ShowsItsWordsAsItIsTakenThenTheEvidenceTip)
{
    const std::string docket = GetParam();
    const std::string tip = "\tCTipEvents. Tip 'evidence_room_intro'\n";
    probe->GoInto("CuckooClock");
    closeTheTips();
    ASSERT_EQ(game_testing::countOf(log(), tip), 0u);
    ASSERT_EQ(take("CuckooClock", docket), kInvClue);
    EXPECT_EQ(dialogText(CDialogPickEvidence::kWindowName), docketWords("docket_" + lowerCase(docket)));
    EXPECT_EQ(game_testing::countOf(log(), tip), 0u) << "the tip before the docket's words";
    click(*widget(CDialogPickEvidence::kWindowName)->GetChild("Continue", true));
    frame();
    EXPECT_EQ(game_testing::countOf(log(), tip), 1u);
    EXPECT_EQ(itemOf("InvDockets", "ICO_" + docket).userString, "StoppedClock");
}

INSTANTIATE_TEST_SUITE_P(CaseAlbumsDemo, FirstDocket, ::testing::Values("FEATHER", "SCREW"));

// A docket clicked in the evidence album opens with the words it was filed with: in the case
// that filed it, and in the next case, beside the dockets that one files.
TEST_F(CaseAlbumsDemoTest, ADocketClickedInTheEvidenceAlbumShowsTheWordsItWasFiledWith)
{
    const struct {
        const char* place;
        const char* docket;
        const char* words;
    } firstCase[] = {
        {"CuckooClock", "ICO_SCREW", "docket_screw"},
        {"CuckooClock", "ICO_FEATHER", "docket_feather"},
    },
      secondCase[] = {
          {"Cuckoos", "ICO_ROLLED_NOTE", "docket_rolled_note"},
          {"CuckooClock", "ICO_SCREW", "docket_screw"},
      };
    const auto readAgain = [this](const auto& dockets) {
        ASSERT_TRUE(probe->GoToEvidenceRoom());
        closeTheTips();
        for (const auto& c : dockets) {
            SCOPED_TRACE(c.docket);
            clickOn(itemOf("InvDockets", c.place));
            CSpyItem& docket = itemOf("InvDockets", c.docket);
            ASSERT_TRUE(docket.IsVisible());
            clickOn(docket);
            ASSERT_EQ(probe->GetState(), kInvClue);
            EXPECT_FALSE(docketWords(c.words).empty());
            EXPECT_EQ(dialogText(CDialogInvEvidenceInCluesRoom::kWindowName), docketWords(c.words));
            carryOn(CDialogInvEvidenceInCluesRoom::kWindowName);
            EXPECT_EQ(probe->GetState(), kInvEvidenceRoom);
        }
        probe->GoBack();
    };

    fileTheFirstCases();
    dockets().m_firstVisit = false;
    {
        SCOPED_TRACE("the first case");
        readAgain(firstCase);
    }
    onToWrenLane();
    probe->GoInto("Cuckoos");
    ASSERT_EQ(take("Cuckoos", "ROLLED_NOTE"), kInvClue);
    carryOn(CDialogPickEvidence::kWindowName);
    SCOPED_TRACE("the second case");
    readAgain(secondCase);
}

// The clock running out in the parlour restarts the case from its beginning: the puzzle box
// solved in the attempt is shuffled anew, closed, its card hidden and its message to come again
// when it is solved again; what the attempt filed in the albums is withdrawn, what the first
// case filed stays, with the dockets' words.
TEST_F(CaseAlbumsDemoTest, TheClockRunningOutPutsASolvedAsideBackAtItsStart)
{
    onToWrenLane();
    solveThePuzzleBox();
    ASSERT_TRUE(fired("TilesOpened"));
    ASSERT_EQ(take("PuzzleBox", "CALLING_CARD"), kInvCard);
    carryOn(CDialogInvCard::kWindowName);
    probe->GoInto("Cuckoos");
    ASSERT_EQ(take("Cuckoos", "BRASS_KEY"), kInvClue);
    carryOn(CDialogPickEvidence::kWindowName);
    auto& box = dynamic_cast<CRoomBase&>(*running->GetRoomsManager().FindRoom("PuzzleBox"));
    ASSERT_TRUE(box.m_solved);
    ASSERT_TRUE(itemOf("PuzzleBox", "BOX_OPEN").IsVisible());

    // Back in the parlour, where the clock runs, to its end; the out-of-time dialog's OK.
    while (!probe->GetRoomStack().empty())
        probe->GoBack();
    ASSERT_EQ(probe->GetCurrentRoom()->GetName(), "WrenParlour");
    probe->GetClock().SetRemaining(0.1f);
    for (int i = 0; i < 20 && probe->GetState() == kInvInRoom; ++i)
        frame();
    ASSERT_EQ(probe->GetState(), kInvOutOfTime);
    click(*widget("MessageOutOfTime")->GetChild("Ok", true));
    closeTheTips();
    ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
    ASSERT_EQ(probe->GetCurrentRoom()->GetName(), "WrenParlour");
    EXPECT_FLOAT_EQ(probe->GetClock().GetRemaining(), probe->GetClock().GetTotal());

    // The box as a new attempt finds it.
    EXPECT_FALSE(box.m_solved);
    EXPECT_FALSE(itemOf("PuzzleBox", "BOX_OPEN").IsVisible());
    EXPECT_FALSE(itemOf("PuzzleBox", "CALLING_CARD").IsVisible());
    EXPECT_FALSE(fired("TilesOpened"));
    // The albums: the attempt's card and docket withdrawn, the first case's kept with the words.
    EXPECT_TRUE(itemOf("InvCards", "ICO_CALLING_CARD").userString.empty());
    EXPECT_TRUE(itemOf("InvDockets", "ICO_BRASS_KEY").userString.empty());
    EXPECT_EQ(itemOf("InvCards", "ICO_HIDDEN_NOTE").userString, "StoppedClock");
    EXPECT_EQ(itemOf("InvDockets", "ICO_SCREW").userString, "StoppedClock");
    EXPECT_EQ(dockets().GetDocketValue("ICO_SCREW"), "docket_screw");

    // Solved again, it opens again and its message comes again.
    solveThePuzzleBox();
    EXPECT_TRUE(box.m_solved);
    EXPECT_TRUE(fired("TilesOpened"));
}

} // namespace
