// The rooms of the demo investigations as the room loader will find them in the built demo data:
// every room an investigation lists lives in exactly one category folder and names its class;
// the sounds its "room.ini" names exist in its own group or among the global sounds; the groups
// its investigation shuffles are groups of its items and the items handed out at every reset
// are inventory items it has; and the close-up the workshop's cuckoo opens builds its items and
// loads its pictures without a word in the log. Every room also finds what it looks up when it
// loads: the standard sounds and pick effects of the global group, its ambient sounds in the
// ambient list, and the names of its items in the text table.
#include "ox3k/gfx/a_particles.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_string_list.h"
#include "room_files.h"
#include "demo_scene.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_kinds.h"
#include "spygame/scene/spy_item_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace {

using game_testing::listLines;

using game_testing::Lines;

using game_testing::kCategories;
using game_testing::kInvestigations;

// A room of an investigation: its name, the category folders that hold it and the folder of the
// investigation's changes to it.
struct Room {
    std::string name;
    std::vector<std::string> categories;
    std::string invRoomDir;
};

class RoomDataTest : public game_testing::DemoSceneTest {
protected:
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
// and an inventory item of the room; a room may have either without the other. The win items a
// collecting room shows when it is solved are items of that room; such a room's file may hold
// nothing else.
TEST_F(RoomDataTest, RoomExtGroupsAndAutoPickedItemsExistInTheirRooms)
{
    int shuffled = 0, autoPicked = 0, winItems = 0;
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        if (!file_isExist(room.invRoomDir + "room_ext.ini"))
            continue;
        CSpyItemManager items(services);
        load(room, items);
        aOptionsFile ext(room.invRoomDir + "room_ext.ini");
        if (ext.selectSection("Options") && ext.isKeyExist("winItems")) {
            std::vector<std::string> names;
            ext.getKeyList(names, "winItems");
            EXPECT_FALSE(names.empty());
            for (const std::string& name : names) {
                EXPECT_TRUE(items.HasItem(name)) << name;
                ++winItems;
            }
            if (!ext.selectSection("Room"))
                continue;
        }
        ASSERT_TRUE(ext.selectSection("Room"));
        // Either key may be left out, as the room reads them.
        std::vector<std::string> groups, entries;
        if (ext.isKeyExist("ShuffleGroups"))
            ext.getKeyList(groups, "ShuffleGroups");
        if (ext.isKeyExist("AutoPickItems"))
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
    EXPECT_GT(winItems, 0);
    EXPECT_EQ(logged(), Lines{});
}

// What a room hands its personages at every reset is in the strip from the start of a case, side
// by side: each shows there whole, its inventory picture (its own "<image>_icon", else its scene
// picture) no wider than the column the strip draws an icon in (39 pixels of its 41-pixel cell),
// so that neighbours never run into each other.
TEST_F(RoomDataTest, ThingsHandedOutAtEveryResetShowWholeInTheirCellsOfTheStrip)
{
    constexpr int kColumn = 39;
    int handedOut = 0;
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        aOptionsFile ext(room.invRoomDir + "room_ext.ini");
        std::vector<std::string> entries;
        if (file_isExist(room.invRoomDir + "room_ext.ini") && ext.selectSection("Room") && ext.isKeyExist("AutoPickItems"))
            ext.getKeyList(entries, "AutoPickItems");
        if (entries.empty())
            continue;
        CSpyItemManager items(services);
        load(room, items);
        for (const std::string& entry : entries) {
            const std::string name = entry.substr(entry.find(':') + 1);
            ASSERT_TRUE(items.HasItem(name)) << entry;
            CSpyItem* item = items.GetItem(name);
            item->SetInInventory(true);
            EXPECT_GT(item->GetWidth(), 0) << name;
            EXPECT_LE(item->GetWidth(), kColumn) << name;
            ++handedOut;
        }
    }
    EXPECT_GE(handedOut, 2);
}

// Doors and close-up openers lead to rooms that are there: a close-up opener to a room of the
// same investigation in the close-ups' folder or the puzzles' (a puzzle room opens over the room
// as a close-up does), a door back out or to a room of the investigation.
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
                EXPECT_TRUE(target->categories == std::vector<std::string>{"CloseUps/"}
                    || target->categories == std::vector<std::string>{"Puzzles/"})
                    << item->GetName();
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

