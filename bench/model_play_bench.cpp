// How long the main menu's Play takes to bring the game on screen, against the game's own start
// to its main menu in the same run: the game's top-level screens (CGame) with the game's own
// running game over the demo game's data, headless (null video and audio, no window), its
// frames run back to back at a fixed frame time, each updated and drawn as the application
// does; the loading time-sliced on the real clock, as in the game.
// - baseline: from CGame's start to the end of its first main-menu frame (the loading screen,
//   the shared resources, the menu built);
// - Play without a save: from the click on Play in the main menu to the end of the first frame
//   that draws the investigation's first room (its loading screen, its rooms loaded, the entry);
// - Play with a save (a continue): the same, the game continued from the save a game left
//   before (the same loading, then the save's records read into the investigation).
// Each run is a new engine and game, made and taken to the state the run starts from without
// being timed; the engine's own start is not the game's and is left out.
//
// Last, every hidden-item list of the demo investigation drawn anew, against the sorting of the
// rooms' items alone, in the investigation once it is played (ordinary timed iterations).
//
// Each of the first three benchmarks is seven repetitions of one run, reported as their
// aggregates: the figure is the median ("_median"). x_menu_start is each run against the median
// of the baseline's runs, so its median is the ratio of the two medians.
//
// And one frame of play in a room of 300 items: the investigation's frame while a room is played
// (FrameMove, then Render: the room, then the play GUI with the heads-up panel, its find list and
// the personage's inventory strip) against the room's own frame alone (its Update taking input,
// and its Draw) in the same game, the same room and the same items; each frame with the input
// read, the scene begun, the batch flushed and the scene ended, as the application runs it. The
// demo game's first room is filled up to 300 items with copies of one of its hidden items spread
// over it, and the mouse crosses the room without a press. The pair runs on the offscreen driver,
// reporting the CPU time of the whole process as the other drawing benchmarks do, and again on
// the null video system, whose device only batches: the CPU side alone. Each reports the
// allocations of a warm frame, the driver's included on the offscreen driver.
//
// And the same pair in that room as the demo game has it, a timed room: the whole frame of play
// with the panel's clock running down, the tip events looked at, the find list and the inventory
// strip shown, against the room's own Update and Draw; the clock wound back to its whole time
// before each run, and the seconds it ran reported.
//
// And the memory the whole game holds case by case (BM_MemoryCaseByCase): the pictures alive,
// their bytes and the resident memory in the first case, the second, and the first again after
// the end; the first case played again must hold what it held the first time.
#include "address_sanitizer.h"
#include "allocation_count.h"
#include "bench_runs.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation.h"
#include "spygame/model/inventory.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personages_roster.h"
#include "spygame/model/running_game.h"
#include "spygame/program/game.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "tutorial_tips.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::string kHome = CINDREL_HOME;
constexpr float kDt = 0.02f;
// More frames than any way to a first frame takes.
constexpr int kPatience = 5000;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

