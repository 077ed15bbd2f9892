// Fuzzes the story events' two readers: the bytes are an "_events.ini" read into an events
// manager (sections of any name, every class's keys, transfers, win-item and visibility
// entries), whose events' conditions are then checked as the frames check them, firing each
// ready event in turn; and the same bytes are the manager's record loaded over those events
// (i32 count, a fired flag a byte, i32 index of the current event).
//
// The events belong to the game's own investigation, headless, played by "Ann" in "Hall" beside
// the close-up "Study" and the map, so that the rooms, items and personages the entries name are
// found or not. Checks: nothing reads outside its bytes (the sanitizers); firing ends, each event
// at most once; a refused record leaves the manager as it was; a loaded one saves again into a
// record that loads into the same bytes; the events' own record saves and loads back whole.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/running_game.h"
#include "spygame/model/spy_events.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

Bytes spyEventsSaved(SaveLoadEntity& entity)
{
    SaveLoadSystem system;
    Bytes bytes;
    aByteWriter out(bytes);
    entity.SaveSelf(system, out);
    return bytes;
}

bool load(SaveLoadEntity& entity, const u8* data, std::size_t size)
{
    SaveLoadSystem system;
    aByteReader in(data, size);
    const bool loaded = entity.LoadSelf(system, in);
    check(in.position() <= size);
    return loaded;
}

struct SpyEventsSetup {
    SpyEventsSetup()
    {
        namespace fs = std::filesystem;
        for (const char* room : {"Global/GlobalMap", "Rooms/Hall", "CloseUps/Study"})
            fs::create_directories(folder.dir / "GameData/_Locations" / room);
        fs::create_directories(folder.dir / "GameData/_Investigations/Case");
        folder.write("GameData/_Locations/Global/GlobalMap/room.ini", "[Room]\nClass=GlobalMap\n");
        folder.write("GameData/_Locations/Rooms/Hall/room.ini", "[Room]\nClass=RoomBase\n");
        folder.write("GameData/_Locations/CloseUps/Study/room.ini", "[Room]\nClass=RoomBase\n");
        folder.write("GameData/_Investigations/_investigations.list", "Case\n");
        folder.write("GameData/_Investigations/Case/_rooms.list", "Hall\nStudy\nGlobalMap\n");
        folder.write("GameData/_Investigations/Case/_investigation.ini",
            "[Main]\nStartRoom=Hall\n[Personages]\nPersonagesList=Ann Bob\nStartPersonages=Ann\n");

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
        hub->PrepareLoading();
        for (int i = 0; i < 1000 && !hub->IsLoadingDone(); ++i)
            hub->LoadStep();
        running->OnResourcesLoaded();
        running->GoToMainMenu();
        running->StartFirstInvestigation();
        for (int i = 0; i < 1000 && running->GetState() != CRunningGame::kPlaying; ++i)
            running->FrameMove(0.04f);
        check(running->GetState() == CRunningGame::kPlaying);
    }
    ~SpyEventsSetup()
    {
        running.reset();
        engine.stopGui();
    }

    fuzzing::FuzzFolder folder{"spy_events"};
    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    CResLoader loader;
    CGameIni settings;
    ProfilesManager profiles{"Fuzz", folder.dir.string() + "/", folder.dir.string() + "/"};
    std::unique_ptr<CRunningGame> running;
};

SpyEventsSetup& spyEventsSetup()
{
    static SpyEventsSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SpyEventsSetup& s = spyEventsSetup();
    CSpyEventsManager manager;
    manager.SetInvestigation(&s.running->GetInvestigation());
    manager.AddEventsText({reinterpret_cast<const char*>(data), size}, "fuzz/_events.ini", "Case");

    // Each ready event fired in turn, as frames fire them: every one at most once.
    const std::size_t events = manager.GetEvents().size();
    std::size_t fired = 0;
    while (CSpyEventBase* event = manager.GetNextReadyEvent()) {
        check(!event->IsFired() && fired < events);
        event->SetFired();
        ++fired;
        manager.CurrentEventGoesToMap();
        manager.CurrentEventOpenItem();
    }

    // Saved, reset and loaded back: the same bytes.
    const Bytes record = spyEventsSaved(manager);
    check(record.size() == 8 + events);
    manager.ResetEvents();
    check(load(manager, record.data(), record.size()));
    check(spyEventsSaved(manager) == record);

    // The input as the manager's record.
    if (!load(manager, data, size)) {
        check(spyEventsSaved(manager) == record);
        return 0;
    }
    const Bytes again = spyEventsSaved(manager);
    manager.ResetEvents();
    check(load(manager, again.data(), again.size()));
    check(spyEventsSaved(manager) == again);
    for (const auto& event : manager.GetEvents()) {
        const Bytes one = spyEventsSaved(*event);
        check(one.size() == 1 && load(*event, one.data(), one.size()) && spyEventsSaved(*event) == one);
    }
    return 0;
}
