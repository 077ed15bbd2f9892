// The room contract before play: the state machine's guards, the lifecycle from Attach to an
// Unload and a second Configure (counted in items, objects and loaded resources), the room's
// language folder, its room.ini keys, and the investigation's shuffles and automatic picks.
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_random.h"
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
#include <functional>
#include <string>
#include <vector>

namespace {

using game_testing::FakePersonages;
using game_testing::Lines;

// The contract's members, opened for the tests.
class ProbeRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::m_autoPickItems;
    using CBaseRoomBase::m_background;
    using CBaseRoomBase::m_cursorItem;
    using CBaseRoomBase::m_cursorView;
    using CBaseRoomBase::m_flyingPicks;
    using CBaseRoomBase::m_hintItem;
    using CBaseRoomBase::m_hoveredItem;
    using CBaseRoomBase::m_itemsTxtPath;
    using CBaseRoomBase::m_langDir;
    using CBaseRoomBase::m_langImagesList;
    using CBaseRoomBase::m_objectsIniPath;
    using CBaseRoomBase::m_offset;
    using CBaseRoomBase::m_pickAnim3;
    using CBaseRoomBase::m_pickedItem;
    using CBaseRoomBase::m_rect;
    using CBaseRoomBase::m_roomTxtPath;
    using CBaseRoomBase::m_scale;
    using CBaseRoomBase::m_shuffleGroups;
    using CBaseRoomBase::m_soundBadClick;
    using CBaseRoomBase::m_soundClickGood;
    using CBaseRoomBase::m_soundMessageAppear;
    using CBaseRoomBase::m_ambient;
};

// Each folder ends in a slash because file names and "Locale/" are appended to it directly. The
// aliases come from SetGameAliases in the fixture: "gamedata:" stands for the temporary GameData
// folder and "language:" for its Language/English folder, so these must match the disk paths the
// constructor writes to.
const std::string kData = "gamedata:_Locations/Rooms/Study/";
const std::string kLanguage = "language:_Locations/Rooms/Study/";
const std::string kInvRoom = "gamedata:_Investigations/Case/Study/";

// The constructor loads these into the group with the empty name, the global one, where a lookup
// without a room finds them. SoundOnBack in roomIni relies on object_click_good being here and not
// in the room's group.
const char* const kStandardSounds[] = {"object_click_good", "pick_quest_item", "pick_item_on_cursor", "found_clue",
    "found_clue_card", "object_click_bad", "message_appear"};

