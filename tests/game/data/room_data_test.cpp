// The rooms of the demo investigations as the room loader will find them in the built demo data:
// every room an investigation lists lives in exactly one category folder and names its class;
// the sounds its "room.ini" names exist in its own group or among the global sounds; the groups
// its investigation shuffles are groups of its items and the items handed out at every reset
// are inventory items it has; and the close-up the workshop's cuckoo opens builds its items and
// loads its pictures without a word in the log.
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::Lines;

// The room category folders, in the order the rooms manager searches them.
const char* const kCategories[] = {"Rooms/", "CloseUps/", "Puzzles/", "InvDockets/", "Global/"};
const std::string kInvestigations = "gamedata:_Investigations/";

Lines listLines(const std::string& path)
{
    Lines lines;
    aStringList list(path);
    for (list.first(); !list.isEnd(); list.next())
        lines.push_back(list.getLine());
    return lines;
}

// A room of an investigation: its name, the category folders that hold it and the folder of the
// investigation's changes to it.
struct Room {
    std::string name;
    std::vector<std::string> categories;
    std::string invRoomDir;
};

class RoomDataTest : public game_testing::SceneTest {
protected:
    RoomDataTest()
    {
        SetGameAliases(test.engine.files(), std::string(CINDREL_HOME) + "/GameData/", "English");
        // The workshop's note is a text in the font the game's GUI scripts declare.
        std::ofstream(dir / "fonts.agui") << "fontlist\n{\n    plain fonts:plain.ini\n}\n";
        services.gui->load(dir / "fonts.agui");
        // The game's own loading: the particles' pictures, the global sounds and particles.
        hub.GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles");
        hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
        hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
        game_testing::loadAll(hub);
        logged();
    }

    // Every room of every investigation of the investigations list, in list order.
    std::vector<Room> rooms()
    {
        std::vector<Room> out;
        for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
            const std::string folder = kInvestigations + investigation + "/";
            for (const std::string& name : listLines(folder + "_rooms.list")) {
                Room room{name, {}, folder + name + "/"};
                for (const char* category : kCategories)
                    if (file_isDirExist("gamedata:_Locations/" + std::string(category) + name + "/"))
                        room.categories.push_back(category);
                out.push_back(room);
            }
        }
        return out;
    }

    // Loads the room's files under its name and makes its items as the room does.
    void load(const Room& room, CSpyItemManager& items)
    {
        ASSERT_EQ(room.categories.size(), 1u) << room.name;
        const game_testing::RoomFolders folders(room.name, room.categories[0]);
        game_testing::queueRoomFiles(hub, folders, room.name);
        game_testing::loadAll(hub);
        items.CreateItems(nullptr, room.name, folders.data, room.invRoomDir, folders.language + "objects.ini");
        items.ResolveAll();
    }

    // The room.ini of the room's folder (empty when it has no single folder).
    aOptionsFile roomIni(const Room& room)
    {
        aOptionsFile ini;
        if (room.categories.size() == 1)
            ini.load("gamedata:_Locations/" + room.categories[0] + room.name + "/room.ini");
        return ini;
    }
};

TEST_F(RoomDataTest, EveryListedRoomHasOneFolderAndARoomIniNamingItsClass)
{
    const std::vector<Room> all = rooms();
    ASSERT_FALSE(all.empty());
    for (const Room& room : all) {
        SCOPED_TRACE(room.name);
        ASSERT_EQ(room.categories.size(), 1u);
        const std::string data = "gamedata:_Locations/" + room.categories[0] + room.name + "/";
        ASSERT_TRUE(file_isExist(data + "room.ini"));
        EXPECT_TRUE(file_isDirExist("language:_Locations/" + room.categories[0] + room.name + "/"));
        EXPECT_FALSE(roomIni(room).getValue("Room", "Class").empty());
        // Every room draws the image "background" of its group.
        int backgrounds = 0;
        for (const std::string& line : listLines(data + "Images/_images.list"))
            backgrounds += line.rfind("background.", 0) == 0 ? 1 : 0;
        EXPECT_EQ(backgrounds, 1);
    }
    EXPECT_EQ(logged(), Lines{});
}

TEST_F(RoomDataTest, EverySoundARoomIniNamesIsTheRoomsOwnOrAGlobalOne)
{
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        CSpyItemManager items(services);
        load(room, items);
        aOptionsFile ini = roomIni(room);
        ASSERT_TRUE(ini.selectSection("Room"));
        int named = 0;
        for (const char* key : {"SoundOnEntry", "SoundOnBack", "SoundOnBadClick"}) {
            if (!ini.isKeyExist(key))
                continue;
            ++named;
            const std::string sound = ini.getKey(key);
            EXPECT_TRUE(hub.GetSoundManager()->HasSound(sound, room.name) || hub.GetSoundManager()->HasSound(sound))
                << key << " = " << sound;
        }
        EXPECT_GT(named, 0);
    }
    EXPECT_EQ(logged(), Lines{});
}

