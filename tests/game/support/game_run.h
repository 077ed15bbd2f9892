// A run of a game program (the game, the room driver) as the end-to-end tests make it: private
// user folders under the test's folder, the environment that points the program there, and what
// the run leaves behind in the game's user folder: its log and its screenshots.
#pragma once

#include "child_process.h"
#include "private_home.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game_testing {

// A screenshot's pixels (BMP, 1024 x 768, 24-bit, bottom-up rows).
struct Shot {
    std::string bytes;

    bool whole() const { return bytes.size() == 54u + 1024u * 768u * 3u; }
    std::array<int, 3> at(int x, int y) const
    {
        const std::size_t i = 54 + static_cast<std::size_t>(767 - y) * 1024 * 3 + static_cast<std::size_t>(x) * 3;
        return {static_cast<unsigned char>(bytes[i + 2]), static_cast<unsigned char>(bytes[i + 1]),
            static_cast<unsigned char>(bytes[i])};
    }
    // Pixels of the rectangle that differ from the other shot, in some channel by more than the
    // tolerance (a faint drift, such as fog under a see-through plate, let pass).
    int differing(const Shot& other, int left, int top, int right, int bottom, int tolerance = 0) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto a = at(x, y), b = other.at(x, y);
                bool differs = false;
                for (int c = 0; c < 3; ++c)
                    differs = differs || std::abs(a[c] - b[c]) > tolerance;
                n += differs ? 1 : 0;
            }
        return n;
    }
    // Pixels of the rectangle whose colour the predicate takes.
    template <typename Predicate>
    int count(Predicate&& takes, int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += takes(at(x, y)) ? 1 : 0;
        return n;
    }
    // The mean brightness (0 to 765) of the rectangle.
    double brightness(int left, int top, int right, int bottom) const
    {
        double sum = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto c = at(x, y);
                sum += c[0] + c[1] + c[2];
            }
        return sum / ((right - left) * (bottom - top));
    }
};

// The folders of game runs inside the test's folder; every run of a fixture uses the same ones,
// so a second run finds what the first left.
class GameRunFolders {
public:
    explicit GameRunFolders(const testing_support::TempDir& dir) : m_dir(dir) {}

    // The environment of a run, followed by the test's own changes (a later entry wins). An
    // error the sanitizers find ends the run with a code of its own (86), never one a test
    // expects. A replayed run rasterises only the frames whose screenshots it saves: the others
    // are drawn for nothing, and drawing them is most of what a replay costs.
    testing_support::Env env(const testing_support::Env& changes = {}) const
    {
        // What replays a run is the test's to choose, never inherited.
        testing_support::Env all = {{"ASAN_OPTIONS", "detect_leaks=0:exitcode=86"}, {"OX3K_FIXED_DT", std::nullopt},
            {"OX3K_SEED", std::nullopt}, {"OX3K_INPUT_PLAYBACK", std::nullopt}, {"OX3K_INPUT_RECORD", std::nullopt},
            {"OX3K_REPLAY_DRAW", "captured"}};
        all.insert(all.end(), changes.begin(), changes.end());
        return testing_support::privateHome(m_dir, "data", all);
    }
    // Runs the program with the arguments (after argv[0]; for the game, say, {"--item-locator",
    // path}); a report of the sanitizers on its stderr fails the test, and so does a screenshot
    // that misses drawing the replay left out. The watch, when given, is called with the
    // program's process id while it runs (ChildOptions::watch).
    testing_support::ChildResult run(const std::string& program, const testing_support::Env& changes = {},
        const std::string& workingDir = {}, const std::vector<std::string>& args = {},
        std::function<void(int pid)> watch = {}) const
    {
        testing_support::ChildOptions options;
        options.watch = std::move(watch);
        options.args = args;
        options.env = env(changes);
        options.workingDir = workingDir;
        options.timeoutSeconds = 240;
        auto result = testing_support::runChild(program, options);
        EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("runtime error:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("misses drawing that was not rasterised"), std::string::npos) << result.err;
        return result;
    }

    // The game's user folder: its log, profiles and screenshots.
    std::filesystem::path user() const { return std::filesystem::path(m_dir.path()) / "data/Pellumbra/Cindrel"; }
    std::string log() const { return testing_support::readFile(user() / "ox3k.log").value_or(""); }
    Shot shot(int n) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "ScreenShot%03d.bmp", n);
        return {testing_support::readFile(user() / "ScreenShots" / name).value_or("")};
    }

private:
    const testing_support::TempDir& m_dir;
};

} // namespace game_testing
