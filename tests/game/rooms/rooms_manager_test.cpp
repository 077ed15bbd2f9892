// The rooms manager: where it finds a room, which class it makes, how an investigation's list of
// rooms drives them together, how items are found across rooms, and the save of all of them.
// The first tests use a small game-data tree written by the test; the last ones run every room
// of the demo data through the manager.
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "ox3k/util/a_random.h"
#include "demo_game.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;

// A puzzle class of the tests, for the factory's slots.
class SlotRoom : public CRoomBase {
public:
    using CRoomBase::CRoomBase;
    std::string GetClassName() const override { return room_class::kBustsRoom; }
};
// One whose GetClassName is not its key.
class MisnamedRoom : public CRoomBase {
public:
    using CRoomBase::CRoomBase;
    std::string GetClassName() const override { return "SomethingElse"; }
};
template <class Room>
std::unique_ptr<CRoomBase> creator(const CRoomServices& services)
{
    return std::make_unique<Room>(services);
}

// Empties the slots the tests fill, whatever a test leaves behind.
struct SlotGuard {
    ~SlotGuard()
    {
        CRoomsManager::RegisterRoomClass(room_class::kBustsRoom, nullptr);
        CRoomsManager::RegisterRoomClass(room_class::kTheStoneCircleRoom, nullptr);
    }
};

class RoomsManagerTest : public game_testing::SceneTest {
protected:
    RoomsManagerTest()
    {
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        write("GameData/Images/_images.list", "");
    }

    // A room folder of the category with the room.ini text and one item "BOX".
    void room(const std::string& category, const std::string& name, const std::string& roomIni)
    {
        const std::string data = "GameData/_Locations/" + category + name + "/";
        write(data + "room.ini", roomIni);
        png(data + "Images/background.png", 16, 16);
        write(data + "Images/_images.list", "background.png 8888 8888\n");
        write(data + "items.ini", "[BOX]\nObject=box\n");
        write("GameData/Language/English/_Locations/" + category + name + "/objects.ini",
            "[back]\nClass=image\nImage=background\nX=0\nY=0\n[box]\nClass=image\nImage=background\nX=2\nY=3\n");
    }
    // The manager's lines since the last call (the rooms' own loading says more: this data has
    // none of the game's standard sounds).
    Lines managerLines()
    {
        Lines lines;
        for (const std::string& line : logged()) {
            if (line.starts_with("CRoom") || line.starts_with("Warning"))
                lines.push_back(line);
        }
        return lines;
    }
    static std::string ofClass(const std::string& key) { return "[Room]\nClass=" + key + "\n"; }

    // Loads what the added rooms queued and initialises the investigation's rooms.
    void loadAndInit(const std::string& folder)
    {
        game_testing::loadAll(hub);
        manager.InitRooms(folder, nullptr, nullptr);
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings};
    game_testing::FakePersonages personages;
    CRoomsManager manager{roomServices};
    SlotGuard slots;
};

