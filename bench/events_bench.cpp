// What the story events cost a frame of play: the events manager's look for the next ready event
// (GetNextReadyEvent) over 500 unfired events of which none is ready, against an empty frame, the
// same look over no events, in the same run.
//
// The events belong to the game's own investigation, headless (null twins), in the demo game's
// first investigation as a new game enters it, over the demo data in the game's home folder in
// the build tree. Their conditions are those of a story file: every event waits for the message
// panel to close, and ten events at the top have fired. Of the 500, in turn:
// - one in the current room, after a fired event, whose win items are an item of the room not
//   won ("!" form, holding) and another not won (failing);
// - one in the current room, after a fired event, whose win item holds and whose visibility item
//   ("!" form) is visible (failing);
// - one after the event just before it, which has not fired;
// - one in another room of the investigation.
// The message panel is closed first (the room's entry text is on it). x_empty is the processor
// time of a frame over that of the empty frame; allocs the allocations of a frame.
//
// The bare lookups, for scale: the same room and item lookups and flags read directly, without
// the events.
#include "allocation_count.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_file.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation.h"
#include "spygame/model/running_game.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kHome = CINDREL_HOME;
constexpr int kEvents = 500;
// Events at the top of the file that have fired.
constexpr int kFired = 10;

// The game's running game over the demo data, headless, playing its first investigation.
class HeadlessGame {
public:
    HeadlessGame()
    {
        std::filesystem::create_directories(m_dir);
        m_settings.Load(kHome + "/Game.ini");
        SetGameAliases(m_engine.files(), kHome + "/GameData/", m_settings.GetLanguage());
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        if (m_engine.startGraphics(graphics) != 0)
            throw std::runtime_error("no graphics");
        m_engine.startResources();
        GUI::Server& gui = m_engine.startGui();
        m_hub = std::make_unique<CResManager>(m_engine);
        m_loader.Init(*m_hub, gui);
        const CRunningGameServices services{gui, *m_hub, m_loader, *m_engine.graph(), nullptr, m_settings, m_profiles};
        m_running = std::make_unique<CRunningGame>(services);
        m_running->Init(nullptr);
        m_running->LoadData();
        m_hub->PrepareLoading();
        for (int i = 0; i < 10000 && !m_hub->IsLoadingDone(); ++i)
            m_hub->LoadStep();
        m_running->OnResourcesLoaded();
        m_running->GoToMainMenu();
        m_running->StartFirstInvestigation();
        for (int i = 0; i < 10000 && m_running->GetState() != CRunningGame::kPlaying; ++i)
            m_running->FrameMove(0.02f);
        if (m_running->GetState() != CRunningGame::kPlaying || !Investigation().GetCurrentRoom())
            throw std::runtime_error("the investigation is not played");
    }
    ~HeadlessGame()
    {
        m_running.reset();
        m_engine.stopGui();
        file_closeArchives();
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    CInvestigation& Investigation() { return m_running->GetInvestigation(); }
    CRoomsManager& Rooms() { return m_running->GetRoomsManager(); }

private:
    std::filesystem::path m_dir = std::filesystem::temp_directory_path() / "spygame_events_bench";
    aEngine m_engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> m_hub;
    CResLoader m_loader;
    CGameIni m_settings;
    ProfilesManager m_profiles{"Bench", m_dir.string() + "/", m_dir.string() + "/"};
    std::unique_ptr<CRunningGame> m_running;
};

HeadlessGame& game()
{
    static HeadlessGame instance;
    return instance;
}

struct ItemAt {
    std::string room, item;
};

// The items of the current room that are visible and not won, and the other rooms' names.
void survey(std::vector<ItemAt>& here, std::vector<std::string>& elsewhere)
{
    const std::string current = game().Investigation().GetCurrentRoom()->GetName();
    for (const auto& [name, room] : game().Rooms().GetRooms()) {
        if (name != current) {
            elsewhere.push_back(name);
            continue;
        }
        const CSpyItemManager& items = *room->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i)
            if (const CSpyItem* item = items.GetAt(i); item->IsVisible() && !item->IsWon())
                here.push_back({name, item->GetName()});
    }
    if (here.size() < 3 || elsewhere.empty())
        throw std::runtime_error("the current room has too few items, or there is no other room");
}