// One engine of null twins (or with SDL's video) with the game's aliases, its settings and a
// player, and the game.
class GameRun {
public:
    // The player's save folder holds a copy of the file, when one is given. The null video
    // draws nothing; SDL's video draws on the driver of SDL_VIDEODRIVER.
    explicit GameRun(const std::string& save = {}, testing_support::TestVideo video = testing_support::TestVideo::Null)
        : m_test(video)
    {
        std::filesystem::create_directories(m_dir / "user");
        m_settings.Load(kHome + "/Game.ini");
        SetGameAliases(m_test.engine.files(), kHome + "/GameData/", m_settings.GetLanguage());
        m_test.engine.locale().loadFile("language:Text/Main.txt");
        m_settings.SplashScrEnabled = false;
        m_settings.FastStart = false;
        m_profiles.CreateProfile("Ann Lee");
        m_profiles.TakeSelected();
        m_profiles.Current().fullScreen = false;
        if (!save.empty())
            std::filesystem::copy_file(save, SaveFile());
    }
    ~GameRun()
    {
        m_game.reset();
        file_closeArchives();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The game made and started; then frames until its main menu's first frame is drawn.
    bool StartToMainMenu()
    {
        const CGameServices services{m_gui, m_hub, m_test.graph(), m_test.engine.input(), m_test.engine.mixer(),
            m_settings, m_profiles};
        m_game = std::make_unique<CGame>(services, [this, services](CResLoader& loader) {
            const CRunningGameServices running{
                m_gui, m_hub, loader, services.graph, services.input, m_settings, m_profiles};
            return std::make_unique<CRunningGame>(running);
        });
        m_game->Start();
        for (int i = 0; i < kPatience && m_game->GetState() != CGame::kMainMenu; ++i)
            Frame();
        return m_game->GetState() == CGame::kMainMenu;
    }
    // The main menu's Play clicked; then frames until the first one that draws the
    // investigation in play.
    bool PlayToFirstFrame()
    {
        GUI::Widget* play = m_gui.GetRoot()->GetChild("MainMenu", true)->GetChild("Play", true);
        GUI::WidgetEventArgs args;
        args.window = play;
        play->LaunchEvent("Click", args);
        for (int i = 0; i < kPatience; ++i) {
            Frame();
            if (Running().GetState() == CRunningGame::kPlaying)
                return true;
        }
        return false;
    }
    // One frame as the application runs it: the input read, the update, the drawing.
    void Frame()
    {
        m_test.engine.input()->update();
        m_game->Update(kDt);
        aGraphServer& graph = m_test.graph();
        if (graph.beginScene()) {
            m_game->Render();
            graph.endScene();
        }
    }

    CRunningGame& Running() { return dynamic_cast<CRunningGame&>(m_game->GetRunningGame()); }
    testing_support::TestEngine& Test() { return m_test; }
    std::string SaveFile() const { return m_profiles.GetSaveFileName(m_profiles.Current()); }

private:
    GUI::Server& StartEngine()
    {
        m_test.startGraphics(1024, 768);
        m_test.engine.startSound();
        m_test.engine.startResources();
        m_test.engine.startInput();
        return m_test.engine.startGui();
    }

    testing_support::TempDir m_dir;
    testing_support::TestEngine m_test;
    GUI::Server& m_gui{StartEngine()};
    CResManager m_hub{m_test.engine};
    CGameIni m_settings;
    ProfilesManager m_profiles{"Cindrel", m_dir / "user/", m_dir / "user/"};
    std::unique_ptr<CGame> m_game;
};

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The baseline's runs, for the ratios (the baseline, all its repetitions, runs first).
std::vector<double> g_menuRuns;

void report(benchmark::State& state, double seconds)
{
    state.SetIterationTime(seconds);
    if (!g_menuRuns.empty())
        state.counters["x_menu_start"] = seconds / bench_support::median(g_menuRuns);
}

void BM_MainMenuStartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        GameRun run;
        const auto start = Clock::now();
        if (!run.StartToMainMenu()) {
            state.SkipWithError("the game did not reach its main menu");
            return;
        }
        const double seconds = since(start);
        state.SetIterationTime(seconds);
        g_menuRuns.push_back(seconds);
    }
}
BENCHMARK(BM_MainMenuStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

// Play from the main menu to the first frame of play, in a fresh game over the save (none: a
// new game); the running game must enter the investigation in the mode given.
void timePlay(benchmark::State& state, const std::string& save, int mode, const char* refusal)
{
    for (auto _ : state) {
        GameRun run(save);
        if (!run.StartToMainMenu()) {
            state.SkipWithError("the game did not reach its main menu");
            return;
        }
        const auto start = Clock::now();
        const bool played = run.PlayToFirstFrame();
        const double seconds = since(start);
        if (!played || run.Running().GetEnterMode() != mode) {
            state.SkipWithError(refusal);
            return;
        }
        report(state, seconds);
    }
}

void BM_PlayToFirstRoomFrame(benchmark::State& state)
{
    timePlay(state, {}, CRunningGame::kNewGame, "Play did not start a new game");
}
BENCHMARK(BM_PlayToFirstRoomFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

// A save of the first investigation in play, made once by a game of its own.
const std::string& savedGame()
{
    static const auto saved = [] {
        auto dir = std::make_unique<testing_support::TempDir>();
        const std::string copy = *dir / "game.save";
        GameRun run;
        if (run.StartToMainMenu() && run.PlayToFirstFrame() && run.Running().SaveGame())
            std::filesystem::copy_file(run.SaveFile(), copy);
        return std::pair{std::move(dir), copy};
    }();
    return saved.second;
}

void BM_ContinueToFirstFrame(benchmark::State& state)
{
    const std::string& save = savedGame();
    if (!std::filesystem::exists(save)) {
        state.SkipWithError("no game to continue: it could not be saved");
        return;
    }
    timePlay(state, save, CRunningGame::kContinueGame, "Play did not continue the saved game");
}
BENCHMARK(BM_ContinueToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

// Every hidden-item list of the demo investigation drawn for its personages, as a restart does
// (the rooms' items sorted into buckets, then each personage's lists drawn), against the sorting
// alone in the same game: what the draws add to touching every room's items.
// The work, timed over and over in the demo investigation once it is played.
template <typename Work> void inPlayedDemo(benchmark::State& state, Work work)
{
    GameRun run;
    auto* roster = run.StartToMainMenu() && run.PlayToFirstFrame()
        ? dynamic_cast<CPersonagesRoster*>(&run.Running().GetPersonages())
        : nullptr;
    if (!roster) {
        state.SkipWithError("the investigation was not entered");
        return;
    }
    for (auto _ : state)
        work(*roster);
    state.counters["personages"] = static_cast<double>(roster->GetPersonages().size());
}

void BM_DemoEveryFindList(benchmark::State& state)
{
    inPlayedDemo(state, [](CPersonagesRoster& roster) { roster.Restart(false); });
}
BENCHMARK(BM_DemoEveryFindList)->Unit(benchmark::kMicrosecond);

void BM_DemoBucketsOnly(benchmark::State& state)
{
    inPlayedDemo(state, [](CPersonagesRoster& roster) { roster.ResetRoomItemGroups(true); });
}
BENCHMARK(BM_DemoBucketsOnly)->Unit(benchmark::kMicrosecond);

// The pictures alive in the whole process (the managers' and any other), their textures'
// bytes and the bytes of the CPU copies they keep; and the process's resident memory, in MB.
struct HeldMemory {
    double pictures = 0, textureMB = 0, cpuCopyMB = 0, residentMB = 0;
};

HeldMemory heldMemory()
{
    HeldMemory held;
    for (const aImage::SharedData* data : aImage::ms_SharedList) {
        ++held.pictures;
        held.textureMB += 4.0 * data->base.textureWidth * data->base.textureHeight / 1048576.0;
        if (const platform::Texture* texture = data->base.texture.get(); texture && texture->pixels())
            held.cpuCopyMB += static_cast<double>(texture->pitch()) * texture->height() / 1048576.0;
    }
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    held.residentMB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
    return held;
}

void reportHeld(benchmark::State& state, const std::string& when, const HeldMemory& held)
{
    state.counters[when + "_pictures"] = held.pictures;
    state.counters[when + "_texture_MB"] = held.textureMB;
    state.counters[when + "_cpu_copy_MB"] = held.cpuCopyMB;
    state.counters[when + "_rss_MB"] = held.residentMB;
}

// The memory a whole game holds, case by case: the pictures alive and the resident memory in
// the first case's first room, in the second case's, and in the first case's again after the
// end (a new game), each case entered as the game enters it after the one before it. What the
// game holds goes with the case played, not with how long it was played: the first case holds
// the same pictures the second time as the first, and (unsanitized) goes back to about the
// resident memory it had then, or the benchmark stops with an error. The resident memory of a
// sanitized build counts its allocator's quarantine too.
void BM_MemoryCaseByCase(benchmark::State& state)
{
    // The puzzle rooms too, as the game's program has them made.
    RegisterPuzzleRooms();
    for (auto _ : state) {
        GameRun run;
        if (!run.StartToMainMenu() || !run.PlayToFirstFrame()) {
            state.SkipWithError("the first investigation was not entered");
            return;
        }
        CRunningGame& running = run.Running();
        const auto play = [&run, &running] {
            for (int i = 0; i < kPatience && running.GetState() != CRunningGame::kPlaying; ++i)
                run.Frame();
            return running.GetState() == CRunningGame::kPlaying &&
                game_testing::closeTheTips(running, [&run] { run.Frame(); });
        };
        if (!play()) {
            state.SkipWithError("the first investigation was not played");
            return;
        }
        const HeldMemory first = heldMemory();
        if (!running.NextInvestigation() || !play()) {
            state.SkipWithError("the second investigation was not played");
            return;
        }
        const HeldMemory second = heldMemory();
        while (running.NextInvestigation()) {
            if (!play()) {
                state.SkipWithError("a later investigation was not played");
                return;
            }
        }
        running.StartFirstInvestigation();
        if (!play()) {
            state.SkipWithError("the first investigation was not played again");
            return;
        }
        const HeldMemory again = heldMemory();
        reportHeld(state, "first", first);
        reportHeld(state, "second", second);
        reportHeld(state, "first_again", again);
        if (again.pictures != first.pictures || again.textureMB != first.textureMB) {
            state.SkipWithError("the first investigation played again holds other pictures than the first time");
            return;
        }
#if !defined(OX3K_ADDRESS_SANITIZER)
        // Most of what the second case took goes back to the system with it: the first case
        // again holds at most a quarter of the difference more than the first time (or of the
        // first case's own size, where the second took little more). The sanitizer's allocator
        // keeps what was freed in quarantine, so there only the pictures count.
        const double allowance = std::max(second.residentMB - first.residentMB, first.residentMB) / 4;
        if (again.residentMB > first.residentMB + allowance) {
            state.SkipWithError("the process holds much of the second case's memory back in the first case");
            return;
        }
#endif
    }
}
BENCHMARK(BM_MemoryCaseByCase)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of play in a room of 300 items (see the top of the file).
constexpr std::size_t kRoomItems = 300;
// Frames run before the timing: the rooms hand the personage his items, the textures reach the
// device and every buffer of the frame has grown.
constexpr int kWarmFrames = 300;

// The demo game's first room in play, filled up to the number of items given (0: as the demo
// has it), drawn on the video given.
class PlayedRoom {
public:
    PlayedRoom(testing_support::TestVideo video, std::size_t items) : m_run({}, video), m_items(items)
    {
        if (!m_run.StartToMainMenu() || !m_run.PlayToFirstFrame()) {
            refusal = "the investigation was not entered";
            return;
        }
        investigation = &m_run.Running().GetInvestigation();
        room = investigation->GetCurrentRoom();
        inventory = m_run.Running().GetPersonages().GetCurrentInventory();
        if (!room || !inventory) {
            refusal = "no room or no personage in play";
            return;
        }
        // The rooms hand the personage his items in the first frames of play.
        for (int i = 0; i < kWarmFrames && inventory->GetCount() == 0; ++i)
            m_run.Frame();
        // A new game's tutorial tips come up as the room is entered; the player closes them.
        if (!game_testing::closeTheTips(m_run.Running(), [this] { m_run.Frame(); })) {
            refusal = "the tutorial tips kept coming";
            return;
        }
        if (m_items > 0 && !Fill()) {
            refusal = "the room has no hidden item to copy";
            return;
        }
        // The personage's text on entering the room shows in the message panel for its first 30
        // seconds; the frame is timed as it is after them, with the panel and the strip.
        m_run.Running().GetPlayGui().message.Hide();
        for (int i = 0; i < bench_support::warmFrames(kWarmFrames); ++i) {
            InvestigationFrame(i);
            RoomFrame(i);
        }
        const CDialogSpyGamePanel& panel = m_run.Running().GetPlayGui().panel;
        if (investigation->GetState() != kInvInRoom || !panel.IsVisible() || !panel.inventoryOn ||
            panel.currentInventory != inventory || inventory->GetCount() == 0 ||
            m_run.Running().GetPlayGui().message.IsVisible()) {
            refusal = "the room is not played with the panel and the inventory strip shown";
            return;
        }
        ready = true;
    }

    // Where the mouse is in frame n: somewhere over the room, on an item or between them.
    void MoveMouse(long n)
    {
        const aVector2 offset = room->GetOffset();
        platform::FakeInputDevices& mouse = *m_run.Test().input;
        mouse.cursorX = static_cast<int>(offset.x) + static_cast<int>((n * 37) % room->GetWidth());
        mouse.cursorY = static_cast<int>(offset.y) + static_cast<int>((n * 53) % room->GetHeight());
    }
    // One frame as the application runs it (the mouse moved and read, the scene begun, flushed
    // and ended), with the investigation's frame, or the room's alone, in place of the game's.
    void InvestigationFrame(long n)
    {
        Frame(n, [this] {
            investigation->FrameMove(kDt);
            investigation->Render();
        });
    }
    void RoomFrame(long n)
    {
        Frame(n, [this] {
            room->Update(kDt, false);
            room->Draw();
        });
    }
    platform::RenderDevice& Device() { return m_run.Test().graph().device(); }

    bool ready = false;
    std::string refusal;
    CInvestigation* investigation = nullptr;
    CBaseRoomBase* room = nullptr;
    CPersonageInventory* inventory = nullptr;

private:
    // Copies of the room's first hidden item on show, spread over the room, until it holds 300.
    bool Fill()
    {
        CSpyItemManager& items = *room->GetItemManager();
        const CSpyItem* source = nullptr;
        for (std::size_t i = 0; i < items.GetCount() && !source; ++i) {
            const CSpyItem* item = items.GetAt(i);
            if (item->IsISpyItem() && item->IsVisible() && !item->IsInInventory() && item->GetMainObject())
                source = item;
        }
        if (!source)
            return false;
        const std::string name = source->GetName();
        const aVector2 offset = room->GetOffset();
        const int width = room->GetWidth() - source->GetWidth();
        const int height = room->GetHeight() - source->GetHeight();
        for (int i = 0; items.GetCount() < m_items; ++i) {
            const aVector2 at{
                offset.x + static_cast<float>((i * 97) % width), offset.y + static_cast<float>((i * 61) % height)};
            if (!items.CloneItem(name, "BENCH_COPY_" + std::to_string(i), at))
                return false;
        }
        return true;
    }
    template <class Work> void Frame(long n, Work work)
    {
        MoveMouse(n);
        m_run.Test().engine.input()->update();
        aGraphServer& graph = m_run.Test().graph();
        if (graph.beginScene()) {
            work();
            graph.device().flush();
            graph.endScene();
        }
    }

    GameRun m_run;
    std::size_t m_items;
};

// The played rooms on the null video and on the offscreen driver, with the items each was filled
// up to. One game at a time on each video: the benchmarks of a room run one after another, and
// the game of the room before ends before the next one starts. The last ones end in main, before
// the program's static objects go: the games' threads wait on the engine clock's.
std::unique_ptr<PlayedRoom> g_playedRooms[2];
std::size_t g_playedItems[2] = {};

PlayedRoom& playedRoom(testing_support::TestVideo video, std::size_t items)
{
    const int at = video == testing_support::TestVideo::Offscreen ? 1 : 0;
    if (!g_playedRooms[at] || g_playedItems[at] != items) {
        g_playedRooms[at].reset();
        g_playedRooms[at] = std::make_unique<PlayedRoom>(video, items);
        g_playedItems[at] = items;
    }
    return *g_playedRooms[at];
}
// On the offscreen driver (OpenGL through Mesa's software renderer), and on the null video
// system, whose device only batches: the work on the CPU side alone, and the allocations of the
// game's own code without the driver's.
PlayedRoom& offscreen(std::size_t items = kRoomItems)
{
    bench_support::useOffscreenDriver();
    return playedRoom(testing_support::TestVideo::Offscreen, items);
}
PlayedRoom& headless(std::size_t items = kRoomItems) { return playedRoom(testing_support::TestVideo::Null, items); }

template <class Frame> void playFrames(benchmark::State& state, PlayedRoom& played, Frame frame)
{
    if (!played.ready) {
        state.SkipWithError(played.refusal.c_str());
        return;
    }
    long n = 0, allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        frame(played, n++);
        allocations += bench_support::allocationCount() - before;
    }
    if (played.investigation->GetState() != kInvInRoom)
        state.SkipWithError("the investigation left the room during the frames");
    state.counters["items"] = static_cast<double>(played.room->GetItemManager()->GetCount());
    state.counters["strip_items"] = static_cast<double>(played.inventory->GetCount());
    // Those of the last frame: the count starts again with each frame.
    state.counters["draw_calls"] = played.Device().drawCalls();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void roomFrame(PlayedRoom& played, long n) { played.RoomFrame(n); }
void investigationFrame(PlayedRoom& played, long n) { played.InvestigationFrame(n); }

// Baseline: the room's Update (taking input) and Draw alone.
void BM_RoomUpdateAndDraw(benchmark::State& state) { playFrames(state, offscreen(), roomFrame); }
BENCHMARK(BM_RoomUpdateAndDraw)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The investigation's frame in the same room: FrameMove in play, then Render.
void BM_InvestigationFrame(benchmark::State& state) { playFrames(state, offscreen(), investigationFrame); }
BENCHMARK(BM_InvestigationFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same pair on the null video system.
void BM_RoomUpdateAndDrawHeadless(benchmark::State& state) { playFrames(state, headless(), roomFrame); }
BENCHMARK(BM_RoomUpdateAndDrawHeadless)->Unit(benchmark::kMicrosecond);

void BM_InvestigationFrameHeadless(benchmark::State& state) { playFrames(state, headless(), investigationFrame); }
BENCHMARK(BM_InvestigationFrameHeadless)->Unit(benchmark::kMicrosecond);

// The room's frames as the demo has it, a timed room, with the clock at its whole time first and
// wound back before it runs out (10 of the demo's 15 minutes of play), so that it runs through
// every frame of the investigation's; the seconds it ran down are reported ("clock_s").
constexpr long kClockRewindFrames = 30000;

template <class Frame> void timedFrames(benchmark::State& state, PlayedRoom& played, Frame frame, bool clockRuns)
{
    auto* investigation = dynamic_cast<CMarnothInvestigation*>(played.investigation);
    if (!played.ready) {
        state.SkipWithError(played.refusal.c_str());
        return;
    }
    if (!investigation || !investigation->IsTimedRoom(played.room)) {
        state.SkipWithError("the room is not a timed room of the game's investigation");
        return;
    }
    cClocks& clock = investigation->GetClock();
    clock.SetRemaining(clock.GetTotal());
    double ran = 0;
    playFrames(state, played, [&clock, &ran, frame](PlayedRoom& room, long n) {
        if (n > 0 && n % kClockRewindFrames == 0) {
            ran += clock.GetTotal() - clock.GetRemaining();
            clock.SetRemaining(clock.GetTotal());
        }
        frame(room, n);
    });
    ran += clock.GetTotal() - clock.GetRemaining();
    state.counters["clock_s"] = ran;
    if (clockRuns && !(ran > 0))
        state.SkipWithError("the clock did not run");
}

// Baseline: the timed room's Update (taking input) and Draw alone.
void BM_TimedRoomUpdateAndDraw(benchmark::State& state) { timedFrames(state, offscreen(0), roomFrame, false); }
BENCHMARK(BM_TimedRoomUpdateAndDraw)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The whole frame of play in the same room: FrameMove in play (the clock, the tip events, the
// room, the panel), then Render.
void BM_TimedRoomPlayFrame(benchmark::State& state) { timedFrames(state, offscreen(0), investigationFrame, true); }
BENCHMARK(BM_TimedRoomPlayFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The same pair on the null video system.
void BM_TimedRoomUpdateAndDrawHeadless(benchmark::State& state)
{
    timedFrames(state, headless(0), roomFrame, false);
}
BENCHMARK(BM_TimedRoomUpdateAndDrawHeadless)->Unit(benchmark::kMicrosecond);

void BM_TimedRoomPlayFrameHeadless(benchmark::State& state)
{
    timedFrames(state, headless(0), investigationFrame, true);
}
BENCHMARK(BM_TimedRoomPlayFrameHeadless)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::unique_ptr<PlayedRoom>& room : g_playedRooms)
        room.reset();
    return 0;
}