TEST_F(RoomsManagerTest, TheFactoryMakesEachBuiltInClassAndFillsPuzzleSlotsOnlyOnceRegistered)
{
    const auto keys = CRoomsManager::GetClassKeys();
    ASSERT_EQ(keys.size(), 40u);
    EXPECT_STREQ(keys[0], "RoomBase");
    EXPECT_STREQ(keys[4], "PuzzleBoxDoor");
    EXPECT_STREQ(keys[39], "KnotGardenPuzzle");
    // The four built-in classes answer to their own keys.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto room = CRoomsManager::CreateRoom(keys[i], roomServices);
        ASSERT_NE(room, nullptr) << keys[i];
        EXPECT_EQ(room->GetClassName(), keys[i]);
    }
    EXPECT_NE(dynamic_cast<CGlobalMap*>(CRoomsManager::CreateRoom("GlobalMap", roomServices).get()), nullptr);
    // Every puzzle key has a slot, empty until its class registers.
    for (std::size_t i = 4; i < keys.size(); ++i)
        EXPECT_EQ(CRoomsManager::CreateRoom(keys[i], roomServices), nullptr) << keys[i];
    EXPECT_TRUE(CRoomsManager::RegisterRoomClass("BustsRoom", creator<SlotRoom>));
    const auto made = CRoomsManager::CreateRoom("BustsRoom", roomServices);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassName(), "BustsRoom");
    // Keys are exact; built-in classes and unknown keys have no slot.
    for (const char* key : {"bustsroom", "BustsRoom ", "", "Nowhere"})
        EXPECT_EQ(CRoomsManager::CreateRoom(key, roomServices), nullptr) << key;
    for (const char* key : {"RoomBase", "GlobalMap", "InvDockets", "InvCards", "Nowhere", ""})
        EXPECT_FALSE(CRoomsManager::RegisterRoomClass(key, creator<SlotRoom>)) << key;
    EXPECT_EQ(CRoomsManager::CreateRoom("RoomBase", roomServices)->GetClassName(), "RoomBase");
    // Emptying a slot refuses the class again.
    EXPECT_TRUE(CRoomsManager::RegisterRoomClass("BustsRoom", nullptr));
    EXPECT_EQ(CRoomsManager::CreateRoom("BustsRoom", roomServices), nullptr);
}

TEST_F(RoomsManagerTest, AddRoomSearchesTheCategoriesInOrderAndMakesTheClassItsIniNames)
{
    room("Rooms/", "Both", ofClass("RoomBase"));
    room("CloseUps/", "Both", ofClass("InvCards"));
    room("Global/", "Last", ofClass("InvCards"));
    room("Puzzles/", "Maze", ofClass("TheStoneCircleRoom"));
    logged();

    EXPECT_TRUE(manager.AddRoom("Both", "gamedata:_Investigations/Case/Both/"));
    EXPECT_EQ(manager.GetRoom("Both")->GetClassName(), "RoomBase");
    EXPECT_EQ(manager.GetRoom("Both")->GetKey(), "RoomBase : Both");
    EXPECT_TRUE(manager.AddRoom("Last", "gamedata:_Locations/Global/Last/"));
    EXPECT_NE(dynamic_cast<CInvCards*>(manager.GetRoom("Last")), nullptr);
    EXPECT_EQ(manager.GetRoom("Last")->GetState(), kRoomConfigured);

    // A puzzle class whose code has not registered yet is refused, the rest goes on.
    EXPECT_FALSE(manager.AddRoom("Maze", "x/"));
    EXPECT_FALSE(manager.RoomExists("Maze"));
    EXPECT_EQ(logged(), Lines{"CRoomsManager::AddRoom(). Not find class 'TheStoneCircleRoom' for room 'Maze'"});
    ASSERT_TRUE(CRoomsManager::RegisterRoomClass("TheStoneCircleRoom", creator<CRoomBase>));
    EXPECT_TRUE(manager.AddRoom("Maze", "x/"));
    // Its class answers another name: said, and kept.
    EXPECT_EQ(logged(), Lines{"Warning, class 'TheStoneCircleRoom' return difference names in methods "
                              "GetClassStaticName() and GetClassName()."});
    EXPECT_TRUE(manager.RoomExists("Maze"));

    EXPECT_FALSE(manager.AddRoom("Nowhere", "x/"));
    EXPECT_EQ(logged(), Lines{"CRoomsManager::AddRoom(). Not found resources for room 'Nowhere'!"});
}