// Every class of room the game makes is a room of the demo that a player reaches from the start of
// play: from each case's start room, through the doors and close-up openers of the rooms reached,
// the rooms its story events jump to, and the screens the panel opens from any room (the map,
// the card album and the evidence album, which the game takes by name), and from the map through
// its places' doors.
TEST_F(RoomDataTest, EveryRoomClassIsADemoRoomReachedFromTheStartOfPlay)
{
    const char* const screens[] = {"GlobalMap", "InvCards", "InvDockets"};
    std::map<std::string, std::string> whereFound;  // class -> "<case>/<room>"
    for (const std::string& investigation : listLines(kInvestigations + "_investigations.list")) {
        SCOPED_TRACE(investigation);
        const std::string folder = kInvestigations + investigation + "/";
        aOptionsFile main(folder + "_investigation.ini");
        std::map<std::string, Room> known;
        for (const std::string& name : listLines(folder + "_rooms.list")) {
            Room room{name, {}, folder + name + "/"};
            for (const char* category : kCategories)
                if (file_isDirExist("gamedata:_Locations/" + std::string(category) + name + "/"))
                    room.categories.push_back(category);
            known[name] = room;
        }
        for (const char* screen : screens)
            known[screen] = Room{screen, {"Global/"}, folder + screen + "/"};

        std::set<std::string> reached;
        std::deque<std::string> next;
        const auto reach = [&](const std::string& name) {
            if (known.count(name) && reached.insert(name).second)
                next.push_back(name);
        };
        reach(main.getValue("Main", "StartRoom"));
        ASSERT_EQ(reached.size(), 1u);
        aOptionsFile events(folder + "_events.ini");
        for (events.firstSection(); !events.isSectionsEnd(); events.nextSection())
            if (events.isKeyExist("JumpRoomName"))
                reach(events.getKey("JumpRoomName"));
        while (!next.empty()) {
            const Room room = known[next.front()];
            next.pop_front();
            const bool screen = std::find(std::begin(screens), std::end(screens), room.name) != std::end(screens);
            if (!screen) {
                reach("GlobalMap");
                reach("InvCards");
                reach("InvDockets");
            }
            const std::string data = "gamedata:_Locations/" + room.categories.at(0) + room.name + "/";
            aOptionsFile ini(data + "room.ini");
            whereFound.emplace(ini.getValue("Room", "Class"), investigation + "/" + room.name);
            if (screen) {
                // The screens' items are their own, the same in every case: their doors are read
                // from the file.
                aOptionsFile items(data + "items.ini");
                for (items.firstSection(); !items.isSectionsEnd(); items.nextSection())
                    if (items.isKeyExist("UseRoom") && items.getKey("Class") == "Door")
                        reach(items.getKey("UseRoom"));
                continue;
            }
            CSpyItemManager items(services);
            load(room, items);
            for (std::size_t i = 0; i < items.GetCount(); ++i) {
                const CSpyItem* item = items.GetAt(i);
                if (const auto* zoom = dynamic_cast<const CSpyItemZoomRoom*>(item))
                    reach(zoom->GetUseRoom());
                if (const auto* door = dynamic_cast<const CSpyItemDoor*>(item))
                    reach(door->GetUseRoom());
            }
        }
    }
    std::vector<std::string> missing;
    for (const char* name : room_class::kAll)
        if (!whereFound.count(name))
            missing.push_back(name);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(whereFound.size(), std::size(room_class::kAll));
    EXPECT_EQ(std::size(room_class::kAll), 40u);
    EXPECT_EQ(logged(), Lines{});
}

