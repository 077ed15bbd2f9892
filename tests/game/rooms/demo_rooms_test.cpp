// The rooms of the demo investigations: "The Stopped Clock" (the clockmaker's workshop in
// "Rooms/" and the cuckoo clock's close-up in "CloseUps/") and "Ashes at Wren Lane" (the parlour
// in "Rooms/"), configured, loaded through the hub and initialised by the room contract as the
// rooms manager and the investigation will drive them: their items and backgrounds, their
// sounds, the investigations' shuffles and automatic picks, an unload and a second loading; and
// nothing logged on the way.
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "demo_game.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;

struct DemoRoom {
    const char* name;
    const char* category;
    const char* investigation;  // the folder of the investigation that plays it
    std::size_t items;          // what its items list and objects make
    const char* shuffled;       // its group the investigation shuffles
    const char* autoPicked;     // the item the investigation hands Dr. Orvek at every reset, if any
};
const DemoRoom kRooms[] = {
    {"ClockShop", "Rooms/", "StoppedClock", 0, "Gears", "BRASS_KEY"},
    {"CuckooClock", "CloseUps/", "StoppedClock", 21, "Trinkets", "CRANK"},
    {"WrenParlour", "Rooms/", "WrenLane", 18, "Cups", nullptr},
};

class DemoProbeRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::m_background;
    using CBaseRoomBase::m_rect;
    using CBaseRoomBase::m_soundBadClick;
    using CBaseRoomBase::m_soundClickGood;
    using CBaseRoomBase::m_soundFoundClue;
    using CBaseRoomBase::m_soundFoundClueCard;
    using CBaseRoomBase::m_soundMessageAppear;
    using CBaseRoomBase::m_soundPickQuestItem;
    using CBaseRoomBase::m_soundPickToCursor;
    using CBaseRoomBase::m_pickAnim3;
};

class DemoRoomsTest : public game_testing::SceneTest {
protected:
    DemoRoomsTest()
    {
        // The workshop's note is a text in the font the game's GUI scripts declare.
        game_testing::useDemoGame(test.engine.files(), settings, *services.gui, CINDREL_HOME, dir.path());
        game_testing::loadGameResources(hub);
        personages.byName["Orvek"];
        for (std::size_t i = 0; i < std::size(kRooms); ++i)
            rooms.push_back(std::make_unique<DemoProbeRoom>(roomServices));
        logged();
    }

    // Configures every room (as the rooms manager does when it adds them), then has the hub
    // load what they queued, a slice per step, and initialises them. The number of steps.
    int loadRooms()
    {
        for (std::size_t i = 0; i < std::size(kRooms); ++i) {
            const game_testing::RoomFolders folders(kRooms[i].name, kRooms[i].category);
            rooms[i]->Attach(&roomsManager, &personages, nullptr);
            const std::string investigation = std::string("gamedata:_Investigations/") + kRooms[i].investigation + "/";
            rooms[i]->Configure(kRooms[i].name, folders.data, investigation + kRooms[i].name + "/", folders.language,
                aOptionsFile(folders.data + "room.ini"));
        }
        hub.PrepareLoading();
        int steps = 0;
        for (; steps < 10000 && !hub.IsLoadingDone(); ++steps)
            hub.LoadStep();
        hub.ClearTasks();
        for (const auto& room : rooms)
            room->AfterLoadInit(nullptr, nullptr);
        return steps;
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings};
    game_testing::FakeRoomsManager roomsManager{roomServices};
    game_testing::FakePersonages personages;
    std::vector<std::unique_ptr<DemoProbeRoom>> rooms;
};