TEST_F(RoomsManagerTest, AClassTheFactoryDoesNotKnowIsRefusedWithTheIniReadersLines)
{
    struct Case {
        const char* ini;
        Lines lines;
    };
    const Case cases[] = {
        {"[Room]\nClass=roombase\n", {"CRoomsManager::AddRoom(). Not find class 'roombase' for room 'R'"}},
        {"[Room]\nSoundOnEntry=click\n",
            {"aOptionsFile. Cannot find key: [Room].Class", "CRoomsManager::AddRoom(). Not find class '' for room 'R'"}},
        {"[Other]\nClass=RoomBase\n",
            {"aOptionsFile. Cannot find section: [Room]", "CRoomsManager::AddRoom(). Not find class '' for room 'R'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        room("Rooms/", "R", c.ini);
        logged();
        EXPECT_FALSE(manager.AddRoom("R", "x/"));
        EXPECT_EQ(logged(), c.lines);
        EXPECT_FALSE(manager.RoomExists("R"));
    }
}

TEST_F(RoomsManagerTest, AddingANameAgainReplacesTheRoom)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    ASSERT_TRUE(manager.AddRoom("Hall", "x/"));
    const std::weak_ptr<CRoomBase> first = manager.GetRooms().at("Hall");
    room("Rooms/", "Hall", ofClass("InvCards"));
    ASSERT_TRUE(manager.AddRoom("Hall", "x/"));
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(manager.GetRoom("Hall")->GetClassName(), "InvCards");
    EXPECT_EQ(manager.GetRooms().size(), 1u);
}

TEST_F(RoomsManagerTest, AnInvestigationsListAddsInitsResetsAndRemovesItsRooms)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    room("CloseUps/", "Desk", ofClass("RoomBase"));
    room("Global/", "Screen", ofClass("RoomBase"));
    const std::string folder = "gamedata:_Investigations/Case/";
    write("GameData/_Investigations/Case/_rooms.list", "Hall\nGhost\nDesk\n");
    ASSERT_TRUE(manager.AddRoom("Screen", "gamedata:_Locations/Global/Screen/"));
    logged();

    manager.LoadRooms(folder, "Case");
    EXPECT_EQ(manager.GetKey(), "RoomsManager : Case");
    EXPECT_EQ(managerLines(), Lines{"CRoomsManager::AddRoom(). Not found resources for room 'Ghost'!"});
    EXPECT_TRUE(manager.RoomExists("Hall"));
    EXPECT_TRUE(manager.RoomExists("Desk"));

    // The list in memory serves every later walk of the same folder: the file changed on disk
    // is not read again.
    write("GameData/_Investigations/Case/_rooms.list", "Screen\n");
    loadAndInit(folder);
    EXPECT_EQ(managerLines(), Lines{"CRoomManager::GetRoom(). Cannot find room: Ghost"});
    EXPECT_EQ(manager.GetRoom("Hall")->GetState(), kRoomLoaded);
    EXPECT_EQ(manager.GetRoom("Desk")->GetState(), kRoomLoaded);
    EXPECT_EQ(manager.GetRoom("Screen")->GetState(), kRoomConfigured);
    manager.ResetRooms(folder);
    manager.ResetRooms(folder);
    EXPECT_EQ(managerLines(), (Lines{"CRoomManager::GetRoom(). Cannot find room: Ghost",
                            "CRoomManager::GetRoom(). Cannot find room: Ghost"}));
    EXPECT_EQ(manager.GetRoom("Hall")->GetState(), kRoomIdle);
    EXPECT_TRUE(manager.InitRoom("Screen", nullptr, nullptr));
    EXPECT_FALSE(manager.InitRoom("Ghost", nullptr, nullptr));
    logged();

    // The screen room outside the list stays.
    const std::weak_ptr<CRoomBase> hall = manager.GetRooms().at("Hall");
    manager.RemoveRooms(folder);
    EXPECT_TRUE(hall.expired());
    EXPECT_EQ(manager.GetRooms().size(), 1u);
    EXPECT_TRUE(manager.RoomExists("Screen"));
    EXPECT_EQ(managerLines(), Lines{});

    // Another path reads its file; a missing list leaves nothing to walk.
    manager.OpenList("gamedata:_Investigations/None/_rooms.list");
    logged();
    manager.ResetRooms("gamedata:_Investigations/None/");
    EXPECT_EQ(managerLines(), Lines{});
}

