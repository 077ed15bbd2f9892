// The sample, running in a real window, loses its X display: it must end on its own, quickly,
// with a word in its log and a non-zero exit code, never hang in its exit handlers.
#include "child_process.h"
#include "required_pieces.h"
#include "x_server.h"
#include "private_home.h"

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
        OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");

    TempDir dir;
    const std::string log = dir / "data/ox3k/Sample/ox3k.log";

    testing_support::ChildOptions options;
    options.env = testing_support::privateHome(dir, "data",
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_SAMPLE_FRAMES", std::nullopt}});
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
                // The time counts from when the server is gone, not from when it was asked to
                // go: on a loaded machine Xvfb itself can take seconds to end.
                server.stop();
                stopped = std::chrono::steady_clock::now();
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
