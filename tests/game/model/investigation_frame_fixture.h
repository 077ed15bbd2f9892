// The investigation's frame over rooms whose reports the test scripts: the demo game's play
// screen (its GUI scripts and pictures) at 1024 x 768 on the null twins, and a small game-data
// tree of the test's own beside it, whose rooms the rooms manager makes from two puzzle class
// slots filled with scripted rooms. Each scripted room reports what the test tells it (a door, a
// close-up, a flying or a finished pick), hands out the targets and the item the test gives it,
// and writes what the investigation asks of it into one shared journal.
//
// The investigations (under "gamedata:_Investigations/"):
//   Case  start room Hall; rooms Hall, Study, Desk and Safe (close-ups, 200 x 100), the map
//         GlobalMap, the evidence room InvDockets (whose clue pictures are BOX.jng and CUP1.jng)
//         and the card room InvCards (whose card pictures are the same two)
//   Bare  the same without the map and the card room
// Every room has the items BOX and the I-spy group CUPS (CUP1, CUP2). The personage is Orvek, of
// a fake cast whose item scripts are the test's, unless the test gives the game's own
// personages. Both album rooms start opened (not locked) unless the test asks for them locked,
// as a new game has them. The tips are the demo's and the album rooms' introductions.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_options_file.h"
#include "image_writer.h"
#include "model_fakes.h"
#include "play_screen.h"
#include "room_files.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/room_classes.h"
#include "spygame/rooms/rooms_manager.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace frame_testing {

using Names = std::vector<std::string>;

// The game's home folder in the build tree, filled by the cindrel_demo_data target.
inline const std::string kDemoHome = CINDREL_HOME;
// The slots the scripted rooms take: plain rooms, the card room and the evidence room (real
// albums underneath).
inline constexpr const char* kRoomClass = room_class::kBustsRoom;
inline constexpr const char* kCardsClass = room_class::kHedgeMaze;
inline constexpr const char* kDocketsClass = room_class::kCuckoosRoom;
// A close-up small enough to be framed over the room it was opened from.
inline constexpr u16 kCloseUpWidth = 200;
inline constexpr u16 kCloseUpHeight = 100;

// What the investigation asked of the scripted rooms, in order: "<room> Enter", "Leave",
// "Put" (PutPickedItemToInventory), "Solve", "Hint".
inline Names& journal()
{
    static Names calls;
    return calls;
}

// What a scripted room reports and what it was handed.
struct RoomScript {
    virtual ~RoomScript() = default;
    // The state the next unpaused update reports and keeps (0: none; the room stays as it is).
    int next = 0;
    // The door's or close-up's target.
    std::string target;
    CSpyItem* picked = nullptr;
    u16 width = CInvestigation::kPlayWidth;
    u16 height = CInvestigation::kPlayHeight;
    bool hintable = true;
    int updates = 0;
    int pausedUpdates = 0;
    // Where the room writes its name when it is drawn (one list for every room, in order).
    Names* drawn = nullptr;
    // The class name the room gives; empty: its slot's.
    std::string className;

    virtual void SetSolveEnabled(bool on) = 0;
    virtual CBaseRoomBase& Room() = 0;
};

template <class Base>
class ScriptedRoom final : public Base, public RoomScript {
public:
    using Base::Base;