// A study with a background, eleven items in four groups of one, two, three and five and a key
// for the inventory; its own sound, ambient wind and texts; the game's standard sounds and pick
// burst in the global group.
class BaseRoomTest : public game_testing::SceneTest {
protected:
    // The files must be on disk and the aliases set before a test configures a room, since
    // Configure reads the texts at once and queues the rest by path.
    BaseRoomTest()
    {
        write("Game.ini", "[Graphics]\nHiColor=1\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nLanguage=English\n"
                          "SplashScrEnabled=0\n[Sound]\nAmbient=1\nMusic=0\n");
        settings.Load(dir / "Game.ini");
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");

        // The same folders as kData and kLanguage, written as paths below the temporary directory.
        const std::string data = "GameData/_Locations/Rooms/Study/";
        const std::string language = "GameData/Language/English/_Locations/Rooms/Study/";
        png(data + "Images/background.png", 320, 200);
        png(data + "Images/box.png", 8, 8);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\n");
        wav(data + "Sounds/knock.wav", 2205);
        write(data + "Sounds/_sounds.list", "knock.wav 1\n");
        write(data + "Sounds/ambient.ini", "[wind]\nvolume = 0.5\nloop = 1\n");
        wav("GameData/Sounds/Ambient/wind.wav", 2205);
        write("GameData/Sounds/Ambient/_sounds.list", "wind.wav 1\n");

        // study_back gets no entry in items.ini, yet the room makes an item for it; that is the
        // thirteenth item the lifecycle test counts.
        std::string objects = "[study_back]\nClass=image\nImage=background\n";
        std::string items;
        const std::pair<const char*, int> groups[] = {{"Single", 1}, {"Pair", 2}, {"Gears", 3}, {"Five", 5}};
        // Every item gets a place of its own, so any swap shows in the positions. x grows by 20
        // per item across all groups and y is half of it: the eleventh, Five4, lands at 10 * 20 =
        // 200 and 100.
        int x = 0;
        for (const auto& [group, count] : groups) {
            for (int i = 0; i < count; ++i) {
                const std::string name = std::string(group) + std::to_string(i);
                objects += "[" + name + "]\nClass=image\nImage=box\nX=" + std::to_string(x) + "\nY=" + std::to_string(x / 2) + "\n";
                items += "[" + name + "]\nObject=" + name + "\nGroup=" + group + "\n";
                x += 20;
            }
        }
        // The item is named KEY and its object key; tests and AutoPickItems use the item's name.
        objects += "[key]\nClass=image\nImage=box\nX=300\nY=180\n";
        items += "[KEY]\nObject=key\nIsQuestItem=Inventory\n";
        write(language + "objects.ini", objects);
        write(data + "items.ini", items);
        // One entry of each kind the room must tell apart. "Missing" is no group; "Orvek", ":KEY"
        // and "Orvek:" lack the colon, the personage or the item; PHANTOM is no item. "Nobody:KEY"
        // is well formed with a real item, so it passes the check at initialisation and fails only
        // at Reset, when the personage is looked up.
        write("GameData/_Investigations/Case/Study/room_ext.ini",
            "[Room]\nShuffleGroups = Single, Pair, Missing, Gears, Five\n"
            "AutoPickItems = Orvek:KEY, Orvek, :KEY, Orvek:, Orvek:PHANTOM, Nobody:KEY\n");

        // The common texts are written apart from the room's own, but the lifecycle test expects
        // to find both in the group "Study".
        write("GameData/Language/English/Text/Room_common.txt", "nothing_here = \"Nothing here.\"\n");
        write(language + "room.txt", "study_task = \"Search the study.\"\n");
        write(language + "items.txt", "key_about = \"A small brass key.\"\n");

        for (const char* name : kStandardSounds) {
            wav(std::string("GameData/Sounds/") + name + ".wav", 2205);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", std::string(name) + ".wav 1", "");
        }
        write("GameData/Particles/PickAnim3.psys", "fps 30\nemitter_life -1\nemit_per_sec 30\nparticle_life 1 1\n");
        hub.GetParticleManager().LoadFile("particles:", "PickAnim3", "");

        // The only personage there is; "Nobody" must stay unknown for the automatic pick tests.
        personages.byName["Orvek"];
        // Reading the log empties it, so a test sees only the lines its own calls cause.
        logged();
    }

    static aOptionsFile ini(const std::string& text)
    {
        aOptionsFile file;
        file.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
        return file;
    }
    // knock exists only in the room's group and object_click_good only in the global one, so the
    // two lookups of a room.ini sound are both exercised.
    const aOptionsFile roomIni = ini("[Room]\nClass=RoomBase\nEveryFullReset=1\nSoundOnEntry=knock\n"
                                     "SoundOnBack=object_click_good\nSoundOnBadClick=knock\n");

    // Always the same name and folders, so a second call queues the same resources under the same
    // group, "Study".
    void configure(ProbeRoom& room, const aOptionsFile& file)
    {
        room.Configure("Study", kData, kInvRoom, kLanguage, file);
    }
    // Attach, Configure, the hub's loading and AfterLoadInit.
    void load(ProbeRoom& room, const aOptionsFile& file)
    {
        // The guards dictate this order: Configure leaves a room that was never attached in its
        // first state, and AfterLoadInit does nothing until the hub has finished what Configure
        // queued.
        room.Attach(&rooms, &personages, nullptr);
        configure(room, file);
        game_testing::loadAll(hub);
        room.AfterLoadInit(nullptr, nullptr);
    }
    void load(ProbeRoom& room) { load(room, roomIni); }

