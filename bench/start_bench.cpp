// How long the game takes to start against the engine sample, in one run: the game (cindrel on
// the demo game data) from its process start to its first main-menu frame, and the sample from
// its process start to its first frame. The ratio is what the game's start (the loading screen,
// its shared resources, the main menu) costs over the engine's own (shell, log, window, device,
// the sample's scene).
//
// Each run is a whole process run, timed from the outside on the wall clock: the program
// plays back an input log of exactly the frames it needs and ends when the log ends. The end of
// the process is the only point both programs show from outside without being built for
// measuring, so each figure includes the program's shutdown (services stopped, log closed, the
// game's profiles written); both include theirs, so neither side is favoured by leaving it out.
//
// Both run headless (offscreen video, dummy audio) with a fixed frame time, so the game loads
// everything in one frame, on fresh private folders each time: every game run is a first start
// (no profile), whose first menu frame shows the menu under the profile-creation dialog. The
// game runs from a copy of its home folder with the splash screens switched off, so their fixed
// waiting is not measured.
//
// Each benchmark is five repetitions of one run, reported as their aggregates: the figure is the
// median ("_median"), which one run slowed by the machine's other work does not move. The
// game's x_sample is each of its runs against the median of the sample's runs, so its median is
// the ratio of the two medians.
#include "bench_runs.h"
#include "child_process.h"
#include "input_script.h"
#include "private_home.h"
#include "temp_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// What a run must have logged to count, in its log under the data folder; a run that ends with
// code 0 short of it measured less than it should (the game's way to its menu grew a frame).
struct LogMark {
    const char* log = nullptr;
    const char* line = nullptr;
};

// The game's frames from its start to its first main-menu frame with splash screens off and a
// fixed frame time: the loading screen, the resources queued, the resources loaded, the menu
// built and drawn. Checked with a screenshot of that frame, which shows the menu.
constexpr int kFramesToFirstMenuFrame = 4;
// Logged in the frame that builds the main menu and draws it.
constexpr LogMark kMenuBuilt = {"Pellumbra/Cindrel/ox3k.log", "\tGUI script 'gui:index.agui' parsing finished\n"};
// The sample draws its scene from its first frame.
constexpr int kFramesToFirstSampleFrame = 1;

// An input log in which nothing happens for the given frames.
std::string idleFrames(int frames)
{
    testing_support::InputScript script;
    script.stay(512, 384, frames);
    return script.bytes();
}

// The game's home folder copied once, with the splash screens switched off in its Game.ini.
const std::string& cindrelHome()
{
    static const auto copy = [] {
        auto dir = std::make_unique<TempDir>();
        const fs::path home = *dir / "game";
        fs::copy(fs::path(CINDREL).parent_path(), home, fs::copy_options::recursive);
        std::istringstream in(testing_support::readFile(home / "Game.ini").value_or(""));
        std::string ini, section, line;
        bool set = false;
        const auto setHere = [&] {
            if (section == "[Other]" && !set) {
                ini += "SplashScrEnabled=0\n";
                set = true;
            }
        };
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.starts_with('[')) {
                setHere();
                section = line;
            }
            if (!line.starts_with("SplashScrEnabled="))
                ini += line + "\n";
        }
        setHere();
        if (!set)
            ini += "[Other]\nSplashScrEnabled=0\n";
        testing_support::writeFile(home / "Game.ini", ini);
        return std::pair{std::move(dir), (home / "cindrel").string()};
    }();
    return copy.second;
}

// The runs a benchmark repeats, each reported on its own and then as aggregates.
constexpr int kRuns = 5;

// One whole run of a program on fresh private folders, timed from its start to its end. False
// (with the reason given to the state) when it did not end by itself with code 0 or did not log
// its mark.
bool timedRun(benchmark::State& state, const std::string& program, const std::string& inputLog, LogMark mark,
    double& seconds)
{
    TempDir dir;
    testing_support::writeFile(dir / "input.log", inputLog);
    testing_support::ChildOptions options;
    options.env = testing_support::privateHome(dir, "data",
        {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"OX3K_FIXED_DT", "0.02"},
            {"OX3K_SEED", "7"}, {"OX3K_INPUT_PLAYBACK", dir / "input.log"}, {"OX3K_SAMPLE_FRAMES", std::nullopt},
            {"OX3K_SAMPLE_SCREENSHOT", std::nullopt}});
    options.workingDir = dir / "home";
    options.timeoutSeconds = 120;

    const auto start = std::chrono::steady_clock::now();
    const testing_support::ChildResult result = testing_support::runChild(program, options);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!result.exited || result.exitCode != 0) {
        std::string why = result.timedOut ? "timed out"
            : result.signaled            ? "ended by signal " + std::to_string(result.signal)
                                         : "ended with code " + std::to_string(result.exitCode);
        state.SkipWithError((program + " " + why + ": " + result.err.substr(0, 400)).c_str());
        return false;
    }
    if (mark.log && testing_support::readFile(dir / "data" + "/" + mark.log).value_or("").find(mark.line) == std::string::npos) {
        std::string line = mark.line;
        std::erase_if(line, [](char c) { return c == '\t' || c == '\n'; });
        state.SkipWithError((program + " ended before it logged \"" + line + "\"").c_str());
        return false;
    }
    state.SetIterationTime(seconds);
    return true;
}

// The sample's runs, for the game's ratio (the sample's benchmark, all its repetitions, runs
// first).
std::vector<double> g_sampleRuns;

void BM_SampleStartToFirstFrame(benchmark::State& state)
{
    const std::string input = idleFrames(kFramesToFirstSampleFrame);
    for (auto _ : state) {
        double seconds = 0;
        if (!timedRun(state, OX3K_SAMPLE, input, {}, seconds))
            return;
        g_sampleRuns.push_back(seconds);
    }
}
BENCHMARK(BM_SampleStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

void BM_CindrelStartToFirstMenuFrame(benchmark::State& state)
{
    const std::string& program = cindrelHome();
    const std::string input = idleFrames(kFramesToFirstMenuFrame);
    for (auto _ : state) {
        double seconds = 0;
        if (!timedRun(state, program, input, kMenuBuilt, seconds))
            return;
        if (!g_sampleRuns.empty())
            state.counters["x_sample"] = seconds / bench_support::median(g_sampleRuns);
    }
}
BENCHMARK(BM_CindrelStartToFirstMenuFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(bench_support::repetitions(kRuns))
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
