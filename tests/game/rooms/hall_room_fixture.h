// A hall for the tests of a room in play: a w x h background (pixel (x, y) coloured
// x << 8 | y, so where it landed can be read back), a box item at (10, 20) and a key for the
// inventory at (30, 40); loaded, reset, with the input started and fakes of the rooms manager
// and the personages.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound_manager.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/room_base.h"

#include <string>
#include <type_traits>
#include <vector>

namespace game_testing {

// The room's members, opened for the tests.
template <class Base>
class HallRoomOf : public Base {
public:
    using Base::Base;
    using Base::m_mouseSharedInside;
    using Base::m_mouseSharedOutside;
    using Base::m_rect;
    using Base::m_cursorItem;
    using Base::m_cursorView;
    using Base::m_cursorOffset;
    using Base::m_itemToPass;
    using Base::m_hintItem;
    using Base::m_hintTime;
    using Base::m_hintedItems;
    using Base::m_flyingPicks;
    using Base::m_pickedItem;
    using Base::m_investigationName;
    using Base::m_personage;
    using Base::m_ambient;
};

using HallRoom = HallRoomOf<CBaseRoomBase>;

// What the hall's data may add: its room.ini, its investigation's room_ext.ini.
struct HallData {
    std::string roomIni = "[Room]\nClass=RoomBase\n";
    std::string roomExt;
    // Global sounds made and loaded before the room looks its sounds up.
    std::vector<std::string> sounds;
};

template <class Room>
class HallRoomFixture : public SceneTest {
protected:
    explicit HallRoomFixture(testing_support::TestVideo video = testing_support::TestVideo::Null, int w = 320,
        int h = 200, const HallData& hall = {})
        : SceneTest(video)
    {
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        const std::string data = "GameData/_Locations/Rooms/Hall/";
        png(data + "Images/background.png", w, h);
        png(data + "Images/box.png", 8, 8);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\n");
        write("GameData/Language/English/_Locations/Rooms/Hall/objects.ini",
            "[hall_back]\nClass=image\nImage=background\n[box]\nClass=image\nImage=box\nX=10\nY=20\n"
            "[key]\nClass=image\nImage=box\nX=30\nY=40\n");
        write(data + "items.ini", "[BOX]\nObject=box\n[KEY]\nObject=key\nIsQuestItem=Inventory\n");
        for (const std::string& name : hall.sounds) {
            wav("GameData/Sounds/" + name + ".wav", 2205);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", name + ".wav 1", "");
        }
        if (!hall.roomExt.empty())
            write("GameData/_Investigations/Case/Hall/room_ext.ini", hall.roomExt);
        room.Attach(&rooms, &personages, nullptr);
        configure(hall.roomIni);
        room.Reset();
        personages.current = &personages.byName["Orvek"];
    }

    // Configures the room from its folder with the room.ini text (unloading it first when it
    // was loaded, as Configure does), has the hub load what it queued and initialises it, as
    // the rooms manager starts a room over; not reset.
    void configure(const std::string& roomIniText)
    {
        aOptionsFile roomIni;
        roomIni.loadText(roomIniText.c_str(), static_cast<u32>(roomIniText.size()), "room.ini");
        room.Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
            "language:_Locations/Rooms/Hall/", roomIni);
        loadAll(hub);
        if constexpr (std::is_base_of_v<CRoomBase, Room>)
            room.Init(nullptr, nullptr);
        else
            room.AfterLoadInit(nullptr, nullptr);
        rooms.rooms["Hall"] = room.GetItemManager();
    }

    CSpyItem& item(const char* name) { return *room.GetItem(name); }
    void mouseAt(int x, int y)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
    }

    aInputServer* startedInput()
    {
        test.engine.startInput();
        return test.engine.input();
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, startedInput()};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    Room room{roomServices};
};

using HallRoomTest = HallRoomFixture<HallRoom>;

} // namespace game_testing