// The close-up itself: its pictures load under its name, its items are those its lists make
// (the clock at midnight hidden until the story shows it), and the bird's door, clicked, swings
// away and leaves the hidden note free to be taken.
TEST_F(RoomDataTest, TheCuckooClockCloseUpBuildsItsItemsAndOpensItsDoor)
{
    const Room room{"CuckooClock", {"CloseUps/"}, kInvestigations + "StoppedClock/CuckooClock/"};
    CSpyItemManager items(services);
    load(room, items);
    EXPECT_EQ(logged(), Lines{});

    aImageManager& images = *hub.GetImageManager();
    for (const char* picture : {"background", "cuckoo_door", "cuckoo_midnight", "folded_note", "acorn", "feather", "screw", "crank", "back_arrow",
             "ladybird", "egg", "beetle", "brooch", "button", "stamp", "whistle", "coin", "matchbox", "spider"}) {
        const aImage* image = images.GetImage(picture, room.name);
        ASSERT_NE(image, nullptr) << picture;
        EXPECT_GT(image->width(), 0) << picture;
    }
    EXPECT_EQ(images.GetImage("background", room.name)->width(), 1024);
    EXPECT_EQ(images.GetImage("background", room.name)->height(), 768);

    const char* const expected[][2] = {{"CUCKOO_BACK", "Item"}, {"HIDDEN_NOTE", "Item"}, {"CUCKOO_DOOR", "Container"},
        {"CUCKOO_MIDNIGHT", "Item"}, {"ACORN", "Item"}, {"FEATHER", "Item"}, {"SCREW", "Item"}, {"CRANK", "Item"}, {"BACK", "Door"}, {"LADYBIRD", "Item"},
        {"EGG_ROOF", "Item"}, {"BEETLE", "Item"}, {"BROOCH", "Item"}, {"BUTTON", "Item"}, {"STAMP", "Item"},
        {"WHISTLE", "Item"}, {"COIN", "Item"}, {"EGG_DIAL", "Item"}, {"MATCHBOX", "Item"}, {"EGG_LEDGE", "Item"},
        {"SPIDER", "Item"}};
    ASSERT_EQ(items.GetCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(items.GetAt(i)->GetName(), expected[i][0]);
        EXPECT_EQ(items.GetAt(i)->GetClassName(), expected[i][1]) << expected[i][0];
    }
    EXPECT_TRUE(items.GetItem("HIDDEN_NOTE")->IsInventoryItem());
    EXPECT_EQ(items.GetItem("HIDDEN_NOTE")->GetWinCondition(), "InInventory");
    // The clock at midnight waits hidden for the story to show it, a picture and nothing to do.
    const CSpyItem& midnight = *items.GetItem("CUCKOO_MIDNIGHT");
    EXPECT_FALSE(midnight.IsISpyItem());
    EXPECT_EQ(midnight.GetQuestMode(), CSpyItem::QuestNone);

    // What its find lists may ask for: the acorn and the small things, each at its difficulty,
    // the three eggs counted under EGGS; the feather and the screw are the case's clues here.
    const struct {
        const char* name;
        const char* iSpyGroup;
        int diffLevel;
    } finds[] = {{"ACORN", "", 1}, {"LADYBIRD", "", 0}, {"EGG_ROOF", "EGGS", 1}, {"BEETLE", "", 2}, {"BROOCH", "", 1},
        {"BUTTON", "", 0}, {"STAMP", "", 2}, {"WHISTLE", "", 2}, {"COIN", "", 1}, {"EGG_DIAL", "EGGS", 1},
        {"MATCHBOX", "", 0}, {"EGG_LEDGE", "EGGS", 1}, {"SPIDER", "", 3}};
    for (const auto& find : finds) {
        const CSpyItem& item = *items.GetItem(find.name);
        EXPECT_TRUE(item.IsISpyItem()) << find.name;
        EXPECT_EQ(item.GetISpyGroup(), find.iSpyGroup) << find.name;
        EXPECT_EQ(item.GetDiffLevel(), find.diffLevel) << find.name;
    }
    int toFind = 0;
    for (std::size_t i = 0; i < items.GetCount(); ++i)
        toFind += items.GetAt(i)->IsISpyItem() ? 1 : 0;
    EXPECT_EQ(toFind, static_cast<int>(std::size(finds)));
    ASSERT_NE(items.GetISpyGroup("EGGS"), nullptr);
    EXPECT_EQ(items.GetISpyGroup("EGGS")->size(), 3u);
    ASSERT_NE(items.GetISpyGroup("CLUES"), nullptr);
    EXPECT_EQ(items.GetISpyGroup("CLUES")->size(), 2u);

    CSpyItem& door = *items.GetItem("CUCKOO_DOOR");
    CSpyItem& note = *items.GetItem("HIDDEN_NOTE");
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i)
            items.UpdateAll(0.02f);
    };
    settle();
    EXPECT_FALSE(items.GetItem("CUCKOO_MIDNIGHT")->IsVisible());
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

// What a room takes from the global group when it loads: the sounds of clicks, picks and
// messages, and the pick effects. The room fires a trail at every step of its curve, stops it at
// the curve's end and ends the pick once its particles are gone; it fires a burst once. So a
// trail emits from its first fire until it is stopped, a burst throws its particles at once and
// no more, and both die out, or a pick would never end or a burst never stop.
TEST_F(RoomDataTest, TheGlobalGroupHoldsTheSoundsAndPickEffectsEveryRoomLooksUp)
{
    aSoundManager& sounds = *hub.GetSoundManager();
    for (const char* name : {"object_click_good", "pick_quest_item", "pick_item_on_cursor", "found_clue", "found_clue_card",
             "object_click_bad", "message_appear"}) {
        ASSERT_TRUE(sounds.HasSound(name)) << name;
        const float length = sounds.GetSound(name)->getLength();
        EXPECT_GT(length, 0.1f) << name;
        EXPECT_LT(length, 1.0f) << name;
    }
    const struct {
        const char* name;
        bool trail;
    } effects[] = {{"PickAnim1", true}, {"PickAnim2", true}, {"PickAnim3", false}, {"PickAnim4", false}};
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        ASSERT_TRUE(hub.GetParticleManager().HasParticle(effect.name, ""));
        aParticleSystem system(*hub.GetParticle(effect.name));
        ASSERT_NE(system.texture(), nullptr);
        system.killAll();
        system.fire(100, 100);
        const u32 atFire = system.liveCount;
        for (int step = 1; step <= 30; ++step) {
            system.update(0.02f);
            if (effect.trail)
                system.fire(100.0f + 16.0f * static_cast<float>(step), 100);
        }
        if (effect.trail) {
            EXPECT_EQ(atFire, 0u);
            EXPECT_TRUE(system.emitting);
            EXPECT_GT(system.liveCount, 5u);
            system.params.emitterLife = 0;
        } else {
            EXPECT_GT(atFire, 10u);
            EXPECT_FALSE(system.emitting);
            EXPECT_LE(system.liveCount, atFire);
        }
        system.update(2.0f);
        EXPECT_EQ(system.liveCount, 0u);
    }
    EXPECT_EQ(logged(), Lines{});
}