    // The places are listed in the group's item order, so an index stands for an item and not for
    // a place, and two lists differ when items have swapped. The group must exist, as the pointer
    // is used unchecked.
    std::vector<aVector2> positions(ProbeRoom& room, const std::string& group)
    {
        std::vector<aVector2> out;
        for (const CSpyItem* item : *room.GetItemManager()->GetGroup(group))
            out.push_back(item->GetPosition());
        return out;
    }

    // Members are built in the order they are declared: roomServices takes settings and rooms
    // takes roomServices, so neither may move above what it uses.
    CGameIni settings;
    CRoomServices roomServices{services, settings};
    game_testing::FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
};

// Exact comparison is enough here: a shuffle exchanges stored coordinates without computing new
// ones, and the other values compared are set outright.
bool samePoint(aVector2 a, aVector2 b) { return a.x == b.x && a.y == b.y; }

// Every operation that writes the state, from every state: the guards of the contract.
TEST_F(BaseRoomTest, StateGuardsOfEveryLifecycleOperation)
{
    // next gives the state expected after run for a given starting state; where it returns its
    // argument, the guard must refuse the operation or leave the state alone.
    struct Operation {
        const char* name;
        std::function<void(ProbeRoom&)> run;
        std::function<i32(i32)> next;
    };
    // The numbers are the states in order: 0 new, 1 attached, 2 configured, 3 loaded, 4 idle, up
    // to 9 entered. Reset, for example, leaves 2 at 2 but takes 3 to 4, and also brings 9 back to
    // 4; Configure takes 3 or more back to 2.
    const Operation operations[] = {
        {"Attach", [this](ProbeRoom& r) { r.Attach(&rooms, &personages, nullptr); },
            [](i32 s) { return s == 0 ? 1 : s; }},
        {"Configure", [this](ProbeRoom& r) { configure(r, roomIni); },
            [](i32 s) { return s == 0 ? 0 : 2; }},
        {"AfterLoadInit", [](ProbeRoom& r) { r.AfterLoadInit(nullptr, nullptr); },
            [](i32 s) { return s == 2 ? 3 : s; }},
        {"Reset", [](ProbeRoom& r) { r.Reset(); }, [](i32 s) { return s <= 2 ? s : 4; }},
        {"Enter", [](ProbeRoom& r) { r.Enter("Case", nullptr); }, [](i32 s) { return s >= 4 ? 9 : s; }},
        {"Leave", [](ProbeRoom& r) { r.Leave(); }, [](i32 s) { return s >= 5 ? 4 : s; }},
        {"Unload", [](ProbeRoom& r) { r.Unload(); }, [](i32 s) { return s <= 1 ? s : 1; }},
    };
    // The hub has finished a loading, so AfterLoadInit's only guard is the state.
    game_testing::loadAll(hub);
    for (const Operation& operation : operations) {
        for (i32 state = kRoomNew; state <= kRoomEntered; ++state) {
            // A new room for each pair, so nothing an operation did carries over to the next
            // state.
            ProbeRoom room(roomServices);
            // Setting the state directly skips the work that normally leads to it: there may be no
            // background, items or sounds. Each operation therefore also has to cope with an empty
            // room in a late state.
            room.m_state = state;
            operation.run(room);
            EXPECT_EQ(room.GetState(), operation.next(state)) << operation.name << " in state " << state;
            EXPECT_EQ(room.IsActive(), room.GetState() >= kRoomDoorClicked) << operation.name << " in state " << state;
        }
    }
}

TEST_F(BaseRoomTest, AfterLoadInitWaitsForTheHubsLoading)
{
    ProbeRoom room(roomServices);
    room.Attach(&rooms, &personages, nullptr);
    configure(room, roomIni);
    // Starts a loading without taking a step, so the hub is still busy when AfterLoadInit is
    // called.
    hub.PrepareLoading();
    room.AfterLoadInit(nullptr, nullptr);
    // A refused call changes nothing, which lets the caller simply try again once the hub is done.
    EXPECT_EQ(room.GetState(), kRoomConfigured);
    EXPECT_EQ(room.GetItemManager()->GetCount(), 0u);
    game_testing::loadAll(hub);
    room.AfterLoadInit(nullptr, nullptr);
    EXPECT_EQ(room.GetState(), kRoomLoaded);
}

