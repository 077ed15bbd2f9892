// Fuzzes the running game's two records in a save: the "<SpyMain>" payload (the current
// investigation's name and a NUL) and the game's investigation's ("Investigation : <name>": i32
// state, i32 saved state, the map-return room + NUL, the current room + NUL, u8 map-enabled
// flag, u32 count of stacked rooms, then each name + NUL; the clock's four float32; u8
// multi-click warned, u8 optional-puzzle tip pending, i16 click limit, f32 click window, f32
// penalty, u32 count of rooms without find lists, then each name + NUL; the special-info store:
// u32 room count, per room its name, u32 pair count and the pairs' key and value, each + NUL).
// The first byte is the length of the "<SpyMain>" payload that follows it; the bytes after that
// are the investigation's payload.
//
// The running game is the game's own, headless, playing an investigation of two rooms ("Hall"
// and the close-up "Study") beside the map ("GlobalMap"), so that the names of the record find
// a room or not. The investigation's record is loaded as a continue loads it, after a restart.
// Checks: nothing reads outside its bytes (the sanitizers); only a failed reader fails a load;
// a refused record leaves its object as it was; a loaded one leaves the investigation ready to be
// entered (state 4) or in a state play goes on from, in a room the rooms manager holds (or, in
// the in-game menu, over such a state), every stacked room and every room without find lists
// one the manager holds, no click counted, the clicks' window and penalty numbers; it saves again
// into a record that loads into the same record; and the investigation is then played as the
// running game plays it (entered or resumed from the menu, frames, drawn, every stacked room
// gone back through) without touching a room that is not there.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/running_game.h"
#include "spygame/rooms/room_base.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

constexpr float kDt = 0.04f;

using fuzzing::check;

Bytes saved(SaveLoadEntity& entity)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    entity.SaveSelf(system, out);
    return bytes;
}

// The game data: the map, an investigation "Case" of two rooms starting in "Hall", played by
// "Ann".
void writeGameData(const fuzzing::FuzzFolder& folder)
{
    std::filesystem::create_directories(folder.dir / "GameData/_Locations/Global/GlobalMap");
    std::filesystem::create_directories(folder.dir / "GameData/_Locations/Rooms/Hall");
    std::filesystem::create_directories(folder.dir / "GameData/_Locations/CloseUps/Study");
    std::filesystem::create_directories(folder.dir / "GameData/_Investigations/Case");
    folder.write("GameData/_Locations/Global/GlobalMap/room.ini", "[Room]\nClass=GlobalMap\n");
    folder.write("GameData/_Locations/Rooms/Hall/room.ini", "[Room]\nClass=RoomBase\n");
    folder.write("GameData/_Locations/CloseUps/Study/room.ini", "[Room]\nClass=RoomBase\n");
    folder.write("GameData/_Investigations/_investigations.list", "Case\n");
    folder.write("GameData/_Investigations/Case/_rooms.list", "Hall\nStudy\n");
    folder.write("GameData/_Investigations/Case/_investigation.ini",
        "[Main]\nStartRoom=Hall\n[Personages]\nStartPersonages=Ann\n");
}

struct Setup {
    Setup()
    {
        writeGameData(folder);
        SetGameAliases(engine.files(), folder.dir.string() + "/GameData/", "English");
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        check(engine.startGraphics(graphics) == 0);
        engine.startResources();
        GUI::Server& gui = engine.startGui();
        hub = std::make_unique<CResManager>(engine);
        loader.Init(*hub, gui);
        const CRunningGameServices services{gui, *hub, loader, *engine.graph(), nullptr, settings, profiles};
        running = std::make_unique<CRunningGame>(services);
        running->Init(nullptr);
        running->LoadData();
        loadQueued();
        running->OnResourcesLoaded();
        running->GoToMainMenu();
        running->StartFirstInvestigation();
        for (int i = 0; i < 1000 && running->GetState() != CRunningGame::kPlaying; ++i)
            running->FrameMove(kDt);
        check(running->GetState() == CRunningGame::kPlaying);
        check(running->GetRoomsManager().GetRooms().size() == 3);
    }
    ~Setup()
    {
        running.reset();
        engine.stopGui();
    }

    void loadQueued()
    {
        hub->PrepareLoading();
        for (int i = 0; i < 1000 && !hub->IsLoadingDone(); ++i)
            hub->LoadStep();
    }

    fuzzing::FuzzFolder folder{"model_records"};
    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    CResLoader loader;
    CGameIni settings;
    ProfilesManager profiles{"Fuzz", folder.dir.string() + "/", folder.dir.string() + "/"};
    std::unique_ptr<CRunningGame> running;
};

Setup& setup()
{
    static Setup instance;
    return instance;
}