    std::string GetClassName() const override
    {
        if (!className.empty())
            return className;
        if constexpr (std::is_same_v<Base, CInvCards>)
            return kCardsClass;
        else if constexpr (std::is_same_v<Base, CInvDockets>)
            return kDocketsClass;
        else
            return kRoomClass;
    }
    void Enter(const std::string&, CSpyItem*) override
    {
        note("Enter");
        this->m_state = kRoomEntered;
    }
    void Leave() override
    {
        note("Leave");
        this->m_state = kRoomIdle;
    }
    RoomState Update(float, bool paused) override
    {
        ++(paused ? pausedUpdates : updates);
        if (!paused && next != 0) {
            this->m_state = next;
            next = 0;
        }
        return static_cast<RoomState>(this->m_state);
    }
    // As the contract's: asking for the target leaves the room.
    std::string GetDoorTarget() override
    {
        Leave();
        return target;
    }
    std::string GetZoomRoomTarget() override
    {
        Leave();
        return target;
    }
    CSpyItem* GetPickedItem() override { return picked; }
    void PutPickedItemToInventory() override
    {
        note("Put");
        this->m_state = kRoomEntered;
    }
    void Solve() override { note("Solve"); }
    void ShowHint() override { note("Hint"); }
    bool CanShowHint() override { return hintable; }
    u16 GetWidth() const override { return width; }
    u16 GetHeight() const override { return height; }
    void Draw() override
    {
        if (drawn)
            drawn->push_back(this->GetName());
    }
    void SetSolveEnabled(bool on) override { this->m_properties.m_solveEnabled = on; }
    CBaseRoomBase& Room() override { return *this; }

private:
    void note(const char* what) { journal().push_back(this->GetName() + " " + what); }
};

template <class Room>
std::unique_ptr<CRoomBase> makeScripted(const CRoomServices& services)
{
    return std::make_unique<Room>(services);
}

// The story events' answers for the dialogs they open.
class FakeEvents final : public CInvestigationEvents {
public:
    void SetInvestigation(CInvestigation*) override {}
    void AddEvents(const std::string&, const std::string&) override {}
    void ResetEvents() override {}
    void Clear() override {}
    bool CurrentEventGoesToMap() const override { return goesToMap; }
    std::string CurrentEventOpenItem() const override { return openItem; }
    CSpyEventBase* GetNextReadyEvent() override { return nullptr; }
    CSpyEventBase* GetCurrentEvent() const override { return nullptr; }
    bool LoadSelf(SaveLoadSystem&, aByteReader&) override { return true; }
    void SaveSelf(SaveLoadSystem&, aByteWriter&) override {}

    bool goesToMap = false;
    std::string openItem;
};

// Tip triggers that show one tip (or the personages' help) when told to.
class FakeTips final : public CInvestigationTipEvents {
public:
    void Init(CPlayGameGui* playGui, CInvestigation*) override { gui = playGui; }
    void Reset() override {}
    bool Update(float) override
    {
        if (!show)
            return false;
        show = false;
        if (helpPers)
            gui->helpPers.Show();
        else
            gui->ShowTip("inventory", -1, -1, u"a tip");
        return true;
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader&) override { return true; }
    void SaveSelf(SaveLoadSystem&, aByteWriter&) override {}

    CPlayGameGui* gui = nullptr;
    bool show = false;
    bool helpPers = false;
};

// One personage, Orvek, whose item scripts the test writes, and any others a test names.
class FakeCast final : public CInvestigationPersonages {
public:
    void CreatePersonages(aOptionsFile&, CPlayGameGui&, CRoomsManager&) override {}
    void LoadLocationAI(const std::string&, const std::string&) override {}
    bool LoadPersonagesAI(const std::string&, const std::string&, std::size_t&, const std::function<bool()>&) override
    {
        return true;
    }
    void Restart(bool) override {}
    void Clear() override { current = nullptr; }
    const std::vector<std::string>& GetActiveList() const override { return active; }
    void SelectPersonage(const std::string& name) override
    {
        current = GetPersonage(name);
        currentName = current ? name : "";
    }
    bool AddActivePersonage(const std::string& name) override
    {
        if (!GetPersonage(name))
            return false;
        if (std::find(active.begin(), active.end(), name) == active.end())
            active.push_back(name);
        return true;
    }
    bool RemoveActivePersonage(const std::string& name) override
    {
        const auto found = std::find(active.begin(), active.end(), name);
        if (found == active.end())
            return false;
        active.erase(found);
        return true;
    }
    std::string GetCurrentName() const override { return currentName; }
    std::string GetInvestigationTask() override { return "inv_task"; }
    CPersonageInventory* GetCurrentInventory() override { return inventory; }
    CPersonage* GetCurrentPersonage() override { return current; }
    CPersonage* GetPersonage(const std::string& name) override
    {
        if (name == "Orvek")
            return &orvek;
        if (name == "Mira")
            return &mira;
        const auto found = others.find(name);
        return found == others.end() ? nullptr : found->second;
    }
    bool LoadSelf(SaveLoadSystem&, aByteReader&) override { return true; }
    void SaveSelf(SaveLoadSystem&, aByteWriter&) override {}

