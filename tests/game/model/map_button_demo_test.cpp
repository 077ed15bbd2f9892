// The panel's Map button over the demo game's cases, played by the running game: back out of a
// close-up into a room with nothing else stacked, it follows whether the map offers the current
// personage a place to go (whether or not the map was ever entered), the map-enabled flag and the
// room (timed, or one the map leads to); a new game, the next case and a continued game set it
// by the same rule; a new game's map is open whoever played before; and the watch over it says
// once when a room the map leads to keeps the button off while the map offers a place.
#include "model_fixture.h"

#include "spygame/interface/play_gui.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/rooms_manager.h"

#include <stdexcept>
#include <string>

namespace {

using game_testing::RunningGameTest;

// The game's investigation, whose player the test puts back out of a close-up.
class MapButtonProbe final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;

    // The close-up entered over the room (the room stacked, the Map button off, as a close-up
    // opened from it leaves them), then Back.
    void BackOutOfACloseUp(const std::string& room, const std::string& closeUp)
    {
        m_currentRoom->Leave();
        m_roomStack = {GetRooms()->FindRoom(room)};
        EnterRoom(GetRooms()->FindRoom(closeUp));
        m_playGui->panel.SetMapEnabled(false);
        m_state = kInvInRoom;
        GoBack();
    }
    void SetMapFlag(bool open) { m_mapEnabled = open ? 1 : 0; }
    // The current room stacked (as under a close-up), or nothing stacked.
    void StackTheRoom() { m_roomStack.push_back(m_currentRoom); }
    void EmptyTheStack() { m_roomStack.clear(); }
};

class MapButtonDemoTest : public RunningGameTest {
protected:
    MapButtonDemoTest()
    {
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<MapButtonProbe>(services);
            probe = made.get();
            return made;
        });
        setUp();
    }
    // Play from the main menu (a new game, or the saved one) into the case's start room, its
    // tutorial balloons closed.
    void play()
    {
        enterTheFirstInvestigation();
        ASSERT_TRUE(closeTheTips());
    }
    CScriptedPersonage& current()
    {
        CScriptedPersonage* personage = static_cast<CPersonagesRoster&>(running->GetPersonages()).GetCurrent();
        if (!personage)
            throw std::runtime_error("no current personage");
        return *personage;
    }
    // The current personage's script of a place on the map: where it is used.
    void placeUsedOn(const std::string& place, const std::string& target)
    {
        current().ChangeItemInfo(ItemRef{place, "GlobalMap"}, "UseTo", target);
    }
    // The panel's Menu, the in-game menu's exit and the confirmation's yes: saved, in the main
    // menu.
    void quitWithSaving()
    {
        click(*widget("SpyGameInterface")->GetChild("Menu", true));
        frame();
        click(*widget("InGameMenu")->GetChild("exit", true));
        frame();
        click(*widget("ConfirmSaveExit")->GetChild("btn_yes", true));
        ASSERT_EQ(running->GetState(), CSpyMain::kMainMenu);
    }
    bool mapButtonOn() { return running->GetPlayGui().panel.IsMapEnabled(); }
    const CGlobalMap& map() { return dynamic_cast<const CGlobalMap&>(*probe->GetMapRoom()); }
    std::string room() { return probe->GetCurrentRoom() ? probe->GetCurrentRoom()->GetName() : "<none>"; }

    MapButtonProbe* probe = nullptr;
};

constexpr const char* kWatchLine = "the Map button is off in";

