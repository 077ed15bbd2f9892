// The work of each frame of an investigation's loading, for each demo case (0: "The Stopped
// Clock", 1: "Ashes at Wren Lane"), in the game program itself on the demo game's data, headless
// (offscreen video, dummy audio), entered by the menu continuing the game at once (a profile made
// by a first start before): the processor time each loading frame's work used, as the loading's
// log line gives it ("work <ms> ms").
// - baseline (BM_CaseLoadedWhole): the same loading with a fixed frame time, on a clock that
//   stands still within a frame, so that no step ever spends its budget and the case is read,
//   loaded and built in the fewest frames: the case's work unsliced;
// - BM_CaseLoadedInSlices: the loading on the real clock, as a player's game does it, a step's
//   100 ms budget a frame.
// The time of each is the processor time of the whole loading. Counters of the sliced loading:
// its frames, its slowest frame (worst_frame_ms) and their mean, the frames whose work passed
// 150 ms (a piece begun late in a step ends past the budget; a frame far past it holds a piece
// that is not one), the slowest frame against the budget (x_budget) and against the whole case's
// work at once (x_whole, against the median of the baseline's runs: the share of the case the
// heaviest frame takes), and the whole sliced loading against it (x_whole_total: what slicing
// costs).
//
// These are the figures the loading's tests leave to the machine: the tests check what each frame
// begins, never how long it takes. Each benchmark is five repetitions of one run, reported as
// their aggregates; the figure is the median.
#include "bench_runs.h"
#include "child_process.h"
#include "input_script.h"
#include "private_home.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr const char* kCases[] = {"StoppedClock", "WrenLane"};
constexpr int kRuns = 5;
constexpr double kOverWorkedMs = 150;
// Frames of each run: the menu's loading, the case's, and play after it until the input ends,
// which closes the window. Many more than a loading on a busy machine takes.
constexpr int kFrames = 500;

void replaceIn(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = testing_support::readFile(file).value_or("");
    if (const std::size_t at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    testing_support::writeFile(file, text);
}

// The game's home folder copied once for each case, which its list of investigations holds
// alone, with the splash screens off and the game continued at once from the menu, its frames
// made as fast as it can; and its data folder, with the profile a first start made.
struct CaseGame {
    TempDir dir;
    std::string program;
    bool ready = false;

    testing_support::Env env(const std::vector<std::pair<std::string, std::string>>& more) const
    {
        testing_support::Env changes = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"},
            {"OX3K_SEED", "7"}, {"OX3K_FIXED_DT", std::nullopt}, {"OX3K_REPLAY_DRAW", "captured"}};
        for (const auto& [name, value] : more)
            changes.emplace_back(name, value);
        return testing_support::privateHome(dir, "data", changes);
    }
    fs::path log() const { return fs::path(dir / "data") / "Pellumbra/Cindrel/ox3k.log"; }
};

const CaseGame& caseGame(int which)
{
    static std::map<int, std::unique_ptr<CaseGame>> games;
    std::unique_ptr<CaseGame>& game = games[which];
    if (game)
        return *game;
    game = std::make_unique<CaseGame>();
    const fs::path home = game->dir / "game";
    fs::copy(fs::path(CINDREL).parent_path(), home, fs::copy_options::recursive);
    replaceIn(home / "Game.ini", "SplashScrEnabled=1", "SplashScrEnabled=0");
    testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", std::string(kCases[which]) + "\n");
    game->program = (home / "cindrel").string();
    // A first start: the player's name typed, then Exit.
    testing_support::InputScript script;
    script.stay(512, 384, 20);
    script.type({0x1E, 0x31, 0x31, 0x1C});  // A, N, N, Enter
    script.stay(512, 384, 10);
    script.click(727, 588);
    script.stay(727, 588, 10);
    testing_support::writeFile(game->dir / "profile.input", script.bytes());
    testing_support::ChildOptions options;
    options.env = game->env({{"OX3K_FIXED_DT", "0.02"}, {"OX3K_INPUT_PLAYBACK", game->dir / "profile.input"}});
    options.workingDir = home;
    const auto result = testing_support::runChild(game->program, options);
    replaceIn(home / "Game.ini", "FastStart=0", "FastStart=1");
    replaceIn(home / "Game.ini", "VSync=1", "VSync=0");
    testing_support::InputScript idle;
    idle.stay(512, 384, kFrames);
    testing_support::writeFile(game->dir / "idle.input", idle.bytes());
    game->ready = result.exited && result.exitCode == 0
        && fs::exists(fs::path(game->dir / "data") / "Pellumbra/Cindrel/Cindrel_profiles.dat");
    return *game;
}