// A room listed more than once is one room: made, read and initialised once (the personages read
// its scripts once too, from the same list), and the list's repeat is said once.
TEST_F(RoomsManagerTest, ARoomListedMoreThanOnceIsTakenOnceAndSaidOnce)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    room("CloseUps/", "Desk", ofClass("RoomBase"));
    const std::string folder = "gamedata:_Investigations/Case/";
    write("GameData/_Investigations/Case/_rooms.list", "Hall\nDesk\nHall\nHall\n");
    logged();
    std::size_t next = 0;
    int added = 0;
    EXPECT_TRUE(manager.LoadRooms(folder, "Case", next, [&added] {
        ++added;
        return true;
    }));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(managerLines(), Lines{"CRoomsManager: \"gamedata:_Investigations/Case/_rooms.list\" lists the room 'Hall' more "
                                    "than once; it is taken once"});
    EXPECT_EQ(CRoomsManager::ReadRoomList(folder + "_rooms.list", false), (std::vector<std::string>{"Hall", "Desk"}));
    EXPECT_EQ(managerLines(), Lines{});
}

// A loading sliced over frames reads and initialises the list a room at a time: each walk goes on
// from the room the last one stopped at, takes a room only while more is wanted, and says when
// the list is done; the rooms end as a whole walk leaves them, a missing one said once.
TEST_F(RoomsManagerTest, AnInvestigationsListIsWalkedARoomAtATimeFromWhereTheLastWalkStopped)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    room("CloseUps/", "Desk", ofClass("RoomBase"));
    const std::string folder = "gamedata:_Investigations/Case/";
    write("GameData/_Investigations/Case/_rooms.list", "Hall\nGhost\nDesk\n");
    logged();
    int wanted = 0;
    const auto more = [&wanted] { return wanted-- > 0; };
    const auto rooms = [this] {
        std::vector<std::string> names;
        for (const auto& [name, made] : manager.GetRooms())
            names.push_back(name + (made->GetState() == kRoomLoaded ? " initialised" : ""));
        return names;
    };
    struct Walk {
        int wanted;
        bool done;
        std::size_t next;
        std::vector<std::string> rooms;
        Lines said;
    };
    const Walk reads[] = {
        {0, false, 0, {}, {}},
        {1, false, 1, {"Hall"}, {}},
        {1, false, 2, {"Hall"}, {"CRoomsManager::AddRoom(). Not found resources for room 'Ghost'!"}},
        {5, true, 3, {"Desk", "Hall"}, {}},
        {5, true, 3, {"Desk", "Hall"}, {}},
    };
    std::size_t next = 0;
    for (const Walk& walk : reads) {
        SCOPED_TRACE(testing::Message() << "read " << walk.next);
        wanted = walk.wanted;
        EXPECT_EQ(manager.LoadRooms(folder, "Case", next, more), walk.done);
        EXPECT_EQ(next, walk.next);
        EXPECT_EQ(rooms(), walk.rooms);
        EXPECT_EQ(managerLines(), walk.said);
    }
    EXPECT_EQ(manager.GetKey(), "RoomsManager : Case");

    game_testing::loadAll(hub);
    const Walk inits[] = {
        {2, false, 2, {"Desk", "Hall initialised"}, {"CRoomManager::GetRoom(). Cannot find room: Ghost"}},
        {0, false, 2, {"Desk", "Hall initialised"}, {}},
        {1, true, 3, {"Desk initialised", "Hall initialised"}, {}},
    };
    next = 0;
    for (const Walk& walk : inits) {
        SCOPED_TRACE(testing::Message() << "init " << walk.next);
        wanted = walk.wanted;
        EXPECT_EQ(manager.InitRooms(folder, nullptr, nullptr, next, more), walk.done);
        EXPECT_EQ(next, walk.next);
        EXPECT_EQ(rooms(), walk.rooms);
        EXPECT_EQ(managerLines(), walk.said);
    }
}

