// The profiles are never lost: a program killed at any moment of saving them leaves a profiles
// file that loads and holds either the last save it confirmed or the one it was writing, and
// nothing is ever moved aside as damaged.
#include "spygame/base/profiles.h"

#include "kill_while_saving.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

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

TEST(ProfilesKill, AKilledSaveLeavesTheOldOrTheNewProfiles)
{
    // 200 kills in all.
    const auto faults = testing_support::killInLineages(8, [](const std::string& root, int i) {
        const std::string folder = root + "/lineage" + std::to_string(i);
        std::filesystem::create_directories(folder);
        return testing_support::killWhileSaving(SPYGAME_PROFILES_PROBE, {folder}, 25, 23u + static_cast<unsigned>(i),
            [&]() -> testing_support::KillAftermath {
                const auto held = generationIn(folder);
                if (!held)
                    return {0, "the profiles file does not load whole"};
                if (std::filesystem::exists(folder + "/Probe_profiles.dat.bad"))
                    return {0, "the probe found its profiles damaged"};
                return {*held, {}};
            });
    });
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
}

} // namespace
