// The profiles are never lost: a program killed at any moment of saving them leaves a profiles
// file that loads and holds either the last save it confirmed or the one it was writing, and
// nothing is ever moved aside as damaged.
#include "spygame/base/profiles.h"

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

// The generation a profiles file holds whole, or nullopt when it does not load or is mixed.
std::optional<u32> generationIn(const std::string& folder)
{
    ProfilesManager profiles("Probe", folder + "/", folder + "/");
    SaveLoadSystem system;
    if (!system.BeginLoad(profiles.GetFileName(), ProfilesManager::kFormat) || !system.LoadEntity(profiles))
        return std::nullopt;
    (void)system.Finish();
    const auto generation = static_cast<u32>(profiles.Current().reserved);
    const auto& list = profiles.Profiles();
    if (list.size() != generation % 7 + 1 || !(list.back() == profiles.Current()))
        return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name != "p" + std::to_string(generation) + "_" + std::to_string(i))
            return std::nullopt;
    }
    return generation;
}

std::string killRepeatedly(const std::string& folder, int kills, unsigned seed)
{
    std::filesystem::create_directories(folder);
    std::mt19937 random(seed);
    u32 confirmed = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const std::string at = folder + " kill " + std::to_string(kill) + ": ";
        testing_support::ChildOptions options;
        options.args = {folder};
        options.signalWhenOutput = "saved";
        options.signalToSend = SIGKILL;
        options.signalDelaySeconds = std::uniform_real_distribution<double>(0, 0.006)(random);
        options.timeoutSeconds = 20;
        const auto child = testing_support::runChild(SPYGAME_PROFILES_PROBE, options);
        const auto last = lastConfirmed(child.out);
        if (!child.signaled || child.signal != SIGKILL || !last || *last <= confirmed)
            return at + "the probe was not killed while saving: " + child.out + child.err;
        confirmed = *last;
        const auto held = generationIn(folder);
        if (!held)
            return at + "the profiles file does not load whole";
        if (*held != confirmed && *held != confirmed + 1)
            return at + "the file holds generation " + std::to_string(*held) + ", the last confirmed is " + std::to_string(confirmed);
        if (std::filesystem::exists(folder + "/Probe_profiles.dat.bad"))
            return at + "the probe found its profiles damaged";
        confirmed = *held;
    }
    return {};
}

TEST(ProfilesKill, AKilledSaveLeavesTheOldOrTheNewProfiles)
{
    // In memory when the machine has a memory folder: a kill waits for a disk sync in progress.
    std::optional<testing_support::ScopedEnv> inMemory;
    if (std::filesystem::is_directory("/dev/shm"))
        inMemory.emplace("TMPDIR", "/dev/shm");
    testing_support::TempDir dir;
    // 200 kills in all, in lineages side by side: starting a process is the slow part.
    constexpr int kLineages = 8;
    constexpr int kKills = 25;
    std::vector<std::string> faults(kLineages);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLineages; ++i)
        threads.emplace_back([&, i] { faults[i] = killRepeatedly(dir / ("lineage" + std::to_string(i)), kKills, 23u + i); });
    for (auto& thread : threads)
        thread.join();
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
}

} // namespace