// The running game's reset: every room goes, the screen rooms with the investigation's, and the
// next investigation's list is read from its file even at the same path.
TEST_F(RoomsManagerTest, ClearingLetsEveryRoomGoAndForgetsTheList)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    room("CloseUps/", "Desk", ofClass("RoomBase"));
    room("Global/", "Screen", ofClass("InvCards"));
    const std::string folder = "gamedata:_Investigations/Case/";
    write("GameData/_Investigations/Case/_rooms.list", "Hall\nDesk\n");
    ASSERT_TRUE(manager.AddRoom("Screen", "gamedata:_Locations/Global/Screen/"));
    manager.LoadRooms(folder, "Case");
    loadAndInit(folder);
    std::vector<std::weak_ptr<CRoomBase>> rooms;
    for (const auto& entry : manager.GetRooms())
        rooms.push_back(entry.second);
    ASSERT_EQ(rooms.size(), 3u);
    logged();

    manager.Clear();
    EXPECT_TRUE(manager.GetRooms().empty());
    for (const auto& room : rooms)
        EXPECT_TRUE(room.expired());
    for (const char* name : {"Hall", "Desk", "Screen"})
        EXPECT_FALSE(manager.RoomExists(name)) << name;
    EXPECT_EQ(managerLines(), Lines{});
    // Walks of the old list find nothing to do.
    manager.ResetRooms(folder);
    EXPECT_TRUE(manager.GetRooms().empty());
    logged();

    // The same folder with another list: read anew.
    write("GameData/_Investigations/Case/_rooms.list", "Desk\n");
    manager.Clear();
    manager.LoadRooms(folder, "Case");
    EXPECT_EQ(manager.GetRooms().size(), 1u);
    EXPECT_TRUE(manager.RoomExists("Desk"));
    EXPECT_FALSE(manager.RoomExists("Hall"));
    ASSERT_TRUE(manager.AddRoom("Screen", "gamedata:_Locations/Global/Screen/"));
    EXPECT_EQ(manager.GetRoom("Screen")->GetClassName(), "InvCards");
    EXPECT_EQ(manager.GetRoom("Screen")->GetState(), kRoomConfigured);
    EXPECT_EQ(managerLines(), Lines{});
}

// The rooms the manager makes give every object without a threshold of its own the game's
// "alphaClick" (its low 8 bits): a faint pixel of alpha 30 answers a click under 6 and 20, not
// under 44 (300 in the file); an object's own AlphaClick stays its own.
TEST_F(RoomsManagerTest, TheRoomsObjectsTakeTheGamesClickThreshold)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    const std::string data = "GameData/_Locations/Rooms/Hall/";
    const std::vector<u32> faint(16, 0x1EFFFFFFu);
    write(data + "Images/faint.png", ox3k_tools::encodePng(4, 4, faint.data()));
    write(data + "Images/_images.list", "background.png 8888 8888\nfaint.png 8888 8888\n");
    write(data + "items.ini", "[FAINT]\nObject=faint\n[OWN]\nObject=own\n");
    write("GameData/Language/English/_Locations/Rooms/Hall/objects.ini",
        "[faint]\nClass=image\nImage=faint\nX=0\nY=0\n[own]\nClass=image\nImage=faint\nX=10\nY=0\nAlphaClick=31\n");
    const struct {
        const char* line;  // of the section [Other]; empty: no alphaClick
        u8 threshold;
        bool hit;
    } cases[] = {{"", 6, true}, {"alphaClick=20\n", 20, true}, {"alphaClick=44\n", 44, false},
        {"alphaClick=300\n", 44, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write("Game.ini", std::string("[Other]\nLanguage=English\n") + c.line);
        settings.Load(dir / "Game.ini");
        const CRoomServices gameServices{services, settings};
        CRoomsManager rooms{gameServices};
        ASSERT_TRUE(rooms.AddRoom("Hall", "gamedata:_Locations/Rooms/Hall/"));
        game_testing::loadAll(hub);
        ASSERT_TRUE(rooms.InitRoom("Hall", nullptr, nullptr));
        CRoomBase& hall = *rooms.GetRoom("Hall");
        hall.Reset();
        CSpyItem* faintItem = hall.GetItem("FAINT");
        CSpyItem* ownItem = hall.GetItem("OWN");
        ASSERT_TRUE(faintItem && ownItem);
        EXPECT_EQ(faintItem->GetMainObject()->GetAlphaClick(), c.threshold);
        EXPECT_EQ(faintItem->HitTest(1, 1), c.hit);
        EXPECT_EQ(ownItem->GetMainObject()->GetAlphaClick(), 31);
        EXPECT_FALSE(ownItem->HitTest(11, 1));
    }
}

