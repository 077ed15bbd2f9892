// cindrel_room_driver: a test driver that plays the demo investigation's workshop and its
// cuckoo-clock close-up as the investigation will drive them, until the investigation model
// exists. It starts like the game program (settings, aliases, window, input, sound, the
// resource hub, the shared resources, the play screen's scripts and play GUI), has the rooms
// manager make the screen rooms and the investigation's rooms from its list, loads them through
// the hub, and then each frame updates the play GUI and the current room and answers the room's
// moments of play: a pick done goes into the inventory, a close-up opens over the room, the
// panel's back button, a door back ("_BACK") or Escape leaves it again. The personage's item
// scripts are a table below; its inventory is drawn as a row of icons in the panel's inventory
// area.
//
// Every change of a room's state is logged ("Driver: <room> state <from> -> <to>"), as are the
// inventory's items and the rooms entered, so end-to-end tests can follow a replayed session
// (OX3K_INPUT_PLAYBACK, OX3K_FIXED_DT; Print Screen saves a screenshot). The run ends when the
// input log ends or after kLongestRun frames.
#include "model_fakes.h"
#include "ox3k/app/a_application.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_timer.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/base/shared_resources.h"
#include "spygame/interface/play_gui.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kLongestFrame = 0.04f;
constexpr int kLongestRun = 3000;
constexpr int kEscape = 0x01;
// The width of an inventory cell.
constexpr float kInventoryCell = 44;
const std::string kInvestigation = "StoppedClock";

const std::string kInvestigationFolder = "gamedata:_Investigations/StoppedClock/";
constexpr const char* kScreenRooms[] = {"GlobalMap", "InvCards", "InvDockets"};

class RoomDriver final : public aApplication {
public:
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        m_settings.Load("home:Game.ini");
        SetGameAliases(getFileServer(), "home:GameData/", m_settings.GetLanguage());
        m_profiles = std::make_unique<ProfilesManager>(getName(), getUserDataFolder(), getSaveFolder());
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        graphics.fullscreen = false;
        if (const u32 error = engine().startGraphics(graphics); error != 0)
            return static_cast<int>(error);
        if (!CreateInputServer())
            return 1;
        engine().startSound();
        engine().startResources();
        m_hub = std::make_unique<CResManager>(engine());
        engine().locale().loadFile("language:Text/Main.txt");
        GUI::Server& gui = engine().startGui();

        QueueSharedResources(*m_hub, false);
        loadQueued();
        // The loading screen's script first, for the fonts the play screen's scripts share; its
        // window stays hidden.
        for (const char* script : {"gui:LoadingScreen.agui", "gui:index.agui"}) {
            gui.load(script);
            gui.InitializeWidgets();
        }
        if (GUI::Widget* loading = gui.GetRoot()->GetChild("LoadingScreen", true))
            loading->SetVisible(false);
        m_dialogServices = std::make_unique<CDialogServices>(CDialogServices{gui, *m_hub, engine().input()});
        m_playGui = std::make_unique<CMarnothPlayGameGui>(*m_dialogServices, *m_profiles);
        m_playGui->Create();
        m_playGui->panel.Show();