// A room's ambient definition names only sounds of the ambient list, and each becomes a
// playing record once the list's sounds are loaded.
TEST_F(RoomDataTest, RoomAmbiencesNameOnlySoundsOfTheAmbientList)
{
    Lines ambientNames;
    for (const std::string& line : listLines("ambients:_sounds.list"))
        ambientNames.push_back(line.substr(0, line.find('.')));
    int ambiences = 0;
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        ASSERT_EQ(room.categories.size(), 1u);
        const std::string path = "gamedata:_Locations/" + room.categories[0] + room.name + "/Sounds/ambient.ini";
        if (!file_isExist(path))
            continue;
        ++ambiences;
        aOptionsFile definition(path);
        Lines sections;
        for (definition.firstSection(); !definition.isSectionsEnd(); definition.nextSection())
            sections.push_back(definition.getSectionName());
        ASSERT_FALSE(sections.empty());
        for (const std::string& name : sections)
            EXPECT_NE(std::find(ambientNames.begin(), ambientNames.end(), name), ambientNames.end()) << name;

        aAmbientSoundSystem ambience;
        ambience.load(path, "ambients:_sounds.list", hub.GetSoundManager());
        hub.GetSoundManager()->LoadAllTasks();
        hub.GetSoundManager()->ClearTasks();
        ambience.prepare();
        ASSERT_EQ(ambience.getState(), aAmbientSoundSystem::kPrepared);
        ASSERT_EQ(ambience.getSounds().size(), sections.size());
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const aAmbientSoundSystem::AmbientSound& sound = ambience.getSounds()[i];
            EXPECT_EQ(sound.name, sections[i]);
            ASSERT_NE(sound.clone, nullptr) << sound.name;
            EXPECT_GT(sound.clone->getLength(), 0.5f) << sound.name;
        }
        ambience.release();
        a_unload_unused_ambient_sounds(hub.GetSoundManager());
    }
    EXPECT_GT(ambiences, 0);
    EXPECT_EQ(logged(), Lines{});
}

// The texts a room loads under its own name: the ones every room shares, and one name per item
// of its items list under the item's name in lower case with "_name".
TEST_F(RoomDataTest, EveryItemOfARoomHasItsNameInTheRoomsTexts)
{
    aLocaleServer& texts = hub.GetTextTable();
    int named = 0;
    for (const Room& room : rooms()) {
        SCOPED_TRACE(room.name);
        ASSERT_EQ(room.categories.size(), 1u);
        const game_testing::RoomFolders folders(room.name, room.categories[0]);
        const std::string table = folders.language + "items.txt";
        ASSERT_TRUE(file_isExist(table));
        texts.loadFile("language:Text/Room_common.txt", room.name);
        texts.loadFile(table, room.name);
        EXPECT_EQ(logged(), Lines{});
        const std::u16string* nothing = texts.findString("nothing_happens", room.name);
        ASSERT_NE(nothing, nullptr);
        EXPECT_FALSE(nothing->empty());

        std::set<std::string> keys;
        for (std::string line : listLines(table)) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (line.empty() || line[0] == ';')
                continue;
            const std::string key = line.substr(0, line.find_first_of(" ="));
            EXPECT_TRUE(keys.insert(key).second) << key;
        }

        std::set<std::string> expected;
        aOptionsFile ini(folders.data + "items.ini");
        for (ini.firstSection(); !ini.isSectionsEnd(); ini.nextSection()) {
            std::string key = ini.getSectionName();
            if (key[0] == '#')
                continue;  // a shadow, which goes with its item
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            key += "_name";
            expected.insert(key);
            const std::u16string* text = texts.findString(key, room.name);
            ASSERT_NE(text, nullptr) << key;
            EXPECT_FALSE(text->empty()) << key;
            ++named;
        }
        EXPECT_EQ(keys, expected);
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