    // Orvek plays; Mira is listed but not active until a story event brings her in.
    game_testing::FakePersonage orvek;
    game_testing::FakePersonage mira;
    // More personages the investigation knows by name (none of them active).
    std::map<std::string, CPersonage*> others;
    CPersonage* current = nullptr;
    std::string currentName;
    // The strip the investigation works, whoever plays; none unless a test gives one.
    CPersonageInventory* inventory = nullptr;
    std::vector<std::string> active{"Orvek"};
};

// The game's investigation with its protected parts in reach, and its story events counted:
// each FireNextEvent fires (true) exactly while `fires` is set; with `realEvents` the events of
// the investigation's "_events.ini" fire.
class FrameInvestigation final : public CMarnothInvestigation {
public:
    using CMarnothInvestigation::CMarnothInvestigation;

    bool FireNextEvent() override
    {
        ++fired;
        return realEvents ? CMarnothInvestigation::FireNextEvent() : fires;
    }
    // A dialog opened as the story events open theirs.
    bool Open(CDialogBase& dialog, int state, const char* name) { return OpenDialog(dialog, state, name); }
    // A state that waits without a dialog of its own (the banner, the comic pages).
    void Await(int state)
    {
        m_savedState = m_state;
        m_state = state;
    }
    void UseSounds(aSound* zoomIn, aSound* zoomOut)
    {
        m_zoomInSound = zoomIn;
        m_zoomOutSound = zoomOut;
    }
    void UseGameSounds(aSound* dialog, aSound* multiClick, aSound* timeOut)
    {
        m_dialogSound = dialog;
        m_multiClickSound = multiClick;
        m_timeOutSound = timeOut;
    }
    void DisableMap() { m_mapEnabled = 0; }
    void Identify(CSpyItem* item) { m_identifiedItem = item; }
    CSpyItem* Identified() const { return m_identifiedItem; }
    std::vector<CBaseRoomBase*>& Stack() { return m_roomStack; }
    // The help pages asked for, in order (the running game would open them).
    void OpenHelp(int startPage) override { helpPages.push_back(startPage); }

    int fired = 0;
    std::vector<int> helpPages;
    bool fires = false;
    bool realEvents = false;
};

class InvestigationFrameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.04f;

    // What a test reads into the GUI before the play screen's scripts, given the test's folder:
    // its fonts keep their names whatever the demo's scripts define.
    using OwnGui = std::function<void(const std::string& folder, GUI::Server& gui)>;

    // On the null video by default; TestVideo::Offscreen for tests that read drawn pixels back.
    explicit InvestigationFrameFixture(
        testing_support::TestVideo video = testing_support::TestVideo::Null, const OwnGui& ownGui = {})
        : test(video)
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error(video == testing_support::TestVideo::Offscreen
                    ? "the graph server did not start: drawing tests run with SDL_VIDEODRIVER=offscreen"
                    : "the graph server did not start");
        test.engine.startSound();
        test.engine.startResources();
        test.engine.startInput();
        gui = &test.engine.startGui();
        hub = std::make_unique<CResManager>(test.engine);
        dialogServices = std::make_unique<CDialogServices>(CDialogServices{*gui, *hub, test.engine.input()});
        roomServices = std::make_unique<CRoomServices>(CSceneServices{*hub, test.graph(), gui, 6}, settings, test.engine.input());
        services = std::make_unique<CInvestigationServices>(
            CInvestigationServices{*hub, *gui, settings, profiles, test.engine.input(), 1024});
        makeHome();
        settings.Load(home + "/Game.ini");
        game_testing::loadPlayScreenResources(test.engine, home);
        if (ownGui)
            ownGui(dir.path(), *gui);
        game_testing::readPlayScreenScripts(*gui);
        std::filesystem::create_directories(dir / "user");
        profiles.Load();
        testing_support::writeFile(dir / "in.wav", testing_support::wavBytes(22050, 2205));
        for (auto* sound : {&zoomIn, &zoomOut, &entrySound, &backSound, &dialogSound, &multiClickSound, &timeOutSound})
            *sound = std::make_unique<aSound>(*test.engine.mixer(), dir / "in.wav", 1.0f);
        CRoomsManager::RegisterRoomClass(kRoomClass, makeScripted<ScriptedRoom<CRoomBase>>);
        CRoomsManager::RegisterRoomClass(kCardsClass, makeScripted<ScriptedRoom<CInvCards>>);
        CRoomsManager::RegisterRoomClass(kDocketsClass, makeScripted<ScriptedRoom<CInvDockets>>);
        journal().clear();
    }
    ~InvestigationFrameFixture() override
    {
        investigation.reset();
        rooms.reset();
        playGui.reset();
        // The windows a test took away go back to the tree, which deletes them.
        for (GUI::Widget* window : detached)
            gui->GetRoot()->AddChild(window);
        CRoomsManager::RegisterRoomClass(kRoomClass, nullptr);
        CRoomsManager::RegisterRoomClass(kCardsClass, nullptr);
        CRoomsManager::RegisterRoomClass(kDocketsClass, nullptr);
        file_closeArchives();
    }

    // The investigation loaded, built, restarted and entered (in Hall), with the GUI windows
    // named taken out of the tree first (their dialogs then cannot be shown).
    void start(const std::string& name = "Case", const Names& missingWindows = {})
    {
        for (const std::string& window : missingWindows) {
            GUI::Widget* found = gui->GetRoot()->GetChild(window, true);
            if (!found)
                throw std::runtime_error("no window " + window);
            found->GetParent()->RemoveChild(found);
            detached.push_back(found);
        }
        playGui = std::make_unique<CMarnothPlayGameGui>(*dialogServices, profiles);
        playGui->Create();
        rooms = std::make_unique<CRoomsManager>(*roomServices);
        rooms->SetContext(personages, playGui.get());
        auto ownEvents = realEvents ? nullptr : std::make_unique<FakeEvents>();
        auto ownTips = realTips ? nullptr : std::make_unique<FakeTips>();
        events = ownEvents.get();
        tips = ownTips.get();
        if (realEvents)
            testing_support::writeFile(made("GameData/_Investigations/" + name + "/_events.ini"), eventsText);
        investigation = std::make_unique<FrameInvestigation>(*services, std::move(ownEvents), std::move(ownTips));
        investigation->realEvents = realEvents;
        investigation->Init(playGui.get(), rooms.get(), personages);
        investigation->Load("gamedata:_Investigations/", name);
        game_testing::loadAll(*hub);
        investigation->Build();
        if (!lockedAlbums) {
            if (auto* cards = dynamic_cast<CInvCards*>(investigation->GetCardRoom()))
                cards->m_albumEmpty = false;
            if (auto* dockets = dynamic_cast<CInvDockets*>(investigation->GetEvidenceRoom()))
                dockets->m_albumEmpty = false;
        }
        investigation->Restart(false);
        investigation->Entry();
        // The story's first events may already have left the room.
        if (!realEvents && investigation->GetState() != kInvInRoom)
            throw std::runtime_error("the investigation did not enter its start room");
        investigation->UseSounds(zoomIn.get(), zoomOut.get());
        investigation->UseGameSounds(dialogSound.get(), multiClickSound.get(), timeOutSound.get());
        for (const auto& [roomName, room] : rooms->GetRooms()) {
            if (auto* scripted = dynamic_cast<RoomScript*>(room.get()))
                scripted->drawn = &drawn;
        }
        journal().clear();
        logged();
    }

    CInvestigation& inv() { return *investigation; }
    FrameInvestigation& game() { return *investigation; }
    RoomScript& script(const std::string& room)
    {
        auto* found = dynamic_cast<RoomScript*>(rooms->FindRoom(room));
        if (!found)
            throw std::runtime_error("no scripted room " + room);
        return *found;
    }
    CSpyItem* item(const std::string& room, const std::string& name) { return rooms->FindRoom(room)->GetItem(name); }
    std::string current() { return inv().GetCurrentRoom() ? inv().GetCurrentRoom()->GetName() : "<none>"; }
    Names stack()
    {
        Names names;
        for (const CBaseRoomBase* room : inv().GetRoomStack())
            names.push_back(room->GetName());
        return names;
    }
    CDialogSpyGamePanel& panel() { return playGui->panel; }
    bool blockVisible() { return panel().GetBlockWidget() && panel().GetBlockWidget()->IsVisible(); }
    // A sound played since it was last stopped.
    static bool played(const std::unique_ptr<aSound>& sound) { return sound->getChannel() != -1; }
    void stopSounds()
    {
        for (auto* sound : {&zoomIn, &zoomOut, &entrySound, &backSound, &dialogSound, &multiClickSound, &timeOutSound})
            (*sound)->stop();
    }

    // One frame as the running game runs it: the mouse, the input read, the investigation's
    // frame and its drawing.
    int frame(float dt = kDt)
    {
        test.input->mouse.buttons[0] = leftDown ? 0x80 : 0;
        test.input->cursorX = mouseX;
        test.input->cursorY = mouseY;
        test.engine.input()->update();
        const int state = investigation->FrameMove(dt);
        if (test.graph().beginScene()) {
            investigation->Render();
            test.graph().endScene();
        }
        return state;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }
    GUI::Widget& widget(const std::string& window, const std::string& name)
    {
        GUI::Widget* holder = gui->GetRoot()->GetChild(window, true);
        GUI::Widget* found = holder ? holder->GetChild(name, true) : nullptr;
        if (!found)
            throw std::runtime_error("no widget " + name + " in " + window);
        return *found;
    }
    // The left button pressed over the widget's centre (a frame at rest there first); release()
    // ends the click in a frame of its own.
    void press(const GUI::Widget& target)
    {
        mouseX = target.GetAbsoluteX() + target.GetWidth() / 2;
        mouseY = target.GetAbsoluteY() + target.GetHeight() / 2;
        leftDown = false;
        frame();
        leftDown = true;
        frame();
    }
    void release()
    {
        leftDown = false;
        frame();
    }
    void click(const std::string& window, const std::string& name)
    {
        press(widget(window, name));
        release();
    }
    void clickPanel(const std::string& button) { click("SpyGameInterface", button); }

    // The messages logged since the last call.
    Names logged() { return testing_support::newLogMessages(dir / "test.log", m_seen); }
    static int count(const Names& lines, const std::string& part)
    {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test;
    GUI::Server* gui = nullptr;
    std::unique_ptr<CResManager> hub;
    std::string home = dir / "home";
    CGameIni settings;
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "user/"};
    std::unique_ptr<aSound> zoomIn, zoomOut, entrySound, backSound, dialogSound, multiClickSound, timeOutSound;
    FakeCast cast;
    // The personages the investigation and its rooms work with: the fake cast, unless a test
    // gives them the game's own before start.
    CInvestigationPersonages* personages = &cast;
    // Made once the engine runs; they outlive what is made with them.
    std::unique_ptr<CDialogServices> dialogServices;
    std::unique_ptr<CRoomServices> roomServices;
    std::unique_ptr<CInvestigationServices> services;
    std::unique_ptr<CMarnothPlayGameGui> playGui;
    std::unique_ptr<CRoomsManager> rooms;
    std::unique_ptr<FrameInvestigation> investigation;
    // Null with realEvents: the investigation reads eventsText as its "_events.ini".
    FakeEvents* events = nullptr;
    bool realEvents = false;
    std::string eventsText;
    // Null with realTips: the investigation's own tip triggers run.
    FakeTips* tips = nullptr;
    bool realTips = false;
    // The album rooms as a new game has them: locked until their first card or docket.
    bool lockedAlbums = false;
    Names drawn;
    std::vector<GUI::Widget*> detached;
    int mouseX = 0, mouseY = 0;
    bool leftDown = false;

    // The file's path under the home folder, its folders made.
    std::string made(const std::string& relative)
    {
        const std::filesystem::path path = std::filesystem::path(home) / relative;
        std::filesystem::create_directories(path.parent_path());
        return path.string();
    }

    // A room's data of the given class slot, with the items BOX and CUPS.
    void writeRoom(const std::string& category, const std::string& name, const char* classKey)
    {
        const std::string data = "GameData/_Locations/" + category + name + "/";
        testing_support::writeFile(made(data + "room.ini"), "[Room]\nClass=" + std::string(classKey) + "\n");
        const std::vector<u32> pixels(16 * 16, 0xFF808080);
        testing_support::writeFile(made(data + "Images/background.png"), ox3k_tools::encodePng(16, 16, pixels.data()));
        testing_support::writeFile(made(data + "Images/_images.list"), "background.png 8888 8888\n");
        testing_support::writeFile(made(data + "items.ini"), "[BOX]\nObject=box\n[CUPS]\nObject=cup1 cup2\n");
        std::string objects = "[back]\nClass=image\nImage=background\nX=0\nY=0\n";
        for (const char* object : {"box", "cup1", "cup2"})
            objects += "[" + std::string(object) + "]\nClass=image\nImage=background\nX=2\nY=3\n";
        testing_support::writeFile(
            made("GameData/Language/" + settingsLanguage() + "/_Locations/" + category + name + "/objects.ini"), objects);
    }

