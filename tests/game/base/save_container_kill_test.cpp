// A save is never lost: a program killed at any moment of saving leaves a file that loads and
// holds either the last save it confirmed or the one it was writing.
#include "probe_state.h"

#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

namespace {

// The last generation the probe confirmed, from its complete lines; nullopt when it printed no
// start line.
std::optional<u32> lastConfirmed(const std::string& out)
{
    std::optional<u32> last;
    std::istringstream lines(out.substr(0, out.rfind('\n') + 1));
    std::string word;
    u32 generation = 0;
    while (lines >> word >> generation)
        last = generation;
    return last;
}

// One file saved by a probe after another, each killed at a random moment: what went wrong,
// or nothing, and how many probes saved at least once before they were killed.
struct Lineage {
    std::string fault;
    int progressed = 0;
    int midWrite = 0;  // kills that left a temporary file: the new save was being written
};

Lineage killRepeatedly(const std::string& path, int kills, unsigned seed)
{
    Lineage lineage;
    std::mt19937 random(seed);
    u32 confirmed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string at = path + " kill " + std::to_string(kill) + ": ";
        testing_support::ChildOptions options;
        options.args = {path};
        options.signalWhenOutput = "start";
        options.signalToSend = SIGKILL;
        options.signalDelaySeconds = std::uniform_real_distribution<double>(0, 0.008)(random);
        options.timeoutSeconds = 20;
        const auto child = testing_support::runChild(SPYGAME_SAVE_PROBE, options);
        const auto last = lastConfirmed(child.out);
        if (!child.signaled || child.signal != SIGKILL || !last) {
            lineage.fault = at + "the probe was not killed while saving: " + child.out + child.err;
            return lineage;
        }
        if (*last < confirmed) {
            lineage.fault = at + "the probe started from an older save than was confirmed";
            return lineage;
        }
        if (*last > confirmed)
            ++lineage.progressed;
        if (std::filesystem::exists(path + ".tmp"))
            ++lineage.midWrite;
        confirmed = *last;
        if (confirmed == 0 && !std::filesystem::exists(path))
            continue;  // killed before its first save was in place

        probe::State state;
        SaveLoadSystem system;
        if (!system.BeginLoad(path, probe::kFormat) || !system.LoadEntity(state) || !system.Finish()) {
            lineage.fault = at + "the file does not load";
            return lineage;
        }
        // The one it was writing may have been in place before it could say so.
        if (!state.consistent() || (state.generation != confirmed && state.generation != confirmed + 1)) {
            lineage.fault = at + "the file holds generation " + std::to_string(state.generation)
                + (state.consistent() ? "" : " (mixed)") + ", the last confirmed is " + std::to_string(confirmed);
            return lineage;
        }
        confirmed = state.generation;
    }
    return lineage;
}

TEST(SaveContainerKill, AKilledSaveLeavesTheOldOrTheNewFile)
{
    // In memory when the machine has a memory folder: a kill waits for a disk sync in progress,
    // and with the disk's syncs the probe would save a few times a second, not hundreds; what
    // a killed process leaves is the same on any file system.
    std::optional<testing_support::ScopedEnv> inMemory;
    if (std::filesystem::is_directory("/dev/shm"))
        inMemory.emplace("TMPDIR", "/dev/shm");
    testing_support::TempDir dir;

    // 200 kills in all, in lineages side by side: starting a process is the slow part.
    constexpr int kLineages = 8;
    constexpr int kKills = 25;
    std::vector<Lineage> results(kLineages);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLineages; ++i)
        threads.emplace_back([&, i] { results[i] = killRepeatedly(dir / ("probe" + std::to_string(i) + ".save"), kKills, 11u + i); });
    for (auto& thread : threads)
        thread.join();
    int progressed = 0, midWrite = 0;
    for (const Lineage& lineage : results) {
        EXPECT_EQ(lineage.fault, "");
        progressed += lineage.progressed;
        midWrite += lineage.midWrite;
    }
    // The kills landed while saves were going on, some while a file was being written, not
    // only before the first save.
    EXPECT_GT(progressed, kLineages * kKills / 4);
    EXPECT_GT(midWrite, 0);
    RecordProperty("kills_after_a_save", progressed);
    RecordProperty("kills_while_writing", midWrite);
}

} // namespace
