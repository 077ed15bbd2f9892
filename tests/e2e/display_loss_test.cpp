// The sample, running in a real window, loses its X display: it must end on its own, quickly,
// with a word in its log and a non-zero exit code, never hang in its exit handlers.
#include "child_process.h"
#include "own_x_server.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::OwnXServer;
using testing_support::TempDir;

TEST(SampleDisplayLoss, EndsWithinFiveSecondsWithALogLineWhenTheXServerGoes)
{
    OwnXServer server;
    if (server.display().empty())
        GTEST_SKIP() << "Xvfb could not start here";

    TempDir dir;
    for (const char* sub : {"data", "run", "home", "tmp"})
        std::filesystem::create_directories(dir / sub);
    const std::string log = dir / "data/ox3k/Sample/ox3k.log";

    testing_support::ChildOptions options;
    options.env = {
        {"DISPLAY", server.display()},
        {"SDL_VIDEODRIVER", "x11"},
        {"XDG_DATA_HOME", dir / "data"},
        {"XDG_RUNTIME_DIR", dir / "run"},
        {"HOME", dir / "home"},
        {"TMPDIR", dir / "tmp"},
        {"OX3K_NO_MESSAGE_BOX", "1"},
        {"OX3K_SAMPLE_FRAMES", std::nullopt},
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    options.timeoutSeconds = 60;

    // Once the sample draws (its GUI is loaded and a few frames went by), the server goes.
    std::atomic<bool> done{false};
    std::chrono::steady_clock::time_point stopped{};
    std::thread stopper([&] {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            const std::string text = testing_support::readFile(log).value_or("");
            if (text.find("parsing finished") != std::string::npos) {
                std::this_thread::sleep_for(500ms);
                stopped = std::chrono::steady_clock::now();
                server.stop();
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto result = testing_support::runChild(OX3K_SAMPLE, options);
    const auto ended = std::chrono::steady_clock::now();
    done = true;
    stopper.join();

    ASSERT_NE(stopped, std::chrono::steady_clock::time_point{}) << "the sample never drew\n" << result.err;
    EXPECT_FALSE(result.timedOut) << "the sample hung after losing its display";
    EXPECT_LT(ended - stopped, 5s);
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("the connection to the display was lost"), std::string::npos) << result.err;
    const std::string text = testing_support::readFile(log).value_or("");
    EXPECT_NE(text.find("\taApplication. The connection to the display was lost\n"), std::string::npos) << text;
}

} // namespace