// The workshop is timed and the map's door to it is open to Dr. Orvek from the start; the yard
// is off the clock but a place of the map (in the old town's inset); the shed is off the clock
// and no place of the map leads there. Back out of a close-up into each, in a new game whose map
// was never entered.
TEST_F(MapButtonDemoTest, BackInARoomTheButtonFollowsThePlacesTheMapOffersTheFlagAndTheRoom)
{
    play();
    ASSERT_EQ(room(), "ClockShop");
    EXPECT_TRUE(mapButtonOn());
    struct Case {
        const char* what;
        const char* room;
        const char* closeUp;
        const char* shop;  // where Dr. Orvek's scripts use the workshop's and the yard's places
        const char* yard;
        bool flag;
        bool on;
    };
    const Case cases[] = {
        {"the workshop, the map never entered", "ClockShop", "CuckooClock", "ONESELF", "NONE", true, true},
        {"the yard, off the clock, a place of the map", "WorkshopYard", "PigeonLoft", "ONESELF", "ONESELF", true, true},
        {"the shed, off the clock, no place of the map", "YardShed", "PigeonLoft", "ONESELF", "ONESELF", true, false},
        {"the map shut by the story", "ClockShop", "CuckooClock", "ONESELF", "NONE", false, false},
        {"no place open on the map", "ClockShop", "CuckooClock", "NONE", "NONE", true, false},
        {"no place the map shows", "ClockShop", "CuckooClock", "", "", true, false},
        {"a place open only in the old town's inset", "ClockShop", "CuckooClock", "NONE", "ONESELF", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placeUsedOn("CLOCKSHOP", c.shop);
        placeUsedOn("WORKSHOP_YARD", c.yard);
        probe->SetMapFlag(c.flag);
        probe->BackOutOfACloseUp(c.room, c.closeUp);
        ASSERT_EQ(room(), c.room);
        EXPECT_TRUE(probe->GetRoomStack().empty());
        EXPECT_EQ(mapButtonOn(), c.on);
        const bool offered = std::string(c.shop) == "ONESELF" || std::string(c.yard) == "ONESELF";
        EXPECT_EQ(map().OffersPlaceTo(&current()), offered);
    }
    // All of it decided without the map ever entered.
    EXPECT_EQ(log().find("CInvestigation. Room 'GlobalMap'"), std::string::npos);
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
}

// The map leads to the rooms its doors open on, whether open to the personage or not, and to no
// other.
TEST_F(MapButtonDemoTest, TheMapLeadsToTheRoomsOfItsDoorsOnItAndInItsInset)
{
    play();
    for (const char* room : {"ClockShop", "CuckooClock", "WorkshopYard"})
        EXPECT_TRUE(map().LeadsTo(room)) << room;
    for (const char* room : {"YardShed", "PigeonLoft", "GlobalMap", "InvDockets", ""})
        EXPECT_FALSE(map().LeadsTo(room)) << room;
    EXPECT_FALSE(map().OffersPlaceTo(nullptr));
}

// A game saved with the button off in the workshop (as going back once left it) goes on with
// the button on: the map offers the workshop's place.
TEST_F(MapButtonDemoTest, AGameSavedWithTheButtonStuckOffGoesOnWithItOn)
{
    play();
    running->GetPlayGui().panel.SetMapEnabled(false);
    quitWithSaving();
    running->ContinuePlay();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kContinueGame);
    EXPECT_EQ(room(), "ClockShop");
    EXPECT_TRUE(mapButtonOn());
}

// The story shuts the map (midnight's jump into the cuckoo clock, MapDisable), the player quits;
// another player's new game in the same run, the case still loaded, starts with the map open.
TEST_F(MapButtonDemoTest, ANewGameAfterAGameWhoseStoryShutTheMapStartsWithTheMapOpen)
{
    play();
    game_testing::executeStoryEvent(*probe, "[JumpToRoom]\nJumpRoomName=CuckooClock\nBackDisable=0\nMapDisable=1\n");
    ASSERT_FALSE(probe->IsMapEnabled());
    ASSERT_FALSE(mapButtonOn());
    quitWithSaving();
    ASSERT_EQ(profiles.CreateProfile("bob"), ProfilesManager::CreateResult::Created);
    ASSERT_TRUE(profiles.TakeSelected());
    running->ContinuePlay();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
    EXPECT_EQ(room(), "ClockShop");
    EXPECT_TRUE(probe->IsMapEnabled());
    EXPECT_TRUE(mapButtonOn());
}

// "Ashes at Wren Lane": the map has no place for Dr. Orvek there (its doors lead to the first
// case's rooms), so the button stays off from the entry on, and the player is never taken onto
// an empty map he could not leave.
TEST_F(MapButtonDemoTest, InTheNextCaseTheButtonIsOffWhileTheMapOffersNoPlace)
{
    play();
    ASSERT_TRUE(running->NextInvestigation());
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
    ASSERT_EQ(room(), "WrenParlour");
    ASSERT_TRUE(closeTheTips());
    EXPECT_FALSE(map().OffersPlaceTo(&current()));
    EXPECT_FALSE(mapButtonOn());
    // The street stands for a room over the parlour here (the puzzle rooms are not made in these
    // tests).
    probe->BackOutOfACloseUp("WrenParlour", "WrenStreet");
    EXPECT_EQ(room(), "WrenParlour");
    EXPECT_FALSE(mapButtonOn());
}

// The watch: the button off by hand in the workshop, where the map leads and offers a place,
// with nothing stacked: one line, the first frame, and no more; none while a close-up is over
// the room.
TEST_F(MapButtonDemoTest, TheWatchSaysOnceWhenARoomTheMapLeadsToKeepsTheButtonOff)
{
    play();
    frame();
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
    // Stacked, as under a close-up: the button off, nothing said.
    probe->StackTheRoom();
    running->GetPlayGui().panel.SetMapEnabled(false);
    frame();
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
    probe->EmptyTheStack();
    frame();
    frame();
    const std::string line = "\tCMarnothInvestigation: the Map button is off in 'ClockShop', a room the map leads to, "
                             "while the map offers a place to go\n";
    EXPECT_EQ(game_testing::countOf(log(), line), 1u) << log();
}

} // namespace