private:
    // The home folder: the demo game's settings and data (linked), with the test's own rooms
    // and investigations in place of the demo's.
    void makeHome()
    {
        namespace fs = std::filesystem;
        const fs::path demo = kDemoHome;
        const fs::path own = home;
        fs::create_directories(own / "GameData/Language");
        fs::create_symlink(demo / "Game.ini", own / "Game.ini");
        linkAllBut(demo / "GameData", own / "GameData", {"Language", "_Locations", "_Investigations", "tips.ini"});
        // The demo's tips, and the album rooms' introductions.
        testing_support::writeFile(made("GameData/tips.ini"),
            testing_support::readFile(demo / "GameData/tips.ini").value_or("") +
                "\n[card_room_intro]\nLevelsCount = 1\n[evidence_room_intro]\nLevelsCount = 1\n");
        for (const auto& language : fs::directory_iterator(demo / "GameData/Language"))
            linkAllBut(language.path(), own / "GameData/Language" / language.path().filename(), {"_Locations"});

        for (const char* room : {"Hall", "Study", "Desk", "Safe"})
            writeRoom("Rooms/", room, kRoomClass);
        writeRoom("Global/", "GlobalMap", kRoomClass);
        writeRoom("Global/", "InvCards", kCardsClass);
        writeRoom("Global/", "InvDockets", kDocketsClass);
        for (const char* card : {"BOX", "CUP1"}) {
            const std::vector<u32> pixels(6 * 4, 0xFF8040C0);
            for (const char* album : {"InvCards/Images/InvCards/", "InvDockets/Images/Clues/"})
                testing_support::writeFile(made("GameData/_Locations/Global/" + std::string(album) + card + ".jng"),
                    ox3k_tools::encodeJng(6, 4, pixels.data(), false));
        }
        writeInvestigation("Case", "Hall\nStudy\nDesk\nSafe\nGlobalMap\nInvDockets\nInvCards\n");
        writeInvestigation("Bare", "Hall\nStudy\nDesk\nSafe\nInvDockets\n");
    }
    static void linkAllBut(const std::filesystem::path& from, const std::filesystem::path& to, const Names& skipped)
    {
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (std::find(skipped.begin(), skipped.end(), name) == skipped.end())
                std::filesystem::create_symlink(entry.path(), to / name);
        }
    }
    void writeInvestigation(const std::string& name, const std::string& roomList)
    {
        const std::string folder = "GameData/_Investigations/" + name + "/";
        testing_support::writeFile(made(folder + "_investigation.ini"), "[Main]\nStartRoom=Hall\n");
        testing_support::writeFile(made(folder + "_rooms.list"), roomList);
    }
    static std::string settingsLanguage()
    {
        const aOptionsFile demoSettings(kDemoHome + "/Game.ini");
        return demoSettings.getValue("Other", "Language");
    }

    std::size_t m_seen = 0;
};

} // namespace frame_testing