TEST_F(BaseRoomTest, PickedItemOnlyInPickDone)
{
    CSpyItem picked;
    for (i32 state = kRoomNew; state <= kRoomEntered; ++state) {
        ProbeRoom room(roomServices);
        room.m_state = state;
        // The pointer is set in every state, so a null result can come only from the state check.
        // The item is a local of the test: the room points at it and must not delete it.
        room.m_pickedItem = &picked;
        EXPECT_EQ(room.GetPickedItem(), state == kRoomPickDone ? &picked : nullptr) << "state " << state;
    }
}

// Attach -> Configure -> load -> AfterLoadInit -> Reset -> Enter -> Unload -> Configure again:
// the second loading builds one set of items and objects and finds its resources again.
TEST_F(BaseRoomTest, LifecycleLoadsUnloadsAndLoadsAgain)
{
    ProbeRoom room(roomServices);
    EXPECT_EQ(room.GetState(), kRoomNew);
    room.Attach(&rooms, &personages, nullptr);
    EXPECT_EQ(room.GetState(), kRoomAttached);

    configure(room, roomIni);
    EXPECT_EQ(room.GetState(), kRoomConfigured);
    EXPECT_EQ(room.GetKey(), "BaseRoomBase : Study");
    EXPECT_EQ(room.GetName(), "Study");
    // Configure only queues: the pictures and sounds wait for the hub, the texts are read.
    EXPECT_FALSE(hub.GetImageManager()->HasImage("background", "Study"));
    // Queued images are looked up by file path, loaded ones by name and group, hence the two
    // different questions about the same picture.
    EXPECT_TRUE(hub.GetImageManager()->IsInTask(dir / "GameData/_Locations/Rooms/Study/Images/background.png"));
    EXPECT_EQ(hub.GetTextTable().getString("study_task", "Study"), u"Search the study.");
    EXPECT_EQ(hub.GetTextTable().getString("key_about", "Study"), u"A small brass key.");
    EXPECT_EQ(hub.GetTextTable().getString("nothing_here", "Study"), u"Nothing here.");
    // The ambient sound follows the room: loaded after Configure, prepared after AfterLoadInit,
    // running after Enter and empty after Unload.
    EXPECT_EQ(room.m_ambient.getState(), aAmbientSoundSystem::kLoaded);

    game_testing::loadAll(hub);
    room.AfterLoadInit(nullptr, nullptr);
    ASSERT_EQ(room.GetState(), kRoomLoaded);
    // Kept for comparison with the second loading, which must give the same numbers and not their
    // doubles.
    const std::size_t itemCount = room.GetItemManager()->GetCount();
    const std::size_t objectCount = room.GetItemManager()->GetObjectManager().GetCount();
    EXPECT_EQ(itemCount, 13u);  // the background's own item, eleven in groups and the key
    EXPECT_EQ(objectCount, 13u);
    ASSERT_NE(room.m_background, nullptr);
    // The room takes its size from the background picture, 320 by 200; at scale 1 GetWidth and
    // GetHeight agree with it.
    EXPECT_EQ(room.m_rect.width, 320);
    EXPECT_EQ(room.m_rect.height, 200);
    EXPECT_EQ(room.GetWidth(), 320);
    EXPECT_EQ(room.GetHeight(), 200);
    EXPECT_EQ(room.m_ambient.getState(), aAmbientSoundSystem::kPrepared);
    EXPECT_NE(room.m_pickAnim3, nullptr);

    room.Reset();
    EXPECT_EQ(room.GetState(), kRoomIdle);
    room.Enter("Case", nullptr);
    EXPECT_EQ(room.GetState(), kRoomEntered);
    EXPECT_EQ(room.m_ambient.getState(), aAmbientSoundSystem::kRunning);

    // Unload goes back to attached, not to new, so the room can be configured again without
    // another Attach.
    room.Unload();
    EXPECT_EQ(room.GetState(), kRoomAttached);
    EXPECT_EQ(room.GetItemManager()->GetCount(), 0u);
    EXPECT_EQ(room.GetItemManager()->GetObjectManager().GetCount(), 0u);
    EXPECT_EQ(room.m_background, nullptr);
    // The entry sound was the room's own, released with it.
    EXPECT_EQ(room.m_soundOnEntry, nullptr);
    EXPECT_FALSE(hub.GetImageManager()->HasImage("background", "Study"));
    EXPECT_FALSE(hub.GetSoundManager()->HasSound("knock", "Study"));
    // findString returns null for a text that is not there, so it can prove absence.
    EXPECT_EQ(hub.GetTextTable().findString("study_task", "Study"), nullptr);
    // The common texts were read into the room's group, so they go with it.
    EXPECT_EQ(hub.GetTextTable().findString("nothing_here", "Study"), nullptr);
    EXPECT_EQ(room.m_ambient.getState(), aAmbientSoundSystem::kEmpty);
    // Both lists are filled from room_ext.ini at each initialisation; left standing, they would
    // gather the same entries twice.
    EXPECT_TRUE(room.m_shuffleGroups.empty());
    EXPECT_TRUE(room.m_autoPickItems.empty());

    // A second Unload finds nothing to do.
    logged();
    room.Unload();
    EXPECT_EQ(room.GetState(), kRoomAttached);
    EXPECT_EQ(logged(), Lines{});

    // No Attach this time: the room still knows its manager and personages from the first one.
    configure(room, roomIni);
    game_testing::loadAll(hub);
    room.AfterLoadInit(nullptr, nullptr);
    ASSERT_EQ(room.GetState(), kRoomLoaded);
    EXPECT_EQ(room.GetItemManager()->GetCount(), itemCount);
    EXPECT_EQ(room.GetItemManager()->GetObjectManager().GetCount(), objectCount);
    EXPECT_TRUE(hub.GetImageManager()->HasImage("background", "Study"));
    EXPECT_EQ(room.GetWidth(), 320);
    room.Reset();
    EXPECT_EQ(room.GetState(), kRoomIdle);
}