TEST_F(RoomsManagerTest, ItemsAreFoundByRoomAndItemNameAndEachMissIsSaidByWhoLooked)
{
    room("Rooms/", "Hall", ofClass("RoomBase"));
    write("GameData/_Investigations/Case/_rooms.list", "Hall\n");
    manager.LoadRooms("gamedata:_Investigations/Case/", "Case");
    loadAndInit("gamedata:_Investigations/Case/");
    logged();

    CSpyItem* box = manager.GetItemByRef("Hall:BOX");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetName(), "BOX");
    EXPECT_EQ(manager.GetRoomItem("Hall", "BOX"), box);
    EXPECT_TRUE(manager.RoomHasItem("Hall", "BOX"));
    EXPECT_FALSE(manager.RoomHasItem("Hall", "LID"));
    EXPECT_FALSE(manager.RoomHasItem("Cellar", "BOX"));
    EXPECT_TRUE(manager.RoomExists("Hall"));
    EXPECT_FALSE(manager.RoomExists("Cellar"));
    // FindRoom is GetRoom without the line for a room that is not there.
    EXPECT_EQ(manager.FindRoom("Hall"), manager.GetRoom("Hall"));
    EXPECT_EQ(manager.FindRoom("Cellar"), nullptr);
    EXPECT_EQ(managerLines(), Lines{});

    EXPECT_EQ(manager.GetItemByRef("BOX"), nullptr);
    EXPECT_EQ(managerLines(), Lines{"CRoomManager::GetRoom(). Cannot find room: "});
    EXPECT_EQ(manager.GetItemByRef("Cellar:BOX"), nullptr);
    EXPECT_EQ(managerLines(), Lines{"CRoomManager::GetRoom(). Cannot find room: Cellar"});
    EXPECT_EQ(manager.GetItemByRef("Hall:LID"), nullptr);
    EXPECT_EQ(logged().size(), 1u);  // the item manager's own line
    // Only the first colon splits.
    EXPECT_EQ(manager.GetItemByRef("Hall:BOX:x"), nullptr);
}

// A whole save of the manager, its rooms as its children.
std::vector<u8> saveOf(CRoomsManager& manager, const std::string& path)
{
    SaveLoadSystem system;
    system.BeginSave(path, 7);
    system.SaveEntity(manager);
    EXPECT_TRUE(system.Finish());
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(RoomsManagerTest, RoomsAreSavedInTheOrderOfTheirNamesAndARoomTheDataLostIsSkippedAndSaid)
{
    for (const char* name : {"b", "C", "a"})
        room("Rooms/", name, ofClass("RoomBase"));
    write("GameData/_Investigations/Case/_rooms.list", "b\nC\na\n");
    manager.LoadRooms("gamedata:_Investigations/Case/", "Case");
    loadAndInit("gamedata:_Investigations/Case/");
    manager.ResetRooms("gamedata:_Investigations/Case/");
    const std::string path = dir / "save.dat";
    const std::vector<u8> bytes = saveOf(manager, path);

    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(path, 7));
    std::vector<std::string> roomKeys;
    for (const std::string_view key : system.GetRecordKeys()) {
        if (key.starts_with("RoomBase : ") || key.starts_with("RoomsManager"))
            roomKeys.emplace_back(key);
    }
    // Byte order: capitals first; the manager's own record after its children.
    EXPECT_EQ(roomKeys, (std::vector<std::string>{"RoomBase : C", "RoomBase : a", "RoomBase : b", "RoomsManager : Case"}));
    EXPECT_TRUE(system.Finish());

    // The data no longer has "b", and "C" became another class: both records are said and
    // skipped, "a" loads.
    room("Rooms/", "C", ofClass("InvCards"));
    write("GameData/_Investigations/Case/_rooms.list", "C\na\n");
    CRoomsManager later{roomServices};
    later.LoadRooms("gamedata:_Investigations/Case/", "Case");
    game_testing::loadAll(hub);
    later.InitRooms("gamedata:_Investigations/Case/", nullptr, nullptr);
    logged();
    ASSERT_TRUE(system.BeginLoad(path, 7));
    EXPECT_TRUE(system.LoadEntity(later));
    EXPECT_TRUE(system.Finish());
    const Lines lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "CRoomsManager: the save's room record \"RoomBase : C\" has no room in the game data; skipped"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                  "CRoomsManager: the save's room record \"RoomBase : b\" has no room in the game data; skipped"),
        lines.end());
    EXPECT_EQ(later.GetRoom("a")->GetState(), kRoomIdle);
}