TEST_F(DemoRoomsTest, EveryRoomLoadsThroughTheHubAndStartsOver)
{
    loadRooms();
    std::vector<std::size_t> items, objects;
    for (std::size_t i = 0; i < std::size(kRooms); ++i) {
        DemoProbeRoom& room = *rooms[i];
        SCOPED_TRACE(kRooms[i].name);
        ASSERT_EQ(room.GetState(), kRoomLoaded);
        EXPECT_EQ(room.GetKey(), std::string("BaseRoomBase : ") + kRooms[i].name);
        ASSERT_NE(room.m_background, nullptr);
        EXPECT_EQ(room.m_rect.width, 1024);
        EXPECT_EQ(room.m_rect.height, 768);
        if (kRooms[i].items) {
            EXPECT_EQ(room.GetItemManager()->GetCount(), kRooms[i].items);
        }
        EXPECT_GT(room.GetItemManager()->GetCount(), 0u);
        items.push_back(room.GetItemManager()->GetCount());
        objects.push_back(room.GetItemManager()->GetObjectManager().GetCount());
        // Every sound a room plays is there: the game's standard ones and room.ini's.
        for (const aSound* sound : {room.m_soundClickGood, room.m_soundPickQuestItem, room.m_soundPickToCursor,
                 room.m_soundFoundClue, room.m_soundFoundClueCard, room.m_soundBadClick, room.m_soundMessageAppear})
            EXPECT_NE(sound, nullptr);
        EXPECT_NE(room.m_soundOnEntry, nullptr);
        EXPECT_NE(room.m_soundOnBack, nullptr);
        EXPECT_NE(room.m_pickAnim3, nullptr);
    }
    // The workshop's bad click is its own drawer's rattle.
    EXPECT_EQ(rooms[0]->m_soundBadClick, hub.GetSoundManager()->GetSound("drawer_rattle", "ClockShop"));
    EXPECT_TRUE(rooms[0]->m_everyFullReset);
    EXPECT_FALSE(rooms[1]->m_everyFullReset);
    EXPECT_TRUE(rooms[2]->m_everyFullReset);

    for (const auto& room : rooms)
        room->Reset();
    for (const auto& room : rooms)
        room->Unload();
    for (std::size_t i = 0; i < std::size(kRooms); ++i) {
        EXPECT_EQ(rooms[i]->GetState(), kRoomAttached);
        EXPECT_EQ(rooms[i]->GetItemManager()->GetCount(), 0u);
        EXPECT_EQ(rooms[i]->GetItemManager()->GetObjectManager().GetCount(), 0u);
        EXPECT_FALSE(hub.GetImageManager()->HasImage("background", kRooms[i].name));
    }

    loadRooms();
    for (std::size_t i = 0; i < std::size(kRooms); ++i) {
        SCOPED_TRACE(kRooms[i].name);
        EXPECT_EQ(rooms[i]->GetState(), kRoomLoaded);
        EXPECT_EQ(rooms[i]->GetItemManager()->GetCount(), items[i]);
        EXPECT_EQ(rooms[i]->GetItemManager()->GetObjectManager().GetCount(), objects[i]);
        EXPECT_TRUE(hub.GetImageManager()->HasImage("background", kRooms[i].name));
    }
    EXPECT_EQ(logged(), Lines{});
}

// At a fixed seed the investigations' shuffles put the items in the same places every run, and
// every reset hands Dr. Orvek the workshop's key and the clock's crank, in that order (the
// parlour hands him nothing).
TEST_F(DemoRoomsTest, ShufflesAndAutomaticPicksAtAFixedSeed)
{
    loadRooms();
    const auto places = [&] {
        std::vector<std::vector<float>> out;
        for (std::size_t i = 0; i < std::size(kRooms); ++i) {
            std::vector<float> group;
            for (const CSpyItem* item : *rooms[i]->GetItemManager()->GetGroup(kRooms[i].shuffled)) {
                group.push_back(item->GetPosition().x);
                group.push_back(item->GetPosition().y);
            }
            out.push_back(group);
        }
        return out;
    };
    const auto reset = [&](u32 seed) {
        random_seed(seed);
        for (const auto& room : rooms)
            room->Reset();
        return places();
    };
    const std::vector<std::vector<float>> first = reset(99);
    EXPECT_EQ(reset(99), first);
    // Every shuffle is a reordering of the places the data gives.
    for (std::size_t i = 0; i < std::size(kRooms); ++i) {
        rooms[i]->GetItemManager()->ResolveAll();
        std::vector<float> data = places()[i], shuffled = first[i];
        std::sort(data.begin(), data.end());
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, data) << kRooms[i].name;
    }
    EXPECT_EQ(personages.byName["Orvek"].inventory.names(),
        (std::vector<std::string>{"BRASS_KEY", "CRANK", "BRASS_KEY", "CRANK"}));

    // And it does reorder them: at some of a few seeds each group's items leave the places the
    // data gives them (not at every seed, since a swap may undo an earlier one).
    for (const auto& room : rooms)
        room->GetItemManager()->ResolveAll();
    const std::vector<std::vector<float>> data = places();
    std::vector<int> moved(std::size(kRooms), 0);
    for (u32 seed = 1; seed <= 8; ++seed) {
        const std::vector<std::vector<float>> arrangement = reset(seed);
        for (std::size_t i = 0; i < std::size(kRooms); ++i)
            moved[i] += arrangement[i] != data[i] ? 1 : 0;
    }
    for (std::size_t i = 0; i < std::size(kRooms); ++i)
        EXPECT_GT(moved[i], 0) << kRooms[i].name << ": no seed moved the items";
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