// Configure on a loaded room unloads it first: no second set of objects.
TEST_F(BaseRoomTest, ConfigureOnALoadedRoomStartsOver)
{
    ProbeRoom room(roomServices);
    load(room);
    room.Reset();
    configure(room, roomIni);
    EXPECT_EQ(room.GetState(), kRoomConfigured);
    // The old objects are gone as soon as Configure returns, before the hub has loaded anything.
    EXPECT_EQ(room.GetItemManager()->GetObjectManager().GetCount(), 0u);
    game_testing::loadAll(hub);
    room.AfterLoadInit(nullptr, nullptr);
    // 13 and not 26: the first set did not survive.
    EXPECT_EQ(room.GetItemManager()->GetObjectManager().GetCount(), 13u);
}

// An unloaded room points at none of the items it deleted.
TEST_F(BaseRoomTest, UnloadForgetsEveryItemItPointedTo)
{
    ProbeRoom room(roomServices);
    load(room);
    room.Reset();
    CSpyItem* key = room.GetItem("KEY");
    ASSERT_NE(key, nullptr);
    // Five pointers to one item that the room's item manager deletes in Unload. Any of them left
    // set would dangle, and a later call would read freed memory.
    room.m_hoveredItem = key;
    room.m_pickedItem = key;
    room.m_cursorItem = key;
    room.m_cursorView = key;
    room.m_hintItem = key;
    room.Unload();
    EXPECT_EQ(room.m_hoveredItem, nullptr);
    EXPECT_EQ(room.m_pickedItem, nullptr);
    EXPECT_EQ(room.m_cursorItem, nullptr);
    EXPECT_EQ(room.m_cursorView, nullptr);
    EXPECT_EQ(room.m_hintItem, nullptr);
}

