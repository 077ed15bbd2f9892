// A game saved at the running game's save points is never lost: the running game killed at any
// moment of saving leaves a save file that a continue (the main menu's Play) loads whole, with
// either the last save it confirmed or the one it was writing, in that save's place. The kills
// and the continues are the probe's (save_points_probe.cpp); each probe runs in a folder of its
// own, side by side. Two probes of a hundred kills: each kill forks a copy of a large program,
// and more probes at once cost more time in all than they save (eight of 25 take three times the
// processor time of two of 100 for the same 200 kills).
#include "kill_while_saving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <sstream>

namespace {

constexpr int kProbes = 2;
constexpr int kKillsEach = 100;

TEST(SavePointsKill, AKilledSaveLeavesAContinueTheOldOrTheNewGame)
{
    // 200 kills in all.
    std::atomic<int> whileWriting{0};
    const auto faults = testing_support::killInLineages(kProbes, [&](const std::string& root, int i) -> std::string {
        const std::string folder = root + "/probe" + std::to_string(i);
        std::filesystem::create_directories(folder);
        testing_support::ChildOptions options;
        options.args = {folder, SPYGAME_MODEL_PROBE_HOME, std::to_string(kKillsEach), std::to_string(61 + i)};
        options.timeoutSeconds = 120;
        const auto probe = testing_support::runChild(SPYGAME_MODEL_SAVE_PROBE, options);
        const std::string survived = "survived " + std::to_string(kKillsEach) + " kills, ";
        const std::size_t at = probe.out.find(survived);
        if (!probe.exited || probe.exitCode != 0 || at == std::string::npos)
            return "probe " + std::to_string(i) + " (exit " + std::to_string(probe.exitCode) + "): " + probe.out +
                   probe.err.substr(0, 2000);
        int written = 0;
        std::istringstream(probe.out.substr(at + survived.size())) >> written;
        whileWriting += written;
        return {};
    });
    for (const std::string& fault : faults)
        EXPECT_EQ(fault, "");
    // How many kills left a new file half written beside the old one: recorded, not required,
    // since it depends on the machine's speed.
    RecordProperty("kills_while_writing", whileWriting.load());
}

} // namespace
