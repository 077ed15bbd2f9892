// A room for the toolkit's tests, made from files the test writes: a 320 x 200 background and
// image items (each object's item named after it in upper case) at known places:
//   WIDE  20 x 10 at (110, 70)     SMALL 8 x 8 at (150, 90)     THIRD 8 x 8 at (170, 110)
//   FRAME, BTN1, BTN1_DOWN, BTN2, BTN2_DOWN, EXTRA: 8 x 8 menu pieces
// loaded and reset, with the input started, a fake rooms manager that knows the room as "Lab",
// and two global sounds "hover" and "click". The transform has the offset (100, 50) and scale 1.
#pragma once

#include "model_fakes.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "room_files.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/scene/spy_item.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace game_testing {

class ToolkitRoomTest : public SceneTest {
protected:
    ToolkitRoomTest()
    {
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        const std::string data = "GameData/_Locations/Rooms/Lab/";
        png(data + "Images/background.png", 320, 200);
        png(data + "Images/box.png", 8, 8);
        png(data + "Images/wide.png", 20, 10);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\nwide.png 8888 8888\n");
        std::string objects = "[lab_back]\nClass=image\nImage=background\n"
                              "[wide]\nClass=image\nImage=wide\nX=110\nY=70\n"
                              "[small]\nClass=image\nImage=box\nX=150\nY=90\n"
                              "[third]\nClass=image\nImage=box\nX=170\nY=110\n";
        int x = 10;
        for (const char* name : {"frame", "btn1", "btn1_down", "btn2", "btn2_down", "extra"}) {
            objects += std::string("[") + name + "]\nClass=image\nImage=box\nX=" + std::to_string(x) + "\nY=5\n";
            x += 20;
        }
        write("GameData/Language/English/_Locations/Rooms/Lab/objects.ini", objects);
        write(data + "items.ini", "[SMALL]\nObject=small\n");
        for (const char* name : {"hover", "click"}) {
            wav(std::string("GameData/Sounds/") + name + ".wav", 2205);
            hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", std::string(name) + ".wav 1", "");
        }
        room.Attach(&rooms, nullptr, nullptr);
        aOptionsFile roomIni;
        const std::string text = "[Room]\nClass=RoomBase\n";
        roomIni.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
        room.Configure("Lab", "gamedata:_Locations/Rooms/Lab/", "gamedata:_Investigations/Case/Lab/",
            "language:_Locations/Rooms/Lab/", roomIni);
        loadAll(hub);
        room.AfterLoadInit(nullptr, nullptr);
        room.Reset();
        rooms.rooms["Lab"] = room.GetItemManager();
    }

    CSpyItem* item(const char* name) { return room.GetItem(name); }
    aSound* sound(const char* name) { return hub.GetSoundManager()->GetSound(name, ""); }
    // Whether a reader named who logged that its saved record was cut short.
    bool loggedCut(const std::string& who)
    {
        for (const std::string& line : logged())
            if (line.rfind(who + ": the saved record is cut", 0) == 0)
                return true;
        return false;
    }
    // The mouse at (x, y), its primary button in the state (aInputServer::KeyState).
    void mouse(int x, int y, int button = aInputServer::Up)
    {
        test.input->cursorX = x;
        test.input->cursorY = y;
        input->update();
        input->buttonStates[0] = button;
    }

    aInputServer* startedInput()
    {
        test.engine.startInput();
        return test.engine.input();
    }

    CGameIni settings;
    aInputServer* input = startedInput();
    CRoomServices roomServices{services, settings, input};
    FakeRoomsManager rooms{roomServices};
    CBaseRoomBase room{roomServices};
    aVector2 offset{100, 50};
    aVector2 scale{1, 1};
    cRoomTransform transform{&offset, &scale};
};

// The pieces the toolkit's records are spelled from in the tests' golden bytes.
inline std::vector<u8> bytesOf(std::initializer_list<std::vector<u8>> parts)
{
    std::vector<u8> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
inline std::vector<u8> le32(u32 v) { return {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)}; }
inline std::vector<u8> str(const std::string& s)
{
    std::vector<u8> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

} // namespace game_testing
