// A save is never lost: a program killed at any moment of saving leaves a file that loads and
// holds either the last save it confirmed or the one it was writing.
#include "probe_state.h"

#include "kill_while_saving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

TEST(SaveContainerKill, AKilledSaveLeavesTheOldOrTheNewFile)
{
    // 200 kills in all. Kills that left a temporary file came while the new save was being
    // written.
    std::atomic<int> midWrite{0};
    const auto faults = testing_support::killInLineages(8, [&](const std::string& root, int i) {
        const std::string path = root + "/probe" + std::to_string(i) + ".save";
        return testing_support::killWhileSaving(SPYGAME_SAVE_PROBE, {path}, 25, 11u + static_cast<unsigned>(i),
            [&]() -> testing_support::KillAftermath {
                if (std::filesystem::exists(path + ".tmp"))
                    ++midWrite;
                probe::State state;
                SaveLoadSystem system;
                if (!system.BeginLoad(path, probe::kFormat) || !system.LoadEntity(state) || !system.Finish())
                    return {0, "the file does not load"};
                if (!state.consistent())
                    return {0, "the file holds generation " + std::to_string(state.generation) + " (mixed)"};
                return {state.generation, {}};
            });
    });
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
    // How many kills came while a new file was being written (a few in a hundred; the rest
    // came between the other steps of the save loop). Recorded, not required: it depends on
    // the machine's speed.
    RecordProperty("kills_while_writing", midWrite.load());
}

} // namespace