        // The rooms' objects take their click threshold from the settings read above.
        m_sceneServices = std::make_unique<CSceneServices>(CSceneServices{*m_hub, *engine().graph(), &gui});
        m_roomServices = std::make_unique<CRoomServices>(*m_sceneServices, m_settings, engine().input());
        m_roomsManager = std::make_unique<CRoomsManager>(*m_roomServices);
        m_roomsManager->SetContext(&m_personages, m_playGui.get());
        writeScripts();
        // As the game starts: the screen rooms whose folders the data has, then the
        // investigation's rooms from its list.
        for (const char* screen : kScreenRooms) {
            const std::string folder = std::string("gamedata:_Locations/Global/") + screen + "/";
            if (file_isDirExist(folder))
                m_roomsManager->AddRoom(screen, folder);
        }
        m_roomsManager->LoadRooms(kInvestigationFolder, kInvestigation);
        loadQueued();
        for (const char* screen : kScreenRooms) {
            if (m_roomsManager->RoomExists(screen))
                m_roomsManager->InitRoom(screen, nullptr, nullptr);
        }
        m_roomsManager->InitRooms(kInvestigationFolder, nullptr, nullptr);
        for (const auto& [roomName, room] : m_roomsManager->GetRooms())
            room->Reset();
        // The inventory strip lies in the panel's inventory area, where the picks fly to.
        orvek().inventory.area = m_playGui->panel.GetInventoryArea();
        // A session may start on another screen, such as the location map.
        const char* start = std::getenv("OX3K_DRIVER_START");
        enter(start && *start ? start : "ClockShop");
        m_frameClock.reset();
        return 0;
    }

    int Update() override
    {
        float dt = m_frameClock.getSeconds();
        m_frameClock.reset();
        if (dt > kLongestFrame)
            dt = kLongestFrame;
        if (++m_frames > kLongestRun)
            return -1;
        m_playGui->Update(dt);
        const bool back = m_playGui->panel.GetState() == CDialogSpyGamePanel::ResultBack
            || engine().input()->keyState(kEscape) == 2;
        if (back && m_under) {
            leaveCloseUp();
            return 0;
        }
        // The panel's Map button leads from a room to the location map.
        if (m_playGui->panel.GetState() == CDialogSpyGamePanel::ResultMap && !m_under
            && m_roomsManager->RoomExists("GlobalMap") && m_current->GetName() != "GlobalMap") {
            switchTo("GlobalMap");
            return 0;
        }
        const i32 before = m_current->GetState();
        const RoomState state = m_current->Update(dt, false);
        logState(*m_current, before);
        switch (state) {
        case kRoomPickDone:
            m_current->PutPickedItemToInventory();
            logState(*m_current, kRoomPickDone);
            break;
        case kRoomZoomRoomClicked: {
            const std::string target = m_current->GetZoomRoomTarget();
            logState(*m_current, kRoomZoomRoomClicked);
            m_under = m_current;
            enter(target);
            break;
        }
        case kRoomDoorClicked: {
            const std::string target = m_current->GetDoorTarget();
            logState(*m_current, kRoomDoorClicked);
            a_log("Driver: the door leads to '%s'", target.c_str());
            if (target == "_BACK" && m_under)
                leaveCloseUp();
            else if (!m_under && m_roomsManager->RoomExists(target))
                switchTo(target);
            break;
        }
        default:
            break;
        }
        const std::vector<CSpyItem*>& items = orvek().inventory.items;
        for (std::size_t i = m_inventoryLogged; i < items.size(); ++i)
            a_log("Driver: inventory gets %s", items[i]->GetName().c_str());
        m_inventoryLogged = items.size();
        return 0;
    }

    int Render() override
    {
        aGraphServer& graph = *engine().graph();
        if (graph.beginScene()) {
            if (m_under)
                m_under->Draw();
            m_current->Draw();
            m_playGui->Draw();
            drawInventory();
            m_current->DrawPickEffects();
            m_current->DrawCursorItem();
            graph.endScene();
        }
        return 0;
    }

    int Shutdown() override
    {
        m_roomsManager.reset();
        m_playGui.reset();
        m_roomServices.reset();
        m_sceneServices.reset();
        m_dialogServices.reset();
        m_hub.reset();
        m_profiles.reset();
        return aApplication::Shutdown();
    }

