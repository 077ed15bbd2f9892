// The album screens under test: a screen room made from data the test writes (its items and
// objects in "Global/<name>", every object an 8 x 8 picture), or the demo game's own screen;
// configured, loaded, initialised and reset as the running game does, with input, fakes of the
// rooms manager and the personages, and a play GUI whose panel has the "Clues" and "Evidences"
// buttons and the back button's holder "BackBtnPanel" (made only when a test asks for it, since
// rooms run without one in most tests).
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound_manager.h"
#include "model_fakes.h"
#include "room_files.h"
#include "saved_record.h"
#include "scene_fixture.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/scene/spy_item.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game_testing {

// A record's bytes spelled as a string (embedded zeros included).
inline std::vector<u8> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The room's members the tests set and read.
template <class Base>
class AlbumRoomOf : public Base {
public:
    using Base::Base;
    using Base::m_hoveredItem;
    using Base::m_playGui;
};

// The panel's widgets the screens use, and nothing else.
inline const char* const kAlbumPanelScript = R"(Window SpyGameInterface
{
    AreaRect  0 0 640 480
    ImageButton Clues
    {
        AreaRect  60 300 20 20
    }
    ImageButton Evidences
    {
        AreaRect  80 300 20 20
    }
    Widget BackBtnPanel
    {
        AreaRect  110 440 30 30
        Visible   0
        ImageButton Back
        {
            AreaRect  5 5 20 20
        }
    }
}
)";

template <class Room>
class AlbumFixture : public SceneTest {
protected:
    explicit AlbumFixture(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : SceneTest(video)
    {
    }

    // A screen of the test's own: "Global/<name>/" with the items list, and the objects (each
    // section's Image one of the 8 x 8 pictures named) in its language folder.
    void makeScreen(const std::string& name, const std::string& itemsIni, const std::string& objectsIni,
        const std::vector<std::string>& pictures)
    {
        SetGameAliases(test.engine.files(), dir / "GameData" + "/", "English");
        const std::string data = "GameData/_Locations/Global/" + name + "/";
        png(data + "Images/background.png", 320, 200);
        std::string list = "background.png 8888 8888\n";
        for (const std::string& picture : pictures) {
            png(data + "Images/" + picture + ".png", 8, 8);
            list += picture + ".png 8888 8888\n";
        }
        write(data + "Images/_images.list", list);
        write(data + "items.ini", itemsIni);
        write("GameData/Language/English/_Locations/Global/" + name + "/objects.ini", objectsIni);
        load(name, "[Room]\nClass=" + std::string(Room::GetClassStaticName()) + "\n");
    }

    // The demo game's screen of the name, over the game's texts, global sounds and particles.
    void loadDemoScreen(const std::string& home, const std::string& name)
    {
        logged();
        settings.Load(home + "/Game.ini");
        SetGameAliases(test.engine.files(), home + "/GameData/", settings.GetLanguage());
        hub.GetTextTable().loadFile("language:Text/Main.txt");
        hub.GetImageManager()->AddListToTask("images:Particles/_images.list", "Particles");
        hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
        hub.GetParticleManager().AddListToTask("particles:_particles.list", "");
        loadAll(hub);
        const RoomFolders folders(name, "Global/");
        load(name, "", aOptionsFile(folders.data + "room.ini"));
    }

    // A play GUI whose panel is made over the screens' widgets, handed to the room.
    CPlayGameGui& playGui()
    {
        if (!m_gui) {
            write("album_panel.agui", kAlbumPanelScript);
            services.gui->load(dir / "album_panel.agui");
            services.gui->InitializeWidgets();
            m_gui = std::make_unique<CPlayGameGui>(dialogServices, profiles);
            m_gui->panel.Create();
            m_gui->panel.Show();
            room->m_playGui = m_gui.get();
            logged();
        }
        return *m_gui;
    }

    CSpyItem& item(const std::string& name) { return *room->GetItem(name); }

    // A press of the first mouse button on the item, as the room's frame sees it.
    void click(const std::string& name)
    {
        room->m_hoveredItem = &item(name);
        test.input->mouse.buttons[0] = 0x80;
        test.engine.input()->update();
        room->OnMouse(0);
        test.input->mouse.buttons[0] = 0;
        test.engine.input()->update();
        room->m_hoveredItem = nullptr;
    }

    // The lines logged since the last look, but for the mixer's note that the machine has no
    // audio device (the screens play their click sounds).
    Lines loggedBesidesTheMixer()
    {
        Lines lines;
        for (std::string& line : logged())
            if (line != "aSound. Initialization failed, forcing no sound!")
                lines.push_back(std::move(line));
        return lines;
    }

    std::vector<u8> saved() { return savedRecord(*room); }
    // Loads the bytes into the room; true when they were read whole.
    bool reload(const std::vector<u8>& bytes)
    {
        aByteReader in(bytes.data(), bytes.size());
        SaveLoadSystem system;
        return room->LoadSelf(system, in) && in.remaining() == 0;
    }

    // Configures the screen again from its folder (Configure unloads it first), has the hub load
    // what it queued and initialises it, as the rooms manager starts a room over; not reset.
    void configureAgain() { configure(m_name, m_roomIni); }

    aInputServer* startedInput()
    {
        test.engine.startInput();
        return test.engine.input();
    }

    CGameIni settings;
    CRoomServices roomServices{services, settings, startedInput()};
    FakeRoomsManager rooms{roomServices};
    FakePersonages personages;
    CDialogServices dialogServices{*services.gui, hub, test.engine.input()};
    ProfilesManager profiles{"AlbumTest", dir / "user" + "/", dir / "saves" + "/"};
    // The GUI outlives the room that points at it.
    std::unique_ptr<CPlayGameGui> m_gui;
    std::unique_ptr<Room> room;

private:
    void load(const std::string& name, const std::string& iniText, aOptionsFile roomIni = {})
    {
        if (!iniText.empty())
            roomIni.loadText(iniText.c_str(), static_cast<u32>(iniText.size()), "room.ini");
        room = std::make_unique<Room>(roomServices);
        room->Attach(&rooms, &personages, nullptr);
        configure(name, roomIni);
        room->Reset();
        personages.current = &personages.byName["Orvek"];
    }
    void configure(const std::string& name, const aOptionsFile& roomIni)
    {
        m_name = name;
        m_roomIni = roomIni;
        const RoomFolders folders(name, "Global/");
        room->Configure(name, folders.data, "gamedata:_Investigations/Case/" + name + "/", folders.language, roomIni);
        loadAll(hub);
        room->Init(nullptr, nullptr);
        rooms.rooms[name] = room->GetItemManager();
    }

    std::string m_name;
    aOptionsFile m_roomIni;
};

} // namespace game_testing
