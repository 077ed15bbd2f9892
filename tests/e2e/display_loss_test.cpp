// The sample, running in a real window, loses its X display: it must end on its own, quickly,
// with a word in its log and a non-zero exit code, never hang in its exit handlers.
#include "child_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;

// An X server of our own, so the test can take it away: Xvfb on a free display it picks itself.
class OwnXServer {
public:
    OwnXServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            nullptr};
        if (posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
        close(fds[1]);
        char number[16] = {};
        std::size_t got = 0;
        while (m_pid > 0 && got < sizeof number - 1) {
            const ssize_t n = read(fds[0], number + got, 1);
            if (n <= 0 || number[got] == '\n')
                break;
            ++got;
        }
        close(fds[0]);
        if (got > 0)
            m_display = ":" + std::string(number, got);
    }
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    const std::string& display() const { return m_display; }
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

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
