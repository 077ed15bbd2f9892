// Killing a saving program again and again, for the tests that show saved data is never lost.
//
// A probe program saves one generation after another and prints "saved <n>" once each is safe;
// a run of it is killed (SIGKILL) a random moment after its first confirmation, so every kill
// comes somewhere in its saves. After each kill the test reads what was left: it must load whole
// and hold the last confirmed generation or the one being written. Runs go in lineages side by
// side, since starting a process is the slow part; in memory when the machine has a memory
// folder, since a kill waits for a disk sync in progress and what a killed process leaves is the
// same on any file system.
#pragma once

#include "child_process.h"
#include "ox3k/platform/types.h"
#include "temp_dir.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The last generation the probe confirmed, from its complete lines; nullopt when it printed none.
inline std::optional<u32> lastConfirmed(const std::string& out)
{
    std::optional<u32> last;
    std::istringstream lines(out.substr(0, out.rfind('\n') + 1));
    std::string word;
    u32 generation = 0;
    while (lines >> word >> generation)
        last = generation;
    return last;
}

// What one kill left: the generation held, or a fault (held is then not read).
struct KillAftermath {
    u32 held = 0;
    std::string fault;
};

// Runs the probe with args `kills` times, each killed while saving; after each kill, read()
// says what the saved data holds. The first fault, prefixed with the place, or "".
inline std::string killWhileSaving(const std::string& probe, const std::vector<std::string>& args, int kills,
    unsigned seed, const std::function<KillAftermath()>& read)
{
    std::mt19937 random(seed);
    u32 confirmed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string at = args.front() + " kill " + std::to_string(kill) + ": ";
        ChildOptions options;
        options.args = args;
        options.signalWhenOutput = "saved";
        options.signalToSend = SIGKILL;
        options.signalDelaySeconds = std::uniform_real_distribution<double>(0, 0.006)(random);
        options.timeoutSeconds = 20;
        const auto child = runChild(probe, options);
        const auto last = lastConfirmed(child.out);
        if (!child.signaled || child.signal != SIGKILL || !last || *last <= confirmed)
            return at + "the probe was not killed while saving: " + child.out + child.err;
        confirmed = *last;
        const KillAftermath left = read();
        if (!left.fault.empty())
            return at + left.fault;
        // The one it was writing may have been in place before it could say so.
        if (left.held != confirmed && left.held != confirmed + 1)
            return at + "the file holds generation " + std::to_string(left.held) + ", the last confirmed is " +
                std::to_string(confirmed);
        confirmed = left.held;
    }
    return {};
}

// Runs lineage(i) for i in 0..count-1 side by side, in a temporary folder in memory where the
// machine has one; their faults in order.
inline std::vector<std::string> killInLineages(int count, const std::function<std::string(const std::string& folder, int i)>& lineage)
{
    std::optional<ScopedEnv> inMemory;
    if (std::filesystem::is_directory("/dev/shm"))
        inMemory.emplace("TMPDIR", "/dev/shm");
    TempDir dir;
    std::vector<std::string> faults(static_cast<std::size_t>(count));
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] { faults[static_cast<std::size_t>(i)] = lineage(dir.path(), i); });
    for (auto& thread : threads)
        thread.join();
    return faults;
}

} // namespace testing_support