// The story: kFired events that fired, then kEvents events that wait (see the top of the file).
std::string story()
{
    std::vector<ItemAt> here;
    std::vector<std::string> elsewhere;
    survey(here, elsewhere);
    const std::string current = game().Investigation().GetCurrentRoom()->GetName();
    const auto ref = [&](int i) {
        const ItemAt& at = here[static_cast<std::size_t>(i) % here.size()];
        return at.room + ":" + at.item;
    };
    std::string text;
    for (int i = 0; i < kFired; ++i)
        text += "[ShowMessage]\nEventName=Done" + std::to_string(i) + "\nTextId=t\n";
    for (int i = 0; i < kEvents; ++i) {
        const std::string name = "Event" + std::to_string(i);
        text += "[ShowMessage]\nEventName=" + name + "\nTextId=t\nWaitCloseMessage=1\n";
        switch (i % 4) {
        case 0:
            text += "Location=" + current + "\nAfterEvents=Done" + std::to_string(i % kFired) + "\nWinItemsList=!" + ref(i) +
                    ", " + ref(i + 1) + "\n";
            break;
        case 1:
            text += "Location=" + current + "\nAfterEvents=Done" + std::to_string(i % kFired) + "\nWinItemsList=!" + ref(i) +
                    "\nVisibilityItems=!" + ref(i + 2) + "\n";
            break;
        case 2:
            text += "AfterEvents=Event" + std::to_string(i - 1) + "\nWinItemsList=" + ref(i) + "\n";
            break;
        default:
            text += "Location=" + elsewhere[static_cast<std::size_t>(i) % elsewhere.size()] + "\nWinItemsList=" + ref(i) +
                    "\n";
            break;
        }
    }
    return text;
}

void readStory(CSpyEventsManager& manager, const std::string& text)
{
    // The room's entry text would hold every event back at its first condition: it ends its slide
    // in and is closed.
    CDialogMessage& message = game().Investigation().GetPlayGui()->message;
    message.Update(1.0f);
    message.Hide();
    manager.SetInvestigation(&game().Investigation());
    manager.AddEventsText(text, "bench/_events.ini", game().Investigation().GetName());
    for (int i = 0; i < kFired; ++i)
        manager.GetEvents()[static_cast<std::size_t>(i)]->SetFired();
}

double g_emptyFrame = 0;

// Runs the frame, with its time per frame and its allocations as counters; the frame's seconds of
// processor time (as the benchmark's CPU column: the machine may be shared).
template <class Frame> double measure(benchmark::State& state, Frame&& frame)
{
    frame();
    long allocations = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        frame();
        allocations += bench_support::allocationCount() - before;
    }
    const double seconds =
        static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (g_emptyFrame > 0)
        state.counters["x_empty"] = seconds / g_emptyFrame;
    return seconds;
}

void BM_EmptyFrame(benchmark::State& state)
{
    CSpyEventsManager manager;
    manager.SetInvestigation(&game().Investigation());
    g_emptyFrame = measure(state, [&] { benchmark::DoNotOptimize(manager.GetNextReadyEvent()); });
}
BENCHMARK(BM_EmptyFrame);

void BM_UnfiredEventsFrame(benchmark::State& state)
{
    CSpyEventsManager manager;
    readStory(manager, story());
    if (manager.GetNextReadyEvent()) {
        state.SkipWithError("an event is ready");
        return;
    }
    // Past the message, every event waits at the condition the story gave it.
    if (game().Investigation().GetPlayGui()->message.IsVisible()) {
        state.SkipWithError("the message panel is up");
        return;
    }
    measure(state, [&] { benchmark::DoNotOptimize(manager.GetNextReadyEvent()); });
    state.counters["events"] = static_cast<double>(manager.GetEvents().size() - kFired);
}
BENCHMARK(BM_UnfiredEventsFrame);

// The same item lookups and flags the frame above reads, straight from the rooms manager.
void BM_BareLookups(benchmark::State& state)
{
    std::vector<ItemAt> here;
    std::vector<std::string> elsewhere;
    survey(here, elsewhere);
    // Per four events: two win items and a visibility item in the room, and the win item after a
    // failed location is never looked up; the chained event looks up nothing.
    std::vector<ItemAt> lookups;
    for (int i = 0; i < kEvents; i += 4)
        for (int k : {0, 1, 1, 3})
            lookups.push_back(here[static_cast<std::size_t>(i + k) % here.size()]);
    CRoomsManager& rooms = game().Rooms();
    measure(state, [&] {
        int holding = 0;
        for (const ItemAt& at : lookups)
            if (const CSpyItem* item = rooms.GetRoomItem(at.room, at.item))
                holding += item->IsWon() || item->IsVisible();
        benchmark::DoNotOptimize(holding);
    });
}
BENCHMARK(BM_BareLookups);

} // namespace

BENCHMARK_MAIN();
