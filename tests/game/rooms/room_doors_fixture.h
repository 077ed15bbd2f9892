// A loaded and reset hall for the tests of doors, leaving, hints, tasks and solving: items of
// every kind the room tells apart, the personage Orvek (current) whose scripts the test writes,
// a probe room that opens the contract's members and records the messages it shows and the
// picks it is asked for, the input server, and a play GUI whose panel has Orvek's notepad.
//
// The hall (320 x 200, room coordinates = screen coordinates), items in drawing order, each an
// 8 x 8 box unless said otherwise:
//   HALL_BACK  the background's own item
//   LAMP, BELL, DRUM                  plain items at x 10, 30, 50
//   DOOR       "Door" to "Kitchen"    x 100
//   ZOOM       "ZoomRoom" to "Desk"   x 120
//   KEY        inventory item, stays in the inventory when used     x 140
//   CUP        I-spy item             x 160
//   VASE, CLOCK                       x 180, 200
//   SAFE       KEY is used on it      x 220
//   COIN       inventory item         x 240
//   CHEST      COIN is used on it     x 260
//   BIG        120 x 160 at (100, 20)
// Sounds: the entry sound "knock" and "show_hint" of the hall, "show_hint" also global (so the
// hall's must win). Images: "star" (5 x 5 white) in the global group.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_bytes.h"
#include "model_fakes.h"
#include "room_files.h"
#include "saved_record.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {

// The contract's members, opened; what the room shows and asks for through its table, recorded.
class DoorsProbeRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::DrawHintStar;
    using CBaseRoomBase::m_doorTarget;
    using CBaseRoomBase::m_flyingPicks;
    using CBaseRoomBase::m_hintedItems;
    using CBaseRoomBase::m_hintItem;
    using CBaseRoomBase::m_hintTime;
    using CBaseRoomBase::m_hoveredItem;
    using CBaseRoomBase::m_itemsToFind;
    using CBaseRoomBase::m_personage;
    using CBaseRoomBase::m_pickAnim3;
    using CBaseRoomBase::m_pickedItem;
    using CBaseRoomBase::m_properties;

    // One call the room made through its table, with the state it was made in.
    struct Call {
        std::string what;
        std::string item;
        i32 state = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };

    void ShowMessage(const std::string& key) override
    {
        messages.push_back(key);
        CBaseRoomBase::ShowMessage(key);
    }
    bool PickItem(CSpyItem* item, bool animate) override
    {
        tableCalls.push_back({animate ? "PickItem animated" : "PickItem", item ? item->GetName() : "", m_state});
        return forwardPicks && CBaseRoomBase::PickItem(item, animate);
    }
    void PutPickedItemToInventory() override
    {
        tableCalls.push_back({"PutPickedItemToInventory", m_pickedItem ? m_pickedItem->GetName() : "", m_state});
        CBaseRoomBase::PutPickedItemToInventory();
    }
    void UpdateTasks() override
    {
        tableCalls.push_back({"UpdateTasks", "", m_state});
        CBaseRoomBase::UpdateTasks();
    }
    bool PickAutoItem() override
    {
        tableCalls.push_back({"PickAutoItem", "", m_state});
        return CBaseRoomBase::PickAutoItem();
    }

    // The calls of one kind, in order.
    std::vector<Call> callsOf(const std::string& what) const
    {
        std::vector<Call> out;
        for (const Call& call : tableCalls)
            if (call.what == what)
                out.push_back(call);
        return out;
    }

    std::vector<std::string> messages;
    std::vector<Call> tableCalls;
    // False: PickItem is only recorded, so a test sees what its caller asks for and nothing
    // of what a pick does.
    bool forwardPicks = true;
};

inline constexpr const char* kHallNotepadScript = R"(Window SpyGameInterface
{
    AreaRect  0 0 640 480
    StaticImage GamePanel
    {
        AreaRect  0 0 100 480
        Widget PersonagesNotepads
        {
            AreaRect  2 60 96 200
            StaticImage Orvek
            {
                AreaRect  0 0 96 200
                StaticText text
                {
                    AreaRect  4 4 88 60
                }
                StaticText text2
                {
                    AreaRect  4 100 88 60
                }
            }
        }
    }
    StaticImage BlockWidget
    {
        AreaRect  0 0 100 480
    }
}
)";

