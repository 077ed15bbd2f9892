// The panel's Map button over the demo game's cases, played by the running game: back out of a
// close-up into a room with nothing else stacked, or through a door into one, it follows whether
// the map offers the current personage a place to go (whether or not the map was ever entered),
// the map-enabled flag and the room (timed, or one the map leads to); a new game, the next case
// and a continued game set it by the same rule; a new game's map is open whoever played before,
// and so is the next case's, whatever the story of the case before shut; each case's map shows
// its own places and none of the other's; and the watch over it says once when a room the map
// leads to keeps the button off while the map offers a place.
#include "model_fixture.h"

#include "ox3k/util/a_bytes.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personage.h"
#include "spygame/model/personages_roster.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <stdexcept>
#include <string>
#include <vector>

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
    // Into the room with nothing stacked, the Map button as given (as whatever came before left
    // it).
    void StandIn(const std::string& room, bool button)
    {
        if (m_currentRoom)
            m_currentRoom->Leave();
        m_roomStack.clear();
        EnterRoom(GetRooms()->FindRoom(room));
        m_playGui->panel.SetMapEnabled(button);
        m_state = kInvInRoom;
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
    // On to the next case, "Ashes at Wren Lane", in its parlour, its tutorial balloons closed.
    void playTheNextCase()
    {
        ASSERT_TRUE(running->NextInvestigation());
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        ASSERT_EQ(running->GetCurrentInvestigationName(), "WrenLane");
        ASSERT_EQ(room(), "WrenParlour");
        ASSERT_TRUE(closeTheTips());
    }
    // The panel's Map button clicked: on the map, its tutorial balloon closed.
    void openTheMap()
    {
        click(*widget("SpyGameInterface")->GetChild("Map", true));
        ASSERT_TRUE(closeTheTips());
        ASSERT_EQ(room(), "GlobalMap");
    }
    bool shownOnTheMap(const std::string& item)
    {
        const CSpyItem* found = probe->GetMapRoom()->GetItem(item);
        return found && found->IsVisible();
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
    // The village's places lead to rooms of the next case, none in this one.
    for (const char* room : {"YardShed", "PigeonLoft", "GlobalMap", "InvDockets", "", "WrenParlour", "WrenGreen"})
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

// Midnight's jump shuts the map for the rest of "The Stopped Clock" (MapDisable, which the
// case's restarts keep); "Ashes at Wren Lane" begins with it open, as a new game does: the flag
// set, saved so at the case's save point, and the Map button on in the parlour, where the map
// offers Dr. Orvek the village's places. Back out of a close-up into the parlour, it is on again.
TEST_F(MapButtonDemoTest, TheNextCaseBeginsWithItsMapOpenWhateverTheStoryOfTheCaseBeforeShut)
{
    play();
    game_testing::executeStoryEvent(*probe, "[JumpToRoom]\nJumpRoomName=CuckooClock\nBackDisable=0\nMapDisable=1\n");
    ASSERT_FALSE(probe->IsMapEnabled());
    playTheNextCase();
    EXPECT_TRUE(probe->IsMapEnabled());
    EXPECT_TRUE(map().OffersPlaceTo(&current()));
    for (const char* room : {"WrenParlour", "WrenStreet", "WrenGreen"})
        EXPECT_TRUE(map().LeadsTo(room)) << room;
    EXPECT_TRUE(mapButtonOn());
    // The save the next case begins with: the map-enabled flag follows the two rooms' names.
    const std::vector<u8> saved = savedRecord("Investigation : WrenLane");
    aByteReader in(saved.data(), saved.size());
    i32 state = 0, savedState = 0;
    std::string name;
    u8 flag = 0;
    ASSERT_TRUE(in.readI32(state) && in.readI32(savedState) && in.readString(name) && in.readString(name) && in.readU8(flag));
    EXPECT_EQ(flag, 1);
    // The street stands for a room over the parlour here (the puzzle rooms are not made in these
    // tests).
    probe->BackOutOfACloseUp("WrenParlour", "WrenStreet");
    EXPECT_EQ(room(), "WrenParlour");
    EXPECT_TRUE(mapButtonOn());
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
}

// Each case's map shows the places its personage's script for the map opens, and none of the
// other case's: the town's in "The Stopped Clock", the village's badge in "Ashes at Wren Lane",
// whose inset holds the parlour, the lane and the green; the green's place takes Dr. Orvek there,
// the Map button on.
TEST_F(MapButtonDemoTest, EachCasesMapShowsItsOwnPlacesAndTheVillagesLeadIntoItsRooms)
{
    const char* const town[] = {"CLOCKSHOP", "CUCKOOCLOCK", "CLOCKSHOP_CAPTION", "CUCKOOCLOCK_CAPTION"};
    const char* const village[] = {"VILLAGE", "VILLAGE_CAPTION", "VILLAGE_STARS"};
    const char* const villagePlaces[] = {"WREN_PARLOUR", "WREN_STREET", "WREN_GREEN", "WREN_GREEN_CAPTION"};
    play();
    openTheMap();
    for (const char* item : town)
        EXPECT_TRUE(shownOnTheMap(item)) << item;
    for (const char* item : village)
        EXPECT_FALSE(shownOnTheMap(item)) << item;
    clickAt(427, 300);  // the workshop's badge
    ASSERT_EQ(room(), "ClockShop");

    playTheNextCase();
    openTheMap();
    for (const char* item : town)
        EXPECT_FALSE(shownOnTheMap(item)) << item;
    for (const char* item : {"OLD_TOWN", "WORKSHOP_YARD", "BONUS_ROUND"})
        EXPECT_FALSE(shownOnTheMap(item)) << item;
    for (const char* item : village)
        EXPECT_TRUE(shownOnTheMap(item)) << item;
    for (const char* item : villagePlaces)
        EXPECT_FALSE(shownOnTheMap(item)) << item << " before the inset opens";
    // The village's badge (the map stands at the play area's left edge, x 179), then the green.
    clickAt(179 + 728, 82);
    for (const char* item : villagePlaces)
        EXPECT_TRUE(shownOnTheMap(item)) << item;
    clickAt(179 + 624, 328);
    EXPECT_EQ(room(), "WrenGreen");
    EXPECT_TRUE(probe->GetRoomStack().empty());
    EXPECT_TRUE(mapButtonOn());
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
}

// A door into a room with nothing stacked sets the button by the rule, whatever the room it
// leaves showed: out of the yard into the shed (off the clock, no place of the map) it goes off;
// from the shed, where an album's Back left it off, into the yard (a place of the map, in the
// old town's inset) it comes on. In "Ashes at Wren Lane" the parlour, the lane and the green are
// places of the map: each door between them puts the button on, however the room before left it.
TEST_F(MapButtonDemoTest, ADoorIntoARoomWithNothingStackedSetsTheButtonByTheRule)
{
    struct Door {
        const char* from;
        bool before;  // the button as the room left showed it
        int x, y;     // the door
        const char* to;
        bool on;
    };
    const auto goThrough = [this](const Door& door) {
        SCOPED_TRACE(std::string(door.from) + " -> " + door.to);
        probe->StandIn(door.from, door.before);
        running->GetPlayGui().message.Hide();
        clickAt(door.x, door.y);
        for (int i = 0; i < 10; ++i)
            frame();
        ASSERT_EQ(room(), door.to);
        EXPECT_TRUE(probe->GetRoomStack().empty());
        EXPECT_EQ(mapButtonOn(), door.on);
    };
    play();
    for (const Door& door : {Door{"WorkshopYard", true, 318, 388, "YardShed", false},
             Door{"YardShed", false, 275, 360, "WorkshopYard", true}})
        goThrough(door);

    playTheNextCase();
    for (const Door& door : {Door{"WrenParlour", false, 386, 420, "WrenStreet", true},
             Door{"WrenStreet", false, 179 + 796, 718, "WrenGreen", true}, Door{"WrenGreen", false, 179 + 48, 718, "WrenStreet", true},
             Door{"WrenStreet", false, 179 + 48, 718, "WrenParlour", true}})
        goThrough(door);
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

// The watch reads the map's doors and the personage's scripts for them on its own: with the
// button off by hand and nothing stacked, it keeps quiet where no door of the map leads (the
// shed), where the map offers no place (every place closed, or none scripted) and where the story
// shut the map; and it speaks in the yard, a room the map leads to through the old town's inset,
// when the one place open is there.
TEST_F(MapButtonDemoTest, TheWatchSpeaksOnlyWhereTheMapLeadsAndOffersAPlace)
{
    struct Case {
        const char* what;
        const char* room;
        const char* shop;  // where Dr. Orvek's scripts use the workshop's and the yard's places
        const char* yard;
        bool flag;
    };
    const Case quiet[] = {
        {"the shed, no place of the map", "YardShed", "ONESELF", "ONESELF", true},
        {"no place open on the map", "ClockShop", "NONE", "NONE", true},
        {"no place the map shows", "ClockShop", "", "", true},
        {"the map shut by the story", "ClockShop", "ONESELF", "NONE", false},
    };
    play();
    for (const Case& c : quiet) {
        SCOPED_TRACE(c.what);
        placeUsedOn("CLOCKSHOP", c.shop);
        placeUsedOn("WORKSHOP_YARD", c.yard);
        probe->SetMapFlag(c.flag);
        probe->StandIn(c.room, false);
        running->GetPlayGui().message.Hide();
        for (int i = 0; i < 3; ++i)
            frame();
        // In play in the room, with nothing stacked: the watch looked, and said nothing.
        ASSERT_EQ(probe->GetState(), kInvInRoom);
        ASSERT_EQ(room(), c.room);
        EXPECT_EQ(log().find(kWatchLine), std::string::npos);
    }
    placeUsedOn("CLOCKSHOP", "NONE");
    placeUsedOn("WORKSHOP_YARD", "ONESELF");
    probe->SetMapFlag(true);
    probe->StandIn("WorkshopYard", false);
    frame();
    EXPECT_EQ(game_testing::countOf(log(), "\tCMarnothInvestigation: the Map button is off in 'WorkshopYard', a room the "
                                           "map leads to, while the map offers a place to go\n"),
        1u)
        << log();
}

// The same watch in "Ashes at Wren Lane", whose map offers Dr. Orvek the village's places: the
// button off by hand in the parlour, with nothing stacked, is said.
TEST_F(MapButtonDemoTest, TheWatchLooksAtTheNextCasesRoomsTheMapLeadsTo)
{
    play();
    playTheNextCase();
    frame();
    EXPECT_EQ(log().find(kWatchLine), std::string::npos);
    running->GetPlayGui().panel.SetMapEnabled(false);
    frame();
    EXPECT_EQ(game_testing::countOf(log(), "\tCMarnothInvestigation: the Map button is off in 'WrenParlour', a room the map "
                                           "leads to, while the map offers a place to go\n"),
        1u)
        << log();
}

} // namespace