TEST_F(BaseRoomTest, StandardAndRoomSounds)
{
    ProbeRoom room(roomServices);
    load(room);
    aSoundManager& sounds = *hub.GetSoundManager();
    // Asked for without a group, the manager answers from the global one.
    EXPECT_EQ(room.m_soundClickGood, sounds.GetSound("object_click_good"));
    EXPECT_EQ(room.m_soundMessageAppear, sounds.GetSound("message_appear"));
    // room.ini's sounds: the room's own group first, then the global one.
    EXPECT_EQ(room.m_soundOnEntry, sounds.GetSound("knock", "Study"));
    EXPECT_EQ(room.m_soundOnBack, sounds.GetSound("object_click_good"));
    // room.ini's SoundOnBadClick takes the place of the standard object_click_bad, which stays in
    // use when the key is absent.
    EXPECT_EQ(room.m_soundBadClick, sounds.GetSound("knock", "Study"));
    EXPECT_TRUE(room.m_everyFullReset);
    // GetSound searches in the same order, the room's group and then the global one, and gives
    // null when neither has the name.
    EXPECT_EQ(room.GetSound("knock"), sounds.GetSound("knock", "Study"));
    EXPECT_EQ(room.GetSound("found_clue"), sounds.GetSound("found_clue"));
    EXPECT_EQ(room.GetSound("no_such_sound"), nullptr);
}

TEST_F(BaseRoomTest, RoomIniWithoutRoomSection)
{
    ProbeRoom room(roomServices);
    // The keys are real ones but stand in the wrong section, so they must have no effect. A
    // missing [Room] section is no error either: the room still loads, with its defaults.
    load(room, ini("[Other]\nSoundOnEntry=knock\nEveryFullReset=1\n"));
    ASSERT_EQ(room.GetState(), kRoomLoaded);
    EXPECT_EQ(room.m_soundOnEntry, nullptr);
    EXPECT_EQ(room.m_soundOnBack, nullptr);
    EXPECT_EQ(room.m_soundBadClick, hub.GetSoundManager()->GetSound("object_click_bad"));
    EXPECT_FALSE(room.m_everyFullReset);
}

// The room's own "Locale/" folder serves only the language the game runs in, spelled exactly.
TEST_F(BaseRoomTest, InternalLanguageChoosesTheLanguageFolder)
{
    // The game runs in English here. Only the exact spelling under [Room] selects the room's own
    // folder; a different case, another language or another section falls back to the language
    // folder.
    const struct {
        const char* roomIni;
        bool own;
    } cases[] = {
        {"[Room]\n", false},
        {"[Room]\nInternalLanguage=English\n", true},
        {"[Room]\nInternalLanguage=english\n", false},
        {"[Room]\nInternalLanguage=French\n", false},
        {"[Other]\nInternalLanguage=English\n", false},
    };
    for (const auto& c : cases) {
        ProbeRoom room(roomServices);
        room.Attach(&rooms, &personages, nullptr);
        configure(room, ini(c.roomIni));
        // All four paths must follow the one choice. The fixture creates no "Locale/" folder, so
        // only the paths are compared and the room is never initialised.
        const std::string folder = c.own ? kData + "Locale/" : kLanguage;
        EXPECT_EQ(room.m_langDir, folder) << c.roomIni;
        EXPECT_EQ(room.m_objectsIniPath, folder + "objects.ini") << c.roomIni;
        EXPECT_EQ(room.m_roomTxtPath, folder + "room.txt") << c.roomIni;
        EXPECT_EQ(room.m_itemsTxtPath, folder + "items.txt") << c.roomIni;
        EXPECT_EQ(room.m_langImagesList, folder + "Images/_images.list") << c.roomIni;
        // Each case queues the same names under the same group, so they are released before the
        // next room is configured.
        room.Unload();
    }
}