private:
    void loadQueued()
    {
        m_hub->PrepareLoading();
        while (!m_hub->IsLoadingDone())
            m_hub->LoadStep();
        m_hub->ClearTasks();
    }

    game_testing::FakePersonage& orvek() { return m_personages.byName["Orvek"]; }

    // The inventory strip: the items' icons in a row from the area's corner.
    void drawInventory()
    {
        const aRect16 area = orvek().inventory.area;
        float x = area.x;
        for (CSpyItem* item : orvek().inventory.items) {
            item->SetPosition(x, area.y, false);
            item->DrawIcon();
            x += kInventoryCell;
        }
    }

    // The demo investigation's item scripts, as its personage will hold them.
    void writeScripts()
    {
        game_testing::FakePersonage& orvek = this->orvek();
        m_personages.current = &orvek;
        using Script = game_testing::FakePersonage::Script;
        orvek.scripts["BRASS_KEY"] = Script{true, false, "brass_key_about", "", "", "", {"DRAWER", "ClockShop"}};
        orvek.scripts["OIL_CAN"] = Script{true, false, "", "", "", "", {"CUCKOO", "ClockShop"}};
        orvek.scripts["CUCKOO"] = Script{false, true, "", "", "", "", {"CUCKOO", "ClockShop"}};
        orvek.scripts["DRAWER"] = Script{false, true, "", "", "", "", {"DRAWER", "ClockShop"}};
        orvek.scripts["POCKET_WATCH"] = Script{true, false, "", "", "", "", {"NONE", ""}};
        orvek.scripts["SPECTACLES"] = Script{true, false, "", "", "", "", {"NONE", ""}};
        orvek.scripts["GEARS"] = Script{true, false, "", "", "", "", {"NONE", ""}};
        orvek.scripts["CUCKOO_DOOR"] = Script{false, true, "", "", "", "", {"CUCKOO_DOOR", "CuckooClock"}};
        orvek.scripts["HIDDEN_NOTE"] = Script{true, false, "hidden_note_name", "", "", "", {}};
        orvek.scripts["BACK"] = Script{false, true, "", "", "", "", {"BACK", "CuckooClock"}};
        // The location map: the workshop and, in the old town, its yard are open to Dr. Orvek;
        // the cuckoo clock is closed. The old town's badge gets its target from the map.
        orvek.scripts["CLOCKSHOP"] = Script{false, true, "", "", "", "", {"ONESELF", ""}};
        orvek.scripts["WORKSHOP_YARD"] = Script{false, true, "", "", "", "", {"ONESELF", ""}};
        orvek.scripts["CUCKOOCLOCK"] = Script{false, false, "", "", "", "", {"NONE", ""}};
        orvek.scripts["OLD_TOWN"] = Script{};
        orvek.scripts["OLD_TOWN_CLOSE"] = Script{};
    }

    void enter(const std::string& name)
    {
        if (!m_roomsManager->RoomExists(name)) {
            a_log("Driver: no room '%s'", name.c_str());
            return;
        }
        m_current = m_roomsManager->GetRoom(name);
        const i32 before = m_current->GetState();
        m_current->Enter(kInvestigation, nullptr);
        m_playGui->panel.SetBackButtonVisible(m_under != nullptr);
        a_log("Driver: entered %s", name.c_str());
        logState(*m_current, before);
    }

    // The current room is left for another (not a close-up over it).
    void switchTo(const std::string& name)
    {
        const i32 before = m_current->GetState();
        m_current->Leave();
        logState(*m_current, before);
        enter(name);
    }

    void leaveCloseUp()
    {
        const i32 before = m_current->GetState();
        m_current->Leave();
        logState(*m_current, before);
        CRoomBase* under = m_under;
        m_under = nullptr;
        m_current = under;
        const i32 underBefore = m_current->GetState();
        m_current->Enter(kInvestigation, nullptr);
        m_playGui->panel.SetBackButtonVisible(false);
        a_log("Driver: back in %s", m_current->GetName().c_str());
        logState(*m_current, underBefore);
    }

    static void logState(CBaseRoomBase& room, i32 before)
    {
        if (room.GetState() != before)
            a_log("Driver: %s state %d -> %d", room.GetName().c_str(), before, room.GetState());
    }

    CGameIni m_settings;
    std::unique_ptr<ProfilesManager> m_profiles;
    std::unique_ptr<CResManager> m_hub;
    std::unique_ptr<CDialogServices> m_dialogServices;
    std::unique_ptr<CMarnothPlayGameGui> m_playGui;
    std::unique_ptr<CSceneServices> m_sceneServices;
    std::unique_ptr<CRoomServices> m_roomServices;
    std::unique_ptr<CRoomsManager> m_roomsManager;
    game_testing::FakePersonages m_personages;
    std::size_t m_inventoryLogged = 0;
    CRoomBase* m_current = nullptr;
    CRoomBase* m_under = nullptr;
    aTimer m_frameClock;
    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    auto driver = std::make_unique<RoomDriver>();
    const int exitCode = a_run_application(*driver, "Cindrel", "Pellumbra", argc, argv);
    driver.reset();
    return exitCode;
}