// Every room of the demo data, made by its class through the manager as the game makes them: the
// three screen rooms by name, the investigation's rooms through its list.
class DemoManagerTest : public game_testing::SceneTest {
protected:
    DemoManagerTest()
    {
        game_testing::useDemoGame(test.engine.files(), settings, *services.gui, CINDREL_HOME, dir.path());
    }

    static constexpr const char* kScreenRooms[] = {"GlobalMap", "InvCards", "InvDockets"};
    static constexpr const char* kFolder = "gamedata:_Investigations/StoppedClock/";

    // One run of the game's start and the investigation's loading, on a hub of its own; the
    // bytes of a save of the whole manager after a reset at a fixed seed.
    std::vector<u8> run(const std::string& savePath)
    {
        CResManager runHub{test.engine};
        CSceneServices runScene{runHub, test.graph(), services.gui, 6};
        const CRoomServices runServices{runScene, settings};
        runHub.GetImageManager()->AddListToTask("images:_images.list", "");
        game_testing::loadGameResources(runHub);
        logged();  // a hub of its own says the machine has no sound device

        CRoomsManager manager{runServices};
        manager.SetContext(&personages, nullptr);
        for (const char* name : kScreenRooms) {
            if (file_isDirExist(std::string("gamedata:_Locations/Global/") + name + "/")) {
                EXPECT_TRUE(manager.AddRoom(name, std::string("gamedata:_Locations/Global/") + name + "/"));
            }
        }
        manager.LoadRooms(kFolder, "StoppedClock");
        game_testing::loadAll(runHub);
        for (const char* name : kScreenRooms) {
            if (manager.RoomExists(name))
                manager.InitRoom(name, nullptr, nullptr);
        }
        auto* cards = dynamic_cast<CInvCards*>(manager.GetRoom("InvCards"));
        auto* dockets = dynamic_cast<CInvDockets*>(manager.GetRoom("InvDockets"));
        manager.InitRooms(kFolder, dockets, cards);
        random_seed(7);
        for (const char* name : kScreenRooms) {
            if (manager.RoomExists(name))
                manager.GetRoom(name)->Reset();
        }
        manager.ResetRooms(kFolder);

        classes.clear();
        for (const auto& [name, room] : manager.GetRooms()) {
            classes.push_back(name + " " + room->GetClassName());
            EXPECT_EQ(room->GetState(), kRoomIdle) << name;
        }
        // Items of one room found from anywhere by "Room:Item".
        for (const char* ref : {"ClockShop:POCKET_WATCH", "CuckooClock:HIDDEN_NOTE", "InvCards:ICO_NOTE"}) {
            const CSpyItem* item = manager.GetItemByRef(ref);
            EXPECT_NE(item, nullptr) << ref;
            if (item) {
                EXPECT_EQ(item->GetItemRef().ToString(), ref);
            }
        }
        const std::vector<u8> bytes = saveOf(manager, savePath);
        manager.RemoveRooms(kFolder);
        EXPECT_FALSE(manager.RoomExists("ClockShop"));
        return bytes;
    }

    CGameIni settings;
    game_testing::FakePersonages personages;
    std::vector<std::string> classes;
};

