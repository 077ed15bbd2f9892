// A hall for the tests of a room in play: a w x h background (pixel (x, y) coloured
// x << 8 | y, so where it landed can be read back), a box item at (10, 20) and a key for the
// inventory at (30, 40); loaded, reset, with the input started and fakes of the rooms manager
// and the personages.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/input.h"
#include "model_fakes.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"

#include <string>

namespace game_testing {

// The room's members, opened for the tests.
class HallRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::m_mouseSharedInside;
    using CBaseRoomBase::m_mouseSharedOutside;
    using CBaseRoomBase::m_rect;
    using CBaseRoomBase::m_cursorItem;
    using CBaseRoomBase::m_cursorView;
    using CBaseRoomBase::m_cursorOffset;
    using CBaseRoomBase::m_itemToPass;
    using CBaseRoomBase::m_hintItem;
    using CBaseRoomBase::m_hintTime;
    using CBaseRoomBase::m_hintedItems;
    using CBaseRoomBase::m_flyingPicks;
    using CBaseRoomBase::m_pickedItem;
    using CBaseRoomBase::m_investigationName;
    using CBaseRoomBase::m_personage;
    using CBaseRoomBase::m_ambient;
};

class HallRoomTest : public SceneTest {
protected:
    explicit HallRoomTest(testing_support::TestVideo video = testing_support::TestVideo::Null, int w = 320, int h = 200)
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
        room.Attach(&rooms, &personages, nullptr);
        aOptionsFile roomIni;
        const std::string text = "[Room]\nClass=RoomBase\n";
        roomIni.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
        room.Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
            "language:_Locations/Rooms/Hall/", roomIni);
        loadAll(hub);
        room.AfterLoadInit(nullptr, nullptr);
        room.Reset();
        rooms.rooms["Hall"] = room.GetItemManager();
        personages.current = &personages.byName["Orvek"];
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
    FakeRoomsManager rooms;
    FakePersonages personages;
    HallRoom room{roomServices};
};

} // namespace game_testing