class RoomDoorsTest : public SceneTest {
protected:
    explicit RoomDoorsTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : SceneTest(video)
    {
        write("Game.ini", "[Graphics]\nHiColor=1\nVSync=0\nShowFPS=0\nFullScr=0\n[Other]\nLanguage=English\n"
                          "SplashScrEnabled=0\n[Sound]\nAmbient=0\nMusic=0\n");
        settings.Load(dir / "Game.ini");
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");

        const std::string data = "GameData/_Locations/Rooms/Hall/";
        const std::string language = "GameData/Language/English/_Locations/Rooms/Hall/";
        png(data + "Images/background.png", 320, 200);
        png(data + "Images/box.png", 8, 8);
        png(data + "Images/big.png", 120, 160);
        write(data + "Images/_images.list", "background.png 8888 8888\nbox.png 8888 8888\nbig.png 8888 8888\n");
        wav(data + "Sounds/knock.wav", 2205);
        wav(data + "Sounds/show_hint.wav", 2205);
        write(data + "Sounds/_sounds.list", "knock.wav 1\nshow_hint.wav 1\n");

        struct Item {
            const char* name;
            int x;
            const char* keys;
        };
        const Item items[] = {
            {"lamp", 10, ""},
            {"bell", 30, ""},
            {"drum", 50, ""},
            {"door", 100, "Class=Door\nUseRoom=Kitchen\n"},
            {"zoom", 120, "Class=ZoomRoom\nUseRoom=Desk\n"},
            {"key", 140, "IsQuestItem=Inventory\nNotVanishOnApply=1\n"},
            {"cup", 160, "IsISpyItem=1\n"},
            {"vase", 180, ""},
            {"clock", 200, ""},
            {"safe", 220, "UsedItem=KEY\n"},
            {"coin", 240, "IsQuestItem=Inventory\n"},
            {"chest", 260, "UsedItem=COIN\n"},
        };
        std::string objects = "[hall_back]\nClass=image\nImage=background\n";
        std::string itemsIni;
        for (const Item& item : items) {
            objects += std::string("[") + item.name + "]\nClass=image\nImage=box\nX=" + std::to_string(item.x) + "\nY=40\n";
            std::string upper = item.name;
            for (char& c : upper)
                c = static_cast<char>(c - 'a' + 'A');
            itemsIni += "[" + upper + "]\nObject=" + item.name + "\n" + item.keys;
        }
        objects += "[big]\nClass=image\nImage=big\nX=100\nY=20\n";
        itemsIni += "[BIG]\nObject=big\n";
        write(language + "objects.ini", objects);
        write(data + "items.ini", itemsIni);
        write(language + "room.txt", "task_room = \"search the hall\"\ntask_opt = \"also the cellar\"\n");

        wav("GameData/Sounds/show_hint.wav", 2205);
        hub.GetSoundManager()->LoadFile(dir / "GameData/Sounds/", "show_hint.wav 1", "");
        std::vector<u32> white(25, 0xFFFFFFFF);
        write("GameData/Images/star.png", ox3k_tools::encodePng(5, 5, white.data()));
        hub.GetImageManager()->LoadFile(dir / "GameData/Images/", "star.png 8888 8888", "");

        personages.current = &orvek();
        room = std::make_unique<DoorsProbeRoom>(roomServices);
        room->Attach(&rooms, &personages, nullptr);
        room->Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
            "language:_Locations/Rooms/Hall/", ini("[Room]\nClass=RoomBase\nSoundOnEntry=knock\n"));
        loadAll(hub);
        room->AfterLoadInit(nullptr, nullptr);
        room->Reset();
        // Unlocks what nothing keeps locked.
        room->GetItemManager()->UpdateAll(0);
        logged();
    }

    static aOptionsFile ini(const std::string& text)
    {
        aOptionsFile file;
        file.loadText(text.c_str(), static_cast<u32>(text.size()), "room.ini");
        return file;
    }

    FakePersonage& orvek() { return personages.byName["Orvek"]; }
    CSpyItem& item(const std::string& name)
    {
        CSpyItem* found = room->GetItem(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The room entered and the calls it made so far forgotten.
    void enter()
    {
        room->Enter("Case", nullptr);
        room->tableCalls.clear();
        room->messages.clear();
        orvek().calls.clear();
    }
    // The personage's calls of one kind ("OnClickAtFocusedItem LAMP", ...), in order.
    std::vector<std::string> personageCalls(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& call : personages.byName.at("Orvek").calls)
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }
    // The item's flash mode, as its saved record keeps it.
    static i32 flashMode(CSpyItem& item)
    {
        const std::vector<u8> bytes = savedRecord(item);
        aByteReader in(bytes.data(), bytes.size());
        u8 skipped = 0;
        for (int i = 0; i < 6; ++i)
            in.readU8(skipped);
        i32 mode = -1;
        in.readI32(mode);
        return mode;
    }

    // A play GUI whose panel shows Orvek's notepad, handed to the room.
    CPlayGameGui& attachPlayGui()
    {
        write("hall.agui", kHallNotepadScript);
        GUI::Server& gui = *services.gui;
        gui.load(dir / "hall.agui");
        gui.InitializeWidgets();
        profiles = std::make_unique<ProfilesManager>("Test", dir / "user", dir / "saves");
        playGui = std::make_unique<CPlayGameGui>(dialogServices, *profiles);
        playGui->panel.Create();
        playGui->panel.SetPersonage("Orvek");
        // Attach takes the GUI only from a new room: a second room, made the same way.
        room = std::make_unique<DoorsProbeRoom>(roomServices);
        room->Attach(&rooms, &personages, playGui.get());
        room->Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
            "language:_Locations/Rooms/Hall/", ini("[Room]\nClass=RoomBase\n"));
        loadAll(hub);
        room->AfterLoadInit(nullptr, nullptr);
        room->Reset();
        room->GetItemManager()->UpdateAll(0);
        return *playGui;
    }

    aInputServer* startInput()
    {
        test.engine.startInput();
        return test.engine.input();
    }

    aInputServer* input{startInput()};
    CGameIni settings;
    CRoomServices roomServices{services, settings, input};
    CDialogServices dialogServices{*services.gui, hub, input};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    std::unique_ptr<ProfilesManager> profiles;
    std::unique_ptr<CPlayGameGui> playGui;
    std::unique_ptr<DoorsProbeRoom> room;
};

} // namespace game_testing