// The work of each frame of the case's loading in one run of the game, in milliseconds; empty,
// with the reason given to the state, when the run did not end well or the case did not load.
std::vector<double> loadOnce(benchmark::State& state, int which, bool fixedFrameTime)
{
    const CaseGame& game = caseGame(which);
    if (!game.ready) {
        state.SkipWithError("the first start that makes the profile failed");
        return {};
    }
    // A new game each time: the window closed in play saved the one before.
    fs::remove_all(fs::path(game.dir / "data") / "Saved Games");
    fs::remove(game.log());
    testing_support::ChildOptions options;
    std::vector<std::pair<std::string, std::string>> more = {{"OX3K_INPUT_PLAYBACK", game.dir / "idle.input"}};
    if (fixedFrameTime)
        more.emplace_back("OX3K_FIXED_DT", "0.02");
    options.env = game.env(more);
    options.workingDir = fs::path(game.program).parent_path();
    options.timeoutSeconds = 300;
    const auto result = testing_support::runChild(game.program, options);
    if (!result.exited || result.exitCode != 0) {
        state.SkipWithError(("the game ended badly: " + result.err.substr(0, 400)).c_str());
        return {};
    }
    const std::string text = testing_support::readFile(game.log()).value_or("");
    const std::size_t loading = text.find("\tLoad investigation: " + std::string(kCases[which]) + "\n");
    if (loading == std::string::npos || text.find("\tLoaded in ", loading) == std::string::npos) {
        state.SkipWithError("the case did not load before the input ended");
        return {};
    }
    static const std::regex line(R"(\tLoading\. Frame \d+: .*, work (\d+) ms\n)");
    std::vector<double> frames;
    const std::string rest = text.substr(loading, text.find("\tLoaded in ", loading) - loading);
    for (std::sregex_iterator it(rest.begin(), rest.end(), line), end; it != end; ++it)
        frames.push_back(std::stod((*it)[1]));
    if (frames.empty())
        state.SkipWithError("the case's loading logged no frame");
    return frames;
}

// The baseline's runs of each case, for the ratios (the baseline, all its repetitions, runs
// first).
std::map<int, std::vector<double>> g_wholeRuns;

void BM_CaseLoadedWhole(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kCases[which]);
    for (auto _ : state) {
        const std::vector<double> frames = loadOnce(state, which, true);
        if (frames.empty())
            return;
        double total = 0;
        for (const double ms : frames)
            total += ms;
        state.SetIterationTime(total / 1000);
        state.counters["frames"] = static_cast<double>(frames.size());
        g_wholeRuns[which].push_back(total);
    }
}
BENCHMARK(BM_CaseLoadedWhole)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

void BM_CaseLoadedInSlices(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kCases[which]);
    for (auto _ : state) {
        const std::vector<double> frames = loadOnce(state, which, false);
        if (frames.empty())
            return;
        double total = 0, worst = 0;
        int overWorked = 0;
        for (const double ms : frames) {
            total += ms;
            worst = std::max(worst, ms);
            overWorked += ms > kOverWorkedMs ? 1 : 0;
        }
        state.SetIterationTime(total / 1000);
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["worst_frame_ms"] = worst;
        state.counters["mean_frame_ms"] = total / static_cast<double>(frames.size());
        state.counters["frames_over_150ms"] = overWorked;
        state.counters["x_budget"] = worst / 100.0;
        if (const auto whole = g_wholeRuns.find(which); whole != g_wholeRuns.end() && !whole->second.empty()) {
            state.counters["x_whole"] = worst / bench_support::median(whole->second);
            state.counters["x_whole_total"] = total / bench_support::median(whole->second);
        }
    }
}
BENCHMARK(BM_CaseLoadedInSlices)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