// A room the rooms manager holds.
bool held(CRoomsManager& rooms, const CBaseRoomBase* room)
{
    const auto& all = rooms.GetRooms();
    return std::any_of(all.begin(), all.end(), [room](const auto& entry) { return entry.second.get() == room; });
}

bool resumable(int state)
{
    return state == kInvInRoom || state == kInvEvidenceRoom || state == kInvCardRoom || state == kInvOnMap ||
           state == kInvFinished;
}

// What a loaded investigation must be: ready to be entered, or in a state play goes on from in a
// room of the manager; every stacked room one of the manager's.
void checkLoaded(CInvestigation& investigation, CRoomsManager& rooms)
{
    for (const CBaseRoomBase* room : investigation.GetRoomStack())
        check(room && held(rooms, room));
    CBaseRoomBase* current = investigation.GetCurrentRoom();
    check(!current || held(rooms, current));
    const int state = investigation.GetState();
    if (state == kInvReady)
        return;
    const int resumed = state == kInvInGameMenu ? investigation.GetSavedState() : state;
    check(resumable(resumed));
    check(resumed == kInvFinished || current);
}

// What the game's own fields must be once loaded: its rooms without find lists the manager's,
// no click counted, the clicks' seconds numbers.
void checkGameFields(CInvestigation& investigation, CRoomsManager& rooms)
{
    auto& game = dynamic_cast<CMarnothInvestigation&>(investigation);
    for (const CBaseRoomBase* room : game.GetNoISpyRooms())
        check(room && held(rooms, room));
    check(game.GetClickCount() == 0 && game.GetClickTimer() == 0);
    check(std::isfinite(game.GetClickWindow()) && std::isfinite(game.GetPenalty()));
}

void loadSpyMain(CRunningGame& running, const u8* data, std::size_t size)
{
    SaveLoadSystem system;
    const std::string before = running.GetCurrentInvestigationName();
    aByteReader in(data, size);
    const bool loaded = running.LoadSelf(system, in);
    check(in.position() <= size);
    check(loaded == !in.failed());
    if (!loaded) {
        check(running.GetCurrentInvestigationName() == before);
        return;
    }
    // The name up to the first NUL, which ends it; saved again, the same bytes.
    const std::string name = running.GetCurrentInvestigationName();
    check(in.position() == name.size() + 1);
    check(std::memchr(data, 0, size) == data + name.size());
    const Bytes again = saved(running);
    check(again == Bytes(data, data + in.position()));
    // Back to the investigation played, for the next input.
    Bytes played(before.begin(), before.end());
    played.push_back(0);
    aByteReader back(played.data(), played.size());
    check(running.LoadSelf(system, back));
}

void loadInvestigation(CRunningGame& running, const u8* data, std::size_t size)
{
    CInvestigation& investigation = running.GetInvestigation();
    CRoomsManager& rooms = running.GetRoomsManager();
    SaveLoadSystem system;
    investigation.Restart(false);
    const Bytes before = saved(investigation);
    aByteReader in(data, size);
    const bool loaded = investigation.LoadSelf(system, in);
    check(in.position() <= size);
    // Bytes cut short always refuse the record; whole bytes may hold what it cannot take (a
    // clock time that is not a number).
    check(!in.failed() || !loaded);
    if (!loaded) {
        check(saved(investigation) == before);
        return;
    }
    checkLoaded(investigation, rooms);
    checkGameFields(investigation, rooms);

    // Saved again, it loads into the same record.
    const Bytes after = saved(investigation);
    investigation.Restart(false);
    aByteReader back(after.data(), after.size());
    check(investigation.LoadSelf(system, back) && back.remaining() == 0);
    check(saved(investigation) == after);
    checkLoaded(investigation, rooms);

    // Played as the running game goes on from a continue.
    if (investigation.GetState() == kInvReady)
        investigation.Entry();
    else if (investigation.GetState() == kInvInGameMenu)
        investigation.ResumeFromMenu();
    aGraphServer& graph = *setup().engine.graph();
    for (int frame = 0; frame < 2; ++frame) {
        investigation.FrameMove(kDt);
        if (graph.beginScene()) {
            investigation.Render();
            graph.endScene();
        }
    }
    for (std::size_t stacked = investigation.GetRoomStack().size() + 1; stacked > 0; --stacked)
        investigation.GoBack();
    check(investigation.GetRoomStack().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Setup& s = setup();
    const std::size_t spyMain = std::min<std::size_t>(data[0], size - 1);
    loadSpyMain(*s.running, data + 1, spyMain);
    loadInvestigation(*s.running, data + 1 + spyMain, size - 1 - spyMain);
    return 0;
}
