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
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/personages_roster.h"
#include "spygame/model/running_game.h"
#include "spygame/program/game.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kHome = CINDREL_HOME;
constexpr float kDt = 0.02f;
// More frames than any way to a first frame takes.
constexpr int kPatience = 5000;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

// One engine of null twins with the game's aliases, its settings and a player, and the game.
class GameRun {
public:
    // The player's save folder holds a copy of the file, when one is given.
    explicit GameRun(const std::string& save = {})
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
    testing_support::TestEngine m_test{testing_support::TestVideo::Null};
    GUI::Server& m_gui{StartEngine()};
    CResManager m_hub{m_test.engine};
    CGameIni m_settings;
    ProfilesManager m_profiles{"Cindrel", m_dir / "user/", m_dir / "user/"};
    std::unique_ptr<CGame> m_game;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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
        state.counters["x_menu_start"] = seconds / median(g_menuRuns);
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
    ->Repetitions(kRuns)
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
    ->Repetitions(kRuns)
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
    ->Repetitions(kRuns)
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

} // namespace

BENCHMARK_MAIN();