TEST_F(BaseRoomTest, RoomExtEntriesAreCheckedAtInit)
{
    ProbeRoom room(roomServices);
    load(room);
    const std::string prefix = "CBaseRoomBase::AfterLoadInit(). Room 'Study', error in room_ext.ini,";
    const Lines lines = logged();
    for (const std::string& expected : {prefix + " ShuffleGroups - group 'Missing' not exist!",
             prefix + " bad syntax in key 'AutoPickItems'!", prefix + " AutoPickItems - not find auto pick item 'PHANTOM'!"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // Three malformed entries, "Orvek", ":KEY" and "Orvek:", each reported by itself.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), prefix + " bad syntax in key 'AutoPickItems'!"), 3);
    // The unknown group is dropped and the others keep their order, which decides the order of the
    // random draws.
    EXPECT_EQ(room.m_shuffleGroups, (std::vector<std::string>{"Single", "Pair", "Gears", "Five"}));
    // PHANTOM is gone, as items are checked here; Nobody stays, as personages are checked only at
    // Reset.
    EXPECT_EQ(room.m_autoPickItems, (std::map<std::string, std::vector<std::string>>{{"Nobody", {"KEY"}}, {"Orvek", {"KEY"}}}));
}

// Every reset hands the items out again, after what the inventory holds; a personage the
// investigation does not have is reported at every reset.
TEST_F(BaseRoomTest, AutomaticPicksAtEveryReset)
{
    ProbeRoom room(roomServices);
    load(room);
    game_testing::FakeInventory& inventory = personages.byName["Orvek"].inventory;
    // Put in before the first reset, to show that automatic picks are added behind what is already
    // held and replace nothing.
    inventory.AddItem(room.GetItem("Single0"));
    logged();
    room.Reset();
    EXPECT_EQ(inventory.names(), (std::vector<std::string>{"Single0", "KEY"}));
    // The unknown personage costs one line and does not stop Orvek from getting his key.
    EXPECT_EQ(logged(), Lines{"CBaseRoomBase::Reset(). AutoPickItems - personage 'Nobody' not exist!"});
    room.Reset();
    // Reset does not ask whether the item is already held, so a second reset adds KEY a second
    // time.
    EXPECT_EQ(inventory.names(), (std::vector<std::string>{"Single0", "KEY", "KEY"}));
    EXPECT_EQ(logged(), Lines{"CBaseRoomBase::Reset(). AutoPickItems - personage 'Nobody' not exist!"});
}

// Each group is shuffled by one swap per item with a partner drawn from the run-time generator;
// the same seed gives the same places.
TEST_F(BaseRoomTest, ShuffleGroupsAtAFixedSeed)
{
    ProbeRoom room(roomServices);
    load(room);
    // The order of ShuffleGroups without the unknown group. It has to match, because all groups
    // draw from one generator in turn.
    const char* const groups[] = {"Single", "Pair", "Gears", "Five"};
    // Where the items' data puts them.
    room.GetItemManager()->ResolveAll();
    std::map<std::string, std::vector<aVector2>> start;
    for (const char* group : groups)
        start[group] = positions(room, group);
    // Confirms that the places really come from objects.ini; if all were equal, the comparisons
    // below would pass whatever the shuffle did.
    ASSERT_TRUE(samePoint(start["Five"][4], {200, 100}));

    for (const u32 seed : {1u, 7u, 2024u, 65535u}) {
        // The places the swaps should give, drawn after what the items' own reset draws.
        std::map<std::string, std::vector<aVector2>> expected = start;
        // Reset resolves the items before it shuffles, and resolving may draw random numbers too.
        // Seeding and resolving here leaves the generator at the point where the room's first swap
        // begins.
        random_seed(seed);
        room.GetItemManager()->ResolveAll();
        for (const char* group : groups) {
            std::vector<aVector2>& places = expected[group];
            // The partner may be the item itself or one already moved. In a pair, drawing 1 and
            // then 0 swaps twice and restores the start. A group of one still uses up a draw,
            // although anything modulo 1 is 0, and so shifts the draws of the groups after it.
            for (std::size_t i = 0; i < places.size(); ++i)
                std::swap(places[i], places[static_cast<std::size_t>(random_int()) % places.size()]);
        }
        // The second run starts from shuffled places. It gives the same result only because Reset
        // puts the items back where their data says before shuffling; otherwise the swaps would
        // pile up.
        for (int run = 0; run < 2; ++run) {
            random_seed(seed);
            room.Reset();
            for (const char* group : groups) {
                const std::vector<aVector2> now = positions(room, group);
                // Stops the test on a mismatch, since the loop below indexes both lists.
                ASSERT_EQ(now.size(), expected[group].size());
                for (std::size_t i = 0; i < now.size(); ++i)
                    EXPECT_TRUE(samePoint(now[i], expected[group][i]))
                        << "seed " << seed << " run " << run << " group " << group << " item " << i;
            }
        }
    }
    // A group of one never moves.
    EXPECT_TRUE(samePoint(positions(room, "Single")[0], start["Single"][0]));
}

TEST_F(BaseRoomTest, ResetOfAnEnteredRoom)
{
    ProbeRoom room(roomServices);
    load(room);
    room.Reset();
    room.Enter("Case", nullptr);
    // Everything play may have changed is set by hand: a moved and shrunken view, an item on the
    // cursor and a pick in flight. Reset has to clear all of it and take the ambient sound from
    // running back to prepared.
    room.m_offset = {40, 30};
    room.m_scale = {0.5f, 0.5f};
    room.m_cursorItem = room.GetItem("KEY");
    room.m_flyingPicks.emplace_back();
    room.Reset();
    EXPECT_EQ(room.GetState(), kRoomIdle);
    EXPECT_TRUE(samePoint(room.GetOffset(), {0, 0}));
    EXPECT_TRUE(samePoint(room.GetScale(), {1, 1}));
    EXPECT_EQ(room.GetItemOnCursor(), nullptr);
    EXPECT_TRUE(room.m_flyingPicks.empty());
    EXPECT_EQ(room.m_ambient.getState(), aAmbientSoundSystem::kPrepared);
}

TEST_F(BaseRoomTest, WidthAndHeightFollowTheScale)
{
    png("GameData/Images/wide.png", 1024, 4);
    hub.GetImageManager()->LoadFile(dir / "GameData/Images/", "wide.png 8888 8888", "");
    ProbeRoom room(roomServices);
    // The size depends only on the background and the scale, so the room needs no Attach or
    // loading.
    room.m_background = hub.GetImageManager()->GetImage("wide");
    const struct {
        float scale;
        u16 width;
    } cases[] = {{1, 1024}, {0.5f, 512}, {0.9995f, 1023}, {2, 2048}};
    // 1024 * 0.9995 is 1023.488 and must come out as 1023, not rounded up to 1024. Only the
    // horizontal scale varies, so the height stays 4 throughout.
    for (const auto& c : cases) {
        room.m_scale = {c.scale, 1};
        EXPECT_EQ(room.GetWidth(), c.width) << c.scale;
        EXPECT_EQ(room.GetHeight(), 4) << c.scale;
    }
    // Without a background the width is 0, so the size may be asked for before loading and after
    // Unload.
    room.m_background = nullptr;
    EXPECT_EQ(room.GetWidth(), 0);
}

TEST_F(BaseRoomTest, DoorTargetsOnlyInTheirStates)
{
    ProbeRoom room(roomServices);
    // Outside its own state GetDoorTarget gives an empty string and leaves the state alone, so
    // asking at the wrong time does not disturb the room.
    room.m_state = kRoomEntered;
    EXPECT_EQ(room.GetDoorTarget(), "");
    EXPECT_EQ(room.GetState(), kRoomEntered);
    // A click on a zoom room is no door click, so GetDoorTarget must not use it up.
    // GetZoomRoomTarget does: asking in its own state ends the click and returns the room to idle,
    // so a target can be fetched once. The name is empty because no target was set.
    room.m_state = kRoomZoomRoomClicked;
    EXPECT_EQ(room.GetDoorTarget(), "");
    EXPECT_EQ(room.GetZoomRoomTarget(), "");
    EXPECT_EQ(room.GetState(), kRoomIdle);
}

} // namespace
