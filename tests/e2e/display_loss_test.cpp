// The sample, running in a real window, loses its X display: it must end on its own, with a word
// in its log as the last thing it logs and a non-zero exit code, never hang in its exit handlers
// (the run's time limit is the hang). How long the end takes is the machine's: not checked.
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

TEST(SampleDisplayLoss, EndsOnItsOwnWithALogLineWhenTheXServerGoes)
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
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            const std::string text = testing_support::readFile(log).value_or("");
            if (text.find("parsing finished") != std::string::npos) {
                std::this_thread::sleep_for(500ms);
                server.stop();
                stopped = true;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto result = testing_support::runChild(OX3K_SAMPLE, options);
    done = true;
    stopper.join();

    ASSERT_TRUE(stopped) << "the sample never drew\n" << result.err;
    EXPECT_FALSE(result.timedOut) << "the sample hung after losing its display";
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find("the connection to the display was lost"), std::string::npos) << result.err;
    const std::string text = testing_support::readFile(log).value_or("");
    // The word is the last thing it logged: nothing went on after it.
    const std::string lost = "\taApplication. The connection to the display was lost\n";
    EXPECT_TRUE(text.ends_with(lost)) << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

} // namespace
