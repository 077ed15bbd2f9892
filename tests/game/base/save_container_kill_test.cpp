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
// or nothing.
struct Lineage {
    std::string fault;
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
        // Counted from its first confirmed save, so however slow the machine, every kill comes
        // while it is saving, at a random point of its saves.
        options.signalWhenOutput = "saved";
        options.signalToSend = SIGKILL;
        options.signalDelaySeconds = std::uniform_real_distribution<double>(0, 0.006)(random);
        options.timeoutSeconds = 20;
        const auto child = testing_support::runChild(SPYGAME_SAVE_PROBE, options);
        const auto last = lastConfirmed(child.out);
        if (!child.signaled || child.signal != SIGKILL || !last || *last <= confirmed) {
            lineage.fault = at + "the probe was not killed while saving: " + child.out + child.err;
            return lineage;
        }
        if (std::filesystem::exists(path + ".tmp"))
            ++lineage.midWrite;
        confirmed = *last;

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
    int midWrite = 0;
    for (const Lineage& lineage : results) {
        EXPECT_EQ(lineage.fault, "");
        midWrite += lineage.midWrite;
    }
    // How many kills came while a new file was being written (a few in a hundred; the rest
    // came between the other steps of the save loop). Recorded, not required: it depends on
    // the machine's speed.
    RecordProperty("kills_while_writing", midWrite);
}

} // namespace