TEST_F(DemoManagerTest, EveryDemoRoomIsMadeByItsClassAndTwoRunsSaveTheSameBytes)
{
    personages.byName["Orvek"];
    logged();
    const std::vector<u8> first = run(dir / "first.sav");
    EXPECT_EQ(classes, (std::vector<std::string>{"ClockShop RoomBase", "CuckooClock RoomBase", "GlobalMap GlobalMap",
                           "InvCards InvCards", "InvDockets InvDockets", "PigeonLoft RoomBase", "WorkshopYard RoomBase",
                           "YardShed RoomBase"}));
    EXPECT_EQ(logged(), Lines{});
    const std::vector<u8> second = run(dir / "second.sav");
    EXPECT_GT(first.size(), SaveLoadSystem::kEmptySize);
    EXPECT_EQ(first, second);
}

// Every investigation of the demo's list in turn, as the game plays them one after the other:
// its rooms added from its room list (its puzzle rooms made by the puzzle classes, which the
// factory learns as the game does at start), loaded, initialised with the screen rooms and reset,
// its start room among them, and all of them removed before the next one is read.
TEST_F(DemoManagerTest, EveryDemoInvestigationsRoomsLoadInTurnWithItsStartRoom)
{
    RegisterPuzzleRooms();
    struct PuzzleSlots {
        ~PuzzleSlots()
        {
            for (const char* key : GetBuiltPuzzleClasses())
                CRoomsManager::RegisterRoomClass(key, nullptr);
        }
    } emptiedAfterwards;
    personages.byName["Orvek"];
    game_testing::loadGameResources(hub);
    const CRoomServices roomServices{services, settings};
    CRoomsManager manager{roomServices};
    manager.SetContext(&personages, nullptr);
    for (const char* name : kScreenRooms)
        ASSERT_TRUE(manager.AddRoom(name, std::string("gamedata:_Locations/Global/") + name + "/")) << name;
    game_testing::loadAll(hub);
    for (const char* name : kScreenRooms)
        manager.InitRoom(name, nullptr, nullptr);
    auto* cards = dynamic_cast<CInvCards*>(manager.GetRoom("InvCards"));
    auto* dockets = dynamic_cast<CInvDockets*>(manager.GetRoom("InvDockets"));
    logged();

    aStringList investigations("gamedata:_Investigations/_investigations.list");
    std::vector<std::string> played, previous;
    for (investigations.first(); !investigations.isEnd(); investigations.next()) {
        const std::string name = investigations.getLine();
        SCOPED_TRACE(name);
        const std::string folder = "gamedata:_Investigations/" + name + "/";
        aStringList list(folder + "_rooms.list");
        std::vector<std::string> rooms;
        for (list.first(); !list.isEnd(); list.next())
            rooms.push_back(list.getLine());
        ASSERT_FALSE(rooms.empty());

        manager.LoadRooms(folder, name);
        game_testing::loadAll(hub);
        manager.InitRooms(folder, dockets, cards);
        manager.ResetRooms(folder);
        for (const std::string& room : rooms) {
            ASSERT_TRUE(manager.RoomExists(room)) << room;
            EXPECT_EQ(manager.GetRoom(room)->GetState(), kRoomIdle) << room;
        }
        // The previous investigation's rooms are gone; only this one's and the screen rooms stay.
        for (const std::string& room : previous)
            EXPECT_FALSE(manager.RoomExists(room)) << room;
        EXPECT_EQ(manager.GetRooms().size(), std::size(kScreenRooms) + rooms.size());
        const aOptionsFile settings(folder + "_investigation.ini");
        EXPECT_TRUE(manager.RoomExists(settings.getValue("Main", "StartRoom")));
        // Only the line the fax machine's over-long message is meant to draw, and only in its case.
        const Lines cut{"FaxMachinePuzzle: Room 'FaxMachine' cuts its faxMessage to its first 31 characters "
                        "'FAX_COUNTY_RECORDS_TO_WREN_LANE'"};
        EXPECT_EQ(logged(), name == "WrenLane" ? cut : Lines{});

        manager.RemoveRooms(folder);
        previous = rooms;
        played.push_back(name);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"StoppedClock", "WrenLane"}));
    EXPECT_EQ(manager.GetRooms().size(), std::size(kScreenRooms));
}

} // namespace
