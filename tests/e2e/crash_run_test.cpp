// A crashing application leaves its dump and a log line in the user data folder, tells the
// user where, and ends.
#include "child_process.h"
#include "temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

struct Case {
    const char* mode;
    int signal;
    const char* dumpText;  // a text the dump must hold
};

class CrashRun : public ::testing::TestWithParam<Case> {};

TEST_P(CrashRun, LeavesTheDumpTheLogLineAndTheMessage)
{
    const Case& c = GetParam();
    TempDir dir;
    testing_support::ChildOptions options;
    options.args = {c.mode};
    options.env = {
        {"XDG_DATA_HOME", dir / "data"},
        {"XDG_RUNTIME_DIR", dir.path()},
        {"OX3K_NO_MESSAGE_BOX", "1"},
        // Our handler, not the sanitizer's, must see the fault.
        {"ASAN_OPTIONS", "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:detect_leaks=0"},
    };
    if (std::string(c.mode) == "wait") {
        options.signalWhenOutput = "ready";
        options.signalToSend = SIGSEGV;
    }
    options.timeoutSeconds = 30;
    const auto result = testing_support::runChild(OX3K_APP_CRASH_PROBE, options);
    ASSERT_FALSE(result.timedOut);
    ASSERT_TRUE(result.signaled) << "exit " << result.exitCode << "\n" << result.err;
    EXPECT_EQ(result.signal, c.signal);

    const std::string folder = dir / "data/ox3k/CrashProbe/";
    const std::string dump = testing_support::readFile(folder + "crash.dmp").value_or("");
    EXPECT_NE(dump.find(c.dumpText), std::string::npos) << dump.substr(0, 400);
    EXPECT_NE(dump.find("Backtrace:"), std::string::npos);
    EXPECT_NE(dump.find("Memory map:"), std::string::npos);

    const std::string log = testing_support::readFile(folder + "ox3k.log").value_or("");
    EXPECT_NE(log.find("\tProbe. Crashing by "), std::string::npos);
    EXPECT_NE(log.find("\t\n\nCritical Error. File \"crash.dmp\" has been saved to\n" + folder + "\n\n"), std::string::npos)
        << log.substr(log.size() > 300 ? log.size() - 300 : 0);
    // The message box (on stderr here) names the folder between double quotes.
    EXPECT_NE(result.err.find("Critical error. File \"crash.dmp\" has been saved to "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\"" + folder + "\""), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Modes, CrashRun,
    ::testing::Values(Case{"segv", SIGSEGV, "Signal: 11 (SIGSEGV)"}, Case{"wait", SIGSEGV, "Signal: 11 (SIGSEGV)"},
        Case{"assert", SIGABRT, "Application generated exception!\nvalue > 0\n\nCatch stack:\ncheckPositive"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.mode); });

} // namespace