// The investigation's changes to its rooms: each shuffled group is a group of the room's items
// with at least two items to trade places, and each item handed out at reset names a personage
// and an inventory item of the room.
TEST_F(RoomDataTest, RoomExtGroupsAndAutoPickedItemsExistInTheirRooms)
{
    int shuffled = 0, autoPicked = 0;
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        if (!file_isExist(room.invRoomDir + "room_ext.ini"))
            continue;
        CSpyItemManager items(services);
        load(room, items);
        aOptionsFile ext(room.invRoomDir + "room_ext.ini");
        ASSERT_TRUE(ext.selectSection("Room"));
        std::vector<std::string> groups, entries;
        ext.getKeyList(groups, "ShuffleGroups");
        ext.getKeyList(entries, "AutoPickItems");
        for (const std::string& group : groups) {
            const CSpyItemManager::ItemQueue* members = items.GetGroup(group);
            ASSERT_NE(members, nullptr) << group;
            EXPECT_GE(members->size(), 2u) << group;
            ++shuffled;
        }
        for (const std::string& entry : entries) {
            const std::size_t colon = entry.find(':');
            ASSERT_NE(colon, std::string::npos) << entry;
            const std::string personage = entry.substr(0, colon), item = entry.substr(colon + 1);
            EXPECT_FALSE(personage.empty()) << entry;
            ASSERT_TRUE(items.HasItem(item)) << entry;
            EXPECT_TRUE(items.GetItem(item)->IsInventoryItem()) << entry;
            ++autoPicked;
        }
    }
    EXPECT_GT(shuffled, 0);
    EXPECT_GT(autoPicked, 0);
    EXPECT_EQ(logged(), Lines{});
}

// Doors and close-up openers lead to rooms that are there: a close-up opener to a room of the
// same investigation in the close-ups' folder, a door back out or to a room of the investigation.
TEST_F(RoomDataTest, DoorsAndCloseUpOpenersLeadToListedRooms)
{
    const std::vector<Room> all = rooms();
    const auto find = [&](const std::string& name) -> const Room* {
        for (const Room& room : all)
            if (room.name == name)
                return &room;
        return nullptr;
    };
    int zooms = 0, doors = 0;
    for (const Room& room : all) {
        SCOPED_TRACE(room.name);
        CSpyItemManager items(services);
        load(room, items);
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            const CSpyItem* item = items.GetAt(i);
            if (const auto* zoom = dynamic_cast<const CSpyItemZoomRoom*>(item)) {
                const Room* target = find(zoom->GetUseRoom());
                ASSERT_NE(target, nullptr) << item->GetName() << " -> " << zoom->GetUseRoom();
                EXPECT_EQ(target->categories, std::vector<std::string>{"CloseUps/"}) << item->GetName();
                ++zooms;
            }
            if (const auto* door = dynamic_cast<const CSpyItemDoor*>(item)) {
                EXPECT_TRUE(door->GetUseRoom() == "_BACK" || find(door->GetUseRoom())) << item->GetName();
                ++doors;
            }
        }
    }
    EXPECT_GT(zooms, 0);
    EXPECT_GE(doors, 2);
    EXPECT_EQ(logged(), Lines{});
}

// The close-up itself: its pictures load under its name, its items are those its lists make,
// and the bird's door, clicked, swings away and leaves the hidden note free to be taken.
TEST_F(RoomDataTest, TheCuckooClockCloseUpBuildsItsItemsAndOpensItsDoor)
{
    const Room room{"CuckooClock", {"CloseUps/"}, kInvestigations + "StoppedClock/CuckooClock/"};
    CSpyItemManager items(services);
    load(room, items);
    EXPECT_EQ(logged(), Lines{});

    aImageManager& images = *hub.GetImageManager();
    for (const char* picture : {"background", "cuckoo_door", "folded_note", "acorn", "feather", "screw", "crank", "back_arrow"}) {
        const aImage* image = images.GetImage(picture, room.name);
        ASSERT_NE(image, nullptr) << picture;
        EXPECT_GT(image->width(), 0) << picture;
    }
    EXPECT_EQ(images.GetImage("background", room.name)->width(), 1024);
    EXPECT_EQ(images.GetImage("background", room.name)->height(), 768);

    const char* const expected[][2] = {{"CUCKOO_BACK", "Item"}, {"HIDDEN_NOTE", "Item"}, {"CUCKOO_DOOR", "Container"},
        {"ACORN", "Item"}, {"FEATHER", "Item"}, {"SCREW", "Item"}, {"CRANK", "Item"}, {"BACK", "Door"}};
    ASSERT_EQ(items.GetCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(items.GetAt(i)->GetName(), expected[i][0]);
        EXPECT_EQ(items.GetAt(i)->GetClassName(), expected[i][1]) << expected[i][0];
    }
    EXPECT_TRUE(items.GetItem("HIDDEN_NOTE")->IsInventoryItem());
    EXPECT_EQ(items.GetItem("HIDDEN_NOTE")->GetWinCondition(), "InInventory");

    CSpyItem& door = *items.GetItem("CUCKOO_DOOR");
    CSpyItem& note = *items.GetItem("HIDDEN_NOTE");
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
            items.UpdateAll(0.02f);
    };
    settle();
    EXPECT_FALSE(note.IsVisible());
    EXPECT_TRUE(note.IsLocked());
    ASSERT_FALSE(door.IsLocked());
    EXPECT_TRUE(door.OnClick());
    settle();
    EXPECT_FALSE(door.IsVisible());
    EXPECT_TRUE(note.IsVisible());
    EXPECT_FALSE(note.IsLocked());
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
